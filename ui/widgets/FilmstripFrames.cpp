#include "FilmstripFrames.h"

namespace lorvaneq
{

namespace FilmstripFrames
{
    int frameHeightOf (int imageHeight, int frameCount) noexcept
    {
        jassert (frameCount >= 1);
        return imageHeight / juce::jmax (1, frameCount);
    }

    int sliderFrame (double value, double minimum, double maximum, int frameCount) noexcept
    {
        const double position = (value - minimum) / (maximum - minimum) * (double) (frameCount - 1);

        // A slider keeps its value within its range; this only keeps a degenerate range
        // (NaN or infinity here) from reaching the integer conversion.
        if (! (position >= 0.0))
            return 0;

        if (position >= (double) (frameCount - 1))
            return juce::jmax (0, frameCount - 1);

        return (int) position;
    }

    int twoStateFrame (bool isDown) noexcept
    {
        return isDown ? 1 : 0;
    }

    int threeStateFrame (bool isHighlighted, bool isDown) noexcept
    {
        return (isHighlighted ? 1 : 0) + (isDown ? 1 : 0);
    }

    juce::Rectangle<int> frameArea (int frame, int frameWidth, int frameHeight) noexcept
    {
        return { 0, frame * frameHeight, frameWidth, frameHeight };
    }
}

} // namespace lorvaneq
