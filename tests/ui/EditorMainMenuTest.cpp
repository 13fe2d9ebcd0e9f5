// The main menu in a real editor: each item chosen from the file key's menu, with the
// file chooser and the browser answered by the test, real files in a temporary folder,
// and the questions answered in the editor's own dialog.

#include "EditorTestSupport.h"
#include "ProgramFiles.h"
#include "PromptsStandIn.h"
#include "TestSupport.h"
#include "dialogs/WejSettingsPanel.h"
#include "menus/MainMenu.h"

#include <array>

using namespace lorvaneq;

namespace
{
    using namespace uitest;
    using Reply = lorvaneq::testing::LoopbackHttpServer::Reply;

    // Fixture that drives the editor's main menu through the file key. It queues menu, file and
    // question answers in prompts, then reads back what prompts recorded: menus shown, chooser
    // requests, questions and pages opened. Chosen files live in the temporary folder, which
    // starts empty in each test (the cancelled-chooser test relies on this). Editor, processor,
    // click, pumpMessages and parameter come from EditorWindowTest.
    class EditorMainMenuTest : public EditorWindowTest
    {
    protected:
        // Chooses a menu item through the file key, answering a file chooser with `file`.
        void choose (int itemId, const juce::File& file = {})
        {
            // The answers must be queued before the click, because the menu and any chooser it
            // leads to take their answers while the click and the pump run; without a queued menu
            // answer the menu is dismissed.
            prompts.menuAnswers.push_back (itemId);
            // A default File queues no chooser answer, so a chooser opened by the item ends as
            // cancelled; ACancelledChooserEndsTheItemSilently relies on this.
            if (file != juce::File())
                prompts.fileAnswers.push_back (file);

            click (Access::fileButton (*editor));
            // The pump lets the chosen item run to its end, including any notice it shows, before
            // the test reads state.
            pumpMessages (50);
        }

        // Answers the open question.
        void answer (bool yes)
        {
            // Questions and notices both appear in this one dialog inside the editor; only a
            // question is modal, so a modal dialog is how a question is told apart from a notice.
            auto& dialog = Access::innerDialog (*editor);
            ASSERT_TRUE (dialog.isCurrentlyModal (false)) << "no question is open";
            click (yes ? dialog.affirmativeButton : dialog.negativeButton);
            pumpMessages (50);
        }

        // Checks the inner dialog's title and message; question is true for a yes/no dialog, which
        // is modal, and false for a notice, which shows without being modal.
        void expectDialog (const char* title, const char* message, bool question)
        {
            auto& dialog = Access::innerDialog (*editor);
            EXPECT_TRUE (dialog.isVisible());
            EXPECT_EQ (dialog.titleLabel.getText(), title);
            EXPECT_EQ (dialog.messageLabel.getText(), message);
            EXPECT_EQ (dialog.isCurrentlyModal (false), question);
        }

        // Closes a notice with its one button.
        void dismissNotice()
        {
            // A notice has only the affirmative button, so clicking it is the only way to close
            // it.
            auto& dialog = Access::innerDialog (*editor);
            click (dialog.affirmativeButton);
            pumpMessages (250);
        }

        bool dialogShown() { return Access::innerDialog (*editor).isVisible(); }

        // Reads every parameter as an integer so that a whole program can be compared in one
        // EXPECT_EQ, with a failure listing each value.
        std::array<int, numParameters> liveValues()
        {
            std::array<int, numParameters> values {};
            for (int i = 0; i < numParameters; ++i)
                values[(size_t) i] = parameter (i).getIntegerValue();
            return values;
        }

        // The values that a reset program must show, taken from each parameter's definition.
        static std::array<int, numParameters> defaultValues()
        {
            std::array<int, numParameters> values {};
            for (int i = 0; i < numParameters; ++i)
                values[(size_t) i] = parameterDefinitions[i].defaultValue;
            return values;
        }

        // The editor's timer is ticked by hand so that it takes up the new program at once;
        // labelText then reads the new program's name without waiting.
        void selectProgram (int index)
        {
            processor->setCurrentProgram (index);
            Access::tick (*editor);
        }

        juce::String labelText() { return Access::programNameLabel (*editor).getText(); }

        // The panel's first TextButton child is taken as its close button; this returns nullptr if
        // the panel has none.
        static juce::TextButton* closeButtonOf (WejSettingsPanel& panel)
        {
            for (auto* child : panel.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    return button;
            return nullptr;
        }

        static juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

        // Holds the queued answers and the record of everything shown; tests change its hooks to
        // run code while a menu, chooser or question is open.
        PromptsStandIn prompts;
        // Real files are written here, so sizes, names and contents on disk can be checked.
        TemporaryFolder files;
    };
}

// No menu answer is queued, so the menu closes without a choice; it must still be the full menu
// from mainmenu::build(), and nothing may follow from it.
TEST_F (EditorMainMenuTest, TheFileKeyShowsTheMenuAndADismissedMenuDoesNothing)
{
    const auto before = liveValues();
    click (Access::fileButton (*editor));
    pumpMessages();

    EXPECT_EQ (prompts.menusShown, 1);
    EXPECT_EQ (prompts.lastMenu.getNumItems(), mainmenu::build().getNumItems());
    EXPECT_TRUE (prompts.fileChoices.empty());
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (liveValues(), before);
}

// Export of program 3, then import of that file over program 0, which must bring program 3's
// values and name back without storing them in the bank.
TEST_F (EditorMainMenuTest, AProgramRoundTripsThroughAFile)
{
    selectProgram (3);
    const auto programThree = liveValues();
    const auto nameThree = processor->getProgramName (3);
    ASSERT_EQ (labelText(), nameThree);

    // Exported under a typed name without the extension, proposed after the program.
    choose (mainmenu::exportProgram, files.folder.getChildFile ("Chosen"));
    // The chooser starts in the documents folder, with the program's name plus the extension made
    // into a legal file name; the flags value is pinned as the chooser receives it.
    ASSERT_EQ (prompts.fileChoices.size(), 1u);
    EXPECT_EQ (prompts.fileChoices[0].title, "Export Program File...");
    EXPECT_EQ (prompts.fileChoices[0].start, documents().getChildFile (juce::File::createLegalFileName (nameThree + ".QZRProgram")));
    EXPECT_EQ (prompts.fileChoices[0].filePattern, "*.QZRProgram");
    EXPECT_EQ (prompts.fileChoices[0].flags, 134);

    // The typed name "Chosen" had no extension, so ".QZRProgram" is appended to it; the written
    // file's size is pinned.
    const auto written = files.folder.getChildFile ("Chosen.QZRProgram");
    EXPECT_EQ (written.getSize(), 6696);
    expectDialog ("Export Program", "Program exported successfully.", false);
    EXPECT_EQ (Access::lastFolder (*editor), files.folder.getFullPathName());
    dismissNotice();

    // Imported, with its extension in capitals, over another program.
    const auto capitals = files.folder.getChildFile ("CHOSEN.QZRPROGRAM");
    ASSERT_TRUE (written.moveFileTo (capitals));
    selectProgram (0);
    // The bank is captured after program 0 is selected, so any change made by the import would
    // show as a difference.
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));

    choose (mainmenu::importProgram, capitals);
    ASSERT_EQ (prompts.fileChoices.size(), 2u);
    EXPECT_EQ (prompts.fileChoices[1].title, "Import Program File...");
    EXPECT_EQ (prompts.fileChoices[1].start, files.folder) << "the folder of the last file";
    EXPECT_EQ (prompts.fileChoices[1].flags, 133);

    EXPECT_FALSE (dialogShown());
    // The import changes only the live program: program 3's values and name are in force, while
    // program 0 stays current and the bank is unchanged.
    EXPECT_EQ (liveValues(), programThree);
    EXPECT_EQ (processor->getCurrentProgramRecordName(), nameThree);
    EXPECT_EQ (labelText(), nameThree);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore) << "an import does not store";
}

// Export of the bank, a reset of the whole bank, then an import of the file, which must bring back
// every program and show program 0.
TEST_F (EditorMainMenuTest, ABankRoundTripsThroughAFile)
{
    const auto bankBefore = snapshot (ProcessorTestAccess::bank (*processor));

    // The extension check is exact on export: "all.qzrbank" gets ".QZRBank" appended.
    choose (mainmenu::exportBank, files.folder.getChildFile ("all.qzrbank"));
    ASSERT_EQ (prompts.fileChoices.size(), 1u);
    EXPECT_EQ (prompts.fileChoices[0].title, "Export Bank File...");
    EXPECT_EQ (prompts.fileChoices[0].start, documents());
    EXPECT_EQ (prompts.fileChoices[0].filePattern, "*.QZRBank");
    // "all.qzrbank" does not match ".QZRBank" exactly, so the written name is
    // "all.qzrbank.QZRBank".
    const auto written = files.folder.getChildFile ("all.qzrbank.QZRBank");
    EXPECT_EQ (written.getSize(), 857088);
    expectDialog ("Export Bank", "Program Bank exported successfully.", false);
    dismissNotice();

    // Resetting the bank and moving to program 4 means the import must restore all programs and
    // also switch back to program 0.
    ASSERT_TRUE (processor->resetWholeBank());
    selectProgram (4);

    choose (mainmenu::importBank, written);
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bankBefore);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (labelText(), "This is Lorvane-Q");
}

TEST_F (EditorMainMenuTest, RefusedImportsSayWhyAndChangeNothing)
{
    // Valid files to spoil.
    const auto goodProgram = files.folder.getChildFile ("good.QZRProgram");
    const auto goodBank = files.folder.getChildFile ("good.QZRBank");
    ASSERT_TRUE (processor->exportProgramFile (goodProgram.getFullPathName()));
    ASSERT_TRUE (processor->saveBankFile (goodBank.getFullPathName()));

    // Copies a good file's bytes, applies change to them and writes the result under name in the
    // temporary folder, returning that file for a case.
    auto spoil = [this] (const juce::File& good, const juce::String& name, auto change)
    {
        juce::MemoryBlock bytes;
        good.loadFileAsData (bytes);
        change (bytes);
        const auto file = files.folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    };

    // The import refuses any file whose size differs by even one byte.
    auto shorter = [] (juce::MemoryBlock& bytes) { bytes.setSize (bytes.getSize() - 1); };
    auto longer = [] (juce::MemoryBlock& bytes) { bytes.append ("x", 1); };
    // Overwriting the first byte breaks the header check while the size stays right.
    auto noMagic = [] (juce::MemoryBlock& bytes) { bytes[0] = 'X'; };
    auto unchanged = [] (juce::MemoryBlock&) {};

    // Folders named with the extension, so that the chosen item exists but is not a file.
    ASSERT_TRUE (files.folder.getChildFile ("folder.QZRProgram").createDirectory());
    ASSERT_TRUE (files.folder.getChildFile ("folder.QZRBank").createDirectory());

    struct Case { const char* name; int item; juce::File chosen; const char* title; const char* message; };
    const char* programMessage = "This was not a valid Program file.";
    const char* bankMessage = "This was not a valid Program Bank file.";

    // Each case is one chosen file and the notice it must produce; all spoiled files are written
    // here as the array is built.
    const Case cases[] = {
        { "program too short", mainmenu::importProgram, spoil (goodProgram, "short.QZRProgram", shorter), "Import Program", programMessage },
        { "program too long", mainmenu::importProgram, spoil (goodProgram, "long.QZRProgram", longer), "Import Program", programMessage },
        { "program without magic", mainmenu::importProgram, spoil (goodProgram, "magic.QZRProgram", noMagic), "Import Program", programMessage },
        { "program folder", mainmenu::importProgram, files.folder.getChildFile ("folder.QZRProgram"), "Import Program", programMessage },
        // A file without the extension: the name with the extension appended is read.
        { "program without extension", mainmenu::importProgram, spoil (goodProgram, "plain", unchanged), "Import Program", programMessage },
        { "bank too short", mainmenu::importBank, spoil (goodBank, "short.QZRBank", shorter), "Import Bank", bankMessage },
        { "bank without magic", mainmenu::importBank, spoil (goodBank, "magic.QZRBank", noMagic), "Import Bank", bankMessage },
        { "bank folder", mainmenu::importBank, files.folder.getChildFile ("folder.QZRBank"), "Import Bank", bankMessage },
        { "a program as a bank", mainmenu::importBank, goodProgram.withFileExtension ("QZRBank"), "Import Bank", bankMessage },
    };
    // The array holds only a path for the program-as-bank case; the file is made here, before the
    // loop imports it.
    ASSERT_TRUE (goodProgram.copyFileTo (goodProgram.withFileExtension ("QZRBank")));

    // Knobs turned since the program was applied stay turned.
    parameter (0).setValueNotifyingHost (0.25f);
    selectProgram (6);
    // Knob 1 is turned after program 6 is selected as well; both turned knobs must survive every
    // refused import.
    parameter (1).setValueNotifyingHost (0.75f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Bank, current record, live values and label are taken before each case; every one of
        // them must be unchanged after the refusal.
        const auto bank = snapshot (ProcessorTestAccess::bank (*processor));
        const auto current = snapshot (processor->getCurrentProgramRecord());
        const auto values = liveValues();
        const auto label = labelText();

        choose (c.item, c.chosen);
        expectDialog (c.title, c.message, false);
        dismissNotice();

        EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bank);
        EXPECT_EQ (snapshot (processor->getCurrentProgramRecord()), current);
        EXPECT_EQ (liveValues(), values);
        EXPECT_EQ (labelText(), label);
        EXPECT_EQ (processor->getCurrentProgram(), 6);
        // The chooser's folder is remembered even though the import was refused.
        EXPECT_EQ (Access::lastFolder (*editor), files.folder.getFullPathName()) << "the chooser's folder is kept";
    }
}

TEST_F (EditorMainMenuTest, ExportsThatCannotBeWrittenSaySo)
{
    // Folders sit where the exports would write, so each write fails.
    ASSERT_TRUE (files.folder.getChildFile ("taken.QZRProgram").createDirectory());
    ASSERT_TRUE (files.folder.getChildFile ("taken.QZRBank").createDirectory());

    choose (mainmenu::exportProgram, files.folder.getChildFile ("taken.QZRProgram"));
    expectDialog ("Export Program", "There was an error trying to write the requested file.", false);
    dismissNotice();

    // "taken" gets ".QZRBank" appended and so points at the folder made above.
    choose (mainmenu::exportBank, files.folder.getChildFile ("taken"));
    expectDialog ("Export Bank", "There was an error trying to write the requested file.", false);
}

TEST_F (EditorMainMenuTest, AnExportWhoseNameGetsTheExtensionAsksBeforeReplacingThatFile)
{
    // The chooser asks only about the name as typed ("Plate"); the file that the name with
    // the extension stands for is the user's, replaced only after the same question.
    struct Case { int item; const char* extension; const char* exported; };
    for (const auto& c : { Case { mainmenu::exportProgram, ".QZRProgram", "Program exported successfully." },
                           Case { mainmenu::exportBank, ".QZRBank", "Program Bank exported successfully." } })
    {
        SCOPED_TRACE (c.extension);
        const auto existing = files.folder.getChildFile (juce::String ("Plate") + c.extension);
        ASSERT_TRUE (existing.replaceWithText ("the user's own file"));
        // Cleared for each case so that the question counts below start at zero.
        prompts.questions.clear();

        // "Cancel": nothing is written, nothing is reported.
        prompts.questionAnswers = { false };
        choose (c.item, files.folder.getChildFile ("Plate"));
        // Exactly one question, and it names the full path with the extension, not the typed
        // "Plate".
        ASSERT_EQ (prompts.questions.size(), 1u);
        const auto& asked = prompts.questions[0];
        EXPECT_EQ (asked.title, "File already exists");
        EXPECT_EQ (asked.message, "There's already a file called: " + existing.getFullPathName()
                                      + "\n\nAre you sure you want to overwrite it?");
        EXPECT_EQ (asked.firstButton, "Overwrite");
        EXPECT_EQ (asked.secondButton, "Cancel");
        EXPECT_EQ (existing.loadFileAsString(), "the user's own file");
        EXPECT_FALSE (dialogShown());

        // "Overwrite": the export goes ahead.
        prompts.questionAnswers = { true };
        choose (c.item, files.folder.getChildFile ("Plate"));
        // The second choice asked again and, answered yes, replaced the user's file.
        EXPECT_EQ (prompts.questions.size(), 2u);
        EXPECT_NE (existing.loadFileAsString(), "the user's own file");
        expectDialog (c.item == mainmenu::exportProgram ? "Export Program" : "Export Bank", c.exported, false);
        dismissNotice();

        // A name that had the extension was the chooser's to ask about: no second question.
        choose (c.item, existing);
        // Still two questions: choosing the name that already has the extension asks nothing more,
        // and the export goes ahead.
        EXPECT_EQ (prompts.questions.size(), 2u);
        // The export of the existing name succeeded, so its notice must be closed before the next
        // case.
        dismissNotice();
    }
}

TEST_F (EditorMainMenuTest, ACancelledChooserEndsTheItemSilently)
{
    const auto values = liveValues();

    for (int item : { (int) mainmenu::importProgram, (int) mainmenu::exportProgram,
                      (int) mainmenu::importBank, (int) mainmenu::exportBank })
    {
        // No file answer is queued, so each of the four choosers is cancelled.
        choose (item);
        EXPECT_FALSE (dialogShown());
    }

    // Every item opened its chooser, and none of them showed a dialog afterwards.
    EXPECT_EQ (prompts.fileChoices.size(), 4u);
    // Nothing was chosen, so the remembered folder is still the documents folder.
    EXPECT_EQ (Access::lastFolder (*editor), documents().getFullPathName());
    EXPECT_EQ (liveValues(), values);
    EXPECT_EQ (files.names().size(), 0);
}

TEST_F (EditorMainMenuTest, UndoCopyAndPaste)
{
    selectProgram (2);
    const auto programTwo = liveValues();
    const auto nameTwo = labelText();

    // Paste before any copy does nothing.
    parameter (0).setValueNotifyingHost (0.0f);
    const auto turned = liveValues();
    choose (mainmenu::pasteFromClipboard);
    EXPECT_EQ (liveValues(), turned);

    // Undo brings back the stored program 2 values and name, dropping the knob change.
    choose (mainmenu::undoEditing);
    EXPECT_EQ (liveValues(), programTwo);
    EXPECT_EQ (labelText(), nameTwo);

    // The copy is the stored program, not the knobs.
    parameter (3).setValueNotifyingHost (1.0f);
    choose (mainmenu::copyToClipboard);

    selectProgram (7);
    const auto nameSeven = processor->getProgramName (7);
    const auto bank = snapshot (ProcessorTestAccess::bank (*processor));

    // The paste puts program 2's values and name into force while program 7 stays current with its
    // stored name.
    choose (mainmenu::pasteFromClipboard);
    EXPECT_EQ (liveValues(), programTwo);
    EXPECT_EQ (labelText(), nameTwo);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->getProgramName (7), nameSeven);
    EXPECT_EQ (snapshot (ProcessorTestAccess::bank (*processor)), bank) << "a paste does not store";
}

TEST_F (EditorMainMenuTest, ResetProgramAsksAndLeavesTheBankAlone)
{
    selectProgram (5);
    const auto programFive = liveValues();
    const auto nameFive = labelText();

    choose (mainmenu::resetProgram);
    // Reset asks first, in a modal question.
    expectDialog ("Reset Program?", "Are you sure you want to reset this Program to its default value?", true);
    // Answering no leaves the live values and the label as they were.
    answer (false);
    EXPECT_EQ (liveValues(), programFive);
    EXPECT_EQ (labelText(), nameFive);

    choose (mainmenu::resetProgram);
    answer (true);
    // Answering yes shows the defaults under the name "Init Program 5", while the stored program 5
    // keeps its name.
    EXPECT_EQ (liveValues(), defaultValues());
    EXPECT_EQ (labelText(), "Init Program 5");
    EXPECT_EQ (processor->getProgramName (5), nameFive);

    // Leaving program 5 and coming back loads its stored values, so the reset never reached the
    // bank.
    selectProgram (6);
    selectProgram (5);
    EXPECT_EQ (liveValues(), programFive);
}

TEST_F (EditorMainMenuTest, BankFunctionsAskThenReplaceTheBankAndShowProgramZero)
{
    selectProgram (0);
    const auto factoryZero = liveValues();
    const auto nameNine = processor->getProgramName (9);

    choose (mainmenu::resetWholeBank);
    expectDialog ("Reset Bank?", "Are you sure you want to reset the whole Bank?", true);
    // A refused bank reset leaves program 9's name.
    answer (false);
    EXPECT_EQ (processor->getProgramName (9), nameNine);

    // Program 0 stays current, and its new record is put in force all the same.
    choose (mainmenu::resetWholeBank);
    answer (true);
    EXPECT_FALSE (dialogShown());
    // Slots 0, 9 and 127 are each checked for the name "Init Program" followed by their number.
    for (int n : { 0, 9, 127 })
        EXPECT_EQ (processor->getProgramName (n), "Init Program " + juce::String (n));
    EXPECT_EQ (labelText(), "Init Program 0");
    EXPECT_EQ (liveValues(), defaultValues());
    // The reset bank is also written to the bank file; reading that file back must give the same
    // bank as memory.
    auto onDisk = readBank (bankFile());
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (snapshot (*onDisk), snapshot (ProcessorTestAccess::bank (*processor)));

    // Reloading the factory bank brings back program 0's factory values and writes the file again.
    choose (mainmenu::reloadFactoryBank);
    expectDialog ("Reload Factory Bank?", "Are you sure you want to reload the Factory Bank?", true);
    answer (true);
    EXPECT_EQ (labelText(), "This is Lorvane-Q");
    EXPECT_EQ (liveValues(), factoryZero);
    onDisk = readBank (bankFile());
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (snapshot (*onDisk), snapshot (ProcessorTestAccess::bank (*processor)));

    // A bank file that cannot be written is reported after the bank has changed.
    ASSERT_TRUE (bankFile().deleteFile());
    ASSERT_TRUE (bankFile().createDirectory());

    choose (mainmenu::resetWholeBank);
    answer (true);
    // The failure is reported as a notice only after the answer was yes and the bank changed.
    expectDialog ("Reset Bank", "There was an error trying to write the Program Bank file.", false);
    dismissNotice();

    choose (mainmenu::reloadFactoryBank);
    answer (true);
    expectDialog ("Reload Factory Bank", "There was an error trying to write the Program Bank file.", false);
}

TEST_F (EditorMainMenuTest, WebPagesGoToTheBrowser)
{
    // Neither item shows a dialog; each opens one page, recorded in order.
    choose (mainmenu::usersManual);
    choose (mainmenu::supportAndFaq);

    EXPECT_EQ (prompts.pagesOpened, (std::vector<juce::String> {
                                        lorvaneq::makerServerUrl ("/?a=downloads&d=pdf&PID=VK3N"),
                                        lorvaneq::makerServerUrl ("/?a=support") }));
}

TEST_F (EditorMainMenuTest, CheckForUpdatesAsksTheServerAndShowsTheOutcome)
{
    {
        // The server answers only while standIn exists, and the check runs inside that scope.
        MakerServerStandIn standIn (Reply::text (200, "1.0.2"));
        choose (mainmenu::checkForUpdates);
    }
    // The reply "1.0.2" is reported as up to date, in a notice.
    expectDialog ("Version Information.", "You're up to date.\nVersion: 1.0.2", false);
    dismissNotice();

    {
        MakerServerStandIn standIn (Reply::text (200, "1.1"));
        choose (mainmenu::checkForUpdates);
    }
    // A newer version is offered as a question; yes opens the download page.
    expectDialog ("Version Information.", "A new update is available (version: 1.1).\nDo you wish to download the update?", true);
    answer (true);
    EXPECT_EQ (prompts.pagesOpened, std::vector<juce::String> { lorvaneq::makerServerUrl ("/?a=downloads&d=zip&PID=VK3N") });

    // No server answers here, so the check fails with a network notice and the update status goes
    // back to updateNotChecked.
    choose (mainmenu::checkForUpdates);   // nothing answers
    expectDialog ("Network Error.", "Unable to establish a connection to the server.\nPlease check your Internet connection and retry later.", false);
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateNotChecked);
}

TEST_F (EditorMainMenuTest, AboutShowsTheAboutScreen)
{
    choose (mainmenu::about);
    pumpMessages (100);
    EXPECT_TRUE (Access::aboutScreen (*editor).isVisible());
}

TEST_F (EditorMainMenuTest, TheTimerKeepsANewerVersionWhileAnotherDialogIsOpen)
{
    {
        // The check runs on the processor directly; the editor learns of it only through its
        // timer.
        MakerServerStandIn standIn (Reply::text (200, "2.0"));
        processor->checkForUpdate();
    }
    auto tickAtTheNoticeCount = [this]
    {
        // The counter is set so that the very next tick is one at which the timer looks at the
        // update status.
        Access::timer (*editor).tickCounter = 49;
        Access::tick (*editor);
    };

    // A notice is open: the outcome waits.
    choose (mainmenu::exportProgram, files.folder.getChildFile ("x"));
    tickAtTheNoticeCount();
    // The status stays updateAvailable, so the outcome is not lost while the notice stays.
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateAvailable);
    expectDialog ("Export Program", "Program exported successfully.", false);
    dismissNotice();

    // Something modal is open (a menu, a chooser, a message box): it waits too.
    juce::Component modal;
    // Any modal component, such as a menu or a chooser, holds back the outcome in the same way.
    modal.enterModalState (false);
    tickAtTheNoticeCount();
    modal.exitModalState (0);
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateAvailable);
    EXPECT_FALSE (dialogShown());

    // Nothing is open now, so the tick shows the question and resets the status to
    // updateNotChecked.
    tickAtTheNoticeCount();
    EXPECT_EQ (processor->getUpdateStatus(), lorvaneq::updateNotChecked);
    expectDialog ("Version Information.", "A new update is available (version: 2.0).\nDo you wish to download the update?", true);
}

TEST_F (EditorMainMenuTest, ClosingTheEditorDuringTheMenuTheChooserOrItsQuestionIsSafe)
{
    // A real program 8 file, so that an import that ran by mistake would change the live values.
    const auto stored = files.folder.getChildFile ("stored.QZRProgram");
    selectProgram (8);
    ASSERT_TRUE (processor->exportProgramFile (stored.getFullPathName()));
    selectProgram (1);
    const auto values = liveValues();

    // The host closes the editor while the menu is open.
    prompts.whileMenuOpen = [this] { delete editor; editor = nullptr; };
    prompts.menuAnswers.push_back (mainmenu::importProgram);
    prompts.fileAnswers.push_back (stored);
    click (Access::fileButton (*editor));
    pumpMessages();
    EXPECT_EQ (editor, nullptr);
    // No chooser was opened after the menu returned.
    EXPECT_TRUE (prompts.fileChoices.empty()) << "nothing after the menu ran";
    EXPECT_EQ (liveValues(), values);

    // And while the file chooser is open: the import does not happen.
    openEditor();
    prompts.whileChooserOpen = [this] { delete editor; editor = nullptr; };
    // Assigning replaces any answers left over from the first step.
    prompts.menuAnswers = { mainmenu::importProgram };
    click (Access::fileButton (*editor));
    pumpMessages();
    EXPECT_EQ (editor, nullptr);
    // The chooser opened, and then the editor was deleted inside it, so no import followed.
    EXPECT_EQ (prompts.fileChoices.size(), 1u);
    EXPECT_EQ (liveValues(), values);

    // And while it asks whether to replace a file: the export does not happen, even when
    // the answer is yes.
    openEditor();
    const auto existing = files.folder.getChildFile ("kept.QZRBank");
    ASSERT_TRUE (existing.replaceWithText ("the user's own file"));
    // The editor is deleted while the replace question is open; even the queued yes must not
    // write.
    prompts.whileQuestionOpen = [this] { delete editor; editor = nullptr; };
    prompts.menuAnswers = { mainmenu::exportBank };
    prompts.fileAnswers = { files.folder.getChildFile ("kept") };
    prompts.questionAnswers = { true };
    click (Access::fileButton (*editor));
    pumpMessages();
    EXPECT_EQ (editor, nullptr);
    EXPECT_EQ (prompts.questions.size(), 1u);
    // The user's file is untouched, so the export never ran.
    EXPECT_EQ (existing.loadFileAsString(), "the user's own file");
}

TEST_F (EditorMainMenuTest, GlobalSettingsOpensThePanelBesideTheEditorUntilClosed)
{
    // The editor inside a host's window, as plug-in hosts and the standalone hold it.
    editor->removeFromDesktop();
    juce::Component hostWindow;
    hostWindow.setSize (900, 500);
    hostWindow.addAndMakeVisible (*editor);
    hostWindow.setTopLeftPosition (20, 20);
    hostWindow.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    hostWindow.setVisible (true);
    pumpMessages (100);

    // Both settings start on, so the clicks below turn them off.
    processor->setGlobalSetting (showToolTipsSetting, 1);
    processor->setGlobalSetting (showVuMetersSetting, 1);

    choose (mainmenu::globalSettings);
    pumpMessages (300);
    // The panel is added to the host window, not to the editor, as its last child.
    auto* panel = dynamic_cast<WejSettingsPanel*> (hostWindow.getChildComponent (hostWindow.getNumChildComponents() - 1));
    ASSERT_NE (panel, nullptr) << "the panel is the host window's topmost child";
    // (210, 130, 480, 240) centres a 480 by 240 panel in the 900 by 500 window: (900 − 480) / 2 =
    // 210 and (500 − 240) / 2 = 130.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (210, 130, 480, 240));
    EXPECT_TRUE (panel->isVisible());

    // The editor takes no clicks meanwhile.
    click (Access::fileButton (*editor));
    EXPECT_EQ (prompts.menusShown, 1);

    click (*panel->findChildWithID ("glb_stt"));
    click (*panel->findChildWithID ("glb_svu"));
    // The setting changes at once, but the meters stay shown until the panel closes.
    EXPECT_EQ (processor->getGlobalSetting (showVuMetersSetting), 0);
    EXPECT_TRUE (Access::springMeter (*editor).isVisible()) << "the meters follow when the panel closes";

    const auto settingsFile = home->dataFolder().getChildFile ("Settings.xml");
    // The file as it was before the panel closed, to show that closing alone does not write it.
    const auto savedBefore = settingsFile.loadFileAsString();

    click (*closeButtonOf (*panel));
    pumpMessages (300);
    EXPECT_EQ (panel->getParentComponent(), nullptr);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (Access::springMeter (*editor).isVisible());
    EXPECT_FALSE (Access::digitalMeter (*editor).isVisible());
    EXPECT_FALSE (Access::inputMeter (*editor).isVisible());
    EXPECT_FALSE (Access::tooltipWindow (*editor).enabled);
    EXPECT_EQ (settingsFile.loadFileAsString(), savedBefore) << "written when the panel goes";

    click (Access::fileButton (*editor));
    EXPECT_EQ (prompts.menusShown, 2) << "clicks are back";

    // Opening it again deletes the first panel, which writes the file.
    choose (mainmenu::globalSettings);
    const auto saved = juce::XmlDocument::parse (settingsFile);
    ASSERT_NE (saved, nullptr);
    // Both settings were saved as 0, the values the clicks set.
    EXPECT_EQ (saved->getChildByAttribute ("ID", "glb_stt")->getIntAttribute ("Value"), 0);
    EXPECT_EQ (saved->getChildByAttribute ("ID", "glb_svu")->getIntAttribute ("Value"), 0);
    EXPECT_NE (Access::settingsPanel (*editor), panel);
}

TEST_F (EditorMainMenuTest, ClosingTheHostWindowWithTheSettingsPanelOpenDeletesThePanelOnce)
{
    // A host's window that deletes all of its children when it goes, the panel first (it
    // lies on top) and the editor last, as one plug-in format's wrapper does; or the host
    // deletes the editor first and then its window, as the others do.
    struct HostWindow : juce::Component
    {
        // Deletes every child, the panel and the editor included, when the window goes.
        ~HostWindow() override { deleteAllChildren(); }
    };

    for (const bool windowDeletesItsChildren : { true, false })
    {
        SCOPED_TRACE (windowDeletesItsChildren ? "the window deletes its children" : "the editor goes first");
        editor->removeFromDesktop();
        auto hostWindow = std::make_unique<HostWindow>();
        hostWindow->setSize (900, 500);
        hostWindow->addAndMakeVisible (*editor);
        hostWindow->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        hostWindow->setVisible (true);
        pumpMessages (100);

        const auto settingsFile = home->dataFolder().getChildFile ("Settings.xml");
        // Deleted so that finding the file afterwards proves the panel wrote it as it went.
        ASSERT_TRUE (settingsFile.deleteFile());
        choose (mainmenu::globalSettings);
        // A SafePointer becomes null when the panel is deleted, so its deletion can be checked
        // without touching freed memory.
        const juce::Component::SafePointer<WejSettingsPanel> panel (Access::settingsPanel (*editor));
        ASSERT_NE (panel, nullptr);
        ASSERT_EQ (panel->getParentComponent(), hostWindow.get());

        if (! windowDeletesItsChildren)
        {
            delete editor;
            // Deleting the editor deletes its panel too, so the window then has no panel left to
            // delete again.
            EXPECT_EQ (panel, nullptr) << "the editor deletes its panel";
        }
        // In the first order the window deletes the editor as one of its children, so the pointer
        // is only cleared.
        editor = nullptr;
        hostWindow.reset();
        pumpMessages (50);

        EXPECT_EQ (panel, nullptr);
        EXPECT_TRUE (settingsFile.existsAsFile()) << "the panel saves the settings as it goes";
        // A new editor for the next pass and for the fixture's teardown.
        openEditor();
    }
}

TEST_F (EditorMainMenuTest, WithoutAParentThePanelStaysOverTheEditorUntilClosed)
{
    // The editor is still on the desktop, so the panel has no host window to go into.
    choose (mainmenu::globalSettings);
    pumpMessages (300);

    auto* panel = Access::settingsPanel (*editor);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), editor);
    // The panel is the editor's own child, at the bounds pinned for that case.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (160, 95, 480, 240));
    EXPECT_TRUE (panel->isVisible());

    click (Access::fileButton (*editor));
    // The count stays at 1, the menu from the choose call, so the file key did not open a menu.
    EXPECT_EQ (prompts.menusShown, 1) << "the rest of the editor takes no clicks";

    click (*closeButtonOf (*panel));
    pumpMessages (300);
    // Close removes the panel from the editor, and clicks reach the editor again.
    EXPECT_EQ (panel->getParentComponent(), nullptr);

    click (Access::fileButton (*editor));
    EXPECT_EQ (prompts.menusShown, 2);
}
