#pragma once

#include <cstdint>

namespace lorvaneq
{

// What the falling-blocks game draws on: a 320 x 240 display taking RGB565 colours.
// Every call draws at once and clips to the display; nothing outside it is touched.
class LcdSurface
{
public:
    static constexpr int width = 320;
    static constexpr int height = 240;

    virtual ~LcdSurface() = default;

    // Fills the rectangle, opaque, without anti-aliasing.
    virtual void fillRect (int x, int y, int rectWidth, int rectHeight, std::uint16_t colour565) = 0;
    // Height in pixels of the text that drawText draws.
    virtual void setTextSize (unsigned size) = 0;
    // Colour of the text that drawText draws.
    virtual void setTextColour565 (std::uint16_t colour565) = 0;
    // One line of text, its left edge at x and its baseline at y + text height - 2.
    virtual void drawText (const char* text, std::uint16_t x, std::uint16_t y) = 0;
};

} // namespace lorvaneq
