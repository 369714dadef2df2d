// The game screen's controls in each phase: starting, human moves, full columns, the over phase's
// reminder and collapse. (Quitting and closing: quit_and_close_test.cpp; the computers' turns and
// their timer: computer_turns_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "call_log.h"
#include "case_names.h"
#include "control_strip.h"
#include "window_fixture.h"

namespace {

using GameScreenTest = WindowTest;

// A press on the game screen, from a phase of the fixture (and, for a start before the pre-game
// repaint, one press before it, unpainted), and what it leaves: what a player sees, the square the
// last move took (framed once the board repaints), and whether the window repaints. A start resets
// the board and the result an earlier game left, also when it comes before the pre-game board's
// first repaint; 色 only repaints; 戻 opens the mode screen; a human's move in mode PL passes the
// turn and keeps the buttons, a winning move keeps it; a full column and a control that does not
// exist change nothing and do not repaint; the control id is the low word alone, so a notification
// code in the high word is not read.
constexpr int noPress = -1;

struct GamePress {
    const char* name;
    Phase phase;
    int unpaintedPress;  // before the press under test, without a repaint, or noPress
    int control;
    WORD notification;
    Seen seen;
    const char* lastMove;
    bool repaints;
};

class GamePressTest : public GameScreenTest, public ::testing::WithParamInterface<GamePress> {};

TEST_P(GamePressTest, LeavesWhatThePlayerSees) {
    const GamePress& row = GetParam();
    reach(row.phase);
    if (row.unpaintedPress != noPress) {
        press(row.unpaintedPress);
    }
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

const Seen started = {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(emptyBoard)};
const Seen player2ToMove = {
    .strip = gameStrip, .status = "２Ｐの手番です", .board = drawn(oneMoveBoard)};
const Seen player1AfterColumn3Twice = {
    .strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(column3Twice)};

const GamePress gamePresses[] = {
    {"StartWith0", Phase::preGameAfterAWin, noPress, 0, BN_CLICKED, started, "none", true},
    {"StartWith1", Phase::preGameAfterAWin, noPress, 1, BN_CLICKED, started, "none", true},
    {"StartWith2", Phase::preGameAfterAWin, noPress, 2, BN_CLICKED, started, "none", true},
    {"StartWith3", Phase::preGameAfterAWin, noPress, 3, BN_CLICKED, started, "none", true},
    {"StartWith4", Phase::preGameAfterAWin, noPress, 4, BN_CLICKED, started, "none", true},
    {"StartWith5", Phase::preGameAfterAWin, noPress, 5, BN_CLICKED, started, "none", true},
    {"StartWith6", Phase::preGameAfterAWin, noPress, 6, BN_CLICKED, started, "none", true},
    {"StartWith7", Phase::preGameAfterAWin, noPress, 7, BN_CLICKED, started, "none", true},
    {"StartWith8", Phase::preGameAfterAWin, noPress, 8, BN_CLICKED, started, "none", true},
    {"StartBeforeThePreGameRepaint", Phase::modeScreen, modeC1, 4, BN_CLICKED, started, "none",
     true},
    {"StartAfterAnAbandonedGameBeforeThePreGameRepaint", Phase::modeScreenAfterAnAbandonedGame,
     modePl, 8, BN_CLICKED, started, "none", true},
    {"Colour",
     Phase::preGameAfterAWin,
     noPress,
     9,
     BN_CLICKED,
     {.strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)},
     "none",
     true},
    {"Back",
     Phase::preGameAfterAWin,
     noPress,
     infoControl,
     BN_CLICKED,
     {.strip = modeStrip, .status = "blank", .board = drawn(emptyBoard)},
     "none",
     true},
    {"HumansMovePassesTheTurn", Phase::gameStarted, noPress, 3, BN_CLICKED, player2ToMove,
     "column 3 row 0", true},
    {"NextHumanPlaysOnTheSameButtons", Phase::humansTurn, noPress, 3, BN_CLICKED,
     player1AfterColumn3Twice, "column 3 row 1", true},
    {"WinningMoveKeepsTheTurn",
     Phase::playerOneToWin,
     noPress,
     0,
     BN_CLICKED,
     {.strip = gameStrip, .status = "勝者：１Ｐ", .board = drawn(wonBoard)},
     "column 0 row 4",
     true},
    {"FullColumn",
     Phase::column7Full,
     noPress,
     7,
     BN_CLICKED,
     {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(column7Full)},
     "column 7 row 9",
     false},
    {"NoControl12", Phase::humansTurn, noPress, 12, BN_CLICKED, player2ToMove, "column 3 row 0",
     false},
    {"NoControl100", Phase::humansTurn, noPress, 100, BN_CLICKED, player2ToMove, "column 3 row 0",
     false},
    {"NoControlFFFF", Phase::humansTurn, noPress, 0xFFFF, BN_CLICKED, player2ToMove,
     "column 3 row 0", false},
    // The control id is the low word alone: a notification code in the high word is not read.
    {"Column3WithAnotherNotification", Phase::humansTurn, noPress, 3, BN_SETFOCUS,
     player1AfterColumn3Twice, "column 3 row 1", true},
};

INSTANTIATE_TEST_SUITE_P(Presses, GamePressTest, ::testing::ValuesIn(gamePresses), CaseName());

// The over phase, after a win and after a draw alike: a column control shows the reminder box and
// changes nothing, and the end's status line is already drawn when the box appears; the box closes
// with its OK button or through its system menu (Alt+F4, which reaches the box, not the main window
// it holds), and either way the game stays as it was, the main window usable again; 崩 returns to
// the pre-game board. The part of the window the box covered may need a repaint once it is gone
// (Wine 10 asks for one); what the player sees then is the same game.
enum class BoxClose { withOk, bySystemMenu };

struct OverPress {
    const char* name;
    Phase phase;
    int control;
    BoxClose boxClose;
    CallLog calls;
    Seen seen;
    const char* statusBesideBox;  // the status line while the box is up
};

class OverPhaseTest : public GameScreenTest, public ::testing::WithParamInterface<OverPress> {};

TEST_P(OverPhaseTest, ReminderForColumnsAndCollapse) {
    const OverPress& over = GetParam();
    reach(over.phase);
    act([&] { press(over.control); }, nullptr, over.boxClose == BoxClose::bySystemMenu);
    EXPECT_EQ(gameCalls(), over.calls);
    EXPECT_EQ(seen(), over.seen);
    EXPECT_EQ(lastBox.statusLine, over.statusBesideBox);
    EXPECT_TRUE(IsWindowEnabled(window));
}

const CallLog reminderCall = {
    "MessageBoxA(main window, \"「崩」を押してください\", \"お疲れ様です\", MB_ICONINFORMATION)"};
const CallLog collapseCalls = {"InvalidateRect(main window, whole, erase)"};
const Seen wonWithReminder = {
    .strip = gameStrip, .status = "勝者：１Ｐ", .board = drawn(wonBoard), .box = reminderBox};
const Seen drawnWithReminder = {
    .strip = gameStrip, .status = "引き分けです", .board = drawn(drawnBoard), .box = reminderBox};
const Seen collapsed = {.strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)};

const OverPress overPresses[] = {
    {"WonColumn0", Phase::won, 0, BoxClose::withOk, reminderCall, wonWithReminder, "勝者：１Ｐ"},
    {"WonColumn9", Phase::won, 9, BoxClose::withOk, reminderCall, wonWithReminder, "勝者：１Ｐ"},
    {"WonColumn0BoxClosedBySystemMenu", Phase::won, 0, BoxClose::bySystemMenu, reminderCall,
     wonWithReminder, "勝者：１Ｐ"},
    {"WonCollapse", Phase::won, infoControl, BoxClose::withOk, collapseCalls, collapsed, "none"},
    {"DrawnColumn0", Phase::drawn, 0, BoxClose::withOk, reminderCall, drawnWithReminder,
     "引き分けです"},
    {"DrawnColumn9", Phase::drawn, 9, BoxClose::withOk, reminderCall, drawnWithReminder,
     "引き分けです"},
    {"DrawnColumn9BoxClosedBySystemMenu", Phase::drawn, 9, BoxClose::bySystemMenu, reminderCall,
     drawnWithReminder, "引き分けです"},
    {"DrawnCollapse", Phase::drawn, infoControl, BoxClose::withOk, collapseCalls, collapsed,
     "none"},
};

INSTANTIATE_TEST_SUITE_P(WonAndDrawn, OverPhaseTest, ::testing::ValuesIn(overPresses), CaseName());

}  // namespace
