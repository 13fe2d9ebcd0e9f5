/*
 * Draws a push button from a vertical filmstrip, picking the frame from the highlighted and down
 * states. The button fires on mouse-down rather than on release. setFilmstripImage measures the
 * frames, and paintButton copies the chosen one to the top-left corner.
 */
#include "ThreeStatePushButton.h"

#include "FilmstripFrames.h"

ThreeStatePushButton::ThreeStatePushButton()
    : juce::Button ({})
{
    setTriggeredOnMouseDown (true);
}

ThreeStatePushButton::~ThreeStatePushButton() = default;

void ThreeStatePushButton::setFilmstripImage (juce::Image image)
{
    filmstrip = std::move (image);

    if (filmstrip.isValid())
    {
        // frameCount is not set here, so the frame size depends on the count the member already
        // holds.
        frameHeight = FilmstripFrames::frameHeightOf (filmstrip.getHeight(), frameCount);
        frameWidth = filmstrip.getWidth();
    }

    repaint();
}

void ThreeStatePushButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    if (! filmstrip.isValid())
        return;

    const auto source = FilmstripFrames::frameArea (FilmstripFrames::threeStateFrame (isHighlighted, isDown),
                                                    frameWidth, frameHeight);

    g.drawImage (filmstrip,
                 0, 0, frameWidth, frameHeight,
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}
