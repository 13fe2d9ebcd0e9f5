#pragma once

// The panel's artwork, drawn with JUCE's Graphics: palette, typefaces, the places of the
// controls, and one function per image. MakePanelImages.cpp writes the results to disk.

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace panelart
{
//==============================================================================
// Palette.
namespace colours
{
    const juce::Colour panelTop    { 0xff2a2c30 };
    const juce::Colour panelBottom { 0xff1e2023 };
    const juce::Colour frameFill   { 0xff33363b };
    const juce::Colour frameLine   { 0xff464a51 };
    const juce::Colour caption     { 0xffe6e0d2 };
    const juce::Colour quiet       { 0xff9a968c };
    const juce::Colour spring      { 0xffe0a040 };
    const juce::Colour digital     { 0xff44b4c4 };
    const juce::Colour neutral     { 0xffd8d2c4 };
    const juce::Colour display     { 0xff0d0e10 };
    const juce::Colour knobBody    { 0xff17181b };
    const juce::Colour tick        { 0xff70747b };
    const juce::Colour capTop      { 0xff5a5e65 };
    const juce::Colour capBottom   { 0xff3a3d43 };
    const juce::Colour pointer     { 0xfff4efe2 };
    const juce::Colour keyTop      { 0xff3c3f45 };
    const juce::Colour keyBottom   { 0xff2e3136 };
    const juce::Colour ledOff      { 0xff3a2a14 };
    const juce::Colour ledOn       { 0xffffb347 };
    const juce::Colour meterBack   { 0xff202020 };
    const juce::Colour gameBack    { 0xff084438 };
}

//==============================================================================
// Typefaces, loaded from font files so the images do not depend on the machine's
// font configuration.
struct Typefaces
{
    juce::Typeface::Ptr sans, sansBold, condensed, condensedBold;

    bool load (const juce::File& folder);
};

const Typefaces& typefaces();
bool loadTypefaces (const juce::File& folder);

juce::Font sans (float height);
juce::Font sansBold (float height);
juce::Font condensed (float height);
juce::Font condensedBold (float height);

//==============================================================================
// The places of the controls on the 800 x 430 panel.
enum class Section { spring, digital, common };

struct KnobPlace
{
    int x, y;
    bool large;
    Section section;
    const char* caption;
    int defaultValue; // 0..127
};

// Indexed by parameter (0..18).
extern const std::array<KnobPlace, 19> knobPlaces;

constexpr int panelWidth = 800, panelHeight = 430;
constexpr int smallKnobSize = 70, largeKnobSize = 100, knobFrames = 97;

const juce::Rectangle<int> programLabelArea { 305, 10, 190, 35 };
const juce::Rectangle<int> previousArea { 501, 5, 60, 20 };
const juce::Rectangle<int> nextArea { 561, 5, 60, 20 };
const juce::Rectangle<int> writeArea { 501, 25, 60, 20 };
const juce::Rectangle<int> fileArea { 561, 25, 60, 20 };
const juce::Rectangle<int> routingArea { 355, 313, 37, 100 };
const juce::Rectangle<int> ledsArea { 408, 313, 29, 100 };
const juce::Rectangle<int> hitArea { 540, 300, 260, 130 };
const std::array<juce::Rectangle<int>, 3> meterAreas { { { 36, 315, 18, 96 }, { 206, 315, 18, 96 }, { 316, 315, 18, 96 } } };
const juce::Rectangle<int> productLogoArea { 5, 5, 240, 40 };
const juce::Rectangle<int> makerLogoArea { 685, 5, 115, 40 };

juce::Colour accentOf (Section);

// Knob geometry shared by the background (body, scale) and the strips (cap, pointer).
struct KnobGeometry
{
    float bodyRadius, ringWidth, tickInner, tickOuter, capRadius, pointerInner, pointerOuter, pointerWidth;
};
KnobGeometry knobGeometry (bool large);

// Pointer angle in radians, clockwise from 12 o'clock, of frame k of knobFrames.
float knobAngle (int frame);

// LED centres within the 29 x 100 LED strip frame, top to bottom.
juce::Point<float> ledCentre (int led);

//==============================================================================
// The images. Opaque images use juce::Image::RGB, images with alpha juce::Image::ARGB.
juce::Image drawBackground();
juce::Image drawKnobStrip (bool large);
juce::Image drawButtonStrip (const juce::Image& background, juce::Rectangle<int> area, const juce::String& caption);
juce::Image drawRoutingStrip (const juce::Image& background);
juce::Image drawLedStrip (const juce::Image& background);
juce::Image drawHitStrip (const juce::Image& background);
juce::Image drawAboutPicture();
juce::Image drawIcon();
juce::Image drawTitlePicture();

// The panel as a user sees it: the background with every control drawn from its
// strip, the meters at the given levels (fractions of the scale; 0 is empty) and the
// program name on its label. values[i] is the normalised value of parameter i (0..19);
// hitFrame picks the hit pad's frame.
struct PanelImages
{
    juce::Image background, knobSmall, knobLarge, hit, leds, routing, previous, next, write, file, about;
};
juce::Image drawComposite (const PanelImages&, const std::array<double, 20>& values,
                           int hitFrame, const juce::String& programName, bool showAbout = false,
                           std::array<float, 3> meterLevels = {});
std::array<double, 20> defaultValues();

//==============================================================================
// Small drawing helpers shared by the image functions.
void drawCaption (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area,
                  juce::Font font, juce::Colour colour, juce::Justification = juce::Justification::centred);
void drawSpringCoil (juce::Graphics&, juce::Rectangle<float> area, int turns, float thickness,
                     juce::Colour front, juce::Colour back);
// The product's badge: an amber tile with a dark coil (header, About picture, icon).
void drawProductBadge (juce::Graphics&, juce::Rectangle<float> badge);
juce::Image opaqueCopy (const juce::Image& source, juce::Rectangle<int> area);
} // namespace panelart
