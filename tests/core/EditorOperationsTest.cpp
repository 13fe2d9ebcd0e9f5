// The operations the editor calls beyond the framework's interface: the clipboard, undo
// and reset of the program in force, renaming it, the routing button's silent parameter
// change, taking the update status, and the meter levels.

#include "TestSupport.h"

using namespace lorvaneq;

TEST_F (ProcessorTest, TheClipboardCopiesTheStoredSlotAndPastesItAsTheProgramInForce)
{
    // Slot 3 holds the factory program named "Plate", which the paste below must bring back.
    processor->setCurrentProgram (3);
    const auto valuesBefore = normalisedValues();
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));

    EXPECT_FALSE (processor->isClipboardFull());
    // Pasting with an empty clipboard returns false and must leave the values and the name of the
    // program in force as they were.
    EXPECT_FALSE (processor->pasteProgramFromClipboard()) << "nothing copied yet";
    EXPECT_EQ (normalisedValues(), valuesBefore);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Plate");

    // Knob changes that were never stored are not part of the copy.
    parameter ("Dig_Dcy").setValueNotifyingHost (1.0f);
    // The copy is taken from bank slot 3, not from the knobs: after the paste the values equal
    // factory program 3 even though Dig_Dcy was moved to its maximum before copying.
    processor->copyProgramToClipboard();
    EXPECT_TRUE (processor->isClipboardFull());

    processor->setCurrentProgram (5);
    // Notifications are counted only from here, so the 40 parameter changes expected below all
    // come from the paste.
    HostNotifications host (*processor);
    EXPECT_TRUE (processor->pasteProgramFromClipboard());

    EXPECT_EQ (integerValues(), factoryProgramValues (3));
    EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), snapshot (processor->getBankRecord (3)));
    EXPECT_EQ (processor->getCurrentProgram(), 5) << "pasting selects no slot";
    EXPECT_EQ (processor->getProgramName (5), "Tunnel") << "nothing is written into the bank";
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);
    EXPECT_EQ (host.parameterChanges, 40);
}

TEST_F (ProcessorTest, UndoAndResetWorkOnTheProgramInForceAndLeaveTheBank)
{
    processor->setCurrentProgram (5);
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));
    parameter ("Spr_LoP").setValueNotifyingHost (0.0f);
    parameter ("Routing").setValueNotifyingHost (1.0f);
    processor->setCurrentProgramRecordName ("Edited");

    // Undo reloads the values stored in slot 5 but keeps the edited name, so the record name and
    // the values can disagree afterwards.
    processor->undoProgramEdits();
    EXPECT_EQ (integerValues(), factoryProgramValues (5));
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Edited") << "undo restores values, not the name";

    processor->resetCurrentProgram();
    // Reset gives every parameter its defaultValue from parameterDefinitions and names the program
    // after its slot number, without storing anything into the bank.
    std::array<int, numParameters> defaults {};
    for (int i = 0; i < numParameters; ++i)
        defaults[(size_t) i] = parameterDefinitions[i].defaultValue;
    EXPECT_EQ (integerValues(), defaults);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Init Program 5");
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);

    // Stepping away and back brings back the stored program.
    processor->setCurrentProgram (6);
    processor->setCurrentProgram (5);
    EXPECT_EQ (integerValues(), factoryProgramValues (5));
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "Tunnel");
}

TEST_F (ProcessorTest, RenamingTheProgramInForceKeepsTheBankAndGoesIntoTheState)
{
    processor->setCurrentProgram (2);
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));

    // 126 bytes of text, then a two-byte character that does not fit in the field.
    const auto longName = juce::String (std::string (126, 'x')) + juce::String::fromUTF8 ("\xc3\xa9");
    processor->setCurrentProgramRecordName (longName);
    // The name keeps only the 126 'x' characters; the two-byte character after them is dropped
    // whole rather than cut in half.
    EXPECT_EQ (processor->getCurrentProgramRecordName(), juce::String (std::string (126, 'x')));

    processor->setCurrentProgramRecordName ("My Hall");
    EXPECT_EQ (processor->getCurrentProgramRecordName(), "My Hall");
    EXPECT_EQ (processor->getProgramName (2), "Large Hall");
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);

    const auto record = processor->getCurrentProgramRecord();
    // "My Hall" takes bytes 0 to 6, so every byte from 7 on must be zero: the shorter name has to
    // clear the 'x' bytes left by the long name before it.
    for (size_t i = 7; i < sizeof (record.name); ++i)
        ASSERT_EQ (record.name[i], 0) << "stale byte at " << i;

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // The saved state carries the record's name in the NAME attribute of its PROGRAM element, not
    // the name of the bank slot.
    EXPECT_EQ (xml->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "My Hall");

    // The name is the record's: storing keeps it in the slot.
    EXPECT_TRUE (processor->storeProgram (2, processor->getCurrentProgramRecordName()));
    EXPECT_EQ (processor->getProgramName (2), "My Hall");
}

TEST_F (ProcessorTest, SetParameterChangesTheValueWithoutTellingTheHost)
{
    HostNotifications host (*processor);

   JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameter (19, 1.0f);
    EXPECT_EQ (processor->getParameter (19), 1.0f);
    processor->setParameter (20, 0.0f);   // no such parameter: ignored
    processor->setParameter (-1, 0.0f);
    EXPECT_EQ (processor->getParameter (20), 0.0f);
   JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    EXPECT_EQ (parameter ("Routing").getIntegerValue(), 2);
    // The deprecated setParameter path changes values without a single host notification.
    EXPECT_EQ (host.parameterChanges, 0);
}

TEST_F (ProcessorTest, TakingTheUpdateStatusResetsIt)
{
    restart();   // today's check is recorded now: no worker writes the status meanwhile
    // take returns the current status and then sets it back to updateNotChecked, so a second take,
    // or a get after it, no longer sees the answer.
    EXPECT_EQ (processor->takeUpdateStatus(), lorvaneq::updateNotChecked);
    processor->checkForUpdate();   // the address refuses connections in every test
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateNoAnswer);
    EXPECT_EQ (processor->takeUpdateStatus(), lorvaneq::updateNoAnswer);
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateNotChecked);
}

TEST_F (ProcessorTest, MeterLevelsFollowTheSoundAndReadZeroWhileTheEnginesAreBusy)
{
    prepare (44100.0);
    // Right after prepare, before any audio has passed, the input meter reads zero.
    EXPECT_EQ (processor->getMeterLevels().input, 0.0f);

    processNoise (2048);
    const auto levels = processor->getMeterLevels();
    EXPECT_GT (levels.input, 0.0f);
    EXPECT_GT (levels.spring + levels.digital, 0.0f);

    // While enginesBusy is set, getMeterLevels returns zero for every meter even after sound has
    // passed. The flag is cleared right after the read.
    ProcessorTestAccess::enginesBusy (*processor) = true;
    const auto busy = processor->getMeterLevels();
    ProcessorTestAccess::enginesBusy (*processor) = false;
    EXPECT_EQ (busy.spring, 0.0f);
    EXPECT_EQ (busy.digital, 0.0f);
    EXPECT_EQ (busy.input, 0.0f);
}
