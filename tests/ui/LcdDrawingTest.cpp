// The LCD's colours and the drawing calls on the shared frame buffer.

#include "about/LcdDrawing.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lorvaneq;

namespace
{
    std::uint32_t pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

    // Pixels in the area that differ from the colour.
    int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, std::uint32_t argb)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += pixel (image, x, y) != argb ? 1 : 0;
        return count;
    }

    constexpr std::uint32_t backgroundArgb = 0xff084438;
}

TEST (Rgb565, ExpandsWithoutBitReplicationAndTruncatesWhenPacking)
{
    struct Case { std::uint16_t rgb565; std::uint32_t argb; };
    for (const auto& c : std::vector<Case> { { 0x0A27, 0xFF084438 }, { 0xFFFF, 0xFFF8FCF8 }, { 0x8C51, 0xFF888888 },
                                              { 0xF800, 0xFFF80000 }, { 0x0000, 0xFF000000 }, { 0x07E0, 0xFF00FC00 },
                                              { 0x001F, 0xFF0000F8 } })
        EXPECT_EQ (rgb565ToArgb (c.rgb565), c.argb) << std::hex << c.rgb565;

    struct Packing { int rgb; std::uint16_t rgb565; };
    for (const auto& c : std::vector<Packing> { { 0x00F0F0, 0x079E }, { 0x0000F0, 0x001E }, { 0xF0A000, 0xF500 },
                                                 { 0xF0F000, 0xF780 }, { 0x00F000, 0x0780 }, { 0xA000F0, 0xA01E },
                                                 { 0xF00000, 0xF000 }, { 0x084438, 0x0A27 }, { 0xFFFFFF, 0xFFFF },
                                                 { 0x070307, 0x0000 } })
        EXPECT_EQ (rgb888To565 (c.rgb), c.rgb565) << std::hex << c.rgb;
}

TEST (LcdFrameBuffer, IsSharedWhileHeldAndGoneWithItsLastHolder)
{
    ASSERT_FALSE (currentLcdFrameBuffer().isValid());

    auto first = acquireLcdFrameBuffer();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getWidth(), 320);
    EXPECT_EQ (first->getHeight(), 240);
    EXPECT_EQ (first->getFormat(), juce::Image::RGB);
    EXPECT_EQ (pixel (*first, 100, 100), 0xff000000u);

    lcdFillRect (10, 10, 5, 5, 0xF800);
    auto second = acquireLcdFrameBuffer();
    EXPECT_EQ (second, first);
    first.reset();
    EXPECT_EQ (pixel (currentLcdFrameBuffer(), 12, 12), 0xfff80000u);

    second.reset();
    EXPECT_FALSE (currentLcdFrameBuffer().isValid());

    // With no buffer the drawing calls draw nothing, and a new buffer starts black.
    lcdFillRect (0, 0, 320, 240, 0xFFFF);
    lcdSetTextSize (16);
    lcdDrawText ("x", 0, 0);
    lcdDrawTitlePicture();
    auto fresh = acquireLcdFrameBuffer();
    EXPECT_EQ (pixelsOtherThan (*fresh, fresh->getBounds(), 0xff000000u), 0);
}

TEST (LcdFrameBuffer, RectanglesAreClippedToTheBuffer)
{
    auto buffer = acquireLcdFrameBuffer();
    lcdFillRect (0, 0, 320, 240, 0x0000);

    // The game's preview area reaches x 331; cells in row -1 lie above the buffer.
    lcdFillRect (192, 0, 140, 48, 0x0A27);
    lcdFillRect (84, -12, 12, 12, 0xFFFF);
    lcdFillRect (-5, 100, 10, 10, 0xFFFF);

    EXPECT_EQ (pixel (*buffer, 192, 0), backgroundArgb);
    EXPECT_EQ (pixel (*buffer, 319, 47), backgroundArgb);
    EXPECT_EQ (pixel (*buffer, 191, 0), 0xff000000u);
    EXPECT_EQ (pixel (*buffer, 319, 48), 0xff000000u);
    EXPECT_EQ (pixelsOtherThan (*buffer, { 0, 0, 192, 100 }, 0xff000000u), 0);
    EXPECT_EQ (pixelsOtherThan (*buffer, { 0, 100, 5, 10 }, 0xfff8fcf8u), 0);
    EXPECT_EQ (pixel (*buffer, 5, 100), 0xff000000u);
}

TEST (LcdFrameBuffer, TextIsOneMonospacedLineOnItsBaselineInTheTextColour)
{
    auto buffer = acquireLcdFrameBuffer();
    lcdFillRect (0, 0, 320, 240, 0x0A27);

    lcdSetTextColour565 (0xFFFF);
    lcdSetTextSize (16);
    lcdDrawText ("Score: 0", 216, 72);

    // The line sits between y 72 and its baseline at 72 + 16 - 2 = 86, from x 216.
    const auto outside = pixelsOtherThan (*buffer, buffer->getBounds(), backgroundArgb)
                       - pixelsOtherThan (*buffer, { 216, 72, 104, 16 }, backgroundArgb);
    EXPECT_EQ (outside, 0);
    EXPECT_GT (pixelsOtherThan (*buffer, { 216, 72, 16, 16 }, backgroundArgb), 10);   // "S"
    // Eight characters of one width: the last one ("0") begins beyond x 216 + 7 x 8.
    EXPECT_GT (pixelsOtherThan (*buffer, { 216 + 7 * 8 + 4, 72, 30, 16 }, backgroundArgb), 10);

    bool textColourFound = false;
    for (int y = 72; y < 88; ++y)
        for (int x = 216; x < 320; ++x)
            textColourFound = textColourFound || pixel (*buffer, x, y) == 0xfff8fcf8u;
    EXPECT_TRUE (textColourFound);

    // A larger size draws taller glyphs: "GAME OVER" at 32 reaches well below y 20 + 16.
    lcdFillRect (0, 0, 320, 240, 0x0A27);
    lcdSetTextColour565 (0xF800);
    lcdSetTextSize (32);
    lcdDrawText ("GAME OVER", 82, 20);
    EXPECT_GT (pixelsOtherThan (*buffer, { 82, 40, 238, 10 }, backgroundArgb), 20);
    EXPECT_EQ (pixelsOtherThan (*buffer, { 0, 0, 320, 20 }, backgroundArgb), 0);
    EXPECT_EQ (pixelsOtherThan (*buffer, { 0, 52, 320, 188 }, backgroundArgb), 0);

    // Size 0 draws with a font a tenth of a pixel high: nothing to see, nothing broken.
    lcdFillRect (0, 0, 320, 240, 0x0A27);
    lcdSetTextSize (0);
    lcdDrawText ("GAME OVER", 10, 10);
    EXPECT_EQ (pixelsOtherThan (*buffer, buffer->getBounds(), backgroundArgb), 0);
}

TEST (LcdFrameBuffer, PicturesAreCopiedPixelForPixel)
{
    auto buffer = acquireLcdFrameBuffer();

    std::vector<std::uint8_t> picture (320 * 240 * 3);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            for (int channel = 0; channel < 3; ++channel)
                picture[static_cast<std::size_t> (3 * (y * 320 + x) + channel)] = static_cast<std::uint8_t> (channel == 0 ? x : channel == 1 ? y : x + y);

    lcdDrawRawPicture (picture.data(), picture.size());
    EXPECT_EQ (pixel (*buffer, 0, 0), 0xff000000u);
    EXPECT_EQ (pixel (*buffer, 200, 100), 0xffc8642cu);
    EXPECT_EQ (pixel (*buffer, 319, 239), 0xff3fef2eu);

    // A picture of the wrong size leaves the game's background instead.
    lcdDrawRawPicture (picture.data(), picture.size() - 1);
    EXPECT_EQ (pixelsOtherThan (*buffer, buffer->getBounds(), backgroundArgb), 0);

    // The title picture is built in, 320 x 240 x 3 bytes, and is what the buffer shows.
    ASSERT_EQ (BinaryData::title_picture_rgbSize, 320 * 240 * 3);
    lcdDrawTitlePicture();
    const auto* title = reinterpret_cast<const std::uint8_t*> (BinaryData::title_picture_rgb);
    for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 0, 0 }, { 160, 120 }, { 319, 239 }, { 37, 201 } })
    {
        const auto* rgb = title + 3 * (y * 320 + x);
        EXPECT_EQ (pixel (*buffer, x, y), juce::Colour (rgb[0], rgb[1], rgb[2]).getARGB()) << x << ", " << y;
    }
}
