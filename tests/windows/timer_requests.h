// What the game asks of SetTimer and KillTimer, seen through the test program's own imports of
// them: every request (a window's timer or a thread timer, which has no window) with its window,
// timer id, period and timer procedure, and every kill, before the real functions serve them. The
// game's code is linked into the test program, so its calls go through the same imports; the
// tests' own timers go around them (testTimer, endTestTimer).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TimerRequest {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT milliseconds = 0;
    TIMERPROC procedure = nullptr;
};

struct TimerKill {
    HWND window = nullptr;
    UINT_PTR id = 0;
};

// Points the program's imports of USER32's SetTimer and KillTimer at recorders, once; false when
// an import cannot be found or changed.
bool watchTimerRequests();

// The requests and kills since the last call of forgetTimerRequests, in the order they came.
const std::vector<TimerRequest>& timerRequests();
const std::vector<TimerKill>& timerKills();
void forgetTimerRequests();
// Forgets the calls and the timers they left running too: for a new window with no timer yet.
void startTimerRecord();

// The timers the recorded calls leave running, as a player would notice them: "none", or each as
// "id 1 every 300 ms" (", thread timer" for one without a window). A timer asked for again is one
// timer with the last period; a kill ends it. Only a timer that runs can tick: where this says
// "none", no tick can come, and no test need wait to see that none does.
std::string timersLeftRunning();

// A thread timer of the test's own, and its end, unseen by the recorder.
UINT_PTR testTimer(UINT milliseconds, TIMERPROC procedure);
void endTestTimer(UINT_PTR timer);
