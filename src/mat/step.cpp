// The Player's steps: refused while lying on the mat, contested while the Enemy holds on, stopped
// by the wall.
#include "mat/step.h"

#include <array>

#include "mat/mat.h"
#include "model/dice.h"
#include "model/limb_changes.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {
namespace {

struct StepFacts {
    int dx;
    int dy;
    const char* MessageTexts::*message;
};

// In StepDirection order.
constexpr std::array<StepFacts, 4> kSteps{{
    {-1, 0, &MessageTexts::movedLeft},
    {1, 0, &MessageTexts::movedRight},
    {0, 1, &MessageTexts::movedBack},
    {0, -1, &MessageTexts::movedForwards},
}};

constexpr int kBreakFreeAbove = 30;

bool isHeld(const Wrestler& held, const Wrestler& holder) {
    for (const Limb& grip : holder.limbs) {
        for (const Limb& limb : held.limbs) {
            if (grip.attachedTo == &limb) return true;
        }
    }
    return false;
}

struct StepTry {
    ActionOutcome outcome;
    const char* reason;  // why it was refused
};

StepTry tryStep(Game& game, StepDirection direction) {
    Wrestler& player = game.player;
    if (const Limb* lying = lyingLimb(player)) {
        player.message = fillPlace(kMessageTexts.cannotStepOverLyingLimb, "limb", lying->name);
        return {ActionOutcome::Refused, "lying on the mat"};
    }
    const bool held = isHeld(player, game.enemy);
    if (held && percentRoll(game.dice) <= kBreakFreeAbove) {
        player.message = kMessageTexts.stuckInGrip;
        return {ActionOutcome::Failed, ""};
    }
    const StepFacts& step = kSteps[static_cast<std::size_t>(direction)];
    if (!isFloor(game.mat, cellBeside(player, step.dx, step.dy))) {
        // A held Player who won the roll has still not moved, so the text must not claim a move.
        if (!held) return {ActionOutcome::None, "the wall"};
        player.message = kMessageTexts.wallStoppedBreakFree;
        return {ActionOutcome::Refused, "the wall"};
    }
    moveBy(player, step.dx, step.dy);
    player.message = kMessageTexts.*step.message;
    game.currentTurn += kStepCost;
    return {ActionOutcome::Succeeded, ""};
}

}  // namespace

ActionOutcome stepPlayer(Game& game, StepDirection direction) {
    const int cellBefore = game.player.cell;
    const int turnBefore = game.currentTurn;
    const StepTry step = tryStep(game, direction);
    PassEvent event;
    event.kind = EventKind::StepTried;
    event.outcome = step.outcome;
    event.text = step.reason;
    event.timeCharged = game.currentTurn - turnBefore;
    event.from = cellBefore;
    event.to = game.player.cell;
    noteEvent(game.player, std::move(event));
    return step.outcome;
}

}  // namespace pinfall
