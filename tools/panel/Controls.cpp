// The control strips: knob caps, the program and routing keys, the routing LEDs and
// the hit pad. Opaque strips carry the background beneath them in every frame.

#include "PanelArt.h"

namespace panelart
{
namespace
{
    using juce::Rectangle;

    // A strip of frames of the background at area, ready to draw the control over.
    juce::Image backgroundStrip (const juce::Image& background, Rectangle<int> area, int frames)
    {
        // Opaque RGB, with frames stacked vertically, each the size of area.
        juce::Image strip (juce::Image::RGB, area.getWidth(), area.getHeight() * frames, true);
        juce::Graphics g (strip);

        for (int frame = 0; frame < frames; ++frame)
        {
            juce::Graphics::ScopedSaveState state (g);
            // Clipping to this frame's row stops the shifted background from spilling into
            // neighbouring frames.
            g.reduceClipRegion (0, area.getHeight() * frame, area.getWidth(), area.getHeight());
            // Shifts the background so area's top-left lands at this frame's origin. For frame 1
            // of a 20-high area at y 300, it is drawn at y 20 − 300 = −280.
            g.drawImageAt (background, -area.getX(), area.getHeight() * frame - area.getY());
        }

        return strip;
    }

    void drawKnobCap (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry, float angle)
    {
        const auto cap = Rectangle<float> (geometry.capRadius * 2.0f, geometry.capRadius * 2.0f).withCentre (centre);
        juce::Path capPath;
        capPath.addEllipse (cap);

        // Drawn before the cap: a blur of 30% of the cap radius, offset 2 pixels down.
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), (int) (geometry.capRadius * 0.3f), { 0, 2 })
            .drawForPath (g, capPath);

        g.setGradientFill ({ colours::capTop, centre.x, cap.getY(), colours::capBottom, centre.x, cap.getBottom(), false });
        g.fillPath (capPath);

        // A soft sheen on the upper half and a crisp dark edge.
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.10f), centre.x, cap.getY(),
                             juce::Colours::white.withAlpha (0.0f), centre.x, centre.y, false });
        g.fillEllipse (cap.reduced (1.5f));
        g.setColour (juce::Colour (0xff16171a));
        g.drawEllipse (cap.reduced (0.5f), 1.0f);
        juce::Path highlight;
        // An arc from −1.1 to 1.1 radians about angle zero, the top: roughly 63 degrees either
        // side of straight up.
        highlight.addCentredArc (centre.x, centre.y, geometry.capRadius - 1.6f, geometry.capRadius - 1.6f, 0.0f,
                                 -1.1f, 1.1f, true);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.strokePath (highlight, juce::PathStrokeType (1.0f));

        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        juce::Path pointer;
        pointer.startNewSubPath (centre + direction * geometry.pointerInner);
        pointer.lineTo (centre + direction * geometry.pointerOuter);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // Stroking first 1.6 wider in translucent black leaves a 0.8-pixel dark outline on each
        // side of the pointer drawn over it.
        g.strokePath (pointer, juce::PathStrokeType (geometry.pointerWidth + 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (colours::pointer);
        g.strokePath (pointer, juce::PathStrokeType (geometry.pointerWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // A flat key filling area; pressed keys sit a pixel lower and darker.
    void drawKey (juce::Graphics& g, Rectangle<float> key, bool pressed, float radius)
    {
        if (pressed)
            key = key.translated (0.0f, 1.0f).withTrimmedBottom (1.0f);

        g.setColour (juce::Colour (0xff0c0d0f));
        // For a raised key, the dark base grows 0.5 up and down and moves 0.5 down, so one pixel
        // of it shows below the key as a lip. Pressed keys get no lip.
        g.fillRoundedRectangle (key.expanded (0.0f, pressed ? 0.0f : 0.5f).translated (0.0f, pressed ? 0.0f : 0.5f), radius);
        const auto top = pressed ? colours::keyBottom.darker (0.25f) : colours::keyTop;
        const auto bottom = pressed ? colours::keyBottom.darker (0.35f) : colours::keyBottom;
        g.setGradientFill ({ top, 0.0f, key.getY(), bottom, 0.0f, key.getBottom(), false });
        g.fillRoundedRectangle (key.reduced (0.5f), radius);
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.04f : 0.12f));
        // The highlight is inset by the corner radius so it stays off the rounded corners.
        g.drawHorizontalLine ((int) key.getY() + 1, key.getX() + radius, key.getRight() - radius);
        g.setColour (juce::Colour (0xff111214));
        g.drawRoundedRectangle (key.reduced (0.5f), radius, 1.0f);
    }

    juce::Path triangle (juce::Point<float> centre, float size, bool pointsLeft)
    {
        juce::Path p;
        const auto half = size * 0.5f;
        const auto dx = pointsLeft ? -half * 0.9f : half * 0.9f;
        // The tip sits dx from the centre and the base dx on the other side. Size 8 gives a
        // triangle 7.2 wide and 8 tall.
        p.addTriangle (centre.x + dx, centre.y, centre.x - dx, centre.y - half, centre.x - dx, centre.y + half);
        return p;
    }
}

juce::Image drawKnobStrip (bool large)
{
    const auto size = large ? largeKnobSize : smallKnobSize;
    const auto geometry = knobGeometry (large);
    // Unlike the other strips this one is ARGB and transparent. The caps are drawn over knob
    // bodies already in the background image, so they carry no backdrop.
    juce::Image strip (juce::Image::ARGB, size, size * knobFrames, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < knobFrames; ++frame)
    {
        // Frame f's centre is f knob sizes down the strip, plus half a size.
        const auto centre = juce::Point<float> ((float) size * 0.5f, (float) (size * frame) + (float) size * 0.5f);
        // Uses the same knobAngle as the background's tick marks, so the pointer lines up with
        // them.
        drawKnobCap (g, centre, geometry, knobAngle (frame));
    }

    return strip;
}

namespace
{
    // A two-frame key strip over the background at area: frame 0 up, frame 1 pressed.
    // drawFace paints the caption onto the key's face in the colour it is given.
    template <typename DrawFace>
    juce::Image drawKeyStrip (const juce::Image& background, Rectangle<int> area, float inset, float radius, DrawFace drawFace)
    {
        // Two frames of backdrop, matching the up and pressed faces drawn below.
        auto strip = backgroundStrip (background, area, 2);
        juce::Graphics g (strip);
        const auto w = (float) area.getWidth(), h = (float) area.getHeight();

        for (int frame = 0; frame < 2; ++frame)
        {
            const auto pressed = frame == 1;
            // The inset leaves a margin of copied background around the key on every side.
            const auto key = Rectangle<float> (0.0f, h * (float) frame, w, h).reduced (inset);
            drawKey (g, key, pressed, radius);
            // The face moves down one pixel when pressed to follow drawKey's shift. Pressed
            // captions take the spring colour.
            drawFace (g, key.translated (0.0f, pressed ? 1.0f : 0.0f), pressed ? colours::spring : colours::caption);
        }

        return strip;
    }
}

juce::Image drawButtonStrip (const juce::Image& background, Rectangle<int> area, const juce::String& caption)
{
    return drawKeyStrip (background, area, 1.5f, 3.0f, [&] (juce::Graphics& g, Rectangle<float> face, juce::Colour colour)
    {
        g.setColour (colour);

        // "<" and ">" are drawn as filled triangles, pointing left for "<"; any other caption is
        // drawn as text.
        if (caption == "<" || caption == ">")
            g.fillPath (triangle (face.getCentre(), 8.0f, caption == "<"));
        else
            drawCaption (g, caption, face, condensedBold (10.5f).withExtraKerningFactor (0.12f), colour);
    });
}

juce::Image drawRoutingStrip (const juce::Image& background)
{
    return drawKeyStrip (background, routingArea, 1.0f, 4.0f, [] (juce::Graphics& g, Rectangle<float> face, juce::Colour colour)
    {
        // Three stacked arrows, one for each routing the key steps through.
        for (int i = 0; i < 3; ++i)
        {
            // Arrows at 22, 38 and 54 pixels below the key face's top.
            const auto y = face.getY() + 22.0f + 16.0f * (float) i;
            g.setColour (colour.withAlpha (0.85f));
            g.drawLine (face.getCentreX() - 9.0f, y, face.getCentreX() + 5.0f, y, 1.6f);
            juce::Path head;
            head.addTriangle (face.getCentreX() + 9.0f, y, face.getCentreX() + 3.0f, y - 3.5f, face.getCentreX() + 3.0f, y + 3.5f);
            g.fillPath (head);
        }

        drawCaption (g, "ROUTE", { face.getX(), face.getBottom() - 24.0f, face.getWidth(), 14.0f },
                     condensedBold (10.0f).withExtraKerningFactor (0.06f), colour);
    });
}

juce::Image drawLedStrip (const juce::Image& background)
{
    auto strip = backgroundStrip (background, ledsArea, 3);
    juce::Graphics g (strip);
    const auto h = (float) ledsArea.getHeight();

    // Frame f lights only LED f, so the strip frame index equals the routing index that frameFor
    // selects in the composite.
    for (int frame = 0; frame < 3; ++frame)
    {
        for (int led = 0; led < 3; ++led)
        {
            const auto centre = ledCentre (led).translated (0.0f, h * (float) frame);
            const auto lit = led == frame;
            const auto lens = Rectangle<float> (11.0f, 11.0f).withCentre (centre);

            if (lit)
            {
                // The glow fades to nothing 13 pixels from the centre, at about the edge of the
                // lens grown by 8.
                juce::ColourGradient glow (colours::ledOn.withAlpha (0.55f), centre.x, centre.y,
                                           colours::ledOn.withAlpha (0.0f), centre.x + 13.0f, centre.y, true);
                g.setGradientFill (glow);
                g.fillEllipse (lens.expanded (8.0f));
            }

            g.setColour (juce::Colour (0xff0b0c0d));
            // A dark bezel reaching 2 pixels beyond the lens.
            g.fillEllipse (lens.expanded (2.0f));

            if (lit)
            {
                g.setGradientFill ({ colours::ledOn.brighter (0.6f), centre.x, centre.y - 3.0f,
                                     colours::ledOn.darker (0.15f), centre.x, lens.getBottom(), false });
            }
            else
            {
                g.setGradientFill ({ colours::ledOff.brighter (0.25f), centre.x, lens.getY(),
                                     colours::ledOff.darker (0.3f), centre.x, lens.getBottom(), false });
            }

            g.fillEllipse (lens);
            g.setColour (juce::Colours::white.withAlpha (lit ? 0.6f : 0.12f));
            // A small specular spot near the lens top, brighter when lit.
            g.fillEllipse (lens.getCentreX() - 2.5f, lens.getY() + 2.0f, 3.5f, 2.5f);
        }
    }

    return strip;
}

juce::Image drawHitStrip (const juce::Image& background)
{
    auto strip = backgroundStrip (background, hitArea, 3);
    juce::Graphics g (strip);
    const auto h = (float) hitArea.getHeight();

    for (int frame = 0; frame < 3; ++frame)
    {
        // Frame 0 is idle, frame 1 hover and frame 2 pressed; hover is also true when pressed.
        const auto hover = frame >= 1, pressed = frame == 2;
        auto pad = Rectangle<float> (16.0f, 8.0f, 224.0f, 104.0f).translated (0.0f, h * (float) frame);

        // The well the pad sits in.
        g.setColour (juce::Colour (0xff141517));
        // The well is drawn before a pressed pad shrinks, so more of the well shows around a
        // pressed pad.
        g.fillRoundedRectangle (pad.expanded (3.0f), 14.0f);

        if (pressed)
            pad = pad.reduced (2.0f).translated (0.0f, 1.0f);

        juce::Path padPath;
        padPath.addRoundedRectangle (pad, 12.0f);

        const auto rubberTop = pressed ? juce::Colour (0xff2a2b2e) : juce::Colour (0xff3d4045);
        const auto rubberBottom = pressed ? juce::Colour (0xff222326) : juce::Colour (0xff2b2d31);
        g.setGradientFill ({ rubberTop, 0.0f, pad.getY(), rubberBottom, 0.0f, pad.getBottom(), false });
        g.fillPath (padPath);

        if (pressed)
        {
            juce::ColourGradient glow (colours::spring.withAlpha (0.35f), pad.getCentreX(), pad.getCentreY(),
                                       colours::spring.withAlpha (0.0f), pad.getRight(), pad.getCentreY(), true);
            g.setGradientFill (glow);
            g.fillPath (padPath);

            g.saveState();
            g.reduceClipRegion (padPath);
            juce::Path outside;
            outside.addRectangle (pad.expanded (20.0f));
            outside.addRoundedRectangle (pad, 12.0f);
            outside.setUsingNonZeroWinding (false);
            // The same inner-shadow technique as the display window. The ring outside the pad
            // casts a shadow 3 pixels down, clipped to the pad.
            juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 8, { 0, 3 }).drawForPath (g, outside);
            g.restoreState();
        }
        else
        {
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawHorizontalLine ((int) pad.getY() + 1, pad.getX() + 12.0f, pad.getRight() - 12.0f);
        }

        // Hover alone gets a brighter, 1.5-pixel outline; idle and pressed use the darker
        // one-pixel line.
        g.setColour (hover && ! pressed ? juce::Colour (0xff8d9199) : juce::Colour (0xff4d5158));
        g.drawRoundedRectangle (pad.reduced (0.5f), 12.0f, hover && ! pressed ? 1.5f : 1.0f);

        // A spring coil and the word HIT.
        const auto coilColour = pressed ? colours::spring.brighter (0.3f) : colours::spring.withAlpha (hover ? 1.0f : 0.8f);
        // Coil colours brighten from idle to hover to pressed. The second colour is the first at
        // 45% of its alpha.
        drawSpringCoil (g, { pad.getX() + 24.0f, pad.getCentreY() - 13.0f, 76.0f, 26.0f }, 6, 2.2f,
                        coilColour, coilColour.withMultipliedAlpha (0.45f));
        const auto textColour = pressed ? colours::spring.brighter (0.4f) : colours::caption.withAlpha (hover ? 1.0f : 0.85f);
        drawCaption (g, "HIT", { pad.getX() + 110.0f, pad.getY() - 6.0f, 100.0f, pad.getHeight() },
                     sansBold (34.0f).withExtraKerningFactor (0.15f), textColour);
        drawCaption (g, "KICK THE SPRING", { pad.getX() + 100.0f, pad.getCentreY() + 15.0f, 120.0f, 12.0f },
                     condensedBold (9.5f).withExtraKerningFactor (0.14f),
                     pressed ? colours::spring.withAlpha (0.9f) : colours::quiet.withAlpha (hover ? 1.0f : 0.8f));
    }

    return strip;
}
} // namespace panelart
