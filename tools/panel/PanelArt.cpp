#include "PanelArt.h"

namespace panelart
{
namespace
{
    Typefaces loaded;

    juce::Typeface::Ptr loadFace (const juce::File& folder, const char* fileName)
    {
        juce::MemoryBlock data;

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
    sans = loadFace (folder, "DejaVuSans.ttf");
    sansBold = loadFace (folder, "DejaVuSans-Bold.ttf");
    condensed = loadFace (folder, "DejaVuSansCondensed.ttf");
    condensedBold = loadFace (folder, "DejaVuSansCondensed-Bold.ttf");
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
        case Section::common:  break;
    }

    return colours::neutral;
}

KnobGeometry knobGeometry (bool large)
{
    if (large)
        return { 34.0f, 1.5f, 37.5f, 42.0f, 26.0f, 8.0f, 23.0f, 3.2f };

    return { 25.0f, 1.2f, 28.0f, 31.5f, 19.0f, 6.0f, 17.0f, 2.6f };
}

float knobAngle (int frame)
{
    const auto degrees = -150.0 + 300.0 * frame / (knobFrames - 1);
    return (float) juce::degreesToRadians (degrees);
}

juce::Point<float> ledCentre (int led)
{
    return { 14.5f, 17.0f + 33.0f * (float) led };
}

//==============================================================================
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Font font, juce::Colour colour, juce::Justification justification)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

juce::Path springCoil (juce::Rectangle<float> area, int turns)
{
    // A coil seen from the side: a helix along the area's width, each turn a loop that
    // leans forward like a stretched spring.
    juce::Path coil;
    const auto ry = area.getHeight() * 0.5f;
    const auto rx = area.getWidth() / (float) turns * 0.42f;
    const auto length = area.getWidth() - rx * 2.0f;
    const auto steps = turns * 48;

    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        const auto phase = t * (float) turns * juce::MathConstants<float>::twoPi;
        const juce::Point<float> p { area.getX() + rx + t * length - rx * std::cos (phase), area.getCentreY() - ry * std::sin (phase) };

        if (i == 0)
            coil.startNewSubPath (p);
        else
            coil.lineTo (p);
    }

    return coil;
}

juce::Image opaqueCopy (const juce::Image& source, juce::Rectangle<int> area)
{
    juce::Image copy (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (copy);
    g.drawImageAt (source, -area.getX(), -area.getY());
    return copy;
}
} // namespace panelart
