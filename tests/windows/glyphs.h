// Whether the characters the game draws come out as themselves. A font without a character draws
// the missing-glyph box in its place, and a box the game draws looks just like the box the tests
// draw for the same text: comparing the two cannot see it. Here each character is compared with a
// character that no font has, with nothing drawn at all, and with the other characters.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One way of drawing a character.
struct GlyphDrawing {
    const char* what;           // for failure messages: "painted", "on a button", ...
    HFONT font = nullptr;       // nullptr: a fresh DC's own font, the one the game paints with
    HWND likeButton = nullptr;  // set: drawn by a push button of this one's size, style and font
};

// Every character of the code page 932 texts, drawn as said, looks like itself: not like a
// character no font has (U+0378, unassigned), not like nothing, and not like any other of the
// characters. Spaces are left out. A failure names each character that does not, as UTF-8 and as
// its code point.
::testing::AssertionResult drawnAsThemselves(const std::vector<std::string>& texts,
                                             const GlyphDrawing& how);
