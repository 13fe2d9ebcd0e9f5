// The processor's files beside the program bank: the global settings and the MIDI map.
// Without a data folder the paths are empty and nothing is read or written.

#include "Processor.h"

#include "MidiMapFile.h"
#include "SettingsFile.h"
#include "platform/DataFolder.h"

namespace lorvaneq
{

void LorvaneqAudioProcessor::loadSettings()
{
    const auto values = readSettingsFile (dataFilePath (dataFolder, "Settings.xml"));

    for (int i = 0; i < numSettings; ++i)
        globalSettings[(size_t) i].store (values[(size_t) i]);
}

std::int32_t LorvaneqAudioProcessor::getGlobalSetting (int index) const noexcept
{
    if (index < 0 || index >= numSettings)
        return 0;

    return globalSettings[(size_t) index].load();
}

void LorvaneqAudioProcessor::setGlobalSetting (int index, std::int32_t value) noexcept
{
    if (index >= 0 && index < numSettings)
        globalSettings[(size_t) index].store (value);
}

void LorvaneqAudioProcessor::saveSettings()
{
    SettingValues values {};
    for (int i = 0; i < numSettings; ++i)
        values[(size_t) i] = globalSettings[(size_t) i].load();

    writeSettingsFile (dataFilePath (dataFolder, "Settings.xml"), values);
}

MidiMapEntry LorvaneqAudioProcessor::getMidiMapEntry (int index) const noexcept
{
    if (index < 0 || index >= numParameters)
        return {};

    return midiMap[(size_t) index].load();
}

void LorvaneqAudioProcessor::setMidiMapEntry (int index, const MidiMapEntry& entry) noexcept
{
    if (index >= 0 && index < numParameters)
        midiMap[(size_t) index].store (entry);
}

int LorvaneqAudioProcessor::getMidiLearnParameter() const noexcept
{
    return midiLearnParameter.load();
}

void LorvaneqAudioProcessor::setMidiLearnParameter (int index) noexcept
{
    midiLearnParameter.store (index >= 0 && index < numParameters ? index : -1);
}

bool LorvaneqAudioProcessor::loadMidiMap (const juce::String& path)
{
    // The whole file is read before any entry changes, so a file that is not a map
    // leaves the map as it was.
    const auto named = readMidiMapFile (path);
    if (! named)
        return false;

    for (int i = 0; i < numParameters; ++i)
        if (const auto& entry = (*named)[(size_t) i])
            midiMap[(size_t) i].store (*entry);

    return true;
}

bool LorvaneqAudioProcessor::saveMidiMap (const juce::String& path)
{
    MidiMapEntries entries;
    for (int i = 0; i < numParameters; ++i)
        entries[(size_t) i] = midiMap[(size_t) i].load();

    return writeMidiMapFile (path, entries);
}

} // namespace lorvaneq
