// Contest roll, percentage roll, legality check and limb searches.
#include "actions/contest.h"

#include <utility>

#include "actions/fatigue_gains.h"
#include "actions/rule_check.h"
#include "mat/posture.h"
#include "model/dice.h"
#include "model/limb_changes.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {

// A limb is braced while its unbraced count is 0. For example, power 50 against 40, fatigue 10
// against 5 and a braced opposing limb give 50 - 40 - 11 + 5 - 15 = -11; an actor that is held
// down loses another 20.
std::int64_t contestOffset(const Limb& actor, const Limb& opposing) {
    const bool braced = opposing.unbraced == 0;
    const FatigueCount actorFatigue = actor.fatigue + (braced ? kBracedRollFatigue : 0);
    const int bracePenalty = braced ? kBracePenalty : 0;
    const int heldPenalty = actor.heldDown ? kHeldPenalty : 0;
    return actor.power - opposing.power - actorFatigue + opposing.fatigue - bracePenalty -
           heldPenalty;
}

std::int64_t contestRoll(Dice& dice, Limb& actor, const Limb& opposing) {
    // Taken before the fatigue is added below, because contestOffset already counts that point;
    // the other order would charge it twice in this roll.
    const std::int64_t offset = contestOffset(actor, opposing);
    if (opposing.unbraced == 0) actor.fatigue += kBracedRollFatigue;
    return offset + dice::below(dice, 100);
}

// The caller must have set selectedAction. The message is left alone only when a rule exists and
// nothing conflicts, so a caller's own success text has to be written after this call.
bool checkActionRules(Wrestler& wrestler, Limb& acting) {
    const ActionRule* rule = findActionRule(wrestler, acting, wrestler.selectedAction);
    if (rule == nullptr) {
        wrestler.message = kMessageTexts.actionNotFound;
        return true;
    }
    const auto conflict = firstConflictIn(wrestler, *rule);
    if (!conflict) return true;
    wrestler.message =
        fillPlace(kMessageTexts.cannotDoAction, "conflict", conflictText(wrestler, *conflict));
    return false;
}

void turnBlockingPosturesAround(Wrestler& wrestler, Limb& acting) {
    const ActionRule* rule = findActionRule(wrestler, acting, wrestler.selectedAction);
    if (rule == nullptr) {
        wrestler.message = kMessageTexts.actionNotFound;
        return;
    }
    // The index is passed along with the limb because blockedAxis reads the rule's entry at the
    // same position. At most one axis is flipped for each entry, and the limb's other two axes are
    // written back as they were.
    for (std::size_t i = 0; i < rule->limbIds.size(); ++i) {
        Limb& limb = wrestler.limb(rule->limbIds[i]);
        if (auto axis = blockedAxis(limb, *rule, i)) {
            Posture posture = postureOf(limb);
            switch (*axis) {
                case PostureAxis::Elevation:
                    posture.elevation = flipPosture(posture.elevation);
                    break;
                case PostureAxis::Facing:
                    posture.facing = flipPosture(posture.facing);
                    break;
                case PostureAxis::Bend:
                    posture.bend = flipPosture(posture.bend);
                    break;
            }
            setPosture(wrestler, limb, posture);
        }
    }
}

const Limb* findGripOn(const Limb& limb, const Wrestler& wrestler) {
    for (const Limb& candidate : wrestler.limbs) {
        // Compares ids and not addresses, so `wrestler` has to be the one whose grips are
        // searched, not the owner of `limb`.
        if (candidate.attachedTo != nullptr && candidate.attachedTo->id == limb.id)
            return &candidate;
    }
    return nullptr;
}

Limb* findGripOn(const Limb& limb, Wrestler& wrestler) {
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is valid because `wrestler` is not const here.
    return const_cast<Limb*>(findGripOn(limb, std::as_const(wrestler)));
}

// The list is not cleared first, and its pointers refer to the wrestler's own limbs, so they must
// not outlive it.
void grippingLimbs(std::vector<Limb*>& list, Wrestler& wrestler) {
    for (Limb& limb : wrestler.limbs) {
        if (limb.attachedTo != nullptr) list.push_back(&limb);
    }
}

void allLimbs(std::vector<Limb*>& list, Wrestler& wrestler) {
    for (Limb& limb : wrestler.limbs) list.push_back(&limb);
}

}  // namespace pinfall
