// The message log: which passes of a match note a message, on whose side, newest first, and its
// bound.
#include "game/message_log.h"

#include <gtest/gtest.h>

#include "actions/action_fixture.h"
#include "model/dice.h"
#include "model/keys.h"
#include "opponent/enemy_ai.h"

namespace pinfall {
namespace {

using Side = MessageSide;

struct Logged {
    Side side;
    std::string text;
    bool operator==(const Logged&) const = default;
};

void PrintTo(const Logged& logged, std::ostream* os) {
    *os << (logged.side == Side::Player ? "Player: " : "Enemy: ") << logged.text;
}

class MessageLogTest : public ::testing::Test {
  protected:
    Game game;
    void SetUp() override { test::startPosition(game); }
    void TearDown() override { dice::clearScript(game.dice); }
    void press(std::initializer_list<int> keys) {
        for (int key : keys) runPass(game, key);
    }
    std::vector<Logged> newest(std::size_t count = kMessageLogCapacity) {
        std::vector<Logged> logged;
        for (const LoggedMessage& message : newestMessages(game.messageLog, count)) {
            logged.push_back({message.side, message.text});
        }
        return logged;
    }
};

TEST_F(MessageLogTest, ActionsStepsAndTheEnemysTurnNewestFirst) {
    press({'3', keys::Escape, '3'});  // selections write nothing
    EXPECT_TRUE(newest().empty());

    dice::scriptRolls(game.dice, {0});  // the Grab's roll wins; the rules then refuse it
    press({'1'});
    dice::scriptRolls(game.dice, {0});
    press({'1'});       // the same refusal again is a new message: an action ran
    press({'4', '='});  // '=' runs nothing in the action list
    const std::string refused = "Can't do action Right Arm is Back";
    const std::string pushed = "You pushed your Right Hand forward";
    EXPECT_EQ(newest(),
              (std::vector<Logged>{
                  {Side::Player, pushed}, {Side::Player, refused}, {Side::Player, refused}}));

    // The step ends the turn (6 + 10 spent), and the Enemy answers in the same pass.
    dice::seedFixed(game.dice, 7);
    const std::string enemyBefore = game.enemy.message;
    press({keys::Down});
    ASSERT_NE(game.enemy.message, enemyBefore);
    EXPECT_EQ(newest(3), (std::vector<Logged>{{Side::Enemy, game.enemy.message},
                                              {Side::Player, "You moved back"},
                                              {Side::Player, pushed}}));
}

TEST_F(MessageLogTest, UnchangedTextWithoutAnActionOrAStepIsNotLogged) {
    game.player.message = "You moved left";
    placeAt(game.player, 1, game.player.y);
    press({keys::Left});  // into the wall: no step, no new text
    EXPECT_TRUE(newest().empty());

    press({'2', '5', keys::Escape, '1', '7', '?'});  // selections and a key the match ignores
    EXPECT_TRUE(newest().empty());

    game.gameScreen = GameScreen::TitleMenu;
    game.player.message = "changed outside a match";
    press({'x'});
    EXPECT_TRUE(newest().empty());
}

TEST_F(MessageLogTest, TheWinIsLoggedAfterTheActionThatEndedTheTurn) {
    Limb& back = game.enemy.limb(Back);
    back.elevation = Elevation::OnMat;
    back.bend = Bend::Down;
    game.enemyPinCount = 2;
    game.currentTurn = 4;
    dice::seedFixed(game.dice, 3);
    press({'3', '4'});  // Push Forward costs 6: the turn ends with the Enemy pinned a third time
    ASSERT_EQ(game.gameScreen, GameScreen::MatchWon);
    std::vector<Logged> players;
    for (const Logged& logged : newest()) {
        if (logged.side == Side::Player) players.push_back(logged);
    }
    EXPECT_EQ(players, (std::vector<Logged>{{Side::Player, "You pinned your enemy!"},
                                            {Side::Player, "You pushed your Right Hand forward"}}));
}

// The log follows what each pass reports, not whether the text changed: the same text said in two
// passes running is there twice.
TEST_F(MessageLogTest, ATextSaidTwiceInARowIsListedTwice) {
    // Lying on the mat, every step is refused with the same words.
    game.player.limb(Back).elevation = Elevation::OnMat;
    press({keys::Left, keys::Right});
    const std::string refused = "You can't move over Back is on the mat";
    EXPECT_EQ(newest(), (std::vector<Logged>{{Side::Player, refused}, {Side::Player, refused}}));

    // Two turns running the Enemy hesitates: a Resist with nothing gripping costs 3 and says
    // why it can't be done; from 9 spent it ends the turn.
    game.player.limb(Back).elevation = Elevation::InAir;
    game.selectionState = SelectionState::ChooseAction;
    const std::string cannot =
        "Can't resist on at limb because it's not being grabbed by anything!";
    for (int turn = 0; turn < 2; ++turn) {
        game.currentTurn = 9;
        dice::scriptRolls(game.dice, {0, 0, 0, 0});
        press({'9'});
    }
    EXPECT_EQ(newest(4), (std::vector<Logged>{{Side::Enemy, "Enemy hesitated too much"},
                                              {Side::Player, cannot},
                                              {Side::Enemy, "Enemy hesitated too much"},
                                              {Side::Player, cannot}}));
}

TEST_F(MessageLogTest, AnEnemyTurnThatSaysNothingLogsNothing) {
    // In Control, gripping nothing, a mode roll above 30 goes back to Attack without a word.
    game.enemy.aiMode = AiMode::Control;
    game.enemy.message = "Enemy grabbed Core using Right Hand";
    game.selectionState = SelectionState::ChooseAction;
    game.currentTurn = 9;
    dice::scriptRolls(game.dice, {0, 0, 0, 31});
    press({'9'});
    EXPECT_EQ(game.enemy.message, "Enemy grabbed Core using Right Hand");
    EXPECT_EQ(newest(),
              (std::vector<Logged>{
                  {Side::Player,
                   "Can't resist on at limb because it's not being grabbed by anything!"}}));
}

TEST(MessageLogBound, KeepsTheNewestUpToItsCapacity) {
    MessageLog log;
    EXPECT_TRUE(newestMessages(log, 10).empty());
    const std::size_t total = kMessageLogCapacity + 5;
    for (std::size_t i = 0; i < total; ++i) {
        logMessage(log, i % 2 == 0 ? Side::Player : Side::Enemy, "m" + std::to_string(i));
    }
    EXPECT_EQ(log.entries.size(), kMessageLogCapacity);
    const std::vector<LoggedMessage> three = newestMessages(log, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].text, "m" + std::to_string(total - 1));
    EXPECT_EQ(three[0].side, Side::Player);
    EXPECT_EQ(three[2].text, "m" + std::to_string(total - 3));
    EXPECT_EQ(newestMessages(log, 100).back().text, "m5");  // the oldest kept
}

// A message said again is told apart by the match and the turn it was said in: a match counts from
// the key that starts it, a turn from the turn end before it.
TEST_F(MessageLogTest, EachMessageCarriesTheMatchAndTurnItWasSaidIn) {
    struct Stamped {
        Side side;
        int match;
        int turn;
        bool operator==(const Stamped&) const = default;
    };
    const auto stamps = [this] {
        std::vector<Stamped> stamped;
        for (const LoggedMessage& message : newestMessages(game.messageLog, kMessageLogCapacity))
            stamped.push_back({message.side, message.match, message.turn});
        return stamped;
    };
    const auto resistToTheTurnEnd = [this] {
        game.selectionState = SelectionState::ChooseAction;
        game.currentTurn = 9;
        dice::scriptRolls(game.dice, {0, 0, 0, 0});  // the Enemy hesitates
        press({'9'});
    };
    game.gameScreen = GameScreen::TitleMenu;
    press({'1'});
    resistToTheTurnEnd();
    resistToTheTurnEnd();
    EXPECT_EQ(
        stamps(),
        (std::vector<Stamped>{
            {Side::Enemy, 1, 2}, {Side::Player, 1, 2}, {Side::Enemy, 1, 1}, {Side::Player, 1, 1}}));

    game.gameScreen = GameScreen::Sleep;
    press({'1'});  // the night ends: the next match begins at its first turn
    resistToTheTurnEnd();
    EXPECT_EQ(stamps().front(), (Stamped{Side::Enemy, 2, 1}));
    EXPECT_EQ(stamps()[1], (Stamped{Side::Player, 2, 1}));
}

}  // namespace
}  // namespace pinfall
