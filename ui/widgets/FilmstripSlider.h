#pragma once

#include "Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// A slider drawn as one frame of a stacked image strip: the parameter knobs (97 frames)
// and the display-only routing LEDs (3 frames). Dragging, the value pop-up and the
// listeners are the framework slider's own; the owner configures them.
// Message thread only.
class FilmstripSlider : public juce::Slider
{
public:
    explicit FilmstripSlider (const juce::String& sliderName = {});
    ~FilmstripSlider() override;

    // Takes the strip and the number of frames it stacks (1 or more). A null image
    // leaves the slider without frames: it draws nothing but still takes drags.
    void setFilmstripImage (juce::Image image, int numFrames);

    // Draws the frame for the current value, scaled to the slider's bounds.
    void paint (juce::Graphics& g) override;

    // The value pop-up shows the text value suffix alone, with no number: the owner keeps
    // the suffix equal to the parameter's value text.
    juce::String getTextFromValue (double value) override;

    int getFrameCount() const noexcept  { return filmstrip.frameCount; }
    int getFrameWidth() const noexcept  { return filmstrip.frameWidth; }
    int getFrameHeight() const noexcept { return filmstrip.frameHeight; }

private:
    Filmstrip filmstrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSlider)
};

} // namespace lorvaneq
