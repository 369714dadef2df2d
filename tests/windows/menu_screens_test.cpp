// The title and mode-selection screens: their labels and lines, their controls, the copyright box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "control_strip.h"
#include "copyright_notice.h"
#include "game_state.h"
#include "menu_screens.h"
#include "screen_switch.h"
#include "whole_screen.h"
#include "window_fixture.h"

namespace {

using MenuScreenTest = WindowTest;

const std::vector<std::string> titleLabels = {"ぴ", "1", "2", "3", "4", "5",
                                              "6",  "7", "8", "9", "?", "\\e"};
const std::vector<std::string> modeLabels = {"PL", "C1", "C2", "C3", "4",  "5",
                                             "6",  "7",  "8",  "9",  "戻", "\\e"};

class MenuScreenLabels : public MenuScreenTest {
protected:
    std::vector<std::string> labels() {
        std::vector<std::string> all;
        for (int control = 0; control < controlCount; ++control) {
            all.push_back(label(control));
        }
        return all;
    }
    // A menu's screen: its lines two line heights apart from y = 30 at x = 40, and nothing else.
    ScreenPicture menuScreen(const std::vector<const char*>& lines) {
        const int height = lineHeight(window);
        ScreenPicture screen;
        for (size_t k = 0; k < lines.size(); ++k) {
            screen.texts.push_back({40, 30 + 2 * static_cast<int>(k) * height, lines[k]});
        }
        return screen;
    }
    // Each line to its end, and nothing else anywhere on the screen but the buttons.
    void expectOnlyLines(const std::vector<const char*>& lines) {
        const ScreenPicture screen = menuScreen(lines);
        for (const ScreenText& line : screen.texts) {
            EXPECT_TRUE(showsText(window, line.text, line.x, line.y)) << line.text;
        }
        EXPECT_TRUE(showsScreen(window, screen));
    }
};

struct MenuPicture {
    const char* name;
    int presses;  // of control 0 from the title
    int32_t screen;
    const std::vector<std::string>* labels;
    std::vector<const char*> lines;
};

class MenuPictureTest : public MenuScreenLabels,
                        public ::testing::WithParamInterface<MenuPicture> {};

TEST_P(MenuPictureTest, ShowsItsLabelsAndLinesAndNothingElse) {
    const MenuPicture& menu = GetParam();
    paint();
    for (int k = 0; k < menu.presses; ++k) {
        press(0);
        paint();
    }
    ASSERT_EQ(activeScreen, menu.screen);
    EXPECT_EQ(labels(), *menu.labels);
    expectOnlyLines(menu.lines);
}

const MenuPicture menuPictures[] = {
    {"Title", 0, titleScreen, &titleLabels, {"ぴ : ぴるてな", "\\e : えんい～", "? : 著作権情報"}},
    {"ModeSelection",
     1,
     modeScreen,
     &modeLabels,
     {"PL : 人 vs 人 (LOCAL)", "C1 : 人 vs CP", "C2 : 人 vs CP vs CP", "C3 : 人 vs CP vs CP vs CP",
      "戻 : 戻る", "\\e : えんい～"}},
};

INSTANTIATE_TEST_SUITE_P(Screens, MenuPictureTest, ::testing::ValuesIn(menuPictures), CaseName());

TEST_F(MenuScreenLabels, PaintingAgainChangesNothing) {
    for (const MenuPicture& menu : menuPictures) {
        activeScreen = menu.screen;
        InvalidateRect(window, nullptr, TRUE);
        paint();
        const std::vector<std::string> first = labels();
        const ScreenPicture firstPaint = menuScreen(menu.lines);
        ASSERT_TRUE(showsScreen(window, firstPaint));
        InvalidateRect(window, nullptr, TRUE);
        paint();
        EXPECT_EQ(labels(), first);
        EXPECT_TRUE(showsScreen(window, firstPaint));
    }
}

// Two presses of 戻 from the pre-game board reach the title screen, with a repaint after each or
// both before the mode screen's repaint. The title screen sets its own labels but for control 9:
// neither menu screen that handled a press set it, so the pre-game board's 色 stays until the next
// game screen.
struct BackTwice {
    const char* name;
    bool repaintBetween;
    Seen seen;
};

class BackTwiceTest : public MenuScreenTest, public ::testing::WithParamInterface<BackTwice> {};

TEST_P(BackTwiceTest, ReachesTheTitleScreen) {
    const BackTwice& back = GetParam();
    reach(Phase::preGame);
    press(infoControl);
    if (back.repaintBetween) {
        paint();
    }
    EXPECT_EQ(seenAfter([&] { press(infoControl); }), back.seen);
}

const BackTwice backTwice[] = {
    {"RepaintedBetween",
     true,
     {titleStrip, "blank", drawn(emptyBoard), "none", "none", "none", "open"}},
    {"BeforeTheModeScreensRepaint",
     false,
     {"ぴ 1 2 3 4 5 6 7 8 色 ? \\e", "blank", drawn(emptyBoard), "none", "none", "none", "open"}},
};

INSTANTIATE_TEST_SUITE_P(Back, BackTwiceTest, ::testing::ValuesIn(backTwice), CaseName());

// A press on a menu screen: what the player sees after it, the mode it chose (the record holds 5
// players and 5 computers before the press, which no mode has: only a mode control may change
// them), and whether the window repaints. Menus never disable a control.
struct MenuPress {
    const char* name;
    Phase phase;
    int control;
    Seen seen;
    const char* mode;
    bool repaints;
};

class MenuPressTest : public MenuScreenTest, public ::testing::WithParamInterface<MenuPress> {};

TEST_P(MenuPressTest, ChangesScreenOrNothing) {
    const MenuPress& row = GetParam();
    reach(row.phase);
    gameState.playerCount = 5;
    gameState.cpCount = 5;
    const Outcome found = outcomeOf([&] { press(row.control); },
                                    [] {
                                        return std::to_string(gameState.playerCount) +
                                               " players, " + std::to_string(gameState.cpCount) +
                                               " computers";
                                    });
    EXPECT_EQ(found, (Outcome{row.seen, row.mode, row.repaints}));
}

const Seen onTitle = {titleStrip, "blank", drawn(emptyBoard), "none", "none", "none", "open"};
const Seen onModeScreen = {modeStrip, "blank", drawn(emptyBoard), "none", "none", "none", "open"};
const Seen onPreGameBoard = {preGameStrip, preGameLine, drawn(emptyBoard), "none", "none",
                             "none",       "open"};
const char* const noMode = "5 players, 5 computers";

const MenuPress menuPresses[] = {
    {"TitleControl0", Phase::title, 0, onModeScreen, noMode, true},
    {"TitleControl1", Phase::title, 1, onTitle, noMode, false},
    {"TitleControl2", Phase::title, 2, onTitle, noMode, false},
    {"TitleControl3", Phase::title, 3, onTitle, noMode, false},
    {"TitleControl4", Phase::title, 4, onTitle, noMode, false},
    {"TitleControl5", Phase::title, 5, onTitle, noMode, false},
    {"TitleControl6", Phase::title, 6, onTitle, noMode, false},
    {"TitleControl7", Phase::title, 7, onTitle, noMode, false},
    {"TitleControl8", Phase::title, 8, onTitle, noMode, false},
    {"TitleControl9", Phase::title, 9, onTitle, noMode, false},
    {"TitleControl12", Phase::title, 12, onTitle, noMode, false},  // no such control
    {"TitleControlFFFF", Phase::title, 0xFFFF, onTitle, noMode, false},
    {"ModeControl0", Phase::modeScreen, 0, onPreGameBoard, "2 players, 0 computers", true},
    {"ModeControl1", Phase::modeScreen, 1, onPreGameBoard, "2 players, 1 computers", true},
    {"ModeControl2", Phase::modeScreen, 2, onPreGameBoard, "3 players, 2 computers", true},
    {"ModeControl3", Phase::modeScreen, 3, onPreGameBoard, "4 players, 3 computers", true},
    {"ModeControl4", Phase::modeScreen, 4, onModeScreen, noMode, false},
    {"ModeControl5", Phase::modeScreen, 5, onModeScreen, noMode, false},
    {"ModeControl6", Phase::modeScreen, 6, onModeScreen, noMode, false},
    {"ModeControl7", Phase::modeScreen, 7, onModeScreen, noMode, false},
    {"ModeControl8", Phase::modeScreen, 8, onModeScreen, noMode, false},
    {"ModeControl9", Phase::modeScreen, 9, onModeScreen, noMode, false},
    {"ModeControl10", Phase::modeScreen, infoControl, onTitle, noMode, true},
    {"ModeControl12", Phase::modeScreen, 12, onModeScreen, noMode, false},
    {"ModeControlFFFF", Phase::modeScreen, 0xFFFF, onModeScreen, noMode, false},
};

INSTANTIATE_TEST_SUITE_P(Controls, MenuPressTest, ::testing::ValuesIn(menuPresses), CaseName());

TEST_F(MenuScreenTest, InformationControlShowsTheCopyrightNotice) {
    paint();
    const Seen found = seenAfter([&] { press(infoControl); });
    EXPECT_EQ(found.box, "\"著作権\": \"" TROVEL_COPYRIGHT_NOTICE
                         "\", buttons [OK], information icon, the main window disabled");
    EXPECT_EQ(found.strip, titleStrip);
    EXPECT_EQ(found.exitValue, "none");
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(activeScreen, titleScreen);
}

// The one copyright line that the box, the version resource and the glyph check all show: one
// line, "Copyright (C) ", a year, and a holder.
TEST(CopyrightNotice, IsOneLineWithAYearAndAHolder) {
    const std::string notice = TROVEL_COPYRIGHT_NOTICE;
    const std::string opening = "Copyright (C) ";
    ASSERT_EQ(notice.compare(0, opening.size(), opening), 0) << notice;
    const std::string year = notice.substr(opening.size(), 4);
    EXPECT_EQ(year.find_first_not_of("0123456789"), std::string::npos) << notice;
    EXPECT_GE(year, "2026") << notice;
    EXPECT_EQ(notice[opening.size() + 4], ' ') << notice;
    EXPECT_GT(notice.size(), opening.size() + 5) << "a holder after the year: " << notice;
    EXPECT_EQ(notice.find_first_of("\r\n"), std::string::npos) << "one line";
}

}  // namespace
