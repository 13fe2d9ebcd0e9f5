#pragma once

#include "GameWindowOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// The About overlay over the whole editor: the About picture with the version line under
// its panel. Any click fades it out; a click in its bottom-right corner (the four yellow
// squares) first opens the hidden game's window. The game window closes with the last
// About screen of the process.
class WejAboutScreen : public juce::Component
{
public:
    WejAboutScreen();
    ~WejAboutScreen() override;

    // Sizes the screen, keeping its position, and places the version line. A width or
    // height of 0 takes the parent's, or the display's user area when there is no parent
    // (0 when there is no display either).
    void setSizeAndLayout (int width, int height);
    // Refreshes the version line, brings the screen to the front and fades it in over 500 ms.
    void show();
    // Hides the screen at once while an image of it fades out over 500 ms.
    void hide();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // "Version: 1.0.2 - build date: 14 Dec 2026 "
    static juce::String versionText();

private:
    juce::Label versionLabel { "lblVersionInfo", "label text" };
    juce::ComponentAnimator animator;
    GameWindowHandle gameWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WejAboutScreen)
};

} // namespace lorvaneq
