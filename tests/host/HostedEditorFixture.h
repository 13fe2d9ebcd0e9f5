#pragma once

// The test host's window with a module's editor in it, as a host shows a plug-in's editor,
// used by a person at the display through the X server (tests/RealInput.h) on a display
// with a real window manager (ctest runs these tests through tests/with-window-manager.sh).
//
// A person's input comes from a thread of its own: the plug-in's menus run modal loops of
// the plug-in's own inside the host's message thread, which then answers to nothing else
// until the menu closes, as in any host.

#include "HostSupport.h"
#include "RealInput.h"

#include <X11/keysym.h>


namespace hostededitor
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
// The settings panel's "Receive MIDI Program" tick box (250 x 24 at 140, 120 in the
// panel): its text, and the box in which the tick shows.
const juce::Point<int> receiveProgramRow { 160 + 140 + 100, 95 + 120 + 12 };
const juce::Point<int> receiveProgramTick { 160 + 140 + 12, 95 + 120 + 12 };
// Inside the message box (600 x 210, centred), clear of its texts and its key.
const juce::Point<int> insideMessageBox { 115, 125 };

// A point of the desktop that no window covers.
const juce::Point<int> emptyDesktop { 1200, 1000 };

// Parts of the editor that take no keyboard focus.
struct Place
{
    const char* what;
    juce::Point<int> inEditor;
};
const Place aKnob { "a knob", { 90, 120 } };
const Place theRoutingKey { "the routing key", { 373, 363 } };
const Place theBackground { "the background", { 400, 290 } };
const Place theHitPad { "the hit pad", { 670, 365 } };

// How a person clicks: the pointer moved and the button pressed a moment later, or
// both in the same instant.
struct Pace
{
    const char* what;
    void (RealInput::*click) (juce::Point<int>, unsigned int);
};
const Pace paces[] { { "at a person's pace", &RealInput::clickAt },
                     { "moved and clicked at once", &RealInput::clickAtOnce } };

// The main menu's items counted from the top, as Down steps through them.
constexpr int resetProgramItem = 6;
constexpr int globalSettingsItem = 11;
constexpr int exportProgramItem = 2;
// Where those items show, from the point at which the menu opened (the pointer).
const juce::Point<int> exportProgramInMenu { 60, 66 };
const juce::Point<int> resetProgramInMenu { 60, 240 };

// A fixture with one instance of the module, its editor shown in a window of the host.
class HostedEditorFixture : public ::testing::TestWithParam<ModuleCase>
{
protected:
    // The display with the test extension and a window manager, and the module.
    void SetUp() override
    {
        ASSERT_TRUE (input.isAvailable()) << "needs an X display with the test extension";
        ASSERT_TRUE (input.windowManagerRuns())
            << "needs a window manager: ctest runs these tests through tests/with-window-manager.sh";

        module = std::make_unique<HostedModule> (GetParam());
        ASSERT_TRUE (module->wasFound());
    }

    void TearDown() override
    {
        deleteInstanceAsAHostDoes (false);
        module.reset();
    }

    // A new instance, prepared, with its editor in a new window of the host, which the
    // window manager makes the active one.
    void openEditorInAWindow()
    {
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

        // The plug-in's window shows the editor over the host's black window once the
        // plug-in has mapped and painted it: a busy machine may take a while.
        for (const auto& place : { aKnob, theBackground })
            ASSERT_NE (input.waitForChangeAt (onScreen (place.inEditor), juce::Colours::black), juce::Colours::black)
                << "the editor shows";
    }

    // The host takes the editor and its window down and deletes the instance, on its
    // message thread: the editor closed before its window goes, or the window destroyed
    // first (with the plug-in's window inside it).
    void deleteInstanceAsAHostDoes (bool editorFirst)
    {
        if (window != nullptr)
            window->clearContentComponent();
        if (editorFirst)
            editor.reset();
        window.reset();
        editor.reset();
        instance.reset();
    }

    // A person's actions from a thread of their own, while the host's message thread
    // runs its loop (and the plug-in's menus theirs). A person left facing an open menu
    // or window of the plug-in clicks the empty desktop and presses Escape until the
    // message thread is back, so that a test can fail instead of waiting for ever.
    static void actAsAPerson (const std::function<void (RealInput&)>& actions)
    {
        RealInput::actAsAPerson (emptyDesktop, actions);
    }

    juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

    // Whether the window has the keyboard again (the host may put it there itself when
    // asked).
    bool keyboardReturnsTo (RealInput::NativeWindow keyboardWindow)
    {
        return RealInput::waitUntil ([&] { return input.focusWindow() == keyboardWindow; });
    }

    // Opens the main menu with a click on the file key, and waits until it shows.
    void openMainMenu (RealInput& hands, const Pace& pace = paces[0]) const
    {
        const auto menuAt = onScreen (fileKey);
        const auto withoutMenu = hands.colourAt (menuAt + resetProgramInMenu);
        (hands.*pace.click) (menuAt, 1);
        hands.waitForChangeAt (menuAt + resetProgramInMenu, withoutMenu);
    }

    // Chooses an item of the main menu with the keys, the menu opened with a click.
    // What the item shows then is waited for at the given point.
    void chooseFromMainMenu (RealInput& hands, int item, juce::Point<int> showsAt) const
    {
        const auto before = hands.colourAt (onScreen (showsAt));
        openMainMenu (hands);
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

} // namespace hostededitor
