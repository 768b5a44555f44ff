// Posture words and posture propagation along a body group.
#pragma once

#include <string>

#include "model/wrestler.h"

namespace pinfall {

// The words of the posture values, one spelling each. Facing forwards has two words: "Forwards"
// where a limb's posture is told, "Forward" where a refusal names the facing in the way.
inline constexpr const char* kOnMatWord = "On Mat";
inline constexpr const char* kInAirWord = "In Air";
inline constexpr const char* kForwardsWord = "Forwards";
inline constexpr const char* kForwardWord = "Forward";
inline constexpr const char* kBackWord = "Back";
inline constexpr const char* kUpWord = "Up";
inline constexpr const char* kDownWord = "Down";
// For a value that is neither of its axis's two.
inline constexpr const char* kUndefinedWord = "UNDEFINED";

// "In Air " / "On Mat " (trailing blank) followed by "Back" / "Forwards"; other values add nothing.
std::string postureWords(Elevation elevation, Facing facing);

// "Up", "Down" or "UNDEFINED".
std::string bendWord(Bend bend);

// The other value of the axis: On Mat <-> In Air, Forwards <-> Back, Up <-> Down. An odd value
// (neither of the two) comes out as the number 2, as it always has.
template <typename Axis>
constexpr Axis flipPosture(Axis value) {
    switch (static_cast<int>(value)) {
        case 0:
            return static_cast<Axis>(1);
        case 1:
            return static_cast<Axis>(0);
        default:
            return static_cast<Axis>(2);
    }
}

// Copies the limb's posture to the members of its body group, one level deep.
void propagatePosture(Wrestler& wrestler, const Limb& limb);

}  // namespace pinfall
