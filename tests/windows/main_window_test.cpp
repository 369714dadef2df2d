// The main window as created by the shell, its procedure's hand-over to the screens, and the
// entry's exit values.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "call_log.h"
#include "case_names.h"
#include "control_strip.h"
#include "game_state.h"
#include "main_window.h"
#include "screen_switch.h"
#include "window_fixture.h"

namespace {

using MainWindowTest = WindowTest;

// One line for a child window: everything about it that the user or the pixel checks could
// notice.
std::string childWindow(const char* className, int id, LONG style, LONG extendedStyle, int x, int y,
                        int width, int height, bool fontSet, const std::string& text,
                        bool enabled) {
    char numbers[160];
    wsprintfA(numbers, " id %d style 0x%08lX extended 0x%08lX at %d,%d size %dx%d font %s", id,
              style, extendedStyle, x, y, width, height, fontSet ? "set" : "none");
    return className + std::string(numbers) + " label \"" + text + "\"" +
           (enabled ? "" : " disabled");
}

std::vector<std::string> childWindowsOf(HWND window) {
    std::vector<std::pair<int, std::string>> found;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        GetClassNameA(child, className, sizeof className);
        char text[64] = {};
        GetWindowTextA(child, text, sizeof text);
        RECT place = {};
        GetWindowRect(child, &place);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
        const int id = GetDlgCtrlID(child);
        found.emplace_back(id,
                           childWindow(className, id, GetWindowLongA(child, GWL_STYLE),
                                       GetWindowLongA(child, GWL_EXSTYLE), place.left, place.top,
                                       place.right - place.left, place.bottom - place.top,
                                       SendMessageA(child, WM_GETFONT, 0, 0) != 0, text,
                                       IsWindowEnabled(child) != 0));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& one, const auto& other) { return one.first < other.first; });
    std::vector<std::string> lines;
    for (const auto& child : found) {
        lines.push_back(child.second);
    }
    return lines;
}

// The main window's class and frame as one value: what Windows reads back of them, each handle
// named by what it is.
struct ClassAndFrame {
    UINT classStyle;
    bool gamesProcedure;  // the class's procedure is mainWindowProc
    int classExtraBytes;
    int windowExtraBytes;
    std::string icon;
    std::string cursor;
    std::string background;
    std::string menuName;
    std::string className;
    std::string caption;
    int width;
    int height;
    LONG style;
    LONG extendedStyle;
    bool topLevel;
    bool hasMenu;
    UINT showCommand;
    bool zoomed;
    bool iconic;
    bool operator==(const ClassAndFrame& other) const = default;
};

void PrintTo(const ClassAndFrame& look, std::ostream* out) {
    char styles[96];
    wsprintfA(styles, "class style 0x%X, style 0x%08lX, extended 0x%08lX", look.classStyle,
              look.style, look.extendedStyle);
    *out << "\n  " << styles << "\n  procedure " << (look.gamesProcedure ? "the game's" : "other")
         << ", extra bytes " << look.classExtraBytes << " and " << look.windowExtraBytes
         << "\n  icon " << look.icon << ", cursor " << look.cursor << ", background "
         << look.background << ", menu name " << look.menuName << "\n  class " << look.className
         << ", caption " << look.caption << ", " << look.width << " x " << look.height << "\n  "
         << (look.topLevel ? "top-level" : "a child") << ", "
         << (look.hasMenu ? "a menu" : "no menu") << ", show command " << look.showCommand
         << (look.zoomed ? ", zoomed" : "") << (look.iconic ? ", iconic" : "") << "\n";
}

ClassAndFrame classAndFrameOf(HWND window, HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    GetClassInfoA(instance, "winc", &windowClass);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof caption);
    RECT outer = {};
    GetWindowRect(window, &outer);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    return {
        .classStyle = windowClass.style,
        .gamesProcedure = windowClass.lpfnWndProc == mainWindowProc,
        .classExtraBytes = windowClass.cbClsExtra,
        .windowExtraBytes = windowClass.cbWndExtra,
        .icon = windowClass.hIcon == LoadIconA(nullptr, IDI_APPLICATION) ? "IDI_APPLICATION"
                                                                         : "another",
        .cursor = windowClass.hCursor == LoadCursorA(nullptr, IDC_ARROW) ? "IDC_ARROW" : "another",
        .background =
            windowClass.hbrBackground == GetStockObject(WHITE_BRUSH) ? "WHITE_BRUSH" : "another",
        .menuName = windowClass.lpszMenuName ? windowClass.lpszMenuName : "none",
        .className = className,
        .caption = caption,
        .width = static_cast<int>(outer.right - outer.left),
        .height = static_cast<int>(outer.bottom - outer.top),
        .style = GetWindowLongA(window, GWL_STYLE),
        .extendedStyle = GetWindowLongA(window, GWL_EXSTYLE),
        .topLevel = GetParent(window) == nullptr,
        .hasMenu = GetMenu(window) != nullptr,
        .showCommand = placement.showCmd,
        .zoomed = IsZoomed(window) != 0,
        .iconic = IsIconic(window) != 0,
    };
}

// The main window whole, as created: its class, its frame and styles (nothing beyond what the
// system adds to a captioned window: no topmost, no sizing, no maximise), shown normally, and its
// child windows, which are the twelve push buttons at their places with their first labels in the
// system font, and nothing else.
TEST_F(MainWindowTest, WindowClassFrameAndChildrenExactly) {
    // The system adds WS_CLIPSIBLINGS to every top-level window, and WS_EX_WINDOWEDGE to a
    // captioned one.
    EXPECT_EQ(classAndFrameOf(window, instance),
              (ClassAndFrame{
                  .classStyle = CS_HREDRAW | CS_VREDRAW,
                  .gamesProcedure = true,
                  .classExtraBytes = 0,
                  .windowExtraBytes = 0,
                  .icon = "IDI_APPLICATION",
                  .cursor = "IDC_ARROW",
                  .background = "WHITE_BRUSH",
                  .menuName = "none",
                  .className = "winc",
                  .caption = "Trovel",
                  .width = 420,
                  .height = 400,
                  .style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                  .extendedStyle = WS_EX_WINDOWEDGE,
                  .topLevel = true,
                  .hasMenu = false,
                  .showCommand = SW_SHOWNORMAL,
                  .zoomed = false,
                  .iconic = false,
              }));

    // The buttons stand at the fixture's twelve places, which the pixel checks leave out.
    const char* const firstLabels[controlCount] = {"0", "1", "2", "3", "4", "5",
                                                   "6", "7", "8", "9", "?", "\\e"};
    std::vector<std::string> expected;
    for (int control = 0; control < controlCount; ++control) {
        const RECT& place = buttonPlaces[control];
        expected.push_back(childWindow(
            "Button", control, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, place.left, place.top,
            place.right - place.left, place.bottom - place.top, false, firstLabels[control], true));
    }
    EXPECT_EQ(childWindowsOf(window), expected);
    for (int control = 0; control < controlCount; ++control) {
        EXPECT_EQ(GetDlgItem(window, control), buttonHandles[control]) << "control " << control;
    }
}

TEST_F(MainWindowTest, OpensOnTheTitleScreen) {
    EXPECT_TRUE(repaintPending());
    paint();
    EXPECT_FALSE(repaintPending());
    EXPECT_EQ(label(0), "ぴ");
}

TEST_F(MainWindowTest, UnknownScreenNumberLeavesEveryMessageToTheDefaultHandling) {
    paint();
    activeScreen = 7;
    press(quitControl);
    EXPECT_FALSE(takeQuitMessage()) << "no screen handled the press";
    InvalidateRect(window, nullptr, TRUE);
    paint();
    EXPECT_FALSE(repaintPending()) << "the default handling validated the window";
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(takeQuitMessage()) << "no screen answered WM_DESTROY";
}

TEST_F(MainWindowTest, DefaultHandlingFollowsTheScreen) {
    // WM_SETTEXT is no screen's business: the default handling alone changes the caption.
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    char text[8] = {};
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "x");
    // WM_NCHITTEST and the like return the default answers too: a point of the client area, away
    // from the buttons, is the client area.
    POINT inside = {5, 5};
    ClientToScreen(window, &inside);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
}

BOOL CALLBACK findMainWindow(HWND candidate, LPARAM result) {
    char className[16] = {};
    GetClassNameA(candidate, className, sizeof className);
    if (lstrcmpA(className, "winc") == 0) {
        *reinterpret_cast<HWND*>(result) = candidate;
        return FALSE;
    }
    return TRUE;
}

// The main window of this thread, if any.
HWND ownMainWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK pressQuitControl(HWND, UINT, UINT_PTR timer, DWORD) {
    endTestTimer(timer);
    SendMessageA(ownMainWindow(), WM_COMMAND, quitControl,
                 reinterpret_cast<LPARAM>(buttonHandles[quitControl]));
}

void CALLBACK closeMainWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    endTestTimer(timer);
    PostMessageA(ownMainWindow(), WM_CLOSE, 0, 0);
}

void CALLBACK closeBySystemMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    endTestTimer(timer);
    PostMessageA(ownMainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT CALLBACK vetoWindowCreation(int code, WPARAM, LPARAM) {
    return code == HCBT_CREATEWND ? 1 : 0;
}

// Refuses the push button of control 5, and only that window.
LRESULT CALLBACK vetoButtonFive(int code, WPARAM, LPARAM detail) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* created = reinterpret_cast<CBT_CREATEWNDA*>(detail)->lpcs;
        if (created->hwndParent && created->hMenu == reinterpret_cast<HMENU>(INT_PTR{5})) {
            return 1;
        }
    }
    return 0;
}

// What the user found with one button missing: the buttons there were, and the game played.
struct ElevenButtonGame {
    int buttons = 0;
    bool fiveMissing = false;
    int ownerOfColumn4Row0 = 0;
    int ownerOfColumn4Row1 = 0;
    int32_t screen = 0;
};
ElevenButtonGame elevenButtonGame;

void CALLBACK playWithElevenButtons(HWND, UINT, UINT_PTR timer, DWORD) {
    endTestTimer(timer);
    HWND window = ownMainWindow();
    for (HWND button : buttonHandles) {
        elevenButtonGame.buttons += IsWindow(button) ? 1 : 0;
    }
    elevenButtonGame.fiveMissing = buttonHandles[5] == nullptr;
    // Mode PL, a start, and a move for each player in column 4, all through the loop.
    for (int control : {0, 0, 0, 4, 4}) {
        SendMessageA(window, WM_COMMAND, control, reinterpret_cast<LPARAM>(buttonHandles[control]));
        UpdateWindow(window);
    }
    elevenButtonGame.screen = activeScreen;
    elevenButtonGame.ownerOfColumn4Row0 = gameState.cells[cellIndex(4, 0)].owner;
    elevenButtonGame.ownerOfColumn4Row1 = gameState.cells[cellIndex(4, 1)].owner;
    PostMessageA(window, WM_COMMAND, quitControl,
                 reinterpret_cast<LPARAM>(buttonHandles[quitControl]));
}

// The entry's own steps, with a thread timer acting as the user once the loop runs, and a second
// one that ends the loop if the game has not ended it 3 s later: the entry then returns
// loopEndedByTheTest, and the test fails by its name at once.
constexpr int loopEndedByTheTest = 99;

void CALLBACK endTheLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    endTestTimer(timer);
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, loopEndedByTheTest, 0);
}

class EntryTest : public GameTest {
protected:
    // The entry, with the user acting 100 ms after it starts.
    int runTrovelWith(TIMERPROC user) {
        testTimer(100, user);
        const UINT_PTR giveUp = testTimer(3100, endTheLoop);
        const int exitValue = runTrovel(instance);
        endTestTimer(giveUp);
        return exitValue;
    }
};

// The ways to leave the running game, and what the entry returns: 0 after each, the window left
// to the end of the process by ¥e and destroyed by a close.
struct EntryExit {
    const char* name;
    TIMERPROC user;
    CallLog calls;
    int exitValue;
    bool windowLeft;
};

class EntryExitTest : public EntryTest, public ::testing::WithParamInterface<EntryExit> {};

TEST_P(EntryExitTest, ReturnsTheQuitMessagesValue) {
    const EntryExit& exit = GetParam();
    EXPECT_EQ(runTrovelWith(exit.user), exit.exitValue)
        << loopEndedByTheTest << ": the game had not ended its loop 3 s after the user acted";
    EXPECT_EQ(gameCalls(), exit.calls);
    EXPECT_EQ(ownMainWindow() != nullptr, exit.windowLeft);
}

const EntryExit entryExits[] = {
    {"QuitControl", pressQuitControl, {"PostQuitMessage(0)"}, 0, true},
    {"WindowClose", closeMainWindow, {"PostQuitMessage(0)", "main window destroyed"}, 0, false},
    {"SystemMenuClose",
     closeBySystemMenu,
     {"PostQuitMessage(0)", "main window destroyed"},
     0,
     false},
};

INSTANTIATE_TEST_SUITE_P(Ways, EntryExitTest, ::testing::ValuesIn(entryExits), CaseName());

TEST_F(EntryTest, ReturnsMinusOneWhenTheClassCannotBeRegistered) {
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = instance;
    taken.lpszClassName = "winc";
    ASSERT_NE(RegisterClassA(&taken), 0);
    EXPECT_EQ(runTrovel(instance), -1);
    EXPECT_EQ(ownMainWindow(), nullptr);
}

TEST_F(EntryTest, ReturnsMinusOneWhenTheWindowCannotBeCreated) {
    // A computer-based-training hook may veto any window's creation, as the platform allows.
    HHOOK veto = SetWindowsHookExA(WH_CBT, vetoWindowCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(veto, nullptr);
    const int exitValue = runTrovel(instance);
    UnhookWindowsHookEx(veto);
    EXPECT_EQ(exitValue, -1);
    EXPECT_EQ(ownMainWindow(), nullptr);
}

TEST_F(EntryTest, PlaysOnWithTheOtherElevenButtonsWhenOneCannotBeMade) {
    HHOOK veto = SetWindowsHookExA(WH_CBT, vetoButtonFive, nullptr, GetCurrentThreadId());
    ASSERT_NE(veto, nullptr);
    elevenButtonGame = {};
    const int exitValue = runTrovelWith(playWithElevenButtons);
    UnhookWindowsHookEx(veto);
    EXPECT_EQ(exitValue, 0) << "the message loop ran until the quit control (" << loopEndedByTheTest
                            << ": the game had not ended it 3 s after)";
    EXPECT_EQ(elevenButtonGame.buttons, 11);
    EXPECT_TRUE(elevenButtonGame.fiveMissing);
    EXPECT_EQ(elevenButtonGame.screen, gameScreen);
    EXPECT_EQ(elevenButtonGame.ownerOfColumn4Row0, 1);
    EXPECT_EQ(elevenButtonGame.ownerOfColumn4Row1, 2);
}

}  // namespace
