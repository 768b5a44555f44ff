// The screen at 120x30 read back character by character against screens recorded before the
// help and coach hints, the state of the run below the mat, the coach panel and colour existed:
// only the corner below the mat may differ. Colour
// changes attributes only, and NO_COLOR leaves no colour on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "rules/progression.h"
#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/recorded_screens.h"
#include "ui/terminal/colors.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal_fixture.h"
#include "ui/views/coach_view.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"

namespace pinfall::ui {
namespace {

const char* const kRecordedScreens = PINFALL_TEST_DATA "/classic_screens_120x30.txt";

// The positions the recorded screens show; the Enemy's powers are fixed here, not drawn.
void setUpScreen(Game& game, const std::string& name) {
    Wrestler& player = game.player;
    Wrestler& enemy = game.enemy;
    for (Limb& limb : enemy.limbs) limb.power = limb.id % 4 + 1;
    if (name == "match start") {
        game.gameScreen = GameScreen::Match;
        game.lastKey = '1';
    } else if (name == "action list with grips and pins") {
        game.gameScreen = GameScreen::Match;
        game.selectionState = SelectionState::ChooseAction;
        game.currentTurn = 4;
        game.lastKey = KEY_LEFT;
        player.message = "You grabbed Back on Enemy using Right Hand";
        player.limb(RightHand).attachedTo = &enemy.limb(Back);
        player.limb(RightHand).fatigue = 12;
        enemy.limb(Neck).fatigue = 130;
        enemy.limb(Core).power = 7;
        enemy.message = "Enemy resting!";
        test::pinBack(player);
        test::pinBack(enemy);
        game.enemyPinCount = 2;
        game.playerPinCount = 1;
        game.tournamentWins = 3;
        game.enemyLevel = 3;
    } else if (name == "target list with a long message") {
        game.gameScreen = GameScreen::Match;
        game.selectionState = SelectionState::ChooseBodyTarget;
        game.lastKey = '=';
        player.target = &enemy.limb(LeftFoot);
        player.usingLimb = &player.limb(Hips);
        player.message = "Can't resist on at limb because it's not being grabbed by anything!";
        enemy.message = "Enemy tried to grab you but was out of range";
        placeAt(player, 3, 5);
    } else if (name == "upgrade") {
        game.gameScreen = GameScreen::Upgrade;
        player.upgradePoints = 7;
        player.limb(LeftHand).power = 4;
    } else if (name == "match lost") {
        game.gameScreen = GameScreen::MatchLost;
    }
}

// The corner below the mat, row by row from its top: the help and coach hints, then on every
// screen the pin counts, the tournament and the Enemy's level (between matches the coming one's:
// the night builds it at enemyLevel, the title menu's match meets the Enemy already built).
std::string cornerRow(const std::string& screen, int row) {
    const std::vector<std::string> unpinned{"Enemy pinned 0/3", "You were pinned 0/3",
                                            "Tournament 0/11"};
    const std::map<std::string, std::vector<std::string>> states{
        {"match start", {"Enemy level 1"}},
        {"action list with grips and pins",
         {"Enemy pinned 2/3", "You were pinned 1/3", "Tournament 3/11", "Enemy level 1"}},
        {"target list with a long message", {"Enemy level 1"}},
        {"title menu", {"Next Enemy level 1"}},
        {"upgrade", {"Next Enemy level 0"}},
        {"match lost", {"Next Enemy level 1"}},
    };
    std::vector<std::string> rows{kHelpHint, kCoachHint};
    const std::vector<std::string>& state = states.at(screen);
    if (state.size() == 1) rows.insert(rows.end(), unpinned.begin(), unpinned.end());
    rows.insert(rows.end(), state.begin(), state.end());
    return static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : "";
}

struct ClassicScreenTest : test::TerminalFixture {
    void TearDown() override {
        startColours(false);
        unsetenv("NO_COLOR");
        TerminalFixture::TearDown();
    }
    // Every cell of the screen, attributes included.
    std::vector<std::vector<chtype>> cells() {
        std::vector<std::vector<chtype>> rows;
        for (int row = 0; row < LINES; ++row) {
            std::vector<chtype> cells(static_cast<std::size_t>(COLS) + 1);
            mvwinchnstr(curscr, row, 0, cells.data(), COLS);
            cells.resize(static_cast<std::size_t>(COLS));
            rows.push_back(cells);
        }
        return rows;
    }
};

TEST_F(ClassicScreenTest, SameCharactersAsBeforeApartFromTheCornerBelowTheMat) {
    const auto recorded = test::readRecordedScreens(kRecordedScreens);
    ASSERT_EQ(recorded.size(), 6u) << kRecordedScreens;
    for (bool colour : {false, true}) {
        startColours(colour);
        for (const auto& [name, rows] : recorded) {
            SCOPED_TRACE(name + (colour ? " in colour" : ""));
            Game fresh;
            startUp(fresh);
            setUpScreen(fresh, name);
            showFrame(terminal, fresh);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(kScreenRows));
            for (int row = 0; row < kScreenRows; ++row) {
                std::string before = rows[static_cast<std::size_t>(row)];
                before.resize(kScreenColumns, ' ');
                std::string now = test::rowOf(curscr, row);
                now.resize(kScreenColumns, ' ');
                if (row >= kHintPlace.top) {
                    const std::string expected = cornerRow(name, row - kHintPlace.top);
                    EXPECT_EQ(now.substr(0, kHintPlace.columns),
                              expected + std::string(20 - expected.size(), ' '));
                    before.replace(0, kHintPlace.columns, kHintPlace.columns, ' ');
                    now.replace(0, kHintPlace.columns, kHintPlace.columns, ' ');
                }
                EXPECT_EQ(now, before) << "row " << row;
            }
        }
    }
}

TEST_F(ClassicScreenTest, NoColourKeepsBoldDimAndReverse) {
    for (const char* value : {"1", "no"}) {
        setenv("NO_COLOR", value, 1);
        startColours(colourWanted());
        EXPECT_FALSE(coloursOn()) << value;
        setUpScreen(game, "action list with grips and pins");
        showFrame(terminal, game);
        const auto screen = cells();
        for (const auto& row : screen) {
            for (chtype cell : row) ASSERT_EQ(cell & A_COLOR, 0u) << value;
        }
        const auto at = [&](int row, int column) { return screen[row][column] & A_ATTRIBUTES; };
        EXPECT_EQ(at(12, 10), chtype{A_BOLD});             // the Player's '@'
        EXPECT_EQ(at(0, 0), chtype{A_DIM});                // the wall
        EXPECT_EQ(at(0, 20), chtype{A_BOLD});              // STATS
        EXPECT_EQ(at(5, 20), chtype{A_BOLD | A_REVERSE});  // a pinned Back stands out
        EXPECT_EQ(at(4, 20), 0u);                          // its neighbour does not
        EXPECT_EQ(at(5, 5), 0u);                           // the floor
    }
}

TEST_F(ClassicScreenTest, RolesInColour) {
    setenv("NO_COLOR", "", 1);  // empty: colour stays on
    startColours(colourWanted());
    ASSERT_TRUE(coloursOn());
    setUpScreen(game, "action list with grips and pins");
    showFrame(terminal, game);
    const auto screen = cells();
    const auto at = [&](int row, int column) { return screen[row][column]; };
    const auto pair = [&](int row, int column) { return PAIR_NUMBER(at(row, column) & A_COLOR); };

    EXPECT_EQ(at(12, 10) & A_CHARTEXT, chtype{'@'});
    EXPECT_EQ(at(11, 10) & A_CHARTEXT, chtype{'&'});
    EXPECT_NE(pair(12, 10), 0);
    EXPECT_NE(pair(11, 10), 0);
    EXPECT_NE(pair(12, 10), pair(11, 10));
    EXPECT_NE(at(0, 0) & A_DIM, 0u);          // the wall
    EXPECT_EQ(at(5, 5) & A_ATTRIBUTES, 0u);   // the floor
    EXPECT_NE(at(0, 20) & A_BOLD, 0u);        // STATS
    EXPECT_NE(at(15, 20) & A_BOLD, 0u);       // SIGHT
    EXPECT_NE(at(0, 71) & A_BOLD, 0u);        // ACTIONS
    EXPECT_EQ(at(1, 71) & A_ATTRIBUTES, 0u);  // the menu below it
    // Both Backs are pinned: their lines stand out, their neighbours do not.
    const int pinned = pair(5, 20);
    EXPECT_NE(pinned, 0);
    EXPECT_EQ(pair(20, 20), pinned);
    EXPECT_EQ(pair(4, 20), 0);
    EXPECT_EQ(pair(6, 20), 0);
    EXPECT_NE(pinned, pair(12, 10));
    EXPECT_NE(pinned, pair(11, 10));
}

}  // namespace
}  // namespace pinfall::ui
