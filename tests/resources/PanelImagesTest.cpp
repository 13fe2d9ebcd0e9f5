// The embedded images as the editor and the game use them: decodable, of the sizes,
// frame counts and transparency the controls expect, knob pointers sweeping clockwise
// from frame to frame, one LED lit per frame from the top, opaque strips carrying the
// background of their place, and the game's raw title picture on its background.

#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
// One row of the table that drives the parameterised test: an embedded resource and the decoded
// properties it must have.
struct EmbeddedImage
{
    const char* name;
    // Points into the generated BinaryData blob, and size is its byte count as BinaryData reports
    // it.
    const char* data;
    int size;
    // Width and height describe the whole strip. Its frames are stacked vertically, so each frame
    // is height / frames rows tall.
    int width, height, frames;
    // The value hasAlphaChannel() must report after decoding, not whether any pixel is actually
    // transparent.
    bool alpha;
};

// Lets gtest print a failing parameter by its file name instead of dumping the struct's bytes.
std::ostream& operator<< (std::ostream& out, const EmbeddedImage& image) { return out << image.name; }

// Each entry becomes its own instantiated test case. A resource left out of this table is not
// checked by the first test.
const EmbeddedImage embeddedImages[] = {
    { "background.png", BinaryData::background_png, BinaryData::background_pngSize, 800, 430, 1, false },
    { "knob_small.png", BinaryData::knob_small_png, BinaryData::knob_small_pngSize, 70, 6790, 97, true },
    { "knob_large.png", BinaryData::knob_large_png, BinaryData::knob_large_pngSize, 100, 9700, 97, true },
    { "hit.png", BinaryData::hit_png, BinaryData::hit_pngSize, 260, 390, 3, false },
    { "leds.png", BinaryData::leds_png, BinaryData::leds_pngSize, 29, 300, 3, false },
    { "routing.png", BinaryData::routing_png, BinaryData::routing_pngSize, 37, 200, 2, false },
    { "prev.png", BinaryData::prev_png, BinaryData::prev_pngSize, 60, 40, 2, false },
    { "next.png", BinaryData::next_png, BinaryData::next_pngSize, 60, 40, 2, false },
    { "write.png", BinaryData::write_png, BinaryData::write_pngSize, 60, 40, 2, false },
    { "file.png", BinaryData::file_png, BinaryData::file_pngSize, 60, 40, 2, false },
    { "LorvaneQ_About.png", BinaryData::LorvaneQ_About_png, BinaryData::LorvaneQ_About_pngSize, 800, 430, 1, true },
    { "preview.png", BinaryData::preview_png, BinaryData::preview_pngSize, 800, 430, 1, false },
    { "QZR_Icon.png", BinaryData::QZR_Icon_png, BinaryData::QZR_Icon_pngSize, 128, 128, 1, false },
};

// JUCE guesses the format from the bytes and returns an invalid Image when decoding fails, so
// every caller asserts isValid() before reading pixels.
juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

// The frame of a strip as the controls cut it: full width, height / frames rows.
juce::Image frameOf (const juce::Image& strip, int frames, int frame)
{
    // Integer division: knob_large gives 9700 / 97 = 100 rows per frame. A height that is not a
    // multiple would silently drop the trailing rows, which is why the first test also checks
    // divisibility.
    const auto height = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, frame * height, strip.getWidth(), height });
}

// Walks only a's area, so b must be at least as large. Frames cut from the same strip always have
// equal sizes.
bool sameFrames (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Plain mean of the red, green and blue values (0 to 255). Alpha is ignored, so callers filter on
// alpha separately.
float brightness (juce::Colour colour)
{
    return (float) (colour.getRed() + colour.getGreen() + colour.getBlue()) / 3.0f;
}

class PanelImages : public ::testing::TestWithParam<EmbeddedImage> {};

TEST_P (PanelImages, DecodeToTheSizeFramesAndTransparencyTheControlsExpect)
{
    const auto& expected = GetParam();
    const auto image = decode (expected.data, expected.size);

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), expected.width);
    EXPECT_EQ (image.getHeight(), expected.height);
    // Guards frameOf. With hit.png, 390 % 3 == 0 gives three 130-row frames.
    EXPECT_EQ (image.getHeight() % expected.frames, 0);
    EXPECT_EQ (image.hasAlphaChannel(), expected.alpha);

    // Every frame of a strip differs from the one before it.
    for (int frame = 1; frame < expected.frames; ++frame)
        EXPECT_FALSE (sameFrames (frameOf (image, expected.frames, frame - 1), frameOf (image, expected.frames, frame)))
            << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P (Embedded, PanelImages, ::testing::ValuesIn (embeddedImages),
                          [] (const auto& testInfo)
                          {
                              // gtest test names accept only letters, digits and underscores, so
                              // "knob_small.png" becomes "knob_small_png".
                              return juce::String (testInfo.param.name).replaceCharacter ('.', '_').toStdString();
                          });

// The knob caps are transparent around the cap, and the pointer (the brightest pixels)
// turns clockwise from about 7 o'clock in frame 0 through 12 in frame 48 to about 5
// o'clock in frame 96.
TEST (PanelImageContent, KnobPointersSweepClockwiseFromSevenToFiveOClock)
{
    // Both knob strips share 97 frames and square frames (6790 / 97 = 70 and 9700 / 97 = 100), so
    // the frame side can be taken from the width.
    for (const auto& [data, size] : { std::pair (BinaryData::knob_small_png, BinaryData::knob_small_pngSize),
                                      std::pair (BinaryData::knob_large_png, BinaryData::knob_large_pngSize) })
    {
        const auto strip = decode (data, size);
        ASSERT_TRUE (strip.isValid());
        const auto side = strip.getWidth();
        // Below any atan2 result in degrees (at least -180), so frame 0 always passes the
        // increasing check.
        auto previous = -1000.0;

        for (int frame = 0; frame < 97; ++frame)
        {
            const auto image = frameOf (strip, 97, frame);
            // Opposite corners of every frame must be fully transparent around the round cap.
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (side - 1, side - 1).getAlpha(), 0);

            double sumX = 0.0, sumY = 0.0;
            int count = 0;

            for (int y = 0; y < side; ++y)
            {
                for (int x = 0; x < side; ++x)
                {
                    const auto pixel = image.getPixelAt (x, y);

                    // Only nearly opaque, bright pixels count as the pointer. The darker cap body
                    // and the soft edges fall outside both thresholds.
                    if (pixel.getAlpha() > 200 && brightness (pixel) > 180.0f)
                    {
                        // Offsets are measured from the frame centre using pixel centres. With
                        // side 70, x = 34 contributes 34.5 - 35 = -0.5.
                        sumX += x + 0.5 - side * 0.5;
                        sumY += y + 0.5 - side * 0.5;
                        ++count;
                    }
                }
            }

            ASSERT_GT (count, 0) << "no pointer in frame " << frame;
            // y grows downward, so atan2(x, -y) yields 0 for straight up and +90 for pointing
            // right, with clockwise positive. It is applied to the pointer's centroid.
            const auto angle = juce::radiansToDegrees (std::atan2 (sumX / count, -sumY / count));
            // Expected angle for frame 0 is -150, for frame 48 it is -150 + 300 * 48 / 96 = 0, and
            // for frame 96 it is +150. The allowed error is 5 degrees.
            EXPECT_NEAR (angle, -150.0 + 300.0 * frame / 96.0, 5.0) << "frame " << frame << " of a " << side << " strip";
            // A strictly increasing angle works because the sweep stays within -150 to 150 and
            // never crosses the ±180 wrap.
            EXPECT_GT (angle, previous) << "frame " << frame;
            previous = angle;
        }
    }
}

// Frame k lights LED k, counted from the top.
TEST (PanelImageContent, EachLedFrameLightsItsOwnLedFromTheTop)
{
    const auto strip = decode (BinaryData::leds_png, BinaryData::leds_pngSize);
    ASSERT_TRUE (strip.isValid());

    for (int frame = 0; frame < 3; ++frame)
    {
        const auto image = frameOf (strip, 3, frame);
        // Each 100-row frame splits into 33-row bands. Row 99 belongs to no band and is never
        // summed.
        const auto third = image.getHeight() / 3;
        int brightest = -1;
        float best = -1.0f;

        for (int led = 0; led < 3; ++led)
        {
            float sum = 0.0f;

            for (int y = led * third; y < (led + 1) * third; ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    sum += brightness (image.getPixelAt (x, y));

            // Strict comparison means that on a tie the upper LED wins.
            if (sum > best)
            {
                best = sum;
                brightest = led;
            }
        }

        EXPECT_EQ (brightest, frame);
    }
}

// The opaque strips are drawn over the background of their place, so their corners
// show exactly the background there in every frame.
TEST (PanelImageContent, OpaqueStripsCarryTheBackgroundOfTheirPlace)
{
    const auto background = decode (BinaryData::background_png, BinaryData::background_pngSize);
    ASSERT_TRUE (background.isValid());

    // x and y give where the strip's top-left corner sits on the 800 x 430 background.
    struct Place { const char* name; const char* data; int size; int x, y, frames; };
    const Place places[] = {
        { "prev", BinaryData::prev_png, BinaryData::prev_pngSize, 501, 5, 2 },
        { "next", BinaryData::next_png, BinaryData::next_pngSize, 561, 5, 2 },
        { "write", BinaryData::write_png, BinaryData::write_pngSize, 501, 25, 2 },
        { "file", BinaryData::file_png, BinaryData::file_pngSize, 561, 25, 2 },
        { "routing", BinaryData::routing_png, BinaryData::routing_pngSize, 355, 313, 2 },
        { "leds", BinaryData::leds_png, BinaryData::leds_pngSize, 408, 313, 3 },
        { "hit", BinaryData::hit_png, BinaryData::hit_pngSize, 540, 300, 3 },
    };

    for (const auto& place : places)
    {
        const auto strip = decode (place.data, place.size);
        ASSERT_TRUE (strip.isValid()) << place.name;

        for (int frame = 0; frame < place.frames; ++frame)
        {
            const auto image = frameOf (strip, place.frames, frame);
            const auto right = image.getWidth() - 1, bottom = image.getHeight() - 1;

            // Only the four corners are compared. For prev, the bottom-right corner (59, 19) must
            // match background pixel (560, 24).
            for (const auto& [x, y] : { std::pair (0, 0), std::pair (right, 0), std::pair (0, bottom), std::pair (right, bottom) })
                EXPECT_EQ (image.getPixelAt (x, y), background.getPixelAt (place.x + x, place.y + y))
                    << place.name << " frame " << frame << " at " << x << ", " << y;
        }
    }
}

// The About picture leaves the editor visible around its card, which is translucent.
TEST (PanelImageContent, AboutPictureIsTransparentAroundATranslucentCard)
{
    const auto about = decode (BinaryData::LorvaneQ_About_png, BinaryData::LorvaneQ_About_pngSize);
    ASSERT_TRUE (about.isValid());

    // Sample points lie outside the card, near three different edges of the picture.
    EXPECT_EQ (about.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_EQ (about.getPixelAt (20, 420).getAlpha(), 0);
    EXPECT_EQ (about.getPixelAt (790, 200).getAlpha(), 0);

    // The card must be mostly opaque but not fully opaque, so the editor shows faintly through it.
    const auto card = about.getPixelAt (400, 390).getAlpha();
    EXPECT_GT (card, 150);
    EXPECT_LT (card, 255);
}

// The title picture is raw RGB, 320 x 240, on the game's background colour.
TEST (PanelImageContent, TitlePictureIsRawRgbOnTheGameBackground)
{
    // No header: exactly three bytes per pixel, 320 * 240 * 3 = 230400 bytes in total.
    ASSERT_EQ (BinaryData::title_picture_rgbSize, 320 * 240 * 3);
    const auto* bytes = reinterpret_cast<const unsigned char*> (BinaryData::title_picture_rgb);

    const auto pixel = [bytes] (int x, int y)
    {
        // Row-major order. Pixel (319, 100) starts at byte (100 * 320 + 319) * 3 = 96957.
        const auto* p = bytes + (y * 320 + x) * 3;
        // Packs the three bytes into one int with the first byte highest, matching the 0xRRGGBB
        // literals below.
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };

    // The four samples cover both top corners and both side edges at row 100.
    EXPECT_EQ (pixel (0, 0), 0x084438);
    EXPECT_EQ (pixel (319, 0), 0x084438);
    EXPECT_EQ (pixel (0, 100), 0x084438);
    EXPECT_EQ (pixel (319, 100), 0x084438);
}
} // namespace
