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

TEST_F(MenuScreenLabels, BackFromTheGameThroughTheModeScreenRestoresTheTitleLabels) {
    openGameScreen(modePl);
    EXPECT_EQ(label(9), "色");
    press(infoControl);  // back to mode selection
    paint();
    press(infoControl);  // back to the title
    paint();
    EXPECT_EQ(activeScreen, titleScreen);
    EXPECT_EQ(labels(), titleLabels);
}

TEST_F(MenuScreenLabels, TwoQuickBackPressesKeepTheColourLabel) {
    openGameScreen(modePl);
    press(infoControl);
    press(infoControl);  // handled before the mode screen's repaint
    paint();
    EXPECT_EQ(activeScreen, titleScreen);
    EXPECT_EQ(label(9), "色") << "neither menu screen that handled a press set control 9";
    EXPECT_EQ(label(infoControl), "?");
}

struct MenuPress {
    std::string name;
    int32_t screen;
    int control;
    int32_t expectedScreen;
    bool expectRepaint;
};

class MenuPressTest : public MenuScreenTest, public ::testing::WithParamInterface<MenuPress> {};

TEST_P(MenuPressTest, ChangesScreenOrNothing) {
    const MenuPress& menuPress = GetParam();
    activeScreen = menuPress.screen;
    paint();
    gameState.cpCount = 5;  // a mode control must overwrite these; other controls must not
    gameState.playerCount = 5;
    press(menuPress.control);
    EXPECT_EQ(activeScreen, menuPress.expectedScreen);
    EXPECT_EQ(repaintPending(), menuPress.expectRepaint);
    EXPECT_FALSE(takeQuitMessage());
    if (menuPress.expectedScreen != gameScreen) {
        EXPECT_EQ(gameState.cpCount, 5);
        EXPECT_EQ(gameState.playerCount, 5);
    }
    for (int control = 0; control < controlCount; ++control) {
        EXPECT_TRUE(enabled(control)) << "menus never disable a control";
    }
}

// Each press named by its screen and control: TitleControl0, ModeControl10 and so on.
MenuPress menuPress(int32_t screen, int control, int32_t expectedScreen, bool expectRepaint) {
    return {
        std::string(screen == titleScreen ? "Title" : "Mode") + "Control" + std::to_string(control),
        screen, control, expectedScreen, expectRepaint};
}

std::vector<MenuPress> menuPresses() {
    std::vector<MenuPress> presses = {menuPress(titleScreen, 0, modeScreen, true),
                                      menuPress(modeScreen, 10, titleScreen, true)};
    for (int control = 1; control <= 9; ++control) {
        presses.push_back(menuPress(titleScreen, control, titleScreen, false));
    }
    for (int control = 0; control <= 3; ++control) {
        presses.push_back(menuPress(modeScreen, control, gameScreen, true));
    }
    for (int control = 4; control <= 9; ++control) {
        presses.push_back(menuPress(modeScreen, control, modeScreen, false));
    }
    for (int32_t screen : {titleScreen, modeScreen}) {
        presses.push_back(menuPress(screen, 12, screen, false));  // no such control
        presses.push_back(menuPress(screen, 0xFFFF, screen, false));
    }
    return presses;
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuPressTest, ::testing::ValuesIn(menuPresses()), CaseName());

TEST_F(MenuScreenTest, ModeControlsChooseTheComputerPlayersAndPlayers) {
    const struct {
        int control;
        int cpCount;
        int playerCount;
    } modes[] = {{0, 0, 2}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}};
    for (const auto& mode : modes) {
        activeScreen = modeScreen;
        press(mode.control);
        EXPECT_EQ(activeScreen, gameScreen);
        EXPECT_EQ(gameState.cpCount, mode.cpCount);
        EXPECT_EQ(gameState.playerCount, mode.playerCount);
        EXPECT_FALSE(gameState.inProgress) << "the game screen opens on the pre-game board";
    }
}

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
