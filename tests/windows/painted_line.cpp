// Reads a painted line of the window as the user sees it: the texts where they belong, and nothing
// after, before or between them.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyphs.h"
#include "window_fixture.h"

namespace {

constexpr DWORD background = 0xFFFFFF;

struct TextBox {
    PaintedText painted;
    int right;  // excluded
    int inked = 0;
    int differing = 0;
    POINT firstDifference = {};
};

std::string quoted(const char* text) {
    return std::string("\"") + text + "\"";
}

int clientWidth(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.right;
}

// The window's line from y, as it shows on screen, into a canvas of the line's size.
void copyLine(HWND window, int y, const Canvas& into, int width, int height) {
    HDC windowDc = GetDC(window);
    BitBlt(into.dc(), 0, 0, width, height, windowDc, 0, y, SRCCOPY);
    ReleaseDC(window, windowDc);
}

}  // namespace

::testing::AssertionResult showsLine(HWND window, int y, std::initializer_list<PaintedText> texts) {
    const int width = clientWidth(window);
    const int height = lineHeight(window);
    Canvas expected(nullptr, width, height);
    Canvas shown(nullptr, width, height);
    copyLine(window, y, shown, width, height);

    if (!expected.made() || !shown.made()) {
        return ::testing::AssertionFailure()
               << "no bitmap to read the window into: " << countGdiObjects() << " GDI objects live";
    }
    std::vector<TextBox> boxes;
    for (const PaintedText& painted : texts) {
        SIZE size = {};
        GetTextExtentPoint32A(expected.dc(), painted.text, lstrlenA(painted.text), &size);
        TextOutA(expected.dc(), painted.x, 0, painted.text, lstrlenA(painted.text));
        boxes.push_back({painted, painted.x + size.cx});
    }
    GdiFlush();  // the drawing reaches the bitmaps' bits

    // Ink outside every text's box, and which text it follows on the line.
    int stray = 0;
    RECT strayBounds = {width, y + height, -1, -1};
    const TextBox* strayAfter = nullptr;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const DWORD want = expected.at(column, row);
            const DWORD have = shown.at(column, row);
            TextBox* inBox = nullptr;
            for (TextBox& box : boxes) {
                if (column >= box.painted.x && column < box.right) {
                    inBox = &box;
                }
            }
            if (inBox) {
                inBox->inked += want != background;
                if (have != want && inBox->differing++ == 0) {
                    inBox->firstDifference = {column, y + row};
                }
                continue;
            }
            if (have == background || underAButton(column, y + row)) {
                continue;
            }
            if (stray++ == 0) {
                for (const TextBox& box : boxes) {
                    if (box.right <= column) {
                        strayAfter = &box;
                    }
                }
            }
            strayBounds.left = std::min<LONG>(strayBounds.left, column);
            strayBounds.top = std::min<LONG>(strayBounds.top, y + row);
            strayBounds.right = std::max<LONG>(strayBounds.right, column);
            strayBounds.bottom = std::max<LONG>(strayBounds.bottom, y + row);
        }
    }

    for (const TextBox& box : boxes) {
        const char* text = box.painted.text;
        auto glyphs = drawnAsThemselves({text}, {"painted"});
        if (!glyphs) {
            return glyphs << " in " << quoted(text);
        }
        if (box.inked == 0) {
            return ::testing::AssertionFailure() << quoted(text) << " draws nothing";
        }
        if (box.differing != 0) {
            return ::testing::AssertionFailure()
                   << quoted(text) << " at (" << box.painted.x << ", " << y
                   << "): " << box.differing << " of " << (box.right - box.painted.x) * height
                   << " pixels differ, the first at (" << box.firstDifference.x << ", "
                   << box.firstDifference.y << ")";
        }
    }
    if (stray != 0) {
        auto failure = ::testing::AssertionFailure();
        if (strayAfter) {
            failure << "after " << quoted(strayAfter->painted.text)
                    << ", which ends at x = " << strayAfter->right;
        } else {
            failure << "before " << quoted(boxes.empty() ? "" : boxes.front().painted.text);
        }
        return failure << ", the line at y = " << y << " shows " << stray
                       << " pixels of extra ink, from (" << strayBounds.left << ", "
                       << strayBounds.top << ") to (" << strayBounds.right << ", "
                       << strayBounds.bottom << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsText(HWND window, const char* text, int x, int y) {
    return showsLine(window, y, {{x, text}});
}

std::string statusLineShown(HWND window) {
    constexpr int y = statusLineTop;
    const std::vector<std::vector<PaintedText>> lines = {
        {},
        {{30, "0～8 : スタート"}, {240, "←えんい～"}},
        {{30, "１Ｐの手番です"}},
        {{30, "２Ｐの手番です"}},
        {{30, "３Ｐの手番です"}},
        {{30, "４Ｐの手番です"}},
        {{30, "勝者：１Ｐ"}},
        {{30, "勝者：２Ｐ"}},
        {{30, "勝者：３Ｐ"}},
        {{30, "勝者：４Ｐ"}},
        {{30, "引き分けです"}},
    };
    const int width = clientWidth(window);
    const int height = lineHeight(window);
    // Each line drawn once for the window's size: the drawings do not change while the program
    // runs, and every Seen reads this line.
    static std::vector<std::string> drawings;
    static SIZE drawnFor = {};
    if (drawings.size() != lines.size() || drawnFor.cx != width || drawnFor.cy != height) {
        drawings.clear();
        for (const std::vector<PaintedText>& line : lines) {
            Canvas expected(nullptr, width, height);
            if (!expected.made()) {
                drawings.clear();
                return "unread: no bitmap to draw the line into";
            }
            for (const PaintedText& painted : line) {
                TextOutA(expected.dc(), painted.x, 0, painted.text, lstrlenA(painted.text));
            }
            drawings.push_back(expected.picture());
        }
        drawnFor = {width, height};
    }
    Canvas shown(nullptr, width, height);
    copyLine(window, y, shown, width, height);
    if (!shown.made()) {
        return "unread: no bitmap to read the line into";
    }
    GdiFlush();
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto* expected = reinterpret_cast<const DWORD*>(drawings[k].data());
        bool same = true;
        for (int row = 0; row < height && same; ++row) {
            for (int column = 0; column < width && same; ++column) {
                same = underAButton(column, y + row) ||
                       (expected[row * width + column] & 0xFFFFFF) == shown.at(column, row);
            }
        }
        if (same) {
            std::string name;
            for (const PaintedText& painted : lines[k]) {
                name += (name.empty() ? "" : " | ") + std::string(painted.text);
            }
            return lines[k].empty() ? "blank" : name;
        }
    }
    return "none of the game's lines";
}
