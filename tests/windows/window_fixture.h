// The real main window for every window test, created through the shell's own steps, with helpers
// that act as the platform does (messages) and look as the user does (labels, states, pixels).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
    // Whether the computer players' timer (id 1) was running; it is not any more.
    bool computerTimerRunning();

    // Whether all the column controls 0 to 9 are enabled, or all disabled.
    bool columnControlsEnabled();
    bool columnControlsDisabled();
    // Each column control is enabled or disabled as expected, and the information and quit
    // controls are always enabled; a failure names the control.
    void expectColumnControls(bool enabledExpected);

    std::string label(int control);
    bool enabled(int control);
    COLORREF pixel(int x, int y);

    // Title, mode selection, then the mode's control: the game screen's pre-game board, painted.
    void openGameScreen(int modeControl);
    // ... and a game started with controls 0 to 8, painted.
    void startGame(int modeControl);
    // In a game of mode PL just started, player 1 wins with five in column 0: nine presses,
    // alternating columns 0 and 1.
    void winAsPlayerOneInModePl();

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

// The twelve buttons' places in client pixels, by control id: 28 x 28 each, ids 0 to 9 from x 20
// in steps of 38 at y 280, ids 10 and 11 at x 172 and 210, y 310. The main window's test checks
// that these are its only child windows; the pixel checks read everything else.
extern const RECT buttonPlaces[12];

// Whether a client pixel is under one of the twelve buttons.
bool underAButton(int x, int y);

// Line height of the paint DC's default font.
int lineHeight(HWND window);

// Live GDI objects of this process.
int countGdiObjects();

// Runs the action while a timer of this thread watches for the information boxes it opens, records
// the first box as the user sees it, and presses OK on every box: at once, or once closeWhen()
// holds (or 5 s have passed, which closedByCondition then says). A box that opens outside such a
// watch is closed within a tenth of a second, and the test fails naming its title and text.
struct InformationBox {
    bool seen = false;  // the fields below describe the first box
    std::string title;
    std::string text;
    bool ownerDisabled = false;  // the main window, and so its controls, took no input
    HWND owner = nullptr;
    std::vector<std::string> buttons;  // the box's push buttons' texts, in window order
    bool informationIcon = false;      // the icon shown is the system's information icon
    bool otherIcon = false;            // an icon other than that one is shown
    bool closedByCondition = false;
    int count = 0;  // boxes closed
    HWND lastClosed = nullptr;
};

void startWatchingForBox(HWND owner, InformationBox* box, std::function<bool()> closeWhen);
void stopWatchingForBox();

template <typename Action>
InformationBox watchInformationBox(HWND owner, Action action,
                                   std::function<bool()> closeWhen = nullptr) {
    InformationBox box;
    startWatchingForBox(owner, &box, std::move(closeWhen));
    action();
    stopWatchingForBox();
    return box;
}

// The first box is an information box of the game's: owned by the main window, which it disabled
// while open, with the information icon and one button, OK.
::testing::AssertionResult isInformationBox(const InformationBox& box, HWND owner);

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
