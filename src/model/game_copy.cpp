// Copying a Game field by field, its pointers moved over to the copy.
#include "model/game_copy.h"

#include <cstddef>
#include <utility>

namespace pinfall {
namespace {

// Both wrestlers of one game, or of a copy.
struct Pair {
    const Wrestler& player;
    const Wrestler& enemy;
};
struct TargetPair {
    Wrestler& player;
    Wrestler& enemy;
};

// Where a limb of `from`'s wrestlers lies in `to`'s; null stays null.
Limb* sameLimbIn(const Pair& from, const TargetPair& to, const Limb* limb) {
    if (limb == nullptr) return nullptr;
    for (const auto& [source, target] :
         {std::pair<const Wrestler*, Wrestler*>{&from.player, &to.player},
          std::pair<const Wrestler*, Wrestler*>{&from.enemy, &to.enemy}}) {
        // The offset into the source's limbs is reused as the index in the target: a grip on the
        // enemy's Neck, index 6, becomes index 6 of the copied enemy. A pointer into neither
        // wrestler ends as null.
        const Limb* first = source->limbs.data();
        if (limb >= first && limb < first + source->limbs.size()) {
            return &target->limbs[static_cast<std::size_t>(limb - first)];
        }
    }
    return nullptr;
}

// Matches by address, so a null opponent or one outside the pair gives null.
Wrestler* sameWrestlerIn(const Pair& from, const TargetPair& to, const Wrestler* wrestler) {
    if (wrestler == &from.player) return &to.player;
    if (wrestler == &from.enemy) return &to.enemy;
    return nullptr;
}

// Both pairs are needed because a wrestler's grips and aims can point into the other one. The
// events pointer is not assigned, so the target goes on reporting to the list it already had.
void copyWrestler(const Pair& from, const TargetPair& to, const Wrestler& source,
                  Wrestler& target) {
    target.x = source.x;
    target.y = source.y;
    target.cell = source.cell;
    target.limbs = source.limbs;
    // The assignment above brought the source's attachedTo pointers along; until they are moved
    // over here, the copy's grips point into the source's limbs.
    for (Limb& limb : target.limbs) limb.attachedTo = sameLimbIn(from, to, limb.attachedTo);
    target.opponent = sameWrestlerIn(from, to, source.opponent);
    target.target = sameLimbIn(from, to, source.target);
    target.usingLimb = sameLimbIn(from, to, source.usingLimb);
    target.selectedAction = source.selectedAction;
    target.message = source.message;
    target.name = source.name;
    target.groups = source.groups;
    target.actionRules = source.actionRules;
    target.aiMode = source.aiMode;
    // A target used before may still hold pairs, and push_back only adds.
    target.gripPairs.clear();
    for (const GripPair& pair : source.gripPairs) {
        target.gripPairs.push_back(
            {sameLimbIn(from, to, pair.enemyLimb), sameLimbIn(from, to, pair.playerLimb)});
    }
    target.isComputer = source.isComputer;
    target.upgradePoints = source.upgradePoints;
}

}  // namespace

void copyWrestlers(const Wrestler& player, const Wrestler& enemy, Wrestler& toPlayer,
                   Wrestler& toEnemy) {
    const Pair from{player, enemy};
    const TargetPair to{toPlayer, toEnemy};
    copyWrestler(from, to, player, toPlayer);
    copyWrestler(from, to, enemy, toEnemy);
}

void copyGame(const Game& from, Game& to) {
    // Onto itself, copyWrestler would clear gripPairs before reading them, and the pairs would be
    // lost.
    if (&from == &to) return;
    copyWrestlers(from.player, from.enemy, to.player, to.enemy);
    to.mat = from.mat;
    to.gameScreen = from.gameScreen;
    to.selectionState = from.selectionState;
    to.currentTurn = from.currentTurn;
    to.turnMax = from.turnMax;
    to.enemyPinCount = from.enemyPinCount;
    to.playerPinCount = from.playerPinCount;
    to.enemyLevel = from.enemyLevel;
    to.tournamentWins = from.tournamentWins;
    to.tournamentsWon = from.tournamentsWon;
    to.quitRequested = from.quitRequested;
    to.lastKey = from.lastKey;
    to.opponentLevel = from.opponentLevel;
    to.opponent = from.opponent;
    to.messageLog = from.messageLog;
    to.lastTurn = from.lastTurn;
    // Includes the place in the rand sequence and the scripted values left, so the next rolls
    // match. Unscripted picks match only under a fixed seed.
    to.dice = from.dice;
}

}  // namespace pinfall
