/*
 * Builds the hidden game's window around an LCD_Simulator that it owns as its content, taking the
 * resize limits and aspect ratio from the simulator's starting size. The window deletes itself at
 * once from the close button. After Escape it deletes itself on the next message through the async
 * updater, and that deletion is cancelled if the window is shown again. Showing, activation and
 * focus all hand the keyboard to the game.
 */
#include "EasterEggWindow.h"

namespace lorvaneq
{

EasterEggWindow::EasterEggWindow (const juce::String& title, juce::Colour backgroundColour)
    : juce::DialogWindow (title, backgroundColour, true, true, 1.0f)
{
    auto* simulator = new LCD_Simulator();
    lcd = simulator;
    setResizable (true, true);
    // With the 640 x 480 simulator, the window ranges from 640 x 480 up to 1280 x 960.
    setResizeLimits (simulator->getWidth(), simulator->getHeight(), 2 * simulator->getWidth(), 2 * simulator->getHeight());
    getConstrainer()->setFixedAspectRatio (static_cast<double> (simulator->getWidth()) / simulator->getHeight());
    setContentOwned (simulator, false);
}

EasterEggWindow::~EasterEggWindow()
{
    cancelPendingUpdate();
}

void EasterEggWindow::closeButtonPressed()
{
    delete this;
}

bool EasterEggWindow::escapeKeyPressed()
{
    // The key is still being delivered to this window: it is deleted once that is over.
    setVisible (false);
    triggerAsyncUpdate();
    return true;
}

void EasterEggWindow::handleAsyncUpdate()
{
    delete this;
}

void EasterEggWindow::visibilityChanged()
{
    juce::DialogWindow::visibilityChanged();

    if (isVisible())
    {
        // Shown again before an Escape's deletion came round: it stays.
        cancelPendingUpdate();
        focusGame();
    }
}

void EasterEggWindow::activeWindowStatusChanged()
{
    juce::DialogWindow::activeWindowStatusChanged();

    if (isActiveWindow())
        focusGame();
}

void EasterEggWindow::focusGained (FocusChangeType)
{
    focusGame();
}

void EasterEggWindow::focusGame()
{
    if (auto* simulator = lcd.getComponent(); simulator != nullptr && isShowing())
        simulator->grabKeyboardFocus();
}

} // namespace lorvaneq
