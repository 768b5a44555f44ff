// The match screen read back row by row from real curses windows.
#include "ui/views/match_view.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/terminal/terminal.h"
#include "ui/views/frame_view.h"
#include "ui/views/screen_view.h"

namespace pinfall::ui {
namespace {

using test::rowOf;
using test::rowsOf;

// The status window's last row puts the last key's code right after these 20 dashes, so "49" there
// follows the key '1'.
const std::string kSeparator = "--------------------";

// Each test starts in a match that has just begun, changes the game, draws, and compares window
// rows as text.
struct MatchViewTest : test::GameFixture {
    // As a member it is built before SetUp and destroyed after TearDown, so the windows are made
    // and destroyed within its lifetime.
    test::CursesScreen curses;
    Windows windows;
    void SetUp() override {
        GameFixture::SetUp();
        windows = createWindows();
        startMatch();
    }
    void TearDown() override {
        destroyWindows(windows);
        GameFixture::TearDown();
    }
    // A change to the game shows only after the next call, so tests set their state first and read
    // rows last.
    void draw() { drawCurrentScreen(windows, game); }
    std::vector<std::string> actionRows() { return rowsOf(windows.actionWindow); }
};

TEST_F(MatchViewTest, StatusWindowRows) {
    // Going back to the title lets a real pass with '1' start the match, which leaves 49, the code
    // of '1', as the last key for row 29.
    game.gameScreen = GameScreen::TitleMenu;
    runPass(game, '1');
    enemy().message = "Enemy rests";
    enemy().limb(Core).fatigue = 130;  // shown as it is: only the Player's fatigue is held
    enemy().limb(Core).power = 1;
    draw();
    const std::vector<std::string> rows = rowsOf(windows.statusWindow);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0], "STATS");
    EXPECT_EQ(rows[1], kSeparator);
    // Each wrestler has twelve limb rows in the order of the limb list: 2 to 13 for the Player, 17
    // to 28 for the Enemy.
    EXPECT_EQ(rows[2], "Core In Air Back Up;Fatigue:0;Power:1");
    EXPECT_EQ(rows[12], "Right Foot On Mat Forwards Up;Fatigue:0;Power:1");
    EXPECT_EQ(rows[13], "Left Foot On Mat Forwards Up;Fatigue:0;Power:1");
    EXPECT_EQ(rows[14], kSeparator);
    EXPECT_EQ(rows[15], "SIGHT");
    EXPECT_EQ(rows[16], "Enemy rests");
    EXPECT_EQ(rows[17], "Core In Air Back Up;Fatigue:130;Power:1");
    // Only the Enemy's Core was given a set power, so this row leaves the number after "Power:"
    // open.
    EXPECT_TRUE(rows[28].starts_with("Left Foot On Mat Forwards Up;Fatigue:0;Power:"));
    EXPECT_EQ(rows[29], kSeparator + "49");
}

// The screen shows the pass after the Enemy's turn, which can raise a Player fatigue past 100
// after the pass's own limit was applied; STATS still shows the Player's fatigue within 0..100.
TEST_F(MatchViewTest, PlayerFatigueShownWithinBoundsAfterTheEnemysTurn) {
    player().limb(Core).fatigue = 99;
    // The grip gives the scripted hold-down its limb, and the used-up turn makes the pass with 'x'
    // run the Enemy's turn.
    enemy().limb(RightHand).attachedTo = &player().limb(Core);
    game.currentTurn = game.turnMax;
    // Not tired, a random hold-down by the Right Hand, no lift, then a hesitation.
    dice::scriptRolls(game.dice, {0, 56, 36, 0, 0});
    dice::scriptPicks(game.dice, {0});
    runPass(game, 'x');
    // These two checks show that the script ran as planned and that the game itself holds 102 (99
    // + 3), so the 100 on the screen comes from the view.
    ASSERT_EQ(enemy().message, "Enemy hesitated too much");
    ASSERT_EQ(player().limb(Core).fatigue, 102);
    draw();
    EXPECT_EQ(rowOf(windows.statusWindow, 2), "Core In Air Back Up;Fatigue:100;Power:1");
}

// An empty message keeps its blank row, so the rows below stay in place. KEY_LEFT is octal 404 in
// curses, shown as decimal 260.
TEST_F(MatchViewTest, KeyCodeOfAnArrowAndEmptyEnemyMessage) {
    game.lastKey = KEY_LEFT;
    enemy().message.clear();
    draw();
    EXPECT_EQ(rowOf(windows.statusWindow, 16), "");
    EXPECT_EQ(rowOf(windows.statusWindow, 29), kSeparator + "260");
}

TEST_F(MatchViewTest, PostureWordsAndNegativeNumbers) {
    Limb& back = player().limb(Back);
    back.elevation = Elevation::OnMat;
    back.facing = Facing::Forwards;
    back.bend = Bend::Down;
    back.power = -3;
    draw();
    // Back is fourth in the limb order, and the limbs start at row 2, hence row 5.
    EXPECT_EQ(rowOf(windows.statusWindow, 5), "Back On Mat Forwards Down;Fatigue:0;Power:-3");
}

// Choosing a target and choosing one's own part show this same list, so both cases share it.
std::vector<std::string> limbList() {
    return {"1:Core",
            "2:Right Leg",
            "3:Left Leg",
            "4:Back",
            "5:Left Arm",
            "6:Right Arm",
            "7:Neck",
            "8:Hips",
            "9:Right Hand",
            "0:Left Hand",
            "-:Right Foot",
            "=:Left Foot",
            "Press escape to go back"};
}

struct MenuCase {
    SelectionState state;
    std::vector<std::string> menu;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in MenuCase's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << "selection state " << c.state;
}

struct MatchMenuTest : MatchViewTest, ::testing::WithParamInterface<MenuCase> {};

TEST_P(MatchMenuTest, MenuOfEachSelectionState) {
    game.selectionState = GetParam().state;
    draw();
    std::vector<std::string> expected{"ACTIONS"};
    expected.insert(expected.end(), GetParam().menu.begin(), GetParam().menu.end());
    // The panels follow the menu directly, so their rows shift with its length: the separator is
    // row 4 after three choices and row 14 after the limb list. The empty string is the row of the
    // Player's message.
    expected.insert(expected.end(),
                    {kSeparator, "BODY AWARENESS", "Targeting: Core on Enemy", "Using: Right Hand",
                     "Selected part Right Hand unattached", "", kSeparator, "TURN", "Turn Max: 10",
                     "Current Turn: 0", "Your turn", kSeparator});
    std::vector<std::string> rows = actionRows();
    ASSERT_GE(rows.size(), expected.size());
    // Rows past the expected ones must be blank; this has to run before the resize, which cuts
    // them off.
    for (std::size_t i = expected.size(); i < rows.size(); ++i) EXPECT_EQ(rows[i], "") << i;
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionStates, MatchMenuTest,
    ::testing::Values(
        MenuCase{SelectionState::MainChoice,
                 {"1:Choose Body Target", "2:Choose your Body Part to Use", "3:Choose Action"}},
        MenuCase{SelectionState::ChooseBodyTarget, limbList()},
        MenuCase{
            SelectionState::ChooseAction,
            {"Attack Target Part", "1:Grab", "2:Push", "3:Release", "Move Your Own Parts",
             "4:Push Forward", "5:Wrench Backwards", "6:Lift Up", "7:Press Down", "8:Twist",
             "9:Resist", "0:Remove Attached Limb", "-:Hold Down Limb", "Press escape to go back"}},
        MenuCase{SelectionState::ChooseBodyPart, limbList()}));

TEST_F(MatchViewTest, SelectionAndGrip) {
    game.selectionState = SelectionState::ChooseBodyPart;
    player().target = &enemy().limb(LeftFoot);
    player().usingLimb = &player().limb(LeftHand);
    player().limb(LeftHand).attachedTo = &enemy().limb(Neck);
    player().message = "You grabbed the Neck";
    draw();
    const std::vector<std::string> rows = actionRows();
    // Heading, 13 list lines, separator and panel title fill rows 0 to 15, so the target stands in
    // row 16.
    EXPECT_EQ(rows[16], "Targeting: Left Foot on Enemy");
    EXPECT_EQ(rows[17], "Using: Left Hand");
    EXPECT_EQ(rows[18], "Selected part Left Hand attached to Neck");
    EXPECT_EQ(rows[19], "You grabbed the Neck");
}

// The action window is 49 columns wide, so the 60 characters take two rows, and "Current Turn"
// stands in row 14 instead of 13.
TEST_F(MatchViewTest, LongMessageWrapsAndMovesThePanelsBelowDown) {
    game.currentTurn = 6;
    player().message = std::string(49, 'a') + "bbbbbbbbbbb";
    draw();
    const std::vector<std::string> rows = actionRows();
    EXPECT_EQ(rows[8], "Selected part Right Hand unattached");
    EXPECT_EQ(rows[9], std::string(49, 'a'));
    EXPECT_EQ(rows[10], "bbbbbbbbbbb");
    EXPECT_EQ(rows[11], kSeparator);
    EXPECT_EQ(rows[12], "TURN");
    EXPECT_EQ(rows[14], "Current Turn: 6");
    EXPECT_EQ(rows[15], "Your turn");
    EXPECT_EQ(rows[16], kSeparator);
    EXPECT_EQ(rows[17], "");
}

TEST_F(MatchViewTest, MatShowsWrestlersOverTheWall) {
    draw();
    const std::vector<std::string> rows = rowsOf(windows.matWindow);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0], std::string(20, '#'));
    EXPECT_EQ(rows[19], std::string(20, '#'));
    EXPECT_EQ(rows[11], "#         &        #");
    EXPECT_EQ(rows[12], "#         @        #");
    EXPECT_EQ(rows[5], "#                  #");

    // A wrestler on the wall's cell, and both on one cell: '@' wins over '&' and over the glyph.
    enemy().cell = 0;
    player().cell = 0;
    draw();
    EXPECT_EQ(rowOf(windows.matWindow, 0), "@" + std::string(19, '#'));
    // The second frame must also clear the cells where the wrestlers stood before, not just draw
    // them at the new one.
    EXPECT_EQ(rowOf(windows.matWindow, 11), "#                  #");
    EXPECT_EQ(rowOf(windows.matWindow, 12), "#                  #");
}

TEST_F(MatchViewTest, ActionWindowShowsInTheOverlap) {
    // The line has 55 characters and starts at column 20, so it ends at 74, while the action
    // window starts at 71: 51 characters stay visible and the last four are covered.
    player().limb(RightFoot).power = 123456789;  // a status line reaching screen column 74
    Terminal terminal;
    // TearDown still destroys the windows through the fixture's own copy, after this local
    // Terminal is gone.
    terminal.windows = windows;
    showFrame(terminal, game);
    // mvwinnstr writes up to 120 characters and a closing null, hence 121.
    std::string screenRow(121, '\0');
    // Only curscr, curses' image of the terminal, shows which window won the shared columns;
    // reading a single window would not.
    mvwinnstr(curscr, 12, 0, screenRow.data(), 120);
    EXPECT_EQ(screenRow.substr(20, 51), limbLine(player().limb(RightFoot)).substr(0, 51));
    EXPECT_EQ(screenRow.substr(71, 12), "Turn Max: 10");
}

}  // namespace
}  // namespace pinfall::ui
