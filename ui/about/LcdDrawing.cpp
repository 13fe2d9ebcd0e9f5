/*
 * Keeps the process's one LCD frame buffer behind a weak pointer, so the buffer exists only while
 * some holder keeps a shared pointer to it. Each drawing call looks the buffer up afresh and
 * returns at once when there is none. Text size and colour are kept in file-level state between
 * calls. LcdFrameBufferSurface passes the game's surface calls straight on to the free functions.
 */
#include "LcdDrawing.h"

#include "BinaryData.h"

namespace lorvaneq
{

namespace
{
    std::weak_ptr<juce::Image>& sharedFrameBuffer()
    {
        static std::weak_ptr<juce::Image> buffer;
        return buffer;
    }

    // The text state, like the buffer one per process.
    std::uint32_t lcdTextSize = 0;
    std::uint32_t lcdTextColour = 0;
}

std::shared_ptr<juce::Image> acquireLcdFrameBuffer()
{
    if (auto buffer = sharedFrameBuffer().lock())
        return buffer;

    auto buffer = std::make_shared<juce::Image> (juce::Image::RGB, LcdSurface::width, LcdSurface::height, true);
    // Only a weak reference is kept here, so the buffer dies with its last holder and the next
    // acquire clears a fresh one to black.
    sharedFrameBuffer() = buffer;
    return buffer;
}

juce::Image currentLcdFrameBuffer()
{
    // The returned juce::Image shares its pixels with the held one, so drawing through it changes
    // what the simulators show.
    if (auto buffer = sharedFrameBuffer().lock())
        return *buffer;

    return {};
}

void lcdFillRect (int x, int y, int width, int height, std::uint16_t colour565)
{
    auto buffer = currentLcdFrameBuffer();
    if (! buffer.isValid())
        return;

    juce::Graphics g (buffer);
    g.setColour (juce::Colour (rgb565ToArgb (colour565)));
    g.fillRect (juce::Rectangle<int> (x, y, width, height));
}

void lcdSetTextSize (unsigned size)
{
    lcdTextSize = size;
}

void lcdSetTextColour565 (std::uint16_t colour565)
{
    lcdTextColour = rgb565ToArgb (colour565);
}

void lcdDrawText (const char* text, std::uint16_t x, std::uint16_t y)
{
    auto buffer = currentLcdFrameBuffer();
    if (! buffer.isValid() || text == nullptr)
        return;

    // A size of 0 becomes a 0.1-pixel font rather than an invalid height.
    const auto height = juce::jlimit (0.1f, 10000.0f, static_cast<float> (lcdTextSize));
    const juce::Font font (juce::Font::getDefaultMonospacedFontName(), "Regular", height);

    juce::Graphics g (buffer);
    g.setColour (juce::Colour (lcdTextColour));
    g.setFont (font);
    // With size 16 and y = 72, the font height of 16 gives a baseline at 72 + 16 - 2 = 86.
    const auto baseline = static_cast<int> (static_cast<float> (y) + font.getHeight() - 2.0f);
    g.drawSingleLineText (juce::String::fromUTF8 (text), x, baseline, juce::Justification::left);
}

void lcdDrawRawPicture (const void* rgbBytes, std::size_t size)
{
    auto buffer = currentLcdFrameBuffer();
    if (! buffer.isValid())
        return;

    constexpr auto pictureSize = static_cast<std::size_t> (LcdSurface::width * LcdSurface::height * 3);

    if (rgbBytes == nullptr || size != pictureSize)
    {
        lcdFillRect (0, 0, LcdSurface::width, LcdSurface::height, rgb565::background);
        return;
    }

    const auto* bytes = static_cast<const std::uint8_t*> (rgbBytes);
    juce::Image::BitmapData pixels (buffer, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < LcdSurface::height; ++y)
    {
        for (int x = 0; x < LcdSurface::width; ++x)
        {
            // Pixel (x, y) starts at byte 3 × (320y + x), so pixel (1, 1) starts at byte 963.
            const auto* rgb = bytes + 3 * (y * LcdSurface::width + x);
            pixels.setPixelColour (x, y, juce::Colour (rgb[0], rgb[1], rgb[2]));
        }
    }
}

void lcdDrawTitlePicture()
{
    lcdDrawRawPicture (BinaryData::title_picture_rgb, static_cast<std::size_t> (BinaryData::title_picture_rgbSize));
}

void LcdFrameBufferSurface::fillRect (int x, int y, int rectWidth, int rectHeight, std::uint16_t colour565)
{
    lcdFillRect (x, y, rectWidth, rectHeight, colour565);
}

void LcdFrameBufferSurface::setTextSize (unsigned size)
{
    lcdSetTextSize (size);
}

void LcdFrameBufferSurface::setTextColour565 (std::uint16_t colour565)
{
    lcdSetTextColour565 (colour565);
}

void LcdFrameBufferSurface::drawText (const char* text, std::uint16_t x, std::uint16_t y)
{
    lcdDrawText (text, x, y);
}

} // namespace lorvaneq
