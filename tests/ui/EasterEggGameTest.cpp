// The falling-blocks game's rules, without a window: a surface that keeps pixels and a
// dealer that chooses the pieces.

#include "GameTestSupport.h"

#include "about/game/PieceTable.h"

#include <map>
#include <set>

using namespace lorvaneq;

namespace
{
    // The cells of a piece anchored at (0, 0), drawn as rows of text.
    std::vector<std::string> drawnCells (int piece, int rotation)
    {
        const auto cells = pieceCells (piece, rotation, 0, 0);
        int width = 0, height = 0;
        for (const auto& cell : cells)
        {
            width = std::max (width, cell.column + 1);
            height = std::max (height, cell.row + 1);
        }

        std::vector<std::string> rows (static_cast<std::size_t> (height), std::string (static_cast<std::size_t> (width), '.'));
        for (const auto& cell : cells)
            rows[static_cast<std::size_t> (cell.row)][static_cast<std::size_t> (cell.column)] = '#';
        return rows;
    }
}

// Each case fixes the exact shape of one rotation relative to its anchor. A changed offset in the
// piece table therefore shows up here as a different picture, not only as a different collision
// later.
TEST (PieceTable, EveryRotationIsThePatternTurnedClockwiseOnTheAnchor)
{
    struct Case { int piece; int rotation; std::vector<std::string> cells; };
    const std::vector<Case> cases {
        { I, 0, { "....", "####" } },       { I, 1, { "#", "#", "#", "#" } },
        { J, 0, { "#..", "###" } },         { J, 1, { "##", "#.", "#." } },
        { J, 2, { "###", "..#" } },         { J, 3, { ".#", ".#", "##" } },
        { L, 0, { "..#", "###" } },         { L, 1, { "#.", "#.", "##" } },
        { L, 2, { "###", "#.." } },         { L, 3, { "##", ".#", ".#" } },
        { O, 0, { "##", "##" } },
        { S, 0, { ".##", "##." } },         { S, 1, { "#.", "##", ".#" } },
        { T, 0, { ".#.", "###" } },         { T, 1, { "#.", "##", "#." } },
        { T, 2, { "###", ".#." } },         { T, 3, { ".#", "##", ".#" } },
        { Z, 0, { "##.", ".##" } },         { Z, 1, { ".#", "##", "#." } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (drawnCells (c.piece, c.rotation), c.cells) << "piece " << c.piece << " rotation " << c.rotation;

    // These are read in piece-number order. The square has a highest rotation of 0, the I, S and Z
    // have 1, and the J, L and T have 3. The colours are compared in their 565 form, which is the
    // form the surface stores.
    const std::vector<int> maxRotations { 1, 3, 3, 0, 1, 3, 1 };
    const std::vector<std::uint16_t> colours { 0x079E, 0x001E, 0xF500, 0xF780, 0x0780, 0xA01E, 0xF000 };
    for (int piece = 0; piece < pieceCount; ++piece)
    {
        EXPECT_EQ (pieceTable[static_cast<std::size_t> (piece)].maxRotation, maxRotations[static_cast<std::size_t> (piece)]);
        EXPECT_EQ (rgb888To565 (pieceTable[static_cast<std::size_t> (piece)].colour), colours[static_cast<std::size_t> (piece)]);
    }
}

using EasterEggGameTest = GameFixture;

// The dealer hands out T, then O. The T waits in column 7, row -1, above the well. The walls are
// columns 0 and 15 and the floor is row 19, so the playfield is columns 1..14 and rows 0..18.
TEST_F (EasterEggGameTest, AStartBuildsTheWellAndShowsTheNextPieceAndScoreButNotTheFallingPiece)
{
    start ({ T, O });

    EXPECT_EQ (state().score, 0);
    EXPECT_EQ (state().currentPiece, T);
    EXPECT_EQ (state().nextPiece, O);
    EXPECT_EQ (state().column, 7);
    EXPECT_EQ (state().row, -1);

    for (int row = 0; row < 20; ++row)
    {
        EXPECT_TRUE (occupied (0, row));
        EXPECT_TRUE (occupied (15, row));
        EXPECT_EQ (surface.cellColour (0, row), rgb565::white);
    }
    for (int column = 0; column < 16; ++column)
        EXPECT_TRUE (occupied (column, 19));
    EXPECT_EQ (playfield(), std::vector<std::string> (19, std::string (14, '.')));

    // The preview: the O at column 18, row 1 (it reaches row 2); the score under it.
    EXPECT_EQ (surface.cellColour (18, 1), 0xF780);
    // Each cell is 12 pixels wide, so the preview at column 18 begins at x 216. The score text
    // sits at the same x.
    EXPECT_EQ (surface.cellColour (19, 2), 0xF780);
    ASSERT_EQ (surface.texts.size(), 1u);
    EXPECT_EQ (surface.texts[0].text, "Score: 0");
    EXPECT_EQ (surface.texts[0].x, 216);
    EXPECT_EQ (surface.texts[0].y, 72);
    EXPECT_EQ (surface.texts[0].size, 16u);
    EXPECT_EQ (surface.texts[0].colour, rgb565::white);

    // The T is not drawn before its first step.
    EXPECT_EQ (surface.cellColour (7, 0), rgb565::background);
    // Row 0 is still background because the T stays at row -1 until the 25th frame.
    EXPECT_EQ (surface.cellColour (8, 0), rgb565::background);
}

// After 25 frames the O has taken its first step to row 0. Its top-left cell starts at x = 7 * 12
// = 84.
TEST_F (EasterEggGameTest, ACellIsBevelledLightAtTopLeftAndDarkAtBottomRight)
{
    start ({ O });
    ticks (25);
    ASSERT_EQ (state().row, 0);

    // The O's top-left cell is (7, 0): pixels 84..95, 0..11.
    EXPECT_EQ (surface.at (84, 0), rgb565::white);
    EXPECT_EQ (surface.at (90, 0), rgb565::white);
    EXPECT_EQ (surface.at (84, 6), rgb565::white);
    // The top and left edges are white, and the right and bottom edges are grey. The bottom-left
    // pixel (84, 11) is grey, so the bottom edge is drawn over the left one.
    EXPECT_EQ (surface.at (95, 0), rgb565::grey);
    EXPECT_EQ (surface.at (84, 11), rgb565::grey);
    EXPECT_EQ (surface.at (95, 11), rgb565::grey);
    EXPECT_EQ (surface.at (90, 6), 0xF780);
}

// The first step comes on frame 25 and each later step 25 frames after the one before. A fast drop
// brings the next step forward to the second frame after the request.
TEST_F (EasterEggGameTest, TheFirstPieceStepsAfter25FramesLaterOnesAtOnceAndFastDropWithinTwo)
{
    start ({ O, O, O });

    ticks (24);
    EXPECT_EQ (state().row, -1);
    ticks (1);
    EXPECT_EQ (state().row, 0);
    ticks (24);
    EXPECT_EQ (state().row, 0);
    ticks (1);
    EXPECT_EQ (state().row, 1);

    game.requestFastDrop();
    ticks (1);
    EXPECT_EQ (state().row, 1);
    ticks (1);
    EXPECT_EQ (state().row, 2);
    // After the fast step the interval is back to 25 frames.
    ticks (24);
    EXPECT_EQ (state().row, 2);
    ticks (1);
    EXPECT_EQ (state().row, 3);

    // The next piece takes its first step in the frame in which the last one settles.
    place (0, 7);
    EXPECT_EQ (state().currentPiece, O);
    EXPECT_EQ (state().row, 0);
}

TEST_F (EasterEggGameTest, WallsAndFloorHoldEveryPieceInTheWell)
{
    struct Case { int piece; int rotation; int leftmost; int rightmost; int restingRow; };
    const std::vector<Case> cases {
        { I, 0, 1, 11, 17 }, // flat, in the anchor's second row
        { I, 1, 1, 14, 15 }, // upright, in the anchor's column
        { O, 0, 1, 13, 17 },
        { J, 1, 1, 13, 16 },
        { T, 2, 1, 12, 17 },
        { Z, 1, 1, 13, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("piece " + std::to_string (c.piece) + " rotation " + std::to_string (c.rotation));
        start ({ c.piece });
        ticks (25);

        while (state().rotation != c.rotation)
            game.rotatePiece();

        // Twenty moves are more than the width of the well, so the piece ends pressed against the
        // wall.
        for (int i = 0; i < 20; ++i)
            game.movePiece (-1);
        EXPECT_EQ (state().column, c.leftmost);

        for (int i = 0; i < 20; ++i)
            game.movePiece (+1);
        EXPECT_EQ (state().column, c.rightmost);

        while (! state().landed)
        {
            game.requestFastDrop();
            game.tick();
        }
        EXPECT_EQ (state().row, c.restingRow);

        // The game is stopped so that the next start() deals a fresh piece on an empty well.
        game.stop();
    }
}

TEST_F (EasterEggGameTest, ATurnThatWouldOverlapAWallIsRefusedWithoutAKick)
{
    start ({ I });
    ticks (25);
    game.rotatePiece();
    ASSERT_EQ (state().rotation, 1);

    for (int i = 0; i < 20; ++i)
        game.movePiece (+1);
    ASSERT_EQ (state().column, 14);
    // This tick clears needsRedraw, so that a refused turn can be told apart from an accepted one.
    game.tick();
    ASSERT_FALSE (state().needsRedraw);

    // Flat again it would reach columns 14..17.
    game.rotatePiece();
    // The turn is refused outright. Rotation and column stay as they were, and nothing asks for a
    // redraw.
    EXPECT_EQ (state().rotation, 1);
    EXPECT_EQ (state().column, 14);
    EXPECT_FALSE (state().needsRedraw);
}

TEST_F (EasterEggGameTest, CellsAboveTheWellAreFreeAndCellsBesideOrBelowItAreBlocked)
{
    start ({ I });

    // Right after the deal the upright I reaches row -1.
    game.rotatePiece();
    EXPECT_EQ (state().rotation, 1);
    EXPECT_EQ (state().row, -1);

    EXPECT_FALSE (game.cellAt (5, -1).occupied);
    EXPECT_FALSE (game.cellAt (5, -40).occupied);
    EXPECT_TRUE (game.cellAt (-1, 5).occupied);
    EXPECT_TRUE (game.cellAt (16, 5).occupied);
    EXPECT_TRUE (game.cellAt (5, 20).occupied);
    // A column outside the well is blocked even above it.
    EXPECT_TRUE (game.cellAt (-3, -3).occupied);
    // Arguments are piece, rotation, column and row. A square far left, far right or below the
    // well is blocked, while one at row -5 above the well is not.
    EXPECT_TRUE (game.isBlocked (O, 0, -10, 5));
    EXPECT_TRUE (game.isBlocked (O, 0, 30, 5));
    EXPECT_TRUE (game.isBlocked (O, 0, 5, 40));
    EXPECT_FALSE (game.isBlocked (O, 0, 5, -5));
}

TEST_F (EasterEggGameTest, TheSquareAcceptsEveryTurnAndOtherPiecesCycleThroughTheirRotations)
{
    struct Case { int piece; std::vector<int> rotations; };
    const std::vector<Case> cases {
        { O, { 0, 0, 0 } },
        { I, { 1, 0, 1 } },
        { S, { 1, 0, 1 } },
        { Z, { 1, 0, 1 } },
        { J, { 1, 2, 3, 0 } },
        { L, { 1, 2, 3, 0 } },
        { T, { 1, 2, 3, 0 } },
    };

    for (const auto& c : cases)
    {
        start ({ c.piece });
        ticks (25);

        for (auto expected : c.rotations)
        {
            // Even the square's turn, which leaves rotation 0, requests a redraw. The tick that
            // follows clears the flag before the next turn.
            game.rotatePiece();
            EXPECT_EQ (state().rotation, expected) << "piece " << c.piece;
            EXPECT_TRUE (state().needsRedraw);
            game.tick();
        }

        game.stop();
    }
}

TEST_F (EasterEggGameTest, MovesAndFastDropDoNothingWhileNoGameRuns)
{
    game.movePiece (-1);
    game.movePiece (+1);
    game.requestFastDrop();
    game.tick();
    EXPECT_FALSE (game.isRunning());
    EXPECT_TRUE (surface.texts.empty());
    // No game has started, so nothing has been drawn and even the pixel at (0, 0) is still 0.
    EXPECT_EQ (surface.at (0, 0), 0);
}

TEST_F (EasterEggGameTest, FullRowsScoreCollapseAndSpeedTheGameUp)
{
    // Rows 14..18 before and after one piece settles.
    struct Case
    {
        std::string name;
        std::vector<std::string> before;
        int piece, rotation, column;
        int score;
        std::vector<std::string> after;
    };
    const std::string empty (14, '.');
    const std::vector<Case> cases {
        { "one row, by a flat I",
          { empty, empty, empty, "#.............", "##########...." }, I, 0, 11, 40,
          { empty, empty, empty, empty, "#............." } },
        { "two rows, by an O",
          { empty, empty, "..#...........", "############..", "############.." }, O, 0, 13, 100,
          { empty, empty, empty, empty, "..#..........." } },
        { "three rows, by an upright I",
          { empty, "....#.........", "#############.", "#############.", "#############." }, I, 1, 14, 300,
          { empty, empty, empty, empty, "....#........#" } },
        { "four rows, by an upright I",
          { ".##...........", "#############.", "#############.", "#############.", "#############." }, I, 1, 14, 1200,
          { empty, empty, empty, empty, ".##..........." } },
        { "three rows with an open row between them",
          { "#.............", "#############.", "######.######.", "#############.", "#############." }, I, 1, 14, 300,
          { empty, empty, empty, "#.............", "######.#######" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        start ({ c.piece, O });
        blocks (14, c.before);
        place (c.rotation, c.column);

        // The number of cleared rows is worked out from the score: 40, 100, 300 and 1200 stand for
        // 1, 2, 3 and 4 rows.
        const int rowsCleared = c.score == 40 ? 1 : c.score == 100 ? 2 : c.score == 300 ? 3 : 4;
        EXPECT_EQ (state().score, c.score);
        EXPECT_EQ (state().baseInterval, 25 - rowsCleared);
        EXPECT_EQ (surface.texts.back().text, "Score: " + std::to_string (c.score));

        const auto rows = playfield();
        // These are rows 14..18 of the 19 playfield rows. In the last case, rows 15, 17 and 18
        // clear. Row 16 gains column 14 but keeps its gap, and it moves down to row 18. Row 14
        // moves down three places to row 17.
        EXPECT_EQ (std::vector<std::string> (rows.begin() + 14, rows.end()), c.after);
        EXPECT_EQ (std::vector<std::string> (rows.begin(), rows.begin() + 14), std::vector<std::string> (14, empty));

        // What is on the board is what is on the screen, colours included (rows 0 and 1
        // hold the next falling piece).
        for (int row = 2; row < 19; ++row)
        {
            // Only columns 1..14 are checked; the walls are left out.
            for (int column = 1; column <= 14; ++column)
            {
                const auto cell = game.cellAt (column, row);
                EXPECT_EQ (surface.cellColour (column, row), cell.occupied ? cell.colour565 : rgb565::background)
                    << "cell " << column << ", " << row;
            }
        }

        game.stop();
    }
}

TEST_F (EasterEggGameTest, ClearsSpeedTheGameUpUntilTheIntervalIsTenOrLess)
{
    const std::vector<std::string> thirteenWide (4, "#############.");
    start ({ I, I, I, I, O, O });

    std::vector<int> intervals;
    for (int round = 0; round < 4; ++round)
    {
        blocks (15, thirteenWide);
        place (1, 14);
        intervals.push_back (state().baseInterval);
    }
    blocks (17, { "############..", "############.." });
    place (0, 13);
    intervals.push_back (state().baseInterval);

    // Each four-row clear takes 4 frames off the interval: 25, 21, 17, 13, 9. The two-row clear at
    // 9 changes nothing, because at 10 or less the speed-up stops.
    EXPECT_EQ (intervals, (std::vector<int> { 21, 17, 13, 9, 9 }));
    // 4 * 1200 + 100 = 4900.
    EXPECT_EQ (state().score, 4 * 1200 + 100);

    // The new speed is the step interval: 9 frames.
    const auto row = state().row;
    // Eight frames pass without a step, and the ninth brings one, matching the interval of 9.
    ticks (8);
    EXPECT_EQ (state().row, row);
    ticks (1);
    EXPECT_EQ (state().row, row + 1);
}

TEST_F (EasterEggGameTest, TwoSingleRowClearsScore80)
{
    start ({ I, I, O });
    blocks (18, { "##########...." });
    place (0, 11);
    EXPECT_EQ (state().score, 40);
    blocks (18, { "##########...." });
    place (0, 11);
    EXPECT_EQ (state().score, 80);
    // Scores add up across clears, and each single-row clear takes one frame off the interval: 25
    // - 2 = 23.
    EXPECT_EQ (state().baseInterval, 23);
}

TEST_F (EasterEggGameTest, APieceThatCannotLeaveTheTopEndsTheGameUnplaced)
{
    // A tower in columns 7..8 up to row 3: an O settles on it in rows 1..2.
    start ({ O, O, O });
    // Sixteen rows starting at row 3 fill columns 7..8 of rows 3..18.
    blocks (3, std::vector<std::string> (16, "......##......"));
    place (0, 7);

    ASSERT_TRUE (game.isRunning());
    EXPECT_TRUE (occupied (7, 1));
    EXPECT_FALSE (occupied (7, 0));

    // The next O is dealt in row -1 and cannot step: at the next frame the game ends.
    EXPECT_TRUE (state().landed);
    // The new O is already marked as landed at row -1, because the tower blocks its first step.
    EXPECT_EQ (state().row, -1);
    const auto board = playfield();
    // This frame ends the game without adding the blocked O to the board, so the playfield stays
    // exactly as it was.
    game.tick();

    EXPECT_FALSE (game.isRunning());
    EXPECT_EQ (playfield(), board);

    // The band across the top with "GAME OVER" twice, white then red 2 pixels further.
    EXPECT_EQ (surface.at (0, 16), rgb565::black);
    EXPECT_EQ (surface.at (319, 63), rgb565::black);
    ASSERT_GE (surface.texts.size(), 2u);
    const auto& white = surface.texts[surface.texts.size() - 2];
    const auto& red = surface.texts.back();
    EXPECT_EQ (white.text, "GAME OVER");
    EXPECT_EQ (white.size, 32u);
    EXPECT_EQ (white.colour, rgb565::white);
    EXPECT_EQ (std::make_pair (white.x, white.y), std::make_pair (80, 18));
    EXPECT_EQ (red.text, "GAME OVER");
    EXPECT_EQ (red.colour, rgb565::red);
    EXPECT_EQ (std::make_pair (red.x, red.y), std::make_pair (82, 20));

    // Nothing moves after the end; up starts a new game on an empty board.
    game.movePiece (-1);
    game.tick();
    EXPECT_FALSE (game.isRunning());
    // While no game runs, a turn starts a new one with a score of 0 and an empty board.
    game.rotatePiece();
    EXPECT_TRUE (game.isRunning());
    EXPECT_EQ (state().score, 0);
    EXPECT_EQ (playfield(), std::vector<std::string> (19, std::string (14, '.')));
}

TEST_F (EasterEggGameTest, APieceMovedAfterLandingIsTestedAgainWhereItNowLies)
{
    // An O on the floor at columns 1..2; a second O lands on it, then slides right off it.
    start ({ O, O, O });
    // The first O settles in columns 1..2, rows 17..18. The second O lands on it at row 15.
    place (0, 1);
    while (state().column != 1)
        game.movePiece (-1);
    while (! state().landed)
    {
        game.requestFastDrop();
        game.tick();
    }
    ASSERT_EQ (state().row, 15);

    // Moving the landed piece to column 3 clears landed, so the next tick tests it again where it
    // now lies.
    game.movePiece (+1);
    game.movePiece (+1);
    EXPECT_FALSE (state().landed);
    game.tick();
    EXPECT_TRUE (game.isRunning());
    EXPECT_FALSE (occupied (3, 16));
    // The falling O is drawn at (3, 16) but is not fixed into the board, and its old cell at (1,
    // 15) is erased.
    EXPECT_EQ (surface.cellColour (3, 16), 0xF780);
    EXPECT_EQ (surface.cellColour (1, 15), rgb565::background);

    // It falls on to the floor.
    while (state().currentPiece == O && state().row < 17 && game.isRunning())
    {
        game.requestFastDrop();
        game.tick();
    }
    EXPECT_EQ (state().row, 17);
}

TEST_F (EasterEggGameTest, EveryTwentyEightPiecesFromAFreshBagHoldEachShapeFourTimes)
{
    // Whatever the random choices, the bag deals each shape four times per 28.
    class Scattered final : public RandomSource
    {
    public:
        // This is a linear congruential draw. It gives a spread of indexes, always in 0..count-1.
        int drawIndex (int count) override { seed = seed * 1103515245u + 12345u; return static_cast<int> ((seed >> 16) % static_cast<unsigned> (count)); }
        unsigned seed = 7;
    } scattered;
    PixelSurface pixels;
    EasterEggGame scatteredGame (pixels, scattered);

    // With no game running, a turn starts one. This deals the first two pieces out of a bag of 28.
    scatteredGame.rotatePiece();
    std::map<int, int> dealt;
    ++dealt[scatteredGame.getState().currentPiece];
    ++dealt[scatteredGame.getState().nextPiece];
    for (auto piece : scatteredGame.getState().pieceBag)
        ++dealt[piece];

    // The current piece, the next piece and the 26 left in the bag make up 28, and each of the
    // seven shapes appears four times.
    EXPECT_EQ (scatteredGame.getState().pieceBag.size(), 26u);
    for (int piece = 0; piece < pieceCount; ++piece)
        EXPECT_EQ (dealt[piece], 4) << "piece " << piece;

    // The dealer of the system's random device picks within the bag.
    SystemRandomSource system;
    for (int count : { 1, 2, 27, 28 })
    {
        for (int draw = 0; draw < 50; ++draw)
        {
            const auto index = system.drawIndex (count);
            EXPECT_GE (index, 0);
            EXPECT_LT (index, count);
        }
    }
}

TEST_F (EasterEggGameTest, ANewGameAddsTwentyEightPiecesToWhatTheLastOneLeftInTheBag)
{
    start ({ O, O, O });
    blocks (3, std::vector<std::string> (16, "......##......"));
    place (0, 7);
    game.tick();
    ASSERT_FALSE (game.isRunning());

    const auto left = state().pieceBag.size();
    // The dealer keeps the counts it was asked to draw from. Clearing them leaves only the draws
    // made by the new game.
    dealer.counts.clear();
    game.rotatePiece();
    // The first draw is from the leftover pieces plus 28, so the bag is refilled before any piece
    // is taken. The current and next pieces then leave left + 26.
    EXPECT_EQ (dealer.counts.front(), static_cast<int> (left) + 28);
    EXPECT_EQ (state().pieceBag.size(), left + 28 - 2);
}
