// The strong Enemy's turn.
#include "opponent/strong_turn.h"

#include <algorithm>

#include "actions/perform.h"
#include "mat/mat.h"
#include "mat/step.h"
#include "opponent/enemy_ai.h"
#include "opponent/enemy_turn.h"
#include "opponent/movement.h"

namespace pinfall {
namespace {

constexpr int kDeeperFromLevel = 3;
constexpr int kDeepestFromLevel = 7;
constexpr std::size_t kBaseBudget = 1500;
constexpr std::size_t kBudgetPerLevel = 500;
constexpr int kSurestLevel = 6;
constexpr int kSlipPerLevel = 8;

// Plays the move for the Enemy: like the classic one, it takes the limbs of a grab as its own limb
// in use and its target.
void playMove(Wrestler& enemy, Wrestler& player, Dice& dice, int& clock, const Move& move) {
    Limb& own = enemy.limb(move.own);
    Limb* other = move.other == kNoLimb ? nullptr : &player.limb(move.other);
    if (move.action == PlayerAction::Grab) {
        enemy.usingLimb = &own;
        enemy.target = other;
    }
    perform(Bout{player, enemy, dice, &clock}, Side::Enemy, move.action, {&own, other});
}

// The turn's moves, each the best the look-ahead finds, or now and then the second best below the
// level where it no longer errs.
void playStrongTurn(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice, int level) {
    takeStock(enemy, player, mat, dice);  // the one-turn flags are put back as in every Enemy turn
    int clock = 0;
    if (!inReach(enemy, player)) {
        approachPlayer(enemy, player, mat);
        clock += kStepCost;
    }
    const SearchLimits limits = strongLimits(level);
    std::size_t budgetLeft = limits.budget;
    const int slip = strongSlipPercent(level);
    for (int moves = 0; moves < kMostStrongMoves && clock < kStrongTurnTime; ++moves) {
        const SearchResult found =
            searchBestMove(player, enemy, Side::Enemy, kStrongTurnTime - clock,
                           {limits.depth, budgetLeft / 2 + 1});
        budgetLeft -= std::min(budgetLeft, found.tried);
        if (!found.best) break;
        Move move = *found.best;
        if (slip > 0 && percentRoll(dice) < slip && found.runnerUp) move = *found.runnerUp;
        playMove(enemy, player, dice, clock, move);
    }
    if (enemy.message.empty()) noteEnemyWait(enemy, "biding its time");
}

}  // namespace

SearchLimits strongLimits(int level) {
    const int depth = 1 + int{level >= kDeeperFromLevel} + int{level >= kDeepestFromLevel};
    const std::size_t levels = static_cast<std::size_t>(std::max(level, 1));
    return SearchLimits{depth, kBaseBudget + kBudgetPerLevel * levels};
}

int strongSlipPercent(int level) {
    return std::max(0, (kSurestLevel - level) * kSlipPerLevel);
}

bool runStrongEnemyTurn(Wrestler& enemy, Wrestler& player, const Mat& mat, Dice& dice, int level) {
    return turnSpoke(enemy, [&] { playStrongTurn(enemy, player, mat, dice, level); });
}

}  // namespace pinfall
