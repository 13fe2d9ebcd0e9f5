#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lorvaneq
{

// Frame arithmetic of image strips. A strip stacks its frames from top to bottom: each
// frame is the image's full width and 1/frameCount of its height, frame 0 at the top.
namespace FilmstripFrames
{
    // Height of one frame: the image height divided by the frame count, truncated
    // towards zero (rows left over at the bottom are never drawn). frameCount >= 1.
    int frameHeightOf (int imageHeight, int frameCount) noexcept;

    // The frame a slider shows: its position in the range times (frameCount - 1),
    // truncated towards zero, never rounded. A knob of 97 frames shows frame 48 at the
    // middle of its range; three LEDs show frames 0, 1 and 2 at 0.0, 0.5 and 1.0.
    int sliderFrame (double value, double minimum, double maximum, int frameCount) noexcept;

    // Up and down: frame 1 while the button is held down, else frame 0. Being under the
    // mouse has no frame of its own.
    int twoStateFrame (bool isDown) noexcept;

    // Normal, under the mouse, pressed: the framework reports a button that is down as
    // under the mouse too, so this gives 0, 1 and 2.
    int threeStateFrame (bool isHighlighted, bool isDown) noexcept;

    // The rectangle of one frame within its strip.
    juce::Rectangle<int> frameArea (int frame, int frameWidth, int frameHeight) noexcept;
}

} // namespace lorvaneq
