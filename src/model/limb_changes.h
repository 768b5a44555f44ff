// The changes a wrestler's limbs go through during a match (a posture, a grip, a hold, a brace),
// each made in one place that also tells the pass about it (model/pass_event.h): a change that
// changes nothing tells nothing.
#pragma once

#include "model/pass_event.h"
#include "model/wrestler.h"

namespace pinfall {

inline Side sideOf(const Wrestler& wrestler) {
    return wrestler.isComputer ? Side::Enemy : Side::Player;
}

inline Posture postureOf(const Limb& limb) {
    return {limb.elevation, limb.facing, limb.bend};
}

// Adds `event`, told on behalf of `wrestler`, to the pass the wrestler belongs to, if any.
void noteEvent(const Wrestler& wrestler, PassEvent event);

void setPosture(Wrestler& wrestler, Limb& limb, Posture posture);

// `limb` grips `target` from now on (none: it lets go, for `cause`). A limb that lets go of one
// limb to grip another tells both.
void setGrip(Wrestler& wrestler, Limb& limb, Limb* target, Cause cause);

// `held`, a limb of the holder's opponent, is held down by `holding` (a limb of the holder), or is
// no longer held down (`holding` is then none).
void holdDown(Wrestler& holder, Limb& holding, Limb& held);
void endHold(Wrestler& holder, Limb& held);

void setBraced(Wrestler& wrestler, Limb& limb, bool braced);

}  // namespace pinfall
