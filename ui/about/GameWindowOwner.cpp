/*
 * Keeps one game window per process in a function-local static, and counts it against the live
 * GameWindowHandle objects. Each handle adds to the count when constructed and takes from it when
 * destroyed. The last handle to go deletes the window if it still exists. openGameWindow reuses
 * the open window or builds a new one.
 */
#include "GameWindowOwner.h"

#include "EasterEggWindow.h"

namespace lorvaneq
{

namespace
{
    struct GameWindows
    {
        int holders = 0;
        // The window deletes itself from its close button or after Escape; the safe
        // pointer notices.
        juce::Component::SafePointer<EasterEggWindow> window;
    };

    GameWindows& gameWindows()
    {
        static GameWindows windows;
        return windows;
    }
}

GameWindowHandle::GameWindowHandle() noexcept
{
    ++gameWindows().holders;
}

GameWindowHandle::~GameWindowHandle()
{
    auto& windows = gameWindows();

    // The safe pointer is null once the window has deleted itself, and deleting null does nothing.
    if (--windows.holders == 0)
        delete windows.window.getComponent();
}

void GameWindowHandle::openGameWindow()
{
    auto& windows = gameWindows();

    if (auto* open = windows.window.getComponent())
    {
        open->setVisible (true);
        open->toFront (true);
        return;
    }

    auto* window = new EasterEggWindow (JucePlugin_Name, juce::Colour (0xff000000));
    windows.window = window;
    window->setUsingNativeTitleBar (false);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->toFront (true);
    window->setAlwaysOnTop (true);
    window->addToDesktop();
}

EasterEggWindow* GameWindowHandle::getGameWindow()
{
    return gameWindows().window.getComponent();
}

int GameWindowHandle::getHolderCount() noexcept
{
    return gameWindows().holders;
}

} // namespace lorvaneq
