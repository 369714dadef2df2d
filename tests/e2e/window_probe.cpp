// Looks at a running game from outside, as a second Windows process: where a control is on the
// screen, its label (printed as UTF-8), whether it is enabled, a pixel of the client area, where
// the whole window is (as WIDTHxHEIGHT+LEFT+TOP, for taking its picture), whether it is shown, and
// where its title bar's close button is. It also tells which Windows version the system presents
// to the programs of its prefix (MAJOR.MINOR.BUILD). It never waits on the game: a game that has
// stopped answering messages makes a question fail, not hang.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND findGame() {
    return FindWindowA("winc", "Trovel");
}

int usage() {
    std::fputs(
        "usage: window_probe windows-version | exists | window | visible | close-box | center ID "
        "| label ID | enabled ID | pixel X Y | count RRGGBB\n",
        stderr);
    return 2;
}

// Squares of the board whose centre shows the colour, RRGGBB in hex.
int countSquares(HWND game, const char* hex) {
    const unsigned long rgb = std::strtoul(hex, nullptr, 16);
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    HDC dc = GetDC(game);
    int count = 0;
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 10; ++row) {
            count += GetPixel(dc, 34 + 38 * column, 250 - 25 * row) == colour;
        }
    }
    ReleaseDC(game, dc);
    return count;
}

// The screen position of the middle of the title bar's close button, as the window's own hit test
// answers along the middle of its title bar, from the right; false when the game does not answer
// within a second or has no such button.
bool findCloseBox(HWND game, POINT& middle) {
    RECT rect = {};
    GetWindowRect(game, &rect);
    const LONG y =
        rect.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    LONG right = 0;
    for (LONG x = rect.right - 1; x > rect.left; --x) {
        DWORD_PTR hit = HTNOWHERE;
        if (!SendMessageTimeoutA(game, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 1000,
                                 &hit)) {
            return false;
        }
        if (hit == HTCLOSE && right == 0) {
            right = x;
        } else if (hit != HTCLOSE && right != 0) {
            middle = {(x + 1 + right) / 2, y};
            return true;
        }
    }
    return false;
}

// The version as the system itself reports it: GetVersionEx would answer what a program without a
// manifest is shown, 6.2 on every Windows from 8 on.
int printWindowsVersion() {
    using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<GetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!getVersion || getVersion(&version) != 0) {
        return 1;
    }
    std::printf("%lu.%lu.%lu\n", version.dwMajorVersion, version.dwMinorVersion,
                version.dwBuildNumber);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    if (std::strcmp(argv[1], "windows-version") == 0) {
        return printWindowsVersion();
    }
    HWND game = findGame();
    if (!game) {
        return 1;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "exists") == 0) {
        return 0;
    }
    if (std::strcmp(command, "visible") == 0) {
        std::printf("%d\n", IsWindowVisible(game) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(command, "close-box") == 0) {
        POINT middle = {};
        if (!findCloseBox(game, middle)) {
            return 1;
        }
        std::printf("%ld %ld\n", middle.x, middle.y);
        return 0;
    }
    if (std::strcmp(command, "window") == 0) {
        RECT rect = {};
        GetWindowRect(game, &rect);
        std::printf("%ldx%ld+%ld+%ld\n", rect.right - rect.left, rect.bottom - rect.top, rect.left,
                    rect.top);
        return 0;
    }
    if (argc < 3) {
        return usage();
    }
    if (std::strcmp(command, "pixel") == 0 && argc == 4) {
        HDC dc = GetDC(game);
        const COLORREF colour = GetPixel(dc, std::atoi(argv[2]), std::atoi(argv[3]));
        ReleaseDC(game, dc);
        std::printf("%02x%02x%02x\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return 0;
    }
    if (std::strcmp(command, "count") == 0) {
        std::printf("%d\n", countSquares(game, argv[2]));
        return 0;
    }
    HWND control = GetDlgItem(game, std::atoi(argv[2]));
    if (!control) {
        return 1;
    }
    if (std::strcmp(command, "center") == 0) {
        RECT rect = {};
        GetWindowRect(control, &rect);
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    } else if (std::strcmp(command, "label") == 0) {
        char text[64] = {};
        wchar_t wide[64] = {};
        char utf8[256] = {};
        GetWindowTextA(control, text, sizeof text);
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64);
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
        std::printf("%s\n", utf8);
    } else if (std::strcmp(command, "enabled") == 0) {
        std::printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
    } else {
        return usage();
    }
    return 0;
}
