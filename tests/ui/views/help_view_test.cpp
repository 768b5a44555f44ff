// The help page and the keys the terminal layer keeps from the game: '?' on every screen, the key
// that closes the page, Ctrl-R, and the page read back from a real curses screen.
#include "ui/views/help_view.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/key_route.h"
#include "model/keys.h"
#include "run/digest.h"
#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/key_input.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal_fixture.h"
#include "ui/views/frame_view.h"

namespace pinfall::ui {
namespace {

using test::rowOf;

const GameScreen kScreens[] = {GameScreen::TitleMenu,    GameScreen::Match,   GameScreen::MatchWon,
                               GameScreen::MatchLost,    GameScreen::Upgrade, GameScreen::Sleep,
                               GameScreen::TournamentWon};

struct HelpTest : test::TerminalFixture {
    std::vector<std::string> shownRows() {
        showFrame(terminal, game);
        return test::rowsOf(curscr);
    }
};

TEST_F(HelpTest, OpensAndClosesOnEveryScreenWithoutTouchingTheGame) {
    for (GameScreen screen : kScreens) {
        SCOPED_TRACE(screen);
        game.gameScreen = screen;
        game.currentTurn = 4;
        game.selectionState = SelectionState::ChooseAction;
        // Each closing key would change this screen, or end the game, if the game saw it.
        for (int closing : {int{'1'}, int{'2'}, int{'4'}, keys::Escape, kHelpKey}) {
            const auto before = stateText(game);
            app::routeKey(terminal, game, kHelpKey);
            EXPECT_TRUE(terminal.helpOpen);
            app::routeKey(terminal, game, KEY_RESIZE);  // a new size keeps the page open
            EXPECT_TRUE(terminal.helpOpen);
            app::routeKey(terminal, game, closing);
            EXPECT_FALSE(terminal.helpOpen) << closing;
            EXPECT_EQ(stateText(game), before) << closing;
        }
    }
}

TEST_F(HelpTest, TheKeyAfterTheClosingOneReachesTheGame) {
    app::routeKey(terminal, game, kHelpKey);
    app::routeKey(terminal, game, '2');
    EXPECT_FALSE(game.quitRequested);
    app::routeKey(terminal, game, '1');
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
}

TEST_F(HelpTest, CtrlRAndTooSmallKeepTheirKeysFromTheGame) {
    game.gameScreen = GameScreen::Match;
    const auto before = stateText(game);
    EXPECT_EQ(filterKey(terminal, kRepaintKey), KeyRoute::Terminal);
    app::routeKey(terminal, game, kHelpKey);
    app::routeKey(terminal, game, kRepaintKey);  // repaints the page and leaves it open
    EXPECT_TRUE(terminal.helpOpen);
    app::routeKey(terminal, game, 'x');
    EXPECT_EQ(stateText(game), before);

    resizeterm(23, 100);
    app::routeKey(terminal, game, KEY_RESIZE);
    app::routeKey(terminal, game,
                  kHelpKey);  // dropped with every key while the screen is too small
    EXPECT_FALSE(terminal.helpOpen);
    EXPECT_EQ(stateText(game), before);
}

TEST_F(HelpTest, PageReadBackThenTheSameScreenAgain) {
    resizeterm(40, 130);  // larger than the game: the page also covers what no window does
    fitToScreen(terminal);
    for (GameScreen screen : kScreens) {
        SCOPED_TRACE(screen);
        game.gameScreen = screen;
        const std::vector<std::string> before = shownRows();
        app::routeKey(terminal, game, kHelpKey);
        const std::vector<std::string> page = shownRows();
        const std::vector<HelpLine> lines = helpPage(screen);
        ASSERT_LE(lines.size(), page.size());
        for (std::size_t row = 0; row < page.size(); ++row) {
            const std::string expected = row < lines.size() ? lines[row].text : "";
            EXPECT_EQ(page[row], expected.substr(0, expected.find_last_not_of(' ') + 1)) << row;
        }
        app::routeKey(terminal, game, '1');
        EXPECT_EQ(shownRows(), before);
    }
}

// The words of the lines in order, blanks aside.
std::vector<std::string> wordsOf(const std::vector<HelpLine>& lines) {
    std::vector<std::string> words;
    for (const HelpLine& line : lines) {
        std::istringstream in(line.text);
        for (std::string word; in >> word;) words.push_back(word);
    }
    return words;
}

// At the classic size, the compact one and a size between, every page fits the screen, the rows
// that went on carry every word of the lines in their order, and a page that is not the only one
// ends with its foot.
void expectPagesHoldEveryWord(const std::vector<HelpLine>& lines) {
    for (const auto& [columns, rows] :
         {std::pair{kScreenColumns, kScreenRows}, std::pair{kCompactColumns, kCompactRows},
          std::pair{100, 30}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        const auto pages = helpPages(lines, columns, rows);
        std::vector<HelpLine> text;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            EXPECT_LE(pages[page].size(), static_cast<std::size_t>(rows));
            for (const HelpLine& row : pages[page]) {
                EXPECT_LE(row.text.size(), static_cast<std::size_t>(columns)) << row.text;
            }
            text.insert(text.end(), pages[page].begin(), pages[page].end());
            if (pages.size() == 1) continue;
            EXPECT_EQ(text.back().text,
                      pageFoot(static_cast<int>(page), static_cast<int>(pages.size())));
            text.pop_back();
        }
        EXPECT_EQ(wordsOf(text), wordsOf(lines));
    }
}

TEST(HelpPage, FitsTheGamesScreenAndNamesTheScreensKeys) {
    const std::pair<GameScreen, std::string> keysOf[] = {
        {GameScreen::TitleMenu, "exit the game"},
        {GameScreen::Match, "back to the main choice"},
        {GameScreen::MatchWon, "keep the points"},
        {GameScreen::MatchLost, "back to the title menu"},
        {GameScreen::Upgrade, "+1 Turn Max (conditioning), for 2 points"},
        {GameScreen::Sleep, "wrestle the next match"},
        {GameScreen::TournamentWon, "keep wrestling"}};
    for (const auto& [screen, keyText] : keysOf) {
        const std::vector<HelpLine> page = helpPage(screen);
        expectPagesHoldEveryWord(page);
        std::string all;
        for (const HelpLine& line : page) {
            EXPECT_LE(line.text.size(), static_cast<std::size_t>(kScreenColumns)) << line.text;
            EXPECT_LE(line.headingLength, line.text.size());
            all += line.text + "\n";
        }
        EXPECT_NE(all.find(keyText), std::string::npos) << screen;
        // The rules every page carries, whatever the screen.
        for (const char* rule :
             {"6:Lift Up               4 once the rules allow", "+3 lifting a gripped limb",
              "10 when the step is made", "Back is on the mat and bent down", "three turn ends",
              "1 point = +1 power", "2 points = +1 Turn Max", "Eleven wins",
              "a refused Resist, Remove, Hold Down or Twist still costs its time",
              "Usual road: choose your Right Hand and the Enemy's Back, Push Forward, Grab, Press "
              "Down,\n            Wrench Backwards or Twist the back down, Hold Down Limb, and "
              "fill the turn.",
              "Power cuts both ways: a limb's power makes its Grab, Push and moves 4 to 8 harder, "
              "its Resist, Remove and\n            Hold Down easier.",
              "A refused step costs nothing",
              "Grab and Push roll first: a win the rules forbid is refused",
              "even after a deciding pin (your postures\n            and fatigue then carry "
              "into the next match)",
              "FATIGUE     counts as power lost in its limb's rolls; actions add 1 to 5; yours "
              "stays in "
              "0..100, a won match resets it.",
              "a loss keeps them",
              "Enemy level = wins since the start (at least 1) or the last loss",
              "Tab opens the coach page"}) {
            EXPECT_NE(all.find(rule), std::string::npos) << screen << ": " << rule;
        }
        for (const char* gone : {"Every action and step costs time", "first two matches"}) {
            EXPECT_EQ(all.find(gone), std::string::npos) << screen << ": " << gone;
        }
    }
}

// The offer to continue an unfinished run has a page of its own: its two keys, then the rest.
TEST(HelpPage, TheOfferToContinueARunNamesItsKeys) {
    const std::vector<HelpLine> page = offerHelpPage();
    expectPagesHoldEveryWord(page);
    ASSERT_GE(page.size(), 4u);
    // Tab opens the coach page of the run it offers.
    EXPECT_EQ(page[1].text,
              "KEYS ON THIS SCREEN: the offer to continue an unfinished run   Tab opens the coach "
              "page: best move, odds, costs, last turn, messages");
    EXPECT_EQ(page[3].text,
              "  2                start anew; the unfinished run is kept in your records, marked "
              "abandoned");
    const std::vector<HelpLine> match = helpPage(GameScreen::Match);
    EXPECT_EQ(page.back().text, match.back().text);
}

}  // namespace
}  // namespace pinfall::ui
