#pragma once

// Fixtures for the About screen and game window tests: a stand-in for the editor (an
// 800 x 430 desktop window holding an About screen the way the editor does), the message
// loop run until something holds, and mouse clicks and key presses delivered through the
// window's peer as the framework delivers real ones.

#include "BinaryData.h"
#include "EasterEggWindow.h"
#include "GameWindowOwner.h"
#include "LcdDrawing.h"
#include "SharedEasterEggGame.h"
#include "UiTestSupport.h"
#include "WejAboutScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs the message loop for the given time.
inline void runMessages (int milliseconds)
{
    uitest::pumpMessages (milliseconds);
}

// Runs the message loop until the condition holds, at most for two seconds.
inline bool runMessagesUntil (const std::function<bool()>& condition)
{
    for (int waited = 0; waited < 2000 && ! condition(); waited += 10)
        runMessages (10);
    return condition();
}

// A press and release of a mouse button at a point of the component.
inline void click (juce::Component& component, juce::Point<int> position,
                   juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
{
    uitest::pressMouse (component, position, button);
    uitest::releaseMouse (component, position);
}

// A key press delivered to the window of the focused component, as the window system
// delivers it.
inline bool pressKey (juce::Component& window, const juce::KeyPress& key)
{
    auto* peer = window.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}

// What an editor is to the About screen: its parent, 800 x 430, with the screen as a
// hidden child at (0, 0) laid out to the editor's size. By default it lies at the bottom
// right of the 1280 x 1024 test display, its corner clear of the centred game window.
class StandInEditor : public juce::Component
{
public:
    explicit StandInEditor (juce::Point<int> position = { 460, 560 })
    {
        setSize (800, 430);
        aboutScreen.setSizeAndLayout (800, 430);
        addChildComponent (aboutScreen);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setTopLeftPosition (position);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff30343a)); }

    WejAboutScreen aboutScreen;
};

// Opens the game window through a stand-in editor's About screen, as a user does.
struct GameWindowFixture : uitest::WindowTest
{
    std::unique_ptr<StandInEditor> editor;

    void SetUp() override
    {
        uitest::WindowTest::SetUp();
        if (! IsSkipped())
            editor = std::make_unique<StandInEditor>();
    }

    ~GameWindowFixture() override
    {
        editor.reset();
        runMessages (20);
    }

    EasterEggWindow* openGame()
    {
        editor->aboutScreen.show();
        runMessagesUntil ([this] { return editor->aboutScreen.getAlpha() == 1.0f; });
        click (editor->aboutScreen, { 790, 420 });
        return GameWindowHandle::getGameWindow();
    }
};
