// What the game asks of Windows, in the order it asks: every SetTimer, KillTimer, MessageBoxA,
// PostQuitMessage and InvalidateRect, seen through the test program's own imports of them before
// the real functions serve them, between the timer ticks the main window receives, and its
// destruction, which ends its timers. The
// game's code is linked into the test program, so its calls go through the same imports; the
// tests' own timers and repaints go around them (testTimer, endTestTimer, invalidateUnlogged).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Points the program's imports of those USER32 functions at recorders, and watches this thread's
// main window for ticks and its destruction, once; false when an import cannot be found or changed.
bool recordGameCalls();

// The calls since the last forgetCalls, in order, each as the game made it:
//   "SetTimer(main window, 1, 300 ms)"             (", procedure" when it names one)
//   "KillTimer(main window, 1)"
//   "MessageBoxA(main window, \"text\", \"title\", MB_ICONINFORMATION)"
//   "PostQuitMessage(0)"
//   "InvalidateRect(main window, whole, erase)"
//   "main window destroyed"
//   "WM_TIMER 1"                                   (a tick the main window is sent, or takes
//                                                   from its queue to be dispatched)
// and the test's own markers (logMarker) between them. A window is "main window" (the game's
// class), "no window" (null) or "another window".
struct CallLog : std::vector<std::string> {
    using std::vector<std::string>::vector;
};
const CallLog& gameCalls();
void forgetCalls();
// A marker of the test's own in the log, as Wine's message tests place one: "tick", say.
void logMarker(const std::string& marker);

// Forgets the calls and the timers they left running too: for a new window with no timer yet.
void startCallRecord();

// The timers the recorded calls leave, as a player would notice them: "none", or each as "id 1
// every 300 ms" (", thread timer" for one without a window, ", own procedure" for one with a
// procedure of its own), ", destroyed with its window" once the record saw that window destroyed.
// A timer asked for again is one timer with the last period; a kill ends it. Only a timer that
// runs can tick: where this says "none", no tick can come, and no test need wait to see that none
// does.
std::string timersLeftRunning();

// A thread timer of the test's own, and its end, unseen by the recorder.
UINT_PTR testTimer(UINT milliseconds, TIMERPROC procedure);
void endTestTimer(UINT_PTR timer);
// The whole window to be repainted, as the game asks for it, but unseen by the recorder.
void invalidateUnlogged(HWND window);
