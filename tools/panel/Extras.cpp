// The About picture, the application icon and the hidden game's title picture.

#include "PanelArt.h"

namespace panelart
{
namespace
{
    using juce::Rectangle;

    //==============================================================================
    // The title picture's block letters: 6 x 7 cells with doubled upright strokes ('-' is 3
    // wide), so the name reads bold at the game's size.
    struct Glyph
    {
        // The glyph is looked up by order in the table, not by this character; the only place it
        // is read is the test for '-', which turns that glyph white and keeps it from using a
        // piece colour.
        char letter;
        // Seven rows of equal length, where 'X' marks a filled cell; the width of row 0 is taken
        // as the glyph's column count.
        std::array<const char*, 7> rows;
    };

    // Glyphs are drawn left to right in this order, so their order spells the title.
    const std::array<Glyph, 9> titleGlyphs { {
        { 'L', { "XX....", "XX....", "XX....", "XX....", "XX....", "XX....", "XXXXXX" } },
        { 'O', { ".XXXX.", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", ".XXXX." } },
        { 'R', { "XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX.XX.", "XX..XX", "XX..XX" } },
        { 'V', { "XX..XX", "XX..XX", "XX..XX", "XX..XX", ".XXXX.", ".XXXX.", "..XX.." } },
        { 'A', { ".XXXX.", "XX..XX", "XX..XX", "XXXXXX", "XX..XX", "XX..XX", "XX..XX" } },
        { 'N', { "XX..XX", "XXX.XX", "XXX.XX", "XXXXXX", "XX.XXX", "XX.XXX", "XX..XX" } },
        { 'E', { "XXXXXX", "XX....", "XX....", "XXXXX.", "XX....", "XX....", "XXXXXX" } },
        { '-', { "...", "...", "...", "XXX", "...", "...", "..." } },
        { 'Q', { ".XXXX.", "XX..XX", "XX..XX", "XX..XX", "XX.XXX", ".XXXX.", "....XX" } },
    } };

    // The game's piece colours, as the game draws them (RGB565, expanded).
    juce::Colour gameColour (juce::uint32 rgb)
    {
        // Keeps the top 5, 6 and 5 bits of the red, green and blue bytes, then shifts them back
        // up, so the low bits are lost: 0xFFFFFF becomes (248, 252, 248), while 0xF0A000 gives
        // (240, 160, 0) unchanged.
        const auto r5 = (rgb >> 19) & 0x1f, g6 = (rgb >> 10) & 0x3f, b5 = (rgb >> 3) & 0x1f;
        return juce::Colour ((juce::uint8) (r5 << 3), (juce::uint8) (g6 << 2), (juce::uint8) (b5 << 3));
    }

    // The index order matches pieceOf below: I, J, L, O, S, T, Z give 0 to 6.
    const std::array<juce::uint32, 7> pieceColours { 0x00F0F0, 0x0000F0, 0xF0A000, 0xF0F000, 0x00F000, 0xA000F0, 0xF00000 };

    // One block: its colour with a lighter top-left and a darker bottom-right edge, the
    // way the game draws its cells (there in white and grey).
    void drawBlock (juce::Graphics& g, Rectangle<int> cell, juce::Colour colour, juce::Colour light, juce::Colour dark)
    {
        // The fill goes first, then the edges on top. The light edges take the top row and left
        // column, and the dark edges start one pixel in, so the two never overlap: in a 5-pixel
        // cell each edge is 4 pixels long.
        g.setColour (colour);
        g.fillRect (cell);
        g.setColour (light);
        g.fillRect (cell.getX(), cell.getY(), cell.getWidth() - 1, 1);
        g.fillRect (cell.getX(), cell.getY(), 1, cell.getHeight() - 1);
        g.setColour (dark);
        g.fillRect (cell.getX() + 1, cell.getBottom() - 1, cell.getWidth() - 1, 1);
        g.fillRect (cell.getRight() - 1, cell.getY() + 1, 1, cell.getHeight() - 1);
    }

    // Uses fixed edge colours passed through gameColour, so the floor's cells get the same
    // 565-reduced shades as the game.
    void drawGameCell (juce::Graphics& g, Rectangle<int> cell, juce::Colour colour)
    {
        drawBlock (g, cell, colour, gameColour (0xFFFFFF), gameColour (0x888888));
    }

    // Edges come from the letter's own colour, so each letter keeps its hue with a brighter rim
    // and a darker shade.
    void drawLetterCell (juce::Graphics& g, Rectangle<int> cell, juce::Colour colour)
    {
        drawBlock (g, cell, colour, colour.brighter (0.5f), colour.darker (0.6f));
    }
}

juce::Image drawAboutPicture()
{
    // ARGB cleared to transparent, so only the card and the corner mark are opaque.
    juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);

    const Rectangle<float> card { 40.0f, 30.0f, 720.0f, 370.0f };
    // Alpha 204 of 255 is 80 % opacity, so whatever lies behind the picture shows faintly through
    // the card.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 204));
    g.fillRoundedRectangle (card, 12.0f);
    g.setColour (colours::frameLine.withAlpha (0.8f));
    g.drawRoundedRectangle (card.reduced (0.5f), 12.0f, 1.0f);

    // Product logo.
    drawProductBadge (g, { 84.0f, 66.0f, 72.0f, 72.0f });
    const auto nameFont = sansBold (52.0f);
    drawCaption (g, "Lorvane", { 178.0f, 60.0f, 400.0f, 56.0f }, nameFont, colours::caption, juce::Justification::centredLeft);
    // The suffix starts at x = 178 plus the measured width of the name in the same font, so the
    // two read as one word in two colours.
    drawCaption (g, "-Q", { 178.0f + nameFont.getStringWidthFloat ("Lorvane"), 60.0f, 100.0f, 56.0f }, nameFont,
                 colours::spring, juce::Justification::centredLeft);
    drawCaption (g, "SPRING  &  DIGITAL REVERB", { 181.0f, 114.0f, 400.0f, 20.0f },
                 condensed (15.0f).withExtraKerningFactor (0.16f), colours::quiet, juce::Justification::centredLeft);

    g.setColour (colours::frameLine);
    g.fillRect (84.0f, 166.0f, 632.0f, 1.0f);

    // Credits.
    const char* credits[] = {
        "A spring tank and a digital room, in series or side by side.",
        "Design, sound and artwork by PalisanderAcoustic.",
        "Made with the JUCE framework.",
        "VST is a trademark of Steinberg Media Technologies GmbH.",
    };

    // Lines sit 26 pixels apart at y = 186, 212, 238 and 264.
    auto y = 186.0f;
    for (auto* line : credits)
    {
        drawCaption (g, line, { 84.0f, y, 460.0f, 20.0f }, sans (14.0f), colours::caption.withAlpha (0.85f),
                     juce::Justification::centredLeft);
        y += 26.0f;
    }

    // Maker logo.
    drawCaption (g, "PALISANDER", { 516.0f, 300.0f, 200.0f, 26.0f },
                 condensedBold (24.0f).withExtraKerningFactor (0.1f), colours::caption, juce::Justification::centredRight);
    drawCaption (g, "ACOUSTIC", { 516.0f, 326.0f, 200.0f, 18.0f },
                 condensed (15.0f).withExtraKerningFactor (0.4f), colours::quiet, juce::Justification::centredRight);
    drawCaption (g, juce::CharPointer_UTF8 ("\xc2\xa9 PalisanderAcoustic. All rights reserved."), { 84.0f, 330.0f, 400.0f, 16.0f },
                 sans (11.0f), colours::quiet, juce::Justification::centredLeft);

    // The mark in the bottom right corner: four yellow squares.
    for (int i = 0; i < 4; ++i)
    {
        // i % 2 picks the column and i / 2 the row, on a 9-pixel pitch with 7-pixel squares,
        // giving corners at (782, 412), (791, 412), (782, 421) and (791, 421); the last square
        // ends at (798, 428), inside 800 x 430.
        const auto x = 782.0f + 9.0f * (float) (i % 2), y0 = 412.0f + 9.0f * (float) (i / 2);
        // Square 1, the top right one, is drawn stronger than the other three.
        g.setColour (juce::Colour (0xffffd23c).withAlpha (i == 1 ? 0.9f : 0.55f));
        g.fillRect (x, y0, 7.0f, 7.0f);
    }

    return image;
}

juce::Image drawIcon()
{
    // 128 x 128 RGB, since the gradient fills every pixel.
    juce::Image image (juce::Image::RGB, 128, 128, true);
    juce::Graphics g (image);
    g.setGradientFill ({ colours::panelTop, 0.0f, 0.0f, colours::panelBottom.darker (0.3f), 0.0f, 128.0f, false });
    g.fillAll();
    // At 104 pixels the badge is not "small" (under 60), so it gets five coil turns.
    drawProductBadge (g, { 12.0f, 12.0f, 104.0f, 104.0f });
    return image;
}

juce::Image drawTitlePicture()
{
    juce::Image image (juce::Image::RGB, 320, 240, true);
    juce::Graphics g (image);
    g.fillAll (colours::gameBack);

    // The name in blocks, one piece colour per letter.
    constexpr int cell = 5, gap = 1;
    // Each glyph adds its columns plus a one-cell gap, and the last gap is taken off: eight 6-wide
    // letters and the 3-wide '-' give (51 + 9) × 5 − 5 = 295 pixels.
    int width = 0;
    for (const auto& glyph : titleGlyphs)
        width += (int) std::strlen (glyph.rows[0]) * cell + gap * cell;
    width -= gap * cell;

    // (320 − 295) / 2 rounds down to 12, and with 7 rows of 5 pixels the letters span y = 58 to
    // 93.
    const auto left = (320 - width) / 2;
    const auto top = 58;

    // Calls draw (cell rectangle, letter colour) for every block of the name.
    const auto forEachBlock = [&] (auto&& draw)
    {
        auto x = left;
        int colourIndex = 0;

        for (const auto& glyph : titleGlyphs)
        {
            const auto columns = (int) std::strlen (glyph.rows[0]);
            // colourIndex only counts lettered glyphs, so the ninth glyph, which is the eighth
            // letter, wraps to piece colour 0.
            const auto colour = glyph.letter == '-' ? gameColour (0xFFFFFF)
                                                    : gameColour (pieceColours[(size_t) (colourIndex++ % 7)]);

            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < columns; ++column)
                    if (glyph.rows[(size_t) row][column] == 'X')
                        draw (Rectangle<int> { x + column * cell, top + row * cell, cell, cell }, colour);

            // Advances 35 pixels after a 6-wide letter and 20 after the '-'.
            x += (columns + gap) * cell;
        }
    };

    // A shadow beneath the letters, then the letters.
    g.setColour (juce::Colour (0xff03241d));
    // The shadow is drawn first, for every block and in one colour, offset by (2, 3), so the
    // letters drawn next cover it wherever they overlap.
    forEachBlock ([&] (Rectangle<int> block, juce::Colour) { g.fillRect (block.translated (2, 3)); });
    forEachBlock ([&] (Rectangle<int> block, juce::Colour colour) { drawLetterCell (g, block, colour); });

    const auto white = gameColour (0xFFFFFF);
    drawCaption (g, "SPRING  &  DIGITAL REVERB", { 0.0f, 108.0f, 320.0f, 14.0f },
                 condensedBold (11.0f).withExtraKerningFactor (0.2f), gameColour (0xF0A000));
    drawCaption (g, "PRESS UP OR SPACE TO PLAY", { 0.0f, 150.0f, 320.0f, 14.0f },
                 condensedBold (11.0f).withExtraKerningFactor (0.12f), white);
    drawCaption (g, "LEFT / RIGHT MOVE    DOWN DROPS", { 0.0f, 166.0f, 320.0f, 12.0f },
                 condensed (9.5f).withExtraKerningFactor (0.1f), gameColour (0x888888).brighter (0.4f));

    // A settled floor of pieces in the game's own 12-pixel cells, with a gap to fill.
    const char* floor[] = { "IIIIJ.OOTTTSSZZLLLLJJIII.ZZSSLL", "ZZLLJJJOO.TSSIIIIJLLLOOTTT.ZZSS" };
    // Any other character, such as '.', gives −1 and leaves a gap in the floor.
    const auto pieceOf = [] (char c) -> int
    {
        switch (c)
        {
            case 'I': return 0; case 'J': return 1; case 'L': return 2; case 'O': return 3;
            case 'S': return 4; case 'T': return 5; case 'Z': return 6; default: return -1;
        }
    };

    // Only the first 27 characters of each row are read. The 12-pixel rows fill y = 216 to 240,
    // and the last column starts at x = 312, running 4 pixels past the 320-wide image.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 27; ++column)
            if (const auto piece = pieceOf (floor[row][column]); piece >= 0)
                drawGameCell (g, { column * 12, 216 + row * 12, 12, 12 }, gameColour (pieceColours[(size_t) piece]));

    return image;
}
} // namespace panelart
