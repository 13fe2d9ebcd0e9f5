/*
 * Draws a slider as the strip frame that matches its current value, stretched over its bounds,
 * while the framework slider keeps all input handling.
 */
#include "FilmstripSlider.h"

#include "FilmstripFrames.h"

namespace lorvaneq
{

FilmstripSlider::FilmstripSlider (const juce::String& sliderName)
    : juce::Slider (sliderName)
{
}

FilmstripSlider::~FilmstripSlider() = default;

void FilmstripSlider::setFilmstripImage (juce::Image image, int numFrames)
{
    filmstrip.setImage (std::move (image), numFrames);
    repaint();
}

void FilmstripSlider::paint (juce::Graphics& g)
{
    if (! filmstrip.hasFrames())
        return;

    // With three frames, a value at 0.9 of the range gives 0.9 × 2 = 1.8, truncated to frame 1.
    const auto frame = FilmstripFrames::sliderFrame (getValue(), getMinimum(), getMaximum(), filmstrip.frameCount);
    filmstrip.drawFrame (g, frame, getLocalBounds());
}

juce::String FilmstripSlider::getTextFromValue (double)
{
    return getTextValueSuffix();
}

} // namespace lorvaneq
