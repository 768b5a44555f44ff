// The coach panel on a wide screen: where it appears, what it says, and how it comes and goes
// with the screen's width.
#include "ui/views/coach_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/contest.h"
#include "actions/odds.h"
#include "actions/selection.h"
#include "app/key_route.h"
#include "model/dice.h"
#include "model/keys.h"
#include "run/digest.h"
#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/key_input.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal_fixture.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"

namespace pinfall::ui {
namespace {

struct CoachTest : test::TerminalFixture {
    void SetUp() override {
        TerminalFixture::SetUp();
        for (Limb& limb : enemy().limbs) limb.power = 1;
        startMatch();
        resize(kScreenRows, kCoachScreenColumns);
    }
    void resize(int rows, int columns) {
        resizeterm(rows, columns);
        filterKey(terminal, KEY_RESIZE);
    }
    // The screen's rows from the panel's first column on.
    std::vector<std::string> panel() {
        showFrame(terminal, game);
        std::vector<std::string> rows;
        for (int row = 0; row < LINES; ++row) {
            const std::string text = test::rowOf(curscr, row);
            rows.push_back(text.size() > 120 ? text.substr(120) : "");
        }
        return rows;
    }
    std::vector<std::string> rowTexts(int height = 30) {
        std::vector<std::string> texts;
        for (const CoachRow& row : coachRows(game, 39, height)) texts.push_back(row.text);
        return texts;
    }
};

TEST_F(CoachTest, PinsTournamentOddsAndCostsAtTheStartOfAMatch) {
    const std::vector<std::string> rows = panel();
    ASSERT_EQ(rows.size(), 30u);
    // The first Enemy of the run is built at level 1. A line too long for the panel goes on,
    // indented, on the next row. Refusals that still charge their time say so. With every limb
    // facing back, no free limb may grab until one faces forwards: the best move turns the Core,
    // and the legs with it.
    const std::vector<std::string> expected{
        " COACH  (@ you, & Enemy)",
        " Enemy pinned 0/3  You were pinned 0/3",
        " Tournament 0/11  Enemy level 1",
        " Best now: Push Forward, Core (100%):",
        "   turns your Core forwards, so that a",
        "   free limb may grab",
        " ODDS, using Right Hand on Core",
        " 1:Grab: Right Arm is Back",
        " 2:Push 61%, costs 6 on success",
        " 3:Release: not gripping anything",
        " 4:Push Forward 100%, costs 6",
        " 5:Wrench Backwards 100%, costs 4",
        " 6:Lift Up 100%, costs 4",
        " 7:Press Down 100%, costs 4",
        " 8:Twist 100%, costs 3",
        " 9:Resist: nothing grips this limb",
        "   (still costs 3)",
        " 0:Remove Attached Limb: nothing grips",
        "   this limb (still costs 2)",
        " -:Hold Down Limb: not gripping anything",
        "   (still costs 5)",
        " MESSAGES, newest first",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 23), expected);
}

TEST_F(CoachTest, CostsOfEveryOutcomeAndOfARefusalThatStillCharges) {
    // Gripping the Core with the Right Hand: the own moves roll, Lift Up costs 3 more when it
    // lifts.
    player().limb(RightHand).attachedTo = &enemy().limb(Core);
    player().limb(RightArm).facing = Facing::Back;
    const std::vector<std::string> rows = rowTexts();
    const auto has = [&rows](const std::string& line) {
        return std::find(rows.begin(), rows.end(), line) != rows.end();
    };
    EXPECT_TRUE(has("3:Release 100%, costs 1")) << rows[6];
    EXPECT_TRUE(has("4:Push Forward 51%, costs 6"));
    EXPECT_TRUE(has("6:Lift Up 46%, costs 4, 7 on success"));
    EXPECT_TRUE(has("-:Hold Down Limb 49%, costs 5"));

    // A Twist the rules refuse still costs its 3; a Lift Up they refuse costs nothing.
    player().usingLimb = &player().limb(Core);
    player().limb(Core).facing = Facing::Back;
    const std::vector<std::string> core = rowTexts();
    EXPECT_NE(std::find(core.begin(), core.end(), "8:Twist 100%, costs 3"), core.end());
    player().limb(Core).elevation = Elevation::InAir;
    const std::vector<std::string> refused = rowTexts();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "6:Lift Up: Core is In Air"),
              refused.end());
}

TEST_F(CoachTest, EveryActionWithItsOddsOrItsReason) {
    game.enemyPinCount = 2;
    game.playerPinCount = 1;
    game.tournamentWins = 7;
    game.opponentLevel = 5;
    player().limb(RightArm).facing = Facing::Forwards;
    player().target = &enemy().limb(Neck);
    const std::vector<std::string> rows = rowTexts();
    EXPECT_EQ(rows[1], "Enemy pinned 2/3  You were pinned 1/3");
    EXPECT_EQ(rows[2], "Tournament 7/11  Enemy level 5");
    EXPECT_TRUE(rows[3].starts_with("Best now: ")) << rows[3];
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ODDS, using Right Hand on Neck"), rows.end());
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    std::size_t at = 0;
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        const ActionOdds odds = actionOdds(game, action);
        const std::string line =
            limbLabel(index) + actionName(action) +
            (odds.possible ? " " + std::to_string(odds.percent) + "%, costs " : ": " + odds.reason);
        const std::size_t found = all.find(line.substr(0, 30), at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(all.find("1:Grab 81%, costs 2 on success"), std::string::npos) << all;
}

TEST_F(CoachTest, LatestTenMessagesNewestFirstMarkedBySideAndCutAtTheBottom) {
    for (int i = 0; i < 12; ++i) {
        logMessage(game.messageLog, i % 3 == 0 ? MessageSide::Enemy : MessageSide::Player,
                   "message " + std::to_string(i));
    }
    // Three rows more than the smallest panel: room for all ten.
    std::vector<std::string> rows = rowTexts(33);
    const auto first = std::find(rows.begin(), rows.end(), "MESSAGES, newest first") + 1;
    EXPECT_EQ(std::vector<std::string>(first, rows.end()),
              (std::vector<std::string>{"@ message 11", "@ message 10", "& message 9",
                                        "@ message 8", "@ message 7", "& message 6", "@ message 5",
                                        "@ message 4", "& message 3", "@ message 2"}));

    // Long messages wrap; the panel's rows run out before the oldest, which go whole.
    for (int i = 0; i < 10; ++i) {
        logMessage(game.messageLog, MessageSide::Player,
                   "Can't resist on at limb because it's not being grabbed by anything! " +
                       std::to_string(i));
    }
    const std::vector<CoachRow> coach = coachRows(game, 39, 30);
    ASSERT_EQ(coach.size(), 30u);  // four messages of two rows fill the panel
    for (const CoachRow& row : coach) EXPECT_LE(row.text.size(), 39u) << row.text;
    const std::size_t newest = static_cast<std::size_t>(first - rows.begin());
    EXPECT_EQ(coach[newest].text, "@ Can't resist on at limb because it's");
    EXPECT_EQ(coach[newest].role, Role::Player);
    EXPECT_EQ(coach[newest].leadLength, 2u);
    EXPECT_EQ(coach[newest + 1].text, "  not being grabbed by anything! 9");
    EXPECT_EQ(coach[newest + 1].leadLength, 0u);
    EXPECT_EQ(coach.back().text, "  not being grabbed by anything! 6");
}

TEST_F(CoachTest, OnEveryScreenButOnlyOnAWideScreen) {
    EXPECT_EQ(panel()[1], " Enemy pinned 0/3  You were pinned 0/3");
    // Between matches the counts, with the coming Enemy, as on the page.
    for (GameScreen screen : {GameScreen::TitleMenu, GameScreen::MatchWon, GameScreen::MatchLost,
                              GameScreen::Sleep, GameScreen::TournamentWon}) {
        game.gameScreen = screen;
        const std::vector<std::string> rows = panel();
        EXPECT_TRUE(rows[0].starts_with(" COACH")) << screen;
        EXPECT_EQ(rows[1], " Enemy pinned 0/3  You were pinned 0/3") << screen;
        EXPECT_TRUE(rows[2].starts_with(" Tournament 0/11  Next Enemy level ")) << rows[2];
    }
    game.gameScreen = GameScreen::Match;

    resize(kScreenRows, kCoachScreenColumns - 1);
    EXPECT_EQ(terminal.windows.coachWindow, nullptr);
    EXPECT_EQ(panel(), std::vector<std::string>(30));
    resize(kScreenRows, kScreenColumns);
    EXPECT_EQ(panel(), std::vector<std::string>(30));
    resize(kScreenRows + 2, kCoachScreenColumns + 10);
    const std::vector<std::string> wide = panel();
    EXPECT_EQ(wide[1], " Enemy pinned 0/3  You were pinned 0/3");
    EXPECT_EQ(getbegx(terminal.windows.coachWindow), kScreenColumns);
    // A wider screen gives the panel more columns, up to a limit.
    EXPECT_EQ(getmaxx(terminal.windows.coachWindow), kCoachScreenColumns + 10 - kScreenColumns);
    resize(kScreenRows, kScreenColumns + kCoachMostColumns + 30);
    EXPECT_EQ(getmaxx(terminal.windows.coachWindow), kCoachMostColumns);
    const std::vector<std::string> widest = panel();
    EXPECT_NE(std::find(widest.begin(), widest.end(),
                        " 0:Remove Attached Limb: nothing grips this limb (still costs 2)"),
              widest.end());
}

}  // namespace
}  // namespace pinfall::ui

namespace pinfall::ui {
namespace {

TEST_F(CoachTest, TheLastTurnUnderItsOwnHeadingAboveTheMessages) {
    const auto heading = [this] {
        const std::vector<std::string> rows = rowTexts();
        return std::find(rows.begin(), rows.end(), "LAST TURN, what it changed") - rows.begin();
    };
    const auto rowsFrom = [this](std::ptrdiff_t first, std::ptrdiff_t count) {
        const std::vector<std::string> rows = rowTexts();
        return std::vector<std::string>(rows.begin() + first, rows.begin() + first + count);
    };
    // Before the first turn end of a match there is no last turn to tell.
    EXPECT_EQ(static_cast<std::size_t>(heading()), rowTexts().size());

    game.lastTurn = std::vector<std::string>{};
    EXPECT_EQ(rowsFrom(heading(), 3),
              (std::vector<std::string>{"LAST TURN, what it changed", "Nothing changed",
                                        "MESSAGES, newest first"}));
    game.lastTurn = std::vector<std::string>{"Enemy pinned 1/3", "Enemy stepped up"};
    EXPECT_EQ(rowsFrom(heading(), 4),
              (std::vector<std::string>{"LAST TURN, what it changed", "Enemy pinned 1/3",
                                        "Enemy stepped up", "MESSAGES, newest first"}));
}

// On the upgrade screen: each limb's power and fatigue, Turn Max, and what one more point of power
// does by the contest rule: the result rises by one against an equal limb.
TEST_F(CoachTest, TheUpgradeScreenTellsWhatOnePointOfPowerDoes) {
    game.gameScreen = GameScreen::Upgrade;
    game.turnMax = 12;
    player().limb(Neck).power = 6;
    player().limb(Neck).fatigue = 2;
    const std::vector<std::string> rows = panel();
    EXPECT_EQ(rows[0], " COACH  Turn Max 12");
    EXPECT_EQ(rows[1], " 1:Core Power 1 Fatigue 0");
    EXPECT_EQ(rows[7], " 7:Neck Power 6 Fatigue 2");
    EXPECT_EQ(rows[12], " =:Left Foot Power 1 Fatigue 0");
    EXPECT_EQ(rows[13], " ONE POINT MORE, against an equal limb");

    struct Rolled {
        const char* name;
        int threshold;
        bool winsAbove;
    };
    const Rolled rolled[] = {{"Grab", 80, false},
                             {"Push", 60, false},
                             {"Push Forward", 50, false},
                             {"Wrench Backwards", 50, false},
                             {"Lift Up", 45, false},
                             {"Press Down", 40, false},
                             {"Twist", 30, false},
                             {"Resist", 55, true},
                             {"Remove Attached Limb", 55, true},
                             {"Hold Down Limb", 50, true}};
    Limb equal;
    Limb stronger;
    stronger.power = equal.power + 1;
    const auto wins = [](const Rolled& action, int offset) {
        int count = 0;
        for (int p = 0; p < 100; ++p) {
            const int result = offset + p;
            if (action.winsAbove ? result > action.threshold : result <= action.threshold) ++count;
        }
        return count;
    };
    int row = 14;
    for (const Rolled& action : rolled) {
        const int now = wins(action, contestOffset(equal, equal));
        const int after = wins(action, contestOffset(stronger, equal));
        EXPECT_EQ(rows[static_cast<std::size_t>(row++)],
                  " " + std::string(action.name) + " " + std::to_string(now) + "% to " +
                      std::to_string(after) + "%" + (action.winsAbove ? ", easier" : ", harder"));
    }
    EXPECT_EQ(rows[24], " Power cuts both ways: your grab, push");
    EXPECT_EQ(rows[25], "   and own moves get harder, your");
    EXPECT_EQ(rows[26], "   resist, remove and hold down easier.");
}

}  // namespace
}  // namespace pinfall::ui

namespace pinfall::ui {
namespace {

using Lines = std::vector<std::string>;

const GameScreen kEveryScreen[] = {
    GameScreen::TitleMenu, GameScreen::Match, GameScreen::MatchWon,     GameScreen::MatchLost,
    GameScreen::Upgrade,   GameScreen::Sleep, GameScreen::TournamentWon};

// The coach page at the game's smallest size, read back from the screen.
struct CoachPageTest : CoachTest {
    void SetUp() override {
        CoachTest::SetUp();
        resize(kScreenRows, kScreenColumns);
    }
    std::vector<std::string> shown() {
        showFrame(terminal, game);
        return test::rowsOf(curscr);
    }
    // The page's text, row by row down the first column of 59 characters, then the second.
    std::string pageText() {
        app::routeKey(terminal, game, kCoachKey);
        const std::vector<std::string> rows = shown();
        app::routeKey(terminal, game, 'x');
        std::string text;
        for (std::size_t from : {0, 61}) {
            for (const std::string& row : rows) {
                std::string part = row.size() > from ? row.substr(from, 59) : "";
                part.erase(part.find_last_not_of(' ') + 1);
                text += part + "\n";
            }
        }
        return text;
    }
    void say(MessageSide side, const std::string& text, int match, int turn) {
        game.messageLog.match = match;
        game.messageLog.turn = turn;
        logMessage(game.messageLog, side, text);
    }
};

TEST_F(CoachPageTest, TabOpensItOnEveryScreenAndAnyKeyButCtrlRClosesItUntouched) {
    for (GameScreen screen : kEveryScreen) {
        SCOPED_TRACE(screen);
        game.gameScreen = screen;
        game.currentTurn = 4;
        game.selectionState = SelectionState::ChooseAction;
        for (int closing : {int{'1'}, int{'2'}, int{'9'}, keys::Escape, kCoachKey, kHelpKey}) {
            const std::string before = stateText(game);
            const std::vector<std::string> screenBefore = shown();
            app::routeKey(terminal, game, kCoachKey);
            ASSERT_TRUE(terminal.coachOpen);
            EXPECT_EQ(shown()[0].substr(0, 5), "COACH");
            app::routeKey(terminal, game, kRepaintKey);
            EXPECT_TRUE(terminal.coachOpen);
            app::routeKey(terminal, game, closing);
            EXPECT_FALSE(terminal.coachOpen) << closing;
            EXPECT_FALSE(terminal.helpOpen) << closing;
            EXPECT_EQ(stateText(game), before) << closing;
            EXPECT_EQ(shown(), screenBefore) << closing;
        }
    }
}

// Two columns at 120x30: the odds of every action on the left, the last turn and the messages,
// each with its match and turn, where they fit.
TEST_F(CoachPageTest, OddsTheWholeLastTurnAndNumberedMessagesAt120x30) {
    Lines lastTurn;
    for (int id = 0; id < kLimbCount; ++id) {
        lastTurn.push_back("Your " + std::string(kLimbTable[static_cast<std::size_t>(id)].name) +
                           " now On Mat Back Down");
    }
    game.lastTurn = lastTurn;
    say(MessageSide::Player, "Failed to grab Back", 1, 1);
    say(MessageSide::Enemy, "Enemy hesitated too much", 1, 1);
    say(MessageSide::Player, "Failed to grab Back", 1, 2);
    app::routeKey(terminal, game, kCoachKey);
    const std::vector<std::string> rows = shown();
    ASSERT_EQ(rows.size(), 30u);
    const auto left = [&rows](std::size_t row) {
        const std::string text = rows[row].substr(0, 59);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(left(0), "COACH  (@ you, & Enemy)  any key but Ctrl-R closes it");
    EXPECT_EQ(left(1), "Enemy pinned 0/3  You were pinned 0/3");
    EXPECT_EQ(left(2), "Tournament 0/11  Enemy level 1");
    // The best move now, what it is for and, if it works, the best ones after it.
    EXPECT_EQ(left(3), "Best now: Push Forward, Core (100%): turns your Core");
    EXPECT_EQ(left(4), "  forwards, so that a free limb may grab");
    EXPECT_EQ(left(5), "Then, if it works: Grab, Right Leg on Back (81%); Wrench");
    EXPECT_EQ(left(6), "  Backwards, Right Leg on Back (52%)");
    EXPECT_EQ(left(7), "ODDS, using Right Hand on Core");
    EXPECT_EQ(left(8), "1:Grab: Right Arm is Back; the roll comes first: a win is");
    EXPECT_EQ(left(9), "  then refused by the rules");
    EXPECT_EQ(left(10), "2:Push 61%, costs 6 on success");
    EXPECT_EQ(rows[0].substr(59, 2), "  ");  // the second column begins at column 61
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    for (const std::string& line : lastTurn) EXPECT_NE(text.find(line), std::string::npos) << line;
    const std::size_t newest = text.find("@ M1 T2 Failed to grab Back");
    const std::size_t enemy = text.find("& M1 T1 Enemy hesitated too much");
    const std::size_t oldest = text.find("@ M1 T1 Failed to grab Back");
    EXPECT_NE(oldest, std::string::npos) << text;
    EXPECT_LT(newest, enemy);
    EXPECT_LT(enemy, oldest);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 120u);
}

// What the Enemy did after the deciding pin carries into the next match: the screens after the
// match and the next match's first page tell it, with the pins that decided the match.
TEST_F(CoachPageTest, HowTheLastMatchEndedUntilTheNextMatchsFirstTurnEnd) {
    game.lastMatchEnd = MatchEnd{
        3, 1, {"Enemy pinned 3/3", "You won the match"}, {"Your Back now On Mat Back Down"}};
    game.lastTurn = Lines{"Enemy pinned 3/3", "You won the match"};
    game.tournamentWins = 1;
    game.enemyLevel = 1;
    const std::string ended =
        "LAST MATCH, how it ended\nEnemy pinned 3/3\nYou won the match\n"
        "Then the Enemy's turn after the deciding pin:\nYour Back now On Mat Back Down\n";
    for (GameScreen screen : {GameScreen::MatchWon, GameScreen::Upgrade, GameScreen::Sleep}) {
        game.gameScreen = screen;
        const std::string text = pageText();
        EXPECT_NE(text.find(ended), std::string::npos) << screen << "\n" << text;
        EXPECT_NE(text.find("Enemy pinned 3/3  You were pinned 1/3\n"
                            "Tournament 1/11  Next Enemy level 1\n"),
                  std::string::npos)
            << text;
    }
    game.gameScreen = GameScreen::Match;
    game.messageLog.turn = 1;
    game.lastTurn.reset();
    EXPECT_NE(pageText().find(ended), std::string::npos);
    game.messageLog.turn = 2;
    game.lastTurn = Lines{"Enemy stepped up"};
    const std::string later = pageText();
    EXPECT_EQ(later.find("LAST MATCH"), std::string::npos);
    EXPECT_NE(later.find("LAST TURN, what it changed\nEnemy stepped up\n"), std::string::npos);
}

// After a won tournament its wins start again at 0; the tournaments won stand beside them.
TEST_F(CoachPageTest, TournamentsWonBesideTheCurrentTournament) {
    game.tournamentsWon = 1;
    for (GameScreen screen : {GameScreen::TournamentWon, GameScreen::Match}) {
        game.gameScreen = screen;
        const std::string text = pageText();
        EXPECT_NE(text.find("Tournament 0/11  Tournaments won 1  "), std::string::npos)
            << screen << "\n"
            << text;
    }
}

TEST_F(CoachPageTest, TheUpgradePageTellsWhatPowerConditioningAndFatigueDo) {
    game.gameScreen = GameScreen::Upgrade;
    game.turnMax = 12;
    player().upgradePoints = 1;
    player().limb(Neck).fatigue = 2;
    const std::string text = pageText();
    for (const char* line :
         {"7:Neck Power 1 Fatigue 2", "ONE POINT MORE, against an equal limb", "Grab 81% to",
          "Conditioning: q gives Turn Max 13 for 2 points, one more", "(not enough points)",
          "Fatigue counts as that much power lost in a limb's rolls"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

// From real passes with scripted rolls: an Enemy turn that takes the Player's grip away, then the
// Enemy's turn after the deciding pin, which the next match's first page still tells.
TEST_F(CoachPageTest, WhatTheEnemysTurnsChangedAfterRealPasses) {
    const auto endTurnWith = [this](std::vector<int> rolls, std::vector<std::size_t> picks) {
        game.selectionState = SelectionState::ChooseAction;
        game.currentTurn = 9;
        dice::scriptRolls(game.dice, rolls);
        dice::scriptPicks(game.dice, picks);
        runPass(game, '9');  // a Resist with nothing to resist costs 3: the turn ends
        EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
    };
    // A hesitation still answers the Player's grips: 99 beats 70 and the Core shakes the hand off.
    player().limb(RightHand).attachedTo = &enemy().limb(Core);
    endTurnWith({0, 0, 0, 0, 99}, {0});
    EXPECT_NE(
        pageText().find("LAST TURN, what it changed\n"
                        "Your Right Hand lost its grip on Enemy Core: removed by the\n  Enemy\n"),
        std::string::npos)
        << pageText();

    // The third pin of the Enemy; after it the Enemy twists its Back up (99 over 50).
    enemy().limb(Back).elevation = Elevation::OnMat;
    enemy().limb(Back).bend = Bend::Down;
    game.enemyPinCount = 2;
    endTurnWith({0, 99, 0, 0, 0}, {});
    ASSERT_EQ(game.gameScreen, GameScreen::MatchWon);
    runPass(game, '2');
    runPass(game, '1');
    ASSERT_EQ(game.gameScreen, GameScreen::Match);
    EXPECT_NE(pageText().find("LAST MATCH, how it ended\nEnemy pinned 3/3\nYou won the match\n"
                              "Then the Enemy's turn after the deciding pin:\n"
                              "Enemy Core now On Mat Back Up\nEnemy Back now On Mat Back Up\n"),
              std::string::npos)
        << pageText();
    dice::clearScript(game.dice);
}

// Below the odds the last turn and the messages share the rows: each keeps at least half of what
// is left when both want more, and a taller screen gives the panel all its rows.
TEST_F(CoachTest, TheLastTurnAndTheMessagesShareTheRowsOfAnyHeight) {
    Lines lastTurn;
    for (int i = 0; i < 30; ++i) lastTurn.push_back("change " + std::to_string(i));
    game.lastTurn = lastTurn;
    for (int i = 0; i < 12; ++i)
        logMessage(game.messageLog, MessageSide::Enemy, "said " + std::to_string(i));
    const auto count = [](const std::vector<CoachRow>& rows, const std::string& start) {
        return std::count_if(rows.begin(), rows.end(),
                             [&](const CoachRow& row) { return row.text.starts_with(start); });
    };
    const std::vector<CoachRow> rows = coachRows(game, 39, 30);
    ASSERT_EQ(rows.size(), 30u);
    const auto top =
        std::find_if(rows.begin(), rows.end(),
                     [](const CoachRow& row) { return row.text.starts_with("LAST TURN"); }) -
        rows.begin();
    const long left = 30 - top;
    EXPECT_EQ(count(rows, "change "), (left + 1) / 2 - 1);
    EXPECT_EQ(count(rows, "& said "), left - (left + 1) / 2 - 1);
    EXPECT_EQ(rows.back().text, "& said " + std::to_string(12 - (left - (left + 1) / 2 - 1)));

    resize(48, kCoachScreenColumns);
    EXPECT_EQ(getmaxy(terminal.windows.coachWindow), 48);
    const std::vector<std::string> tall = panel();
    EXPECT_EQ(tall.size(), 48u);
    EXPECT_EQ(tall[47], " & said 2");  // ten messages, the oldest at the bottom row
}

}  // namespace
}  // namespace pinfall::ui
