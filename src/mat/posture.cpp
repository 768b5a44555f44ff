// Posture words and posture propagation.
#include "mat/posture.h"

#include "model/limb_changes.h"

namespace pinfall {

std::string postureWords(Elevation elevation, Facing facing) {
    std::string words;
    if (elevation == Elevation::OnMat) words += "On Mat ";
    if (elevation == Elevation::InAir) words += "In Air ";
    if (facing == Facing::Forwards) words += "Forwards";
    if (facing == Facing::Back) words += "Back";
    return words;
}

std::string bendWord(Bend bend) {
    if (bend == Bend::Up) return "Up";
    if (bend == Bend::Down) return "Down";
    return "UNDEFINED";
}

void propagatePosture(Wrestler& wrestler, const Limb& limb) {
    // Copy first: the source limb may be a member of its own group.
    const Posture posture = postureOf(wrestler.limb(limb.id));
    for (int member : wrestler.groups[static_cast<std::size_t>(limb.id)].members) {
        setPosture(wrestler, wrestler.limb(member), posture);
    }
}

}  // namespace pinfall
