// What the game asks of SetTimer, seen through the test program's own import of it: the window,
// timer id and period of each request, before the real SetTimer serves it. The game's code is
// linked into the test program, so its calls go through the same import.
#pragma once

#include <windows.h>

struct TimerRequest {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT milliseconds = 0;
};

// Points the program's import of USER32's SetTimer at a recorder, once; false when the import
// cannot be found or changed.
bool watchTimerRequests();

// The requests for windows (not thread timers) since the last call, how many, and the last.
int timerRequestsForWindows();
TimerRequest lastTimerRequest();
void forgetTimerRequests();
