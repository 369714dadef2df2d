// Every character the game shows, painted, on its buttons and in its boxes, comes out as itself in
// this Wine's fonts: where Wine's own fonts are taken before a Japanese one, the kana and kanji
// would be boxes, which the tests that compare the game with the same fonts' drawing cannot see.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_strip.h"
#include "copyright_notice.h"
#include "glyphs.h"
#include "window_fixture.h"

namespace {

TEST(Glyphs, EveryPaintedCharacterIsDrawnAsItself) {
    const std::vector<std::string> painted = {
        "ぴ : ぴるてな",
        "\\e : えんい～",
        "? : 著作権情報",
        "PL : 人 vs 人 (LOCAL)",
        "C1 : 人 vs CP",
        "C2 : 人 vs CP vs CP",
        "C3 : 人 vs CP vs CP vs CP",
        "戻 : 戻る",
        "0～8 : スタート",
        "←えんい～",
        "１Ｐの手番です",
        "２Ｐの手番です",
        "３Ｐの手番です",
        "４Ｐの手番です",
        "勝者：１Ｐ",
        "勝者：２Ｐ",
        "勝者：３Ｐ",
        "勝者：４Ｐ",
        "引き分けです",
    };
    EXPECT_TRUE(drawnAsThemselves(painted, {"painted in the paint DC's font"}));
}

TEST(Glyphs, InformationBoxTextsAreDrawnAsThemselves) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT message = CreateFontIndirectW(&metrics.lfMessageFont);
    HFONT caption = CreateFontIndirectW(&metrics.lfCaptionFont);
    EXPECT_TRUE(drawnAsThemselves({TROVEL_COPYRIGHT_NOTICE, "「崩」を押してください"},
                                  {"in a box's message font", message}));
    EXPECT_TRUE(
        drawnAsThemselves({"著作権", "お疲れ様です"}, {"in a box's caption font", caption}));
    DeleteObject(message);
    DeleteObject(caption);
}

using GlyphsOnButtons = WindowTest;

TEST_F(GlyphsOnButtons, EveryLabelOfEveryScreenIsDrawnAsItself) {
    std::vector<std::string> labels;
    auto collect = [&] {
        for (int control = 0; control < controlCount; ++control) {
            labels.push_back(label(control));
        }
    };
    paint();
    collect();  // the title
    press(0);
    paint();
    collect();  // the mode selection
    press(0);
    paint();
    collect();  // before a game
    press(0);
    paint();
    collect();  // playing
    EXPECT_TRUE(drawnAsThemselves(labels, {"on the push buttons", nullptr, buttonHandles[0]}));
}

}  // namespace
