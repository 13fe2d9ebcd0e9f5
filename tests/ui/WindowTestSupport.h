#pragma once

// Fixtures for the About screen and game window tests: the stand-in editor holding an
// About screen the way the editor does, the message loop run until something holds, and
// mouse clicks and key presses delivered through the window's peer as the framework
// delivers real ones.

#include "BinaryData.h"
#include "UiTestSupport.h"
#include "about/EasterEggWindow.h"
#include "about/GameWindowOwner.h"
#include "about/LcdDrawing.h"
#include "about/SharedEasterEggGame.h"
#include "about/WejAboutScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lorvaneq;

using uitest::pumpMessagesUntil;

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

// How many game windows are on the desktop.
inline int gameWindowsOnDesktop()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<EasterEggWindow*> (desktop.getComponent (i)) != nullptr ? 1 : 0;
    return count;
}

// The stand-in editor with an About screen over it, as the editor holds one: laid out to
// the editor's size and added as a hidden child. The editor lies at the bottom right of
// the 1280 x 1024 test display, so its corner stays clear of the centred game window.
class AboutScreenTest : public uitest::WindowTest
{
protected:
    void addChildren() override
    {
        aboutScreen->setSizeAndLayout (editor.getWidth(), editor.getHeight());
        editor.addChildComponent (*aboutScreen);
    }

    void SetUp() override
    {
        uitest::WindowTest::SetUp();
        if (! IsSkipped())
            editor.setTopLeftPosition (460, 560);
    }

    void TearDown() override
    {
        aboutScreen.reset();
        uitest::pumpMessages (20);
    }

    void showAboutScreen()
    {
        aboutScreen->show();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return aboutScreen->getAlpha() == 1.0f; }));
    }

    // Opens the game window as a user does: the About screen, then its corner.
    EasterEggWindow* openGame()
    {
        showAboutScreen();
        click (*aboutScreen, { 790, 420 });
        return GameWindowHandle::getGameWindow();
    }

    std::unique_ptr<WejAboutScreen> aboutScreen = std::make_unique<WejAboutScreen>();
};
