// The character set the game's texts depend on: its labels and lines as the platform reads them
// back under the Japanese code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "control_strip.h"
#include "window_fixture.h"

namespace {

// The game's own texts, as the platform reads them back: its labels as the intended Unicode
// characters, and its drawn lines as the very Shift-JIS bytes of the characters (the wave dash
// 0x81 0x60 among them), written out here byte by byte.
class GameTextsTest : public WindowTest {
protected:
    std::wstring wideLabel(int control) {
        wchar_t text[16] = {};
        GetWindowTextW(buttonHandles[control], text, 16);
        return text;
    }
};

TEST_F(GameTextsTest, LabelsReadBackAsTheirCharacters) {
    paint();
    EXPECT_EQ(wideLabel(0), L"\u3074") << "ぴ";
    EXPECT_EQ(wideLabel(quitControl), L"\\e") << "backslash and e, two characters";
    openGameScreen(modePl);
    EXPECT_EQ(wideLabel(9), L"\u8272") << "色";
    EXPECT_EQ(wideLabel(infoControl), L"\u623B") << "戻";
    press(0);
    paint();
    EXPECT_EQ(wideLabel(infoControl), L"\u5D29") << "崩";
}

TEST_F(GameTextsTest, PreGameLinesAreDrawnFromTheirShiftJisBytes) {
    openGameScreen(modePl);
    const char start[] =
        "0\x81\x60"
        "8 : \x83\x58\x83\x5E\x81\x5B\x83\x67";                      // 0～8 : スタート
    const char quit[] = "\x81\xA9\x82\xA6\x82\xF1\x82\xA2\x81\x60";  // ←えんい～
    EXPECT_TRUE(showsLine(window, 315, {{30, start}, {240, quit}}));
}

}  // namespace
