// The window tests' fixture and the helpers that read what the user sees.
#include "window_fixture.h"

#include <winternl.h>

#include "control_strip.h"
#include "game_screen.h"
#include "game_state.h"
#include "main_window.h"
#include "random_source.h"
#include "screen_switch.h"

void WindowTest::SetUp() {
    ASSERT_EQ(GetACP(), japaneseCodePage)
        << "the ANSI code page must be 932 (Japanese) for the game's texts: run Wine with "
           "LC_ALL=ja_JP.UTF-8";
    gameState = GameState{};
    seedRandom(20261210);
    activeScreen = titleScreen;
    ASSERT_TRUE(registerMainWindowClass(instance));
    window = createMainWindow(instance);
    ASSERT_NE(window, nullptr);
    createControlStrip(window, instance);
}

void WindowTest::TearDown() {
    if (window && IsWindow(window)) {
        KillTimer(window, 1);
        DestroyWindow(window);
    }
    UnregisterClassA(mainWindowClass, instance);
    for (HWND& button : buttonHandles) {
        button = nullptr;
    }
    drainMessages();
}

void WindowTest::press(int control) {
    HWND button = control >= 0 && control < controlCount ? buttonHandles[control] : nullptr;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void WindowTest::tick(UINT_PTR timerId) {
    SendMessageA(window, WM_TIMER, timerId, 0);
}

void WindowTest::paint() {
    UpdateWindow(window);
}

bool WindowTest::repaintPending() {
    return GetUpdateRect(window, nullptr, FALSE) != 0;
}

// A window timer exists exactly when it can still be killed.
bool WindowTest::computerTimerRunning() {
    return KillTimer(window, 1) != 0;
}

bool WindowTest::columnControlsEnabled() {
    for (int control = 0; control < columnControlCount; ++control) {
        if (!enabled(control)) {
            return false;
        }
    }
    return true;
}

bool WindowTest::columnControlsDisabled() {
    for (int control = 0; control < columnControlCount; ++control) {
        if (enabled(control)) {
            return false;
        }
    }
    return true;
}

void WindowTest::expectColumnControls(bool enabledExpected) {
    for (int control = 0; control < columnControlCount; ++control) {
        EXPECT_EQ(enabled(control), enabledExpected) << "control " << control;
    }
    EXPECT_TRUE(enabled(infoControl));
    EXPECT_TRUE(enabled(quitControl));
}

std::string WindowTest::label(int control) {
    char text[64] = {};
    GetWindowTextA(buttonHandles[control], text, sizeof text);
    return text;
}

bool WindowTest::enabled(int control) {
    return IsWindowEnabled(buttonHandles[control]) != 0;
}

COLORREF WindowTest::pixel(int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

void WindowTest::openGameScreen(int modeControl) {
    paint();
    press(0);
    paint();
    press(modeControl);
    paint();
}

void WindowTest::startGame(int modeControl) {
    openGameScreen(modeControl);
    press(0);
    paint();
}

void WindowTest::winAsPlayerOneInModePl() {
    for (int column : {0, 1, 0, 1, 0, 1, 0, 1, 0}) {
        press(column);
    }
}

namespace {

BOOL CALLBACK collectButton(HWND child, LPARAM found) {
    if (IsWindowVisible(child)) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
        reinterpret_cast<std::vector<RECT>*>(found)->push_back(place);
    }
    return TRUE;
}

}  // namespace

ButtonPlaces::ButtonPlaces(HWND window) {
    EnumChildWindows(window, collectButton, reinterpret_cast<LPARAM>(&places_));
}

bool ButtonPlaces::cover(int x, int y) const {
    for (const RECT& place : places_) {
        if (x >= place.left && x < place.right && y >= place.top && y < place.bottom) {
            return true;
        }
    }
    return false;
}

int lineHeight(HWND window) {
    HDC dc = GetDC(window);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

int countGdiObjects() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0) {
        return static_cast<int>(reported);
    }
    // Wine answers 0 above. Its GDI keeps the process's handle table where Windows keeps its own,
    // behind the PEB: 65536 entries of 24 bytes, a live object's with a non-zero type.
    struct HandleEntry {
        UINT64 object;
        ULONG owner;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        UINT64 userPointer;
    };
    static_assert(sizeof(HandleEntry) == 24);
#ifdef _WIN64
    constexpr size_t handleTableOffset = 0xF8;
#else
    constexpr size_t handleTableOffset = 0x94;
#endif
    PROCESS_BASIC_INFORMATION process = {};
    NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process,
                              sizeof process, nullptr);
    const auto* peb = reinterpret_cast<const BYTE*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const HandleEntry* const*>(peb + handleTableOffset);
#ifndef _WIN64
    // A 64-bit Wine running this 32-bit program (WoW64) keeps the table behind the 64-bit PEB; the
    // 32-bit TEB's GdiBatchCount (at 0xF70) holds the 64-bit TEB's address, below 4 GiB, and that
    // TEB the PEB's (at 0x60), as Wine's own gdi32 reads them.
    const BYTE* teb = nullptr;
    asm("movl %%fs:0x18, %0" : "=r"(teb));  // the TEB's own address, as NtCurrentTeb reads it
    if (const ULONG teb64 = *reinterpret_cast<const ULONG*>(teb + 0xF70); teb64 != 0) {
        const auto peb64 = static_cast<UINT_PTR>(*reinterpret_cast<const UINT64*>(teb64 + 0x60));
        const UINT64 table64 = *reinterpret_cast<const UINT64*>(peb64 + 0xF8);
        table = reinterpret_cast<const HandleEntry*>(static_cast<UINT_PTR>(table64));
    }
#endif
    if (!table) {
        ADD_FAILURE() << "no GDI handle table behind the PEB: cannot count GDI objects here";
        return 0;
    }
    int live = 0;
    for (int index = 0; index < 0x10000; ++index) {
        if (table[index].type != 0) {
            ++live;
        }
    }
    return live;
}

namespace {

HWND boxOwner;
InformationBox* watchedBox;
std::function<bool()> closeBoxWhen;
DWORD boxOpened;
UINT_PTR boxTimer;

std::string windowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string classOf(HWND window) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    return className;
}

BOOL CALLBACK readBoxChild(HWND child, LPARAM) {
    const std::string className = classOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className.c_str(), "Button") == 0 && (style & WS_VISIBLE)) {
        watchedBox->buttons.push_back(windowText(child));
    } else if (lstrcmpiA(className.c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        const bool information = icon && icon == LoadIconA(nullptr, IDI_INFORMATION);
        watchedBox->informationIcon = watchedBox->informationIcon || information;
        watchedBox->otherIcon = watchedBox->otherIcon || (icon && !information);
    } else if (lstrcmpiA(className.c_str(), "Static") == 0 &&
               windowText(child).size() > watchedBox->text.size()) {
        watchedBox->text = windowText(child);
    }
    return TRUE;
}

BOOL CALLBACK findDialog(HWND candidate, LPARAM found) {
    if (classOf(candidate) == "#32770" && IsWindowVisible(candidate)) {
        *reinterpret_cast<HWND*>(found) = candidate;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK lookForBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&box));
    if (!box || box == watchedBox->lastClosed) {
        boxOpened = GetTickCount();
        return;
    }
    // The first box is recorded; every box is closed.
    if (!watchedBox->seen) {
        watchedBox->seen = true;
        watchedBox->title = windowText(box);
        EnumChildWindows(box, readBoxChild, 0);
        watchedBox->ownerDisabled = !IsWindowEnabled(boxOwner);
        watchedBox->owner = GetWindow(box, GW_OWNER);
    }
    if (closeBoxWhen) {
        if (!closeBoxWhen() && GetTickCount() - boxOpened < 5000) {
            return;
        }
        watchedBox->closedByCondition = watchedBox->closedByCondition || closeBoxWhen();
    }
    ++watchedBox->count;
    watchedBox->lastClosed = box;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

void startWatchingForBox(HWND owner, InformationBox* box, std::function<bool()> closeWhen) {
    boxOwner = owner;
    watchedBox = box;
    closeBoxWhen = std::move(closeWhen);
    boxOpened = GetTickCount();
    boxTimer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, lookForBox);
}

void stopWatchingForBox() {
    KillTimer(nullptr, boxTimer);
    watchedBox = nullptr;
    closeBoxWhen = nullptr;
}

::testing::AssertionResult isInformationBox(const InformationBox& box, HWND owner) {
    if (!box.seen) {
        return ::testing::AssertionFailure() << "no box opened";
    }
    auto failure = ::testing::AssertionFailure() << "the box \"" << box.title << "\"";
    if (box.owner != owner) {
        return failure << " is owned by " << box.owner << ", not by the main window " << owner;
    }
    if (!box.ownerDisabled) {
        return failure << " left the main window and its controls taking input";
    }
    if (box.buttons != std::vector<std::string>{"OK"}) {
        failure << " has the buttons";
        for (const std::string& button : box.buttons) {
            failure << " \"" << button << "\"";
        }
        return failure << ", not OK alone";
    }
    if (!box.informationIcon || box.otherIcon) {
        return failure << " does not show the information icon alone";
    }
    return ::testing::AssertionSuccess();
}

void drainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
        }
    }
}

bool takeQuitMessage(WPARAM* exitValue) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        return false;
    }
    if (exitValue) {
        *exitValue = message.wParam;
    }
    return true;
}
