// Reads the whole client area as the user sees it: what a screen must show, and white everywhere
// else but under the buttons, so that ink anywhere it does not belong is seen.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

// A text the screen shows, its top-left corner in client pixels.
struct ScreenText {
    int x;
    int y;
    const char* text;
};

constexpr COLORREF noFrame = 0xFFFFFFFF;  // not a colour: no frame

// A square of the board that is not white: filled, and with a last move's 2-pixel frame over the
// fill where frame is set.
struct ColouredSquare {
    int column;
    int row;
    COLORREF fill;
    COLORREF frame = noFrame;
};

// Square c, r of the board spans x 20 + 38c to 48 + 38c and y 240 - 25r to 260 - 25r (right and
// bottom excluded), row 0 at the bottom.
RECT boardSquare(int column, int row);

struct ScreenPicture {
    std::vector<ScreenText> texts = {};
    std::vector<ColouredSquare> squares = {};  // every other square is white, as the background
};

// The client area, outside the buttons, is exactly the picture: each text as TextOutA draws it in
// the paint DC's default font, the squares, and white everywhere else. A failure says where wrong
// or extra ink is (a square not of one colour among it): how many pixels, within which rectangle,
// and the first of them with its colour and the one that belongs there.
::testing::AssertionResult showsScreen(HWND window, const ScreenPicture& picture);
