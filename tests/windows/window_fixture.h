// The real main window for every window test, created through the shell's own steps, with helpers
// that act as the platform does (messages) and look as the user does (labels, states, pixels).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board_pictures.h"
#include "call_log.h"

// The game's texts are Shift-JIS; these tests only run where the ANSI code page is 932 (the test
// program checks it once, before any test).
constexpr UINT japaneseCodePage = 932;

// The mode screen's controls, by the mode each chooses.
enum Mode : int { modePl = 0, modeC1 = 1, modeC2 = 2, modeC3 = 3 };

// The control strip as a player reads it: the twelve labels in control order, a disabled one in
// parentheses.
constexpr const char* titleStrip = "ぴ 1 2 3 4 5 6 7 8 9 ? \\e";
constexpr const char* modeStrip = "PL C1 C2 C3 4 5 6 7 8 9 戻 \\e";
constexpr const char* preGameStrip = "0 1 2 3 4 5 6 7 8 色 戻 \\e";
constexpr const char* gameStrip = "0 1 2 3 4 5 6 7 8 9 崩 \\e";
constexpr const char* computersStrip = "(0) (1) (2) (3) (4) (5) (6) (7) (8) (9) 崩 \\e";

// The boards of the phases below: at a human's turn and at the computers' turns (player 1 in
// column 3), after a win and after a draw, the empty one, and the full one but for the top square
// of column 9, where no line is made.
extern const BoardPicture oneMoveBoard;
extern const BoardPicture wonBoard;
extern const BoardPicture drawnBoard;
extern const BoardPicture emptyBoard;
extern const BoardPicture allButTheLastSquare;

// The status line of the pre-game board as statusLineShown names it, and the over phase's
// reminder box as described() writes it.
constexpr const char* preGameLine = "0～8 : スタート | ←えんい～";
constexpr const char* reminderBox =
    "\"お疲れ様です\": \"「崩」を押してください\", buttons [OK], information icon, the main window "
    "disabled";

// What seen() writes for the strip and the status line of a destroyed window, which it cannot
// read.
constexpr const char* noWindow = "(no window)";

// What a player and Windows see after a transition, each part in the game's own words, read from
// the window, the screen and the game record: the strip, the status line (the game's text that the
// line's pixels show exactly), the board (a picture as board_pictures.h draws it, rows joined by
// '/', from the game record, which outlives the window), the timers the game left (call_log.h),
// the box the last action showed (title, text, buttons, icon) or "none", the exit value it posted
// or "none", and whether the main window is still there. An expected value names its fields; those
// it leaves out expect no timer, no box, no exit value and the window open. seen() reads every
// field, none of them from these defaults.
struct Seen {
    std::string strip;
    std::string status;
    std::string board;
    std::string timers = "none";
    std::string box = "none";
    std::string exitValue = "none";
    std::string window = "open";
    bool operator==(const Seen& other) const;
};
void PrintTo(const Seen& seen, std::ostream* out);
// One call a line, the game's Shift-JIS texts readable.
void PrintTo(const CallLog& calls, std::ostream* out);

// What a press or an input leaves: what a player sees, the part of the game record that a table
// names (the last move, the mode chosen), which shows only at the next repaint, and whether the
// window is to repaint.
struct Outcome {
    Seen seen;
    std::string record;
    bool repainted;
    bool operator==(const Outcome& other) const;
};
void PrintTo(const Outcome& outcome, std::ostream* out);

// Where a player can be, each reached as a player reaches it (phases below).
enum class Phase {
    title,
    modeScreen,
    preGame,                // mode C1 chosen
    gameStarted,            // mode PL, a game just started
    humansTurn,             // mode PL, player 1 in column 3, player 2 to move
    computersTurns,         // mode C2, player 1 in column 3, the computers' timer running
    playerOneToWin,         // mode PL, a press of column 0 away from player 1's five
    won,                    // mode PL, player 1's five in column 0
    drawn,                  // mode PL, player 1's move into the last square, no line
    preGameAfterAWin,       // the won game collapsed: the pre-game board, the win in the record
    column7Full,            // mode PL, column 7 filled by ten moves, player 1 to move
    computerToWin,          // mode C1, the computer's only square completes its line across the top
    computerToDraw,         // mode C1, the computer's only square fills the board without a line
    computerHasWonTickDue,  // the computer's line taken, the tick that ends its turns due
    modeScreenAfterAnAbandonedGame,  // four pieces played, abandoned and left before a repaint
};

// One step on the way to a phase: a press and the repaint it asks for, a press with no repaint
// before the next step, a tick of the computers' timer and its repaint, or, where a few inputs
// cannot reach a board, one loaded almost full (board_pictures.h).
struct Step {
    enum class Kind { press, pressWithoutRepaint, tick, almostFullBoard };
    Kind kind;
    int value = 0;        // the control, or the almost full board's open squares
    int lineOf = noLine;  // the almost full board's line across the top row
};

inline Step pressed(int control) {
    return {Step::Kind::press, control};
}
inline Step pressedBeforeARepaint(int control) {
    return {Step::Kind::pressWithoutRepaint, control};
}
inline Step ticked() {
    return {Step::Kind::tick};
}
// Where a few inputs cannot reach the board: full but for the top squares of column 9.
inline Step almostFullBoard(int openSquares, int topRowLineOf) {
    return {Step::Kind::almostFullBoard, openSquares, topRowLineOf};
}

// A phase as one row: the phase it starts from, the steps from there, what a player then sees and
// the game record (as gameRecord() writes it).
struct PhaseRow {
    Phase phase;
    const char* name;
    Phase from;
    std::vector<Step> steps;
    Seen seen;
    const char* record;
};
extern const std::vector<PhaseRow> phases;
const PhaseRow& phaseRow(Phase phase);

// Runs the action while a timer of this thread watches for the information boxes it opens, records
// the first box as the user sees it, and presses OK on every box (or, bySystemMenu, closes it
// through its system menu, as Alt+F4 does): at once, or once closeWhen() holds (or 5 s have
// passed, which closedByCondition then says). A box that opens outside such a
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
    // The main window's status line as statusLineShown names it, read when the first box appeared
    // and before anything else was handled: what the player sees beside the box.
    std::string statusLine = "none";
    bool closedByCondition = false;
    int count = 0;  // boxes closed
    HWND lastClosed = nullptr;
};

// The fresh start of every test that runs the game: the game record, the random seed and the
// screen as the program starts them, the record of the game's calls, and the guard against boxes
// where none is expected. The window's tests add the window; the entry's tests let the entry make
// its own.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HINSTANCE instance = GetModuleHandleA(nullptr);
};

class WindowTest : public GameTest {
protected:
    void SetUp() override;

    // A button press as the button itself reports it.
    void press(int control);
    // A tick of the computer players' timer, without waiting for the real one.
    void tick(UINT_PTR timerId = 1);
    // Delivers a pending WM_PAINT now.
    void paint();
    bool repaintPending();

    std::string label(int control);
    bool enabled(int control);
    // The strip as titleStrip and the others above write it.
    std::string strip();
    COLORREF pixel(int x, int y);

    // Each phase reached as its row says, from the phase it starts from, and checked against its
    // row: a phase that looks other than its row says fails the test, naming the phase.
    void reach(Phase phase);
    // ... without the check.
    void walkTo(Phase phase);
    // Title, mode selection, then the mode's control: the game screen's pre-game board, painted,
    // and as the pre-game row says. ... and a game started with control 0, as the game-started row
    // says.
    void openGameScreen(Mode mode);
    void startGame(Mode mode);
    // One step as a row writes it, with its repaint; ... and without.
    void take(const Step& step);
    void send(const Step& step);
    // The phase's row against what a player sees and the game record, named on a failure.
    void expectPhase(Phase phase);

    // The square the game record's last move took, "column 3 row 0", or "none": where the board
    // frames it once it repaints.
    std::string lastMove();
    // The game record as a player will see it at the next repaint: "in a game" or "no game", its
    // result, the player to move and the last move.
    std::string gameRecord();

    // The action, from a clean call log, watched for boxes: each is closed at once with OK (or,
    // bySystemMenu, through its system menu, as Alt+F4 does), or once closeWhen() holds; the first
    // is kept in lastBox.
    template <typename Action>
    void act(Action action, std::function<bool()> closeWhen = nullptr, bool bySystemMenu = false);
    // The action as act() runs it, and the calls it made (call_log.h), whole.
    template <typename Action>
    CallLog callsOf(Action action);
    // Everything a player sees, read now: the box and exit value of the last action (or reach).
    Seen seen();
    // The action, then what it left for a player to see.
    template <typename Action>
    Seen seenAfter(Action action);
    // ... with the record as record() reads it, and whether the action left a repaint pending.
    template <typename Action, typename Record>
    Outcome outcomeOf(Action action, Record record);

    HWND window = nullptr;
    InformationBox lastBox;

private:
    void forgetLastAction();
    std::string exitValueSeen = "none";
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

// The top of the game screen's status line, in client pixels.
constexpr int statusLineTop = 315;

// Which of the game screen's status lines the line at y 315 shows exactly, pixel for pixel from
// edge to edge but under the buttons: a player's turn ("１Ｐの手番です"), a winner ("勝者：１Ｐ"),
// a draw ("引き分けです"), each drawn at x 30, or the pre-game board's two texts ("0～8 : スタート"
// and, at x 240, "←えんい～", written as one with " | " between them); "blank" for a white line,
// and "none of the game's lines" for anything else.
std::string statusLineShown(HWND window);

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

void startWatchingForBox(HWND owner, InformationBox* box, std::function<bool()> closeWhen,
                         bool bySystemMenu);
void stopWatchingForBox();

template <typename Action>
InformationBox watchInformationBox(HWND owner, Action action,
                                   std::function<bool()> closeWhen = nullptr,
                                   bool bySystemMenu = false) {
    InformationBox box;
    startWatchingForBox(owner, &box, std::move(closeWhen), bySystemMenu);
    action();
    stopWatchingForBox();
    return box;
}

// The first box as Seen::box writes it: "none", or its title, text, buttons and icon, and
// whether it kept the main window from input.
std::string described(const InformationBox& box, HWND owner);

// Dispatches this thread's messages as they arrive, in real time, until done() or the milliseconds
// have passed; seen(message) hears of each one after it was dispatched.
template <typename Done, typename Heard>
void dispatchMessagesFor(DWORD milliseconds, Done done, Heard seen) {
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

template <typename Action>
void WindowTest::act(Action action, std::function<bool()> closeWhen, bool bySystemMenu) {
    forgetLastAction();
    lastBox = watchInformationBox(window, action, std::move(closeWhen), bySystemMenu);
}

template <typename Action>
CallLog WindowTest::callsOf(Action action) {
    act(action);
    return gameCalls();
}

template <typename Action>
Seen WindowTest::seenAfter(Action action) {
    act(action);
    return seen();
}

template <typename Action, typename Record>
Outcome WindowTest::outcomeOf(Action action, Record record) {
    bool repainted = false;
    act([&] {
        action();
        repainted = repaintPending();
    });
    const Seen found = seen();
    return {found, record(), repainted};
}
