// The window tests' fixture and the helpers that read what the user sees.
#include "window_fixture.h"

#include <winternl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "call_log.h"
#include "control_strip.h"
#include "game_screen.h"
#include "game_state.h"
#include "lines.h"
#include "main_window.h"
#include "random_source.h"
#include "screen_switch.h"

namespace {

// A box where the test expects none: a second thread looks for dialogs of the test's thread while
// no box is being watched for, closes each one, and keeps its title and text for the test thread to
// report. (A box's own modal loop would otherwise hold the test until CTest's time limit.) The
// test's end sets guardEnd, which ends the guard's wait between two looks at once: a test need not
// wait out the rest of it.
HANDLE guardEnd = nullptr;
std::atomic<bool> expectingBox{false};
std::atomic<int> expectedBoxesAsked{0};
std::thread boxGuard;
std::mutex unexpectedBoxesLock;
std::vector<std::string> unexpectedBoxes;

std::string textOfOtherThreadsWindow(HWND window) {
    char text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 1000, &copied);
    return text;
}

BOOL CALLBACK findVisibleDialog(HWND candidate, LPARAM found) {
    char className[32] = {};
    GetClassNameA(candidate, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(candidate)) {
        *reinterpret_cast<HWND*>(found) = candidate;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK longestStaticText(HWND child, LPARAM longest) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    auto& text = *reinterpret_cast<std::string*>(longest);
    if (lstrcmpiA(className, "Static") == 0) {
        const std::string shown = textOfOtherThreadsWindow(child);
        if (shown.size() > text.size()) {
            text = shown;
        }
    }
    return TRUE;
}

void guardAgainstBoxes(DWORD testThread) {
    while (WaitForSingleObject(guardEnd, 50) == WAIT_TIMEOUT) {
        const int asked = expectedBoxesAsked;
        if (expectingBox) {
            continue;
        }
        HWND box = nullptr;
        EnumThreadWindows(testThread, findVisibleDialog, reinterpret_cast<LPARAM>(&box));
        // A box the test began to watch for meanwhile is the test's.
        if (!box || expectingBox || expectedBoxesAsked != asked) {
            continue;
        }
        std::string text;
        EnumChildWindows(box, longestStaticText, reinterpret_cast<LPARAM>(&text));
        {
            const std::lock_guard<std::mutex> locked(unexpectedBoxesLock);
            unexpectedBoxes.push_back("\"" + textOfOtherThreadsWindow(box) + "\": \"" + text +
                                      "\"");
        }
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        for (int wait = 0; wait < 100 && IsWindow(box); ++wait) {
            Sleep(10);
        }
    }
}

void reportUnexpectedBoxes() {
    const std::lock_guard<std::mutex> locked(unexpectedBoxesLock);
    for (const std::string& box : unexpectedBoxes) {
        ADD_FAILURE() << "a box opened where none belongs, and was closed: " << box;
    }
    unexpectedBoxes.clear();
}

}  // namespace

// The main windows and boxes of this thread that an earlier test left, say one that failed before
// its end: closed, so that none covers this test's window or holds its messages.
BOOL CALLBACK closeLeftWindow(HWND candidate, LPARAM) {
    char className[32] = {};
    GetClassNameA(candidate, className, sizeof className);
    if (lstrcmpA(className, mainWindowClass) == 0 || lstrcmpA(className, "#32770") == 0) {
        DestroyWindow(candidate);
    }
    return TRUE;
}

void GameTest::SetUp() {
    stopWatchingForBox();
    EnumThreadWindows(GetCurrentThreadId(), closeLeftWindow, 0);
    UnregisterClassA(mainWindowClass, instance);
    drainMessages();
    gameState = GameState{};
    seedRandom(20261210);
    activeScreen = titleScreen;
    ASSERT_TRUE(recordGameCalls());
    startCallRecord();
    if (!guardEnd) {
        guardEnd = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ASSERT_NE(guardEnd, nullptr);
    ResetEvent(guardEnd);
    boxGuard = std::thread(guardAgainstBoxes, GetCurrentThreadId());
}

void GameTest::TearDown() {
    stopWatchingForBox();
    EnumThreadWindows(GetCurrentThreadId(), closeLeftWindow, 0);
    UnregisterClassA(mainWindowClass, instance);
    for (HWND& button : buttonHandles) {
        button = nullptr;
    }
    drainMessages();
    if (guardEnd) {
        SetEvent(guardEnd);
    }
    if (boxGuard.joinable()) {
        boxGuard.join();
    }
    reportUnexpectedBoxes();
}

void WindowTest::SetUp() {
    GameTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(registerMainWindowClass(instance));
    window = createMainWindow(instance);
    ASSERT_NE(window, nullptr);
    createControlStrip(window, instance);
}

void WindowTest::press(int control) {
    HWND button = control >= 0 && control < controlCount ? buttonHandles[control] : nullptr;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    reportUnexpectedBoxes();
}

void WindowTest::tick(UINT_PTR timerId) {
    SendMessageA(window, WM_TIMER, timerId, 0);
    reportUnexpectedBoxes();
}

void WindowTest::paint() {
    UpdateWindow(window);
}

bool WindowTest::repaintPending() {
    return GetUpdateRect(window, nullptr, FALSE) != 0;
}

std::string WindowTest::label(int control) {
    char text[64] = {};
    GetWindowTextA(buttonHandles[control], text, sizeof text);
    return text;
}

bool WindowTest::enabled(int control) {
    return IsWindowEnabled(buttonHandles[control]) != 0;
}

std::string WindowTest::strip() {
    std::string shown;
    for (int control = 0; control < controlCount; ++control) {
        const std::string text = !IsWindow(buttonHandles[control]) ? "(no button)"
                                 : enabled(control)                ? label(control)
                                                                   : "(" + label(control) + ")";
        shown += (control == 0 ? "" : " ") + text;
    }
    return shown;
}

COLORREF WindowTest::pixel(int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

void WindowTest::openGameScreen(Mode mode) {
    walkTo(Phase::modeScreen);
    press(mode);
    paint();
    expectPhase(Phase::preGame);
}

void WindowTest::startGame(Mode mode) {
    walkTo(Phase::modeScreen);
    for (int control : {static_cast<int>(mode), 0}) {
        press(control);
        paint();
    }
    expectPhase(Phase::gameStarted);
}

void WindowTest::reach(Phase phase) {
    walkTo(phase);
    expectPhase(phase);
}

void WindowTest::walkTo(Phase phase) {
    const PhaseRow& row = phaseRow(phase);
    if (row.from != phase) {
        walkTo(row.from);
    } else {
        paint();
    }
    for (const Step& step : row.steps) {
        take(step);
    }
}

void WindowTest::send(const Step& step) {
    switch (step.kind) {
        case Step::Kind::press:
        case Step::Kind::pressWithoutRepaint: press(step.value); break;
        case Step::Kind::tick: tick(); break;
        case Step::Kind::almostFullBoard: loadAlmostFullBoard(step.value, step.lineOf); break;
    }
}

void WindowTest::take(const Step& step) {
    send(step);
    if (step.kind == Step::Kind::press || step.kind == Step::Kind::tick) {
        paint();
    }
}

void WindowTest::expectPhase(Phase phase) {
    const PhaseRow& row = phaseRow(phase);
    EXPECT_EQ(seen(), row.seen) << "the phase " << row.name << " looks other than its row says";
    EXPECT_EQ(gameRecord(), row.record) << "the game record of the phase " << row.name;
    forgetLastAction();
}

const BoardPicture oneMoveBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "...1......",
};
const BoardPicture wonBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "1.........", "12........", "12........", "12........", "12........",
};
const BoardPicture allButTheLastSquare = {
    "221122112.", "1122112211", "2211221122", "1122112211", "2211221122",
    "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
};
const BoardPicture drawnBoard = {
    "2211221121", "1122112211", "2211221122", "1122112211", "2211221122",
    "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
};
const BoardPicture emptyBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "..........",
};

namespace {

const BoardPicture fourAndFourBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "12........", "12........", "12........", "12........",
};
const BoardPicture column7FullBoard = {
    ".......2..", ".......1..", ".......2..", ".......1..", ".......2..",
    ".......1..", ".......2..", ".......1..", ".......2..", ".......1..",
};
const BoardPicture computerToWinBoard = {
    "221112222.", "1122112211", "2211221122", "1122112211", "2211221122",
    "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
};
const BoardPicture computersLineBoard = {
    "2211122222", "1122112211", "2211221122", "1122112211", "2211221122",
    "1122112211", "2211221122", "1122112211", "2211221122", "1122112211",
};
const BoardPicture twoAndTwoBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "22........", "11........",
};

}  // namespace

const std::vector<PhaseRow> phases = {
    {Phase::title,
     "title",
     Phase::title,
     {},
     {.strip = titleStrip, .status = "blank", .board = drawn(emptyBoard)},
     "no game, result 0, player 0 to move, last move none"},
    {Phase::modeScreen,
     "modeScreen",
     Phase::title,
     {pressed(0)},
     {.strip = modeStrip, .status = "blank", .board = drawn(emptyBoard)},
     "no game, result 0, player 0 to move, last move none"},
    {Phase::preGame,
     "preGame",
     Phase::modeScreen,
     {pressed(modeC1)},
     {.strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)},
     "no game, result 0, player 1 to move, last move none"},
    {Phase::gameStarted,
     "gameStarted",
     Phase::modeScreen,
     {pressed(modePl), pressed(0)},
     {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(emptyBoard)},
     "in a game, result 0, player 1 to move, last move none"},
    {Phase::humansTurn,
     "humansTurn",
     Phase::gameStarted,
     {pressed(3)},
     {.strip = gameStrip, .status = "２Ｐの手番です", .board = drawn(oneMoveBoard)},
     "in a game, result 0, player 2 to move, last move column 3 row 0"},
    {Phase::computersTurns,
     "computersTurns",
     Phase::modeScreen,
     {pressed(modeC2), pressed(0), pressed(3)},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(oneMoveBoard),
      .timers = "id 1 every 300 ms"},
     "in a game, result 0, player 2 to move, last move column 3 row 0"},
    {Phase::playerOneToWin,
     "playerOneToWin",
     Phase::gameStarted,
     {pressed(0), pressed(1), pressed(0), pressed(1), pressed(0), pressed(1), pressed(0),
      pressed(1)},
     {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(fourAndFourBoard)},
     "in a game, result 0, player 1 to move, last move column 1 row 3"},
    {Phase::won,
     "won",
     Phase::playerOneToWin,
     {pressed(0)},
     {.strip = gameStrip, .status = "勝者：１Ｐ", .board = drawn(wonBoard)},
     "in a game, result 1, player 1 to move, last move column 0 row 4"},
    {Phase::drawn,
     "drawn",
     Phase::gameStarted,
     {almostFullBoard(1, noLine), pressed(9)},
     {.strip = gameStrip, .status = "引き分けです", .board = drawn(drawnBoard)},
     "in a game, result 2, player 1 to move, last move column 9 row 9"},
    {Phase::preGameAfterAWin,
     "preGameAfterAWin",
     Phase::won,
     {pressed(infoControl)},
     {.strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)},
     "no game, result 1, player 1 to move, last move none"},
    {Phase::column7Full,
     "column7Full",
     Phase::gameStarted,
     {pressed(7), pressed(7), pressed(7), pressed(7), pressed(7), pressed(7), pressed(7),
      pressed(7), pressed(7), pressed(7)},
     {.strip = gameStrip, .status = "１Ｐの手番です", .board = drawn(column7FullBoard)},
     "in a game, result 0, player 1 to move, last move column 7 row 9"},
    {Phase::computerToWin,
     "computerToWin",
     Phase::modeScreen,
     {pressed(modeC1), pressed(0), almostFullBoard(2, 2), pressed(9)},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(computerToWinBoard),
      .timers = "id 1 every 300 ms"},
     "in a game, result 0, player 2 to move, last move column 9 row 8"},
    {Phase::computerToDraw,
     "computerToDraw",
     Phase::modeScreen,
     {pressed(modeC1), pressed(0), almostFullBoard(2, noLine), pressed(9)},
     {.strip = computersStrip,
      .status = "２Ｐの手番です",
      .board = drawn(allButTheLastSquare),
      .timers = "id 1 every 300 ms"},
     "in a game, result 0, player 2 to move, last move column 9 row 8"},
    {Phase::computerHasWonTickDue,
     "computerHasWonTickDue",
     Phase::computerToWin,
     {ticked()},
     {.strip = computersStrip,
      .status = "勝者：２Ｐ",
      .board = drawn(computersLineBoard),
      .timers = "id 1 every 300 ms"},
     "in a game, result 1, player 2 to move, last move column 9 row 9"},
    {Phase::modeScreenAfterAnAbandonedGame,
     "modeScreenAfterAnAbandonedGame",
     Phase::gameStarted,
     {pressed(0), pressed(0), pressed(1), pressed(1), pressedBeforeARepaint(infoControl),
      pressed(infoControl)},
     {.strip = modeStrip, .status = "blank", .board = drawn(twoAndTwoBoard)},
     "no game, result 0, player 1 to move, last move column 1 row 1"},
};

const PhaseRow& phaseRow(Phase phase) {
    for (const PhaseRow& row : phases) {
        if (row.phase == phase) {
            return row;
        }
    }
    ADD_FAILURE() << "no row for phase " << static_cast<int>(phase);
    return phases.front();
}

std::string WindowTest::lastMove() {
    if (!gameState.lastMove) {
        return "none";
    }
    const auto index = static_cast<int>(gameState.lastMove - gameState.cells);
    return "column " + std::to_string(index / boardRows) + " row " +
           std::to_string(index % boardRows);
}

bool Seen::operator==(const Seen& other) const {
    return strip == other.strip && status == other.status && board == other.board &&
           timers == other.timers && box == other.box && exitValue == other.exitValue &&
           window == other.window;
}

// The game's Shift-JIS texts as UTF-8, for the test's output.
std::string readable(const std::string& text) {
    wchar_t wide[1024] = {};
    MultiByteToWideChar(japaneseCodePage, 0, text.c_str(), -1, wide, 1024);
    char utf8[3072] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "\n  strip:  " << readable(seen.strip) << "\n  status: " << readable(seen.status)
         << "\n  board:  " << seen.board << "\n  timers: " << seen.timers
         << "\n  box:    " << readable(seen.box) << "\n  exit:   " << seen.exitValue
         << "\n  window: " << seen.window << "\n";
}

void PrintTo(const CallLog& calls, std::ostream* out) {
    *out << "\n";
    for (const std::string& call : calls) {
        *out << "  " << readable(call) << "\n";
    }
    if (calls.empty()) {
        *out << "  (no calls)\n";
    }
}

bool Outcome::operator==(const Outcome& other) const {
    return seen == other.seen && record == other.record && repainted == other.repainted;
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
    PrintTo(outcome.seen, out);
    *out << "  record: " << outcome.record << "\n  repainted: " << outcome.repainted << "\n";
}

std::string WindowTest::gameRecord() {
    return std::string(gameState.inProgress ? "in a game" : "no game") + ", result " +
           std::to_string(gameState.result) + ", player " +
           std::to_string(gameState.currentPlayer) + " to move, last move " + lastMove();
}

void WindowTest::forgetLastAction() {
    forgetCalls();
    lastBox = InformationBox{};
    exitValueSeen = "none";
    reportUnexpectedBoxes();
}

Seen WindowTest::seen() {
    const bool open = IsWindow(window) != 0;
    if (open) {
        paint();  // the screens set the labels as they paint
    }
    WPARAM exitValue = 0;
    if (takeQuitMessage(&exitValue)) {
        exitValueSeen = std::to_string(exitValue);
    }
    return {
        .strip = open ? strip() : noWindow,
        .status = open ? statusLineShown(window) : noWindow,
        .board = pictureOfBoard(),
        .timers = timersLeftRunning(),
        .box = described(lastBox, window),
        .exitValue = exitValueSeen,
        .window = open ? "open" : "destroyed",
    };
}

const RECT buttonPlaces[12] = {
    {20, 280, 48, 308},   {58, 280, 86, 308},   {96, 280, 124, 308},  {134, 280, 162, 308},
    {172, 280, 200, 308}, {210, 280, 238, 308}, {248, 280, 276, 308}, {286, 280, 314, 308},
    {324, 280, 352, 308}, {362, 280, 390, 308}, {172, 310, 200, 338}, {210, 310, 238, 338},
};

bool underAButton(int x, int y) {
    for (const RECT& place : buttonPlaces) {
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
bool closeBoxBySystemMenu;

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

BOOL CALLBACK readBoxButtonsAndIcon(HWND child, LPARAM) {
    const std::string className = classOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className.c_str(), "Button") == 0 && (style & WS_VISIBLE)) {
        watchedBox->buttons.push_back(windowText(child));
    } else if (lstrcmpiA(className.c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        const bool information = icon && icon == LoadIconA(nullptr, IDI_INFORMATION);
        watchedBox->informationIcon = watchedBox->informationIcon || information;
        watchedBox->otherIcon = watchedBox->otherIcon || (icon && !information);
    }
    return TRUE;
}

// The status line as it shows beside the box. Where a box opens depends on Wine's version and the
// screen, and whether a box over the line leaves its own pixels in the main window's reading
// depends on how Wine keeps that window's surface: a box over the line is first moved clear above
// it. Nothing is handled between the move and the reading, so a repaint that the uncovered part may
// ask for cannot draw the line before it is read.
std::string statusLineBesideBox(HWND box) {
    RECT line;
    GetClientRect(boxOwner, &line);
    line.top = statusLineTop;
    line.bottom = statusLineTop + lineHeight(boxOwner);
    MapWindowPoints(boxOwner, nullptr, reinterpret_cast<POINT*>(&line), 2);
    RECT place;
    GetWindowRect(box, &place);
    RECT overlap;
    if (IntersectRect(&overlap, &line, &place)) {
        SetWindowPos(box, nullptr, place.left, line.top - (place.bottom - place.top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return statusLineShown(boxOwner);
}

void CALLBACK lookForBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findVisibleDialog, reinterpret_cast<LPARAM>(&box));
    if (!box || box == watchedBox->lastClosed) {
        boxOpened = GetTickCount();
        return;
    }
    // The first box is recorded; every box is closed.
    if (!watchedBox->seen) {
        watchedBox->seen = true;
        watchedBox->title = windowText(box);
        EnumChildWindows(box, readBoxButtonsAndIcon, 0);
        EnumChildWindows(box, longestStaticText, reinterpret_cast<LPARAM>(&watchedBox->text));
        watchedBox->ownerDisabled = !IsWindowEnabled(boxOwner);
        watchedBox->owner = GetWindow(box, GW_OWNER);
        watchedBox->statusLine = statusLineBesideBox(box);
    }
    if (closeBoxWhen) {
        if (!closeBoxWhen() && GetTickCount() - boxOpened < 5000) {
            return;
        }
        watchedBox->closedByCondition = watchedBox->closedByCondition || closeBoxWhen();
    }
    ++watchedBox->count;
    watchedBox->lastClosed = box;
    if (closeBoxBySystemMenu) {
        PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
}

}  // namespace

void startWatchingForBox(HWND owner, InformationBox* box, std::function<bool()> closeWhen,
                         bool bySystemMenu) {
    ++expectedBoxesAsked;
    expectingBox = true;
    boxOwner = owner;
    watchedBox = box;
    closeBoxWhen = std::move(closeWhen);
    closeBoxBySystemMenu = bySystemMenu;
    boxOpened = GetTickCount();
    boxTimer = testTimer(USER_TIMER_MINIMUM, lookForBox);
}

void stopWatchingForBox() {
    expectingBox = false;
    if (boxTimer != 0) {
        endTestTimer(boxTimer);
        boxTimer = 0;
    }
    watchedBox = nullptr;
    closeBoxWhen = nullptr;
}

std::string described(const InformationBox& box, HWND owner) {
    if (!box.seen) {
        return "none";
    }
    std::string shown = "\"" + box.title + "\": \"" + box.text + "\", buttons";
    for (const std::string& button : box.buttons) {
        shown += " [" + button + "]";
    }
    shown += box.informationIcon && !box.otherIcon ? ", information icon"
             : box.otherIcon                       ? ", another icon"
                                                   : ", no icon";
    shown += box.owner == owner && box.ownerDisabled ? ", the main window disabled"
                                                     : ", the main window not disabled";
    if (box.count != 1) {
        shown += ", " + std::to_string(box.count) + " boxes";
    }
    return shown;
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
