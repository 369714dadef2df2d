// The game is played with its buttons and the mouse alone: mouse buttons pressed, released or
// double-clicked anywhere on the client area, and keys pressed, released or typed (the message loop
// translates none, but a WM_CHAR can still be sent), do nothing, on every screen and in every phase
// of a game: no change of state or buttons, no repaint, no box, no quit, and the computers' timer
// neither asked for nor stopped. The phases are the fixture's (window_fixture.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_log.h"
#include "case_names.h"
#include "game_state.h"
#include "window_fixture.h"

namespace {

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

// Each phase of the fixture, as its row says it looks: no input changes what a player sees or the
// game record, leaves a repaint pending, or makes any call (no repaint asked for, no timer asked
// for or stopped, no box, no quit). Every input is tried, and every one that does something is
// named.
struct MousePlace {
    const char* name;
    Phase phase;
};

class MouseTest : public WindowTest, public ::testing::WithParamInterface<MousePlace> {};

TEST_P(MouseTest, ClicksAndKeysDoNothing) {
    const PhaseRow& row = phaseRow(GetParam().phase);
    reach(row.phase);
    ASSERT_FALSE(repaintPending());
    const Outcome expected = {row.seen, std::string(row.record) + ", no calls", false};
    for (const Input& input : inputs()) {
        const Outcome found =
            outcomeOf([&] { SendMessageA(window, input.message, input.wParam, input.lParam); },
                      [&] {
                          std::string calls;
                          for (const std::string& call : gameCalls()) {
                              calls += ", " + call;
                          }
                          return gameRecord() + (calls.empty() ? ", no calls" : calls);
                      });
        EXPECT_EQ(found, expected) << input.name;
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
