// The game screen's controls in each phase: starting, human moves, full columns, the over phase's
// reminder and collapse. (Quitting and closing: quit_and_close_test.cpp; the computers' turns and
// their timer: computer_turns_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "window_fixture.h"

namespace {

using GameScreenTest = WindowTest;

// A press on the game screen, from where a player can be, and what it leaves: what a player sees,
// the square the last move took (framed once the board repaints), and whether the window repaints.
// A start resets the board and the result an earlier game left, also when it comes before the
// pre-game board's first repaint; 色 only repaints; 戻 opens the mode screen; a human's move in
// mode PL passes the turn and keeps the buttons, a winning move keeps it; a full column and a
// control that does not exist change nothing and do not repaint; the control id is the low word
// alone, so a notification code in the high word is not read.
enum class Before {
    preGameAfterAWin,        // the pre-game board of mode C1, an earlier game's win in the record
    modeChosenUnpainted,     // mode C1 chosen, the game screen not yet painted
    abandonedGameUnpainted,  // a game of mode PL abandoned with four pieces, PL chosen again
    gameStarted,             // mode PL, a game just started
    humansTurn,              // Phase::humansTurn: player 1 in column 3, player 2 to move
    playerOneToWin,          // mode PL, a press of column 0 away from player 1's five
    column7Full,             // mode PL, column 7 filled by ten moves, player 1 to move
};

struct GamePress {
    const char* name;
    Before before;
    int control;
    WORD notification;
    Seen seen;
    const char* lastMove;
    bool repaints;
};

class GamePressTest : public GameScreenTest, public ::testing::WithParamInterface<GamePress> {
protected:
    void arrange(Before before) {
        switch (before) {
            case Before::preGameAfterAWin:
                reach(Phase::preGame);
                gameState.result = resultWon;
                break;
            case Before::modeChosenUnpainted:
                paint();
                press(0);
                paint();
                press(modeC1);
                break;
            case Before::abandonedGameUnpainted:
                startGame(modePl);
                for (int column : {0, 0, 1, 1}) {
                    press(column);
                }
                press(infoControl);  // abandon, and before the pre-game repaint ...
                press(infoControl);  // ... to the mode screen
                paint();
                press(modePl);
                ASSERT_EQ(piecesOnBoard(), 4) << "the earlier game's pieces are still on the board";
                break;
            case Before::gameStarted: startGame(modePl); break;
            case Before::humansTurn: reach(Phase::humansTurn); break;
            case Before::playerOneToWin:
                startGame(modePl);
                playerOneToWinWithColumn0();
                paint();
                break;
            case Before::column7Full:
                startGame(modePl);
                for (int move = 0; move < boardRows; ++move) {
                    press(7);
                }
                paint();
                break;
        }
    }
};

TEST_P(GamePressTest, LeavesWhatThePlayerSees) {
    const GamePress& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(arrange(row.before));
    const Outcome found = outcomeOf(
        [&] {
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(row.control, row.notification),
                         reinterpret_cast<LPARAM>(
                             row.control < controlCount ? buttonHandles[row.control] : nullptr));
        },
        [&] { return "last move " + lastMove(); });
    EXPECT_EQ(found, (Outcome{row.seen, std::string("last move ") + row.lastMove, row.repaints}));
}

const BoardPicture column3Twice = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "...2......", "...1......",
};
const BoardPicture column7Full = {
    ".......2..", ".......1..", ".......2..", ".......1..", ".......2..",
    ".......1..", ".......2..", ".......1..", ".......2..", ".......1..",
};

const Seen started = {gameStrip, "１Ｐの手番です", drawn(emptyBoard), "none", "none", "none",
                      "open"};
const Seen player2ToMove = {
    gameStrip, "２Ｐの手番です", drawn(oneMoveBoard), "none", "none", "none", "open"};

const GamePress gamePresses[] = {
    {"StartWith0", Before::preGameAfterAWin, 0, BN_CLICKED, started, "none", true},
    {"StartWith1", Before::preGameAfterAWin, 1, BN_CLICKED, started, "none", true},
    {"StartWith2", Before::preGameAfterAWin, 2, BN_CLICKED, started, "none", true},
    {"StartWith3", Before::preGameAfterAWin, 3, BN_CLICKED, started, "none", true},
    {"StartWith4", Before::preGameAfterAWin, 4, BN_CLICKED, started, "none", true},
    {"StartWith5", Before::preGameAfterAWin, 5, BN_CLICKED, started, "none", true},
    {"StartWith6", Before::preGameAfterAWin, 6, BN_CLICKED, started, "none", true},
    {"StartWith7", Before::preGameAfterAWin, 7, BN_CLICKED, started, "none", true},
    {"StartWith8", Before::preGameAfterAWin, 8, BN_CLICKED, started, "none", true},
    {"StartBeforeThePreGameRepaint", Before::modeChosenUnpainted, 4, BN_CLICKED, started, "none",
     true},
    {"StartAfterAnAbandonedGameBeforeThePreGameRepaint", Before::abandonedGameUnpainted, 8,
     BN_CLICKED, started, "none", true},
    {"Colour",
     Before::preGameAfterAWin,
     9,
     BN_CLICKED,
     {preGameStrip, preGameLine, drawn(emptyBoard), "none", "none", "none", "open"},
     "none",
     true},
    {"Back",
     Before::preGameAfterAWin,
     infoControl,
     BN_CLICKED,
     {modeStrip, "blank", drawn(emptyBoard), "none", "none", "none", "open"},
     "none",
     true},
    {"HumansMovePassesTheTurn", Before::gameStarted, 3, BN_CLICKED, player2ToMove, "column 3 row 0",
     true},
    {"NextHumanPlaysOnTheSameButtons",
     Before::humansTurn,
     3,
     BN_CLICKED,
     {gameStrip, "１Ｐの手番です", drawn(column3Twice), "none", "none", "none", "open"},
     "column 3 row 1",
     true},
    {"WinningMoveKeepsTheTurn",
     Before::playerOneToWin,
     0,
     BN_CLICKED,
     {gameStrip, "勝者：１Ｐ", drawn(wonBoard), "none", "none", "none", "open"},
     "column 0 row 4",
     true},
    {"FullColumn",
     Before::column7Full,
     7,
     BN_CLICKED,
     {gameStrip, "１Ｐの手番です", drawn(column7Full), "none", "none", "none", "open"},
     "column 7 row 9",
     false},
    {"NoControl12", Before::humansTurn, 12, BN_CLICKED, player2ToMove, "column 3 row 0", false},
    {"NoControl100", Before::humansTurn, 100, BN_CLICKED, player2ToMove, "column 3 row 0", false},
    {"NoControlFFFF", Before::humansTurn, 0xFFFF, BN_CLICKED, player2ToMove, "column 3 row 0",
     false},
    // The control id is the low word alone: a notification code in the high word is not read.
    {"Column3WithAnotherNotification",
     Before::humansTurn,
     3,
     BN_SETFOCUS,
     {gameStrip, "１Ｐの手番です", drawn(column3Twice), "none", "none", "none", "open"},
     "column 3 row 1",
     true},
};

INSTANTIATE_TEST_SUITE_P(Presses, GamePressTest, ::testing::ValuesIn(gamePresses), CaseName());

// The over phase, after a win and after a draw alike: a column control shows the reminder box and
// changes nothing, and the end's status line is already drawn when the box appears; 崩 returns to
// the pre-game board. In mode PL, player 1 wins with five in column 0, or fills the board's last
// square, in column 9, without a line. The part of the window the box covered may need a repaint
// once it is gone (Wine 10 asks for one); what the player sees then is the same game.
struct OverPress {
    const char* name;
    Phase phase;
    int control;
    const char* strip;
    const char* status;
    const BoardPicture& board;
    const char* box;
    const char* statusBesideBox;  // the status line while the box is up
};

class OverPhaseTest : public GameScreenTest, public ::testing::WithParamInterface<OverPress> {};

TEST_P(OverPhaseTest, ReminderForColumnsAndCollapse) {
    const OverPress& over = GetParam();
    reach(over.phase);
    InformationBox box;
    EXPECT_EQ(seenAfter([&] { press(over.control); }, &box),
              (Seen{over.strip, over.status, drawn(over.board), "none", over.box, "none", "open"}));
    EXPECT_EQ(box.statusLine, over.statusBesideBox);
}

const OverPress overPresses[] = {
    {"WonColumn0", Phase::won, 0, gameStrip, "勝者：１Ｐ", wonBoard, reminderBox, "勝者：１Ｐ"},
    {"WonColumn9", Phase::won, 9, gameStrip, "勝者：１Ｐ", wonBoard, reminderBox, "勝者：１Ｐ"},
    {"WonCollapse", Phase::won, infoControl, preGameStrip, preGameLine, emptyBoard, "none", "none"},
    {"DrawnColumn0", Phase::drawn, 0, gameStrip, "引き分けです", drawnBoard, reminderBox,
     "引き分けです"},
    {"DrawnColumn9", Phase::drawn, 9, gameStrip, "引き分けです", drawnBoard, reminderBox,
     "引き分けです"},
    {"DrawnCollapse", Phase::drawn, infoControl, preGameStrip, preGameLine, emptyBoard, "none",
     "none"},
};

INSTANTIATE_TEST_SUITE_P(WonAndDrawn, OverPhaseTest, ::testing::ValuesIn(overPresses), CaseName());

}  // namespace
