// The effects of the action table, built on the shared changes of effects.h.
#include "actions/action_effects.h"

#include "actions/action_row.h"
#include "actions/effects.h"
#include "actions/fatigue_gains.h"
#include "model/limb_changes.h"

namespace pinfall {

// Only the grip and its fatigue change here. Spreading the own limb's posture is left to the row's
// way, which asks for it before this effect for the Player and after it for the Enemy.
void gripTarget(Deed& deed) {
    setGrip(deed.self, *deed.own, deed.other, Cause::None);
    deed.own->fatigue += kGripFatigue;
}

void pushTarget(Deed& deed) {
    pushLimb(deed.self, *deed.own, deed.opponent, *deed.other);
}

void letGo(Deed& deed) {
    setGrip(deed.self, *deed.own, nullptr, Cause::Released);
}

void moveLimb(Deed& deed) {
    Limb& own = *deed.own;
    if (own.attachedTo == nullptr) {
        turnFreeLimb(deed.row.action, deed.self, own);
        return;
    }
    // Stays null for a free limb, so a set value marks a move that took a gripped limb along.
    deed.carried = own.attachedTo;
    moveGrippedLimb(deed.row.action, deed.self, own, deed.opponent, *deed.carried);
}

void brace(Deed& deed) {
    setBraced(deed.self, *deed.own, true);
}

void removeGrip(Deed& deed) {
    setGrip(deed.opponent, *deed.against, nullptr, Cause::Removed);
}

// Needs an own limb that grips something, since the grip is dereferenced; the row's NotGripping
// condition covers this.
void holdGripped(Deed& deed) {
    holdDownGripped(deed.self, *deed.own, *deed.own->attachedTo);
}

}  // namespace pinfall
