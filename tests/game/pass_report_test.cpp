// What runPass reports: the screen that served the key, the events of the pass in order, and what
// they tell of the action run and its outcome, a step made, a turn ended and a match decided.
#include <gtest/gtest.h>

#include "actions/action_fixture.h"
#include "model/keys.h"
#include "model/limb_changes.h"

namespace pinfall::test {
namespace {

// Changes only the Back's elevation, which is enough for a step to be refused. It has the same
// signature as the fixture's positions, so a case table can name it as a setup.
void lyingOnTheBack(Game& g) {
    own(g, Back).elevation = Elevation::OnMat;
}

// One key pressed in one position. The setup changes a game already at the start position, so a
// case states only what differs from it.
struct OutcomeCase {
    const char* label;
    Position setup;
    int key;
    // Contest values in the order the pass draws them, and each must be drawn. Which side of a
    // bound wins depends on the action: a Grab wins up to 80, while a Resist needs at least 56.
    std::vector<int> rolls;
    PlayerAction action;
    // Refused means the rules disallowed the action, which can happen even after a roll was drawn;
    // Failed means the roll itself lost.
    ActionOutcome outcome;
};

// Every power is 1 and nothing is braced or held: the contest result is the drawn value.
const OutcomeCase kOutcomeCases[] = {
    {"grab wins at 80", freeRightArm, '1', {80}, PlayerAction::Grab, ActionOutcome::Succeeded},
    {"grab fails at 81", freeRightArm, '1', {81}, PlayerAction::Grab, ActionOutcome::Failed},
    {"grab refused by the rules after its roll",
     asStarted,
     '1',
     {0},
     PlayerAction::Grab,
     ActionOutcome::Refused},
    {"grab out of reach", enemyAway, '1', {}, PlayerAction::Grab, ActionOutcome::Refused},
    {"push wins at 60", asStarted, '2', {60}, PlayerAction::Push, ActionOutcome::Succeeded},
    {"push fails at 61", asStarted, '2', {61}, PlayerAction::Push, ActionOutcome::Failed},
    {"release", rightHandGripsCore, '3', {}, PlayerAction::Release, ActionOutcome::Succeeded},
    {"release of nothing", asStarted, '3', {}, PlayerAction::Release, ActionOutcome::Refused},
    {"push forward free", asStarted, '4', {}, PlayerAction::PushForward, ActionOutcome::Succeeded},
    {"push forward gripping fails",
     rightHandGripsCore,
     '4',
     {51},
     PlayerAction::PushForward,
     ActionOutcome::Failed},
    {"wrench gripping",
     rightHandGripsCore,
     '5',
     {50},
     PlayerAction::WrenchBackwards,
     ActionOutcome::Succeeded},
    {"lift gripping fails",
     rightHandGripsCore,
     '6',
     {46},
     PlayerAction::LiftUp,
     ActionOutcome::Failed},
    {"press down gripping",
     rightHandGripsCore,
     '7',
     {40},
     PlayerAction::PressDown,
     ActionOutcome::Succeeded},
    {"twist gripping fails",
     rightHandGripsCore,
     '8',
     {31},
     PlayerAction::Twist,
     ActionOutcome::Failed},
    {"resist wins at 56",
     leftHandGripsRightHand,
     '9',
     {56},
     PlayerAction::Resist,
     ActionOutcome::Succeeded},
    {"resist fails at 55",
     leftHandGripsRightHand,
     '9',
     {55},
     PlayerAction::Resist,
     ActionOutcome::Failed},
    {"resist with nothing gripping",
     asStarted,
     '9',
     {},
     PlayerAction::Resist,
     ActionOutcome::Refused},
    {"remove wins at 56",
     leftHandGripsRightHand,
     '0',
     {56},
     PlayerAction::RemoveAttachedLimb,
     ActionOutcome::Succeeded},
    {"remove with nothing gripping",
     asStarted,
     '0',
     {},
     PlayerAction::RemoveAttachedLimb,
     ActionOutcome::Refused},
    {"hold down wins at 51",
     rightHandGripsCore,
     '-',
     {51},
     PlayerAction::HoldDownLimb,
     ActionOutcome::Succeeded},
    {"hold down fails at 50",
     rightHandGripsCore,
     '-',
     {50},
     PlayerAction::HoldDownLimb,
     ActionOutcome::Failed},
};

// Each case gets a fresh game, so no grip, spent time or scripted roll carries over. The pairs at
// neighbouring rolls, such as 60 and 61 for Push, pin each bound from both sides.
TEST(PassReport, EachActionTellsItsOutcome) {
    for (const OutcomeCase& c : kOutcomeCases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        // Without this the key would be taken as a selection: '1' pressed straight from the start
        // position runs no action, as the step cases below show.
        game.selectionState = SelectionState::ChooseAction;
        dice::scriptRolls(game.dice, c.rolls);
        const PassReport report = runPass(game, c.key);
        // A roll left over means the action was decided earlier than the case claims. This is what
        // proves that the Grab refused by the rules had already drawn its 0.
        EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
        EXPECT_EQ(report.screen, GameScreen::Match);
        // The action is dereferenced next, so an empty one has to stop the test here; the cases
        // after it are then not run.
        ASSERT_TRUE(report.action().has_value());
        EXPECT_EQ(*report.action(), c.action);
        EXPECT_EQ(report.outcome(), c.outcome);
        EXPECT_FALSE(report.stepMade());
        EXPECT_FALSE(report.turnEnded());
    }
}

// A step has an outcome but is not an action, so action() stays empty while outcome() tells how
// the step went. A selection has neither and reports None.
TEST(PassReport, StepsSelectionsAndOtherScreens) {
    struct StepCase {
        const char* label;
        Position setup;
        int key;
        ActionOutcome outcome;
        bool made;
    };
    const StepCase cases[] = {
        {"a step made", asStarted, keys::Left, ActionOutcome::Succeeded, true},
        {"a step refused lying on the mat", lyingOnTheBack, keys::Left, ActionOutcome::Refused,
         false},
        {"a selection", asStarted, '1', ActionOutcome::None, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        // From the start position a single step already ends the turn, as the next test shows. The
        // larger limit leaves room after it, so turnEnded() stays false for the step that is made.
        game.turnMax = 20;
        const PassReport report = runPass(game, c.key);
        EXPECT_FALSE(report.action().has_value());
        EXPECT_EQ(report.outcome(), c.outcome);
        EXPECT_EQ(report.stepMade(), c.made);
        EXPECT_FALSE(report.turnEnded());
    }

    // The report names the screen that served the key, not the one it led to: '1' is served by the
    // title menu, yet the game is in a match when the pass returns.
    Game game;
    startPosition(game);
    game.gameScreen = GameScreen::TitleMenu;
    const PassReport title = runPass(game, '1');
    EXPECT_EQ(title.screen, GameScreen::TitleMenu);
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
    EXPECT_FALSE(title.action().has_value());
}

TEST(PassReport, AStepThatEndsTheTurn) {
    Game game;
    startPosition(game);
    // The step ends the turn and the Enemy answers within the same pass, drawing its own rolls. A
    // fixed seed keeps that answer repeatable, since the checks do not depend on what the Enemy
    // does.
    dice::seedFixed(game.dice, 11);
    const PassReport report = runPass(game, keys::Down);
    EXPECT_TRUE(report.stepMade());
    EXPECT_TRUE(report.turnEnded());
    EXPECT_FALSE(report.matchWon() || report.matchLost());
    // Ending the turn puts the spent time back to 0 before the pass returns.
    EXPECT_EQ(game.currentTurn, 0);
    dice::clearScript(game.dice);
}

// An event told in a line, with the fields its kind uses: "Enemy ActionTried HoldDownLimb 6>0
// Succeeded", "Player BraceEnded 8", "Player ActionTried Resist 8>0 Refused 'nothing grips this
// limb' 3".
std::string told(const PassEvent& event) {
    // Indexed by the enum's integer value, so the names must stay in the order of EventKind. A
    // kind inserted in the middle would shift every later name, and one added at the end without a
    // name here would read past the array.
    static const char* const kKinds[] = {
        "ActionTried",   "StepTried",      "Waited",     "GripMade",
        "GripLost",      "HoldBegun",      "HoldEnded",  "BraceBegun",
        "BraceEnded",    "PostureChanged", "PinCounted", "MatchDecided",
        "ScreenChanged", "ModeChanged",    "TurnEnded",  "Said"};
    // Follows the order of PlayerAction in the same way, with shorter names for some: Wrench
    // stands for WrenchBackwards and Remove for RemoveAttachedLimb.
    static const char* const kActions[] = {"Grab",   "Push",   "Release",     "PushForward",
                                           "Wrench", "LiftUp", "PressDown",   "Twist",
                                           "Resist", "Remove", "HoldDownLimb"};
    static const char* const kOutcomes[] = {"None", "Refused", "Failed", "Succeeded"};
    std::string line = std::string(event.side == Side::Player ? "Player " : "Enemy ") +
                       kKinds[static_cast<int>(event.kind)];
    if (event.action) line += std::string(" ") + kActions[static_cast<int>(*event.action)];
    // Compared with kNoLimb rather than 0, because 0 is a real limb, the Core: a Grab by the Right
    // Hand aimed at it reads "8>0".
    if (event.limb != kNoLimb) line += " " + std::to_string(event.limb);
    if (event.other != kNoLimb) line += ">" + std::to_string(event.other);
    // Only the two tried kinds print an outcome, so a Refused or Failed shows there and the other
    // lines stay free of it.
    if (event.kind == EventKind::ActionTried || event.kind == EventKind::StepTried) {
        line += std::string(" ") + kOutcomes[static_cast<int>(event.outcome)];
    }
    if (!event.text.empty()) line += " '" + event.text + "'";
    // Time is printed only when some was charged. The Grab out of reach therefore ends at its
    // reason, while the refused Resist ends in 3.
    if (event.timeCharged != 0) line += " " + std::to_string(event.timeCharged);
    return line;
}

// Keeps the order of the events, so comparing the lists also catches an event that is missing,
// extra or out of place.
std::vector<std::string> toldAll(const PassEvents& events) {
    std::vector<std::string> lines;
    for (const PassEvent& event : events) lines.push_back(told(event));
    return lines;
}

// A refused action tells why and what it cost; the Player's message goes to the log.
TEST(PassEvents, ARefusedActionTellsWhyAndWhatItCost) {
    struct RefusedCase {
        const char* label;
        Position setup;
        int key;
        std::vector<std::string> expected;
    };
    const RefusedCase cases[] = {
        {"a grab out of reach",
         enemyAway,
         '1',
         {"Player ActionTried Grab 8>0 Refused 'out of reach'",
          "Player Said 'Not in range of target!'"}},
        {"a resist with nothing gripping still costs its time",
         asStarted,
         '9',
         {"Player ActionTried Resist 8>0 Refused 'nothing grips this limb' 3",
          "Player Said 'Can't resist on at limb because it's not being grabbed by anything!'"}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        Game game;
        startPosition(game);
        c.setup(game);
        game.selectionState = SelectionState::ChooseAction;
        EXPECT_EQ(toldAll(runPass(game, c.key).events), c.expected);
    }
}

// The Enemy's turn tells each thing it does, and the turn end each flag it puts back: here the
// Enemy's Neck holds the Player's Core down (hold-down roll 56, contest 36), then it hesitates.
TEST(PassEvents, TheEnemysTurnTellsEachThingItDoes) {
    Game game;
    startPosition(game);
    grippedBy(game, Neck, Core);
    // 0 means braced. The Player's brace is set up here so that the turn end has a flag to put
    // back, which gives the "BraceEnded 8" line.
    own(game, RightHand).unbraced = 0;
    game.selectionState = SelectionState::ChooseAction;
    // The refused Resist still charges 3, and 9 + 3 is enough to end the turn and let the Enemy
    // act in this pass.
    game.currentTurn = 9;
    // In order: tiring, the hold-down try at 56, its contest at 36, the lift, and the mode roll,
    // whose 0 makes the Enemy hesitate. The pick of 0 takes the Neck, the only limb gripping.
    dice::scriptRolls(game.dice, {0, 56, 36, 0, 0});
    dice::scriptPicks(game.dice, {0});
    const PassReport report = runPass(game, '9');
    EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
    // The Enemy acts before the flags are put back, and its message comes after TurnEnded. The
    // hold and brace it has just begun have no ending line here: they outlast this turn end, and
    // only the Player's older brace is cleared.
    EXPECT_EQ(toldAll(report.events),
              (std::vector<std::string>{
                  "Player ActionTried Resist 8>0 Refused 'nothing grips this limb' 3",
                  "Player Said 'Can't resist on at limb because it's not being grabbed by "
                  "anything!'",
                  "Enemy HoldBegun 6>0",
                  "Enemy BraceBegun 6>0",
                  "Enemy ActionTried HoldDownLimb 6>0 Succeeded",
                  "Enemy Waited 'hesitated'",
                  "Player BraceEnded 8",
                  "Player TurnEnded",
                  "Enemy Said 'Enemy hesitated too much'",
              }));
    EXPECT_TRUE(report.turnEnded());
    dice::clearScript(game.dice);
}

}  // namespace
}  // namespace pinfall::test
