// The computer player's choice of column: its exact course for a seed, the board's edges, a
// missing last move, full columns, and the odds of each column over many choices.
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"
#include "computer_player.h"
#include "lines.h"
#include "random_source.h"

namespace {

class ComputerPlayerTest : public RulesTest {
protected:
    // One computer move after a lone piece in the given column; returns the column played.
    int moveAfterLonePieceIn(int column) {
        resetBoard();
        gameState.currentPlayer = 1;
        dropPiece(column);
        gameState.currentPlayer = 2;
        EXPECT_TRUE(cpMove());
        return columnOf(gameState.lastMove);
    }

    std::vector<double> columnShares(int lastColumn, int choices) {
        std::vector<double> shares(boardColumns, 0.0);
        for (int i = 0; i < choices; ++i) {
            shares[moveAfterLonePieceIn(lastColumn)] += 1.0 / choices;
        }
        return shares;
    }

    void SetUp() override {
        RulesTest::SetUp();
        gameState.playerCount = 2;
    }
};

TEST_F(ComputerPlayerTest, KnownSeedGivesKnownColumns) {
    const struct {
        uint32_t seed;
        int lastColumn;
        std::vector<int> expected;
    } courses[] = {
        {12345, 4, {3, 3, 6, 2, 6, 3, 2, 3, 4, 3, 2, 3}},
        {2026, 0, {5, 1, 2, 2, 1, 0, 2, 2, 2, 0, 0, 2}},
        {2026, 9, {5, 9, 9, 9, 9, 7, 9, 7, 7, 8, 9, 8}},
    };
    for (const auto& course : courses) {
        seedRandom(course.seed);
        std::vector<int> played;
        for (size_t i = 0; i < course.expected.size(); ++i) {
            played.push_back(moveAfterLonePieceIn(course.lastColumn));
        }
        EXPECT_EQ(played, course.expected) << "seed " << course.seed;
    }
}

TEST_F(ComputerPlayerTest, FollowsItsOwnLastMovesAcrossTurns) {
    gameState.playerCount = 4;
    gameState.currentPlayer = 1;
    dropPiece(4);
    advanceTurn();
    seedRandom(99);
    std::vector<int> played;
    for (int move = 0; move < 9; ++move) {
        ASSERT_TRUE(cpMove());
        played.push_back(columnOf(gameState.lastMove));
    }
    EXPECT_EQ(played, (std::vector<int>{2, 2, 0, 1, 0, 1, 2, 1, 3}));
    EXPECT_EQ(gameState.currentPlayer, 3) << "nine turns on from player 2 in a four-player game";
}

// Each near column gets 0.9 / 5 from the near aim and 0.1 / 10 from the uniform one, 0.19, and
// every other column 0.01. Next to an edge, near aims off the board are drawn again: with one of
// the five aims off, a round ends with 0.82 and near columns get 0.19 / 0.82, the others 0.01 /
// 0.82; with two off, 0.64.
TEST_F(ComputerPlayerTest, ColumnOddsFollowTheLastMove) {
    const struct {
        int lastColumn;
        int lowestNear;
        int highestNear;
        double nearShare;
        double farShare;
    } odds[] = {
        {4, 2, 6, 0.19, 0.01},    {0, 0, 2, 0.297, 0.0156}, {1, 0, 3, 0.232, 0.0122},
        {8, 6, 9, 0.232, 0.0122}, {9, 7, 9, 0.297, 0.0156},
    };
    for (const auto& odd : odds) {
        const std::vector<double> shares = columnShares(odd.lastColumn, 100000);
        for (int column = 0; column < boardColumns; ++column) {
            const bool near = column >= odd.lowestNear && column <= odd.highestNear;
            EXPECT_NEAR(shares[column], near ? odd.nearShare : odd.farShare, 0.005)
                << "last move in column " << odd.lastColumn << ", column " << column;
        }
    }
}

TEST_F(ComputerPlayerTest, WithoutALastMoveOnlyTheUniformAimLands) {
    seedRandom(777);
    std::vector<int> played;
    for (int move = 0; move < 12; ++move) {
        resetBoard();
        gameState.currentPlayer = 2;
        ASSERT_TRUE(cpMove());
        played.push_back(columnOf(gameState.lastMove));
    }
    EXPECT_EQ(played, (std::vector<int>{0, 8, 6, 6, 1, 1, 4, 6, 2, 1, 7, 2}));
}

TEST_F(ComputerPlayerTest, FullChosenColumnFailsAndChangesNothing) {
    // Fill every column but 0 and aim next to column 9: near aims land on full columns.
    for (int column = 1; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            gameState.cells[cellIndex(column, row)].owner = 1 + (column + row / 4) % 2;
        }
    }
    Cell* previous = &gameState.cells[cellIndex(9, 9)];
    gameState.lastMove = previous;
    gameState.currentPlayer = 2;
    int failures = 0;
    for (int attempt = 0; attempt < 50 && !cpMove(); ++attempt) {
        ++failures;
        EXPECT_EQ(gameState.lastMove, previous);
        EXPECT_EQ(gameState.currentPlayer, 2);
        EXPECT_EQ(gameState.cells[cellIndex(0, 0)].owner, 0);
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(0, 0)])
        << "drawn afresh until it fits";
}

// The computer's only square, the top of column 9, completes its line or fills the board: either
// way the turn stays with it.
TEST_F(ComputerPlayerTest, MoveThatEndsTheGameKeepsTheTurn) {
    const struct {
        int mover;
        int topRowLineOf;
        int result;
    } ends[] = {{3, 3, resultWon}, {4, noLine, resultDrawn}};
    for (const auto& end : ends) {
        loadAlmostFullBoard(1, end.topRowLineOf);
        gameState.playerCount = 4;
        gameState.currentPlayer = end.mover;
        gameState.lastMove = &gameState.cells[cellIndex(8, 9)];
        gameState.result = resultGoingOn;
        int attempts = 1;
        while (!cpMove()) {
            ASSERT_LT(++attempts, 1000) << "player " << end.mover;
        }
        EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(9, 9)]);
        EXPECT_EQ(gameState.lastMove->owner, end.mover);
        EXPECT_EQ(gameState.result, end.result) << "player " << end.mover;
        EXPECT_EQ(gameState.currentPlayer, end.mover);
    }
}

}  // namespace
