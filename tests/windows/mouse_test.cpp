// The game is played with its buttons alone: mouse buttons pressed, released or double-clicked
// anywhere on the client area do nothing, on every screen and in every phase of a game.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "control_strip.h"
#include "game_state.h"
#include "screen_switch.h"
#include "window_fixture.h"

namespace {

enum class Phase { title, modeSelection, beforeAGame, playing, computersMoving, over };

struct MousePlace {
    const char* name;
    Phase phase;
};

void PrintTo(const MousePlace& place, std::ostream* out) {
    *out << place.name;
}

class MouseTest : public WindowTest, public ::testing::WithParamInterface<MousePlace> {
protected:
    void reach(Phase phase) {
        paint();
        switch (phase) {
            case Phase::title: break;
            case Phase::modeSelection:
                press(0);
                paint();
                break;
            case Phase::beforeAGame: openGameScreen(1); break;
            case Phase::playing:
                startGame(0);
                press(3);
                paint();
                break;
            case Phase::computersMoving:
                startGame(2);
                press(3);  // the computers' timer runs, their moves are due
                paint();
                break;
            case Phase::over:
                startGame(0);
                winAsPlayerOneInModePl();
                paint();
                break;
        }
    }

    // Everything a click could change: the screen, the game record, the buttons.
    std::string state() {
        std::string seen =
            "screen " + std::to_string(activeScreen) + ", in progress " +
            std::to_string(gameState.inProgress) + ", result " + std::to_string(gameState.result) +
            ", player " + std::to_string(gameState.currentPlayer) + ", last move " +
            std::to_string(gameState.lastMove ? gameState.lastMove - gameState.cells : -1) +
            ", board ";
        for (const Cell& cell : gameState.cells) {
            seen += static_cast<char>('0' + cell.owner);
        }
        seen += ", buttons";
        for (int control = 0; control < controlCount; ++control) {
            seen += " " + label(control) + (enabled(control) ? "" : "(disabled)");
        }
        return seen;
    }
};

TEST_P(MouseTest, ClicksOnTheClientAreaDoNothing) {
    reach(GetParam().phase);
    ASSERT_FALSE(repaintPending());
    const std::string before = state();
    const struct {
        UINT message;
        const char* name;
        WPARAM keys;
    } messages[] = {
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN", MK_LBUTTON},
        {WM_LBUTTONUP, "WM_LBUTTONUP", 0},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK", MK_LBUTTON},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN", MK_RBUTTON},
        {WM_RBUTTONUP, "WM_RBUTTONUP", 0},
        {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK", MK_RBUTTON},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN", MK_MBUTTON},
        {WM_MBUTTONUP, "WM_MBUTTONUP", 0},
        {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK", MK_MBUTTON},
    };
    // A board square at the bottom left and at the top right, the status line, an empty corner,
    // and the gap between two buttons.
    const POINT points[] = {{34, 250}, {376, 25}, {60, 322}, {405, 360}, {53, 290}, {0, 0}};
    for (const POINT& at : points) {
        for (const auto& mouse : messages) {
            SCOPED_TRACE(std::string(mouse.name) + " at (" + std::to_string(at.x) + ", " +
                         std::to_string(at.y) + ")");
            const InformationBox box = watchInformationBox(window, [&] {
                SendMessageA(window, mouse.message, mouse.keys, MAKELPARAM(at.x, at.y));
            });
            EXPECT_FALSE(box.seen) << "a box opened: \"" << box.title << "\"";
            ASSERT_EQ(state(), before);
            EXPECT_FALSE(repaintPending());
            EXPECT_FALSE(takeQuitMessage());
        }
    }
}

const MousePlace mousePlaces[] = {
    {"Title", Phase::title},
    {"ModeSelection", Phase::modeSelection},
    {"BeforeAGame", Phase::beforeAGame},
    {"Playing", Phase::playing},
    {"ComputersMoving", Phase::computersMoving},
    {"Over", Phase::over},
};

INSTANTIATE_TEST_SUITE_P(ScreensAndPhases, MouseTest, ::testing::ValuesIn(mousePlaces),
                         [](const ::testing::TestParamInfo<MousePlace>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
