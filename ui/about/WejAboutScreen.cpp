/*
 * Shows the About picture with a version line, and fades in and out through its own
 * ComponentAnimator. setSizeAndLayout sizes the screen to its parent or display and centres the
 * version label, and show fills in the label and fades in. Any click fades the screen out. A click
 * in the bottom-right corner first opens the game window through the screen's GameWindowHandle,
 * which also ties the game window's life to this screen.
 */
#include "WejAboutScreen.h"

#include "BinaryData.h"

namespace lorvaneq
{

namespace
{
    constexpr int fadeMilliseconds = 500;
    constexpr int versionLineWidth = 710;
    constexpr int versionLineY = 380;
    constexpr int versionLineHeight = 24;
    // The corner that opens the game: clicks beyond width - 20 and height - 20.
    constexpr int gameCornerSize = 20;
}

WejAboutScreen::WejAboutScreen()
{
    versionLabel.setFont (juce::Font (12.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setEditable (false, false);
    addAndMakeVisible (versionLabel);
    // Without a parent, the 0 by 0 request falls back to the user area of the display the screen
    // lies on.
    setSizeAndLayout (0, 0);
}

WejAboutScreen::~WejAboutScreen()
{
    // Fades still running are cancelled without moving the components to their end positions.
    animator.cancelAllAnimations (false);
}

void WejAboutScreen::setSizeAndLayout (int width, int height)
{
    juce::Rectangle<int> area;

    if (auto* parent = getParentComponent())
        area = parent->getLocalBounds();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        area = display->userArea;

    if (width == 0)
        width = area.getWidth();
    if (height == 0)
        height = area.getHeight();

    setSize (width, height);
    // This centres the 710-pixel line, so on a 900-pixel-wide screen it starts at x = 95.
    versionLabel.setBounds ((width - versionLineWidth) / 2, versionLineY, versionLineWidth, versionLineHeight);
}

juce::String WejAboutScreen::versionText()
{
    return "Version: " JucePlugin_VersionString " - build date: "
         + juce::Time::getCompilationDate().toString (true, false, false, false) + " ";
}

void WejAboutScreen::show()
{
    versionLabel.setText (versionText(), juce::dontSendNotification);
    toFront (true);
    animator.fadeIn (this, fadeMilliseconds);
}

void WejAboutScreen::hide()
{
    animator.fadeOut (this, fadeMilliseconds);
}

void WejAboutScreen::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();

    // On a 900 x 600 screen, only clicks with x above 880 and y above 580 open the game.
    if (position.x > getWidth() - gameCornerSize && position.y > getHeight() - gameCornerSize)
        gameWindow.openGameWindow();

    hide();
}

void WejAboutScreen::paint (juce::Graphics& g)
{
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::LorvaneQ_About_png, BinaryData::LorvaneQ_About_pngSize);

    if (picture.isValid())
        g.drawImageAt (picture, 0, 0);
}

} // namespace lorvaneq
