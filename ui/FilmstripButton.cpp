/*
 * Draws a button from a vertical filmstrip of two equal frames, picking the frame from whether the
 * button is held down. setFilmstripImage works out the frame size once and repaints; paintButton
 * copies the chosen frame to the top-left corner at its own size.
 */
#include "FilmstripButton.h"

#include "FilmstripFrames.h"

FilmstripButton::FilmstripButton (const juce::String& componentName)
    : juce::Button (componentName)
{
}

FilmstripButton::~FilmstripButton() = default;

void FilmstripButton::setFilmstripImage (juce::Image image)
{
    filmstrip = std::move (image);

    if (filmstrip.isValid())
    {
        frameCount = 2;
        horizontalStrip = false;
        frameHeight = FilmstripFrames::frameHeightOf (filmstrip.getHeight(), frameCount);
        frameWidth = filmstrip.getWidth();
    }
    else
    {
        // A zero frame count makes paintButton draw nothing until a valid image is set.
        frameCount = 0;
    }

    repaint();
}

void FilmstripButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    if (! filmstrip.isValid() || frameCount == 0)
        return;

    const auto source = FilmstripFrames::frameArea (FilmstripFrames::twoStateFrame (isDown), frameWidth, frameHeight);

    g.drawImage (filmstrip,
                 0, 0, frameWidth, frameHeight,
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}
