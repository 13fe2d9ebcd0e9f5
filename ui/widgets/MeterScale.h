#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lorvaneq
{

// The arithmetic of the segmented level meter: its colours, how an amplitude becomes the
// lit fraction of the meter, and where each segment sits.
namespace MeterScale
{
    // Segment colours from the bottom segment to the top one: green (0xff008000
    // brightened, 0xff48a448), then yellow (0xffffff00 brightened, 0xffffff48), then red
    // (0xffff0000). One entry per segment.
    juce::Array<juce::Colour> segmentColours (int greenCount, int yellowCount, int redCount);

    // The lit fraction of the meter, 0..1, for an amplitude. The amplitude is limited to
    // 0..1 and, unless the meter is linear, mapped onto minDb..maxDb: with -60..0 dB an
    // amplitude of 0.001 or less shows nothing and 1.0 or more, plus infinity included, fills
    // the meter. A NaN amplitude shows nothing.
    float levelFor (float amplitude, bool linear, float minDb, float maxDb) noexcept;

    // What a level lights on a meter of segmentCount segments: the fully lit segments
    // from the bottom, and the opacity of the next one (drawn only while lit is below
    // the segment count). A level that is NaN, infinite or outside 0..1 lights nothing.
    struct Lighting
    {
        int lit = 0;
        float partialOpacity = 0.0f;
    };

    Lighting lightingFor (float level, int segmentCount) noexcept;

    // Height of one segment: the meter height divided by the segment count, truncated; the
    // rows left over stay at the far end from segment 0.
    int segmentHeightOf (int meterHeight, int segmentCount) noexcept;

    // The area of segment `index` (0 = first lit) within a meter of the given size: from
    // the bottom up, or from the top down when topDown is set.
    juce::Rectangle<float> segmentArea (int index, int segmentCount, int meterWidth, int meterHeight,
                                        bool topDown) noexcept;
}

} // namespace lorvaneq
