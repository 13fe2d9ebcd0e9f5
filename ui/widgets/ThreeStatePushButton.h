#pragma once

#include "Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

// A button drawn from a strip of three stacked frames (normal, under the mouse, pressed)
// that fires when the mouse button goes down on it, not when it is released: the hit pad.
// The frame is drawn at its own size from the button's top-left corner.
// Message thread only.
class ThreeStatePushButton : public juce::Button
{
public:
    ThreeStatePushButton();
    ~ThreeStatePushButton() override;

    // Takes a strip of three frames. A null image leaves the frame size as it was and the
    // button draws nothing, but it still takes clicks.
    void setFilmstripImage (juce::Image image);

    int getFrameWidth() const noexcept  { return filmstrip.frameWidth; }
    int getFrameHeight() const noexcept { return filmstrip.frameHeight; }

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    Filmstrip filmstrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeStatePushButton)
};

} // namespace lorvaneq
