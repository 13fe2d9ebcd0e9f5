// The program bar in a real window: stepping with auto-repeat, editing the name in place,
// storing to the current or a chosen slot, and a bank replaced under program 0.

#include "EditorTestSupport.h"

#include "ProgramFiles.h"
#include "ProgramRecord.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    using EditorProgramDisplayTest = EditorWindowTest;

    // Reads the bank back from the file on disk, not from the processor, so the checks see what a
    // write really stored. An unreadable file gives "<no bank>", which fails any name comparison
    // instead of dereferencing null.
    std::string storedName (const juce::File& bankFile, int slot)
    {
        const auto bank = readBank (bankFile);
        return bank != nullptr ? std::string (readText (bank->records[slot].name)) : std::string ("<no bank>");
    }

    TEST_F (EditorProgramDisplayTest, SteppingStopsAtBothEnds)
    {
        auto& label = Access::programNameLabel (*editor);

        // Program 0 is current when the fixture starts, so a step back must leave it at 0: the bar
        // stops instead of wrapping round to 127.
        click (Access::previousButton (*editor));
        EXPECT_EQ (processor->getCurrentProgram(), 0);
        EXPECT_EQ (label.getText(), processor->getProgramName (0));

        click (Access::nextButton (*editor));
        EXPECT_EQ (processor->getCurrentProgram(), 1);
        EXPECT_EQ (label.getText(), processor->getProgramName (1));

        // This is set on the processor directly to reach the last slot without 127 clicks. The
        // next click starts from the processor's current program, so the program must stay at 127.
        processor->setCurrentProgram (127);
        click (Access::nextButton (*editor));
        EXPECT_EQ (processor->getCurrentProgram(), 127);
        EXPECT_EQ (label.getText(), processor->getProgramName (127));

        click (Access::previousButton (*editor));
        EXPECT_EQ (processor->getCurrentProgram(), 126);
    }

    TEST_F (EditorProgramDisplayTest, HoldingAStepKeyRepeats)
    {
        auto& next = Access::nextButton (*editor);
        const auto centre = next.getLocalBounds().getCentre();
        // The key asks where the pointer is while it repeats, so the display's pointer is there.
        juce::Desktop::setMousePosition (next.localPointToGlobal (centre));
        pumpMessages (30);
        pressMouse (next, centre);
        // Keeps the button held while the repeats run. The check below asks only for a lower
        // bound, so a slow message loop that loses a repeat or two still passes.
        pumpMessages (1200);
        // Read before the release, because a filmstrip button fires its click on release. That way
        // only the steps made while the button was held are counted.
        const int whileHeld = processor->getCurrentProgram();
        releaseMouse (next, centre);

        // The first repeat comes after 500 ms, then one every 150 ms.
        EXPECT_GE (whileHeld, 3);
        // However many repeats fired, the label must name whichever program ended up current.
        EXPECT_EQ (Access::programNameLabel (*editor).getText(), processor->getProgramName (processor->getCurrentProgram()));
    }

    TEST_F (EditorProgramDisplayTest, TheLabelFollowsProgramChangesMadeElsewhere)
    {
        processor->setCurrentProgram (9);
        // Runs the editor's UI timer callback once, by hand, so the label is checked right after
        // the timer's work instead of after waiting for its period.
        Access::tick (*editor);
        // Right after a program change and before any edit, the working record's name and the
        // bank's name for slot 9 agree.
        EXPECT_EQ (Access::programNameLabel (*editor).getText(), processor->getCurrentProgramRecordName());
        EXPECT_EQ (Access::programNameLabel (*editor).getText(), processor->getProgramName (9));
    }

    TEST_F (EditorProgramDisplayTest, AnEditedNameIsCutTo127BytesOnACharacterBoundary)
    {
        auto& label = Access::programNameLabel (*editor);

        // 200 two-byte characters: 127 bytes would split the 64th.
        juce::String longName;
        for (int i = 0; i < 200; ++i)
            longName << juce::String::charToString ((juce::juce_wchar) 0xe9);

        // sendNotificationSync runs the label's listeners before setText returns, so the
        // processor's record is already renamed on the next line.
        label.setText (longName, juce::sendNotificationSync);
        const auto kept = processor->getCurrentProgramRecordName();
        // Each é is two bytes in UTF-8, so 63 characters take 126 bytes and the 64th would need
        // bytes 127 and 128. The cut therefore keeps 63 whole characters, 126 bytes, and not 127
        // bytes ending in half a character.
        EXPECT_EQ (kept.getNumBytesAsUTF8(), (size_t) 126);
        // The kept text must be a prefix of the typed text: it is cut from the end and nothing in
        // it is changed.
        EXPECT_TRUE (longName.startsWith (kept));

        label.setText ("Warm Plate", juce::sendNotificationSync);
        EXPECT_EQ (processor->getCurrentProgramRecordName(), "Warm Plate");
        EXPECT_EQ (processor->getProgramName (0), "This is Lorvane-Q") << "the bank keeps its name until a write";
    }

    TEST_F (EditorProgramDisplayTest, AClickOnWriteStoresToTheCurrentSlotAndSaysSo)
    {
        processor->setCurrentProgram (3);
        Access::tick (*editor);
        Access::programNameLabel (*editor).setText ("Warm Plate", juce::sendNotificationSync);
        // A normalised 1.0 on parameter 0 must come out in the stored record below as entry value
        // 127.
        processor->getWejParameter (0).setValue (1.0f);

        // A left click writes to the current slot, 3, without asking for a slot. storedName then
        // reads slot 3 back from the file.
        click (Access::writeButton (*editor));

        EXPECT_EQ (storedName (bankFile(), 3), "Warm Plate");
        EXPECT_EQ (processor->getBankRecord (3).entries[0].value, 127);
        auto& dialog = Access::innerDialog (*editor);
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.titleLabel.getText(), "Program stored.");
        // The message gives the slot as its index, the same number getCurrentProgram returns, not
        // counted from 1.
        EXPECT_EQ (dialog.messageLabel.getText(), "Program <<Warm Plate>> Stored to location n. 3");
        EXPECT_EQ (dialog.affirmativeButton.getButtonText(), "Cool.");
    }

    TEST_F (EditorProgramDisplayTest, ARightClickOnWriteStoresToTheChosenSlot)
    {
        auto& selector = Access::writeProgramSelector (*editor);
        Access::programNameLabel (*editor).setText ("Chosen", juce::sendNotificationSync);

        // While the selector waits, the user picks slot 5 and presses WRITE.
        bool wasPreselected = false;
        // The right click enters the selector's modal loop and returns only when the selector
        // closes, so the user's actions are queued beforehand on a timer that fires inside that
        // loop. The references the lambda captures stay valid because rightClick is still running
        // when it fires.
        juce::Timer::callAfterDelay (300, [&]
        {
            // Combo IDs are the slot plus one (ID 1 is slot 0, ID 6 is slot 5), because a JUCE
            // ComboBox cannot use 0 as an item ID.
            wasPreselected = selector.isVisible() && selector.programCombo.getSelectedId() == 1;
            selector.programCombo.setSelectedId (6);
            click (selector.writeButton);
        });
        rightClick (Access::writeButton (*editor));
        pumpMessages (50);

        EXPECT_TRUE (wasPreselected) << "the selector opens on the current program";
        EXPECT_FALSE (selector.isVisible());
        // Storing to a chosen slot also makes that slot the current program.
        EXPECT_EQ (processor->getCurrentProgram(), 5);
        EXPECT_EQ (storedName (bankFile(), 5), "Chosen");
        EXPECT_EQ (Access::innerDialog (*editor).messageLabel.getText(), "Program <<Chosen>> Stored to location n. 5");

        // CANCEL stores nothing.
        Access::innerDialog (*editor).setVisible (false);
        juce::Timer::callAfterDelay (300, [&]
        {
            selector.programCombo.setSelectedId (8);
            click (selector.cancelButton);
        });
        rightClick (Access::writeButton (*editor));
        pumpMessages (50);
        // Slot 7 (ID 8 was picked, then cancelled) must still hold the bank's own name for it, not
        // the edited "Chosen".
        EXPECT_EQ (storedName (bankFile(), 7), processor->getProgramName (7).toStdString());
        EXPECT_NE (storedName (bankFile(), 7), "Chosen");
        EXPECT_FALSE (Access::innerDialog (*editor).isVisible());
    }

    TEST_F (EditorProgramDisplayTest, TheHostClosingTheEditorDuringTheSlotChoiceStoresNothing)
    {
        juce::MemoryBlock bankBefore, bankAfter;
        ASSERT_TRUE (bankFile().loadFileAsData (bankBefore));
        Access::programNameLabel (*editor).setText ("Chosen", juce::sendNotificationSync);
        auto& selector = Access::writeProgramSelector (*editor);

        // The user has picked slot 5 when the host closes the window: the selector goes with
        // the editor, in the middle of its modal loop.
        bool wasWaiting = false;
        // This fires inside the selector's modal loop. Deleting the editor here takes the selector
        // with it in mid-loop, and nulling the pointer keeps TearDown's closeEditor from deleting
        // it a second time.
        juce::Timer::callAfterDelay (300, [&]
        {
            wasWaiting = selector.isCurrentlyModal();
            selector.programCombo.setSelectedId (6);
            // Slot 5 is set as well as picked in the combo, so any store made while the loop
            // unwinds would land on slot 5, which the checks below look at.
            selector.selectedSlot = 5;
            delete editor;
            editor = nullptr;
        });

        // A right press on the write key; the release never comes, as the window is gone.
        auto& writeKey = Access::writeButton (*editor);
        const auto centre = writeKey.getLocalBounds().getCentre();
        // A move and then a right press are sent by hand instead of calling rightClick, because
        // rightClick's release would go to a window that no longer exists.
        sendMouseWith (writeKey, centre, {});
        sendMouseWith (writeKey, centre, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        // sendMouseWith left the right button set in the global modifier state and no release
        // cleared it, so it is cleared here to keep later input from seeing the button held.
        juce::ModifierKeys::currentModifiers = {};
        pumpMessages (50);

        EXPECT_TRUE (wasWaiting);
        EXPECT_EQ (editor, nullptr);
        EXPECT_EQ (processor->getCurrentProgram(), 0) << "no store made slot 5 current";
        ASSERT_TRUE (bankFile().loadFileAsData (bankAfter));
        // The whole file is compared byte for byte with the copy loaded before the test acted.
        EXPECT_TRUE (bankAfter == bankBefore) << "the bank file is untouched";
        EXPECT_NE (storedName (bankFile(), 5), "Chosen");
    }

    TEST_F (EditorProgramDisplayTest, AFailedWriteOfTheBankFileIsReported)
    {
        // Something that is not a file stands where the bank file goes.
        ASSERT_TRUE (bankFile().deleteFile());
        // A folder at the bank file's path makes the write fail, so the click must show the
        // failure dialog instead of the stored one.
        ASSERT_TRUE (bankFile().createDirectory().wasOk());

        click (Access::writeButton (*editor));

        auto& dialog = Access::innerDialog (*editor);
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.titleLabel.getText(), "Program not saved.");
        EXPECT_TRUE (dialog.messageLabel.getText().contains ("could not be written"));
        EXPECT_EQ (dialog.affirmativeButton.getButtonText(), "OK");
    }

    TEST_F (EditorProgramDisplayTest, ANewBankUnderProgramZeroIsPutInForce)
    {
        // Program 0 is current and its knobs have been turned; then the bank is replaced.
        ASSERT_EQ (processor->getCurrentProgram(), 0);
        processor->getWejParameter (0).setValue (0.0f);
        ASSERT_TRUE (processor->resetWholeBank());
        // Program 0 is already current, so selecting it again is the step under test. Afterwards
        // parameter 0 holds its definition's default and the label shows the new bank's name.
        Access::selectFirstProgramOfNewBank (*editor);

        EXPECT_EQ (processor->getWejParameter (0).getIntegerValue(), parameterDefinitions[0].defaultValue);
        EXPECT_EQ (Access::programNameLabel (*editor).getText(), "Init Program 0");

        // So the next write keeps the new program 0 as it is.
        click (Access::writeButton (*editor));
        // With the parameters reloaded, the write stores the new program's default and not the
        // turned knob.
        EXPECT_EQ (processor->getBankRecord (0).entries[0].value, parameterDefinitions[0].defaultValue);
        EXPECT_EQ (storedName (bankFile(), 0), "Init Program 0");
    }
}

namespace
{
    TEST_F (EditorProgramDisplayTest, TheBadgeAndTheMakersNameOpenTheAboutScreen)
    {
        auto& about = Access::aboutScreen (*editor);

        // Points in pairs on each edge of two hit areas: x 5 opens and x 4 does not; x 244 opens
        // and x 245 does not; x 685 opens and x 684 does not; y 44 opens and y 45 does not. x 799
        // checks the far side of the right area.
        const struct { int x, y; bool opens; } cases[] = {
            { 5, 5, true }, { 244, 44, true }, { 685, 5, true }, { 799, 44, true },
            { 4, 5, false }, { 245, 10, false }, { 684, 5, false }, { 700, 45, false },
        };

        for (const auto& c : cases)
        {
            // Adds the coordinates to any failure reported during this iteration.
            SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
            // Hidden before each click, so every case shows its own result and not a screen left
            // open by an earlier case.
            about.setVisible (false);
            // The click goes through the window's peer at editor coordinates, so it lands on
            // whatever component is drawn at that point.
            clickWith (*editor, { c.x, c.y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            EXPECT_EQ (about.isVisible(), c.opens);
        }

        about.setVisible (false);
        pumpMessages (600);
    }
}
