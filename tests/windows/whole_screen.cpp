// The expected client area drawn in a memory DC, compared pixel by pixel with the window's own.
#include "whole_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "game_state.h"
#include "window_fixture.h"

namespace {

void fill(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

std::string hex(DWORD rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06lX", static_cast<unsigned long>(rgb));
    return text;
}

}  // namespace

RECT boardSquare(int column, int row) {
    return {20 + 38 * column, 240 - 25 * row, 48 + 38 * column, 260 - 25 * row};
}

::testing::AssertionResult showsScreen(HWND window, const ScreenPicture& picture) {
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;

    HDC windowDc = GetDC(window);
    Canvas expected(windowDc, width, height);
    Canvas shown(windowDc, width, height);
    BitBlt(shown.dc(), 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
    if (!expected.made() || !shown.made()) {
        return ::testing::AssertionFailure()
               << "no bitmap to read the window into: " << countGdiObjects() << " GDI objects live";
    }
    GdiFlush();

    for (const ColouredSquare& square : picture.squares) {
        const RECT area = boardSquare(square.column, square.row);
        fill(expected.dc(), area, square.fill);
        if (square.frame != noFrame) {
            HBRUSH brush = CreateSolidBrush(square.frame);
            const RECT sides[] = {{area.left, area.top, area.right, area.top + 2},
                                  {area.left, area.bottom - 2, area.right, area.bottom},
                                  {area.left, area.top, area.left + 2, area.bottom},
                                  {area.right - 2, area.top, area.right, area.bottom}};
            for (const RECT& side : sides) {
                FillRect(expected.dc(), &side, brush);
            }
            DeleteObject(brush);
        }
    }
    for (const ScreenText& text : picture.texts) {
        TextOutA(expected.dc(), text.x, text.y, text.text, lstrlenA(text.text));
    }
    GdiFlush();

    int wrong = 0;
    RECT bounds = {width, height, -1, -1};
    POINT first = {};
    DWORD firstShown = 0, firstExpected = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (underAButton(x, y) || shown.at(x, y) == expected.at(x, y)) {
                continue;
            }
            if (wrong++ == 0) {
                first = {x, y};
                firstShown = shown.at(x, y);
                firstExpected = expected.at(x, y);
            }
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x);
            bounds.bottom = std::max<LONG>(bounds.bottom, y);
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    if (firstExpected == 0xFFFFFF) {
        failure << "extra ink where the screen shows nothing: ";
    } else {
        failure << "the screen differs from what it must show: ";
    }
    return failure << wrong << " pixels from (" << bounds.left << ", " << bounds.top << ") to ("
                   << bounds.right << ", " << bounds.bottom << "), the first at (" << first.x
                   << ", " << first.y << ") " << hex(firstShown) << " where " << hex(firstExpected)
                   << " belongs";
}
