// The modules' editors used with the real keyboard inside the test host, on a display with
// a real window manager (ctest runs these tests through tests/with-window-manager.sh): the
// editor in a window of the host, its keys clicked and typed on through the X server.
//
// A person's input comes from a thread of its own: the plug-in's menus run modal loops of
// the plug-in's own inside the host's message thread, which then answers to nothing else
// until the menu closes, as in any host.

#include "HostSupport.h"
#include "RealInput.h"

#include <X11/keysym.h>

#include <thread>

namespace
{
    // Where the panel's controls sit in the 800 x 430 editor.
    const juce::Point<int> programName { 305 + 190 / 2, 10 + 35 / 2 };
    const juce::Point<int> writeKey { 501 + 30, 25 + 10 };
    const juce::Point<int> fileKey { 561 + 30, 25 + 10 };
    // The settings panel (480 x 240) lies centred over the editor, its Close key at the
    // right end of its header.
    const juce::Point<int> settingsClose { 160 + 420 + 30, 95 + 1 + 11 };
    // The settings panel's background, clear of its tick boxes and texts.
    const juce::Point<int> settingsBackground { 160 + 60, 95 + 200 };
    // Inside the message box (600 x 210, centred), clear of its texts and its key.
    const juce::Point<int> insideMessageBox { 115, 125 };

    // A point of the desktop that no window covers.
    const juce::Point<int> emptyDesktop { 1200, 1000 };

    // The main menu's items counted from the top, as Down steps through them.
    constexpr int resetProgramItem = 6;
    constexpr int globalSettingsItem = 11;

    class HostedEditorKeys : public ::testing::TestWithParam<ModuleCase>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (input.isAvailable()) << "needs an X display with the test extension";
            ASSERT_TRUE (input.windowManagerRuns())
                << "needs a window manager: ctest runs these tests through tests/with-window-manager.sh";

            module = std::make_unique<HostedModule> (GetParam());
            ASSERT_TRUE (module->wasFound());
            instance = module->createInstance (44100.0, 512);
            ASSERT_NE (instance, nullptr);
            prepareHosted (*instance, 44100.0, 512);

            editor.reset (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, juce::DocumentWindow::closeButton, true);
            window->setUsingNativeTitleBar (false);
            window->setContentNonOwned (editor.get(), true);
            window->setTopLeftPosition (20, 20);
            window->setVisible (true);
            ASSERT_TRUE (RealInput::waitUntil ([this] { return input.activeWindow() == RealInput::windowOf (*window); }))
                << "the window manager makes the host's window the active one";
            RealInput::pump (300);
        }

        void TearDown() override
        {
            if (window != nullptr)
                window->clearContentComponent();
            window.reset();
            editor.reset();
            instance.reset();
            module.reset();
        }

        // Runs what a person does on a thread of its own, with a connection of its own to
        // the display, while the host's message thread runs its loop.
        // When the actions leave a menu of the plug-in open (its keys never arrived), the
        // person clicks on the empty desktop until the menu goes and the message thread
        // is back, so that the test can fail instead of waiting for ever.
        static void actAsAPerson (const std::function<void (RealInput&)>& actions)
        {
            std::atomic<bool> done { false }, messageThreadIsBack { false };
            std::thread person ([&]
            {
                RealInput hands;
                actions (hands);
                done = true;

                for (int attempt = 0; attempt < 20 && ! messageThreadIsBack; ++attempt)
                {
                    juce::Thread::sleep (500);
                    if (! messageThreadIsBack)
                        hands.clickAt (emptyDesktop);
                }
            });

            while (! done)
                RealInput::pump (10);

            messageThreadIsBack = true;
            person.join();
            RealInput::pump (100);
        }

        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

        // Chooses an item of the main menu with the keys, the menu opened with a click.
        // What the item shows then is waited for at the given point.
        void chooseFromMainMenu (RealInput& hands, int item, juce::Point<int> showsAt) const
        {
            const auto before = hands.colourAt (onScreen (showsAt));
            hands.clickAt (onScreen (fileKey));
            juce::Thread::sleep (800);
            for (int step = 0; step < item; ++step)
                hands.tapKey (XK_Down);
            hands.tapKey (XK_Return);
            hands.waitForChangeAt (onScreen (showsAt), before);
        }

        // The name of a program as the bank file holds it (the record's name field).
        static juce::String storedProgramName (int slot)
        {
            constexpr int recordSize = 6696, nameOffset = 8, nameSize = 128;
            juce::FileInputStream bank (modulesDataFolder().getChildFile ("LorvaneQ_DefaultBank.QZRBank"));
            char name[nameSize] {};
            if (! bank.openedOk() || ! bank.setPosition (slot * recordSize + nameOffset)
                || bank.read (name, nameSize) != nameSize)
                return {};
            return juce::String::fromUTF8 (name, (int) strnlen (name, nameSize));
        }

        // The colour inside the message box's area before it shows, while it does, and
        // after a key.
        struct MessageBoxSeen
        {
            juce::Colour before, shown, after;
        };

        RealInput input;
        std::unique_ptr<HostedModule> module;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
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
            return RealInput::waitUntil ([&] { return host.presses > pressesBefore; }, 1000);
        };
        ASSERT_TRUE (spaceReachesTheHost()) << "before any click";

        struct Place
        {
            const char* what;
            juce::Point<int> inEditor;
        };
        for (const auto& place : { Place { "a knob", { 90, 120 } }, Place { "the routing key", { 373, 363 } },
                                   Place { "the background", { 400, 290 } } })
        {
            SCOPED_TRACE (place.what);
            input.clickAt (onScreen (place.inEditor));
            EXPECT_TRUE (spaceReachesTheHost());
        }

        // The settings panel lies beside the editor in the plug-in's window.
        const auto withoutPanel = input.colourAt (onScreen (settingsClose));
        actAsAPerson ([&] (RealInput& hands) { chooseFromMainMenu (hands, globalSettingsItem, settingsClose); });
        input.clickAt (onScreen (settingsBackground));
        EXPECT_TRUE (spaceReachesTheHost()) << "after a click on the settings panel";
        input.clickAt (onScreen (settingsClose));
        RealInput::waitUntil ([&] { return input.colourAt (onScreen (settingsClose)) == withoutPanel; });
    }

    INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditorKeys, ::testing::Values (vst3Module, vst2Module));
}

