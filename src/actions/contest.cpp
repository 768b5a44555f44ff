// Contest roll, percentage roll, legality check and limb searches.
#include "actions/contest.h"

#include "model/dice.h"

namespace pinfall {

int contestRoll(Limb& actor, const Limb& opposing) {
    int bracePenalty = 0;
    if (opposing.unbraced == 0) {
        actor.fatigue += 1;
        bracePenalty = kBracePenalty;
    }
    const int heldPenalty = actor.heldDown ? kHeldPenalty : 0;
    const int p = dice::below(100);
    return actor.power - opposing.power - actor.fatigue + opposing.fatigue + p - bracePenalty -
           heldPenalty;
}

int percentRoll() { return dice::below(100); }

bool checkActionRules(Wrestler&, Limb&) { return true; }

Limb* findGripOn(const Limb& limb, Wrestler& wrestler) {
    for (Limb& candidate : wrestler.limbs) {
        if (candidate.attachedTo != nullptr && candidate.attachedTo->id == limb.id) return &candidate;
    }
    return nullptr;
}

void grippingLimbs(std::vector<Limb*>& list, Wrestler& wrestler) {
    for (Limb& limb : wrestler.limbs) {
        if (limb.attachedTo != nullptr) list.push_back(&limb);
    }
}

void allLimbs(std::vector<Limb*>& list, Wrestler& wrestler) {
    for (Limb& limb : wrestler.limbs) list.push_back(&limb);
}

}  // namespace pinfall
