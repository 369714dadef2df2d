// The game is played with its buttons and the mouse alone: mouse buttons pressed, released or
// double-clicked anywhere on the client area, and keys pressed, released or typed (the message loop
// translates none, but a WM_CHAR can still be sent), do nothing, on every screen and in every phase
// of a game: no change of state or buttons, no repaint, no box, no quit, and the computers' timer
// neither asked for nor stopped. The phases are the fixture's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "screen_switch.h"
#include "timer_requests.h"
#include "window_fixture.h"

namespace {

struct MousePlace {
    const char* name;
    Phase phase;
};

class MouseTest : public WindowTest, public ::testing::WithParamInterface<MousePlace> {
protected:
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

// A mouse or keyboard message as the platform sends it.
struct Input {
    std::string name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Input> inputs() {
    std::vector<Input> all;
    const struct {
        UINT message;
        const char* name;
        WPARAM keys;
    } mouse[] = {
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
        for (const auto& click : mouse) {
            all.push_back({std::string(click.name) + " at (" + std::to_string(at.x) + ", " +
                               std::to_string(at.y) + ")",
                           click.message, click.keys, MAKELPARAM(at.x, at.y)});
        }
    }
    // Digits (a column's number), letters, Space, Enter and Escape: each key pressed, typed and
    // released, with the scan code a keyboard gives it.
    const struct {
        const char* name;
        WPARAM key;
        WPARAM character;
        UINT scanCode;
    } keys[] = {
        {"0", '0', '0', 0x0B},
        {"3", '3', '3', 0x04},
        {"9", '9', '9', 0x0A},
        {"A", 'A', 'a', 0x1E},
        {"E", 'E', 'e', 0x12},
        {"Z", 'Z', 'z', 0x2C},
        {"Space", VK_SPACE, ' ', 0x39},
        {"Enter", VK_RETURN, '\r', 0x1C},
        {"Escape", VK_ESCAPE, 0x1B, 0x01},
    };
    for (const auto& key : keys) {
        const LPARAM pressed = 1 | static_cast<LPARAM>(key.scanCode) << 16;
        const LPARAM released = pressed | 1L << 30 | static_cast<LPARAM>(1UL << 31);
        all.push_back({std::string("WM_KEYDOWN ") + key.name, WM_KEYDOWN, key.key, pressed});
        all.push_back({std::string("WM_CHAR ") + key.name, WM_CHAR, key.character, pressed});
        all.push_back({std::string("WM_KEYUP ") + key.name, WM_KEYUP, key.key, released});
    }
    return all;
}

TEST_P(MouseTest, ClicksAndKeysDoNothing) {
    reach(GetParam().phase);
    ASSERT_FALSE(repaintPending());
    const std::string before = state();
    for (const Input& input : inputs()) {
        SCOPED_TRACE(input.name);
        forgetTimerRequests();
        const InformationBox box = watchInformationBox(
            window, [&] { SendMessageA(window, input.message, input.wParam, input.lParam); });
        EXPECT_FALSE(box.seen) << "a box opened: \"" << box.title << "\"";
        ASSERT_EQ(state(), before);
        EXPECT_FALSE(repaintPending());
        EXPECT_FALSE(takeQuitMessage());
        EXPECT_TRUE(timerRequests().empty()) << "a timer was asked for";
        EXPECT_TRUE(timerKills().empty()) << "a timer was stopped";
    }
}

const MousePlace mousePlaces[] = {
    {"Title", Phase::title},
    {"ModeSelection", Phase::modeScreen},
    {"BeforeAGame", Phase::preGame},
    {"Playing", Phase::humansTurn},
    {"ComputersMoving", Phase::computersTurns},
    {"Won", Phase::won},
    {"Drawn", Phase::drawn},
};

INSTANTIATE_TEST_SUITE_P(ScreensAndPhases, MouseTest, ::testing::ValuesIn(mousePlaces), CaseName());

}  // namespace
