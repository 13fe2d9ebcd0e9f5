/*
 * Drives a processor through the ProcessorTest fixture to check how program banks behave. Each
 * restart uses the fixture's home folders, its `now` clock (advanced in milliseconds),
 * posted-message delivery and HostNotifications counters. Covered are the bank file in the data
 * folder, written from embedded factory data on first start and only loaded afterwards, and the
 * rejection of bad banks and program files without touching memory. Also covered are applying
 * records by entry id within parameter ranges, how a recent state restore holds off a selection,
 * and when the host hears of changes for each wrapper type. The remaining tests cover storing,
 * renaming, export, import and reset, and concurrent access that must never expose a half-written
 * record. Banks and records are compared as raw bytes through snapshot.
 */
#include "FactoryBank.h"
#include "FactoryBankData.h"
#include "ProgramFiles.h"
#include "TestSupport.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>

using namespace lorvaneq;

class ProgramsTest : public ProcessorTest
{
protected:
    // The bank file lives in the data folder under a fixed name, which the .bad copies below
    // extend.
    juce::File bankFile() const { return home.dataFolder().getChildFile ("LorvaneQ_DefaultBank.QZRBank"); }

    // The embedded factory bank is the exact content a freshly written bank file must have.
    static juce::MemoryBlock factoryImage()
    {
        return { FactoryBankData::LorvaneQ_DefaultBank_QZRBank, (size_t) FactoryBankData::LorvaneQ_DefaultBank_QZRBankSize };
    }
};

TEST_F (ProgramsTest, FirstStartWritesTheFactoryBankAndAppliesProgramZero)
{
    juce::MemoryBlock written;
    ASSERT_TRUE (bankFile().loadFileAsData (written));
    EXPECT_EQ (written, factoryImage()) << "byte for byte, version words 0x00010000 included";

    EXPECT_EQ (processor->getNumPrograms(), 128);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "This is Lorvane-Q");
    EXPECT_EQ (processor->getProgramName (127), "Init Program 127");
    // After start the current record is byte for byte the bank's record 0.
    EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), snapshot (processor->getBankRecord (0)));
    EXPECT_EQ (integerValues(), factoryProgramValues (0));
}

TEST_F (ProgramsTest, AnExistingBankIsLoadedAndNotRewritten)
{
    auto bank = std::make_unique<ProgramBank>();
    makeFactoryBank (*bank);
    writeText (bank->records[0].name, "Mine");
    bank->records[0].entries[0].value = 3;
    ASSERT_TRUE (writeBank (bankFile(), *bank));
    ASSERT_TRUE (bankFile().setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));

    restart();

    EXPECT_EQ (processor->getProgramName (0), "Mine");
    EXPECT_EQ (integerValue ("Spr_LoP"), 3);
    EXPECT_EQ (bankFile().getLastModificationTime(), juce::Time (2001, 0, 1, 0, 0));
    // A bank that loads leaves no .bad copy beside it.
    EXPECT_EQ (home.dataFolder().findChildFiles (juce::File::findFiles, false, "*.bad*").size(), 0);
}

TEST_F (ProgramsTest, ABankThatCannotBeLoadedIsKeptAsideBeforeTheFactoryBankReplacesIt)
{
    struct Case { const char* what; size_t size; bool magicInRecordZero; };
    // A valid bank is exactly 857,088 bytes, which is 128 records of 6,696 bytes each. One byte
    // less, one byte more, or record 0 without its magic makes the bank unloadable.
    const Case cases[] = {
        { "one byte short", 857087, true },
        { "one byte long", 857089, true },
        { "record 0 without magic", 857088, false },
    };

    juce::Array<juce::MemoryBlock> badFiles;

    for (const auto& c : cases)
    {
        auto bytes = factoryImage();
        // Each bad file's record 0 is given a different name, so the three bad files differ and
        // the count below can tell them apart.
        writeText (reinterpret_cast<ProgramRecord*> (bytes.getData())->name, c.what);
        // JUCE's setSize with true zeroes any added space, so the long case gains a single zero
        // byte.
        bytes.setSize (c.size, true);
        if (! c.magicInRecordZero)
            std::memcpy (bytes.getData(), "XXXX", 4);
        ASSERT_TRUE (bankFile().replaceWithData (bytes.getData(), bytes.getSize()));
        badFiles.add (bytes);

        restart();

        juce::MemoryBlock written;
        ASSERT_TRUE (bankFile().loadFileAsData (written));
        EXPECT_EQ (written, factoryImage()) << c.what;
        EXPECT_EQ (processor->getProgramName (0), "This is Lorvane-Q") << c.what;
    }

    // Each bad file is kept, none overwrites an earlier one.
    const auto kept = home.dataFolder().findChildFiles (juce::File::findFiles, false, "LorvaneQ_DefaultBank.QZRBank.bad*");
    ASSERT_EQ (kept.size(), badFiles.size());
    for (const auto& bad : badFiles)
    {
        int copies = 0;
        for (const auto& file : kept)
        {
            juce::MemoryBlock content;
            file.loadFileAsData (content);
            // Each bad file's content must appear exactly once among the kept files; a later copy
            // overwriting an earlier one would leave a count of zero for the earlier file.
            copies += content == bad ? 1 : 0;
        }
        EXPECT_EQ (copies, 1);
    }
}

TEST_F (ProgramsTest, LoadingABadBankFileChangesNothing)
{
    processor->setCurrentProgram (4);
    parameter ("Dig_Dcy").setValueNotifyingHost (0.25f);
    // Changing program and one parameter first makes sure the comparisons below would notice a
    // load that reset anything.
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));
    const auto recordBefore = snapshot (processor->getCurrentProgramRecord());
    const auto valuesBefore = normalisedValues();

    struct Case { const char* what; size_t size; int recordWithoutMagic; bool loads; };
    const Case cases[] = {
        { "857,087 bytes", 857087, -1, false },
        { "857,089 bytes", 857089, -1, false },
        { "no magic in record 0", 857088, 0, false },
        { "empty", 0, -1, false },
    };

    const auto file = home.folder.getChildFile ("Other.QZRBank");
    for (const auto& c : cases)
    {
        auto bytes = factoryImage();
        bytes.setSize (c.size, true);
        if (c.recordWithoutMagic >= 0)
            std::memcpy ((char*) bytes.getData() + c.recordWithoutMagic * 6696, "XXXX", 4);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // A failed load must leave the bank, the current record, the current index and the live
        // values exactly as they were.
        EXPECT_FALSE (processor->loadBankFile (file.getFullPathName())) << c.what;
        EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore) << c.what;
        EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), recordBefore) << c.what;
        EXPECT_EQ (processor->getCurrentProgram(), 4) << c.what;
        EXPECT_EQ (normalisedValues(), valuesBefore) << c.what;
    }

    // A file that does not exist, a relative path and an empty path are all refused.
    EXPECT_FALSE (processor->loadBankFile (home.folder.getChildFile ("missing.QZRBank").getFullPathName()));
    EXPECT_FALSE (processor->loadBankFile ("relative/path.QZRBank"));
    EXPECT_FALSE (processor->loadBankFile ({}));
}

TEST_F (ProgramsTest, ABankWithoutTheMagicOnlyInRecordFiveLoadsAndPutsProgramZeroInForce)
{
    auto bank = std::make_unique<ProgramBank>();
    processor->resetWholeBank();   // the bank in memory is all fresh programs now
    makeFactoryBank (*bank);
    // Missing magic in a record other than record 0 does not stop the bank from loading.
    std::memcpy (bank->records[5].magic, "XXXX", 4);
    const auto file = home.folder.getChildFile ("Factory.QZRBank");
    ASSERT_TRUE (writeBank (file, *bank));

    ASSERT_EQ (processor->getCurrentProgram(), 0);
    // Moving one parameter away from program 0's value makes it visible that the load applies
    // program 0 again, even though the current index stays 0.
    parameter ("Spr_LoP").setValueNotifyingHost (0.0f);

    ASSERT_TRUE (processor->loadBankFile (file.getFullPathName()));
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), snapshot (*bank));
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (integerValues(), factoryProgramValues (0)) << "program 0 of the new bank applies, though 0 was current";
}

TEST_F (ProgramsTest, ApplyingMatchesEntriesByIdAndKeepsValuesInRange)
{
    ProgramRecord ordered = processor->getBankRecord (2);

    ProgramRecord reversed = ordered;
    for (int i = 0; i < numParameters; ++i)
        reversed.entries[19 - i] = ordered.entries[i];

    // Foreign ids among the entries, in front of the real ones.
    ProgramRecord withForeignIds;
    // "Spr_lop" differs from the table id only in case, so exact matching treats it as foreign;
    // both foreign entries come before the real entries, which sit at 40 to 59.
    writeText (withForeignIds.entries[0].id, "Spr_lop");
    withForeignIds.entries[0].value = 1;
    writeText (withForeignIds.entries[1].id, "Volume");
    withForeignIds.entries[1].value = 2;
    for (int i = 0; i < numParameters; ++i)
        withForeignIds.entries[40 + i] = ordered.entries[i];

    for (const auto* record : { &ordered, &reversed, &withForeignIds })
    {
        // Applying an init record first makes each pass start from other values, so a record that
        // failed to apply would show.
        processor->applyProgramRecord (makeInitRecord (0));
        processor->applyProgramRecord (*record);
        EXPECT_EQ (integerValues(), factoryProgramValues (2));
        // The current record keeps the record as it was given, with its entry order and foreign
        // entries, not a reordered copy.
        EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), snapshot (*record));
    }

    // A record with no entries: every parameter at its table default.
    processor->applyProgramRecord (ProgramRecord {});
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (processor->getWejParameter (i).getValue(), processor->getWejParameter (i).getDefaultValue()) << i;

    // Values beyond a parameter's range, as a damaged file may hold, are kept within it.
    ProgramRecord outOfRange = ordered;
    // Three out-of-range values: 500 above the top of Spr_LoP, 7 above the top of Routing, and -3
    // below the bottom of Spr_Lvl (entry 8 in table order). Each must clamp to the normalised end
    // of its range, 1.0 or 0.0.
    outOfRange.entries[0].value = 500;
    outOfRange.entries[19].value = 7;
    outOfRange.entries[8].value = -3;
    processor->applyProgramRecord (outOfRange);
    EXPECT_EQ (parameter ("Spr_LoP").getValue(), 1.0f);
    EXPECT_EQ (parameter ("Routing").getValue(), 1.0f);
    EXPECT_EQ (parameter ("Spr_Lvl").getValue(), 0.0f);
}

TEST_F (ProgramsTest, ApplyingTellsTheHostOfEveryChange)
{
    HostNotifications host (*processor);
    processor->applyProgramRecord (processor->getBankRecord (1));
    // Each parameter once to its default, then once from its entry.
    EXPECT_EQ (host.parameterChanges, 40);
    EXPECT_EQ (host.programChanges, 0);
}

TEST_F (ProgramsTest, SelectingAProgramAppliesItUnlessAStateWasJustRestored)
{
    juce::MemoryBlock state;
    processor->setCurrentProgram (1);
    processor->getStateInformation (state);

    struct Case { juce::int64 msAfterRestore; bool applies; };
    // Selections up to 199 ms after a restore are held off and from 200 ms on they apply; a
    // negative interval, as from a clock that went backwards, is also held off.
    const Case cases[] = { { 0, false }, { 150, false }, { 199, false }, { 200, true }, { 250, true }, { -5000, false } };

    for (const auto& c : cases)
    {
        processor->setCurrentProgram (1);
        // Applying program 1 again resets the live values, so each case starts from the same
        // point.
        processor->applyProgramRecord (processor->getBankRecord (1));
        // Fixing the clock before the restore makes the interval in each case exactly
        // msAfterRestore.
        now = 1000000;
        processor->setStateInformation (state.getData(), (int) state.getSize());
        now += c.msAfterRestore;

        HostNotifications host (*processor);
        processor->setCurrentProgram (2);

        EXPECT_EQ (processor->getCurrentProgram(), 2);
        EXPECT_EQ (integerValues(), factoryProgramValues (c.applies ? 2 : 1)) << c.msAfterRestore << " ms";
        // The record name shows the program actually in force, while the index moves to 2 either
        // way.
        EXPECT_EQ (processor->getCurrentProgramRecordName(), c.applies ? "Large Hall" : "Medium Hall");
        // Hosts hold locks around their calls that they take again when told: called on
        // the message thread (the test's), the host hears of the change after the call,
        // in the next message.
        EXPECT_EQ (host.programChanges, 0) << "not from inside the call";
        deliverPostedMessages();
        EXPECT_EQ (host.programChanges, 1) << "the host is told in every case";
    }

    // A block that is no state at all still holds off the selection that follows it.
    processor->setCurrentProgram (1);
    now += 1000;
    // A block that is not a valid state still starts the hold-off, so program 3 is selected but
    // program 1's values stay.
    processor->setStateInformation ("garbage", 7);
    processor->setCurrentProgram (3);
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (integerValues(), factoryProgramValues (1));
}

// Hosts often select the program their project names and then restore the project's
// state; a host that takes in the values it is told after its call (as a queue of
// edits, or from the next audio block in the VST3 client) would put the program's
// values back over the restored ones.
TEST_F (ProgramsTest, TheHostHearsOfASelectedProgramsValuesOnceAfterItsCallUnlessAStateIsRestoredFirst)
{
    // Where the selection is made: on the message thread the values reach the host with
    // its next message; on a host thread of the VST3 client at the end of the next audio
    // block; on a host thread of any other client within the call.
    enum class Where { messageThread, vst3HostThread, otherHostThread };
    struct Case { Where where; bool restoreFirst; const char* what; };
    const Case cases[] = {
        { Where::messageThread, false, "message thread" },
        { Where::messageThread, true, "message thread, then a restore" },
        { Where::vst3HostThread, false, "host thread, VST3" },
        { Where::vst3HostThread, true, "host thread, VST3, then a restore" },
        { Where::otherHostThread, false, "host thread, other client" },
    };

    for (const auto& c : cases)
    {
        // The wrapper type set before restart applies to the processor it creates; it is set back
        // to undefined at once so later processors are unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.where == Where::vst3HostThread ? juce::AudioProcessor::wrapperType_VST3
                                                                                       : juce::AudioProcessor::wrapperType_Undefined);
        restart();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        prepare (44100.0);

        // A project: program 1 with a knob turned.
        processor->setCurrentProgram (1);
        parameter ("Dig_Dcy").setValueNotifyingHost (0.25f);
        juce::MemoryBlock project;
        processor->getStateInformation (project);
        // Going back to program 0, delivering messages, running one block and moving the clock
        // 1000 ms on leaves nothing pending and nothing within the hold-off window before the case
        // starts.
        processor->setCurrentProgram (0);
        deliverPostedMessages();
        processSilence (64);
        now += 1000;

        HostNotifications host (*processor);
        // Selecting and then restoring in one call stands for a host that loads a project.
        const auto selectThenRestore = [&]
        {
            processor->setCurrentProgram (2);
            if (c.restoreFirst)
                processor->setStateInformation (project.getData(), (int) project.getSize());
        };

        if (c.where == Where::messageThread)
            selectThenRestore();
        else
            std::thread (selectThenRestore).join();

        // A restore notifies each of the 20 parameters twice, 40 notices in all; only a host
        // thread in a client other than VST3 tells the selection's 20 values within the call.
        const int restoreNotices = c.restoreFirst ? 2 * numParameters : 0;   // defaults, then entries
        const int toldWithinTheCall = c.where == Where::otherHostThread ? numParameters : 0;
        EXPECT_EQ (host.parameterChanges, restoreNotices + toldWithinTheCall) << c.what;

        deliverPostedMessages();
        processSilence (64);

        // Once messages are delivered and a block has run, the selection adds 20 notices unless a
        // restore followed it, in which case it adds none at all.
        const int selectionNotices = c.restoreFirst ? 0 : numParameters;
        EXPECT_EQ (host.parameterChanges, restoreNotices + selectionNotices) << c.what << ": each parameter once, after the call";
        auto expected = factoryProgramValues (2);
        if (c.restoreFirst)
        {
            expected = factoryProgramValues (1);
            expected[(size_t) processor->findParameterIndex ("Dig_Dcy")] = 31;   // 127 * 0.25, whole steps
        }
        EXPECT_EQ (integerValues(), expected) << c.what;
        // Whatever the path, the last value the host heard for each parameter must equal what the
        // parameter holds.
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (host.lastValues[(size_t) i].load(), processor->getWejParameter (i).getValue())
                << c.what << ": the host last heard of parameter " << i << " what it holds";
    }
}

// In the VST3 client, a program the host selects on a thread of its own reaches the host
// from the next audio block. The host's display is not updated (it holds the program; the
// client would only ask it to read every value from a controller that has not heard of
// the selection yet), and a value the host sends back before that block is one it held
// from before: the block puts the selection's value back before telling it. A program
// change in the block's own MIDI is told as the values stand at the block's end, so a
// controller change after it in the same block stays.
TEST_F (ProgramsTest, AVst3HostsOwnSelectionReachesItFromTheNextBlockOverWhatItSentBackMeanwhile)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    restart();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    prepare (44100.0);
    deliverPostedMessages();
    processSilence (64);

    const int digitalDecay = processor->findParameterIndex ("Dig_Dcy");
    // This is the value the host still holds when it sends its echo from inside selectThenEcho.
    const float before = processor->getWejParameter (digitalDecay).getValue();
    HostNotifications host (*processor);

    const auto selectThenEcho = [&]
    {
        processor->setCurrentProgram (2);
        // The host sends back the value it held before it heard of the selection.
        processor->getWejParameter (digitalDecay).setValue (before);
    };
    std::thread (selectThenEcho).join();
    deliverPostedMessages();
    // Neither the selection nor the echo is told to the host before a block runs.
    EXPECT_EQ (host.parameterChanges, 0) << "nothing before the block";

    processSilence (64);
    deliverPostedMessages();
    // The block put program 2's values back over the echoed value before telling the host.
    EXPECT_EQ (integerValues(), factoryProgramValues (2));
    EXPECT_EQ (host.parameterChanges, numParameters);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (host.lastValues[(size_t) i].load(), processor->getWejParameter (i).getValue()) << "parameter " << i;
    EXPECT_EQ (host.programChanges, 0) << "no display update for the host's own selection";

    // MIDI input: a program change, then a mapped controller in the same block.
    processor->setGlobalSetting (receiveMidiProgramSetting, 1);
    // Controller 74 is mapped to Dig_Dcy, so the controller event below moves that parameter.
    processor->setMidiMapEntry (digitalDecay, { 74, 0, 0, 127 });
    juce::MidiBuffer midi;
    // The program change comes at sample 0 and the controller at sample 1 of the same 64-sample
    // block.
    midi.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 7), 1);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    process (block, midi);
    deliverPostedMessages();
    auto expected = factoryProgramValues (5);
    expected[(size_t) digitalDecay] = 7;
    // Program 5's values apply, except Dig_Dcy, which keeps the value 7 the later controller set.
    EXPECT_EQ (integerValues(), expected) << "the controller after the program change stays";
    // A program chosen through MIDI is one the host did not select, so it gets one program-change
    // notice.
    EXPECT_EQ (host.programChanges, 1) << "the host hears of a program it did not select";
}

TEST_F (ProgramsTest, ProgramIndicesOutsideTheBankAreIgnored)
{
    processor->setCurrentProgram (6);
    deliverPostedMessages();
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));
    const auto valuesBefore = normalisedValues();
    HostNotifications host (*processor);

    // Each of these indices lies outside slots 0 to 127, including the extreme int values, and
    // each call must leave everything alone.
    for (int index : { -1, 128, 1000, INT_MAX, INT_MIN })
    {
        processor->setCurrentProgram (index);
        processor->changeProgramName (index, "Nowhere");
        EXPECT_EQ (processor->getProgramName (index), juce::String()) << index;
        processor->storeProgram (index, "Nowhere");
    }

    // Selecting the index that is already current applies nothing and tells the host nothing.
    processor->setCurrentProgram (6);   // the current index: nothing at all happens
    deliverPostedMessages();
    EXPECT_EQ (processor->getCurrentProgram(), 6);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);
    EXPECT_EQ (normalisedValues(), valuesBefore);
    EXPECT_EQ (host.programChanges + host.parameterChanges, 0);
}

TEST_F (ProgramsTest, StoringToSlotSevenKeepsTheLiveValuesAndRewritesTheBankFile)
{
    processor->setCurrentProgram (3);
    // Storing rounds 76.4 down to 76 as the integer value but keeps the normalised value exactly.
    parameter ("Spr_LoP").setValueNotifyingHost (0.6015625f);   // 127 * 0.6015625 = 76.4
    parameter ("Routing").setValueNotifyingHost (0.0f);
    const auto recordBefore = snapshot (processor->getCurrentProgramRecord());
    deliverPostedMessages();

    HostNotifications host (*processor);
    // Storing writes the live values to slot 7, makes 7 the current index and rewrites the bank
    // file.
    processor->storeProgram (7, "Seven");
    deliverPostedMessages();

    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (host.programChanges, 0) << "storing is not a program change for the host";
    // The current record stays byte for byte as it was; the store changes the bank slot only.
    EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), recordBefore);
    EXPECT_EQ (processor->getProgramName (7), "Seven");

    const auto onDisk = readBank (bankFile());
    ASSERT_NE (onDisk, nullptr);
    const auto& stored = onDisk->records[7];
    EXPECT_EQ (stored.version, 0x00010002);
    EXPECT_EQ (readText (stored.secondName), "Seven");
    EXPECT_EQ (stored.entries[0].value, 76);
    EXPECT_EQ (stored.entries[0].normalisedValue, 0.6015625f);
    EXPECT_EQ (stored.entries[19].value, 0);
    // A parameter that was not touched keeps program 3's value in the stored slot.
    EXPECT_EQ (stored.entries[2].value, factoryProgramValues (3)[2]);
    // The other slots are written just as they are in memory.
    EXPECT_EQ (snapshot (onDisk->records[8]), snapshot (processor->getBankRecord (8)));
}

TEST_F (ProgramsTest, LongNamesAreCutOnACharacterBoundaryAndLeaveNoStaleBytes)
{
    // 126 bytes of text, then a two-byte character that does not fit.
    const auto longName = juce::String (std::string (126, 'x')) + juce::String::fromUTF8 ("\xc3\xa9tage");
    processor->storeProgram (9, longName);
    // 126 bytes plus a 2-byte character would need 128, so the character and everything after it
    // are dropped.
    EXPECT_EQ (processor->getProgramName (9), juce::String (std::string (126, 'x')));

    processor->storeProgram (9, "Short");
    // The 300-byte name fills all 127 writable bytes, so the following "Tiny" must zero every byte
    // after its own fourth byte.
    processor->changeProgramName (9, juce::String (std::string (300, 'y')));
    processor->changeProgramName (9, "Tiny");

    const auto exported = home.folder.getChildFile ("Nine.QZRProgram");
    ASSERT_TRUE (processor->exportProgramFile (exported.getFullPathName()));
    const auto record = readProgram (exported);
    ASSERT_TRUE (record.has_value());
    EXPECT_EQ (readText (record->name), "Tiny");
    EXPECT_EQ (readText (record->secondName), "Short");
    // Bytes past "Tiny" in name and past "Short" in secondName must all be zero, with none left
    // from the longer names.
    for (size_t i = 4; i < sizeof (record->name); ++i)
        ASSERT_EQ (record->name[i], 0) << "stale byte at " << i;
    for (size_t i = 5; i < sizeof (record->secondName); ++i)
        ASSERT_EQ (record->secondName[i], 0) << "stale byte at " << i;
}

TEST_F (ProgramsTest, RenamingTheCurrentSlotLeavesTheProgramInForceAndTheFile)
{
    processor->setCurrentProgram (5);
    juce::MemoryBlock fileBefore;
    bankFile().loadFileAsData (fileBefore);

    // Renaming changes only the slot's name: not the record in force, not its secondName, not the
    // bank file.
    processor->changeProgramName (5, "Renamed Tunnel");

    EXPECT_EQ (processor->getProgramName (5), "Renamed Tunnel");
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Tunnel");
    EXPECT_EQ (readText (processor->getBankRecord (5).secondName), "Tunnel");
    juce::MemoryBlock fileAfter;
    bankFile().loadFileAsData (fileAfter);
    EXPECT_EQ (fileAfter, fileBefore);
}

TEST_F (ProgramsTest, ExportWritesTheStoredSlotAndImportAppliesItAlone)
{
    processor->setCurrentProgram (3);
    // This change is not stored, so it must not appear in the exported file.
    parameter ("Dig_Dcy").setValueNotifyingHost (1.0f);   // not stored
    const auto file = home.folder.getChildFile ("Plate.QZRProgram");
    ASSERT_TRUE (processor->exportProgramFile (file.getFullPathName()));

    juce::MemoryBlock exported;
    file.loadFileAsData (exported);
    // An exported program file is exactly the stored slot's bytes, one record long.
    EXPECT_EQ (exported, snapshot (processor->getBankRecord (3)));

    processor->setCurrentProgram (10);
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));
    // Import applies the record as the program in force, without writing it into slot 10 or
    // changing the current index.
    ASSERT_TRUE (processor->importProgramFile (file.getFullPathName()));
    EXPECT_EQ (integerValues(), factoryProgramValues (3));
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Plate");
    EXPECT_EQ (processor->getCurrentProgram(), 10);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);

    // A file that is not a program changes nothing.
    const auto recordBefore = snapshot (processor->getCurrentProgramRecord());
    const auto valuesBefore = normalisedValues();
    // A file one byte short of a record, or a whole bank file, is not a program file and changes
    // nothing.
    ASSERT_TRUE (file.replaceWithData (exported.getData(), exported.getSize() - 1));
    EXPECT_FALSE (processor->importProgramFile (file.getFullPathName()));
    EXPECT_FALSE (processor->importProgramFile (bankFile().getFullPathName()));
    EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), recordBefore);
    EXPECT_EQ (normalisedValues(), valuesBefore);

    EXPECT_FALSE (processor->exportProgramFile ({}));
    // An empty path and a path that names a folder cannot be exported to.
    EXPECT_FALSE (processor->exportProgramFile (home.folder.getFullPathName()));
}

TEST_F (ProgramsTest, ResettingAndRestoringTheWholeBank)
{
    processor->setCurrentProgram (2);
    // Reset makes every slot an init program and rewrites the file, while the current index and
    // the program in force ("Large Hall") stay.
    ASSERT_TRUE (processor->resetWholeBank());
    EXPECT_EQ (processor->getProgramName (0), "Init Program 0");
    EXPECT_EQ (processor->getProgramName (127), "Init Program 127");
    ProgramRecord fresh;
    // initProgramRecord fills the given record for a slot, and its result matches what reset put
    // in that slot.
    EXPECT_EQ (snapshot (processor->initProgramRecord (fresh, 5)), snapshot (processor->getBankRecord (5)));
    EXPECT_EQ (readText (fresh.name), "Init Program 5");
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Large Hall");
    const auto onDisk = readBank (bankFile());
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (snapshot (*onDisk), snapshot (ProcessorTestAccess::bank (*processor)));

    // Restoring the factory bank brings both memory and the bank file back to the factory image.
    EXPECT_TRUE (processor->restoreFactoryBank (true));
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), factoryImage());
    juce::MemoryBlock written;
    bankFile().loadFileAsData (written);
    EXPECT_EQ (written, factoryImage());

    // A bank file that cannot be written: the bank changes in memory, and both say so.
    ASSERT_TRUE (bankFile().deleteFile());
    // A folder at the bank file's path makes writing fail; the bank still changes in memory, and
    // the return value reports the failed write.
    ASSERT_TRUE (bankFile().createDirectory());
    EXPECT_FALSE (processor->resetWholeBank());
    EXPECT_EQ (processor->getProgramName (3), "Init Program 3");
    EXPECT_FALSE (processor->restoreFactoryBank (true));
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), factoryImage());

    // An empty path, a relative path and a folder path are refused by saveBankFile.
    EXPECT_FALSE (processor->saveBankFile ({}));
    EXPECT_FALSE (processor->saveBankFile ("relative.QZRBank"));
    EXPECT_FALSE (processor->saveBankFile (home.folder.getFullPathName()));
}

TEST_F (ProgramsTest, ASaveThatCannotMakeItsFileLeavesTheBankInMemoryAlone)
{
    // A bank whose records carry bytes in their unused entries and reserved tails.
    auto bank = std::make_unique<ProgramBank>();
    makeFactoryBank (*bank);
    for (auto& record : bank->records)
    {
        // Entry 30 lies beyond the table's entries and reserved byte 7 is in the tail, so each
        // record carries bytes a save would clear.
        writeText (record.entries[30].id, "Spr_LoP");
        record.reserved[7] = 0x5a;
    }
    const auto file = home.folder.getChildFile ("Untidy.QZRBank");
    ASSERT_TRUE (writeBank (file, *bank));
    ASSERT_TRUE (processor->loadBankFile (file.getFullPathName()));
    const auto before = snapshot (ProcessorTestAccess::bank (*processor));

    // The parent is a regular file: no folder, so no file, can be made there.
    const auto plain = home.folder.getChildFile ("plain.txt");
    writeTextFile (plain, "not a folder");
    // A path under a regular file cannot be created, so the save fails; the bank in memory stays
    // untidied and the plain file keeps its text.
    EXPECT_FALSE (processor->saveBankFile (plain.getChildFile ("Bank.QZRBank").getFullPathName()));
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), before);
    EXPECT_EQ (plain.loadFileAsString(), "not a folder");

    // A save that can write tidies the records as it writes them.
    const auto tidy = home.folder.getChildFile ("Tidy.QZRBank");
    // A save that succeeds clears the unused fields both in the file and in the bank in memory.
    ASSERT_TRUE (processor->saveBankFile (tidy.getFullPathName()));
    for (auto& record : bank->records)
        clearUnusedFields (record);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), snapshot (*bank));
    const auto written = readBank (tidy);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (snapshot (*written), snapshot (*bank));
}

TEST_F (ProgramsTest, RecordsAreNeverSeenHalfWritten)
{
    // Two banks whose every record is uniform: all values and the name say which bank.
    auto makeUniformBank = [] (int value, char letter, int nameLength)
    {
        auto bank = std::make_unique<ProgramBank>();
        for (int n = 0; n < 128; ++n)
        {
            auto& record = bank->records[n];
            record = makeInitRecord (n);
            writeText (record.name, std::string ((size_t) nameLength, letter));
            // Only the first 19 entries get the bank's value; entry 19 keeps its init value and is
            // not checked below.
            for (int i = 0; i < 19; ++i)
                record.entries[i].value = value;
        }
        return bank;
    };

    const auto fileA = home.folder.getChildFile ("A.QZRBank");
    const auto fileB = home.folder.getChildFile ("B.QZRBank");
    ASSERT_TRUE (writeBank (fileA, *makeUniformBank (10, 'A', 100)));
    ASSERT_TRUE (writeBank (fileB, *makeUniformBank (100, 'B', 20)));

    ASSERT_TRUE (processor->loadBankFile (fileA.getFullPathName()));
    std::atomic<bool> stop { false };
    std::atomic<int> tornRecords { 0 };

    // The loader alternates between the two banks as fast as it can, so every read races a load.
    std::thread loader ([&]
    {
        for (int i = 0; ! stop; ++i)
            processor->loadBankFile ((i % 2 == 0 ? fileA : fileB).getFullPathName());
    });

    std::thread namer ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            // A name read while a load is running must still be one bank's whole name.
            const auto name = processor->getProgramName (i % 128);
            if (name != juce::String::repeatedString ("A", 100) && name != juce::String::repeatedString ("B", 20))
                ++tornRecords;
        }
    });

    // Program changes, as MIDI delivers them on the audio thread.
    for (int i = 0; i < 3000; ++i)
    {
        // The main thread selects programs while the loader runs, and each copy of the current
        // record must carry one bank's value in all 19 checked entries.
        processor->setCurrentProgram (i % 128);
        const auto copy = processor->getCurrentProgramRecord();
        const auto first = copy.entries[0].value;
        for (int k = 1; k < 19; ++k)
            if (copy.entries[k].value != first)
            {
                ++tornRecords;
                break;
            }
    }

    // Both threads poll stop, so setting it before the joins ends their loops.
    stop = true;
    loader.join();
    namer.join();
    EXPECT_EQ (tornRecords.load(), 0);
}
