// Programs and the bank: applying, storing, naming and selecting programs, the bank file,
// the factory bank, and program files.

#include "Processor.h"

#include "FactoryBankData.h"
#include "ProgramFiles.h"
#include "platform/DataFolder.h"

#include <algorithm>
#include <cstring>

namespace lorvaneq
{

static_assert (FactoryBankData::LorvaneQ_DefaultBank_QZRBankSize == sizeof (ProgramBank),
               "the embedded factory bank must be one whole bank image");

namespace
{
    std::int32_t clampToRange (int index, std::int32_t value) noexcept
    {
        return std::clamp (value, std::int32_t { 0 }, parameterDefinitions[index].maxValue);
    }
}

//==============================================================================
ProgramRecord& LorvaneqAudioProcessor::initProgramRecord (ProgramRecord& out, int number) const
{
    out = makeInitRecord (number);
    return out;
}

void LorvaneqAudioProcessor::applyProgramRecord (const ProgramRecord& record)
{
    applyProgramRecord (record, true);
}

void LorvaneqAudioProcessor::applyProgramRecord (const ProgramRecord& record, bool tellHostOfEachChange)
{
    // The record is copied whole under the lock, so it is never seen half-written; the
    // parameters are set after the lock is released, because each change tells the host.
    ProgramEntry entries[sizeof (ProgramRecord::entries) / sizeof (ProgramEntry)];
    {
        const juce::SpinLock::ScopedLockType lock (programLock);

        if (&record != &currentProgramRecord)
            currentProgramRecord = record;

        std::memcpy (entries, currentProgramRecord.entries, sizeof (entries));
    }

    for (int i = 0; i < numParameters; ++i)
        setParameterFromRecord (i, parameterDefinitions[i].defaultValue, tellHostOfEachChange);

    // Entries are matched by id, in order, so a later entry for the same parameter wins.
    for (const auto& entry : entries)
    {
        const int index = parameterIndexOf (entry);

        if (index >= 0)
            setParameterFromRecord (index, entry.value, tellHostOfEachChange);
    }
}

void LorvaneqAudioProcessor::undoProgramEdits()
{
    applyProgramRecord (currentProgramRecord);
}

void LorvaneqAudioProcessor::resetCurrentProgram()
{
    ProgramRecord fresh;
    applyProgramRecord (initProgramRecord (fresh, currentProgram.load()));
}

ProgramRecord LorvaneqAudioProcessor::getCurrentProgramRecord()
{
    const juce::SpinLock::ScopedLockType lock (programLock);
    return currentProgramRecord;
}

ProgramRecord LorvaneqAudioProcessor::getBankRecord (int slot)
{
    if (slot < 0 || slot >= ProgramBank::numPrograms)
        return {};

    const juce::SpinLock::ScopedLockType lock (programLock);
    return programBank.records[slot];
}

void LorvaneqAudioProcessor::copyProgramToClipboard()
{
    const int slot = currentProgram.load();

    if (slot < 0 || slot >= ProgramBank::numPrograms)
        return;

    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        clipboardRecord = programBank.records[slot];
    }

    clipboardFull = true;
}

bool LorvaneqAudioProcessor::pasteProgramFromClipboard()
{
    if (! clipboardFull.load())
        return false;

    ProgramRecord pasted;
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        pasted = clipboardRecord;
    }

    applyProgramRecord (pasted);
    return true;
}

bool LorvaneqAudioProcessor::isClipboardFull() const noexcept
{
    return clipboardFull.load();
}

void LorvaneqAudioProcessor::setParameterFromRecord (int index, std::int32_t value, bool tellHost)
{
    // A value from a file is kept within the parameter's range: hosts get 0..1 only.
    const auto inRange = clampToRange (index, value);
    const auto normalised = (float) inRange / (float) parameterDefinitions[index].maxValue;

    if (tellHost)
        parameters[index]->setValueNotifyingHost (normalised);
    else
        parameters[index]->setValue (normalised);
}

bool LorvaneqAudioProcessor::storeProgram (int slot, const juce::String& name)
{
    if (slot < 0 || slot >= ProgramBank::numPrograms)
        return false;

    currentProgram = slot;

    const auto utf8Name = name.toStdString();
    float values[numParameters];

    for (int i = 0; i < numParameters; ++i)
        values[i] = parameters[i]->getValue();

    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        auto& record = programBank.records[slot];
        writeHeader (record, currentProgramVersion, utf8Name);

        for (int i = 0; i < numParameters; ++i)
        {
            auto& entry = record.entries[i];
            writeText (entry.id, parameterDefinitions[i].id);
            entry.value = clampToRange (i, toIntegerValue (parameterDefinitions[i].maxValue, values[i]));
            entry.normalisedValue = values[i];
        }
    }

    return saveBankFile (bankFilePath);
}

bool LorvaneqAudioProcessor::resetWholeBank()
{
    for (int n = 0; n < ProgramBank::numPrograms; ++n)
    {
        const auto fresh = makeInitRecord (n);
        const juce::SpinLock::ScopedLockType lock (programLock);
        programBank.records[n] = fresh;
    }

    return saveBankFile (bankFilePath);
}

bool LorvaneqAudioProcessor::restoreFactoryBank (bool force)
{
    const auto file = fileAtFullPath (bankFilePath);

    if (! force)
    {
        // The bank file may have become readable since it was last tried (another instance
        // can be rewriting it); then it is the bank, and nothing is written over it.
        if (auto bank = readBank (file))
        {
            replaceBank (bank.get());
            return true;
        }

        // A bank file that cannot be loaded is kept under another name before the factory
        // bank takes its place, so a user's bank is never lost unseen. When it cannot be
        // moved, the factory bank is used but not written over it.
        if (file.existsAsFile() && moveAside (file) == juce::File())
        {
            replaceBank (FactoryBankData::LorvaneQ_DefaultBank_QZRBank);
            return false;
        }
    }

    replaceBank (FactoryBankData::LorvaneQ_DefaultBank_QZRBank);
    return saveBankFile (bankFilePath);
}

void LorvaneqAudioProcessor::replaceBank (const void* image)
{
    // Record by record, so the lock is never held for longer than one record's copy.
    const auto* bytes = static_cast<const char*> (image);

    for (auto& record : programBank.records)
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        std::memcpy (static_cast<void*> (&record), bytes, sizeof (ProgramRecord));
        bytes += sizeof (ProgramRecord);
    }
}

bool LorvaneqAudioProcessor::loadBankFile (const juce::String& path)
{
    const auto bank = readBank (fileAtFullPath (path));

    if (bank == nullptr)
        return false;

    replaceBank (bank.get());
    // Program 0 of the new bank is put in force even when 0 was already current.
    selectProgram (0, true);
    return true;
}

bool LorvaneqAudioProcessor::saveBankFile (const juce::String& path)
{
    const auto file = fileAtFullPath (path);

    // First the place: a save that cannot have a file there does nothing else, not even
    // the clean-up of the records in memory below.
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    auto image = std::make_unique<ProgramBank>();

    for (int n = 0; n < ProgramBank::numPrograms; ++n)
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        clearUnusedFields (programBank.records[n]);
        image->records[n] = programBank.records[n];
    }

    return writeBank (file, *image);
}

bool LorvaneqAudioProcessor::importProgramFile (const juce::String& path)
{
    const auto record = readProgram (fileAtFullPath (path));

    if (! record.has_value())
        return false;

    applyProgramRecord (*record);
    return true;
}

bool LorvaneqAudioProcessor::exportProgramFile (const juce::String& path)
{
    const auto file = fileAtFullPath (path);

    if (file == juce::File() || file.isDirectory())
        return false;

    const int index = currentProgram.load();

    if (index < 0)
        return false;

    ProgramRecord record;
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        record = programBank.records[index];
    }

    return writeProgram (file, record);
}

//==============================================================================
int LorvaneqAudioProcessor::getNumPrograms()      { return ProgramBank::numPrograms; }
int LorvaneqAudioProcessor::getCurrentProgram()   { return currentProgram.load(); }

void LorvaneqAudioProcessor::setCurrentProgram (int index)
{
    selectProgram (index, false);
}

void LorvaneqAudioProcessor::selectProgram (int index, bool evenIfCurrent, ProgramChangeNotice::Origin origin)
{
    // Hosts may pass any number: only a real slot is ever selected.
    if (index < 0 || index >= ProgramBank::numPrograms)
        return;

    if (currentProgram.exchange (index) == index && ! evenIfCurrent)
        return;

    // The host hears of the change once its own call has returned: hosts that hold a
    // lock around the call and take it again when told would otherwise wait for
    // themselves. The record itself is applied within the call, below.
    programChangeNotice.postDisplayUpdate (origin);

    // Hosts often select a program right after restoring a state; within the guard the
    // restored values stay and only the index follows the selection.
    if (isWithinRestoreGuard())
        return;

    // The host hears of the values as they stand once they are all set, not of each step
    // of the way: a state restored before it hears of them wins (see ProgramChangeNotice).
    applyProgramRecord (programBank.records[index], false);
    programChangeNotice.postParameterValues (origin);
}

bool LorvaneqAudioProcessor::isWithinRestoreGuard() const
{
    const auto restoredAt = lastStateRestoreMs.load();
    return restoredAt != noStateRestore && restoreGuardClock() - restoredAt < restoreGuardMs;
}

const juce::String LorvaneqAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= ProgramBank::numPrograms)
        return {};

    return nameUnderLock (programBank.records[index]);
}

juce::String LorvaneqAudioProcessor::getCurrentProgramRecordName()
{
    return nameUnderLock (currentProgramRecord);
}

void LorvaneqAudioProcessor::setCurrentProgramRecordName (const juce::String& newName)
{
    const auto utf8Name = newName.toStdString();
    const juce::SpinLock::ScopedLockType lock (programLock);
    writeText (currentProgramRecord.name, utf8Name);
}

juce::String LorvaneqAudioProcessor::nameUnderLock (const ProgramRecord& record)
{
    char name[sizeof (ProgramRecord::name)];
    {
        const juce::SpinLock::ScopedLockType lock (programLock);
        std::memcpy (name, record.name, sizeof (name));
    }

    // Names from foreign files may hold any bytes: invalid UTF-8 is replaced, not passed on.
    const auto text = toValidUtf8 (readText (name));
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

void LorvaneqAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index < 0 || index >= ProgramBank::numPrograms)
        return;

    const auto utf8Name = newName.toStdString();
    const juce::SpinLock::ScopedLockType lock (programLock);
    writeText (programBank.records[index].name, utf8Name);
}

} // namespace lorvaneq
