#pragma once

#include "LCD_Simulator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The hidden game's window: a free-floating desktop window with a close button whose
// content is an LCD_Simulator. It starts at 640 x 480 and resizes at 4:3 up to twice that.
// The close button deletes it at once; an Escape that reaches the window (the game uses up
// the ones it gets) hides it and deletes it on the next message, so no invisible game
// keeps running.
class EasterEggWindow : public juce::DialogWindow,
                        private juce::AsyncUpdater
{
public:
    EasterEggWindow (const juce::String& title, juce::Colour backgroundColour);
    ~EasterEggWindow() override;

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    // The game's display; null only while the window is being taken apart.
    LCD_Simulator* getSimulator() const noexcept { return lcd.getComponent(); }

private:
    // Showing or activating the window gives the keyboard to the game, and so does the
    // window itself when it gets the keyboard: the framework hands a window that gains
    // the system's focus the keyboard itself when none of its children had it before.
    void visibilityChanged() override;
    void activeWindowStatusChanged() override;
    void focusGained (FocusChangeType) override;
    void handleAsyncUpdate() override;
    void focusGame();

    juce::Component::SafePointer<LCD_Simulator> lcd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EasterEggWindow)
};

} // namespace lorvaneq
