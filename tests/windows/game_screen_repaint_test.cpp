// Every press and tick that changes what the game screen shows leaves the whole window to be
// repainted on the white background: the update region right after the message is the client
// area, and stale pixels scribbled into its corners beforehand are gone once the window has
// painted.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board_fixture.h"
#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "window_fixture.h"

namespace {

class GameScreenRepaintTest;

struct RepaintCase {
    const char* name;
    void (*arrange)(GameScreenRepaintTest&);  // the game just before the message
    void (*act)(GameScreenRepaintTest&);      // the one press or tick under test
};

constexpr int scribbleSize = 8;

class GameScreenRepaintTest : public WindowTest, public ::testing::WithParamInterface<RepaintCase> {
public:
    using WindowTest::computerToTakeTheLastSquare;
    using WindowTest::openGameScreen;
    using WindowTest::press;
    using WindowTest::startGame;
    using WindowTest::tick;

    void startGameWithAWinDue() {
        startGame(modePl);
        playerOneToWinWithColumn0();
    }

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
    {"StartAGame", [](GameScreenRepaintTest& test) { test.openGameScreen(modeC1); },
     [](GameScreenRepaintTest& test) { test.press(3); }},
    {"NewColours", [](GameScreenRepaintTest& test) { test.openGameScreen(modeC1); },
     [](GameScreenRepaintTest& test) { test.press(9); }},
    {"HumanMoveInModePl", [](GameScreenRepaintTest& test) { test.startGame(modePl); },
     [](GameScreenRepaintTest& test) { test.press(4); }},
    {"HumanMoveBeforeTheComputers", [](GameScreenRepaintTest& test) { test.startGame(modeC1); },
     [](GameScreenRepaintTest& test) { test.press(4); }},
    {"HumanMoveThatWins", [](GameScreenRepaintTest& test) { test.startGameWithAWinDue(); },
     [](GameScreenRepaintTest& test) { test.press(0); }},
    {"ComputerMove",
     [](GameScreenRepaintTest& test) {
         test.startGame(modeC1);
         test.press(4);
     },
     [](GameScreenRepaintTest& test) { test.tick(); }},
    {"TickThatHandsBackToTheHuman",
     [](GameScreenRepaintTest& test) {
         test.startGame(modeC1);
         test.press(4);
         test.tick();
     },
     [](GameScreenRepaintTest& test) { test.tick(); }},
    {"TickThatEndsTheTurnsAfterAComputerWin",
     [](GameScreenRepaintTest& test) {
         test.computerToTakeTheLastSquare(2);
         test.tick();
     },
     [](GameScreenRepaintTest& test) { test.tick(); }},
    {"AbandonDuringPlay",
     [](GameScreenRepaintTest& test) {
         test.startGame(modePl);
         test.press(4);
     },
     [](GameScreenRepaintTest& test) { test.press(infoControl); }},
    {"AbandonAfterAWin",
     [](GameScreenRepaintTest& test) {
         test.startGameWithAWinDue();
         test.press(0);
     },
     [](GameScreenRepaintTest& test) { test.press(infoControl); }},
    {"AbandonAfterADraw",
     [](GameScreenRepaintTest& test) {
         test.computerToTakeTheLastSquare(noLine);
         test.tick();
         test.tick();
     },
     [](GameScreenRepaintTest& test) { test.press(infoControl); }},
    {"TickAfterAnAbandonWhileComputersWait",
     [](GameScreenRepaintTest& test) {
         test.startGame(modeC1);
         test.press(4);
         test.press(infoControl);
     },
     [](GameScreenRepaintTest& test) { test.tick(); }},
    {"LeaveForTheModeScreen", [](GameScreenRepaintTest& test) { test.openGameScreen(modeC1); },
     [](GameScreenRepaintTest& test) { test.press(infoControl); }},
};

TEST_P(GameScreenRepaintTest, RepaintsTheWholeWindow) {
    GetParam().arrange(*this);
    paint();
    ASSERT_FALSE(repaintPending()) << "the window must be painted before the message";
    scribbleIntoTheCorners();
    for (int corner = 0; corner < 4; ++corner) {
        const RECT square = clientCorner(corner);
        ASSERT_EQ(pixel(square.left, square.top), RGB(0, 0, 0)) << "corner " << corner;
    }

    GetParam().act(*this);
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
