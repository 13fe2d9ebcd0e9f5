// The modules' editors used with the real keyboard inside the test host, on a display with
// a real window manager (ctest runs these tests through tests/with-window-manager.sh): the
// editor in a window of the host, its keys clicked and typed on through the X server.

#include "HostedEditorFixture.h"
#include "ProgramListPresses.h"

namespace
{
    using namespace hostededitor;

    class HostedEditorKeys : public HostedEditorFixture
    {
    protected:
        void SetUp() override
        {
            HostedEditorFixture::SetUp();
            if (! HasFatalFailure())
                openEditorInAWindow();
        }
    };

    TEST_P (HostedEditorKeys, AfterTheSettingsPanelTheEditorStillHasTheKeyboard)
    {
        // The settings panel from the main menu, closed with its Close key.
        actAsAPerson ([&] (RealInput& hands)
        {
            const auto withoutPanel = hands.colourAt (onScreen (settingsClose));
            chooseFromMainMenu (hands, globalSettingsItem, settingsClose);
            hands.clickAt (onScreen (settingsClose));
            RealInput::waitUntil ([&] { return hands.colourAt (onScreen (settingsClose)) == withoutPanel; });
        });

        // A new name typed into the program name's in-place editor; the program stored
        // under it, and the notice that says so dismissed with Return.
        // (Each module's name of its own: both keep their bank in the same file.)
        const auto newName = "quiet room " + juce::String (GetParam().formatName).toLowerCase();
        MessageBoxSeen notice;
        actAsAPerson ([&] (RealInput& hands)
        {
            const auto label = hands.colourAt (onScreen (programName));
            hands.clickAt (onScreen (programName), 3);
            hands.waitForChangeAt (onScreen (programName), label);
            hands.typeText (newName.toRawUTF8());
            hands.tapKey (XK_Return);

            notice.before = hands.colourAt (onScreen (insideMessageBox));
            hands.clickAt (onScreen (writeKey));
            notice.shown = hands.waitForChangeAt (onScreen (insideMessageBox), notice.before);
            hands.tapKey (XK_Return);
            notice.after = hands.waitForChangeAt (onScreen (insideMessageBox), notice.shown);
        });
        EXPECT_EQ (storedProgramName (0), newName) << "the typed name arrives";
        EXPECT_NE (notice.shown, notice.before) << "the notice shows";
        EXPECT_EQ (notice.after, notice.before) << "Return dismisses the notice";

        // A question (reset the program?), answered with Return.
        MessageBoxSeen question;
        actAsAPerson ([&] (RealInput& hands)
        {
            question.before = hands.colourAt (onScreen (insideMessageBox));
            chooseFromMainMenu (hands, resetProgramItem, insideMessageBox);
            question.shown = hands.colourAt (onScreen (insideMessageBox));
            hands.tapKey (XK_Return);
            question.after = hands.waitForChangeAt (onScreen (insideMessageBox), question.shown);
        });
        EXPECT_NE (question.shown, question.before) << "the question shows";
        EXPECT_EQ (question.after, question.before) << "Return answers the question";
    }

    TEST_P (HostedEditorKeys, TheHostClosingTheEditorWithTheSettingsPanelOpenDeletesThePanelOnce)
    {
        // Only the panel writes the settings while the instance lives.
        const auto settingsFile = modulesDataFolder().getChildFile ("Settings.xml");
        ASSERT_TRUE (settingsFile.deleteFile());

        juce::Colour withoutPanel, withPanel;
        actAsAPerson ([&] (RealInput& hands)
        {
            withoutPanel = hands.colourAt (onScreen (settingsClose));
            chooseFromMainMenu (hands, globalSettingsItem, settingsClose);
            withPanel = hands.colourAt (onScreen (settingsClose));
        });
        ASSERT_NE (withPanel, withoutPanel) << "the settings panel shows";

        // The host closes the plug-in's window; each format's wrapper takes the editor and
        // the component around it apart in its own order.
        window->clearContentComponent();
        editor.reset();
        RealInput::pump (300);

        EXPECT_TRUE (settingsFile.existsAsFile()) << "the panel saves the settings as it goes";
        EXPECT_NE (juce::XmlDocument::parse (settingsFile), nullptr);
    }

    TEST_P (HostedEditorKeys, WhileTheStoreNoticeShowsTheNameEditorAndTheSlotListTakeTheKeys)
    {
        // The slot list (600 x 200, centred over the editor) and its WRITE key.
        const juce::Point<int> slotListWrite { 100 + 320 + 75, 115 + 150 + 20 };

        // The notice that a program was stored blocks nothing. While it shows, a new name
        // is typed into the program name's in-place editor and taken with Return, and the
        // program is stored again under it. While the next notice shows, the slot list
        // opened with a right click on the write key takes Down: the program goes to the
        // slot after the current one.
        const auto newName = "typed over notice " + juce::String (GetParam().formatName).toLowerCase();
        MessageBoxSeen notice;
        actAsAPerson ([&] (RealInput& hands)
        {
            notice.before = hands.colourAt (onScreen (insideMessageBox));
            hands.clickAt (onScreen (writeKey));
            notice.shown = hands.waitForChangeAt (onScreen (insideMessageBox), notice.before);

            const auto label = hands.colourAt (onScreen (programName));
            hands.clickAt (onScreen (programName), 3);
            hands.waitForChangeAt (onScreen (programName), label);
            hands.typeText (newName.toRawUTF8());
            hands.tapKey (XK_Return);
            hands.clickAt (onScreen (writeKey));

            const auto withoutSlotList = hands.colourAt (onScreen (slotListWrite));
            hands.clickAt (onScreen (writeKey), 3);
            hands.waitForChangeAt (onScreen (slotListWrite), withoutSlotList);
            hands.tapKey (XK_Down);
            hands.clickAt (onScreen (slotListWrite));
        });
        ASSERT_NE (notice.shown, notice.before) << "the notice shows";
        RealInput::waitUntil ([&] { return storedProgramName (1) == newName; });
        EXPECT_EQ (storedProgramName (0), newName) << "the typed name arrives and Return takes it";
        EXPECT_EQ (storedProgramName (1), newName) << "the slot list takes Down";
    }

    TEST_P (HostedEditorKeys, KeysTheEditorDoesNotUseReachTheHostAfterClicksIntoIt)
    {
        // The host's own window takes the space bar (the transport's shortcut in many
        // hosts) when it reaches it.
        struct SpaceBarTaker : juce::KeyListener
        {
            explicit SpaceBarTaker (juce::Component& hostsWindow) : taker (hostsWindow) { taker.addKeyListener (this); }
            ~SpaceBarTaker() override { taker.removeKeyListener (this); }

            bool keyPressed (const juce::KeyPress& key, juce::Component*) override
            {
                if (key != juce::KeyPress::spaceKey)
                    return false;
                ++presses;
                return true;
            }

            juce::Component& taker;
            int presses = 0;
        } host (*window);

        // The space bar is pressed with the pointer on the host's title bar: X gives a key
        // to the window under the pointer when that lies inside the window with the focus,
        // and this host holds the VST2 editor's window right inside its own window, which
        // is the one that takes the keyboard there.
        const auto spaceReachesTheHost = [&]
        {
            const auto pressesBefore = host.presses;
            input.moveTo (window->getScreenPosition() + juce::Point<int> (100, 10));
            input.tapKey (XK_space);
            return RealInput::waitUntil ([&] { return host.presses > pressesBefore; });
        };
        ASSERT_TRUE (spaceReachesTheHost()) << "before any click";

        // The host's window that has the keyboard: with the VST2 editor this host's own
        // window, with the VST3 editor a window that it keeps for the keyboard beside the
        // editor's (where keys reach it wherever the pointer rests).
        const auto hostsKeyboard = input.focusWindow();
        ASSERT_NE (hostsKeyboard, 0ul);

        for (const auto& pace : paces)
        {
            for (const auto& place : { aKnob, theRoutingKey, theBackground })
            {
                SCOPED_TRACE (juce::String (place.what) + ", " + pace.what);
                (input.*pace.click) (onScreen (place.inEditor), 1);
                EXPECT_EQ (input.focusWindow(), hostsKeyboard) << "the keyboard stays with the host's window";
                EXPECT_TRUE (spaceReachesTheHost());
            }
        }

        // A message box takes the keyboard (the notice that the program was stored) until
        // Return dismisses it; then a click on a knob leaves the keys to the host again.
        const auto withoutNotice = input.colourAt (onScreen (insideMessageBox));
        input.clickAt (onScreen (writeKey));
        input.waitForChangeAt (onScreen (insideMessageBox), withoutNotice);
        input.tapKey (XK_Return);
        EXPECT_EQ (input.waitForChangeAt (onScreen (insideMessageBox), {}), withoutNotice) << "Return dismisses the notice";
        input.clickAtOnce (onScreen (aKnob.inEditor));
        EXPECT_TRUE (keyboardReturnsTo (hostsKeyboard)) << "after a message box";
        EXPECT_TRUE (spaceReachesTheHost()) << "after a message box";

        // The settings panel from the main menu, which takes its keys and gives the
        // keyboard back when it closes. The panel lies beside the editor in the plug-in's
        // window.
        const auto withoutPanel = input.colourAt (onScreen (settingsClose));
        actAsAPerson ([&] (RealInput& hands) { chooseFromMainMenu (hands, globalSettingsItem, settingsClose); });
        EXPECT_TRUE (keyboardReturnsTo (hostsKeyboard)) << "after the main menu";
        input.clickAt (onScreen (settingsBackground));
        EXPECT_TRUE (spaceReachesTheHost()) << "after a click on the settings panel";

        // A tick box takes the keyboard on a click (which ticks it), and space ticks it
        // again, reaching no host.
        const auto pressesBefore = host.presses;
        const auto unticked = input.colourAt (onScreen (receiveProgramTick));
        input.clickAt (onScreen (receiveProgramRow));
        const auto ticked = input.waitForChangeAt (onScreen (receiveProgramTick), unticked);
        EXPECT_NE (ticked, unticked) << "a click ticks the tick box";
        input.tapKey (XK_space);
        EXPECT_EQ (input.waitForChangeAt (onScreen (receiveProgramTick), ticked), unticked) << "space ticks the tick box";
        EXPECT_EQ (host.presses, pressesBefore);

        input.clickAt (onScreen (settingsClose));
        RealInput::waitUntil ([&] { return input.colourAt (onScreen (settingsClose)) == withoutPanel; });
    }

    TEST_P (HostedEditorKeys, TheProgramListOpensAfterAClickElsewhereAndTakesItsKeys)
    {
        // Inside the list that opens under the program name, and the name's top edge,
        // which the list leaves uncovered where the host's window sits high on the screen.
        const auto inTheList = programName + juce::Point<int> (0, 70);
        const juce::Point<int> programNameTop { programName.x, 10 + 4 };
        const auto pluginsWindow = input.windowAt (onScreen (programName));

        struct Case
        {
            Place clickedBefore;
            const Pace& pace;
        };
        const Case cases[] { { aKnob, paces[0] }, { theHitPad, paces[1] }, { theRoutingKey, paces[1] } };

        // After a click elsewhere, a left click on the name opens the list, which stays
        // and takes the keys: Down steps through it from the top (the first Down marks
        // program 0), Return chooses.
        int program = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.clickedBefore.what) + ", " + c.pace.what);
            program = program == 1 ? 2 : 1;
            bool listShows = false;
            actAsAPerson ([&] (RealInput& hands)
            {
                (hands.*c.pace.click) (onScreen (c.clickedBefore.inEditor), 1);
                const auto withoutList = hands.colourAt (onScreen (inTheList));
                (hands.*c.pace.click) (onScreen (programNameTop), 1);
                listShows = hands.waitForChangeAt (onScreen (inTheList), withoutList) != withoutList;
                for (int step = 0; step <= program; ++step)
                    hands.tapKey (XK_Down);
                hands.tapKey (XK_Return);
            });
            EXPECT_TRUE (listShows) << "the list stays open";
            EXPECT_EQ (instance->getCurrentProgram(), program) << "the list takes its keys";
            EXPECT_TRUE (RealInput::waitUntil ([&] { return input.focusWindow() != pluginsWindow; }))
                << "the keyboard leaves the plug-in's window";
        }
    }

    TEST_P (HostedEditorKeys, TheGameWindowTakesTheKeyboardEveryTime)
    {
        // The game window (640 x 480) opens centred on the 1280 x 1024 screen, below the
        // host's window; the game's right wall stands here, where its title shows only
        // the background.
        const juce::Point<int> inTheGame { 690, 540 };
        const auto inTheAboutScreen = onScreen ({ 400, 200 });
        const juce::Point<int> productBadge { 100, 25 }, gameCorner { 790, 420 };

        // The game window's activation and the keyboard race each other: every opening
        // must end with the keyboard on the game.
        int openings = 0, started = 0;
        for (const auto& pace : { paces[0], paces[1], paces[1], paces[0], paces[1], paces[1] })
        {
            SCOPED_TRACE (pace.what);
            ++openings;

            // The About screen from the product badge, the game from its corner; the
            // pointer left where it clicked.
            const auto withoutAbout = input.colourAt (inTheAboutScreen);
            (input.*pace.click) (onScreen (productBadge), 1);
            ASSERT_TRUE (RealInput::waitUntil ([&] { return input.colourAt (inTheAboutScreen) != withoutAbout; }));
            const auto withoutGame = input.colourAt (inTheGame);
            (input.*pace.click) (onScreen (gameCorner), 1);
            const auto title = input.waitForChangeAt (inTheGame, withoutGame);
            ASSERT_NE (title, withoutGame) << "the game window opens";
            const auto game = input.windowAt (inTheGame);
            // A person presses once the window manager shows the game window as the
            // active one (on a busy machine that may come well after its first paint).
            EXPECT_TRUE (RealInput::waitUntil ([&] { return input.activeWindow() == game; }))
                << "the window manager makes the game window the active one";

            input.tapKey (XK_Up);
            const auto afterUp = input.waitForChangeAt (inTheGame, title);
            started += afterUp != title ? 1 : 0;

            input.askToClose (game);
            ASSERT_EQ (input.waitForChangeAt (inTheGame, afterUp), withoutGame) << "the game window closes";
        }
        EXPECT_EQ (started, openings) << "the first Up started a game in " << started << " of " << openings << " openings";
    }

    TEST_P (HostedEditorKeys, ADialogThatAMainMenuItemOpensTakesItsKeys)
    {
        // The menu's window gives the keyboard up as it closes, and the dialog that the
        // chosen item shows right after asks for it: a question (reset the program?), and
        // the notice that follows the file chooser of Export Program. Each takes Return,
        // the item chosen with the keys or a click, Return pressed at once or seconds later.
        // The message box's keys: the question's NO, the notice's one key.
        const juce::Point<int> questionsNo { 100 + 150 + 60, 110 + 160 + 20 };
        const juce::Point<int> noticesKey { 400, 110 + 160 + 20 };
        const auto hostsWindow = RealInput::windowOf (*window);
        // The file chooser opens as the active window, with the box for the file's name
        // in the middle of its bottom, this far above its bottom edge.
        constexpr int fileNameAboveTheBottom = 62;

        struct Case
        {
            const char* what;
            bool exportsAProgram;   // else resets the program (a question)
            const Pace* clicksTheItem;   // nullptr: Down and Return choose it
            int msBeforeReturn;
        };
        const Case cases[] {
            { "question, chosen by keys, Return at once", false, nullptr, 0 },
            { "question, chosen by keys, Return 2 s later", false, nullptr, 2000 },
            { "question, clicked at a person's pace, Return 0.7 s later", false, &paces[0], 700 },
            { "question, moved and clicked at once, Return at once", false, &paces[1], 0 },
            { "notice after the file chooser, chosen by keys, Return at once", true, nullptr, 0 },
            { "notice after the file chooser, moved and clicked at once, Return 2 s later", true, &paces[1], 2000 },
        };

        int round = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            ++round;
            const auto nameTyped = "exported " + juce::String (round) + " " + juce::String (GetParam().formatName).toLowerCase();
            MessageBoxSeen box;
            bool chooserShows = true;
            actAsAPerson ([&] (RealInput& hands)
            {
                box.before = hands.colourAt (onScreen (insideMessageBox));
                const auto menuAt = onScreen (fileKey);
                openMainMenu (hands, c.clicksTheItem != nullptr ? paces[0] : paces[1]);
                if (c.clicksTheItem != nullptr)
                {
                    // A person looks for the item before clicking it (the framework's menu
                    // takes no click within 250 ms of opening).
                    juce::Thread::sleep (400);
                    (hands.*c.clicksTheItem->click) (menuAt + (c.exportsAProgram ? exportProgramInMenu : resetProgramInMenu), 1);
                }
                else
                {
                    for (int step = 0; step < (c.exportsAProgram ? exportProgramItem : resetProgramItem); ++step)
                        hands.tapKey (XK_Down);
                    hands.tapKey (XK_Return);
                }

                if (c.exportsAProgram)
                {
                    // The chooser opens as a window of its own, proposing a file named
                    // after the program: a name typed over it, and Return saves.
                    chooserShows = RealInput::waitUntil ([&] { return hands.activeWindow() != hostsWindow; });
                    const auto chooser = hands.boundsOf (hands.activeWindow());
                    const juce::Point<int> fileName { chooser.getCentreX(), chooser.getBottom() - fileNameAboveTheBottom };
                    juce::Thread::sleep (300);   // a person finds the box
                    hands.clickAt (fileName);
                    hands.typeText (nameTyped.toRawUTF8());
                    hands.tapKey (XK_Return);
                }

                box.shown = hands.waitForChangeAt (onScreen (insideMessageBox), box.before);
                if (c.msBeforeReturn > 0)
                {
                    // The person moves the pointer aside meanwhile.
                    hands.moveTo (emptyDesktop);
                    juce::Thread::sleep (c.msBeforeReturn);
                }
                hands.tapKey (XK_Return);
                box.after = hands.waitForChangeAt (onScreen (insideMessageBox), box.shown);

                // A box that kept its keys from Return is closed with a click, for the next case.
                if (box.after != box.before)
                {
                    hands.clickAt (onScreen (c.exportsAProgram ? noticesKey : questionsNo));
                    hands.waitForChangeAt (onScreen (insideMessageBox), box.after);
                }
            });
            EXPECT_TRUE (chooserShows) << "the file chooser shows";
            EXPECT_NE (box.shown, box.before) << "the message box shows";
            EXPECT_EQ (box.after, box.before) << "Return answers it";
        }

        // A knob's MIDI-learn menu asks its questions in the framework's message box, a
        // window of its own: "Unassign this parameter" (the sixth item), answered with
        // Return 2 s later.
        bool questionShows = false, questionAnswered = false;
        actAsAPerson ([&] (RealInput& hands)
        {
            // The menu opens at the pointer.
            const auto inTheMenu = onScreen (aKnob.inEditor) + juce::Point<int> (60, 40);
            const auto withoutMenu = hands.colourAt (inTheMenu);
            hands.clickAtOnce (onScreen (aKnob.inEditor), 3);
            hands.waitForChangeAt (inTheMenu, withoutMenu);
            for (int step = 0; step < 6; ++step)
                hands.tapKey (XK_Down);
            hands.tapKey (XK_Return);
            questionShows = RealInput::waitUntil ([&] { return hands.activeWindow() != hostsWindow; });
            hands.moveTo (emptyDesktop);
            juce::Thread::sleep (2000);
            hands.tapKey (XK_Return);
            questionAnswered = RealInput::waitUntil ([&] { return hands.activeWindow() == hostsWindow; });
        });
        EXPECT_TRUE (questionShows) << "the MIDI-learn menu's question shows";
        EXPECT_TRUE (questionAnswered) << "Return answers the MIDI-learn menu's question";
    }

    TEST_P (HostedEditorKeys, APressOnTheProgramNameOnlyOpensTheList)
    {
        // The host's window low on the screen, where the program list opens over the name
        // (tests/ProgramListPresses.h).
        const auto name = [this] { return onScreen (programName); };
        ASSERT_TRUE (programlistpresses::placeLowOnTheScreen (*window, name, emptyDesktop));
        programlistpresses::checkPressesOnTheName (name(), emptyDesktop, [this] { return instance->getCurrentProgram(); });
    }

    INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditorKeys, ::testing::Values (vst3Module, vst2Module));
}

