// The title and mode-selection screens: their labels and lines, their controls, the copyright box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_log.h"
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

// Each menu screen, reached as a player reaches it, and painted again: its labels and lines, the
// same after every repaint, and nothing else.
struct MenuPicture {
    const char* name;
    Phase phase;
    const std::vector<std::string>* labels;
    std::vector<const char*> lines;
};

class MenuPictureTest : public MenuScreenLabels,
                        public ::testing::WithParamInterface<MenuPicture> {};

TEST_P(MenuPictureTest, ShowsItsLabelsAndLinesAndNothingElse) {
    const MenuPicture& menu = GetParam();
    reach(menu.phase);
    EXPECT_EQ(labels(), *menu.labels);
    expectOnlyLines(menu.lines);
}

TEST_P(MenuPictureTest, PaintingAgainChangesNothing) {
    const MenuPicture& menu = GetParam();
    reach(menu.phase);
    for (int repaint = 0; repaint < 2; ++repaint) {
        invalidateUnlogged(window);
        paint();
        EXPECT_EQ(labels(), *menu.labels) << "repaint " << repaint;
        EXPECT_TRUE(showsScreen(window, menuScreen(menu.lines))) << "repaint " << repaint;
    }
}

const MenuPicture menuPictures[] = {
    {"Title", Phase::title, &titleLabels, {"ぴ : ぴるてな", "\\e : えんい～", "? : 著作権情報"}},
    {"ModeSelection",
     Phase::modeScreen,
     &modeLabels,
     {"PL : 人 vs 人 (LOCAL)", "C1 : 人 vs CP", "C2 : 人 vs CP vs CP", "C3 : 人 vs CP vs CP vs CP",
      "戻 : 戻る", "\\e : えんい～"}},
};

INSTANTIATE_TEST_SUITE_P(Screens, MenuPictureTest, ::testing::ValuesIn(menuPictures), CaseName());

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
     {.strip = titleStrip, .status = "blank", .board = drawn(emptyBoard)}},
    {"BeforeTheModeScreensRepaint",
     false,
     {.strip = "ぴ 1 2 3 4 5 6 7 8 色 ? \\e", .status = "blank", .board = drawn(emptyBoard)}},
};

INSTANTIATE_TEST_SUITE_P(Back, BackTwiceTest, ::testing::ValuesIn(backTwice), CaseName());

// A press on a menu screen, reached as a player reaches it: what the player sees after it, the mode
// it chose (the record holds 0 players and 0 computers until a mode is chosen, which no mode has:
// only a mode control may change them), and the calls it made: a screen change asks for a repaint,
// and nothing else does. Menus never disable a control.
struct MenuPress {
    const char* name;
    Phase phase;
    int control;
    Seen seen;
    const char* mode;
    CallLog calls;
};

class MenuPressTest : public MenuScreenTest, public ::testing::WithParamInterface<MenuPress> {};

TEST_P(MenuPressTest, ChangesScreenOrNothing) {
    const MenuPress& row = GetParam();
    reach(row.phase);
    EXPECT_EQ(callsOf([&] { press(row.control); }), row.calls);
    EXPECT_EQ(seen(), row.seen);
    EXPECT_EQ(std::to_string(gameState.playerCount) + " players, " +
                  std::to_string(gameState.cpCount) + " computers",
              row.mode);
    EXPECT_TRUE(IsWindowEnabled(window));
}

const Seen onTitle = {.strip = titleStrip, .status = "blank", .board = drawn(emptyBoard)};
const Seen onModeScreen = {.strip = modeStrip, .status = "blank", .board = drawn(emptyBoard)};
const Seen onPreGameBoard = {
    .strip = preGameStrip, .status = preGameLine, .board = drawn(emptyBoard)};
// The copyright line in the game's own words, to its end (the shape any notice must have is
// checked below, of the game's own).
const std::string copyrightLine = "Copyright (C) 2026 Trovel 開発チーム";
const Seen copyrightBox = {.strip = titleStrip,
                           .status = "blank",
                           .board = drawn(emptyBoard),
                           .box = "\"著作権\": \"" + copyrightLine +
                                  "\", buttons [OK], information icon, the main window disabled"};
const char* const noMode = "0 players, 0 computers";
const CallLog nothing = {};
const CallLog repaints = {"InvalidateRect(main window, whole, erase)"};
const CallLog copyrightCall = {"MessageBoxA(main window, \"" + copyrightLine +
                               "\", \"著作権\", MB_ICONINFORMATION)"};

const MenuPress menuPresses[] = {
    {"TitleControl0", Phase::title, 0, onModeScreen, noMode, repaints},
    {"TitleControl1", Phase::title, 1, onTitle, noMode, nothing},
    {"TitleControl2", Phase::title, 2, onTitle, noMode, nothing},
    {"TitleControl3", Phase::title, 3, onTitle, noMode, nothing},
    {"TitleControl4", Phase::title, 4, onTitle, noMode, nothing},
    {"TitleControl5", Phase::title, 5, onTitle, noMode, nothing},
    {"TitleControl6", Phase::title, 6, onTitle, noMode, nothing},
    {"TitleControl7", Phase::title, 7, onTitle, noMode, nothing},
    {"TitleControl8", Phase::title, 8, onTitle, noMode, nothing},
    {"TitleControl9", Phase::title, 9, onTitle, noMode, nothing},
    {"TitleControl10", Phase::title, infoControl, copyrightBox, noMode, copyrightCall},
    {"TitleControl12", Phase::title, 12, onTitle, noMode, nothing},  // no such control
    {"TitleControlFFFF", Phase::title, 0xFFFF, onTitle, noMode, nothing},
    {"ModeControl0", Phase::modeScreen, 0, onPreGameBoard, "2 players, 0 computers", repaints},
    {"ModeControl1", Phase::modeScreen, 1, onPreGameBoard, "2 players, 1 computers", repaints},
    {"ModeControl2", Phase::modeScreen, 2, onPreGameBoard, "3 players, 2 computers", repaints},
    {"ModeControl3", Phase::modeScreen, 3, onPreGameBoard, "4 players, 3 computers", repaints},
    {"ModeControl4", Phase::modeScreen, 4, onModeScreen, noMode, nothing},
    {"ModeControl5", Phase::modeScreen, 5, onModeScreen, noMode, nothing},
    {"ModeControl6", Phase::modeScreen, 6, onModeScreen, noMode, nothing},
    {"ModeControl7", Phase::modeScreen, 7, onModeScreen, noMode, nothing},
    {"ModeControl8", Phase::modeScreen, 8, onModeScreen, noMode, nothing},
    {"ModeControl9", Phase::modeScreen, 9, onModeScreen, noMode, nothing},
    {"ModeControl10", Phase::modeScreen, infoControl, onTitle, noMode, repaints},
    {"ModeControl12", Phase::modeScreen, 12, onModeScreen, noMode, nothing},
    {"ModeControlFFFF", Phase::modeScreen, 0xFFFF, onModeScreen, noMode, nothing},
};

INSTANTIATE_TEST_SUITE_P(Controls, MenuPressTest, ::testing::ValuesIn(menuPresses), CaseName());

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
