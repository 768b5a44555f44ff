// Posture words and posture propagation.
#include "mat/posture.h"

#include "model/limb_changes.h"

namespace pinfall {

std::string postureWords(Elevation elevation, Facing facing) {
    std::string words;
    if (elevation == Elevation::OnMat) words.append(kOnMatWord).append(" ");
    if (elevation == Elevation::InAir) words.append(kInAirWord).append(" ");
    if (facing == Facing::Forwards) words += kForwardsWord;
    if (facing == Facing::Back) words += kBackWord;
    return words;
}

std::string bendWord(Bend bend) {
    if (bend == Bend::Up) return kUpWord;
    if (bend == Bend::Down) return kDownWord;
    return kUndefinedWord;
}

void propagatePosture(Wrestler& wrestler, const Limb& limb) {
    // Copy first: the source limb may be a member of its own group.
    const Posture posture = postureOf(wrestler.limb(limb.id));
    for (int member : wrestler.groups[static_cast<std::size_t>(limb.id)].members) {
        setPosture(wrestler, wrestler.limb(member), posture);
    }
}

}  // namespace pinfall
