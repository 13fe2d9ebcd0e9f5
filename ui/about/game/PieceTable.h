#pragma once

#include <array>
#include <cstdint>

namespace lorvaneq
{

// One of the seven four-block pieces, as a pattern of at most two rows. Rotation r turns
// the pattern r quarter turns clockwise and puts the turned pattern's top-left corner on
// the anchor cell, so the bounding box stays at the anchor.
struct PieceShape
{
    std::int32_t rows;        // 1 or 2: with 1 only bottomRow counts
    std::int32_t columns;     // width of the masks in cells (2, 3 or 4)
    char topRow[5];           // '1' a block, '0' none, one character per column
    char bottomRow[5];
    std::int32_t maxRotation; // highest rotation the piece takes (0, 1 or 3)
    std::int32_t colour;      // 0xRRGGBB, drawn as its RGB565 truncation
};

constexpr int pieceCount = 7;

// Indexed by piece number: I, J, L, O, S, T, Z.
extern const std::array<PieceShape, pieceCount> pieceTable;

struct BoardPosition
{
    int column;
    int row;

    bool operator== (const BoardPosition& other) const noexcept { return column == other.column && row == other.row; }
};

// The four cells of a piece anchored at (column, row) in the given rotation, in the order
// the game visits them: for each pattern column the top-row cell before the bottom-row cell.
std::array<BoardPosition, 4> pieceCells (int piece, int rotation, int column, int row);

} // namespace lorvaneq
