// Leaving the game in every phase: the ¥e control, the window's close (WM_CLOSE) and the system
// menu's close (WM_SYSCOMMAND with SC_CLOSE, as the title bar's × and Alt+F4 send it).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "call_log.h"
#include "case_names.h"
#include "control_strip.h"
#include "window_fixture.h"

namespace {

enum class Way { quitControl, windowClose, systemMenuClose };

// From a phase that looks as its row says (reach), one way of leaving, the calls it made and what
// is left: after ¥e, the phase as it was with exit value 0, the window left to the end of the
// process; after a close, the window destroyed, and with it any timer it had.
struct Leaving {
    const char* name;
    Phase phase;
    Way way;
    CallLog calls;
    Seen seen;
};

class QuitAndCloseTest : public WindowTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(QuitAndCloseTest, EndsWithExitValueZeroAndNothingElse) {
    const Leaving& leaving = GetParam();
    reach(leaving.phase);
    EXPECT_EQ(callsOf([&] {
                  switch (leaving.way) {
                      case Way::quitControl: press(quitControl); break;
                      case Way::windowClose: SendMessageA(window, WM_CLOSE, 0, 0); break;
                      case Way::systemMenuClose:
                          SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                          break;
                  }
                  EXPECT_FALSE(IsWindow(window) && repaintPending()) << "a repaint";
              }),
              leaving.calls);
    EXPECT_EQ(seen(), leaving.seen);
}

const CallLog quits = {"PostQuitMessage(0)"};
const CallLog closes = {"PostQuitMessage(0)", "main window destroyed"};

// A closed window as seen() reads it: the strip and the status line gone with it, the board still
// in the game record.
Seen closed(const BoardPicture& board, const char* timers = "none") {
    return {.strip = noWindow,
            .status = noWindow,
            .board = drawn(board),
            .timers = timers,
            .exitValue = "0",
            .window = "destroyed"};
}

const Seen titleQuit = {
    .strip = titleStrip, .status = "blank", .board = drawn(emptyBoard), .exitValue = "0"};
const Seen modeScreenQuit = {
    .strip = modeStrip, .status = "blank", .board = drawn(emptyBoard), .exitValue = "0"};
const Seen preGameQuit = {
    .strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard), .exitValue = "0"};
const Seen humansTurnQuit = {
    .strip = gameStrip, .status = "２Ｐの手番です", .board = drawn(oneMoveBoard), .exitValue = "0"};
const Seen computersTurnsQuit = {.strip = computersStrip,
                                 .status = "２Ｐの手番です",
                                 .board = drawn(oneMoveBoard),
                                 .timers = "id 1 every 300 ms",
                                 .exitValue = "0"};
const Seen wonQuit = {
    .strip = gameStrip, .status = "勝者：１Ｐ", .board = drawn(wonBoard), .exitValue = "0"};
const Seen drawnQuit = {
    .strip = gameStrip, .status = "引き分けです", .board = drawn(drawnBoard), .exitValue = "0"};
const char* const timerDestroyed = "id 1 every 300 ms, destroyed with its window";

const Leaving leavings[] = {
    {"TitleQuitControl", Phase::title, Way::quitControl, quits, titleQuit},
    {"TitleWindowClose", Phase::title, Way::windowClose, closes, closed(emptyBoard)},
    {"TitleSystemMenuClose", Phase::title, Way::systemMenuClose, closes, closed(emptyBoard)},
    {"ModeScreenQuitControl", Phase::modeScreen, Way::quitControl, quits, modeScreenQuit},
    {"ModeScreenWindowClose", Phase::modeScreen, Way::windowClose, closes, closed(emptyBoard)},
    {"ModeScreenSystemMenuClose", Phase::modeScreen, Way::systemMenuClose, closes,
     closed(emptyBoard)},
    {"PreGameQuitControl", Phase::preGame, Way::quitControl, quits, preGameQuit},
    {"PreGameWindowClose", Phase::preGame, Way::windowClose, closes, closed(emptyBoard)},
    {"PreGameSystemMenuClose", Phase::preGame, Way::systemMenuClose, closes, closed(emptyBoard)},
    {"HumansTurnQuitControl", Phase::humansTurn, Way::quitControl, quits, humansTurnQuit},
    {"HumansTurnWindowClose", Phase::humansTurn, Way::windowClose, closes, closed(oneMoveBoard)},
    {"HumansTurnSystemMenuClose", Phase::humansTurn, Way::systemMenuClose, closes,
     closed(oneMoveBoard)},
    {"ComputersTurnsQuitControl", Phase::computersTurns, Way::quitControl, quits,
     computersTurnsQuit},
    {"ComputersTurnsWindowClose", Phase::computersTurns, Way::windowClose, closes,
     closed(oneMoveBoard, timerDestroyed)},
    {"ComputersTurnsSystemMenuClose", Phase::computersTurns, Way::systemMenuClose, closes,
     closed(oneMoveBoard, timerDestroyed)},
    {"WonQuitControl", Phase::won, Way::quitControl, quits, wonQuit},
    {"WonWindowClose", Phase::won, Way::windowClose, closes, closed(wonBoard)},
    {"WonSystemMenuClose", Phase::won, Way::systemMenuClose, closes, closed(wonBoard)},
    {"DrawnQuitControl", Phase::drawn, Way::quitControl, quits, drawnQuit},
    {"DrawnWindowClose", Phase::drawn, Way::windowClose, closes, closed(drawnBoard)},
    {"DrawnSystemMenuClose", Phase::drawn, Way::systemMenuClose, closes, closed(drawnBoard)},
};

INSTANTIATE_TEST_SUITE_P(PhasesAndWays, QuitAndCloseTest, ::testing::ValuesIn(leavings),
                         CaseName());

}  // namespace
