/*
 * Pure arithmetic behind the segmented meter: segment colours, the mapping of an amplitude to a
 * lit fraction, the split of that fraction into lit segments and a partial one, and each segment's
 * rectangle.
 */
#include "MeterScale.h"

#include <cmath>

namespace lorvaneq
{

namespace MeterScale
{
    juce::Array<juce::Colour> segmentColours (int greenCount, int yellowCount, int redCount)
    {
        const auto green = juce::Colour (0xff008000).brighter();
        const auto yellow = juce::Colour (0xffffff00).brighter();
        const auto red = juce::Colour (0xffff0000);

        juce::Array<juce::Colour> colours;

        // The index in the array is the segment index, bottom segment first.
        for (int i = 0; i < greenCount; ++i)  colours.add (green);
        for (int i = 0; i < yellowCount; ++i) colours.add (yellow);
        for (int i = 0; i < redCount; ++i)    colours.add (red);

        return colours;
    }

    float levelFor (float amplitude, bool linear, float minDb, float maxDb) noexcept
    {
        // NaN has no place on the scale; the infinities are limited like any other value.
        if (std::isnan (amplitude))
            return 0.0f;

        const float limited = juce::jlimit (0.0f, 1.0f, amplitude);

        if (linear)
            return limited;

        // 20 log10(0) is minus infinity, which the limit turns into the bottom of the scale.
        const float decibels = juce::jlimit (minDb, maxDb, 20.0f * std::log10 (limited));
        // With -60..0 dB, an amplitude of 0.1 gives -20 dB, so (-20 + 60) / 60 ≈ 0.667.
        return (decibels - minDb) / (maxDb - minDb);
    }

    Lighting lightingFor (float level, int segmentCount) noexcept
    {
        if (! (level >= 0.0f && level <= 1.0f) || segmentCount <= 0)
            return {};

        // A level of 0.75 on 10 segments gives 7.5: seven segments lit, the eighth at opacity 0.5.
        const float position = (float) segmentCount * level;
        const int lit = (int) position;
        return { lit, position - (float) lit };
    }

    int segmentHeightOf (int meterHeight, int segmentCount) noexcept
    {
        return segmentCount > 0 ? meterHeight / segmentCount : 0;
    }

    juce::Rectangle<float> segmentArea (int index, int segmentCount, int meterWidth, int meterHeight,
                                        bool topDown) noexcept
    {
        const auto segmentHeight = (float) segmentHeightOf (meterHeight, segmentCount);
        // Bottom-up, segment 0 ends at the meter's bottom edge: height 105 with 10 segments gives
        // 10-pixel segments, segment 0 at y 95, leaving the top 5 rows empty.
        const auto y = topDown ? (float) index * segmentHeight
                               : (float) meterHeight - (float) (index + 1) * segmentHeight;

        return { 0.0f, y, (float) meterWidth, segmentHeight };
    }
}

} // namespace lorvaneq
