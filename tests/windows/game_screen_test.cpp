// The game screen's controls in each phase: starting, human moves, full columns, abandoning,
// the over phase's reminder, and leaving for the mode screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "control_strip.h"
#include "game_screen.h"
#include "game_state.h"
#include "lines.h"
#include "screen_switch.h"
#include "timer_requests.h"
#include "window_fixture.h"

namespace {

class GameScreenTest : public WindowTest {
protected:
    // In a game of mode C1, the human fills row 8 of the last column and the computer, whose only
    // square is the top of it, completes its line across the top row at the next tick; the timer
    // runs on until the tick after.
    void letTheComputerWinAtTheNextTick() {
        startGame(1);
        loadAlmostFullBoard(2, 2);
        ASSERT_EQ(checkLines(), resultGoingOn);
        press(9);
        tick();
        ASSERT_EQ(gameState.result, resultWon);
        EXPECT_EQ(gameState.currentPlayer, 2);
    }
};

class StartControlTest : public GameScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartControlTest, StartsAGameOnTheResetBoard) {
    openGameScreen(1);
    EXPECT_FALSE(gameState.inProgress);
    gameState.result = resultWon;  // left from an earlier game
    press(GetParam());
    EXPECT_TRUE(gameState.inProgress);
    EXPECT_EQ(gameState.result, resultGoingOn);
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_EQ(piecesOnBoard(), 0) << "starting places no piece";
    EXPECT_TRUE(repaintPending());
    paint();
    EXPECT_EQ(label(9), "9");
    EXPECT_EQ(label(infoControl), "崩");
}

INSTANTIATE_TEST_SUITE_P(Controls0To8, StartControlTest, ::testing::Range(0, 9));

TEST_F(GameScreenTest, StartPressedBeforeThePreGameRepaintStillStartsFromAResetBoard) {
    paint();
    press(0);
    paint();
    press(1);  // C1, and at once ...
    press(4);  // ... a start, before the game screen has painted once
    EXPECT_TRUE(gameState.inProgress);
    EXPECT_EQ(gameState.currentPlayer, 1) << "not player 0 of the first run";
    EXPECT_EQ(gameState.lastMove, nullptr);
    press(4);
    EXPECT_EQ(gameState.cells[cellIndex(4, 0)].owner, 1);
}

TEST_F(GameScreenTest, QuickStartAfterAnEarlierGameDoesNotKeepItsPieces) {
    startGame(0);
    for (int column : {0, 0, 1, 1}) {
        press(column);
    }
    press(infoControl);  // abandon, and before the pre-game repaint ...
    press(infoControl);  // ... to the mode screen
    paint();
    press(0);  // PL, and a start before the game screen has painted
    ASSERT_EQ(piecesOnBoard(), 4) << "the earlier game's pieces are still on the board";
    press(8);
    EXPECT_EQ(piecesOnBoard(), 0);
    EXPECT_EQ(gameState.lastMove, nullptr);
    EXPECT_EQ(gameState.currentPlayer, 1);
}

TEST_F(GameScreenTest, ColourControlOnlyRepaints) {
    openGameScreen(0);
    press(9);
    EXPECT_FALSE(gameState.inProgress);
    EXPECT_EQ(activeScreen, gameScreen);
    EXPECT_TRUE(repaintPending());
}

TEST_F(GameScreenTest, BackControlOnThePreGameBoardOpensTheModeScreen) {
    openGameScreen(2);
    press(infoControl);
    EXPECT_EQ(activeScreen, modeScreen);
    paint();
    EXPECT_EQ(label(0), "PL");
}

TEST_F(GameScreenTest, QuitControlQuitsInEveryPhase) {
    openGameScreen(0);
    press(quitControl);  // pre-game
    EXPECT_TRUE(takeQuitMessage());
    press(0);
    paint();
    press(quitControl);  // playing
    EXPECT_TRUE(takeQuitMessage());
    winAsPlayerOneInModePl();
    ASSERT_EQ(gameState.result, resultWon);
    press(quitControl);  // over
    WPARAM exitValue = 99;
    EXPECT_TRUE(takeQuitMessage(&exitValue));
    EXPECT_EQ(exitValue, 0u);
}

TEST_F(GameScreenTest, HumanMoveInModePlPassesTheTurnAndKeepsControlsEnabled) {
    startGame(0);
    press(3);
    EXPECT_EQ(gameState.cells[cellIndex(3, 0)].owner, 1);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(3, 0)]);
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_TRUE(repaintPending());
    expectColumnControls(true);
    EXPECT_FALSE(computerTimerRunning());
    paint();
    EXPECT_TRUE(showsText(window, "２Ｐの手番です", 30, 315));
    press(3);
    EXPECT_EQ(gameState.cells[cellIndex(3, 1)].owner, 2);
    EXPECT_EQ(gameState.currentPlayer, 1);
}

TEST_F(GameScreenTest, HumanMoveAgainstComputersDisablesColumnsAndStartsTheTimer) {
    startGame(3);
    press(5);
    EXPECT_EQ(gameState.currentPlayer, 2);
    expectColumnControls(false);
    EXPECT_TRUE(computerTimerRunning());
}

TEST_F(GameScreenTest, FullColumnPressChangesNothingAndDoesNotRepaint) {
    startGame(0);
    for (int move = 0; move < boardRows; ++move) {
        press(7);
    }
    paint();
    const Cell* last = gameState.lastMove;
    const int mover = gameState.currentPlayer;
    press(7);
    EXPECT_EQ(gameState.lastMove, last);
    EXPECT_EQ(gameState.currentPlayer, mover);
    EXPECT_EQ(piecesOnBoard(), boardRows);
    EXPECT_FALSE(repaintPending());
}

TEST_F(GameScreenTest, WinningMoveKeepsTheTurnAndNamesTheWinner) {
    startGame(0);
    for (int column : {2, 2, 3, 3, 4, 4, 5, 5, 6}) {
        press(column);
    }
    EXPECT_EQ(gameState.result, resultWon);
    EXPECT_EQ(gameState.currentPlayer, 1);
    paint();
    EXPECT_TRUE(showsText(window, "勝者：１Ｐ", 30, 315));
}

// A human move that ends the game, in a mode with or without computer players: the mover keeps
// the turn, the buttons stay usable and no computer turn follows, not even on real ticks.
// The human's move into column 9 ends the game. A win leaves most of the board open, so that a
// computer move after it would land and show; a draw fills the board, and there only the timer can
// tell that no computer turn began.
const BoardPicture fourInTheBottomRow = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", ".....2.2..", "22...1111.",
};

struct HumanEnd {
    const char* name;
    int modeControl;
    int result;
    const char* status;
    int piecesAfter;
};

class HumanEndTest : public GameScreenTest, public ::testing::WithParamInterface<HumanEnd> {};

TEST_P(HumanEndTest, EndsTheGameWithoutComputerTurns) {
    const HumanEnd& end = GetParam();
    startGame(end.modeControl);
    if (end.result == resultWon) {
        loadBoard(fourInTheBottomRow);
    } else {
        loadAlmostFullBoard(1, noLine);
    }
    ASSERT_EQ(checkLines(), resultGoingOn);
    press(9);
    ASSERT_EQ(gameState.result, end.result);
    EXPECT_EQ(gameState.currentPlayer, 1);
    expectColumnControls(true);
    const Cell* humanMove = gameState.lastMove;

    int ticks = 0;
    dispatchMessagesFor(
        1000, [] { return false; },
        [&](const MSG& message) { ticks += message.message == WM_TIMER; });
    EXPECT_EQ(ticks, 0) << "timer ticks in the second after the game ended";
    EXPECT_EQ(piecesOnBoard(), end.piecesAfter) << "no computer moved";
    EXPECT_EQ(gameState.lastMove, humanMove);
    EXPECT_EQ(gameState.result, end.result);
    EXPECT_EQ(gameState.currentPlayer, 1);
    expectColumnControls(true);
    EXPECT_FALSE(computerTimerRunning());
    EXPECT_TRUE(showsText(window, end.status, 30, 315)) << end.status;
}

const HumanEnd humanEnds[] = {
    {"PlWin", 0, resultWon, "勝者：１Ｐ", 9}, {"PlDraw", 0, resultDrawn, "引き分けです", 100},
    {"C1Win", 1, resultWon, "勝者：１Ｐ", 9}, {"C1Draw", 1, resultDrawn, "引き分けです", 100},
    {"C3Win", 3, resultWon, "勝者：１Ｐ", 9}, {"C3Draw", 3, resultDrawn, "引き分けです", 100},
};

INSTANTIATE_TEST_SUITE_P(ModesAndOutcomes, HumanEndTest, ::testing::ValuesIn(humanEnds),
                         [](const ::testing::TestParamInfo<HumanEnd>& info) {
                             return std::string(info.param.name);
                         });

// The over phase, after a win and after a draw alike: a column control shows the reminder box and
// changes nothing, 崩 returns to the pre-game board, ¥e quits. In mode PL, player 1 wins with five
// in column 0, or fills the board's last square, in column 9, without a line.
struct OverPress {
    const char* name;
    int result;
    int control;
};

void PrintTo(const OverPress& over, std::ostream* out) {
    *out << over.name;
}

class OverPhaseTest : public GameScreenTest, public ::testing::WithParamInterface<OverPress> {};

TEST_P(OverPhaseTest, ReminderForColumnsCollapseAndQuit) {
    const OverPress& over = GetParam();
    startGame(0);
    if (over.result == resultWon) {
        winAsPlayerOneInModePl();
    } else {
        loadAlmostFullBoard(1, noLine);
        press(9);
    }
    ASSERT_EQ(gameState.result, over.result);
    paint();
    const GameState before = gameState;
    const InformationBox box = watchInformationBox(window, [&] { press(over.control); });
    const bool quit = takeQuitMessage();
    if (over.control == infoControl) {
        EXPECT_FALSE(box.seen) << "a box opened: \"" << box.title << "\"";
        EXPECT_FALSE(quit);
        EXPECT_FALSE(gameState.inProgress);
        EXPECT_TRUE(repaintPending());
        paint();
        EXPECT_EQ(label(9), "色");
        EXPECT_EQ(label(infoControl), "戻");
        EXPECT_EQ(piecesOnBoard(), 0);
        EXPECT_EQ(gameState.currentPlayer, 1);
        EXPECT_EQ(gameState.result, over.result) << "the outcome is cleared when a game starts";
        return;
    }
    if (over.control == quitControl) {
        EXPECT_FALSE(box.seen) << "a box opened: \"" << box.title << "\"";
        EXPECT_TRUE(quit);
        EXPECT_FALSE(repaintPending());
    } else {
        // The part of the window the box covered may need a repaint once it is gone (Wine 10
        // asks for one), so only the game record tells that nothing changed.
        ASSERT_TRUE(box.seen) << "control " << over.control;
        EXPECT_EQ(box.title, "お疲れ様です");
        EXPECT_EQ(box.text, "「崩」を押してください");
        EXPECT_TRUE(isInformationBox(box, window));
        EXPECT_EQ(box.count, 1);
        EXPECT_FALSE(quit);
    }
    for (int index = 0; index < boardSquares; ++index) {
        EXPECT_EQ(gameState.cells[index].owner, before.cells[index].owner) << "square " << index;
    }
    EXPECT_EQ(gameState.lastMove, before.lastMove);
    EXPECT_EQ(gameState.result, over.result);
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_TRUE(gameState.inProgress);
}

const OverPress overPresses[] = {
    {"WonColumn0", resultWon, 0},       {"WonColumn9", resultWon, 9},
    {"WonCollapse", resultWon, 10},     {"WonQuit", resultWon, 11},
    {"DrawnColumn0", resultDrawn, 0},   {"DrawnColumn9", resultDrawn, 9},
    {"DrawnCollapse", resultDrawn, 10}, {"DrawnQuit", resultDrawn, 11},
};

INSTANTIATE_TEST_SUITE_P(WonAndDrawn, OverPhaseTest, ::testing::ValuesIn(overPresses),
                         [](const ::testing::TestParamInfo<OverPress>& info) {
                             return std::string(info.param.name);
                         });

// Abandoning leaves the computers' timer alone: controls 0 to 9 come back at once, and the next
// real tick finds player 1 on the reset board, stops the timer itself and recolours the pre-game
// board once more. What the game asks of SetTimer and KillTimer is seen through its imports.
TEST_F(GameScreenTest, AbandonWhileComputersWaitLeavesTheTimerToItsNextTick) {
    ASSERT_TRUE(watchTimerRequests());
    startGame(2);
    press(4);
    expectColumnControls(false);
    forgetTimerRequests();
    press(infoControl);
    EXPECT_FALSE(gameState.inProgress);
    expectColumnControls(true);
    EXPECT_EQ(timerKillsForWindows(), 0) << "the abandon stopped the computers' timer";
    EXPECT_TRUE(repaintPending());
    paint();
    EXPECT_EQ(gameState.currentPlayer, 1) << "the pre-game repaint resets the board";
    EXPECT_EQ(piecesOnBoard(), 0);

    const COLORREF before = pixel(30, 245);
    bool stoppedByItsTick = false;
    dispatchMessagesFor(
        2000, [] { return timerKillsForWindows() > 0; },
        [&](const MSG& message) {
            stoppedByItsTick =
                stoppedByItsTick || (timerKillsForWindows() > 0 && message.message == WM_TIMER &&
                                     message.hwnd == window);
        });
    ASSERT_EQ(timerKillsForWindows(), 1) << "no tick stopped the timer within 2 s";
    EXPECT_TRUE(stoppedByItsTick) << "the timer was stopped, but not by its own tick";
    EXPECT_EQ(lastTimerKill().window, window);
    EXPECT_EQ(lastTimerKill().id, 1u);
    EXPECT_EQ(timerRequestsForWindows(), 0);
    EXPECT_TRUE(repaintPending()) << "the tick recolours the pre-game board";
    paint();
    EXPECT_NE(pixel(30, 245), before);
    expectColumnControls(true);
    EXPECT_EQ(piecesOnBoard(), 0);
    EXPECT_FALSE(gameState.inProgress);
}

// Collapsing, then going back to the mode screen before the computers' next tick ends their turns:
// their ticks would go unanswered on the menus, and the column controls, which the menus need for
// choosing a mode, would stay disabled.
struct PendingTurns {
    const char* name;
    bool computerHasWon;  // else the computer is still to move
};

class LeavingTest : public GameScreenTest, public ::testing::WithParamInterface<PendingTurns> {};

TEST_P(LeavingTest, EndsThePendingComputerTurnsAndLeavesTheMenusUsable) {
    if (GetParam().computerHasWon) {
        ASSERT_NO_FATAL_FAILURE(letTheComputerWinAtTheNextTick());
    } else {
        startGame(1);
        press(4);
        ASSERT_EQ(gameState.currentPlayer, 2);
    }
    press(infoControl);  // collapse, or abandon
    paint();
    press(infoControl);  // to the mode screen, before the tick that would end the turns
    paint();
    EXPECT_EQ(activeScreen, modeScreen);
    EXPECT_FALSE(computerTimerRunning());
    expectColumnControls(true);
    press(2);  // a mode can be chosen
    EXPECT_EQ(activeScreen, gameScreen);
    EXPECT_EQ(gameState.playerCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, LeavingTest,
                         ::testing::Values(PendingTurns{"ComputerToMove", false},
                                           PendingTurns{"ComputerHasWon", true}),
                         [](const ::testing::TestParamInfo<PendingTurns>& info) {
                             return std::string(info.param.name);
                         });

// The reminder box is modal, but the computers' timer still ticks while it is open: a computer has
// won, a column press opens the box before the tick that ends the turns, and that tick, handled
// while the box is up, stops the timer and gives the controls back.
TEST_F(GameScreenTest, TimerTicksAreHandledWhileTheReminderBoxIsOpen) {
    ASSERT_NO_FATAL_FAILURE(letTheComputerWinAtTheNextTick());
    ASSERT_TRUE(columnControlsDisabled());
    const InformationBox box = watchInformationBox(
        window, [&] { press(0); }, [&] { return columnControlsEnabled(); });
    EXPECT_TRUE(isInformationBox(box, window));
    EXPECT_EQ(box.text, "「崩」を押してください");
    EXPECT_TRUE(box.closedByCondition) << "no tick gave the controls back while the box was open";
    EXPECT_FALSE(computerTimerRunning());
    expectColumnControls(true);
    EXPECT_EQ(gameState.result, resultWon);
    EXPECT_EQ(gameState.currentPlayer, 2);
}

TEST_F(GameScreenTest, UnknownControlsAndNotificationsChangeNothing) {
    startGame(0);
    press(2);
    paint();
    for (int control : {12, 100, 0xFFFF}) {
        press(control);
    }
    EXPECT_EQ(piecesOnBoard(), 1);
    EXPECT_EQ(gameState.cells[cellIndex(2, 0)].owner, 1);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(2, 0)]);
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_FALSE(repaintPending());
    EXPECT_FALSE(takeQuitMessage());
    // The control id is the low word alone: a notification code in the high word is not read.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(3, BN_SETFOCUS),
                 reinterpret_cast<LPARAM>(buttonHandles[3]));
    EXPECT_EQ(gameState.cells[cellIndex(3, 0)].owner, 2);
    EXPECT_EQ(gameState.currentPlayer, 1);
}

TEST_F(GameScreenTest, DestroyingTheWindowQuitsWithZero) {
    startGame(3);
    press(0);
    DestroyWindow(window);
    WPARAM exitValue = 99;
    EXPECT_TRUE(takeQuitMessage(&exitValue));
    EXPECT_EQ(exitValue, 0u);
}

}  // namespace
