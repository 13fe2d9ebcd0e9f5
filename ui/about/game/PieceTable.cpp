#include "PieceTable.h"

namespace lorvaneq
{

const std::array<PieceShape, pieceCount> pieceTable {{
    { 1, 4, "1111", "1111", 1, 0x00F0F0 }, // I (top row unused)
    { 2, 3, "100",  "111",  3, 0x0000F0 }, // J
    { 2, 3, "001",  "111",  3, 0xF0A000 }, // L
    { 2, 2, "11",   "11",   0, 0xF0F000 }, // O
    { 2, 3, "011",  "110",  1, 0x00F000 }, // S
    { 2, 3, "010",  "111",  3, 0xA000F0 }, // T
    { 2, 3, "110",  "011",  1, 0xF00000 }, // Z
}};

namespace
{
    // Where pattern cell i of the top (bottom == false) or bottom row lands for a piece of
    // the given width anchored at (x, y).
    BoardPosition turnedCell (int rotation, bool bottom, int i, int width, int x, int y)
    {
        switch (rotation)
        {
            case 1:  return bottom ? BoardPosition { x, y + i }                     : BoardPosition { x + 1, y + i };
            case 2:  return bottom ? BoardPosition { x + width - 1 - i, y }         : BoardPosition { x + width - 1 - i, y + 1 };
            case 3:  return bottom ? BoardPosition { x + 1, y + width - 1 - i }     : BoardPosition { x, y + width - 1 - i };
            default: return bottom ? BoardPosition { x + i, y + 1 }                 : BoardPosition { x + i, y };
        }
    }
}

std::array<BoardPosition, 4> pieceCells (int piece, int rotation, int column, int row)
{
    const auto& shape = pieceTable[static_cast<std::size_t> (piece)];
    std::array<BoardPosition, 4> cells {};
    std::size_t count = 0;

    for (int i = 0; i < shape.columns; ++i)
    {
        if (shape.rows == 2 && shape.topRow[i] == '1')
            cells[count++] = turnedCell (rotation, false, i, shape.columns, column, row);

        if (shape.bottomRow[i] == '1')
            cells[count++] = turnedCell (rotation, true, i, shape.columns, column, row);
    }

    return cells;
}

} // namespace lorvaneq
