// Whole games through the rules alone: pieces dropped in turn to a line and to a full board, and
// games of computer players from a seed to their known end.
#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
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
    void expectNoGaps() {
        for (int column = 0; column < boardColumns; ++column) {
            for (int row = 1; row < boardRows; ++row) {
                if (gameState.cells[cellIndex(column, row)].owner != 0) {
                    EXPECT_NE(gameState.cells[cellIndex(column, row - 1)].owner, 0)
                        << "gap under column " << column << " row " << row;
                }
            }
        }
    }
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
// every later one follows the last. For each seed the course is fixed, and so is its end.
struct ComputerGame {
    int playerCount;
    uint32_t seed;
    int result;
    int lastMover;
    int pieces;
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
    EXPECT_EQ(piecesOnBoard(), game.pieces);
}

std::string gameName(const ::testing::TestParamInfo<ComputerGame>& info) {
    return std::to_string(info.param.playerCount) + "PlayersSeed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ComputerGameTest,
                         ::testing::Values(ComputerGame{2, 1, resultWon, 1, 43},
                                           ComputerGame{2, 2, resultWon, 2, 62},
                                           ComputerGame{3, 3, resultDrawn, 1, 100},
                                           ComputerGame{3, 4, resultWon, 1, 67},
                                           ComputerGame{4, 5, resultDrawn, 4, 100},
                                           ComputerGame{4, 6, resultWon, 4, 56}),
                         gameName);

}  // namespace
