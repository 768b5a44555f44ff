// The tools every action uses: the contest roll, the percentage roll, the legality check against
// the action rules, and searches over a wrestler's limbs.
#pragma once

#include <cstdint>
#include <vector>

#include "model/dice.h"
#include "model/wrestler.h"

namespace pinfall {

inline constexpr int kBracePenalty = 15;
inline constexpr int kHeldPenalty = 20;

// actor.power - opposing.power - actor.fatigue + opposing.fatigue + (rand % 100) - penalties.
// A braced opposing limb first costs the actor one point of fatigue, which stays.
std::int64_t contestRoll(Dice& dice, Limb& actor, const Limb& opposing);

// What contestRoll would return without its draw: the result minus p, counting the point of
// fatigue a braced opposing limb is about to cost the actor. Changes nothing.
std::int64_t contestOffset(const Limb& actor, const Limb& opposing);

// Checks the acting limb against the Player's rules for its selectedAction: refused, with a message
// naming the first blocking posture, or allowed. With no rule for the action it is allowed and the
// message reads "Action not found".
bool checkActionRules(Wrestler& wrestler, Limb& acting);

// The Enemy is never refused: each blocking posture its rules meet for the acting limb and its
// selectedAction is flipped instead. With no rule the message reads "Action not found".
void turnBlockingPosturesAround(Wrestler& wrestler, Limb& acting);

// The first limb of `wrestler`, in id order, whose grip points to a limb with the id of `limb`.
Limb* findGripOn(const Limb& limb, Wrestler& wrestler);
const Limb* findGripOn(const Limb& limb, const Wrestler& wrestler);

// Appends every gripping limb of the wrestler, in id order.
void grippingLimbs(std::vector<Limb*>& list, Wrestler& wrestler);

// Appends all twelve limbs of the wrestler, in id order.
void allLimbs(std::vector<Limb*>& list, Wrestler& wrestler);

}  // namespace pinfall
