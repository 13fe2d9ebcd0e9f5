#pragma once

#include "LcdSurface.h"
#include "PieceTable.h"
#include "RandomSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lorvaneq
{

// The rules of the hidden falling-blocks game: a well of 16 x 20 cells of 12 x 12 pixels
// (walls in columns 0 and 15 and in row 19), the next piece beside it, the score under that.
// One frame is one tick; the game draws every change at once on its surface.
//
// The surface and the random source are the caller's and must outlive the game. Every
// call comes from one thread.
class EasterEggGame
{
public:
    static constexpr int columns = 16;
    static constexpr int rows = 20;
    static constexpr int cellSize = 12;
    static constexpr int startInterval = 25;   // frames between steps at the start of a game
    static constexpr int fastDropInterval = 2; // frames to the next step after a fast drop

    struct Cell
    {
        bool occupied = false;
        std::int32_t colour565 = 0; // of a settled block; never read for walls
    };

    struct State
    {
        bool running = false;
        std::int32_t frameCounter = 0;   // frames since the last step
        std::int32_t baseInterval = 0;   // frames between steps at the current speed
        std::int32_t dropInterval = 0;   // frames the next step waits for
        std::int32_t score = 0;
        std::int32_t currentPiece = 0, nextPiece = 0;
        std::int32_t column = 0, row = 0, rotation = 0;                         // the falling piece
        std::int32_t previousColumn = 0, previousRow = 0, previousRotation = 0; // where it was last drawn
        bool landed = false;      // the last test of the falling piece found it blocked
        bool needsRedraw = false; // a move or rotation was accepted and is not drawn yet
        std::vector<std::int32_t> pieceBag; // piece numbers still to be dealt
    };

    EasterEggGame (LcdSurface& surfaceToDrawOn, RandomSource& randomSource);

    // Up arrow or space: starts a game when none runs, else tries the next rotation.
    void rotatePiece();
    // Left (-1) or right (+1): tries a sideways move of the falling piece.
    void movePiece (int dx);
    // Down arrow: the next step comes within two frames.
    void requestFastDrop();
    // One frame of a running game.
    void tick();
    // Ends the game in progress without touching the board or the display.
    void stop() noexcept { state.running = false; }

    // Puts a settled block into the playfield and draws it, as if a piece had left it
    // there: for setting up positions. Cells outside the playfield are left alone.
    void placeBlock (int column, int row, std::uint16_t colour565);

    bool isRunning() const noexcept { return state.running; }
    const State& getState() const noexcept { return state; }
    // Cells outside the board read as blocked walls below and beside it, free above it.
    Cell cellAt (int column, int row) const noexcept;
    // Whether a piece at this place would overlap a wall or a settled block.
    bool isBlocked (int piece, int rotation, int column, int row) const;

private:
    void startGame();
    bool applyPiece (int piece, int rotation, int column, int row, bool draw, bool test, bool place, bool erase);
    void drawCell (int column, int row, std::uint16_t colour565);
    void dropPiece (bool step);
    void spawnPiece();
    void clearFullRows();
    void drawScore();
    void drawGameOver();
    void refillPieceBag();
    int takePieceFromBag();

    static bool isInside (int column, int row) noexcept { return column >= 0 && column < columns && row >= 0 && row < rows; }
    Cell& boardCell (int column, int row) noexcept { return board[static_cast<std::size_t> (column * rows + row)]; }

    LcdSurface& surface;
    RandomSource& random;
    State state;
    std::array<Cell, columns * rows> board {}; // column after column: cell (c, r) is c * rows + r
};

} // namespace lorvaneq
