// What the game asks of SetTimer and KillTimer, seen through the test program's own imports of
// them: the window, timer id, period and timer procedure of each request, and the window and id of
// each kill, before the real functions serve them. The game's code is linked into the test program,
// so its calls go through the same imports (and so do the test's own: forget them first).
#pragma once

#include <windows.h>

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

// The requests and kills for windows (not thread timers) since the last call of
// forgetTimerRequests, how many, and the last of each.
int timerRequestsForWindows();
TimerRequest lastTimerRequest();
int timerKillsForWindows();
TimerKill lastTimerKill();
void forgetTimerRequests();
