// The import address table entries of SetTimer and KillTimer, rewritten to recorders that pass
// every call on.
#include "timer_requests.h"

#include <algorithm>

namespace {

using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
using KillTimerFunction = BOOL(WINAPI*)(HWND, UINT_PTR);

SetTimerFunction realSetTimer;
KillTimerFunction realKillTimer;
std::vector<TimerRequest> requests;
std::vector<TimerKill> kills;
// What the recorded calls left running: a thread timer under the id SetTimer gave it.
std::vector<TimerRequest> running;

void forgetRunning(HWND window, UINT_PTR id) {
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [&](const TimerRequest& timer) {
                                     return timer.window == window && timer.id == id;
                                 }),
                  running.end());
}

UINT_PTR WINAPI recordingSetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC call) {
    requests.push_back({window, id, milliseconds, call});
    const UINT_PTR given = realSetTimer(window, id, milliseconds, call);
    if (given != 0) {
        const UINT_PTR runningId = window ? id : given;
        forgetRunning(window, runningId);
        running.push_back({window, runningId, milliseconds, call});
    }
    return given;
}

BOOL WINAPI recordingKillTimer(HWND window, UINT_PTR id) {
    kills.push_back({window, id});
    forgetRunning(window, id);
    return realKillTimer(window, id);
}

// Rewrites the program's import of the named USER32 function to the recorder, and returns the
// function it imported; null when there is no such import or it cannot be changed.
void* redirectImport(const char* name, void* recorder) {
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const auto target =
        reinterpret_cast<ULONG_PTR>(GetProcAddress(GetModuleHandleA("user32.dll"), name));
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports.VirtualAddress);
         imports.VirtualAddress != 0 && library->Name != 0; ++library) {
        if (lstrcmpiA(reinterpret_cast<const char*>(image + library->Name), "user32.dll") != 0) {
            continue;
        }
        for (auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(image + library->FirstThunk);
             entry->u1.Function != 0; ++entry) {
            if (entry->u1.Function != target) {
                continue;
            }
            DWORD protection = 0;
            if (!VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE,
                                &protection)) {
                return nullptr;
            }
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(recorder);
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, protection, &protection);
            return reinterpret_cast<void*>(target);
        }
    }
    return nullptr;
}

template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

bool watchTimerRequests() {
    if (!realSetTimer) {
        realSetTimer = reinterpret_cast<SetTimerFunction>(
            redirectImport("SetTimer", reinterpret_cast<void*>(&recordingSetTimer)));
    }
    if (!realKillTimer) {
        realKillTimer = reinterpret_cast<KillTimerFunction>(
            redirectImport("KillTimer", reinterpret_cast<void*>(&recordingKillTimer)));
    }
    return realSetTimer && realKillTimer;
}

const std::vector<TimerRequest>& timerRequests() {
    return requests;
}

const std::vector<TimerKill>& timerKills() {
    return kills;
}

void forgetTimerRequests() {
    requests.clear();
    kills.clear();
}

void startTimerRecord() {
    forgetTimerRequests();
    running.clear();
}

std::string timersLeftRunning() {
    std::string shown;
    for (const TimerRequest& timer : running) {
        if (timer.window && !IsWindow(timer.window)) {
            continue;  // destroyed with its window
        }
        shown += (shown.empty() ? "id " : "; id ") + std::to_string(timer.id) + " every " +
                 std::to_string(timer.milliseconds) + " ms" +
                 (timer.window ? "" : ", thread timer") +
                 (timer.procedure ? ", own procedure" : "");
    }
    return shown.empty() ? "none" : shown;
}

UINT_PTR testTimer(UINT milliseconds, TIMERPROC procedure) {
    static const auto setTimer = user32Function<SetTimerFunction>("SetTimer");
    return setTimer(nullptr, 0, milliseconds, procedure);
}

void endTestTimer(UINT_PTR timer) {
    static const auto killTimer = user32Function<KillTimerFunction>("KillTimer");
    killTimer(nullptr, timer);
}
