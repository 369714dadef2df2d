// The fair floor for the game's start-up: what any program needs that shows the game's window as
// the title screen does, and nothing of the game itself. The same window class and style, twelve
// push buttons of the same size and places, and three lines of Japanese (Shift-JIS) text two line
// heights apart, so that the platform's own costs (the buttons, loading a Japanese font under
// Wine) are charged to the floor and not to the game. Built with the game's toolchain and flags;
// the buttons' places and labels and the lines are the game's own, from its headers.
#include <windows.h>

#include <iterator>

#include "control_strip.h"
#include "title_lines.h"

namespace {

const char* const titleLines[] = {TROVEL_TITLE_LINES};

void paintLines(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    for (int k = 0; k < static_cast<int>(std::size(titleLines)); ++k) {
        TextOutA(dc, 40, 30 + 2 * k * metrics.tmHeight, titleLines[k], lstrlenA(titleLines[k]));
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK fairFloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: paintLines(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = fairFloorWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "fairfloor";
    if (!RegisterClassA(&windowClass)) {
        return -1;
    }
    HWND window = CreateWindowExA(
        0, "fairfloor", "fair floor", WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        CW_USEDEFAULT, CW_USEDEFAULT, 420, 400, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return -1;
    }
    for (int id = 0; id < controlCount; ++id) {
        const ControlPlace& place = controlStrip[id];
        CreateWindowExA(0, "BUTTON", place.firstLabel, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                        place.x, place.y, controlSize, controlSize, window,
                        reinterpret_cast<HMENU>(INT_PTR{id}), instance, nullptr);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
