// The screens between matches, the size notice and the key filter, on real curses windows.
#include "ui/views/screen_view.h"

#include <gtest/gtest.h>

#include "game/screens.h"
#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal_fixture.h"
#include "ui/views/compact_view.h"
#include "ui/views/frame_view.h"

namespace pinfall::ui {
namespace {

using test::rowsOf;

// The rows a text of pieces with line feeds takes in a window of the given size: curses wraps a
// line longer than the window.
std::vector<std::string> textRows(const std::vector<std::string>& pieces, int height, int width) {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    std::vector<std::string> rows;
    const auto addLine = [&](const std::string& line) {
        const auto w = static_cast<std::size_t>(width);
        for (std::size_t at = 0; at == 0 || at < line.size(); at += w)
            rows.push_back(line.substr(at, w));
    };
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        addLine(all.substr(start, end - start));
    }
    if (start < all.size()) addLine(all.substr(start));
    rows.resize(static_cast<std::size_t>(height));
    return rows;
}

struct ScreenViewTest : test::GameFixture, ::testing::WithParamInterface<GameScreen> {
    test::CursesScreen curses;
    Windows windows;
    void SetUp() override {
        GameFixture::SetUp();
        windows = createWindows();
    }
    void TearDown() override {
        destroyWindows(windows);
        GameFixture::TearDown();
    }
};

TEST_P(ScreenViewTest, TextInStatusWindowMatAndActionsBlank) {
    player().upgradePoints = 7;
    player().limb(LeftHand).power = 4;
    startMatch();
    drawCurrentScreen(windows, game);  // a match frame first: the next screen must clear it
    game.gameScreen = GetParam();
    drawCurrentScreen(windows, game);
    const std::vector<std::string> expected = textRows(screenText(game, GetParam()), 30, 56);
    EXPECT_EQ(rowsOf(windows.statusWindow), expected);
    EXPECT_EQ(rowsOf(windows.matWindow), std::vector<std::string>(20));
    EXPECT_EQ(rowsOf(windows.actionWindow), std::vector<std::string>(30));
}

INSTANTIATE_TEST_SUITE_P(BetweenMatches, ScreenViewTest,
                         ::testing::Values(GameScreen::TitleMenu, GameScreen::MatchWon,
                                           GameScreen::MatchLost, GameScreen::Upgrade,
                                           GameScreen::Sleep, GameScreen::TournamentWon));

TEST_F(ScreenViewTest, TitleMenuAndUpgradeRows) {
    drawCurrentScreen(windows, game);
    const std::vector<std::string> title = rowsOf(windows.statusWindow);
    EXPECT_EQ(title[0], "SELECT WHAT TO DO");
    EXPECT_EQ(title[1], "1:Play");
    EXPECT_EQ(title[2], "2:Exit");
    game.gameScreen = GameScreen::Upgrade;
    player().upgradePoints = 9;
    drawCurrentScreen(windows, game);
    const std::vector<std::string> upgrade = rowsOf(windows.statusWindow);
    EXPECT_EQ(upgrade[1], "Upgrade Points: 9");
    EXPECT_EQ(upgrade[11], "0:Left Hand Power: 1");
    EXPECT_EQ(upgrade[14], "Press Q to increase conditiong");
}

// The screens after a won match, of the night and after a won tournament, row by row as the
// status window shows them (56 columns: a longer line goes on in the next row).
TEST_F(ScreenViewTest, WonNightAndTournamentWonRows) {
    struct ScreenRows {
        GameScreen screen;
        std::vector<std::string> rows;
    };
    const ScreenRows screens[] = {
        {GameScreen::MatchWon,
         {"YOU WON, 10 POWER POINTS GAINED, SELECT WHAT TO DO NEXT",
          "1:Select limb to focus on to increase muscle growth over", "night",
          "2:Go to bed immediately and not use your current points"}},
        {GameScreen::Sleep,
         {"You slept through the night, back to the tournament",
          "Press 1 to wrestle your next match"}},
        {GameScreen::TournamentWon,
         {"You won the tournament!", "Press 1 to continue wrestling", "Press 2 to return to menu"}},
    };
    for (const ScreenRows& expected : screens) {
        SCOPED_TRACE(expected.screen);
        game.gameScreen = expected.screen;
        drawCurrentScreen(windows, game);
        std::vector<std::string> rows = expected.rows;
        rows.resize(30);
        EXPECT_EQ(rowsOf(windows.statusWindow), rows);
    }
}

struct WholeScreenTest : test::TerminalFixture {
    std::vector<std::string> shown(const FrameOverlay* overlay = nullptr) {
        showFrame(terminal, game, overlay);
        return test::rowsOf(curscr);
    }
};

// At 120x30 the screens between matches show every word: the blank action window no longer
// covers the status window's last five columns (71 to 75 of the screen).
TEST_F(WholeScreenTest, TheWonMatchScreenRowByRowAt120x30) {
    game.gameScreen = GameScreen::MatchWon;
    const std::vector<std::string> rows = shown();
    const std::string left(20, ' ');
    EXPECT_EQ(rows[0], left + "YOU WON, 10 POWER POINTS GAINED, SELECT WHAT TO DO NEXT");
    EXPECT_EQ(rows[1], left + "1:Select limb to focus on to increase muscle growth over");
    EXPECT_EQ(rows[2], left + "night");
    EXPECT_EQ(rows[3], left + "2:Go to bed immediately and not use your current points");
    for (int row = 4; row < 20; ++row) EXPECT_EQ(rows[static_cast<std::size_t>(row)], "") << row;
}

TEST_F(WholeScreenTest, EveryScreenBetweenMatchesShowsItsWholeText) {
    player().upgradePoints = 7;
    for (GameScreen screen : {GameScreen::TitleMenu, GameScreen::MatchWon, GameScreen::MatchLost,
                              GameScreen::Upgrade, GameScreen::Sleep, GameScreen::TournamentWon}) {
        SCOPED_TRACE(screen);
        game.gameScreen = GameScreen::Match;
        shown();  // a match frame first: its action panels must not stay in the shared columns
        game.gameScreen = screen;
        const std::vector<std::string> rows = shown();
        const std::vector<std::string> text = textRows(screenText(game, screen), 30, 56);
        for (std::size_t row = 0; row < 20; ++row) {
            EXPECT_EQ(rows[row], text[row].empty() ? "" : std::string(20, ' ') + text[row]) << row;
        }
    }
}

// The corner below the mat on every screen: the hints, then the pins, the tournament and the
// Enemy's level; after a match the pins that decided it and the coming Enemy's level. The replay
// viewer's status at the foot of the corner leaves them in view.
TEST_F(WholeScreenTest, TheCornerCountsOnEveryScreen) {
    game.lastMatchEnd = MatchEnd{3, 1, {}, {}};
    game.tournamentWins = 4;
    game.enemyLevel = 2;
    game.opponentLevel = 1;
    game.enemyPinCount = 1;
    struct Corner {
        GameScreen screen;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> won{"Enemy pinned 3/3", "You were pinned 1/3",
                                       "Tournament 4/11"};
    const Corner corners[] = {
        {GameScreen::Match,
         {"Enemy pinned 1/3", "You were pinned 0/3", "Tournament 4/11", "Enemy level 1"}},
        {GameScreen::MatchWon, {won[0], won[1], won[2], "Next Enemy level 2"}},
        {GameScreen::Upgrade, {won[0], won[1], won[2], "Next Enemy level 2"}},
        {GameScreen::Sleep, {won[0], won[1], won[2], "Next Enemy level 2"}},
        {GameScreen::TournamentWon, {won[0], won[1], won[2], "Next Enemy level 2"}},
        {GameScreen::TitleMenu, {won[0], won[1], won[2], "Next Enemy level 1"}},
        {GameScreen::MatchLost, {won[0], won[1], won[2], "Next Enemy level 1"}},
    };
    const auto corner = [](const std::vector<std::string>& rows) {
        std::vector<std::string> texts;
        for (std::size_t row = 20; row < 27; ++row) {
            std::string text = rows[row].substr(0, std::min<std::size_t>(rows[row].size(), 20));
            text.erase(text.find_last_not_of(' ') + 1);
            texts.push_back(text);
        }
        while (!texts.empty() && texts.back().empty()) texts.pop_back();
        return texts;
    };
    const auto check = [&](const Corner& expected) {
        SCOPED_TRACE(expected.screen);
        game.gameScreen = expected.screen;
        std::vector<std::string> rows{"? help", "Tab coach"};
        rows.insert(rows.end(), expected.rows.begin(), expected.rows.end());
        EXPECT_EQ(corner(shown()), rows);
        const FrameOverlay overlay{{"paused", "key 3/40", "match 2 turn 3"}, {}};
        EXPECT_EQ(corner(shown(&overlay)), rows);
    };
    for (const Corner& expected : corners) check(expected);

    // A won tournament starts the next at 0; the tournaments won stand below it from then on.
    game.tournamentWins = 0;
    game.tournamentsWon = 1;
    check({GameScreen::TournamentWon,
           {won[0], won[1], "Tournament 0/11", "Tournaments won 1", "Next Enemy level 2"}});
    check({GameScreen::Match,
           {"Enemy pinned 1/3", "You were pinned 0/3", "Tournament 0/11", "Tournaments won 1",
            "Enemy level 1"}});
}

struct TerminalSizeTest : test::TerminalFixture {};

TEST_F(TerminalSizeTest, NoticeWhileTooSmallWindowsBackAtTheirPlaces) {
    EXPECT_EQ(sizeNotice(23, 100),
              "pinfall needs a terminal of at least 80x24; this one is 100x23");
    fitToScreen(terminal);
    ASSERT_FALSE(terminal.tooSmall);

    resizeterm(23, 100);
    EXPECT_EQ(filterKey(terminal, KEY_RESIZE), KeyRoute::Terminal);
    EXPECT_TRUE(terminal.tooSmall);
    EXPECT_EQ(terminal.windows.statusWindow, nullptr);
    EXPECT_EQ(filterKey(terminal, '1'), KeyRoute::Terminal);
    EXPECT_EQ(filterKey(terminal, kHelpKey), KeyRoute::Terminal);
    EXPECT_FALSE(terminal.helpOpen);
    showFrame(terminal, game);
    EXPECT_EQ(test::rowOf(curscr, 0), sizeNotice(23, 100));
    EXPECT_EQ(test::rowOf(curscr, 1), "Ctrl-C leaves; the run is kept. q leaves too.");
    EXPECT_EQ(filterKey(terminal, 'q'), KeyRoute::Leave);

    resizeterm(30, 121);  // one column short of nothing: large enough
    EXPECT_EQ(filterKey(terminal, KEY_RESIZE), KeyRoute::Terminal);
    ASSERT_FALSE(terminal.tooSmall);
    EXPECT_EQ(filterKey(terminal, '1'), KeyRoute::Game);
    const struct {
        WINDOW* window;
        WindowPlace place;
    } places[] = {{terminal.windows.matWindow, kMatPlace},
                  {terminal.windows.statusWindow, kStatusPlace},
                  {terminal.windows.actionWindow, kActionPlace}};
    for (const auto& [window, place] : places) {
        EXPECT_EQ(getmaxy(window), place.rows);
        EXPECT_EQ(getmaxx(window), place.columns);
        EXPECT_EQ(getbegy(window), place.top);
        EXPECT_EQ(getbegx(window), place.left);
    }
    showFrame(terminal, game);
    EXPECT_EQ(test::rowOf(curscr, 0), std::string(20, ' ') + "SELECT WHAT TO DO");
}

// Below 80x24 the notice; from there to below 120x30 the compact layout; from 120x30 the classic.
TEST_F(TerminalSizeTest, TheSizeAloneChoosesNoticeCompactOrClassic) {
    enum Shown { Notice, Compact, Classic };
    const struct {
        int rows;
        int columns;
        Shown shown;
    } sizes[] = {{23, 80, Notice},   {24, 79, Notice},   {23, 200, Notice},  {24, 80, Compact},
                 {29, 120, Compact}, {30, 119, Compact}, {24, 300, Compact}, {30, 120, Classic}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        resizeterm(size.rows, size.columns);
        fitToScreen(terminal);
        EXPECT_EQ(terminal.tooSmall, size.shown == Notice);
        EXPECT_EQ(terminal.windows.compact, size.shown == Compact);
        EXPECT_EQ(terminal.windows.coachWindow, nullptr);
        if (size.shown == Notice) continue;
        // The mat and the corner below it stand where they stand in the classic layout.
        EXPECT_EQ(getbegx(terminal.windows.matWindow), 0);
        EXPECT_EQ(getbegy(terminal.windows.hintWindow), kHintPlace.top);
        EXPECT_EQ(getbegy(terminal.windows.hintWindow) + getmaxy(terminal.windows.hintWindow),
                  size.shown == Compact ? size.rows : kHintPlace.top + kHintPlace.rows);
    }
}

// The compact match screen's parts never overlap, and stay within the status window, at every
// size the layout takes; both lists stand from 29 rows or from 109 columns.
TEST(CompactPlan, PartsStandApartWithinTheWindow) {
    const auto inside = [](const Box& box, int rows, int columns) {
        return box.top >= 0 && box.left >= 0 && box.top + box.rows <= rows &&
               box.left + box.columns <= columns && box.rows > 0 && box.columns > 0;
    };
    const auto apart = [](const Box& a, const Box& b) {
        return a.top + a.rows <= b.top || b.top + b.rows <= a.top || a.left + a.columns <= b.left ||
               b.left + b.columns <= a.left;
    };
    for (int rows = kCompactRows; rows <= 40; ++rows) {
        for (int columns = kCompactColumns; columns <= 200; ++columns) {
            if (classicLayoutFits(rows, columns)) continue;
            const WindowPlace status = compactStatusPlace(rows, columns);
            const CompactPlan plan = compactPlan(status.rows, status.columns);
            SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
            ASSERT_EQ(plan.bothLists, rows >= 29 || columns >= 109);
            std::vector<Box> boxes{plan.firstList, plan.menu, plan.awareness};
            if (plan.bothLists) boxes.push_back(plan.secondList);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                ASSERT_TRUE(inside(boxes[i], status.rows, status.columns)) << i;
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    ASSERT_TRUE(apart(boxes[i], boxes[j])) << i << " " << j;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pinfall::ui
