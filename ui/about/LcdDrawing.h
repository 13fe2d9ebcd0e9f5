#pragma once

#include "about/game/LcdSurface.h"
#include "about/game/Rgb565.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>

namespace lorvaneq
{

// The hidden game's display: one 320 x 240 frame buffer per process (a juce::Image in
// RGB format), shared by every LCD_Simulator that shows it, with the drawing calls the
// game makes. Message thread only.

// The shared frame buffer. The first call while nobody holds it makes a new one, cleared
// to black; later calls share it. It lives until the last holder lets it go.
std::shared_ptr<juce::Image> acquireLcdFrameBuffer();

// The shared frame buffer, or a null image when nobody holds one.
juce::Image currentLcdFrameBuffer();

// The drawing calls, all in RGB565 colours. Each draws at once into the shared frame
// buffer, clipped to it, and does nothing while there is none.
void lcdFillRect (int x, int y, int width, int height, std::uint16_t colour565);
void lcdSetTextSize (unsigned size);
void lcdSetTextColour565 (std::uint16_t colour565);
// One line in the default monospaced typeface, lcdSetTextSize pixels high (at least 0.1),
// left edge at x, baseline at y + height - 2.
void lcdDrawText (const char* text, std::uint16_t x, std::uint16_t y);
// Copies the title picture (raw 320 x 240 RGB) over the whole buffer.
void lcdDrawTitlePicture();
// Copies a raw picture of 320 x 240 pixels, 3 bytes each (red, green, blue), rows from
// the top, over the whole buffer. A picture of any other size draws the game's background.
void lcdDrawRawPicture (const void* rgbBytes, std::size_t size);

// The game's surface: forwards every call to the drawing calls above.
class LcdFrameBufferSurface final : public LcdSurface
{
public:
    void fillRect (int x, int y, int rectWidth, int rectHeight, std::uint16_t colour565) override;
    void setTextSize (unsigned size) override;
    void setTextColour565 (std::uint16_t colour565) override;
    void drawText (const char* text, std::uint16_t x, std::uint16_t y) override;
};

} // namespace lorvaneq
