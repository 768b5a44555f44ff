// Limb changes that tell the pass.
#include "model/limb_changes.h"

#include <utility>

namespace pinfall {
namespace {

int gripOf(const Limb& limb) {
    return limb.attachedTo == nullptr ? kNoLimb : limb.attachedTo->id;
}

// Leaves side unset, because noteEvent fills it in.
PassEvent limbEvent(EventKind kind, const Limb& limb, int other) {
    PassEvent event;
    event.kind = kind;
    event.limb = limb.id;
    event.other = other;
    return event;
}

}  // namespace

// With no event list the event is dropped, but the caller's change to the limb stands.
void noteEvent(const Wrestler& wrestler, PassEvent event) {
    if (wrestler.events == nullptr) return;
    event.side = sideOf(wrestler);
    wrestler.events->push_back(std::move(event));
}

void setPosture(Wrestler& wrestler, Limb& limb, Posture posture) {
    const Posture before = postureOf(limb);
    // All three axes are compared together, so a change on one is enough for an event, and that
    // event carries the whole posture before and after.
    if (before == posture) return;
    limb.elevation = posture.elevation;
    limb.facing = posture.facing;
    limb.bend = posture.bend;
    PassEvent event = limbEvent(EventKind::PostureChanged, limb, kNoLimb);
    event.before = before;
    event.after = posture;
    noteEvent(wrestler, std::move(event));
}

// A grip moved from Neck to Hips reports GripLost with other 6 and Cause::Replaced, then GripMade
// with other 7. The caller's cause is used only when target is null.
void setGrip(Wrestler& wrestler, Limb& limb, Limb* target, Cause cause) {
    if (limb.attachedTo == target) return;
    if (limb.attachedTo != nullptr) {
        // Must come before attachedTo is overwritten, as gripOf reads the old grip from it.
        PassEvent lost = limbEvent(EventKind::GripLost, limb, gripOf(limb));
        lost.cause = target == nullptr ? cause : Cause::Replaced;
        noteEvent(wrestler, std::move(lost));
    }
    limb.attachedTo = target;
    if (target != nullptr) noteEvent(wrestler, limbEvent(EventKind::GripMade, limb, target->id));
}

void holdDown(Wrestler& holder, Limb& holding, Limb& held) {
    // A limb already held down stays so without a second HoldBegun, whichever limb is holding.
    if (held.heldDown != 0) return;
    held.heldDown = 1;
    noteEvent(holder, limbEvent(EventKind::HoldBegun, holding, held.id));
}

void endHold(Wrestler& holder, Limb& held) {
    if (held.heldDown == 0) return;
    held.heldDown = 0;
    // Built by hand because only the held limb is known here, not the one that held it.
    PassEvent event;
    event.kind = EventKind::HoldEnded;
    event.other = held.id;
    event.cause = Cause::TurnOver;
    noteEvent(holder, std::move(event));
}

void setBraced(Wrestler& wrestler, Limb& limb, bool braced) {
    // The stored flag is the inverse of the argument: braced is kept as 0.
    const std::uint8_t unbraced = braced ? 0 : 1;
    if (limb.unbraced == unbraced) return;
    limb.unbraced = unbraced;
    noteEvent(wrestler, limbEvent(braced ? EventKind::BraceBegun : EventKind::BraceEnded, limb,
                                  gripOf(limb)));
}

}  // namespace pinfall
