#pragma once

#include "Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// A button drawn from a strip of two stacked frames: up, and down while pressed. Being
// under the mouse changes nothing. The frame is drawn at its own size from the button's
// top-left corner. Clicks are the framework button's own (onClick, repeat speed).
// Message thread only.
class FilmstripButton : public juce::Button
{
public:
    explicit FilmstripButton (const juce::String& buttonName = {});
    ~FilmstripButton() override;

    // Takes a strip of two frames. A null image leaves the button without frames: it
    // draws nothing but still takes clicks.
    void setFilmstripImage (juce::Image image);

    int getFrameCount() const noexcept  { return filmstrip.frameCount; }
    int getFrameWidth() const noexcept  { return filmstrip.frameWidth; }
    int getFrameHeight() const noexcept { return filmstrip.frameHeight; }

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    Filmstrip filmstrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripButton)
};

} // namespace lorvaneq
