// What the last turn changed, from fixed positions with scripted rolls: a Resist with nothing
// gripping the Right Hand costs 3 and ends the turn from 9 spent, and the Enemy's turn follows.
#include "game/turn_report.h"

#include <gtest/gtest.h>

#include "actions/action_fixture.h"

namespace pinfall::test {
namespace {

using Lines = std::vector<std::string>;

struct TurnCase {
    const char* label;
    Position setup;
    std::vector<int> rolls;  // the Enemy's turn: tiring, [back up,] hold down, lift, mode, ...
    std::vector<std::size_t> picks;
    Lines expected;
};

void pinEnemyBack(Game& g) {
    foe(g, Back).elevation = Elevation::OnMat;
    foe(g, Back).bend = Bend::Down;
    g.enemyPinCount = 1;
}

void enemyFourRowsAway(Game& g) {
    placeAt(g.enemy, g.enemy.x, g.player.y - 4);
}

void gripWhileAway(Game& g) {
    grip(g, RightHand, Core);
    enemyAway(g);
}

void enemyNeckGripsCore(Game& g) {
    grippedBy(g, Neck, Core);
}

const TurnCase kTurnCases[] = {
    // The Enemy hesitates; nothing it does changes anything.
    {"nothing changed", asStarted, {0, 0, 0, 0}, {}, {}},
    // Out of reach and in the same column the approach goes to x + 1 and toward the Player.
    {"an Enemy step", enemyFourRowsAway, {0, 0, 0, 0}, {}, {"Enemy stepped down and right"}},
    // The rules after the key drop every grip out of reach; then the Enemy closes in.
    {"a grip lost out of reach",
     gripWhileAway,
     {0, 0, 0, 0},
     {},
     {"Enemy stepped up and left", "Your Right Hand lost its grip on Enemy Core: out of reach"}},
    // A hesitation still answers the Player's grips: 99 beats 70 and the Core shakes the hand off.
    {"a grip removed",
     rightHandGripsCore,
     {0, 0, 0, 0, 99},
     {0},
     {"Your Right Hand lost its grip on Enemy Core: removed by the Enemy"}},
    // A grab (mode roll 80) with the Right Hand turns the Right Arm forwards by the rules, then
    // fails its roll.
    {"a posture flipped by the rule check",
     asStarted,
     {0, 0, 0, 80, 99},
     {},
     {"Enemy Right Arm now In Air Forwards Up"}},
    // The Back on the mat and bent down at the turn end counts; it stays down (back-up roll 0).
    {"a pin counted", pinEnemyBack, {0, 0, 0, 0, 0}, {}, {"Enemy pinned 2/3"}},
    // The random hold-down: 56 tries it, 36 passes, the only gripping limb holds.
    {"a hold", enemyNeckGripsCore, {0, 56, 36, 0, 0}, {0}, {"Enemy Neck holds your Core down"}},
};

TEST(TurnReport, WhatTheEnemysTurnAndTheTurnEndChanged) {
    for (const TurnCase& c : kTurnCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        game.selectionState = SelectionState::ChooseAction;
        game.currentTurn = 9;
        dice::scriptRolls(game.dice, c.rolls);
        dice::scriptPicks(game.dice, c.picks);
        const PassReport report = runPass(game, '9');
        EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
        EXPECT_TRUE(report.turnEnded());
        EXPECT_EQ(report.lastTurn, c.expected);
        ASSERT_TRUE(game.lastTurn.has_value());
        EXPECT_EQ(*game.lastTurn, c.expected);
    }
}

TEST(TurnReport, AHoldEndsAtTheNextTurnEndAndABraceWithIt) {
    Game game;
    startPosition(game);
    grippedBy(game, Neck, Core);
    game.selectionState = SelectionState::ChooseAction;
    game.currentTurn = 9;
    dice::scriptRolls(game.dice, {0, 56, 36, 0, 0});
    dice::scriptPicks(game.dice, {0});
    runPass(game, '9');
    ASSERT_EQ(*game.lastTurn, Lines{"Enemy Neck holds your Core down"});

    // The Player braces the Right Hand; the next turn end puts both flags back.
    game.currentTurn = 9;
    own(game, RightHand).unbraced = 0;
    dice::scriptRolls(game.dice, {0, 0, 0, 0});
    runPass(game, '9');
    EXPECT_EQ(*game.lastTurn,
              (Lines{"Your Core is no longer held down", "Your Right Hand is no longer braced"}));
    dice::clearScript(game.dice);
}

TEST(TurnReport, ADecidedMatchTellsThePinsAndTheOutcomeOnly) {
    Game game;
    startPosition(game);
    for (Wrestler* wrestler : {&game.enemy, &game.player}) {
        wrestler->limb(Back).elevation = Elevation::OnMat;
        wrestler->limb(Back).bend = Bend::Down;
    }
    game.enemyPinCount = 2;
    game.selectionState = SelectionState::ChooseAction;
    game.currentTurn = 9;
    dice::seedFixed(game.dice, 5);
    const PassReport report = runPass(game, '9');
    EXPECT_TRUE(report.matchWon());
    EXPECT_FALSE(report.matchLost());
    EXPECT_EQ(report.lastTurn,
              (Lines{"Enemy pinned 3/3", "You were pinned 1/3", "You won the match"}));

    // Before the first turn end of the next match there is nothing to tell.
    runPass(game, '2');
    runPass(game, '1');
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
    EXPECT_FALSE(game.lastTurn.has_value());
}

// The beaten Enemy still takes its turn after the deciding pin: here it twists its Back up (roll
// 99 over 50), and the Core and Hips follow the Back. That turn is kept, with the pins that decided
// the match, for the screens after it and the next match's start; the turn report itself still
// tells the pins and the outcome only.
TEST(TurnReport, TheEnemysTurnAfterTheDecidingPinIsKeptWithTheMatchEnd) {
    Game game;
    startPosition(game);
    pinEnemyBack(game);
    game.enemyPinCount = 2;
    game.playerPinCount = 1;
    game.selectionState = SelectionState::ChooseAction;
    game.currentTurn = 9;
    dice::scriptRolls(game.dice, {0, 99, 0, 0, 0});
    const PassReport report = runPass(game, '9');
    dice::clearScript(game.dice);
    ASSERT_TRUE(report.matchWon());
    const Lines decision{"Enemy pinned 3/3", "You won the match"};
    EXPECT_EQ(report.lastTurn, decision);
    ASSERT_TRUE(game.lastMatchEnd.has_value());
    EXPECT_EQ(game.lastMatchEnd->enemyPins, 3);
    EXPECT_EQ(game.lastMatchEnd->playerPins, 1);
    EXPECT_EQ(game.lastMatchEnd->decision, decision);
    const Lines twisted{"Enemy Core now On Mat Back Up", "Enemy Back now On Mat Back Up",
                        "Enemy Hips now On Mat Back Up"};
    EXPECT_EQ(game.lastMatchEnd->enemyTurn, twisted);

    runPass(game, '2');
    runPass(game, '1');
    ASSERT_EQ(game.gameScreen, GameScreen::Match);
    ASSERT_TRUE(game.lastMatchEnd.has_value());
    EXPECT_EQ(game.lastMatchEnd->enemyTurn, twisted);
}

// A loss rebuilds both wrestlers and puts the pin counts back to 0: the match end keeps the counts
// that decided it.
TEST(TurnReport, ALostMatchKeepsThePinsThatDecidedIt) {
    Game game;
    startPosition(game);
    game.player.limb(Back).elevation = Elevation::OnMat;
    game.player.limb(Back).bend = Bend::Down;
    game.playerPinCount = 2;
    game.enemyPinCount = 1;
    game.selectionState = SelectionState::ChooseAction;
    game.currentTurn = 9;
    dice::seedFixed(game.dice, 5);
    runPass(game, '9');
    ASSERT_EQ(game.gameScreen, GameScreen::MatchLost);
    EXPECT_EQ(game.playerPinCount, 0);
    ASSERT_TRUE(game.lastMatchEnd.has_value());
    EXPECT_EQ(game.lastMatchEnd->playerPins, 3);
    EXPECT_EQ(game.lastMatchEnd->enemyPins, 1);
    EXPECT_EQ(game.lastMatchEnd->decision, (Lines{"You were pinned 3/3", "You lost the match"}));
}

PassEvent gripEvent(EventKind kind, int limb, int other, Cause cause = Cause::None) {
    PassEvent event;
    event.kind = kind;
    event.side = Side::Enemy;
    event.limb = limb;
    event.other = other;
    event.cause = cause;
    return event;
}

TEST(TurnReport, NetsEachLimbsEventsFromFirstToLast) {
    const PassEvent grabbedLeg = gripEvent(EventKind::GripMade, RightHand, LeftLeg);
    const PassEvent letGoLeg = gripEvent(EventKind::GripLost, RightHand, LeftLeg, Cause::Replaced);
    const PassEvent grabbedBack = gripEvent(EventKind::GripMade, RightHand, Back);
    const PassEvent letGoBack = gripEvent(EventKind::GripLost, RightHand, Back, Cause::Released);
    EXPECT_TRUE(describeTurnEnd({}).empty());
    EXPECT_EQ(describeTurnEnd(std::vector{grabbedLeg}),
              Lines{"Enemy Right Hand grabbed your Left Leg"});
    EXPECT_EQ(describeTurnEnd(std::vector{letGoLeg, grabbedBack}),
              Lines{"Enemy Right Hand let go of your Left Leg and grabbed your Back"});
    EXPECT_EQ(describeTurnEnd(std::vector{letGoBack}),
              Lines{"Enemy Right Hand let go of your Back"});
    EXPECT_TRUE(describeTurnEnd(std::vector{grabbedBack, letGoBack}).empty());
}

}  // namespace
}  // namespace pinfall::test
