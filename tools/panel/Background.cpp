// The panel background: sections, captions, knob bodies, the display window, the meter
// slots, the routing diagram and the two logos.

#include "PanelArt.h"

namespace panelart
{
namespace
{
    using juce::Rectangle;

    // Frame rectangles in panel pixels, as x, y, width, height. The upper two span the width with
    // 8 pixels spare at each side. The bottom three share y 295 and height 130, with 6-pixel gaps
    // between them: 8 + 334 + 6 = 348, and 348 + 190 + 6 = 544.
    const Rectangle<float> springFrame { 8.0f, 57.0f, 784.0f, 118.0f };
    const Rectangle<float> digitalFrame { 8.0f, 181.0f, 784.0f, 108.0f };
    const Rectangle<float> levelsFrame { 8.0f, 295.0f, 334.0f, 130.0f };
    const Rectangle<float> routingFrame { 348.0f, 295.0f, 190.0f, 130.0f };
    const Rectangle<float> hitFrame { 544.0f, 295.0f, 248.0f, 130.0f };
    // The display window sits inside the header band that fillPanel ends at y 51; the window
    // covers y 3 to 47 and x 300 to 624.
    const Rectangle<float> displayWindow { 300.0f, 3.0f, 324.0f, 44.0f };
    // The bottom row's title offset; the spring and digital sections pass 6 instead.
    const float bottomRowTitleDrop = 2.0f;

    void fillPanel (juce::Graphics& g)
    {
        // A vertical gradient over the full image height. Every other step of drawBackground
        // paints over it, so fillPanel has to run first.
        g.setGradientFill ({ colours::panelTop, 0.0f, 0.0f, colours::panelBottom, 0.0f, (float) panelHeight, false });
        g.fillAll();

        // The header: a slightly darker band with a fine line beneath.
        g.setGradientFill ({ juce::Colour (0xff222327), 0.0f, 0.0f, juce::Colour (0xff1b1c1f), 0.0f, 51.0f, false });
        // The header band covers rows 0 to 50. The dark row at 51 over the lighter row at 52 makes
        // a one-pixel groove beneath it.
        g.fillRect (0, 0, panelWidth, 51);
        g.setColour (juce::Colour (0xff111214));
        g.fillRect (0, 51, panelWidth, 1);
        g.setColour (juce::Colour (0xff34373c));
        g.fillRect (0, 52, panelWidth, 1);
    }

    void drawFrame (juce::Graphics& g, Rectangle<float> frame)
    {
        // The gradient's ends follow the frame's own top and bottom, so every frame gets the same
        // shading whatever its height.
        g.setGradientFill ({ colours::frameFill.brighter (0.04f), 0.0f, frame.getY(),
                             colours::frameFill.darker (0.08f), 0.0f, frame.getBottom(), false });
        g.fillRoundedRectangle (frame, 8.0f);
        g.setColour (colours::frameLine);
        // Reduced by half a pixel so the one-pixel outline lands on whole pixels instead of
        // straddling the frame edge.
        g.drawRoundedRectangle (frame.reduced (0.5f), 8.0f, 1.0f);
    }

    // A framed section with its title at the top left, titleDrop pixels below the frame's
    // top edge. The section's colour runs faintly along the top edge from the title,
    // fading to the right.
    void drawSection (juce::Graphics& g, Rectangle<float> frame, const juce::String& title, juce::Colour accent, float titleDrop)
    {
        drawFrame (g, frame);

        juce::Path top;
        // A 16-pixel band with only its two top corners rounded, matching the frame's 8-pixel
        // corners. Used as a clip, it lets the coloured outline below show only along the top edge
        // and the upper ends of the sides.
        top.addRoundedRectangle (frame.getX(), frame.getY(), frame.getWidth(), 16.0f, 8.0f, 8.0f, true, true, false, false);
        g.saveState();
        g.reduceClipRegion (top);
        // The accent fades out over at most 420 pixels from the frame's left. For the spring frame
        // the fade ends at x 428; the 190-wide routing frame fades over its whole width, ending at
        // 538.
        g.setGradientFill ({ accent.withAlpha (0.55f), frame.getX(), 0.0f, accent.withAlpha (0.0f), frame.getX() + juce::jmin (frame.getWidth(), 420.0f), 0.0f, false });
        // The same outline drawFrame already drew, now repainted in the accent gradient and
        // confined by the clip.
        g.drawRoundedRectangle (frame.reduced (0.5f), 8.0f, 1.0f);
        // Restoring before the title matters. With a 6-pixel drop, the 14-high caption reaches 20
        // pixels below the frame top, past the 16-pixel clip band.
        g.restoreState();

        const auto topLeft = frame.getTopLeft().translated (10.0f, titleDrop);
        g.setColour (accent);
        // A 3 by 10 accent bar left of the title, 2 pixels down so it centres on the 14-high
        // caption box.
        g.fillRoundedRectangle (topLeft.x, topLeft.y + 2.0f, 3.0f, 10.0f, 1.5f);
        drawCaption (g, title, { topLeft.x + 8.0f, topLeft.y, 120.0f, 14.0f },
                     condensedBold (14.0f).withExtraKerningFactor (0.12f), accent, juce::Justification::centredLeft);
    }

    void softShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float spread, float alpha)
    {
        // The shadow disc reaches spread pixels beyond the body it sits under.
        const auto outer = radius + spread;
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (alpha), centre.x, centre.y,
                                     juce::Colours::transparentBlack, centre.x + outer, centre.y, true);
        // Keeps full alpha out to one pixel inside radius, so the fade happens only across the
        // spread. With radius 20 and spread 6, outer is 26 and this stop falls at 19/26, about
        // 0.73.
        shadow.addColour ((radius - 1.0f) / outer, juce::Colours::black.withAlpha (alpha));
        g.setGradientFill (shadow);
        g.fillEllipse (Rectangle<float> (outer * 2.0f, outer * 2.0f).withCentre (centre));
    }

    void drawKnobBody (juce::Graphics& g, const KnobPlace& place)
    {
        // place.x and place.y are the knob's top-left corner; the centre is half the knob size in
        // from each.
        const auto size = (float) (place.large ? largeKnobSize : smallKnobSize);
        const auto centre = juce::Point<float> ((float) place.x + size * 0.5f, (float) place.y + size * 0.5f);
        const auto geometry = knobGeometry (place.large);
        const auto accent = accentOf (place.section);

        // Scale: eleven ticks over the pointer's sweep, the ends a little stronger.
        for (int i = 0; i <= 10; ++i)
        {
            // Maps tick i to a frame index of the cap strip, so ticks sit at angles the pointer
            // actually reaches. Integer division truncates: with 101 frames, tick 3 lands on frame
            // 30. Ticks 0 and 10 always land on the first and last frames.
            const auto angle = knobAngle (i * (knobFrames - 1) / 10);
            // Angle zero points straight up and positive angles turn clockwise, since screen y
            // grows downward.
            const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
            const auto end = i == 0 || i == 10;
            g.setColour (end ? colours::tick.brighter (0.4f) : colours::tick);
            g.drawLine ({ centre + direction * geometry.tickInner, centre + direction * geometry.tickOuter },
                        end ? 1.6f : 1.2f);
        }

        // The body: a matte dark disc with a thin ring in the section's colour, on a soft shadow.
        softShadow (g, centre.translated (0.0f, 2.0f), geometry.bodyRadius, 6.0f, 0.55f);
        const auto body = Rectangle<float> (geometry.bodyRadius * 2.0f, geometry.bodyRadius * 2.0f).withCentre (centre);
        g.setGradientFill ({ colours::knobBody.brighter (0.08f), centre.x, body.getY(),
                             colours::knobBody.darker (0.3f), centre.x, body.getBottom(), false });
        g.fillEllipse (body);
        g.setColour (accent.withAlpha (0.85f));
        // Reducing by half the ring width keeps the stroked ring wholly inside the body disc.
        g.drawEllipse (body.reduced (geometry.ringWidth * 0.5f), geometry.ringWidth);

        // The caption box is 80 wide, centred under the knob, with its top 36 pixels below the
        // knob's centre.
        drawCaption (g, place.caption, { centre.x - 40.0f, centre.y + 36.0f, 80.0f, 15.0f },
                     sans (13.0f), colours::caption);
    }

    void drawDisplayWindow (juce::Graphics& g)
    {
        const auto window = displayWindow;
        g.setColour (juce::Colour (0xff3a3d42));
        // Filling the window grown by one pixel, then the window itself, leaves a one-pixel border
        // in the lighter colour.
        g.fillRoundedRectangle (window.expanded (1.0f), 6.0f);
        g.setColour (colours::display);
        g.fillRoundedRectangle (window, 5.0f);

        // Inner shadow along the top and left edges.
        juce::Path inner;
        inner.addRoundedRectangle (window, 5.0f);
        g.saveState();
        g.reduceClipRegion (inner);
        // The shadow is cast by the region outside the window, built below. Offset 1 right and 2
        // down, it falls inward only past the top and left edges, and the clip keeps it inside the
        // window.
        juce::DropShadow (juce::Colours::black.withAlpha (0.9f), 4, { 1, 2 })
            .drawForPath (g, [&]
            {
                juce::Path frame;
                frame.addRectangle (window.expanded (20.0f));
                frame.addRoundedRectangle (window, 5.0f);
                // With even-odd filling, the outer rectangle and the rounded window form a ring,
                // leaving the window as a hole.
                frame.setUsingNonZeroWinding (false);
                return frame;
            }());
        g.restoreState();

        // A faint rule between the name and the buttons.
        g.setColour (juce::Colour (0xff24262a));
        // A one-pixel vertical line at x 497, inside the window's 300 to 624, running from y 9 to
        // 41.
        g.fillRect (497.0f, 9.0f, 1.0f, 32.0f);
    }

    void drawProductLogo (juce::Graphics& g)
    {
        // A badge with a coil, then the name and a line of what it is.
        drawProductBadge (g, { 12.0f, 9.0f, 32.0f, 32.0f });

        drawCaption (g, "Lorvane", { 52.0f, 5.0f, 120.0f, 28.0f }, sansBold (26.0f), colours::caption, juce::Justification::centredLeft);
        // Measured in the same font as the name, so the suffix starts exactly where the name ends
        // whatever its width.
        const auto nameWidth = sansBold (26.0f).getStringWidthFloat ("Lorvane");
        drawCaption (g, "-Q", { 52.0f + nameWidth, 5.0f, 60.0f, 28.0f }, sansBold (26.0f), colours::spring, juce::Justification::centredLeft);
        drawCaption (g, "SPRING  &  DIGITAL REVERB", { 53.0f, 31.0f, 190.0f, 12.0f },
                     condensed (10.0f).withExtraKerningFactor (0.14f), colours::quiet, juce::Justification::centredLeft);
    }

    void drawMakerLogo (juce::Graphics& g)
    {
        // Both lines are right-aligned in boxes ending at x 790, just inside the frames' right
        // edge at 792.
        drawCaption (g, "PALISANDER", { 686.0f, 10.0f, 104.0f, 15.0f },
                     condensedBold (13.0f).withExtraKerningFactor (0.1f), colours::quiet.brighter (0.2f), juce::Justification::centredRight);
        drawCaption (g, "ACOUSTIC", { 686.0f, 25.0f, 104.0f, 13.0f },
                     condensed (10.0f).withExtraKerningFactor (0.35f), colours::quiet, juce::Justification::centredRight);
    }

    void drawMeterSlot (juce::Graphics& g, Rectangle<int> meter, const juce::String& caption)
    {
        // The slot is the meter area grown 2 pixels on each side; the composite later paints the
        // live meter over the inner area.
        const auto slot = meter.toFloat().expanded (2.0f);
        g.setColour (juce::Colour (0xff141517));
        g.fillRoundedRectangle (slot, 3.0f);
        g.setColour (juce::Colour (0xff4a4e55).withAlpha (0.6f));
        // A faint line half a pixel below the slot, inset 2 pixels at each end, acting as a lower
        // lip.
        g.drawLine (slot.getX() + 2.0f, slot.getBottom() + 0.5f, slot.getRight() - 2.0f, slot.getBottom() + 0.5f, 1.0f);
        g.setColour (colours::meterBack);
        // Fills the meter area with the same colour drawMeter in the composite paints first, so
        // the two images match.
        g.fillRect (meter);
        // A 40-wide caption centred on the slot, starting one pixel below it.
        drawCaption (g, caption, { slot.getCentreX() - 20.0f, slot.getBottom() + 1.0f, 40.0f, 10.0f },
                     condensedBold (9.0f).withExtraKerningFactor (0.08f), colours::quiet, juce::Justification::centred);
    }

    // One block of the routing diagram: an outlined box with the engine's short name.
    void drawEngineBox (juce::Graphics& g, Rectangle<float> box, const juce::String& name, juce::Colour colour)
    {
        g.setColour (colour.withAlpha (0.18f));
        g.fillRoundedRectangle (box, 2.5f);
        g.setColour (colour);
        g.drawRoundedRectangle (box.reduced (0.5f), 2.5f, 1.0f);
        // The caption fills the box and is nudged down half a pixel.
        drawCaption (g, name, box.translated (0.0f, 0.5f), condensedBold (9.0f).withExtraKerningFactor (0.05f), colour);
    }

    void drawArrow (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawArrow ({ from, to }, 1.0f, 5.0f, 4.0f);
    }

    void drawRoutingDiagram (juce::Graphics& g)
    {
        const auto line = colours::quiet;
        const float left = 444.0f, right = 532.0f;
        const float boxW = 30.0f, boxH = 13.0f;

        for (int routing = 0; routing < 3; ++routing)
        {
            // Each row's centre line is the y of its routing LED, so each diagram sits level with
            // the LED lit for it. Routing 0 draws spring then digital, 1 draws the parallel split,
            // and 2 draws digital then spring.
            const auto cy = (float) ledsArea.getY() + ledCentre (routing).y;

            if (routing == 1)
            {
                // Side by side: the input splits to both engines, their outputs are summed.
                const float splitX = left + 8.0f, boxX = left + 22.0f, joinX = boxX + boxW + 14.0f;
                const float topY = cy - 8.0f, bottomY = cy + 8.0f;
                g.setColour (line);
                g.drawLine (left, cy, splitX, cy, 1.0f);
                g.drawLine (splitX, topY, splitX, bottomY, 1.0f);
                g.drawLine (joinX, topY, joinX, bottomY, 1.0f);
                drawArrow (g, { splitX, topY }, { boxX, topY }, line);
                drawArrow (g, { splitX, bottomY }, { boxX, bottomY }, line);
                // Sets the line colour again before the plain lines that follow the arrows.
                g.setColour (line);
                g.drawLine (boxX + boxW, topY, joinX, topY, 1.0f);
                g.drawLine (boxX + boxW, bottomY, joinX, bottomY, 1.0f);
                drawArrow (g, { joinX, cy }, { right, cy }, line);
                // Each box is centred on its branch line, 8 pixels above or below the row's
                // centre.
                drawEngineBox (g, { boxX, topY - boxH * 0.5f, boxW, boxH }, "SPR", colours::spring);
                drawEngineBox (g, { boxX, bottomY - boxH * 0.5f, boxW, boxH }, "DIG", colours::digital);
            }
            else
            {
                const auto springFirst = routing == 0;
                // In series the boxes start at 454 and 496, each 30 wide. The arrows therefore run
                // 444 to 454, 484 to 496 and 526 to 532.
                const float firstX = left + 10.0f, secondX = firstX + boxW + 12.0f;
                drawArrow (g, { left, cy }, { firstX, cy }, line);
                drawArrow (g, { firstX + boxW, cy }, { secondX, cy }, line);
                drawArrow (g, { secondX + boxW, cy }, { right, cy }, line);
                drawEngineBox (g, { firstX, cy - boxH * 0.5f, boxW, boxH }, springFirst ? "SPR" : "DIG",
                               springFirst ? colours::spring : colours::digital);
                drawEngineBox (g, { secondX, cy - boxH * 0.5f, boxW, boxH }, springFirst ? "DIG" : "SPR",
                               springFirst ? colours::digital : colours::spring);
            }
        }
    }

    void drawRecess (juce::Graphics& g, Rectangle<int> area, float radius)
    {
        // Grows by 2 pixels like the meter slots. The bottom highlight is inset by the corner
        // radius so it begins where the corners stop curving.
        const auto r = area.toFloat().expanded (2.0f);
        g.setColour (juce::Colour (0xff1a1b1e));
        g.fillRoundedRectangle (r, radius);
        g.setColour (juce::Colour (0xff4a4e55).withAlpha (0.5f));
        g.drawLine (r.getX() + radius, r.getBottom() + 0.5f, r.getRight() - radius, r.getBottom() + 0.5f, 1.0f);
    }
}

juce::Image drawBackground()
{
    // An opaque RGB image cleared at creation. The opaque control strips copy areas of it as their
    // backdrop.
    juce::Image image (juce::Image::RGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Painting order sets stacking: panel and header, then logos and the display window, then
    // frames, then everything that sits on the frames.
    fillPanel (g);
    drawProductLogo (g);
    drawMakerLogo (g);
    drawDisplayWindow (g);

    drawSection (g, springFrame, "SPRING", colours::spring, 6.0f);
    drawSection (g, digitalFrame, "DIGITAL", colours::digital, 6.0f);
    // The bottom row's titles sit higher, clear of the meter slots and the routing
    // key's recess just below them.
    drawSection (g, levelsFrame, "LEVELS", colours::neutral, bottomRowTitleDrop);
    drawSection (g, routingFrame, "ROUTING", colours::neutral, bottomRowTitleDrop);
    // The hit pad's frame has no title (the pad says what it is), so no section colour
    // either: a coloured corner with nothing to lead into reads as a stray mark.
    drawFrame (g, hitFrame);

    // Knob bodies, meter slots and recesses come after the sections so they sit on top of the
    // frame fills.
    for (const auto& place : knobPlaces)
        drawKnobBody (g, place);

    drawMeterSlot (g, meterAreas[0], "SPR");
    drawMeterSlot (g, meterAreas[1], "DIG");
    drawMeterSlot (g, meterAreas[2], "IN");

    // The recesses go down before the routing diagram so the diagram is not covered by them.
    drawRecess (g, routingArea, 4.0f);
    drawRecess (g, ledsArea, 4.0f);
    drawRoutingDiagram (g);

    return image;
}
} // namespace panelart
