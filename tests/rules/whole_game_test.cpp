// Whole games through the rules alone: pieces dropped in turn to a line and to a full board, and
// games of computer players from a seed to their known end.
#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "case_names.h"
#include "computer_player.h"
#include "lines.h"
#include "random_source.h"

namespace {

class WholeGameTest : public RulesTest {
protected:
    void startGame(int playerCount) {
        gameState.playerCount = playerCount;
        resetBoard();
        gameState.result = resultGoingOn;
    }

    // Pieces stack from the bottom without gaps.
    void expectNoGaps() { EXPECT_EQ(firstGap(), "") << "a piece over an empty square"; }
};

TEST_F(WholeGameTest, TwoPlayersCompleteTheBottomRowWithTheNinthPiece) {
    startGame(2);
    for (int column : {0, 0, 1, 1, 2, 2, 3, 3}) {
        ASSERT_TRUE(dropPiece(column));
        EXPECT_EQ(checkLines(), resultGoingOn) << "after a piece in column " << column;
        advanceTurn();
    }
    ASSERT_TRUE(dropPiece(4));
    EXPECT_EQ(checkLines(), resultWon);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(4, 0)]);
    EXPECT_EQ(gameState.lastMove->owner, 1);
}

TEST_F(WholeGameTest, TwoPlayersFillTheBoardToADrawWithTheHundredthPiece) {
    // Pairs of columns alternate owners row by row, so no line of five ever forms.
    const int columns[boardSquares] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                       4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                       3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                       8, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                       7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    startGame(2);
    for (int move = 0; move < boardSquares - 1; ++move) {
        ASSERT_TRUE(dropPiece(columns[move])) << "move " << move;
        ASSERT_EQ(checkLines(), resultGoingOn) << "move " << move;
        advanceTurn();
    }
    ASSERT_TRUE(dropPiece(columns[boardSquares - 1]));
    EXPECT_EQ(checkLines(), resultDrawn);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(9, 9)]);
    EXPECT_EQ(gameState.lastMove->owner, 2);
    EXPECT_FALSE(dropPiece(9)) << "the full board takes no more pieces";
    expectNoGaps();
}

// Computer players only, from an empty board: the first move can only come from the uniform aim,
// every later one follows the last. For each seed the course is fixed, and so is its end: the
// final board's squares follow from the generator's law (seed × 22695477 + 1, bits 16 to 30) and
// the seed.
struct ComputerGame {
    const char* name;
    int playerCount;
    uint32_t seed;
    int result;
    int lastMover;
    BoardPicture board;
};

class ComputerGameTest : public WholeGameTest,
                         public ::testing::WithParamInterface<ComputerGame> {};

TEST_P(ComputerGameTest, RunsToItsKnownEnd) {
    const ComputerGame& game = GetParam();
    seedRandom(game.seed);
    startGame(game.playerCount);
    for (int moves = 1; gameState.result == resultGoingOn; ++moves) {
        ASSERT_LE(moves, boardSquares);
        const int mover = gameState.currentPlayer;
        int attempts = 1;
        while (!cpMove()) {
            ASSERT_LT(++attempts, 1000);
        }
        ASSERT_EQ(gameState.lastMove->owner, mover);
    }
    expectNoGaps();
    EXPECT_EQ(gameState.result, game.result);
    EXPECT_EQ(gameState.lastMove->owner, game.lastMover);
    EXPECT_EQ(gameState.currentPlayer, game.lastMover) << "the last mover keeps the turn";
    EXPECT_EQ(pictureOfBoard(), drawn(game.board));
}

const ComputerGame computerGames[] = {
    {"2PlayersSeed1",
     2,
     1,
     resultWon,
     1,
     {"..........", "..........", "......1...", "......2...", ".....22...", "1.2..111..",
      "211..1112.", "2111.2122.", "212122221.", "2211122112"}},
    {"2PlayersSeed2",
     2,
     2,
     resultWon,
     2,
     {"..........", "..........", ".......1..", "....12.212", "..22222121", "1.11221122",
      "2.11112221", "2121221111", "1121122122", "2112112122"}},
    {"3PlayersSeed3",
     3,
     3,
     resultDrawn,
     1,
     {"1123123132", "2221323321", "2223232123", "1333113122", "3111132112", "2322332131",
      "1121321233", "3311121113", "3232333132", "1321121223"}},
    {"3PlayersSeed4",
     3,
     4,
     resultWon,
     1,
     {"..1.3.....", "..231.....", "..313.....", "..1223.2.2", "..2233.132", "..31311111",
      "..22113312", "1213322312", "1221221323", "1323113332"}},
    {"4PlayersSeed5",
     4,
     5,
     resultDrawn,
     4,
     {"4224334124", "3143243313", "2421221422", "1443112141", "3234331334", "3123114423",
      "2424143311", "1433244424", "1143432221", "2321321112"}},
    {"4PlayersSeed6",
     4,
     6,
     resultWon,
     4,
     {".11.......", ".44.......", ".23.......", ".1322.....", "11224.....", "442424....",
      "3133413...", "3314232.13", "4142133.42", "2421321413"}},
};

INSTANTIATE_TEST_SUITE_P(Seeds, ComputerGameTest, ::testing::ValuesIn(computerGames), CaseName());

}  // namespace
