/*
 * Holds an image strip and its frame geometry and draws one frame of it, scaled, into a
 * destination rectangle; the frame size comes from setImage, so callers check hasFrames before
 * drawFrame.
 */
#include "Filmstrip.h"

#include "FilmstripFrames.h"

namespace lorvaneq
{

void Filmstrip::setImage (juce::Image newImage, int numFrames)
{
    image = std::move (newImage);

    if (image.isValid())
    {
        jassert (numFrames >= 1);
        frameCount = juce::jmax (1, numFrames);
        horizontalStrip = false;
        frameHeight = FilmstripFrames::frameHeightOf (image.getHeight(), frameCount);
        frameWidth = image.getWidth();
    }
    else
    {
        // hasFrames now reports false; the frame width and height keep their old values.
        frameCount = 0;
    }
}

void Filmstrip::drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> destination) const
{
    const auto source = FilmstripFrames::frameArea (frame, frameWidth, frameHeight);

    g.drawImage (image,
                 destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

} // namespace lorvaneq
