// The headless bout driver: a scripted player that presses keys as a person would, through the
// same runPass a terminal key goes through.
#include "scripted/bout_driver.h"

#include <ostream>
#include <sstream>

#include "actions/selection.h"
#include "mat/mat.h"
#include "model/dice.h"
#include "model/keys.h"
#include "opponent/lookahead.h"
#include "rules/progression.h"

namespace pinfall::test {
namespace {

// The key of each action in the action list, in PlayerAction order.
constexpr char kActionKeys[kPlayerActionCount + 1] = "1234567890-";

int limbKey(int id) {
    return limbLabel(id)[0];
}

int actionKey(PlayerAction action) {
    return kActionKeys[static_cast<int>(action)];
}

// Inside `list`, `inListKey`; in the main choice the key that opens `list`; elsewhere Escape.
int keyInList(SelectionState state, SelectionState list, int openKey, int inListKey) {
    if (state == list) return inListKey;
    return state == SelectionState::MainChoice ? openKey : keys::Escape;
}

// The next key toward running `action` with the own limb `usingId` at the Enemy's `targetId`
// (kNoLimb: any target will do).
int keyToward(const Game& game, PlayerAction action, int usingId, int targetId) {
    const Wrestler& player = game.player;
    const SelectionState state = game.selectionState;
    if (targetId != kNoLimb && player.target != &game.enemy.limb(targetId)) {
        return keyInList(state, SelectionState::ChooseBodyTarget, '1', limbKey(targetId));
    }
    if (player.usingLimb != &player.limb(usingId)) {
        return keyInList(state, SelectionState::ChooseBodyPart, '2', limbKey(usingId));
    }
    return keyInList(state, SelectionState::ChooseAction, '3', actionKey(action));
}

int stepToward(const Wrestler& player, const Wrestler& enemy) {
    if (enemy.x < player.x) return keys::Left;
    if (enemy.x > player.x) return keys::Right;
    return enemy.y < player.y ? keys::Up : keys::Down;
}

int keyOutOfReach(const Game& game) {
    const Wrestler& player = game.player;
    const Limb* lying = lyingLimb(player);
    if (lying == nullptr) return stepToward(player, game.enemy);
    // The Core, Back and Hips have rules against lifting them; wait for the Enemy to come instead.
    if (lying->id == Core || lying->id == Back || lying->id == Hips) {
        return keyToward(game, PlayerAction::Twist, RightHand, kNoLimb);
    }
    return keyToward(game, PlayerAction::LiftUp, lying->id, kNoLimb);
}

int pinKey(const Game& game) {
    const Wrestler& player = game.player;
    if (!inReach(player, game.enemy)) return keyOutOfReach(game);
    const Limb& hand = player.limb(RightHand);
    const Limb& back = game.enemy.limb(Back);
    PlayerAction action = PlayerAction::HoldDownLimb;
    if (hand.attachedTo == nullptr) {
        // The Right Hand may only grab while its arm faces forwards.
        const bool armBack = player.limb(RightArm).facing == Facing::Back;
        action = armBack ? PlayerAction::PushForward : PlayerAction::Grab;
    } else if (hand.attachedTo != &back) {
        action = PlayerAction::Release;
    } else if (back.elevation == Elevation::InAir) {
        action = PlayerAction::PressDown;
    } else if (back.bend == Bend::Up) {
        action = PlayerAction::Twist;
    }
    return keyToward(game, action, RightHand, Back);
}

// Between matches both styles take the upgrades (all on the Right Hand) and go on wrestling.
int screenKey(const Game& game) {
    switch (game.gameScreen) {
        case GameScreen::MatchWon:
            return '1';
        case GameScreen::Upgrade:
            return game.player.upgradePoints >= 1 ? limbKey(RightHand) : keys::Escape;
        default:
            return '1';  // title menu, sleep, a lost match, a won tournament
    }
}

}  // namespace

void startSeededGame(Game& game, std::uint32_t seed) {
    dice::clearScript(game.dice);
    dice::seedFixed(game.dice, seed);
    startUp(game);
}

int nextStrategicKey(const Game& game) {
    return game.gameScreen == GameScreen::Match ? pinKey(game) : screenKey(game);
}

int nextPassiveKey(const Game& game) {
    if (game.gameScreen != GameScreen::Match) return screenKey(game);
    return keyToward(game, PlayerAction::HoldDownLimb, RightHand, kNoLimb);
}

int nextCoachKey(const Game& game) {
    if (game.gameScreen != GameScreen::Match) return screenKey(game);
    if (!inReach(game.player, game.enemy) && lyingLimb(game.player) == nullptr) {
        return stepToward(game.player, game.enemy);
    }
    const std::vector<PlannedMove> line = bestLine(
        game.player, game.enemy, Side::Player, game.turnMax - game.currentTurn, kCoachLimits, 1);
    if (line.empty()) return nextPassiveKey(game);
    const Move& move = line.front().move;
    return keyToward(game, move.action, move.own, move.other);
}

int nextKey(const Game& game, BoutStyle style) {
    switch (style) {
        case BoutStyle::Pin:
            return nextStrategicKey(game);
        case BoutStyle::Passive:
            return nextPassiveKey(game);
        case BoutStyle::Coach:
            return nextCoachKey(game);
    }
    return nextPassiveKey(game);
}

std::string transcriptLine(const Game& game, int key) {
    const Wrestler& player = game.player;
    const Wrestler& enemy = game.enemy;
    std::ostringstream line;
    line << "key=" << key << " screen=" << game.gameScreen << " turn=" << game.currentTurn << "/"
         << game.turnMax << " pins=" << game.enemyPinCount << ":" << game.playerPinCount
         << " player=" << player.x << "," << player.y << " enemy=" << enemy.x << "," << enemy.y
         << " mode=" << static_cast<int>(enemy.aiMode) << " | " << player.message << " | "
         << enemy.message;
    return line.str();
}

void playKeys(Game& game, int count, BoutStyle style, std::ostream* transcript) {
    for (int played = 0; played < count; ++played) {
        const int key = nextKey(game, style);
        runPass(game, key);
        if (transcript != nullptr) *transcript << transcriptLine(game, key) << "\n";
    }
}

int playUntil(Game& game, const std::function<bool(const Game&)>& done, int maxKeys,
              BoutStyle style, std::ostream* transcript) {
    for (int played = 1; played <= maxKeys; ++played) {
        playKeys(game, 1, style, transcript);
        if (done(game)) return played;
    }
    return -1;
}

int playToMatchEnd(Game& game, int maxKeys, BoutStyle style, std::ostream* transcript) {
    bool inMatch = game.gameScreen == GameScreen::Match;
    auto decided = [&inMatch](const Game& now) {
        if (now.gameScreen == GameScreen::Match) inMatch = true;
        return inMatch && now.gameScreen != GameScreen::Match;
    };
    return playUntil(game, decided, maxKeys, style, transcript);
}

}  // namespace pinfall::test
