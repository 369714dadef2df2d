// The import address table entry of SetTimer, rewritten to a recorder that passes every call on.
#include "timer_requests.h"

namespace {

using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);

SetTimerFunction realSetTimer;
TimerRequest lastRequest;
int requests;

UINT_PTR WINAPI recordingSetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC call) {
    if (window) {
        lastRequest = {window, id, milliseconds};
        ++requests;
    }
    return realSetTimer(window, id, milliseconds, call);
}

}  // namespace

bool watchTimerRequests() {
    if (realSetTimer) {
        return true;
    }
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const auto target =
        reinterpret_cast<ULONG_PTR>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetTimer"));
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
                return false;
            }
            realSetTimer = reinterpret_cast<SetTimerFunction>(entry->u1.Function);
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(&recordingSetTimer);
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

int timerRequestsForWindows() {
    return requests;
}

TimerRequest lastTimerRequest() {
    return lastRequest;
}

void forgetTimerRequests() {
    lastRequest = {};
    requests = 0;
}
