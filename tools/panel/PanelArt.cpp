/*
 * Loads four typefaces from files into one file-level Typefaces object, which the font functions
 * read, and keeps the table of knob places with the geometry, angle and LED helpers the image
 * functions share. The drawing helpers put captions, spring coils and the product badge onto a
 * Graphics context, and opaqueCopy cuts a region out of an image. loadTypefaces must succeed
 * before sans, sansBold, condensed or condensedBold is called, because fontOf asserts that its
 * typeface exists.
 */
#include "PanelArt.h"

namespace panelart
{
namespace
{
    // Filled only by loadTypefaces, and read by typefaces() and the four font functions.
    Typefaces loaded;

    juce::Typeface::Ptr loadFace (const juce::File& folder, const char* fileName)
    {
        juce::MemoryBlock data;

        // A missing, unreadable or empty file yields nullptr instead of a typeface.
        if (! folder.getChildFile (fileName).loadFileAsData (data) || data.getSize() == 0)
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    juce::Font fontOf (const juce::Typeface::Ptr& face, float height)
    {
        jassert (face != nullptr);
        return juce::Font (face).withHeight (height);
    }
}

bool Typefaces::load (const juce::File& folder)
{
    // All four are assigned even if one fails, so a second call replaces every face, including any
    // that loaded before.
    sans = loadFace (folder, "DejaVuSans.ttf");
    sansBold = loadFace (folder, "DejaVuSans-Bold.ttf");
    condensed = loadFace (folder, "DejaVuSansCondensed.ttf");
    condensedBold = loadFace (folder, "DejaVuSansCondensed-Bold.ttf");
    // The result is true only when every one of the four files loaded.
    return sans != nullptr && sansBold != nullptr && condensed != nullptr && condensedBold != nullptr;
}

const Typefaces& typefaces() { return loaded; }
bool loadTypefaces (const juce::File& folder) { return loaded.load (folder); }

juce::Font sans (float height)          { return fontOf (loaded.sans, height); }
juce::Font sansBold (float height)      { return fontOf (loaded.sansBold, height); }
juce::Font condensed (float height)     { return fontOf (loaded.condensed, height); }
juce::Font condensedBold (float height) { return fontOf (loaded.condensedBold, height); }

//==============================================================================
const std::array<KnobPlace, 19> knobPlaces { {
    { 55, 85, false, Section::spring, "Low Pass", 64 },
    { 135, 85, false, Section::spring, "High Pass", 64 },
    { 228, 70, true, Section::spring, "Decay", 64 },
    { 339, 85, false, Section::spring, "Damping", 64 },
    { 436, 85, false, Section::spring, "Tension", 64 },
    { 516, 85, false, Section::spring, "Timbre", 64 },
    { 596, 85, false, Section::spring, "Dispersion", 64 },
    { 676, 85, false, Section::spring, "Width", 0 },
    { 55, 314, false, Section::common, "Spring", 32 },
    { 55, 197, false, Section::digital, "Low Shelf", 100 },
    { 135, 197, false, Section::digital, "High Shelf", 20 },
    { 228, 182, true, Section::digital, "Decay", 64 },
    { 339, 197, false, Section::digital, "Damping", 64 },
    { 436, 197, false, Section::digital, "Pre-Delay", 64 },
    { 516, 197, false, Section::digital, "Early Ref.", 64 },
    { 596, 197, false, Section::digital, "Diffusion", 64 },
    { 676, 197, false, Section::digital, "Room Size", 64 },
    { 135, 314, false, Section::common, "Digital", 32 },
    { 243, 314, false, Section::common, "Dry Input", 127 },
} };

juce::Colour accentOf (Section section)
{
    switch (section)
    {
        case Section::spring:  return colours::spring;
        case Section::digital: return colours::digital;
        // Common falls through to the neutral colour, and so does any value not listed.
        case Section::common:  break;
    }

    return colours::neutral;
}

KnobGeometry knobGeometry (bool large)
{
    // Fields, in order: body radius, ring width, tick inner and outer radius, cap radius, pointer
    // inner and outer radius and pointer width. The large set fits a 100-pixel knob and the small
    // set a 70-pixel one.
    if (large)
        return { 34.0f, 1.5f, 37.5f, 42.0f, 26.0f, 8.0f, 23.0f, 3.2f };

    return { 25.0f, 1.2f, 28.0f, 31.5f, 19.0f, 6.0f, 17.0f, 2.6f };
}

float knobAngle (int frame)
{
    // Spreads the frames evenly over 300 degrees: with 97 frames, frame 0 is −150°, frame 48 is 0°
    // (12 o'clock), frame 96 is +150°, and each step is 3.125°.
    const auto degrees = -150.0 + 300.0 * frame / (knobFrames - 1);
    return (float) juce::degreesToRadians (degrees);
}

juce::Point<float> ledCentre (int led)
{
    // x = 14.5 centres the LEDs in the 29-pixel-wide frame, with rows 33 pixels apart: LED 0 at y
    // = 17, LED 1 at 50, LED 2 at 83.
    return { 14.5f, 17.0f + 33.0f * (float) led };
}

//==============================================================================
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Font font, juce::Colour colour, juce::Justification justification)
{
    // Extra kerning (tracking) also follows the last letter, which would push centred
    // text half of it, and right-aligned text all of it, to the left of where it belongs.
    // Lending the area that much room on the right puts the letters themselves in place.
    const auto trailingTracking = font.getExtraKerningFactor() * font.getHeight();

    g.setFont (font);
    g.setColour (colour);
    // A negative trim widens the area; for example, condensed 15 with a kerning factor of 0.16
    // gains 2.4 pixels.
    g.drawText (text, area.withTrimmedRight (-trailingTracking), justification, false);
}

void drawSpringCoil (juce::Graphics& g, juce::Rectangle<float> area, int turns, float thickness,
                     juce::Colour front, juce::Colour back)
{
    // A coil seen from the side: a helix along the area's width. The strands passing
    // behind (the lower half of each turn) are drawn first and darker, so the coil has depth.
    const auto ry = area.getHeight() * 0.5f - thickness * 0.5f;
    // Horizontal radius of each turn, 42 % of the width per turn; the vertical radius ry leaves
    // half the stroke inside the area at the top and bottom.
    const auto rx = area.getWidth() / (float) turns * 0.42f;
    const auto length = area.getWidth() - rx * 2.0f - thickness;
    const auto steps = turns * 64;
    juce::Path frontPath, backPath;
    auto wasFront = false;

    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        const auto phase = t * (float) turns * juce::MathConstants<float>::twoPi;
        // At t = 0 the cosine is 1, so the coil starts half a stroke inside the left edge; y lies
        // above the centre where the sine is positive, which is the front half.
        const juce::Point<float> p { area.getX() + thickness * 0.5f + rx + t * length - rx * std::cos (phase),
                                     area.getCentreY() - ry * std::sin (phase) };
        const auto isFront = std::sin (phase) >= 0.0f;
        auto& path = isFront ? frontPath : backPath;

        // Each switch between front and back starts a new subpath in the other path, so the step
        // where the strand crosses between halves is drawn by neither path.
        if (i == 0 || isFront != wasFront)
            path.startNewSubPath (p);
        else
            path.lineTo (p);

        wasFront = isFront;
    }

    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // The back strands go first so the front strands cover them where they cross.
    g.setColour (back);
    g.strokePath (backPath, stroke);
    g.setColour (front);
    g.strokePath (frontPath, stroke);
}

void drawProductBadge (juce::Graphics& g, juce::Rectangle<float> badge)
{
    // The corner radius is 22 % of the width; the white line one pixel below the top runs only
    // between the rounded corners.
    const auto corner = badge.getWidth() * 0.22f;
    g.setGradientFill ({ colours::spring.brighter (0.12f), 0.0f, badge.getY(),
                         colours::spring.darker (0.3f), 0.0f, badge.getBottom(), false });
    g.fillRoundedRectangle (badge, corner);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawHorizontalLine ((int) (badge.getY() + 1.0f), badge.getX() + corner, badge.getRight() - corner);
    const auto small = badge.getWidth() < 60.0f;
    // Badges under 60 pixels wide get 3 turns with a fixed 2.2-pixel stroke; larger ones get 5
    // turns with a stroke of 5.5 % of the width. For the icon's 104-pixel badge that is a
    // 5.72-pixel stroke in a coil area inset by 16.64 and 28.08 pixels.
    drawSpringCoil (g, badge.reduced (badge.getWidth() * 0.16f, badge.getHeight() * (small ? 0.25f : 0.27f)), small ? 3 : 5,
                    small ? 2.2f : badge.getWidth() * 0.055f,
                    juce::Colour (0xff1b1c1f), juce::Colour (0xff1b1c1f).withAlpha (0.45f));
}

juce::Image opaqueCopy (const juce::Image& source, juce::Rectangle<int> area)
{
    juce::Image copy (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (copy);
    // Shifting the source by minus the area's origin puts that corner at (0, 0) of the copy;
    // transparent source pixels land on the copy's cleared opaque background.
    g.drawImageAt (source, -area.getX(), -area.getY());
    return copy;
}
} // namespace panelart
