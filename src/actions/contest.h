// The tools every action uses: the contest roll, the percentage roll, the legality check against
// the action rules, and searches over a wrestler's limbs.
#pragma once

#include <cstdint>
#include <vector>

#include "model/wrestler.h"

namespace pinfall {

inline constexpr int kBracePenalty = 15;
inline constexpr int kHeldPenalty = 20;

// actor.power - opposing.power - actor.fatigue + opposing.fatigue + (rand % 100) - penalties.
// A braced opposing limb first costs the actor one point of fatigue, which stays.
std::int64_t contestRoll(Limb& actor, const Limb& opposing);

// What contestRoll would return without its draw: the result minus p, counting the point of
// fatigue a braced opposing limb is about to cost the actor. Changes nothing.
std::int64_t contestOffset(const Limb& actor, const Limb& opposing);

// rand % 100.
int percentRoll();

// Checks the acting limb against its wrestler's rules for the wrestler's selectedAction. The Player
// is refused with a message naming the first blocking posture; a computer wrestler is never
// refused: each blocking posture it meets is flipped instead.
bool checkActionRules(Wrestler& wrestler, Limb& acting);

// The first limb of `wrestler`, in id order, whose grip points to a limb with the id of `limb`.
Limb* findGripOn(const Limb& limb, Wrestler& wrestler);
const Limb* findGripOn(const Limb& limb, const Wrestler& wrestler);

// Appends every gripping limb of the wrestler, in id order.
void grippingLimbs(std::vector<Limb*>& list, Wrestler& wrestler);

// Appends all twelve limbs of the wrestler, in id order.
void allLimbs(std::vector<Limb*>& list, Wrestler& wrestler);

}  // namespace pinfall
