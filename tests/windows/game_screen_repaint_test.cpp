// Every press and tick that changes what the game screen shows leaves the whole window to be
// repainted on the white background: the update region right after the message is the client
// area, and stale pixels scribbled into its corners beforehand are gone once the window has
// painted.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "control_strip.h"
#include "window_fixture.h"

namespace {

// From a phase of the fixture and the steps after it, the one press or tick under test.
struct RepaintCase {
    const char* name;
    Phase phase;
    std::vector<Step> before;
    Step message;
};

constexpr int scribbleSize = 8;

class GameScreenRepaintTest : public WindowTest, public ::testing::WithParamInterface<RepaintCase> {
protected:
    RECT clientCorner(int corner) {
        RECT client = {};
        GetClientRect(window, &client);
        const int left = corner % 2 == 0 ? 0 : client.right - scribbleSize;
        const int top = corner / 2 == 0 ? 0 : client.bottom - scribbleSize;
        return {left, top, left + scribbleSize, top + scribbleSize};
    }
    // Black squares in the four corners of the client area, drawn behind the game's back.
    void scribbleIntoTheCorners() {
        HDC dc = GetDC(window);
        for (int corner = 0; corner < 4; ++corner) {
            const RECT square = clientCorner(corner);
            PatBlt(dc, square.left, square.top, scribbleSize, scribbleSize, BLACKNESS);
        }
        ReleaseDC(window, dc);
    }
};

const RepaintCase repaintCases[] = {
    {"StartAGame", Phase::preGame, {}, pressed(3)},
    {"NewColours", Phase::preGame, {}, pressed(9)},
    {"HumanMoveInModePl", Phase::gameStarted, {}, pressed(4)},
    {"HumanMoveBeforeTheComputers", Phase::preGame, {pressed(0)}, pressed(4)},
    {"HumanMoveThatWins", Phase::playerOneToWin, {}, pressed(0)},
    {"ComputerMove", Phase::computersTurns, {}, ticked()},
    {"TickThatHandsBackToTheHuman", Phase::computersTurns, {ticked(), ticked()}, ticked()},
    {"TickThatEndsTheTurnsAfterAComputerWin", Phase::computerHasWonTickDue, {}, ticked()},
    {"AbandonDuringPlay", Phase::humansTurn, {}, pressed(infoControl)},
    {"AbandonAfterAWin", Phase::won, {}, pressed(infoControl)},
    {"AbandonAfterADraw", Phase::drawn, {}, pressed(infoControl)},
    {"TickAfterAnAbandonWhileComputersWait",
     Phase::computersTurns,
     {pressed(infoControl)},
     ticked()},
    {"LeaveForTheModeScreen", Phase::preGame, {}, pressed(infoControl)},
};

TEST_P(GameScreenRepaintTest, RepaintsTheWholeWindow) {
    const RepaintCase& row = GetParam();
    reach(row.phase);
    for (const Step& step : row.before) {
        take(step);
    }
    paint();
    ASSERT_FALSE(repaintPending()) << "the window must be painted before the message";
    scribbleIntoTheCorners();
    for (int corner = 0; corner < 4; ++corner) {
        const RECT square = clientCorner(corner);
        ASSERT_EQ(pixel(square.left, square.top), RGB(0, 0, 0)) << "corner " << corner;
    }

    send(row.message);
    RECT update = {};
    RECT client = {};
    GetUpdateRect(window, &update, FALSE);
    GetClientRect(window, &client);
    EXPECT_TRUE(EqualRect(&update, &client))
        << "update region " << update.left << "," << update.top << " to " << update.right << ","
        << update.bottom << "; client area " << client.right << "x" << client.bottom;

    paint();
    for (int corner = 0; corner < 4; ++corner) {
        const RECT square = clientCorner(corner);
        EXPECT_EQ(pixel(square.left, square.top), RGB(255, 255, 255)) << "corner " << corner;
        EXPECT_EQ(pixel(square.right - 1, square.bottom - 1), RGB(255, 255, 255))
            << "corner " << corner;
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, GameScreenRepaintTest, ::testing::ValuesIn(repaintCases),
                         CaseName());

}  // namespace
