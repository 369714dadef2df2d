// Leaving the game in every phase: the ¥e control, the window's close (WM_CLOSE) and the system
// menu's close (WM_SYSCOMMAND with SC_CLOSE, as the title bar's × and Alt+F4 send it), and the
// reminder box's own close while it holds the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "control_strip.h"
#include "window_fixture.h"

namespace {

enum class Way { quitControl, windowClose, systemMenuClose };

struct Leaving {
    const char* name;
    Phase phase;
    Way way;
};

class QuitAndCloseTest : public WindowTest, public ::testing::WithParamInterface<Leaving> {};

// Exit value 0 and nothing else: no box, no repaint; ¥e leaves the window to the end of the
// process, a close destroys it (and with it the computers' timer).
TEST_P(QuitAndCloseTest, EndsWithExitValueZeroAndNothingElse) {
    const Leaving& leaving = GetParam();
    reach(leaving.phase);
    Seen expected = seen();
    const Seen found = seenAfter([&] {
        switch (leaving.way) {
            case Way::quitControl: press(quitControl); break;
            case Way::windowClose: SendMessageA(window, WM_CLOSE, 0, 0); break;
            case Way::systemMenuClose: SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        }
    });
    if (leaving.way == Way::quitControl) {
        EXPECT_FALSE(repaintPending());
    } else {
        expected = {"(no window)", "(no window)", "(no window)", "none", "none", "0", "destroyed"};
    }
    expected.box = "none";
    expected.exitValue = "0";
    EXPECT_EQ(found, expected);
}

const Leaving leavings[] = {
    {"TitleQuitControl", Phase::title, Way::quitControl},
    {"TitleWindowClose", Phase::title, Way::windowClose},
    {"TitleSystemMenuClose", Phase::title, Way::systemMenuClose},
    {"ModeScreenQuitControl", Phase::modeScreen, Way::quitControl},
    {"ModeScreenWindowClose", Phase::modeScreen, Way::windowClose},
    {"ModeScreenSystemMenuClose", Phase::modeScreen, Way::systemMenuClose},
    {"PreGameQuitControl", Phase::preGame, Way::quitControl},
    {"PreGameWindowClose", Phase::preGame, Way::windowClose},
    {"PreGameSystemMenuClose", Phase::preGame, Way::systemMenuClose},
    {"HumansTurnQuitControl", Phase::humansTurn, Way::quitControl},
    {"HumansTurnWindowClose", Phase::humansTurn, Way::windowClose},
    {"HumansTurnSystemMenuClose", Phase::humansTurn, Way::systemMenuClose},
    {"ComputersTurnsQuitControl", Phase::computersTurns, Way::quitControl},
    {"ComputersTurnsWindowClose", Phase::computersTurns, Way::windowClose},
    {"ComputersTurnsSystemMenuClose", Phase::computersTurns, Way::systemMenuClose},
    {"WonQuitControl", Phase::won, Way::quitControl},
    {"WonWindowClose", Phase::won, Way::windowClose},
    {"WonSystemMenuClose", Phase::won, Way::systemMenuClose},
    {"DrawnQuitControl", Phase::drawn, Way::quitControl},
    {"DrawnWindowClose", Phase::drawn, Way::windowClose},
    {"DrawnSystemMenuClose", Phase::drawn, Way::systemMenuClose},
};

INSTANTIATE_TEST_SUITE_P(PhasesAndWays, QuitAndCloseTest, ::testing::ValuesIn(leavings),
                         CaseName());

// While the reminder box is open, the main window takes no input and Alt+F4 reaches the box: the
// system menu's close closes the box alone, and the won game stays as it was.
TEST_F(WindowTest, SystemMenuCloseOfTheReminderBoxClosesTheBoxAlone) {
    reach(Phase::won);
    const Seen before = seen();
    const InformationBox box = watchInformationBox(
        window, [&] { press(0); }, nullptr, true);
    EXPECT_EQ(described(box, window), reminderBox);
    EXPECT_EQ(box.statusLine, "勝者：１Ｐ");
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_FALSE(takeQuitMessage());
    EXPECT_EQ(seen(), before);
}

}  // namespace
