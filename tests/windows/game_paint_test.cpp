// What the game screen draws: the pre-game board's random colours and its reset, the pieces and
// the last move's frame where the board's geometry puts them, the status line, and no GDI leaks.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "random_source.h"
#include "whole_screen.h"
#include "window_fixture.h"

namespace {

class GamePaintTest : public WindowTest {
protected:
    COLORREF centreOf(int column, int row) {
        const RECT square = boardSquare(column, row);
        return pixel(square.left + 14, square.top + 10);
    }

    // A game position set directly, then painted as the user would see it.
    void showGame(int32_t result, int32_t currentPlayer) {
        gameState.inProgress = true;
        gameState.result = result;
        gameState.currentPlayer = currentPlayer;
        InvalidateRect(window, nullptr, TRUE);
        paint();
    }

    void place(int column, int row, int owner) {
        gameState.cells[cellIndex(column, row)].owner = owner;
    }
};

// The pre-game board of mode PL when the random source is seeded with 4242 and 色 is pressed: each
// square's colour, column by column, row 0 first. They follow from the generator's law (seed ×
// 22695477 + 1, bits 16 to 30) and the seed: a draw for the seeding, then red, green and blue, each
// a draw modulo 256, square after square in the game record's order.
const COLORREF seed4242Board[boardColumns][boardRows] = {
    {RGB(203, 112, 101), RGB(244, 22, 128), RGB(216, 247, 127), RGB(151, 49, 235),
     RGB(194, 48, 207), RGB(209, 169, 3), RGB(117, 178, 7), RGB(50, 101, 117), RGB(243, 182, 187),
     RGB(223, 71, 10)},
    {RGB(12, 235, 88), RGB(22, 62, 77), RGB(247, 94, 170), RGB(65, 168, 107), RGB(113, 153, 34),
     RGB(122, 28, 6), RGB(7, 100, 120), RGB(166, 228, 205), RGB(176, 207, 108), RGB(145, 171, 26)},
    {RGB(241, 107, 168), RGB(179, 36, 231), RGB(24, 225, 14), RGB(139, 187, 209), RGB(78, 65, 255),
     RGB(167, 148, 9), RGB(150, 199, 94), RGB(220, 86, 97), RGB(242, 227, 85), RGB(59, 156, 217)},
    {RGB(68, 195, 42), RGB(189, 12, 84), RGB(165, 189, 168), RGB(200, 81, 95), RGB(67, 64, 231),
     RGB(242, 146, 48), RGB(17, 52, 115), RGB(173, 39, 69), RGB(199, 251, 41), RGB(204, 140, 82)},
    {RGB(253, 103, 63), RGB(241, 233, 89), RGB(113, 102, 84), RGB(111, 168, 28), RGB(185, 51, 121),
     RGB(37, 236, 84), RGB(227, 73, 145), RGB(85, 237, 80), RGB(218, 117, 131), RGB(141, 128, 223)},
    {RGB(142, 172, 5), RGB(20, 83, 188), RGB(40, 149, 14), RGB(128, 168, 212), RGB(207, 242, 62),
     RGB(93, 149, 25), RGB(213, 65, 168), RGB(13, 12, 195), RGB(60, 71, 238), RGB(70, 67, 46)},
    {RGB(241, 118, 146), RGB(224, 44, 182), RGB(57, 62, 221), RGB(202, 28, 58), RGB(27, 198, 214),
     RGB(101, 216, 54), RGB(207, 179, 26), RGB(143, 155, 146), RGB(122, 214, 150),
     RGB(43, 221, 143)},
    {RGB(190, 248, 114), RGB(232, 209, 135), RGB(236, 39, 167), RGB(140, 1, 81), RGB(210, 45, 35),
     RGB(28, 116, 138), RGB(126, 23, 96), RGB(140, 50, 24), RGB(116, 240, 210), RGB(230, 53, 148)},
    {RGB(29, 40, 173), RGB(0, 252, 141), RGB(130, 56, 187), RGB(61, 87, 193), RGB(140, 128, 104),
     RGB(241, 57, 174), RGB(97, 124, 41), RGB(87, 127, 60), RGB(151, 178, 233), RGB(64, 13, 75)},
    {RGB(81, 25, 39), RGB(233, 199, 96), RGB(134, 190, 221), RGB(140, 19, 210), RGB(1, 242, 118),
     RGB(177, 22, 29), RGB(213, 84, 85), RGB(81, 209, 77), RGB(100, 90, 191), RGB(55, 180, 154)},
};

// The whole pre-game screen, to the last pixel: every square one colour from edge to edge in the
// next random colours, white gaps between them, the two texts, and the strip's pre-game labels.
TEST_F(GamePaintTest, PreGameBoardPaintsEverySquareInTheNextRandomColours) {
    openGameScreen(modePl);
    seedRandom(4242);
    press(9);
    paint();
    ScreenPicture preGame;
    preGame.texts = {{30, 315, "0～8 : スタート"}, {240, 315, "←えんい～"}};
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            preGame.squares.push_back({column, row, seed4242Board[column][row]});
        }
    }
    EXPECT_TRUE(showsScreen(window, preGame)) << "the board, the two texts and nothing else";
    EXPECT_TRUE(showsLine(window, 315, {{30, "0～8 : スタート"}, {240, "←えんい～"}}));
    EXPECT_EQ(strip(), preGameStrip);
}

// The pre-game repaint resets the board: no piece, no last move, player 1 to move; the result an
// earlier game left stays until a game starts. After a draw collapsed, and after a game abandoned
// while the computers wait, with player 2 to move and their timer still running.
struct PreGameReset {
    const char* name;
    Phase phase;
    const char* timers;
    const char* record;
};

class PreGameResetTest : public GamePaintTest,
                         public ::testing::WithParamInterface<PreGameReset> {};

TEST_P(PreGameResetTest, RepaintResetsTheBoardButNotTheResult) {
    const PreGameReset& row = GetParam();
    reach(row.phase);
    EXPECT_EQ(seenAfter([&] { press(infoControl); }), (Seen{.strip = preGameStrip,
                                                            .status = preGameLine,
                                                            .board = drawn(emptyBoard),
                                                            .timers = row.timers}));
    EXPECT_EQ(gameRecord(), row.record);
}

const PreGameReset preGameResets[] = {
    {"AfterADraw", Phase::drawn, "none", "no game, result 2, player 1 to move, last move none"},
    {"AfterAnAbandonWhileTheComputersWait", Phase::computersTurns, "id 1 every 300 ms",
     "no game, result 0, player 1 to move, last move none"},
};

INSTANTIATE_TEST_SUITE_P(Phases, PreGameResetTest, ::testing::ValuesIn(preGameResets), CaseName());

TEST_F(GamePaintTest, UncoveringPartOfTheBoardRecoloursOnlyThatPartOnScreen) {
    // Seeded with 77, the first repaint colours column 9 row 9 (43, 71, 117); the second repaint
    // colours column 0 row 0 (231, 94, 1) only after drawing for all 100 squares of the first.
    openGameScreen(modePl);
    seedRandom(77);
    press(9);
    paint();
    ASSERT_EQ(centreOf(9, 9), RGB(43, 71, 117));

    const RECT uncovered = boardSquare(0, 0);
    InvalidateRect(window, &uncovered, TRUE);
    paint();

    EXPECT_EQ(centreOf(0, 0), RGB(231, 94, 1)) << "all 100 squares drew new colours";
    EXPECT_EQ(centreOf(9, 9), RGB(43, 71, 117)) << "outside the uncovered part nothing changed";
    EXPECT_EQ(gameState.currentPlayer, 1);
}

TEST_F(GamePaintTest, NewGameShowsAWhiteBoardWithoutFrameAndPlayerOnesTurn) {
    startGame(modePl);
    EXPECT_TRUE(showsText(window, "１Ｐの手番です", 30, 315));
    EXPECT_TRUE(showsScreen(window, {{{30, 315, "１Ｐの手番です"}}}))
        << "a white board, the status line and nothing else";
    EXPECT_EQ(strip(), gameStrip);
}

TEST_F(GamePaintTest, PiecesFillTheirSquaresExactly) {
    startGame(modePl);
    place(0, 0, 1);
    place(9, 9, 2);
    place(5, 0, 3);
    gameState.lastMove = &gameState.cells[cellIndex(5, 0)];
    showGame(resultGoingOn, 1);
    // The corners of the board, edge to edge, and empty squares are not drawn.
    EXPECT_TRUE(showsScreen(window, {{{30, 315, "１Ｐの手番です"}},
                                     {{0, 0, RGB(0, 255, 0)},
                                      {9, 9, RGB(0, 0, 255)},
                                      {5, 0, RGB(255, 0, 0), RGB(102, 255, 0)}}}));
}

struct PlayerLook {
    const char* name;
    int owner;
    COLORREF piece;
    COLORREF frame;
};

class PlayerColoursTest : public GamePaintTest, public ::testing::WithParamInterface<PlayerLook> {};

TEST_P(PlayerColoursTest, PieceAndLastMoveFrameInThePlayersColours) {
    const PlayerLook& look = GetParam();
    startGame(modeC3);
    place(6, 0, look.owner);
    place(4, 0, look.owner);
    gameState.lastMove = &gameState.cells[cellIndex(4, 0)];
    showGame(resultGoingOn, 1);

    // The piece fills its square edge to edge; the frame lies over the fill on the last move alone.
    EXPECT_TRUE(showsScreen(window, {{{30, 315, "１Ｐの手番です"}},
                                     {{6, 0, look.piece}, {4, 0, look.piece, look.frame}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Players, PlayerColoursTest,
    ::testing::Values(PlayerLook{"Player1", 1, RGB(0, 255, 0), RGB(0, 102, 255)},
                      PlayerLook{"Player2", 2, RGB(0, 0, 255), RGB(255, 0, 102)},
                      PlayerLook{"Player3", 3, RGB(255, 0, 0), RGB(102, 255, 0)},
                      PlayerLook{"Player4", 4, RGB(153, 153, 153), RGB(0, 0, 0)}),
    CaseName());

struct StatusLine {
    const char* name;
    int32_t result;
    int32_t currentPlayer;
    const char* text;
};

class StatusLineTest : public GamePaintTest, public ::testing::WithParamInterface<StatusLine> {};

TEST_P(StatusLineTest, NamesTheMoverTheWinnerOrTheDraw) {
    startGame(modeC3);
    showGame(GetParam().result, GetParam().currentPlayer);
    EXPECT_TRUE(showsText(window, GetParam().text, 30, 315));
    EXPECT_TRUE(showsScreen(window, {{{30, 315, GetParam().text}}}));
}

const StatusLine statusLines[] = {
    {"Result0Player1", 0, 1, "１Ｐの手番です"}, {"Result0Player2", 0, 2, "２Ｐの手番です"},
    {"Result0Player3", 0, 3, "３Ｐの手番です"}, {"Result0Player4", 0, 4, "４Ｐの手番です"},
    {"Result0Player7", 0, 7, "４Ｐの手番です"}, {"Result1Player1", 1, 1, "勝者：１Ｐ"},
    {"Result1Player2", 1, 2, "勝者：２Ｐ"},     {"Result1Player3", 1, 3, "勝者：３Ｐ"},
    {"Result1Player4", 1, 4, "勝者：４Ｐ"},     {"Result1Player0", 1, 0, "勝者：４Ｐ"},
    {"Result2Player1", 2, 1, "引き分けです"},   {"Result2Player3", 2, 3, "引き分けです"},
};

INSTANTIATE_TEST_SUITE_P(Texts, StatusLineTest, ::testing::ValuesIn(statusLines), CaseName());

// A won board as it is painted, set directly: the frame on a square inside the line, not at its
// end where a played win (the fixture's won phase) leaves it, and the winner player 3, a computer,
// whose win only a game of random moves would reach.
TEST_F(GamePaintTest, WinByPlayerThreeFramesTheCompletingSquare) {
    startGame(modeC2);
    for (int column = 1; column <= 5; ++column) {
        place(column, 0, 3);
    }
    gameState.lastMove = &gameState.cells[cellIndex(3, 0)];
    showGame(resultWon, 3);
    EXPECT_TRUE(showsText(window, "勝者：３Ｐ", 30, 315));
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_TRUE(showsScreen(
        window,
        {{{30, 315, "勝者：３Ｐ"}},
         {{1, 0, red}, {2, 0, red}, {3, 0, red, RGB(102, 255, 0)}, {4, 0, red}, {5, 0, red}}}));
}

TEST_F(GamePaintTest, GdiObjectCounterSeesObjectsComeAndGo) {
    const int before = countGdiObjects();
    HBRUSH brushes[10];
    for (HBRUSH& brush : brushes) {
        brush = CreateSolidBrush(RGB(1, 2, 3));
    }
    EXPECT_EQ(countGdiObjects(), before + 10);
    for (HBRUSH brush : brushes) {
        DeleteObject(brush);
    }
    EXPECT_EQ(countGdiObjects(), before);
}

TEST_F(GamePaintTest, RepaintsLeaveNoRegionOrBrushBehind) {
    openGameScreen(modeC1);
    const int before = countGdiObjects();
    for (int repaint = 0; repaint < 20; ++repaint) {
        press(9);
        paint();
    }
    EXPECT_EQ(countGdiObjects(), before) << "pre-game repaints";

    press(0);
    paint();
    for (int column = 0; column < boardColumns; ++column) {
        place(column, 0, 1 + column % 4);
    }
    gameState.lastMove = &gameState.cells[cellIndex(2, 0)];
    const int playing = countGdiObjects();
    for (int repaint = 0; repaint < 20; ++repaint) {
        showGame(resultGoingOn, 1);
    }
    EXPECT_EQ(countGdiObjects(), playing) << "game repaints with pieces and a frame";
    for (const Cell& cell : gameState.cells) {
        EXPECT_EQ(cell.region, nullptr) << "no region outlives its repaint";
    }
}

}  // namespace
