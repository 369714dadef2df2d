// The import address table entries of the game's USER32 calls, rewritten to recorders that log
// every call and pass it on, and a hook that sees the main window destroyed.
#include "call_log.h"

#include <algorithm>

#include "main_window.h"

namespace {

using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
using KillTimerFunction = BOOL(WINAPI*)(HWND, UINT_PTR);
using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using PostQuitMessageFunction = void(WINAPI*)(int);
using InvalidateRectFunction = BOOL(WINAPI*)(HWND, const RECT*, BOOL);

SetTimerFunction realSetTimer;
KillTimerFunction realKillTimer;
MessageBoxFunction realMessageBox;
PostQuitMessageFunction realPostQuitMessage;
InvalidateRectFunction realInvalidateRect;
HHOOK sentMessageHook;
HHOOK postedMessageHook;

CallLog calls;

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT milliseconds = 0;
    bool ownProcedure = false;
    bool destroyedWithItsWindow = false;
};
// What the recorded calls left: a thread timer under the id SetTimer gave it.
std::vector<Timer> timers;

void forgetTimer(HWND window, UINT_PTR id) {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& timer) {
                                    return !timer.destroyedWithItsWindow &&
                                           timer.window == window && timer.id == id;
                                }),
                 timers.end());
}

bool isMainWindow(HWND window) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpA(className, mainWindowClass) == 0;
}

std::string nameOf(HWND window) {
    return !window ? "no window" : isMainWindow(window) ? "main window" : "another window";
}

UINT_PTR WINAPI recordingSetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC call) {
    calls.push_back("SetTimer(" + nameOf(window) + ", " + std::to_string(id) + ", " +
                    std::to_string(milliseconds) + " ms" + (call ? ", procedure" : "") + ")");
    const UINT_PTR given = realSetTimer(window, id, milliseconds, call);
    if (given != 0) {
        const UINT_PTR timerId = window ? id : given;
        forgetTimer(window, timerId);
        timers.push_back({window, timerId, milliseconds, call != nullptr, false});
    }
    return given;
}

BOOL WINAPI recordingKillTimer(HWND window, UINT_PTR id) {
    calls.push_back("KillTimer(" + nameOf(window) + ", " + std::to_string(id) + ")");
    forgetTimer(window, id);
    return realKillTimer(window, id);
}

int WINAPI recordingMessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT type) {
    char flags[32];
    wsprintfA(flags, "flags 0x%X", type);
    calls.push_back("MessageBoxA(" + nameOf(owner) + ", \"" + text + "\", \"" + title + "\", " +
                    (type == MB_ICONINFORMATION ? "MB_ICONINFORMATION" : flags) + ")");
    return realMessageBox(owner, text, title, type);
}

void WINAPI recordingPostQuitMessage(int exitValue) {
    calls.push_back("PostQuitMessage(" + std::to_string(exitValue) + ")");
    realPostQuitMessage(exitValue);
}

BOOL WINAPI recordingInvalidateRect(HWND window, const RECT* part, BOOL erase) {
    std::string where = "whole";
    if (part) {
        where = std::to_string(part->left) + "," + std::to_string(part->top) + " to " +
                std::to_string(part->right) + "," + std::to_string(part->bottom);
    }
    calls.push_back("InvalidateRect(" + nameOf(window) + ", " + where + ", " +
                    (erase ? "erase" : "no erase") + ")");
    return realInvalidateRect(window, part, erase);
}

void logTick(HWND window, WPARAM id) {
    if (isMainWindow(window)) {
        calls.push_back("WM_TIMER " + std::to_string(id));
    }
}

// The ticks the main window is sent, and its last message: a window's timers end with it, and the
// record marks them so.
LRESULT CALLBACK seeSentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_TIMER) {
        logTick(sent->hwnd, sent->wParam);
    }
    if (code == HC_ACTION && sent->message == WM_NCDESTROY && isMainWindow(sent->hwnd)) {
        calls.push_back("main window destroyed");
        for (Timer& timer : timers) {
            if (timer.window == sent->hwnd) {
                timer.destroyedWithItsWindow = true;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The ticks the main window's timer brings, as they are taken from the queue to be dispatched.
LRESULT CALLBACK seeTakenMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && taken->message == WM_TIMER) {
        logTick(taken->hwnd, taken->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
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
void redirect(Function& real, const char* name, Function recorder) {
    if (!real) {
        real = reinterpret_cast<Function>(redirectImport(name, reinterpret_cast<void*>(recorder)));
    }
}

template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

bool recordGameCalls() {
    redirect(realSetTimer, "SetTimer", &recordingSetTimer);
    redirect(realKillTimer, "KillTimer", &recordingKillTimer);
    redirect(realMessageBox, "MessageBoxA", &recordingMessageBox);
    redirect(realPostQuitMessage, "PostQuitMessage", &recordingPostQuitMessage);
    redirect(realInvalidateRect, "InvalidateRect", &recordingInvalidateRect);
    if (!sentMessageHook) {
        sentMessageHook =
            SetWindowsHookExA(WH_CALLWNDPROC, seeSentMessage, nullptr, GetCurrentThreadId());
    }
    if (!postedMessageHook) {
        postedMessageHook =
            SetWindowsHookExA(WH_GETMESSAGE, seeTakenMessage, nullptr, GetCurrentThreadId());
    }
    return realSetTimer && realKillTimer && realMessageBox && realPostQuitMessage &&
           realInvalidateRect && sentMessageHook && postedMessageHook;
}

const CallLog& gameCalls() {
    return calls;
}

void forgetCalls() {
    calls.clear();
}

void logMarker(const std::string& marker) {
    calls.push_back(marker);
}

void startCallRecord() {
    forgetCalls();
    timers.clear();
}

std::string timersLeftRunning() {
    std::string shown;
    for (const Timer& timer : timers) {
        shown += (shown.empty() ? "id " : "; id ") + std::to_string(timer.id) + " every " +
                 std::to_string(timer.milliseconds) + " ms" +
                 (timer.window ? "" : ", thread timer") +
                 (timer.ownProcedure ? ", own procedure" : "") +
                 (timer.destroyedWithItsWindow ? ", destroyed with its window" : "");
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

void invalidateUnlogged(HWND window) {
    static const auto invalidate = user32Function<InvalidateRectFunction>("InvalidateRect");
    invalidate(window, nullptr, TRUE);
}
