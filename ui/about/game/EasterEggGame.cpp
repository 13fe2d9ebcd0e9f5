/*
 * Runs a falling-blocks game on a grid whose outer columns and bottom row are walls, drawing each
 * change straight onto an LcdSurface. The key handlers only change the piece state and mark it for
 * redraw. tick, called once per frame, settles a landed piece, clears rows and deals the next
 * piece. It also redraws a moved piece and steps the piece down whenever the frame counter reaches
 * the drop interval. Pieces are drawn at random from a bag that is refilled with four of each
 * kind.
 */
#include "EasterEggGame.h"

#include "Rgb565.h"

#include <cstdio>

namespace lorvaneq
{

namespace
{
    // Score for clearing 1, 2, 3 or 4 rows at once.
    constexpr std::array<std::int32_t, 5> rowScores { 0, 40, 100, 300, 1200 };

    constexpr int lastPlayRow = EasterEggGame::rows - 2;     // row 19 is the floor
    constexpr int lastPlayColumn = EasterEggGame::columns - 2; // column 15 is the right wall
    constexpr int spawnColumn = 7;
    constexpr int previewColumn = 18;
    constexpr int previewRow = 1;
    constexpr int boardPixelWidth = EasterEggGame::columns * EasterEggGame::cellSize; // 192

    // Converts the piece's 24-bit table colour to the RGB565 form the surface takes.
    std::uint16_t colourOf (int piece) { return rgb888To565 (pieceTable[static_cast<std::size_t> (piece)].colour); }
}

EasterEggGame::EasterEggGame (LcdSurface& surfaceToDrawOn, RandomSource& randomSource)
    : surface (surfaceToDrawOn), random (randomSource)
{
}

EasterEggGame::Cell EasterEggGame::cellAt (int column, int row) const noexcept
{
    // The board is stored column by column, so cell (column, row) sits at column × rows + row.
    if (isInside (column, row))
        return board[static_cast<std::size_t> (column * rows + row)];

    // A piece just dealt reaches one row above the board; beside and below it lie walls.
    const bool aboveTheBoard = row < 0 && column >= 0 && column < columns;
    return { ! aboveTheBoard, 0 };
}

bool EasterEggGame::isBlocked (int piece, int rotation, int column, int row) const
{
    for (const auto& cell : pieceCells (piece, rotation, column, row))
        if (cellAt (cell.column, cell.row).occupied)
            return true;

    return false;
}

void EasterEggGame::placeBlock (int column, int row, std::uint16_t colour565)
{
    // Cells outside the playing area, walls included, are left untouched.
    if (column < 1 || column > lastPlayColumn || row < 0 || row > lastPlayRow)
        return;

    boardCell (column, row) = { true, colour565 };
    drawCell (column, row, colour565);
}

void EasterEggGame::rotatePiece()
{
    // While no game runs, the rotate keys (up or space) start a new one.
    if (! state.running)
    {
        startGame();
        return;
    }

    auto turned = state.rotation + 1;
    // Rotations run from 0 up to the piece's maxRotation and then wrap back to 0.
    if (turned > pieceTable[static_cast<std::size_t> (state.currentPiece)].maxRotation)
        turned = 0;

    // No wall kick: a turn that would overlap something is refused.
    if (! isBlocked (state.currentPiece, turned, state.column, state.row))
    {
        state.rotation = turned;
        state.needsRedraw = true;
        // The piece is tested again where it now lies, so it may fall on from there.
        state.landed = false;
    }
}

void EasterEggGame::movePiece (int dx)
{
    if (! state.running)
        return;

    if (! isBlocked (state.currentPiece, state.rotation, state.column + dx, state.row))
    {
        state.column += dx;
        state.needsRedraw = true;
        state.landed = false;
    }
}

void EasterEggGame::requestFastDrop()
{
    // The fast interval lasts only until the next step, when tick restores baseInterval.
    if (state.running)
        state.dropInterval = fastDropInterval;
}

void EasterEggGame::tick()
{
    if (! state.running)
        return;

    if (state.landed)
    {
        if (state.row <= 0)
        {
            // A piece that cannot leave the top of the well ends the game; it is not placed.
            state.running = false;
            drawGameOver();
            return;
        }

        // Places the piece on the board without drawing it, since it is already on screen from its
        // last dropPiece.
        applyPiece (state.currentPiece, state.rotation, state.column, state.row, false, false, true, false);
        clearFullRows();
        spawnPiece();
        state.dropInterval = 0; // the new piece takes its first step in this frame
    }

    // A move or turn made since the last frame is drawn now, without stepping down.
    if (state.needsRedraw)
        dropPiece (false);

    // frameCounter counts the frames since the last step, and the piece steps down one row once
    // the counter reaches dropInterval.
    if (++state.frameCounter >= state.dropInterval)
    {
        dropPiece (true);
        state.dropInterval = state.baseInterval;
        state.frameCounter = 0;
    }
}

void EasterEggGame::startGame()
{
    // Clears the whole screen, then rebuilds the board with walls in the outer columns and bottom
    // row and every other cell empty.
    surface.fillRect (0, 0, LcdSurface::width, LcdSurface::height, rgb565::background);

    for (int column = 0; column < columns; ++column)
    {
        for (int row = 0; row < rows; ++row)
        {
            const bool wall = column == 0 || column == columns - 1 || row == rows - 1;
            boardCell (column, row) = { wall, 0 };

            if (wall)
                surface.fillRect (column * cellSize, row * cellSize, cellSize, cellSize, rgb565::white);
        }
    }

    state.frameCounter = 0;
    state.baseInterval = startInterval;
    state.dropInterval = startInterval;
    state.score = 0;
    // What an earlier game left in the bag is dealt first.
    refillPieceBag();
    // The first piece drawn becomes next, so spawnPiece can move it to current and deal a fresh
    // preview.
    state.nextPiece = takePieceFromBag();
    spawnPiece();
    drawScore();
    state.running = true;
}

// Makes one pass over the piece's cells and, depending on the flags, draws them (in the background
// colour when erasing), tests them for overlap and writes them into the board. Returns whether any
// cell was occupied, which means something only when test is set.
bool EasterEggGame::applyPiece (int piece, int rotation, int column, int row, bool draw, bool test, bool place, bool erase)
{
    const auto colour = colourOf (piece);
    bool blocked = false;

    for (const auto& cell : pieceCells (piece, rotation, column, row))
    {
        if (draw)
            drawCell (cell.column, cell.row, erase ? rgb565::background : colour);

        if (test && cellAt (cell.column, cell.row).occupied)
            blocked = true;

        if (place && isInside (cell.column, cell.row))
            boardCell (cell.column, cell.row) = { true, colour };
    }

    return blocked;
}

void EasterEggGame::drawCell (int column, int row, std::uint16_t colour565)
{
    const int x = cellSize * column;
    const int y = cellSize * row;
    surface.fillRect (x, y, cellSize, cellSize, colour565);

    if (colour565 == rgb565::background)
        return;

    // A bevel: light top and left edges, dark bottom and right edges.
    surface.fillRect (x, y, cellSize, 1, rgb565::white);
    surface.fillRect (x, y, 1, cellSize, rgb565::white);
    surface.fillRect (x, y + cellSize - 1, cellSize, 1, rgb565::grey);
    surface.fillRect (x + cellSize - 1, y, 1, cellSize, rgb565::grey);
}

void EasterEggGame::dropPiece (bool step)
{
    // Without a step the target is the current row, so the call only redraws the piece where it
    // now lies.
    const int targetRow = step ? state.row + 1 : state.row;
    state.needsRedraw = false;
    state.landed = isBlocked (state.currentPiece, state.rotation, state.column, targetRow);

    // A landed piece is left drawn where it is, and the next tick places it.
    if (state.landed)
        return;

    // The piece is erased at the position and rotation it was last drawn with, then drawn at the
    // new one. The previous fields are updated afterwards so the next erase hits the right cells.
    applyPiece (state.currentPiece, state.previousRotation, state.previousColumn, state.previousRow, true, false, false, true);
    state.row = targetRow;
    applyPiece (state.currentPiece, state.rotation, state.column, state.row, true, false, false, false);
    state.previousColumn = state.column;
    state.previousRow = state.row;
    state.previousRotation = state.rotation;
}

void EasterEggGame::spawnPiece()
{
    state.landed = false;
    state.rotation = state.previousRotation = 0;
    state.currentPiece = state.nextPiece;
    state.column = state.previousColumn = spawnColumn;
    state.row = state.previousRow = -1;
    state.nextPiece = takePieceFromBag();

    // Clears the preview area to the right of the board before the next piece is drawn there.
    surface.fillRect (boardPixelWidth, 0, 140, 48, rgb565::background);
    applyPiece (state.nextPiece, 0, previewColumn, previewRow, true, false, false, false);
}

void EasterEggGame::clearFullRows()
{
    std::array<bool, rows> full {};
    int fullCount = 0;

    for (int row = 0; row <= lastPlayRow; ++row)
    {
        full[static_cast<std::size_t> (row)] = true;

        for (int column = 1; column <= lastPlayColumn; ++column)
            if (! boardCell (column, row).occupied)
                full[static_cast<std::size_t> (row)] = false;

        fullCount += full[static_cast<std::size_t> (row)] ? 1 : 0;
    }

    if (fullCount == 0)
        return;

    // For example, two full rows add 100.
    state.score += rowScores[static_cast<std::size_t> (fullCount)];
    drawScore();

    // The fall speeds up by one frame per cleared row while the base interval is above 10. At 11,
    // clearing four rows leaves 7.
    if (state.baseInterval > 10)
        state.baseInterval -= fullCount;

    // Row 0 never holds a settled block (a piece settling that high ends the game), so
    // the collapse copies rows 18..1 and empties what is left above.
    int destination = lastPlayRow;

    for (int source = lastPlayRow; source >= 1; --source)
    {
        if (full[static_cast<std::size_t> (source)])
            continue;

        for (int column = 1; column <= lastPlayColumn; ++column)
        {
            const auto cell = boardCell (column, source);
            boardCell (column, destination) = cell;
            drawCell (column, destination, cell.occupied ? static_cast<std::uint16_t> (cell.colour565) : rgb565::background);
        }

        --destination;
    }

    // Every row from destination up to row 1 is left over after the copy and is emptied.
    for (int row = destination; row >= 1; --row)
    {
        for (int column = 1; column <= lastPlayColumn; ++column)
        {
            boardCell (column, row).occupied = false;
            drawCell (column, row, rgb565::background);
        }
    }
}

void EasterEggGame::drawScore()
{
    surface.fillRect (boardPixelWidth, 48, 140, 48, rgb565::background);
    surface.setTextColour565 (rgb565::white);
    surface.setTextSize (16);

    char text[32];
    std::snprintf (text, sizeof (text), "Score: %d", static_cast<int> (state.score));
    surface.drawText (text, 216, 72);
}

void EasterEggGame::drawGameOver()
{
    // Draws a black band across the screen, then the text twice. The white copy sits 2 pixels up
    // and left of the red one, so it shows as a shadow.
    surface.fillRect (0, 16, LcdSurface::width, 48, rgb565::black);
    surface.setTextSize (32);
    surface.setTextColour565 (rgb565::white);
    surface.drawText ("GAME OVER", 80, 18);
    surface.setTextColour565 (rgb565::red);
    surface.drawText ("GAME OVER", 82, 20);
}

void EasterEggGame::refillPieceBag()
{
    // Adds four of every piece kind to whatever is already in the bag.
    for (int round = 0; round < 4; ++round)
        for (int piece = 0; piece < pieceCount; ++piece)
            state.pieceBag.push_back (piece);
}

int EasterEggGame::takePieceFromBag()
{
    if (state.pieceBag.empty())
        refillPieceBag();

    const auto count = static_cast<int> (state.pieceBag.size());
    auto index = random.drawIndex (count);
    // An out-of-range index from the random source falls back to the first piece in the bag.
    if (index < 0 || index >= count)
        index = 0;

    const auto piece = state.pieceBag[static_cast<std::size_t> (index)];
    // Removing the drawn piece means a bag deals each of its pieces once before it is refilled.
    state.pieceBag.erase (state.pieceBag.begin() + index);
    return piece;
}

} // namespace lorvaneq
