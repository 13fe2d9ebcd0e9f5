/*
 * Draws a slider as one frame of a vertical filmstrip, stretched over the whole component. The
 * frame is chosen from the current value between the minimum and maximum. setFilmstripImage fixes
 * the frame count and size, and paint maps the value to a frame each time it runs.
 */
#include "FilmstripSlider.h"

#include "FilmstripFrames.h"

FilmstripSlider::FilmstripSlider (const juce::String& componentName)
    : juce::Slider (componentName)
{
}

FilmstripSlider::~FilmstripSlider() = default;

void FilmstripSlider::setFilmstripImage (juce::Image image, int numFrames)
{
    filmstrip = std::move (image);

    if (filmstrip.isValid())
    {
        jassert (numFrames >= 1);
        // Release builds lift a count below 1 to 1, so at least one frame is always used.
        frameCount = juce::jmax (1, numFrames);
        horizontalStrip = false;
        frameHeight = FilmstripFrames::frameHeightOf (filmstrip.getHeight(), frameCount);
        frameWidth = filmstrip.getWidth();
    }
    else
    {
        frameCount = 0;
    }

    repaint();
}

void FilmstripSlider::paint (juce::Graphics& g)
{
    if (! filmstrip.isValid() || frameCount == 0)
        return;

    const auto frame = FilmstripFrames::sliderFrame (getValue(), getMinimum(), getMaximum(), frameCount);
    const auto source = FilmstripFrames::frameArea (frame, frameWidth, frameHeight);

    g.drawImage (filmstrip,
                 0, 0, getWidth(), getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

juce::String FilmstripSlider::getTextFromValue (double)
{
    // The value itself is ignored, so the text box shows only the suffix.
    return getTextValueSuffix();
}
