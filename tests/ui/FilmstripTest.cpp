// The image-strip controls: which frame each one draws, from its value or its button
// state, and how it takes its strip.

#include "widgets/FilmstripButton.h"
#include "widgets/FilmstripFrames.h"
#include "widgets/FilmstripSlider.h"
#include "widgets/ThreeStatePushButton.h"

#include "UiTestSupport.h"

using namespace lorvaneq;

namespace
{
    using namespace uitest;

    //==========================================================================
    struct SliderFrameCase
    {
        // A label printed with any failing expectation.
        const char* what;
        double value, minimum, maximum;
        int frameCount;
        // The frame the value must select, counted from 0.
        int expectedFrame;
    };

    // Frame = fraction of the range × (frames − 1), truncated: 0.5 × 96 = 48, 0.2 × 96 = 19.2 →
    // 19, 0.999 × 96 = 95.9 → 95, and for three LEDs 0.99 × 2 = 1.98 → 1. The parameter rows pass
    // float quotients widened to double: 2/127 × 96 ≈ 1.51 → 1, 126/127 × 96 ≈ 95.2 → 95. The
    // shifted range gives (70 − 20) / 100 = 0.5 → 48. A single frame and an empty range both give
    // 0.
    const SliderFrameCase sliderFrameCases[] = {
        { "knob at its minimum",                    0.0,            0.0,   1.0, 97,  0 },
        { "knob at its maximum",                    1.0,            0.0,   1.0, 97, 96 },
        { "knob at the middle, not rounded up",     0.5,            0.0,   1.0, 97, 48 },
        { "knob just below frame 20",               20.0 / 96 - 1e-9, 0.0, 1.0, 97, 19 },
        { "knob at 0.2 (19.2 frames)",              0.2,            0.0,   1.0, 97, 19 },
        { "knob at 0.999 (95.9 frames)",            0.999,          0.0,   1.0, 97, 95 },
        { "parameter value 1 of 127",               (double) (1.0f / 127.0f),  0.0, 1.0, 97, 0 },
        { "parameter value 2 of 127",               (double) (2.0f / 127.0f),  0.0, 1.0, 97, 1 },
        { "parameter default 64 of 127",            (double) (64.0f / 127.0f), 0.0, 1.0, 97, 48 },
        { "parameter value 126 of 127",             (double) (126.0f / 127.0f), 0.0, 1.0, 97, 95 },
        { "range not starting at zero",             70.0,          20.0, 120.0, 97, 48 },
        { "LEDs, spring then digital",              0.0,            0.0,   1.0,  3,  0 },
        { "LEDs, parallel",                         0.5,            0.0,   1.0,  3,  1 },
        { "LEDs, digital then spring",              1.0,            0.0,   1.0,  3,  2 },
        { "LEDs just below the middle",             0.49,           0.0,   1.0,  3,  0 },
        { "LEDs just below the top",                0.99,           0.0,   1.0,  3,  1 },
        { "single frame",                           0.7,            0.0,   1.0,  1,  0 },
        { "empty range stays on frame 0",           0.0,            0.0,   0.0, 97,  0 },
    };

    TEST (FilmstripFrames, SliderFrameIsThePositionTruncatedNeverRounded)
    {
        for (const auto& c : sliderFrameCases)
            EXPECT_EQ (FilmstripFrames::sliderFrame (c.value, c.minimum, c.maximum, c.frameCount), c.expectedFrame)
                << c.what;
    }

    TEST (FilmstripFrames, ButtonFramesAndFrameHeights)
    {
        EXPECT_EQ (FilmstripFrames::twoStateFrame (false), 0);
        EXPECT_EQ (FilmstripFrames::twoStateFrame (true), 1);

        EXPECT_EQ (FilmstripFrames::threeStateFrame (false, false), 0);
        EXPECT_EQ (FilmstripFrames::threeStateFrame (true, false), 1);
        EXPECT_EQ (FilmstripFrames::threeStateFrame (true, true), 2);

        // Frame height is the strip height divided by the frame count in whole numbers: 6790 / 97
        // = 70, and 6885 / 97 ≈ 70.98 → 70.
        EXPECT_EQ (FilmstripFrames::frameHeightOf (6790, 97), 70);
        EXPECT_EQ (FilmstripFrames::frameHeightOf (6885, 97), 70) << "rows left over are dropped";
        EXPECT_EQ (FilmstripFrames::frameHeightOf (390, 3), 130);
        // Frame 48 at height 70 starts 48 × 70 = 3360 pixels down the strip and spans the full
        // width.
        EXPECT_EQ (FilmstripFrames::frameArea (48, 70, 70), juce::Rectangle<int> (0, 3360, 70, 70));
    }

    //==========================================================================
    TEST (FilmstripSlider, DrawsTheFrameOfItsValueScaledToItsBounds)
    {
        FilmstripSlider knob;
        knob.setRange (0.0, 1.0);
        // 97 frames of 70 × 70, the same size as the knob, so the frame width and height both come
        // out as 70.
        knob.setFilmstripImage (numberedStrip (70, 70, 97), 97);
        knob.setBounds (0, 0, 70, 70);

        EXPECT_EQ (knob.getFrameCount(), 97);
        EXPECT_EQ (knob.getFrameWidth(), 70);
        EXPECT_EQ (knob.getFrameHeight(), 70);

        // Both ends and the middle, where 0.5 × 96 lands exactly on 48.
        for (auto [value, frame] : { std::pair { 0.0, 0 }, { 0.5, 48 }, { 1.0, 96 } })
        {
            knob.setValue (value, juce::dontSendNotification);
            EXPECT_EQ (frameShown (knob), frame) << "value " << value;
        }

        // The whole component shows the frame, scaled down: no pixel of a neighbour.
        knob.setBounds (0, 0, 35, 35);
        knob.setValue (0.5, juce::dontSendNotification);
        // Points near opposite corners of the halved component must both show frame 48. The frame
        // fills the bounds, and no edge of frame 47 or 49 shows.
        EXPECT_EQ (frameShownAt (knob, { 1, 1 }), 48);
        EXPECT_EQ (frameShownAt (knob, { 33, 33 }), 48);

        FilmstripSlider leds;
        leds.setRange (0.0, 1.0);
        // Three frames of 29 × 100, as the routing LEDs use: values 0, 0.5 and 1 map to frames 0,
        // 1 and 2.
        leds.setFilmstripImage (numberedStrip (29, 100, 3), 3);
        leds.setBounds (0, 0, 29, 100);

        for (auto [value, frame] : { std::pair { 0.0, 0 }, { 0.5, 1 }, { 1.0, 2 } })
        {
            leds.setValue (value, juce::dontSendNotification);
            EXPECT_EQ (frameShown (leds), frame) << "routing value " << value;
        }
    }

    TEST (FilmstripSlider, WithoutAnImageDrawsNothingAndKeepsItsFrameSize)
    {
        FilmstripSlider knob;
        knob.setBounds (0, 0, 70, 70);
        EXPECT_EQ (knob.getFrameCount(), 0);
        // frameShown returns −1 when nothing is drawn.
        EXPECT_EQ (frameShown (knob), -1);

        knob.setFilmstripImage (numberedStrip (70, 70, 97), 97);
        // An empty image drops the frame count to 0 even though 97 is passed. The frame width from
        // the earlier strip stays.
        knob.setFilmstripImage ({}, 97);

        EXPECT_EQ (knob.getFrameCount(), 0);
        EXPECT_EQ (knob.getFrameWidth(), 70) << "a null image leaves the frame size alone";
        EXPECT_EQ (frameShown (knob), -1);
    }

    TEST (FilmstripSlider, ValueTextIsTheSuffixAlone)
    {
        FilmstripSlider knob;
        knob.setRange (0.0, 1.0);
        knob.setTextValueSuffix ("12.50 ms");

        // The value is ignored and the text is the suffix alone, so the caller puts the whole
        // formatted text into the suffix.
        EXPECT_EQ (knob.getTextFromValue (0.25), "12.50 ms");
        EXPECT_EQ (knob.getTextFromValue (1.0), "12.50 ms");
    }

    //==========================================================================
    // Buttons are driven by real mouse input in a window.
    class FilmstripButtons : public WindowTest
    {
    protected:
        EditorStandIn& window = editor;
    };

    TEST_F (FilmstripButtons, TwoFrameButtonShowsFrameOneOnlyWhilePressed)
    {
        FilmstripButton button;
        button.setFilmstripImage (numberedStrip (60, 20, 2));
        EXPECT_EQ (button.getFrameCount(), 2);
        EXPECT_EQ (button.getFrameHeight(), 20);

        // Taller than its frame: the frame is drawn at its own size, not stretched.
        button.setBounds (100, 100, 60, 40);
        int clicks = 0;
        button.onClick = [&] { ++clicks; };
        window.addAndMakeVisible (button);

        const juce::Point<int> inside { 30, 10 };
        EXPECT_EQ (frameShownAt (button, inside), 0) << "at rest";
        // The component is 40 pixels tall and its frame 20, so nothing is drawn at y 30.
        EXPECT_EQ (frameShownAt (button, { 30, 30 }), -1) << "below its frame";

        moveMouseTo (button, inside);
        EXPECT_TRUE (button.isOver());
        // Hovering keeps frame 0, because a two-frame strip has no hover frame.
        EXPECT_EQ (frameShownAt (button, inside), 0) << "under the mouse";

        sendMouse (button, inside, true);
        EXPECT_EQ (frameShownAt (button, inside), 1) << "pressed";
        // The button is pressed but not released, so no click has fired yet.
        EXPECT_EQ (clicks, 0);

        releaseMouse (button, inside);
        EXPECT_EQ (frameShownAt (button, inside), 0) << "released";
        EXPECT_EQ (clicks, 1) << "fires on release";
    }

    TEST_F (FilmstripButtons, HitPadShowsRestHoverAndPressedFramesAndFiresOnThePress)
    {
        ThreeStatePushButton pad;
        pad.setFilmstripImage (numberedStrip (260, 130, 3));
        EXPECT_EQ (pad.getFrameWidth(), 260);
        EXPECT_EQ (pad.getFrameHeight(), 130);

        // The pad is set to its frame's size, so every point inside it lies on the frame.
        pad.setBounds (540, 300, 260, 130);
        int hits = 0;
        pad.onClick = [&] { ++hits; };
        window.addAndMakeVisible (pad);

        const juce::Point<int> inside { 130, 65 };
        EXPECT_EQ (frameShownAt (pad, inside), 0) << "at rest";

        moveMouseTo (pad, inside);
        EXPECT_EQ (frameShownAt (pad, inside), 1) << "under the mouse";

        sendMouse (pad, inside, true);
        // Unlike the two-frame button, the pad fires on the press.
        EXPECT_EQ (hits, 1) << "fires when the button goes down";
        EXPECT_EQ (frameShownAt (pad, inside), 2) << "pressed";

        releaseMouse (pad, inside);
        EXPECT_EQ (hits, 1) << "the release does not fire again";

        // (400, 100) is outside the pad's bounds of 540..800 by 300..430, so the pointer has left
        // and the pad goes back to its rest frame.
        moveMouseTo (window, { 400, 100 });
        EXPECT_EQ (frameShownAt (pad, inside), 0) << "mouse gone";

        moveMouseTo (pad, inside);
        EXPECT_EQ (frameShownAt (pad, inside), 1) << "under the mouse again";
    }

    TEST_F (FilmstripButtons, ButtonsWithoutAnImageDrawNothingButStillTakeClicks)
    {
        FilmstripButton button;
        button.setFilmstripImage (numberedStrip (60, 20, 2));
        // The empty image clears the strip set on the line before, leaving no frames.
        button.setFilmstripImage ({});
        EXPECT_EQ (button.getFrameCount(), 0);

        // The pad is never given an image.
        ThreeStatePushButton pad;

        int clicks = 0;
        button.onClick = [&] { ++clicks; };
        pad.onClick = [&] { ++clicks; };
        button.setBounds (100, 100, 60, 20);
        pad.setBounds (300, 100, 60, 20);
        window.addAndMakeVisible (button);
        window.addAndMakeVisible (pad);

        EXPECT_EQ (frameShown (button), -1);
        EXPECT_EQ (frameShown (pad), -1);

        click (button);
        click (pad);
        // One click for each control: drawing nothing does not stop either from taking mouse
        // input.
        EXPECT_EQ (clicks, 2);
    }
}
