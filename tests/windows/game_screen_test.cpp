// The game screen's controls in each phase: starting, human moves, full columns, the over phase's
// reminder and collapse. (Quitting and closing: quit_and_close_test.cpp; the computers' turns and
// their timer: computer_turns_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "case_names.h"
#include "control_strip.h"
#include "game_screen.h"
#include "game_state.h"
#include "screen_switch.h"
#include "timer_requests.h"
#include "window_fixture.h"

namespace {

using GameScreenTest = WindowTest;

class StartControlTest : public GameScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartControlTest, StartsAGameOnTheResetBoard) {
    openGameScreen(modeC1);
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
    startGame(modePl);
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
    openGameScreen(modePl);
    press(9);
    EXPECT_FALSE(gameState.inProgress);
    EXPECT_EQ(activeScreen, gameScreen);
    EXPECT_TRUE(repaintPending());
}

TEST_F(GameScreenTest, BackControlOnThePreGameBoardOpensTheModeScreen) {
    openGameScreen(modeC2);
    press(infoControl);
    EXPECT_EQ(activeScreen, modeScreen);
    paint();
    EXPECT_EQ(label(0), "PL");
}

TEST_F(GameScreenTest, HumanMoveInModePlPassesTheTurnAndKeepsControlsEnabled) {
    startGame(modePl);
    press(3);
    EXPECT_EQ(gameState.cells[cellIndex(3, 0)].owner, 1);
    EXPECT_EQ(gameState.lastMove, &gameState.cells[cellIndex(3, 0)]);
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_TRUE(repaintPending());
    EXPECT_EQ(strip(), gameStrip);
    EXPECT_EQ(timersLeftRunning(), "none");
    paint();
    EXPECT_TRUE(showsText(window, "２Ｐの手番です", 30, 315));
    press(3);
    EXPECT_EQ(gameState.cells[cellIndex(3, 1)].owner, 2);
    EXPECT_EQ(gameState.currentPlayer, 1);
}

TEST_F(GameScreenTest, FullColumnPressChangesNothingAndDoesNotRepaint) {
    startGame(modePl);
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
    startGame(modePl);
    for (int column : {2, 2, 3, 3, 4, 4, 5, 5, 6}) {
        press(column);
    }
    EXPECT_EQ(gameState.result, resultWon);
    EXPECT_EQ(gameState.currentPlayer, 1);
    paint();
    EXPECT_TRUE(showsText(window, "勝者：１Ｐ", 30, 315));
}

// The over phase, after a win and after a draw alike: a column control shows the reminder box and
// changes nothing, 崩 returns to the pre-game board. In mode PL, player 1 wins with five in column
// 0, or fills the board's last square, in column 9, without a line. The part of the window the box
// covered may need a repaint once it is gone (Wine 10 asks for one); what the player sees then is
// the same game.
struct OverPress {
    const char* name;
    Phase phase;
    int control;
    const char* strip;
    const char* status;
    const BoardPicture& board;
    const char* box;
};

class OverPhaseTest : public GameScreenTest, public ::testing::WithParamInterface<OverPress> {};

TEST_P(OverPhaseTest, ReminderForColumnsAndCollapse) {
    const OverPress& over = GetParam();
    reach(over.phase);
    EXPECT_EQ(seenAfter([&] { press(over.control); }),
              (Seen{over.strip, over.status, drawn(over.board), "none", over.box, "none", "open"}));
}

const OverPress overPresses[] = {
    {"WonColumn0", Phase::won, 0, gameStrip, "勝者：１Ｐ", wonBoard, reminderBox},
    {"WonColumn9", Phase::won, 9, gameStrip, "勝者：１Ｐ", wonBoard, reminderBox},
    {"WonCollapse", Phase::won, infoControl, preGameStrip, preGameLine, emptyBoard, "none"},
    {"DrawnColumn0", Phase::drawn, 0, gameStrip, "引き分けです", drawnBoard, reminderBox},
    {"DrawnColumn9", Phase::drawn, 9, gameStrip, "引き分けです", drawnBoard, reminderBox},
    {"DrawnCollapse", Phase::drawn, infoControl, preGameStrip, preGameLine, emptyBoard, "none"},
};

INSTANTIATE_TEST_SUITE_P(WonAndDrawn, OverPhaseTest, ::testing::ValuesIn(overPresses), CaseName());

TEST_F(GameScreenTest, UnknownControlsAndNotificationsChangeNothing) {
    startGame(modePl);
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

}  // namespace
