/*
 * Draws a hit pad from a three-frame strip; it fires on mouse-down, not on release.
 */
#include "ThreeStatePushButton.h"

#include "FilmstripFrames.h"

namespace lorvaneq
{

ThreeStatePushButton::ThreeStatePushButton()
    : juce::Button ({})
{
    setTriggeredOnMouseDown (true);
}

ThreeStatePushButton::~ThreeStatePushButton() = default;

void ThreeStatePushButton::setFilmstripImage (juce::Image image)
{
    filmstrip.setImage (std::move (image), 3);
    repaint();
}

void ThreeStatePushButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    if (! filmstrip.hasFrames())
        return;

    // Hovered and up gives frame 1, down gives frame 2; the frame is drawn unscaled at the origin.
    filmstrip.drawFrame (g, FilmstripFrames::threeStateFrame (isHighlighted, isDown),
                         { filmstrip.frameWidth, filmstrip.frameHeight });
}

} // namespace lorvaneq
