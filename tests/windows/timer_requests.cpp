// The import address table entries of SetTimer and KillTimer, rewritten to recorders that pass
// every call on.
#include "timer_requests.h"

namespace {

using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
using KillTimerFunction = BOOL(WINAPI*)(HWND, UINT_PTR);

SetTimerFunction realSetTimer;
KillTimerFunction realKillTimer;
TimerRequest lastRequest;
TimerKill lastKill;
int requests;
int kills;

UINT_PTR WINAPI recordingSetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC call) {
    if (window) {
        lastRequest = {window, id, milliseconds, call};
        ++requests;
    }
    return realSetTimer(window, id, milliseconds, call);
}

BOOL WINAPI recordingKillTimer(HWND window, UINT_PTR id) {
    if (window) {
        lastKill = {window, id};
        ++kills;
    }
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

int timerRequestsForWindows() {
    return requests;
}

TimerRequest lastTimerRequest() {
    return lastRequest;
}

int timerKillsForWindows() {
    return kills;
}

TimerKill lastTimerKill() {
    return lastKill;
}

void forgetTimerRequests() {
    lastRequest = {};
    lastKill = {};
    requests = 0;
    kills = 0;
}
