// The effects both wrestlers share: a push, a hold down and the moves of a gripping limb.
#include "actions/effects.h"

#include <array>

#include "actions/fatigue_gains.h"
#include "mat/posture.h"
#include "model/limb_changes.h"

namespace pinfall {
namespace {

// Both markers are negative so that they can't be mistaken for the axis values 0 and 1 that the
// table below sets.
constexpr int kKeep = -1;
constexpr int kFlip = -2;

struct PostureChange {
    int elevation;
    int facing;
    int bend;
};

// One row of the move table. The two changes are the same except for Press Down, which bends a
// free limb but leaves the bend of gripping and gripped limbs alone.
struct LimbMove {
    PlayerAction move;
    int grippedFatigue;
    PostureChange gripped;  // applied to the gripped limb and to the gripping limb alike
    PostureChange free;     // applied to a limb that grips nothing
};

// clang-format off
constexpr std::array<LimbMove, 5> kLimbMoves{{
    // move, fatigue of the gripped limb, change when gripping, change when free
    {PlayerAction::PushForward, 1, {kKeep, 0, 0}, {kKeep, 0, 0}},
    {PlayerAction::WrenchBackwards, 2, {kKeep, 1, 1}, {kKeep, 1, 1}},
    {PlayerAction::LiftUp, 4, {1, kKeep, 0}, {1, kKeep, 0}},
    {PlayerAction::PressDown, 3, {0, kKeep, kKeep}, {0, kKeep, 1}},
    {PlayerAction::Twist, 5, {kKeep, kKeep, kFlip}, {kKeep, kKeep, kFlip}},
}};
// clang-format on

const LimbMove* findLimbMove(PlayerAction move) {
    for (const LimbMove& row : kLimbMoves) {
        if (row.move == move) return &row;
    }
    // Actions that are not moves, such as Grab, have no row; the callers then change nothing or
    // report 0.
    return nullptr;
}

template <typename Axis>
Axis changedAxis(Axis field, int change) {
    // The flip is tested first, since the cast is meant only for real axis values. Lift Up's {1,
    // kKeep, 0} thus sets elevation to 1, keeps the facing and sets bend to 0.
    if (change == kFlip) return flipPosture(field);
    return change == kKeep ? field : static_cast<Axis>(change);
}

void applyChange(Wrestler& wrestler, Limb& limb, const PostureChange& change) {
    setPosture(wrestler, limb,
               {changedAxis(limb.elevation, change.elevation),
                changedAxis(limb.facing, change.facing), changedAxis(limb.bend, change.bend)});
}

}  // namespace

// The pusher's limb keeps only its elevation, while the target keeps elevation and bend and just
// turns to face Back. Both postures are set before either one spreads through its body group.
void pushLimb(Wrestler& pusher, Limb& pushing, Wrestler& pushed, Limb& target) {
    setPosture(pusher, pushing, {pushing.elevation, Facing::Forwards, Bend::Up});
    setPosture(pushed, target, {target.elevation, Facing::Back, target.bend});
    target.fatigue += kPushedFatigue;
    propagatePosture(pusher, pushing);
    propagatePosture(pushed, target);
}

// Bracing the holding limb makes later contest rolls against it harder, with the brace penalty and
// extra fatigue for the roller. Both limbs tire, each by its own amount.
void holdDownGripped(Wrestler& holder, Limb& holding, Limb& held) {
    holdDown(holder, holding, held);
    setBraced(holder, holding, true);
    held.fatigue += kHeldDownFatigue;
    holding.fatigue += kHoldingFatigue;
}

// Both limbs get the same change, but a Twist flips each from its own bend, so limbs that started
// with opposite bends stay opposite. Only the gripped limb tires here, by 4 for Lift Up or 5 for
// Twist.
void moveGrippedLimb(PlayerAction move, Wrestler& mover, Limb& gripping, Wrestler& other,
                     Limb& gripped) {
    const LimbMove* row = findLimbMove(move);
    if (row == nullptr) return;
    applyChange(other, gripped, row->gripped);
    applyChange(mover, gripping, row->gripped);
    gripped.fatigue += row->grippedFatigue;
    propagatePosture(other, gripped);
    propagatePosture(mover, gripping);
}

// Adds no fatigue and doesn't spread the posture; the row's Spread decides whether and when the
// body group follows.
void turnFreeLimb(PlayerAction move, Wrestler& mover, Limb& limb) {
    const LimbMove* row = findLimbMove(move);
    if (row == nullptr) return;
    applyChange(mover, limb, row->free);
}

// Gives the fatigue moveGrippedLimb would add, without making the move.
int grippedFatigue(PlayerAction move) {
    const LimbMove* row = findLimbMove(move);
    return row == nullptr ? 0 : row->grippedFatigue;
}

}  // namespace pinfall
