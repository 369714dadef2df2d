// The computer players' turns and their timer, in one place: which move starts the timer, its
// whole life on the real 300 ms timer, stepped ticks, a computer's win and draw, a human's end of
// the game, abandoning and leaving while the computers wait, ticks while the reminder box is open
// and on the menus, and whole games in every mode on the real window. Each action's calls of the
// game (call_log.h) are compared whole, in order.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "call_log.h"
#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "lines.h"
#include "random_source.h"
#include "window_fixture.h"

namespace {

using ComputerTurnsTest = WindowTest;

// The game's calls as the log writes them.
const std::string repaintCall = "InvalidateRect(main window, whole, erase)";
const std::string timerStart = "SetTimer(main window, 1, 300 ms)";
const std::string timerStop = "KillTimer(main window, 1)";
const std::string tickOfTimer1 = "WM_TIMER 1";

// The human's move starts the computers' timer, the main window's timer 1 every 300 ms, in each
// mode with computer players, after asking for the repaint, and disables the columns until the
// turn comes back; in mode PL the next human plays on with the same buttons and no timer.
struct TimerStart {
    const char* name;
    Mode mode;
    CallLog calls;
    Seen seen;
};

class TimerStartTest : public ComputerTurnsTest,
                       public ::testing::WithParamInterface<TimerStart> {};

const BoardPicture onePieceInColumn4 = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "....1.....",
};

TEST_P(TimerStartTest, TheHumansFirstMove) {
    const TimerStart& start = GetParam();
    startGame(start.mode);
    EXPECT_EQ(callsOf([&] { press(4); }), start.calls);
    EXPECT_EQ(seen(), start.seen);
}

const TimerStart timerStarts[] = {
    {"PL",
     modePl,
     {repaintCall},
     {.strip = gameStrip, .status = "２Ｐの手番です", .board = drawn(onePieceInColumn4)}},
    {"C1",
     modeC1,
     {repaintCall, timerStart},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(onePieceInColumn4),
      .timers = "id 1 every 300 ms"}},
    {"C2",
     modeC2,
     {repaintCall, timerStart},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(onePieceInColumn4),
      .timers = "id 1 every 300 ms"}},
    {"C3",
     modeC3,
     {repaintCall, timerStart},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(onePieceInColumn4),
      .timers = "id 1 every 300 ms"}},
};

INSTANTIATE_TEST_SUITE_P(Modes, TimerStartTest, ::testing::ValuesIn(timerStarts), CaseName());

// The computers' timer through its whole life on the real timer: the human's move asks for it
// once, the computers move one after another, one a tick, with the columns disabled, no tick asks
// for the timer again, and only the tick that finds player 1 to move stops it, once: the fourth in
// mode C3. A timer never fires early, but after a late tick the next may follow at once, so only
// the time since the human's move is bounded, never one gap: the k-th move comes no sooner than k
// periods after it.
TEST_F(ComputerTurnsTest, RealTimerRunsAC3TurnCycleFromTheRequestToTheStop) {
    startGame(modeC3);
    // Read before the press: the timer starts inside it, and a stall after it would make the
    // computers' moves look early.
    const DWORD humanMoved = GetTickCount();
    EXPECT_EQ(callsOf([&] { press(4); }), (CallLog{repaintCall, timerStart}));
    forgetCalls();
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
                EXPECT_EQ(strip(), computersStrip) << "while player " << gameState.currentPlayer;
            } else if (strip() == gameStrip) {
                handedBack = GetTickCount() - humanMoved;
            }
        });
    ASSERT_NE(handedBack, 0u) << "the turn came back to player 1 within 10 s";
    EXPECT_EQ(gameCalls(),
              (CallLog{tickOfTimer1, repaintCall, tickOfTimer1, repaintCall, tickOfTimer1,
                       repaintCall, tickOfTimer1, timerStop, repaintCall}))
        << "three computer moves, then the tick that finds player 1 stops the timer";
    EXPECT_EQ(timersLeftRunning(), "none") << "no tick can come after the stop";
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
    int owners[5] = {};
    for (const Cell& cell : gameState.cells) {
        ++owners[cell.owner];
    }
    EXPECT_EQ((std::vector<int>(owners + 1, owners + 5)), (std::vector<int>{1, 1, 1, 1}))
        << "pieces of players 1 to 4";
}

// The random source is seeded once, when the program starts, and each game continues the stream
// the one before it left. Seeded with 4242 before the first game of mode C1, the computer answers
// the human's three moves into column 5 with columns 7, 3 and 3; in the next game, after an
// abandon, with 5, 4 and 5, as the generator's law (seed × 22695477 + 1, bits 16 to 30) continues.
// Both games start without a pre-game repaint, whose colours would draw from the stream between
// them.
TEST_F(ComputerTurnsTest, EachGameContinuesTheRandomStream) {
    openGameScreen(modeC1);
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
    startGame(modeC1);
    press(5);
    // Seeded with 3, the computer aims near the human's column 5 and lands in column 4.
    seedRandom(3);
    const BoardPicture answered = {
        "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", "....21....",
    };
    EXPECT_EQ(callsOf([&] { tick(); }), (CallLog{tickOfTimer1, repaintCall}));
    EXPECT_EQ(seen(), (Seen{.strip = computersStrip,
                            .status = "１Ｐの手番です",
                            .board = drawn(answered),
                            .timers = "id 1 every 300 ms"}))
        << "the human waits one tick more";
    EXPECT_EQ(lastMove(), "column 4 row 0");
    EXPECT_EQ(callsOf([&] { tick(); }), (CallLog{tickOfTimer1, timerStop, repaintCall}));
    EXPECT_EQ(seen(),
              (Seen{.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(answered)}));
}

// Whatever id a tick carries, it is the computers' tick: in mode C2 the first two move the two
// computers, the third hands back to player 1 and stops timer 1, the only one the game has. Each
// row is what a player sees after the tick, whole: the board too, so that a tick of another id
// that moved elsewhere than timer 1's would shows. Seeded as the fixture seeds the stream, both
// computers aim near player 1's column 0 and land on it.
struct AnyTick {
    UINT_PTR id;
    CallLog calls;
    Seen seen;
};

TEST_F(ComputerTurnsTest, AnyTimerIdActsAsTheComputersTick) {
    startGame(modeC2);
    press(0);
    const BoardPicture afterTick7 = {
        "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "2.........", "1.........",
    };
    const BoardPicture afterTick0 = {
        "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "3.........", "2.........", "1.........",
    };
    const AnyTick ticks[] = {
        {7,
         {"WM_TIMER 7", repaintCall},
         {.strip = computersStrip,
          .status = "３Ｐの手番です",
          .board = drawn(afterTick7),
          .timers = "id 1 every 300 ms"}},
        {0,
         {"WM_TIMER 0", repaintCall},
         {.strip = computersStrip,
          .status = "１Ｐの手番です",
          .board = drawn(afterTick0),
          .timers = "id 1 every 300 ms"}},
        {12345,
         {"WM_TIMER 12345", timerStop, repaintCall},
         {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(afterTick0)}},
    };
    for (const AnyTick& row : ticks) {
        EXPECT_EQ(callsOf([&] { tick(row.id); }), row.calls) << "tick " << row.id;
        EXPECT_EQ(seen(), row.seen) << "after tick " << row.id;
    }
}

// The computer's only square completes its line across the top row, or fills the board: the
// computer keeps the turn, the tick that made the move leaves the timer running, and the tick
// after it stops the timer and gives the columns back.
struct ComputerEnd {
    const char* name;
    Phase phase;
    const char* status;
    BoardPicture board;
};

class ComputerEndTest : public ComputerTurnsTest,
                        public ::testing::WithParamInterface<ComputerEnd> {};

TEST_P(ComputerEndTest, StopsTheTurnsAtTheNextTick) {
    const ComputerEnd& end = GetParam();
    reach(end.phase);
    EXPECT_EQ(callsOf([&] { tick(); }), (CallLog{tickOfTimer1, repaintCall}));
    EXPECT_EQ(seen(), (Seen{.strip = computersStrip,
                            .status = end.status,
                            .board = drawn(end.board),
                            .timers = "id 1 every 300 ms"}));
    EXPECT_EQ(lastMove(), "column 9 row 9");
    EXPECT_EQ(callsOf([&] { tick(); }), (CallLog{tickOfTimer1, timerStop, repaintCall}));
    EXPECT_EQ(seen(), (Seen{.strip = gameStrip, .status = end.status, .board = drawn(end.board)}));
    EXPECT_EQ(pixel(20 + 38 * 9, 15), RGB(255, 0, 102)) << "player 2's frame on the last square";
}

// loadAlmostFullBoard's boards, with the computer's piece in the top square of column 9.
const ComputerEnd computerEnds[] = {
    {"Win",
     Phase::computerToWin,
     "勝者：２Ｐ",
     {"2211122222", "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
      "2211221122", "1122112211", "2211221122", "1122112211"}},
    {"Draw",
     Phase::computerToDraw,
     "引き分けです",
     {"2211221122", "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
      "2211221122", "1122112211", "2211221122", "1122112211"}},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, ComputerEndTest, ::testing::ValuesIn(computerEnds), CaseName());

// A human move that ends the game, in a mode with or without computer players: the mover keeps
// the turn, the buttons stay usable, and the game asks for no timer, so that no computer turn can
// follow. A win leaves most of the board open, so that a computer move after it would show; a
// draw fills the board. Both are loaded rather than played: where computers play, their random
// moves come between the human's, so that one board and one press serve every mode.
const BoardPicture fourInTheBottomRow = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", ".....2.2..", "22...1111.",
};
const BoardPicture fiveInTheBottomRow = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", ".....2.2..", "22...11111",
};

struct HumanEnd {
    const char* name;
    Mode mode;
    const BoardPicture& before;
    const char* status;
    const BoardPicture& after;
};

class HumanEndTest : public ComputerTurnsTest, public ::testing::WithParamInterface<HumanEnd> {};

TEST_P(HumanEndTest, EndsTheGameWithoutComputerTurns) {
    const HumanEnd& end = GetParam();
    startGame(end.mode);
    loadBoard(end.before);
    ASSERT_EQ(checkLines(), resultGoingOn);
    EXPECT_EQ(callsOf([&] { press(9); }), (CallLog{repaintCall})) << "a timer was asked for";
    EXPECT_EQ(seen(), (Seen{.strip = gameStrip, .status = end.status, .board = drawn(end.after)}));
}

const HumanEnd humanEnds[] = {
    {"PlWin", modePl, fourInTheBottomRow, "勝者：１Ｐ", fiveInTheBottomRow},
    {"PlDraw", modePl, allButTheLastSquare, "引き分けです", drawnBoard},
    {"C1Win", modeC1, fourInTheBottomRow, "勝者：１Ｐ", fiveInTheBottomRow},
    {"C1Draw", modeC1, allButTheLastSquare, "引き分けです", drawnBoard},
    {"C3Win", modeC3, fourInTheBottomRow, "勝者：１Ｐ", fiveInTheBottomRow},
    {"C3Draw", modeC3, allButTheLastSquare, "引き分けです", drawnBoard},
};

INSTANTIATE_TEST_SUITE_P(ModesAndOutcomes, HumanEndTest, ::testing::ValuesIn(humanEnds),
                         CaseName());

// Abandoning leaves the computers' timer alone: controls 0 to 9 come back at once, and the next
// real tick finds player 1 on the reset board, stops the timer itself and recolours the pre-game
// board once more.
TEST_F(ComputerTurnsTest, AbandonWhileComputersWaitLeavesTheTimerToItsNextTick) {
    reach(Phase::computersTurns);
    EXPECT_EQ(callsOf([&] { press(infoControl); }), (CallLog{repaintCall}))
        << "the abandon stopped the computers' timer";
    EXPECT_EQ(seen(), (Seen{.strip = preGameStrip,
                            .status = preGameLine,
                            .board = drawn(emptyBoard),
                            .timers = "id 1 every 300 ms"}))
        << "the abandon left the timer running, and the pre-game repaint reset the board";

    const COLORREF before = pixel(30, 245);
    forgetCalls();
    dispatchMessagesFor(
        2000, [] { return gameCalls().size() >= 3; }, [](const MSG&) {});
    EXPECT_EQ(gameCalls(), (CallLog{tickOfTimer1, timerStop, repaintCall}))
        << "within 2 s, the next tick stops the timer and recolours the pre-game board";
    EXPECT_EQ(seen(),
              (Seen{.strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)}));
    EXPECT_NE(pixel(30, 245), before);
    EXPECT_EQ(gameRecord(), "no game, result 0, player 1 to move, last move none");
}

// Collapsing, then going back to the mode screen before the computers' next tick ends their turns:
// their ticks would go unanswered on the menus, and the column controls, which the menus need for
// choosing a mode, would stay disabled.
struct PendingTurns {
    const char* name;
    Phase phase;
    const char* stripAfter10;  // an abandon gives the columns back at once, a collapse does not
};

class LeavingTest : public ComputerTurnsTest, public ::testing::WithParamInterface<PendingTurns> {};

TEST_P(LeavingTest, EndsThePendingComputerTurnsAndLeavesTheMenusUsable) {
    reach(GetParam().phase);
    EXPECT_EQ(seenAfter([&] { press(infoControl); }),  // abandon, or collapse
              (Seen{.strip = GetParam().stripAfter10,
                    .status = preGameLine,
                    .board = drawn(emptyBoard),
                    .timers = "id 1 every 300 ms"}));
    EXPECT_EQ(callsOf([&] { press(infoControl); }), (CallLog{timerStop, repaintCall}))
        << "back to the mode screen before the tick";
    EXPECT_EQ(seen(), phaseRow(Phase::modeScreen).seen);
    EXPECT_EQ(seenAfter([&] { press(modeC2); }), phaseRow(Phase::preGame).seen)
        << "a mode can be chosen";
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, LeavingTest,
    ::testing::Values(PendingTurns{"ComputerToMove", Phase::computersTurns, preGameStrip},
                      PendingTurns{"ComputerHasWon", Phase::computerHasWonTickDue,
                                   "(0) (1) (2) (3) (4) (5) (6) (7) (8) (色) "
                                   "戻 \\e"}),
    CaseName());

// The reminder box is modal, but the computers' timer still ticks while it is open: a computer has
// won, a column press opens the box before the tick that ends the turns, and that tick, handled
// while the box is up, stops the timer and gives the controls back.
TEST_F(ComputerTurnsTest, TimerTicksAreHandledWhileTheReminderBoxIsOpen) {
    reach(Phase::computerHasWonTickDue);
    act([&] { press(0); }, [&] { return strip() == gameStrip; });
    EXPECT_EQ(gameCalls(),
              (CallLog{"MessageBoxA(main window, \"「崩」を押してください\", \"お疲れ様です\", "
                       "MB_ICONINFORMATION)",
                       tickOfTimer1, timerStop, repaintCall}));
    EXPECT_EQ(lastBox.statusLine, "勝者：２Ｐ");
    EXPECT_TRUE(lastBox.closedByCondition)
        << "no tick gave the controls back while the box was open";
    EXPECT_EQ(seen(), (Seen{.strip = gameStrip,
                            .status = "勝者：２Ｐ",
                            .board = drawn(computerEnds[0].board),
                            .box = reminderBox}));
}

// The menus leave ticks of any timer id alone: no call, no repaint, nothing changed.
struct MenuTicks {
    const char* name;
    Phase phase;
};

class MenusIgnoreTimerTicksTest : public ComputerTurnsTest,
                                  public ::testing::WithParamInterface<MenuTicks> {};

TEST_P(MenusIgnoreTimerTicksTest, ChangesNothing) {
    const PhaseRow& row = phaseRow(GetParam().phase);
    reach(row.phase);
    EXPECT_EQ(callsOf([&] {
                  tick();
                  tick(42);
                  EXPECT_FALSE(repaintPending());
              }),
              (CallLog{tickOfTimer1, "WM_TIMER 42"}));
    EXPECT_EQ(seen(), row.seen);
    EXPECT_EQ(gameRecord(), row.record);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenusIgnoreTimerTicksTest,
                         ::testing::Values(MenuTicks{"Title", Phase::title},
                                           MenuTicks{"ModeScreen", Phase::modeScreen}),
                         CaseName());

// Whole games on the real window: the human presses the first column with room after a seeded
// start, the computers move on stepped ticks, until the game is over. For these seeds the course is
// fixed, and with it the outcome the status line shows and the final board: its squares follow
// from the generator's law (seed × 22695477 + 1, bits 16 to 30), the seed 100 + the mode's control,
// and the human's rule of play above.
struct WholeGame {
    const char* name;
    Mode modeControl;
    const char* status;
    BoardPicture board;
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
        if (strip() == gameStrip) {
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
    }
    EXPECT_EQ(seen(),
              (Seen{.strip = gameStrip, .status = game.status, .board = drawn(game.board)}));
}

const WholeGame wholeGames[] = {
    {"PL",
     modePl,
     "勝者：１Ｐ",
     {"..........", "..........", "..........", "..........", "..........", "...1......",
      "2121212121", "2121212121", "2121212121", "2121212121"}},
    {"C1",
     modeC1,
     "勝者：１Ｐ",
     {"..........", "..........", "..........", "..........", "..........", ".........1",
      "....2....2", "..111112.2", "21222122.2", "1211221111"}},
    {"C2",
     modeC2,
     "勝者：２Ｐ",
     {".......3..", "...231.1..", "..1123.3.3", "..2322.2.1", ".1331223.2", ".221231221",
      "3313212332", "1233133112", "1112311312", "3231221231"}},
    {"C3",
     modeC3,
     "引き分けです",
     {"3324414231", "3212214321", "2141443424", "3313322413", "4124414211", "2423313433",
      "3342243422", "1443112142", "2314241313", "3121321421"}},
};

INSTANTIATE_TEST_SUITE_P(Modes, WholeGameOnWindowTest, ::testing::ValuesIn(wholeGames), CaseName());

}  // namespace
