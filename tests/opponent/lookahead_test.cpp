// The look-ahead on small positions whose best move is known by hand, from either side and at
// every depth, and the strong Enemy's turn that plays what it finds.
#include "opponent/lookahead.h"

#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "opponent/strong_turn.h"
#include "rules/turn_clock.h"
#include "run/digest.h"

namespace pinfall::test {
namespace {

using LookAhead = EnemyFixture;

// The attacker's Right Hand grips the defender's Back, which a press down has left on the mat.
void gripBackOnMat(Wrestler& attacker, Wrestler& defender) {
    attacker.limb(RightHand).attachedTo = &defender.limb(Back);
    for (int id : {Core, Back, Hips}) defender.limb(id).elevation = Elevation::OnMat;
}

struct KnownBest {
    const char* name;
    Side side;  // who moves
    int depth;
    Move best;
};

Move bestOf(Game& game, Side side, int depth) {
    const SearchResult found =
        searchBestMove(game.player, game.enemy, side, kStrongTurnTime, {depth, 4000});
    EXPECT_TRUE(found.best);
    return found.best.value_or(Move{});
}

Wrestler& mover(Game& game, Side side) {
    return side == Side::Player ? game.player : game.enemy;
}
Wrestler& waiter(Game& game, Side side) {
    return side == Side::Player ? game.enemy : game.player;
}

// A twist of the gripped Back pins it; the Player's wrench does too, and rolls better (51 in a
// hundred against 31), which the Enemy's way does not have.
TEST_F(LookAhead, TakesThePinOneMoveAway) {
    const std::vector<KnownBest> cases{
        {"Enemy, one move", Side::Enemy, 1, {PlayerAction::Twist, RightHand, Back}},
        {"Enemy, three moves", Side::Enemy, 3, {PlayerAction::Twist, RightHand, Back}},
        {"Player, one move", Side::Player, 1, {PlayerAction::WrenchBackwards, RightHand, Back}},
        {"Player, three moves", Side::Player, 3, {PlayerAction::WrenchBackwards, RightHand, Back}},
    };
    for (const KnownBest& c : cases) {
        Game game;
        startUp(game);
        buildEnemy(game.enemy, game.player, 0, game.dice);
        gripBackOnMat(mover(game, c.side), waiter(game, c.side));
        EXPECT_EQ(bestOf(game, c.side, c.depth), c.best) << c.name;
    }
}

// Pinned, with the opponent's grip on the Back: the first move takes the Back out of the pin,
// before anything else, the shaking off of the grip included. The Enemy turns it up, which needs no
// roll; the Player may also lift it or push its Core forward, which need none either.
TEST_F(LookAhead, AnswersThePinOfItsOwnBackFirst) {
    const std::vector<KnownBest> cases{
        {"Enemy, one move", Side::Enemy, 1, {PlayerAction::Twist, Back, kNoLimb}},
        {"Enemy, three moves", Side::Enemy, 3, {PlayerAction::Twist, Back, kNoLimb}},
        {"Player, one move", Side::Player, 1, {}},
        {"Player, three moves", Side::Player, 3, {}},
    };
    for (const KnownBest& c : cases) {
        Game game;
        startUp(game);
        buildEnemy(game.enemy, game.player, 0, game.dice);
        Wrestler& threatened = mover(game, c.side);
        gripBackOnMat(waiter(game, c.side), threatened);
        for (int id : {Core, Back, Hips}) threatened.limb(id).bend = Bend::Down;
        const std::vector<PlannedMove> line =
            bestLine(game.player, game.enemy, c.side, kStrongTurnTime, {c.depth, 4000}, 1);
        ASSERT_EQ(line.size(), 1u) << c.name;
        EXPECT_EQ(line.front().aim, Aim::Unpin) << c.name;
        EXPECT_EQ(line.front().percent, 100) << c.name;
        if (c.side == Side::Enemy) {
            EXPECT_EQ(line.front().move, c.best) << c.name;
        }
    }
}

TEST_F(LookAhead, ChangesNothingAndDrawsNoDice) {
    gripBackOnMat(enemy(), player());
    gripBackOnMat(player(), enemy());
    const std::string before = stateText(game);
    const SearchResult first = searchBestMove(player(), enemy(), Side::Enemy, 10, {3, 3000});
    const std::vector<PlannedMove> line =
        bestLine(player(), enemy(), Side::Player, 10, kCoachLimits, 3);
    EXPECT_EQ(stateText(game), before);
    EXPECT_EQ(dice::rollsDrawn(game.dice), 0u);
    EXPECT_TRUE(game.events.empty());
    // The same position, the same answer.
    const SearchResult again = searchBestMove(player(), enemy(), Side::Enemy, 10, {3, 3000});
    EXPECT_EQ(again.best, first.best);
    EXPECT_EQ(again.tried, first.tried);
    EXPECT_FALSE(line.empty());
}

TEST_F(LookAhead, StaysWithinItsBudget) {
    for (const std::size_t budget : {std::size_t{1}, std::size_t{200}, std::size_t{2000}}) {
        const SearchResult found = searchBestMove(player(), enemy(), Side::Enemy, 10, {4, budget});
        // Every move of the position is still tried once, however small the budget.
        EXPECT_LE(found.tried, budget + 40) << budget;
        EXPECT_TRUE(found.best) << budget;
    }
}

// The coach's line names the odds it weighs and what each move is for.
TEST_F(LookAhead, TheBestLineSaysWhatEachMoveIsFor) {
    gripBackOnMat(player(), enemy());
    const std::vector<PlannedMove> line =
        bestLine(player(), enemy(), Side::Player, 10, kCoachLimits, 3);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front().move, (Move{PlayerAction::WrenchBackwards, RightHand, Back}));
    EXPECT_EQ(line.front().percent, 51);
    EXPECT_EQ(line.front().aim, Aim::Pin);
}

// The strong Enemy plays the twist it found through perform, drawing its roll from the game's
// dice, and goes on while its turn has time.
TEST_F(LookAhead, TheStrongTurnPlaysWhatItFinds) {
    gripBackOnMat(enemy(), player());
    dice::scriptRolls(game.dice, {0});  // the twist's contest: won
    game.opponent = Opponent::Strong;
    game.opponentLevel = 11;
    passTurnToEnemy(game);
    const PassEvent* tried = findEvent(game.events, EventKind::ActionTried);
    ASSERT_NE(tried, nullptr);
    EXPECT_EQ(tried->side, Side::Enemy);
    EXPECT_EQ(tried->action, PlayerAction::Twist);
    EXPECT_EQ(tried->limb, RightHand);
    EXPECT_EQ(tried->outcome, ActionOutcome::Succeeded);
    EXPECT_TRUE(isPinned(player()));
    int moves = 0;
    for (const PassEvent& event : game.events) {
        moves += int{event.kind == EventKind::ActionTried && event.side == Side::Enemy};
    }
    EXPECT_LE(moves, kMostStrongMoves);
}

}  // namespace
}  // namespace pinfall::test
