/*
 * Draws a button from a two-frame strip, choosing the frame from the framework's down state alone.
 */
#include "FilmstripButton.h"

#include "FilmstripFrames.h"

namespace lorvaneq
{

FilmstripButton::FilmstripButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

FilmstripButton::~FilmstripButton() = default;

void FilmstripButton::setFilmstripImage (juce::Image image)
{
    filmstrip.setImage (std::move (image), 2);
    repaint();
}

void FilmstripButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    if (! filmstrip.hasFrames())
        return;

    // The destination is the frame's own size at the origin, so the frame is never scaled to the
    // button's bounds.
    filmstrip.drawFrame (g, FilmstripFrames::twoStateFrame (isDown),
                         { filmstrip.frameWidth, filmstrip.frameHeight });
}

} // namespace lorvaneq
