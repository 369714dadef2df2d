// The computer players' turns: the real 300 ms timer through a whole C3 cycle, stepped ticks, a
// computer's win and draw, and whole games in every mode on the real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "control_strip.h"
#include "game_screen.h"
#include "game_state.h"
#include "lines.h"
#include "random_source.h"
#include "screen_switch.h"
#include "timer_requests.h"
#include "window_fixture.h"

namespace {

using ComputerTurnsTest = WindowTest;

// The computers' pace from above: the game asks for its timer, id 1, every 300 ms. The real timer
// below bounds it from below; a loaded machine delays ticks, never the period asked for.
TEST_F(ComputerTurnsTest, TheHumansMoveAsksForTimer1Every300Milliseconds) {
    ASSERT_TRUE(watchTimerRequests());
    for (int mode = 1; mode <= 3; ++mode) {
        startGame(mode);
        forgetTimerRequests();
        press(4);
        ASSERT_EQ(timerRequestsForWindows(), 1) << "mode C" << mode;
        const TimerRequest request = lastTimerRequest();
        EXPECT_EQ(request.window, window);
        EXPECT_EQ(request.id, 1u);
        EXPECT_EQ(request.milliseconds, 300u) << "a computer moves every 300 ms, mode C" << mode;
        for (int back = 0; back < 3; ++back) {  // abandon, to the mode screen, to the title
            press(infoControl);
            paint();
        }
        ASSERT_EQ(activeScreen, titleScreen);
    }
    startGame(0);
    forgetTimerRequests();
    press(4);
    EXPECT_EQ(timerRequestsForWindows(), 0) << "no computer in mode PL";
}

// The computers move one after another, one a timer period apart: the k-th move comes no sooner
// than k periods after the human's move. A timer never fires early, but after a late tick the next
// may follow at once, so only the time since the human's move is bounded, never one gap.
TEST_F(ComputerTurnsTest, RealTimerRunsAC3TurnCycleAtThreeHundredMillisecondsAMove) {
    startGame(3);
    // Read before the press: the timer starts inside it, and a stall after it would make the
    // computers' moves look early.
    const DWORD humanMoved = GetTickCount();
    press(4);
    ASSERT_TRUE(columnControlsDisabled());
    std::vector<DWORD> computerMoves;  // milliseconds after the human's move
    DWORD handedBack = 0;
    const Cell* last = gameState.lastMove;
    dispatchMessagesFor(
        10000, [&] { return handedBack != 0; },
        [&](const MSG& message) {
            if (gameState.lastMove != last) {
                last = gameState.lastMove;
                computerMoves.push_back(GetTickCount() - humanMoved);
                EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
            }
            if (gameState.currentPlayer != 1) {
                EXPECT_TRUE(columnControlsDisabled()) << "while player " << gameState.currentPlayer;
            } else if (columnControlsEnabled()) {
                handedBack = GetTickCount() - humanMoved;
            }
        });
    ASSERT_NE(handedBack, 0u) << "the turn came back to player 1 within 10 s";
    ASSERT_EQ(computerMoves.size(), 3u);
    // GetTickCount may read a few milliseconds short of the timer's own clock.
    constexpr DWORD clockSlack = 20;
    for (DWORD k = 1; k <= 3; ++k) {
        EXPECT_GE(computerMoves[k - 1] + clockSlack, 300 * k)
            << "computer move " << k << " came " << computerMoves[k - 1] << " ms after the human's";
    }
    EXPECT_GE(handedBack + clockSlack, 1200u)
        << "the human waits one tick more than the three computers; the buttons came back after "
        << handedBack << " ms";
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_FALSE(computerTimerRunning());
    int owners[5] = {};
    for (const Cell& cell : gameState.cells) {
        ++owners[cell.owner];
    }
    EXPECT_EQ(owners[1], 1);
    EXPECT_EQ(owners[2], 1);
    EXPECT_EQ(owners[3], 1);
    EXPECT_EQ(owners[4], 1);
}

// The computers' timer through its whole life on the real timer, seen through the program's
// imports of SetTimer and KillTimer: the human's move asks for it once (the main window, id 1,
// 300 ms, no timer procedure), no tick asks for it again, and only the tick that finds player 1 to
// move stops it, once: the fourth in mode C3.
TEST_F(ComputerTurnsTest, TheTimerIsAskedForOnceAndStoppedOnceByTheTickThatHandsBack) {
    ASSERT_TRUE(watchTimerRequests());
    startGame(3);
    forgetTimerRequests();
    press(4);
    ASSERT_EQ(timerRequestsForWindows(), 1);
    const TimerRequest request = lastTimerRequest();
    EXPECT_EQ(request.window, window);
    EXPECT_EQ(request.id, 1u);
    EXPECT_EQ(request.milliseconds, 300u);
    EXPECT_EQ(request.procedure, nullptr);
    int ticks = 0;
    int stoppedAtTick = 0;
    dispatchMessagesFor(
        5000, [] { return timerKillsForWindows() > 0; },
        [&](const MSG& message) {
            if (message.message == WM_TIMER && message.hwnd == window) {
                ++ticks;
                if (timerKillsForWindows() > 0 && stoppedAtTick == 0) {
                    stoppedAtTick = ticks;
                }
            }
        });
    EXPECT_EQ(timerRequestsForWindows(), 1)
        << "a tick asked for the timer again, the last time for " << lastTimerRequest().milliseconds
        << " ms";
    ASSERT_EQ(timerKillsForWindows(), 1);
    EXPECT_EQ(stoppedAtTick, 4) << "three computer moves, then the tick that finds player 1";
    EXPECT_EQ(lastTimerKill().window, window);
    EXPECT_EQ(lastTimerKill().id, 1u);
    EXPECT_EQ(gameState.currentPlayer, 1);
    int ticksAfter = 0;
    dispatchMessagesFor(
        700, [] { return false; },
        [&](const MSG& message) {
            ticksAfter += message.message == WM_TIMER && message.hwnd == window;
        });
    EXPECT_EQ(ticksAfter, 0) << "ticks after the timer was stopped";
}

// The random source is seeded once, when the program starts, and each game continues the stream
// the one before it left. Seeded with 4242 before the first game of mode C1, the computer answers
// the human's three moves into column 5 with columns 7, 3 and 3; in the next game, after an
// abandon, with 5, 4 and 5, as the generator's law (seed × 22695477 + 1, bits 16 to 30) continues.
// Both games start without a pre-game repaint, whose colours would draw from the stream between
// them.
TEST_F(ComputerTurnsTest, EachGameContinuesTheRandomStream) {
    openGameScreen(1);
    seedRandom(4242);
    std::vector<int> games[2];
    for (std::vector<int>& answers : games) {
        press(0);
        for (int move = 0; move < 3; ++move) {
            press(5);
            tick();
            answers.push_back(static_cast<int>(gameState.lastMove - gameState.cells) / boardRows);
            tick();
        }
        press(infoControl);  // abandon
    }
    EXPECT_EQ(games[0], (std::vector<int>{7, 3, 3}));
    EXPECT_EQ(games[1], (std::vector<int>{5, 4, 5})) << "the second game's computer moves";
}

TEST_F(ComputerTurnsTest, EachTickMakesOneComputerMoveAndTheNextOneHandsBack) {
    startGame(1);
    press(5);
    // Seeded with 3, the computer aims near the human's column 5 and lands in column 4.
    seedRandom(3);
    tick();
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(4, 0)]);
    EXPECT_EQ(gameState.lastMove->owner, 2);
    EXPECT_TRUE(columnControlsDisabled()) << "the human waits one tick more";
    EXPECT_TRUE(repaintPending());
    paint();
    tick();
    EXPECT_TRUE(columnControlsEnabled());
    EXPECT_FALSE(computerTimerRunning());
    paint();
    EXPECT_TRUE(showsText(window, "１Ｐの手番です", 30, 315));
}

TEST_F(ComputerTurnsTest, AnyTimerIdActsAsTheComputersTick) {
    startGame(2);
    press(0);
    tick(7);
    EXPECT_EQ(gameState.currentPlayer, 3);
    tick(0);
    EXPECT_EQ(gameState.currentPlayer, 1);
    tick(12345);
    EXPECT_TRUE(columnControlsEnabled());
}

// The computer's only square completes its line across the top row, or fills the board.
struct ComputerEnd {
    const char* name;
    int topRowLineOf;
    int result;
    const char* status;
};

void PrintTo(const ComputerEnd& end, std::ostream* out) {
    *out << end.name;
}

class ComputerEndTest : public ComputerTurnsTest,
                        public ::testing::WithParamInterface<ComputerEnd> {};

TEST_P(ComputerEndTest, StopsTheTurnsAtTheNextTick) {
    const ComputerEnd& end = GetParam();
    ASSERT_TRUE(watchTimerRequests());
    startGame(1);
    loadAlmostFullBoard(2, end.topRowLineOf);
    ASSERT_EQ(checkLines(), resultGoingOn);
    forgetTimerRequests();
    press(9);  // the human takes row 8; the computer can only take row 9
    tick();
    EXPECT_EQ(timerRequestsForWindows(), 1);
    EXPECT_EQ(timerKillsForWindows(), 0) << "the computer's own move stopped the timer";
    ASSERT_EQ(gameState.result, end.result);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(9, 9)]);
    EXPECT_EQ(gameState.currentPlayer, 2) << "the computer that moved last keeps the turn";
    EXPECT_TRUE(columnControlsDisabled());
    tick();
    EXPECT_EQ(timerRequestsForWindows(), 1);
    EXPECT_EQ(timerKillsForWindows(), 1) << "the tick after the game's end stops the timer";
    EXPECT_TRUE(columnControlsEnabled());
    EXPECT_FALSE(computerTimerRunning());
    paint();
    EXPECT_TRUE(showsText(window, end.status, 30, 315)) << end.status;
    EXPECT_EQ(pixel(20 + 38 * 9, 15), RGB(255, 0, 102)) << "player 2's frame on the last square";
}

const ComputerEnd computerEnds[] = {
    {"Win", 2, resultWon, "勝者：２Ｐ"},
    {"Draw", noLine, resultDrawn, "引き分けです"},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, ComputerEndTest, ::testing::ValuesIn(computerEnds),
                         [](const ::testing::TestParamInfo<ComputerEnd>& info) {
                             return std::string(info.param.name);
                         });

// Whole games on the real window: the human presses the first column with room after a seeded
// start, the computers move on stepped ticks, until the game is over. For these seeds the course is
// fixed, and with it the outcome the status line shows and the number of pieces played.
struct WholeGame {
    const char* name;
    int modeControl;
    const char* status;
    int pieces;
};

class WholeGameOnWindowTest : public ComputerTurnsTest,
                              public ::testing::WithParamInterface<WholeGame> {};

TEST_P(WholeGameOnWindowTest, RunsToItsKnownEnd) {
    const WholeGame& game = GetParam();
    startGame(game.modeControl);
    seedRandom(100 + game.modeControl);
    int column = 0;
    for (int step = 0; gameState.result == resultGoingOn; ++step) {
        ASSERT_LT(step, 1000);
        if (columnControlsEnabled()) {
            ASSERT_TRUE(game.modeControl == 0 || gameState.currentPlayer == 1);
            column = (column + 3) % boardColumns;
            while (gameState.cells[cellIndex(column, boardRows - 1)].owner != 0) {
                column = (column + 1) % boardColumns;
            }
            press(column);
        } else {
            tick();
        }
        paint();
    }
    if (game.modeControl != 0) {
        tick();
        EXPECT_TRUE(columnControlsEnabled());
    }
    paint();
    EXPECT_TRUE(showsText(window, game.status, 30, 315)) << game.status;
    EXPECT_EQ(label(infoControl), "崩");
    EXPECT_EQ(piecesOnBoard(), game.pieces);
}

const WholeGame wholeGames[] = {
    {"PL", 0, "勝者：１Ｐ", 41},
    {"C1", 1, "勝者：１Ｐ", 29},
    {"C2", 2, "勝者：２Ｐ", 74},
    {"C3", 3, "引き分けです", 100},
};

INSTANTIATE_TEST_SUITE_P(Modes, WholeGameOnWindowTest, ::testing::ValuesIn(wholeGames),
                         [](const ::testing::TestParamInfo<WholeGame>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
