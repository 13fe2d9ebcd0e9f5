// The level meter: its segment colours, how an amplitude becomes the lit part of the
// meter, and what the editor's meters (18 x 96, 16 segments) draw.

#include "widgets/MeterScale.h"
#include "widgets/VuMeter.h"

#include "UiTestSupport.h"

#include <cmath>
#include <limits>

using namespace lorvaneq;

namespace
{
    // The colours each lit segment is compared against exactly. The fixture below sets the meter's
    // background to `editorBackground`, and unlit segments and gaps are expected to show it.
    const juce::Colour green { 0xff48a448 };
    const juce::Colour yellow { 0xffffff48 };
    const juce::Colour red { 0xffff0000 };
    const juce::Colour editorBackground { 0xff202020 };

    TEST (MeterScale, SegmentColoursRunGreenYellowRedFromTheBottom)
    {
        // The arguments are the green, yellow and red counts, and index 0 is the bottom segment.
        // So 10 + 4 + 2 gives 16 colours.
        const auto editorColours = MeterScale::segmentColours (10, 4, 2);
        ASSERT_EQ (editorColours.size(), 16);

        // Worked through: i = 9 is the last green, i = 10 the first of four yellows, i = 13 the
        // last yellow, and i = 14 and 15 are red.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (editorColours[i], i < 10 ? green : i < 14 ? yellow : red) << "segment " << i;

        vuMeter meter;
        ASSERT_EQ (meter.getSegmentColours().size(), 10) << "the constructor's 7, 2, 1";
        EXPECT_EQ (meter.getSegmentColours()[6], green);
        EXPECT_EQ (meter.getSegmentColours()[7], yellow);
        EXPECT_EQ (meter.getSegmentColours()[9], red);

        // The default meter already holds 10 colours. After this call it must hold exactly the 16
        // from the fresh list, not 26.
        meter.setSegmentCounts (10, 4, 2);
        EXPECT_EQ (meter.getSegmentColours(), editorColours) << "rebuilt, not appended";
    }

    // One amplitude run through `levelFor` on a -60..0 dB range. `what` names the case in the
    // failure message.
    struct LevelCase
    {
        const char* what;
        float amplitude;
        float expectedLevel;
    };

    const float infinity = std::numeric_limits<float>::infinity();

    // Expected level is (20·log10(amplitude) + 60) / 60, limited to 0..1. For example, 0.1 is -20
    // dB, giving 40 / 60 = 2/3. 4.0 is about +12 dB, limited to 1. Zero, negative amplitudes, NaN
    // and minus infinity give 0, while plus infinity fills the meter.
    const LevelCase levelCases[] = {
        { "silence",                        0.0f,     0.0f },
        { "-60 dB, the bottom",             0.001f,   0.0f },
        { "below the bottom",               0.0001f,  0.0f },
        { "-20 dB",                         0.1f,     2.0f / 3.0f },
        { "-6 dB",                          0.5f,     (20.0f * std::log10 (0.5f) + 60.0f) / 60.0f },
        { "0 dB, the top",                  1.0f,     1.0f },
        { "above the top",                  4.0f,     1.0f },
        { "negative",                       -0.5f,    0.0f },
        { "NaN",                            std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "plus infinity fills it",         infinity, 1.0f },
        { "minus infinity empties it",      -infinity, 0.0f },
    };

    TEST (MeterScale, LevelIsTheAmplitudeOnTheDecibelScale)
    {
        // The 1e-6 tolerance absorbs float rounding in the logarithm.
        for (const auto& c : levelCases)
            EXPECT_NEAR (MeterScale::levelFor (c.amplitude, false, -60.0f, 0.0f), c.expectedLevel, 1e-6f) << c.what;

        // With the linear flag set, the amplitude is the level itself, still limited to 1, so 3.0
        // gives 1.
        EXPECT_FLOAT_EQ (MeterScale::levelFor (0.25f, true, -60.0f, 0.0f), 0.25f) << "linear meter";
        EXPECT_FLOAT_EQ (MeterScale::levelFor (3.0f, true, -60.0f, 0.0f), 1.0f) << "linear meter, limited";
    }

    TEST (MeterScale, LightingCountsWholeSegmentsAndThePartOfTheNext)
    {
        // The level times the segment count splits into whole segments and a fraction. 2/3 × 16 =
        // 10.667, so 10 segments are lit and the 11th is drawn at opacity 0.667.
        const auto twoThirds = MeterScale::lightingFor (2.0f / 3.0f, 16);
        EXPECT_EQ (twoThirds.lit, 10) << "all the green segments";
        EXPECT_NEAR (twoThirds.partialOpacity, 2.0f / 3.0f, 1e-5f) << "the first yellow one, partly";

        // 1.0 × 16 is exactly 16, with no partial segment.
        const auto full = MeterScale::lightingFor (1.0f, 16);
        EXPECT_EQ (full.lit, 16);

        // A level that cannot be shown lights nothing.
        for (float level : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, 1.5f, -0.25f })
        {
            // `lightingFor` does not clamp. A level of 1.5 lights nothing rather than everything,
            // so callers must pass a level already limited to 0..1, as `levelFor` produces.
            const auto none = MeterScale::lightingFor (level, 16);
            EXPECT_EQ (none.lit, 0) << level;
            EXPECT_EQ (none.partialOpacity, 0.0f) << level;
        }

        // Each segment is height / count rows tall: 96 / 16 = 6. Bottom-up, index 0 covers y
        // 90..96 and index 15 covers y 0..6. The last argument flips this so index 0 is at the
        // top.
        EXPECT_EQ (MeterScale::segmentArea (0, 16, 18, 96, false), juce::Rectangle<float> (0, 90, 18, 6));
        EXPECT_EQ (MeterScale::segmentArea (15, 16, 18, 96, false), juce::Rectangle<float> (0, 0, 18, 6));
        EXPECT_EQ (MeterScale::segmentArea (0, 16, 18, 96, true), juce::Rectangle<float> (0, 0, 18, 6));
        // 100 / 16 rounds down to 6 rows, and 16 × 6 = 96, so segment 0 still ends at the bottom
        // edge (y 94..100) and the four spare rows stay unused at the top.
        EXPECT_EQ (MeterScale::segmentArea (0, 16, 18, 100, false), juce::Rectangle<float> (0, 94, 18, 6))
            << "rows left over stay at the top";
    }

    //==========================================================================
    // The editor's meter, drawn.
    class EditorMeter : public ::testing::Test
    {
    protected:
        // The editor's meter: 18 × 96 with 16 segments, so each segment is 6 rows tall.
        EditorMeter()
        {
            meter.background = editorBackground;
            meter.setSegmentCounts (10, 4, 2);
            meter.setBounds (36, 315, 18, 96);
        }

        // The colour inside segment i, away from its outline.
        juce::Colour insideSegment (int i)
        {
            // Samples the middle column (x 9) at the centre row of segment i, y = 96 - 6i - 3. So
            // i = 0 gives y 93 and i = 15 gives y 3. A new snapshot is taken on each call, so it
            // reflects the last `setLevel`.
            return meter.createComponentSnapshot (meter.getLocalBounds()).getPixelAt (9, 96 - 6 * i - 3);
        }

        vuMeter meter;
    };

    TEST_F (EditorMeter, MinusTwentyDecibelsLightsTheGreenSegmentsAndTwoThirdsOfTheFirstYellow)
    {
        // An amplitude of 0.1 is -20 dB, which is level 2/3. That lights 10 whole segments and 2/3
        // of segment 10.
        meter.setLevel (0.1f);
        EXPECT_NEAR (meter.getLevel(), 2.0f / 3.0f, 1e-6f);

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (insideSegment (i), green) << "segment " << i;

        const auto partial = insideSegment (10);
        // The partial segment is yellow at opacity 2/3 over the background, so its pixel lies two
        // thirds of the way from background to yellow. The tolerance of 3 per channel allows for
        // rounding in the blend.
        const auto expected = editorBackground.interpolatedWith (yellow, 2.0f / 3.0f);
        EXPECT_NEAR (partial.getRed(), expected.getRed(), 3);
        EXPECT_NEAR (partial.getGreen(), expected.getGreen(), 3);
        EXPECT_NEAR (partial.getBlue(), expected.getBlue(), 3);

        // Segments above the partial one show only the background.
        for (int i = 11; i < 16; ++i)
            EXPECT_EQ (insideSegment (i), editorBackground) << "segment " << i;
    }

    TEST_F (EditorMeter, SegmentsSitInSixPixelRowsWithDarkGapsInsideABrightBorder)
    {
        // Level 1 lights all 16 segments, so every segment's inside shows its own colour.
        meter.setLevel (1.0f);
        const auto picture = meter.createComponentSnapshot (meter.getLocalBounds());

        EXPECT_EQ (picture.getPixelAt (9, 93), green) << "segment 0 inside y 90..96";
        EXPECT_EQ (picture.getPixelAt (9, 3), red) << "segment 15 inside y 0..6";
        // The top row of segment 0 (y 90) and the bottom row of segment 1 (y 89) are left in the
        // background colour. This gives a two-row dark gap between neighbouring segments.
        EXPECT_EQ (picture.getPixelAt (9, 90), editorBackground) << "top outline row of segment 0";
        EXPECT_EQ (picture.getPixelAt (9, 89), editorBackground) << "bottom outline row of segment 1";
        EXPECT_EQ (picture.getPixelAt (9, 87), green) << "inside segment 1";

        // The outermost columns and rows are expected in the border colour, even where a lit
        // segment lies beneath them (row 0 in red segment 15, row 95 in green segment 0).
        const juce::Colour border { 0xff5f5f5f };
        EXPECT_EQ (picture.getPixelAt (0, 50), border);
        EXPECT_EQ (picture.getPixelAt (17, 50), border);
        EXPECT_EQ (picture.getPixelAt (9, 0), border);
        EXPECT_EQ (picture.getPixelAt (9, 95), border);
    }

    TEST_F (EditorMeter, PlusInfinityLightsEverySegment)
    {
        // `setLevel` stores the limited level, 1, not infinity. That matters because `lightingFor`
        // would light nothing for an infinite level.
        meter.setLevel (infinity);
        EXPECT_EQ (meter.getLevel(), 1.0f);
        EXPECT_EQ (insideSegment (0), green);
        EXPECT_EQ (insideSegment (15), red);
    }

    TEST_F (EditorMeter, NothingToShowLeavesEverySegmentDark)
    {
        // Each of these amplitudes maps to level 0: zero, the -60 dB bottom, a negative value, NaN
        // and minus infinity.
        for (float amplitude : { 0.0f, 0.001f, -1.0f, std::numeric_limits<float>::quiet_NaN(), -infinity })
        {
            meter.setLevel (amplitude);
            EXPECT_EQ (meter.getLevel(), 0.0f) << amplitude;

            for (int i = 0; i < 16; ++i)
                EXPECT_EQ (insideSegment (i), editorBackground) << "amplitude " << amplitude << ", segment " << i;
        }
    }

    // The default meter has 10 segments (7, 2, 1), so at 100 rows each segment is 10 rows tall.
    // Top-down, segment 0 covers y 0..10 and segment 9 covers y 90..100.
    TEST (VuMeter, TopDownMeterFillsFromTheTopAndAnEmptyOneDrawsOnlyItsBackground)
    {
        vuMeter meter;
        meter.topDown = true;
        meter.setBounds (0, 0, 10, 100);
        meter.setLevel (1.0f);

        auto picture = meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (picture.getPixelAt (5, 5), green) << "segment 0 at the top";
        EXPECT_EQ (picture.getPixelAt (5, 95), red) << "segment 9 at the bottom";

        // With zero segments nothing but the default background is painted inside. The edge column
        // is expected in the lighter border colour the message names.
        meter.setSegmentCounts (0, 0, 0);
        picture = meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (picture.getPixelAt (5, 50), juce::Colour (0xff000000));
        EXPECT_EQ (picture.getPixelAt (0, 50), juce::Colour (0xff484848)) << "black brightened";
    }
}
