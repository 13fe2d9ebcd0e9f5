// The panel put together the way the editor draws it, for preview.png and for looking at
// the artwork with the controls at any values.

#include "PanelArt.h"

namespace panelart
{
namespace
{
    // Copies frame number frame of a vertical strip to at, at the strip's full width. Frame n is
    // read from rows n × frameHeight onward.
    void drawFrame (juce::Graphics& g, const juce::Image& strip, int frame, int frameHeight, juce::Point<int> at)
    {
        g.drawImage (strip, at.x, at.y, strip.getWidth(), frameHeight, 0, frame * frameHeight, strip.getWidth(), frameHeight);
    }

    int frameFor (double value, int frames)
    {
        // Scales a 0-to-1 value to frames − 1, truncates, then clamps. With 3 frames, 0.5 and 0.99
        // both give 1; only 1.0 reaches frame 2. Values outside the range clamp to the first or
        // last frame.
        return juce::jlimit (0, frames - 1, (int) (value * (frames - 1)));
    }

    // A meter as the editor's meters draw themselves: 16 segments from the bottom (10
    // green, 4 yellow, 2 red), level the lit fraction, a border in the lighter background.
    void drawMeter (juce::Graphics& g, juce::Rectangle<int> area, float level)
    {
        const auto background = colours::meterBack;
        constexpr int segments = 16;
        const auto segmentHeight = (float) (area.getHeight() / segments);
        // The level in segments. At level 0.7, x is 11.2: 11 segments fully lit (10 green, 1
        // yellow), and the twelfth, yellow, at alpha 0.2.
        const auto x = segments * level;
        const auto lit = (int) x;
        const auto segmentColour = [] (int i)
        {
            return i < 10 ? juce::Colour (0xff48a448) : i < 14 ? juce::Colour (0xffffff48) : juce::Colour (0xffff0000);
        };
        const auto segmentArea = [&] (int i)
        {
            return juce::Rectangle<float> ((float) area.getX(), (float) area.getBottom() - (float) (i + 1) * segmentHeight,
                                           (float) area.getWidth(), segmentHeight);
        };

        g.setColour (background);
        g.fillRect (area);

        for (int i = 0; i < lit; ++i)
        {
            g.setColour (segmentColour (i));
            g.fillRect (segmentArea (i));
            g.setColour (background);
            // A one-pixel outline in the background colour separates each lit segment from its
            // neighbours.
            g.drawRect (segmentArea (i), 1.0f);
        }

        // Skipped at full level, where lit is 16 and no partial segment exists. At level 0.5, x is
        // 8 and this segment is drawn at alpha 0.
        if (lit < segments)
        {
            g.setColour (segmentColour (lit).withAlpha (x - (float) lit));
            g.fillRect (segmentArea (lit));
            g.setColour (background);
            g.drawRect (segmentArea (lit), 1.0f);
        }

        g.setColour (juce::Colour (0xff5f5f5f));
        g.drawRect (area.toFloat(), 1.0f);
    }
}

std::array<double, 20> defaultValues()
{
    std::array<double, 20> values {};

    for (size_t i = 0; i < knobPlaces.size(); ++i)
        values[i] = knobPlaces[i].defaultValue / 127.0;

    // frameFor over 3 frames turns 0.5 into LED frame 1.
    values[19] = 0.5; // parallel routing
    return values;
}

juce::Image drawComposite (const PanelImages& images, const std::array<double, 20>& values,
                           int hitFrame, const juce::String& programName, bool showAbout,
                           std::array<float, 3> meterLevels)
{
    juce::Image panel (juce::Image::RGB, panelWidth, panelHeight, true);
    juce::Graphics g (panel);
    // The background goes down first; each later draw overlays it.
    g.drawImageAt (images.background, 0, 0);

    // All four keys are drawn in frame 0, their up state.
    drawFrame (g, images.previous, 0, previousArea.getHeight(), previousArea.getPosition());
    drawFrame (g, images.next, 0, nextArea.getHeight(), nextArea.getPosition());
    drawFrame (g, images.write, 0, writeArea.getHeight(), writeArea.getPosition());
    drawFrame (g, images.file, 0, fileArea.getHeight(), fileArea.getPosition());

    // The program label: bold 14, olive-yellow, left-aligned within the label's border.
    g.setColour (juce::Colour (0xffabab2a));
    g.setFont (sansBold (14.0f));
    g.drawText (programName, programLabelArea.reduced (5, 1), juce::Justification::centredLeft, true);

    for (size_t i = 0; i < knobPlaces.size(); ++i)
    {
        const auto& place = knobPlaces[i];
        const auto size = place.large ? largeKnobSize : smallKnobSize;
        drawFrame (g, place.large ? images.knobLarge : images.knobSmall, frameFor (values[i], knobFrames), size, { place.x, place.y });
    }

    drawFrame (g, images.routing, 0, routingArea.getHeight(), routingArea.getPosition());
    // Slot 19 of values holds the routing, selecting which LED strip frame is shown.
    drawFrame (g, images.leds, frameFor (values[19], 3), ledsArea.getHeight(), ledsArea.getPosition());
    drawFrame (g, images.hit, hitFrame, hitArea.getHeight(), hitArea.getPosition());

    // meterLevels is indexed like meterAreas, whose slots the background captions SPR, DIG and IN
    // in that order.
    for (size_t i = 0; i < meterAreas.size(); ++i)
        drawMeter (g, meterAreas[i], meterLevels[i]);

    if (showAbout)
    {
        // The about image and its text are drawn last, over everything else.
        g.drawImageAt (images.about, 0, 0);
        g.setColour (juce::Colours::white);
        g.setFont (sans (12.0f));
        g.drawText ("Version: 1.0.2 - build date: 1 Jan 2025 ", juce::Rectangle<int> (45, 380, 710, 24),
                    juce::Justification::centred, true);
    }

    return panel;
}
} // namespace panelart
