/*
 * Turns each amplitude into a level once, in setLevel, keeps it, and paints the meter from it:
 * background, fully lit segments, one partly lit segment, then a brightened border. The segment
 * colours set the segment count, so setSegmentCounts also changes the geometry.
 */
#include "VuMeter.h"

#include "MeterScale.h"

namespace lorvaneq
{

vuMeter::vuMeter()
{
    setSegmentCounts (7, 2, 1);
}

vuMeter::~vuMeter() = default;

void vuMeter::setSegmentCounts (int greenCount, int yellowCount, int redCount)
{
    segmentColours = MeterScale::segmentColours (greenCount, yellowCount, redCount);
}

void vuMeter::setLevel (float amplitude)
{
    // The level is mapped with the scale settings current now; a later change to linear, minDb or
    // maxDb shows only from the next setLevel.
    level = MeterScale::levelFor (amplitude, linear, minDb, maxDb);
    repaint();
}

void vuMeter::paint (juce::Graphics& g)
{
    const int segmentCount = segmentColours.size();
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (background);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h));
    g.setOpacity (1.0f);

    if (segmentCount > 0)
    {
        const auto lighting = MeterScale::lightingFor (level, segmentCount);

        for (int i = 0; i < lighting.lit; ++i)
        {
            const auto area = MeterScale::segmentArea (i, segmentCount, w, h, topDown);
            g.setColour (segmentColours.getUnchecked (i));
            g.fillRect (area);
            g.setColour (background);
            // Outlining each segment in the background colour draws the gaps between segments.
            g.drawRect (area, 1.0f);
        }

        // The segment the level reaches into, at the opacity of the part that reaches it;
        // at 0 only its outline shows.
        if (lighting.lit < segmentCount)
        {
            const auto area = MeterScale::segmentArea (lighting.lit, segmentCount, w, h, topDown);
            g.setColour (segmentColours.getUnchecked (lighting.lit));
            g.setOpacity (lighting.partialOpacity);
            g.fillRect (area);
            g.setColour (background);
            g.drawRect (area, 1.0f);
        }
    }

    // Drawn last so the border sits over the segments' edges.
    g.setColour (background.brighter());
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 1.0f);
}

} // namespace lorvaneq
