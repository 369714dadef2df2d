// The real main window for every window test, created through the shell's own steps, with helpers
// that act as the platform does (messages) and look as the user does (labels, states, pixels).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// The game's texts are Shift-JIS; these tests only run where the ANSI code page is 932.
constexpr UINT japaneseCodePage = 932;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A button press as the button itself reports it.
    void press(int control);
    // A tick of the computer players' timer, without waiting for the real one.
    void tick(UINT_PTR timerId = 1);
    // Delivers a pending WM_PAINT now.
    void paint();
    bool repaintPending();
    // Whether the computer players' timer was running; it is not any more.
    bool computerTimerRunning();

    std::string label(int control);
    bool enabled(int control);
    COLORREF pixel(int x, int y);

    // Title, mode selection, then the mode's control: the game screen's pre-game board, painted.
    void openGameScreen(int modeControl);
    // ... and a game started with controls 0 to 8, painted.
    void startGame(int modeControl);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = nullptr;
};

// A text the game paints, and where: its top-left corner in client pixels.
struct PaintedText {
    int x;
    const char* text;
};

// The line of the client area from y down one line height shows exactly these texts and nothing
// else: each text's box looks exactly like the text drawn with TextOutA in a fresh memory DC with
// its default font and colours (and the text is not blank), each of its characters drawn as itself,
// not as the missing-glyph box (glyphs.h), and everywhere else on the line, from the left edge to
// the right edge, is the window's white background, but where a button stands. A failure names the
// text and where the wrong or extra ink is, or the characters that have no glyph.
::testing::AssertionResult showsLine(HWND window, int y, std::initializer_list<PaintedText> texts);

// One text alone on its line, checked to its end and beyond as above.
::testing::AssertionResult showsText(HWND window, const char* text, int x, int y);

// Line height of the paint DC's default font.
int lineHeight(HWND window);

// Live GDI objects of this process.
int countGdiObjects();

// Runs the action while a timer of this thread watches for the information boxes it opens, records
// the first box's title and text and whether the main window was disabled meanwhile, and presses
// OK on every box.
struct InformationBox {
    bool seen = false;  // title, text and ownerDisabled describe the first box
    std::string title;
    std::string text;
    bool ownerDisabled = false;
    int count = 0;  // boxes closed
    HWND lastClosed = nullptr;
};
template <typename Action>
InformationBox watchInformationBox(HWND owner, Action action);

void startWatchingForBox(HWND owner, InformationBox* box);
void stopWatchingForBox();

template <typename Action>
InformationBox watchInformationBox(HWND owner, Action action) {
    InformationBox box;
    startWatchingForBox(owner, &box);
    action();
    stopWatchingForBox();
    return box;
}

// Dispatches this thread's messages as they arrive, in real time, until done() or the milliseconds
// have passed; seen(message) hears of each one after it was dispatched.
template <typename Done, typename Seen>
void dispatchMessagesFor(DWORD milliseconds, Done done, Seen seen) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < milliseconds) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        DispatchMessageA(&message);
        seen(message);
    }
}

// Removes every message waiting for this thread, the quit message included.
void drainMessages();

// A quit message waits in this thread's queue; removes it and reports its exit value.
bool takeQuitMessage(WPARAM* exitValue = nullptr);
