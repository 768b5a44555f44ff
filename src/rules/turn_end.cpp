// The turn end and the rules after every key of a match.
#include "rules/turn_end.h"

#include <algorithm>
#include <utility>

#include "mat/mat.h"
#include "model/limb_changes.h"
#include "rules/progression.h"
#include "rules/turn_clock.h"

namespace pinfall {
namespace {

// Call it after winMatch or loseMatch: the side is read from the screen they set, MatchLost for
// the Enemy, MatchWon or TournamentWon for the Player.
void noteDecided(Game& game) {
    PassEvent decided;
    decided.kind = EventKind::MatchDecided;
    decided.side = game.gameScreen == GameScreen::MatchLost ? Side::Enemy : Side::Player;
    decided.from = screenNumber(GameScreen::Match);
    decided.to = screenNumber(game.gameScreen);
    game.events.push_back(std::move(decided));
    noteSaid(game.player);
}

}  // namespace

void noteSaid(const Wrestler& wrestler) {
    PassEvent said;
    said.kind = EventKind::Said;
    said.text = wrestler.message;
    noteEvent(wrestler, std::move(said));
}

EndedTurn endTurn(Game& game) {
    const TurnEnd end = checkTurnEnd(game);
    if (!end.ended) return {};
    EndedTurn ended;
    ended.ended = true;
    const bool decided = end.enemyPinnedOut || end.playerPinnedOut;
    // Copied before the result is applied, because winMatch sets enemyPinCount to 0 and EndedTurn
    // reports the counts that decided the match.
    const int enemyPins = game.enemyPinCount;
    const int playerPins = game.playerPinCount;
    // Both at once: the win is applied, then the loss overrides it.
    if (end.enemyPinnedOut) winMatch(game);
    if (end.playerPinnedOut) loseMatch(game);
    if (decided) {
        noteDecided(game);
        // The size is taken after noteDecided and before passTurnToEnemy, so it is the index of
        // the first event added from then on.
        ended.decided = EndedTurn::Decided{enemyPins, playerPins, game.events.size()};
    }
    ended.enemySpoke = passTurnToEnemy(game);
    if (ended.enemySpoke) noteSaid(game.enemy);
    return ended;
}

void applyPassRules(Game& game) {
    // Reach is measured once, before a grip is changed, so both wrestlers' grips drop on the same
    // answer.
    const bool outOfReach = !inReach(game.player, game.enemy);
    for (Limb& limb : game.player.limbs) {
        if (outOfReach) setGrip(game.player, limb, nullptr, Cause::OutOfReach);
        // A fatigue of 130 becomes 100 and one of -5 becomes 0; values between the bounds stay as
        // they are.
        if (limb.fatigue > kMostPlayerFatigue) limb.fatigue = kMostPlayerFatigue;
        if (limb.fatigue < 0) limb.fatigue = 0;
    }
    if (outOfReach) {
        for (Limb& limb : game.enemy.limbs) setGrip(game.enemy, limb, nullptr, Cause::OutOfReach);
    }
}

// Bounds the fatigue from above only, unlike the Player's in applyPassRules, which is also raised
// to 0.
void holdFatigue(Game& game) {
    for (Limb& limb : game.enemy.limbs) limb.fatigue = std::min(limb.fatigue, kMostFatigue);
}

}  // namespace pinfall
