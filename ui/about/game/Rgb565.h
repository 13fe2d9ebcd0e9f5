#pragma once

#include <cstdint>

namespace lorvaneq
{

// 16-bit RGB565 colours as the game's little LCD takes them: bits 15..11 red, 10..5 green,
// 4..0 blue.
namespace rgb565
{
    // The game's colours.
    constexpr std::uint16_t background = 0x0A27; // dark teal, drawn as 0xFF084438
    constexpr std::uint16_t white      = 0xFFFF; // walls, cell highlights, text
    constexpr std::uint16_t grey       = 0x8C51; // cell shadows
    constexpr std::uint16_t red        = 0xF800; // "GAME OVER"
    constexpr std::uint16_t black      = 0x0000; // the "GAME OVER" band
}

// 0xRRGGBB to RGB565, by truncation: the low bits of each channel are dropped.
constexpr std::uint16_t rgb888To565 (int rgb) noexcept
{
    const auto red   = static_cast<std::uint32_t> ((rgb >> 16) & 0xff);
    const auto green = static_cast<std::uint32_t> ((rgb >> 8) & 0xff);
    const auto blue  = static_cast<std::uint32_t> (rgb & 0xff);
    return static_cast<std::uint16_t> (((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// RGB565 to opaque 0xAARRGGBB as the display shows it: each channel shifted up, the low
// bits left zero (0xFFFF becomes 0xFFF8FCF8, not white).
constexpr std::uint32_t rgb565ToArgb (std::uint16_t colour) noexcept
{
    const auto red   = static_cast<std::uint32_t> ((colour >> 11) & 0x1f) << 3;
    const auto green = static_cast<std::uint32_t> ((colour >> 5) & 0x3f) << 2;
    const auto blue  = static_cast<std::uint32_t> (colour & 0x1f) << 3;
    return 0xff000000u | (red << 16) | (green << 8) | blue;
}

} // namespace lorvaneq
