#pragma once

// Fixtures for the game's rules without a window: a surface that keeps the display's
// pixels as RGB565 values and records the text drawn on it, and a random source that
// deals the pieces a test asks for.

#include "about/game/EasterEggGame.h"
#include "about/game/Rgb565.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using namespace lorvaneq;

class PixelSurface final : public LcdSurface
{
public:
    struct Text
    {
        std::string text;
        int x, y;
        unsigned size;
        std::uint16_t colour;
    };

    void fillRect (int x, int y, int rectWidth, int rectHeight, std::uint16_t colour565) override
    {
        for (int row = std::max (y, 0); row < std::min (y + rectHeight, height); ++row)
            for (int column = std::max (x, 0); column < std::min (x + rectWidth, width); ++column)
                pixels[static_cast<std::size_t> (row * width + column)] = colour565;
    }

    void setTextSize (unsigned size) override { textSize = size; }
    void setTextColour565 (std::uint16_t colour565) override { textColour = colour565; }
    void drawText (const char* text, std::uint16_t x, std::uint16_t y) override { texts.push_back ({ text, x, y, textSize, textColour }); }

    std::uint16_t at (int x, int y) const { return pixels[static_cast<std::size_t> (y * width + x)]; }
    // The middle of a board cell, away from its bevel.
    std::uint16_t cellColour (int column, int row) const { return at (12 * column + 6, 12 * row + 6); }

    std::array<std::uint16_t, width * height> pixels {};
    std::vector<Text> texts;
    unsigned textSize = 0;
    std::uint16_t textColour = 0;
};

// Deals the wanted pieces in order, picking each out of the game's bag; once the list is
// empty it deals the first entry of the bag.
class DealtPieces final : public RandomSource
{
public:
    const EasterEggGame* game = nullptr;
    std::deque<int> wanted;
    std::vector<int> counts; // the bag size at every draw

    int drawIndex (int count) override
    {
        counts.push_back (count);

        if (wanted.empty())
            return 0;

        const auto& bag = game->getState().pieceBag;
        const auto found = std::find (bag.begin(), bag.end(), wanted.front());
        wanted.pop_front();
        return found == bag.end() ? 0 : static_cast<int> (found - bag.begin());
    }
};

enum Piece { I, J, L, O, S, T, Z };

// A game on a pixel surface with chosen pieces.
struct GameFixture : ::testing::Test
{
    PixelSurface surface;
    DealtPieces dealer;
    EasterEggGame game { surface, dealer };

    GameFixture() { dealer.game = &game; }

    const EasterEggGame::State& state() const { return game.getState(); }

    // Starts a game whose first pieces are these (the first falls, the second waits in
    // the preview, and so on).
    void start (const std::vector<int>& pieces)
    {
        dealer.wanted.assign (pieces.begin(), pieces.end());
        game.rotatePiece();
        ASSERT_TRUE (game.isRunning());
    }

    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            game.tick();
    }

    // Turns the falling piece to the rotation, moves it to the column and lets it fall
    // fast until it settles (the next piece is dealt), as a player holding the down key.
    void place (int rotation, int column)
    {
        for (int turn = 0; turn < 4 && state().rotation != rotation; ++turn)
            game.rotatePiece();

        ASSERT_EQ (state().rotation, rotation) << "the turn was refused";

        while (state().column != column)
        {
            const auto before = state().column;
            game.movePiece (column < state().column ? -1 : +1);
            ASSERT_NE (state().column, before) << "the move to column " << column << " was refused";
        }

        const auto pieceBefore = state().currentPiece;
        const auto bagBefore = state().pieceBag.size();

        for (int frame = 0; frame < 200 && game.isRunning(); ++frame)
        {
            game.requestFastDrop();
            game.tick();

            if (state().pieceBag.size() != bagBefore || state().currentPiece != pieceBefore)
                return;
        }

        ASSERT_TRUE (! game.isRunning()) << "the piece never settled";
    }

    // Settled blocks in the rows from firstRow down, '#' for a block, one character per
    // playfield column (1..14).
    void blocks (int firstRow, const std::vector<std::string>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t column = 0; column < rows[i].size(); ++column)
                if (rows[i][column] == '#')
                    game.placeBlock (static_cast<int> (column) + 1, firstRow + static_cast<int> (i), blockColour);
    }

    static constexpr std::uint16_t blockColour = 0x841F;

    bool occupied (int column, int row) const { return game.cellAt (column, row).occupied; }

    // The board's playfield as text, rows 0..18, '#' for a block.
    std::vector<std::string> playfield() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < EasterEggGame::rows - 1; ++row)
        {
            std::string line;
            for (int column = 1; column < EasterEggGame::columns - 1; ++column)
                line += occupied (column, row) ? '#' : '.';
            rows.push_back (line);
        }
        return rows;
    }
};
