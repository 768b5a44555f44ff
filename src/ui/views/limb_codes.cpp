// The compact layout's limb codes and their legend.
#include "ui/views/limb_codes.h"

#include <array>

#include "mat/posture.h"

namespace pinfall::ui {
namespace {

// In LimbId order, beside kLimbTable's names.
constexpr std::array<const char*, kLimbCount> kLimbCodes{"CO", "RL", "LL", "BK", "LA", "RA",
                                                         "NK", "HP", "RH", "LH", "RF", "LF"};

// The short word and the whole one of each value of a posture axis, the first value first.
struct AxisWords {
    // Both arrays are indexed by the axis's posture number, 0 or 1, so their order must match that
    // of the enum's values.
    const char* shortWords[2];
    const char* words[2];
};

constexpr AxisWords kElevationWords{{"Mat", "Air"}, {kOnMatWord, kInAirWord}};
constexpr AxisWords kFacingWords{{"Fw", "Bk"}, {kForwardsWord, kBackWord}};
constexpr AxisWords kBendWords{{"Up", "Dn"}, {kUpWord, kDownWord}};
// For a value that is neither of its axis's two.
constexpr const char* kOddValue = "?";

constexpr char kBracedFlag = 'B';
constexpr char kHeldDownFlag = 'H';

// Works for each of the three posture enums. The number is checked before it indexes the array, so
// an odd value shows as "?" instead of reading past the end.
template <typename Axis>
std::string shortWord(const AxisWords& words, Axis value) {
    const int number = postureNumber(value);
    return number == 0 || number == 1 ? words.shortWords[number] : kOddValue;
}

// Built from the same table shortWord reads, so the legend can't drift from the words in the
// lists.
std::string axisLegend(const AxisWords& words) {
    return std::string(words.shortWords[0]) + " " + words.words[0] + ", " + words.shortWords[1] +
           " " + words.words[1];
}

}  // namespace

// Never null: an id outside 0..kLimbCount-1 gives "?", so callers can build strings from the
// result directly.
const char* limbCode(int id) {
    return id >= 0 && id < kLimbCount ? kLimbCodes[static_cast<std::size_t>(id)] : kOddValue;
}

// The fatigue shown is the argument, not limb.fatigue, so a caller can pass a value already
// limited for display.
std::string compactLimbLine(const Limb& limb, FatigueCount fatigue) {
    std::string line =
        std::string(limbCode(limb.id)) + " " + shortWord(kElevationWords, limb.elevation) + " " +
        shortWord(kFacingWords, limb.facing) + " " + shortWord(kBendWords, limb.bend) + " f" +
        std::to_string(fatigue) + " p" + std::to_string(limb.power);
    if (limb.attachedTo != nullptr) line += std::string(" >") + limbCode(limb.attachedTo->id);
    std::string flags;
    // The field counts the other way round: zero means braced. The two flags are independent, so a
    // limb can show B, H or BH, and the blank before them is added only when there is one.
    if (limb.unbraced == 0) flags += kBracedFlag;
    if (limb.heldDown != 0) flags += kHeldDownFlag;
    if (!flags.empty()) line += " " + flags;
    return line;
}

// The codes and kLimbTable are read with the same index, so both must stay in LimbId order. A
// comma follows each limb but the last, which ends the sentence.
std::vector<std::string> limbCodeLegend() {
    std::string codes = "Limbs:";
    for (int id = 0; id < kLimbCount; ++id) {
        codes += std::string(" ") + kLimbCodes[static_cast<std::size_t>(id)] + " " +
                 kLimbTable[static_cast<std::size_t>(id)].name + (id + 1 < kLimbCount ? "," : ".");
    }
    // The third sentence starts as a std::string because the flags are single characters: added to
    // a bare literal, they would move its pointer instead of joining the text.
    return {codes,
            "Posture: " + axisLegend(kElevationWords) + "; " + axisLegend(kFacingWords) + "; " +
                axisLegend(kBendWords) + ".",
            std::string("Then f fatigue, p power, >XX the other wrestler's limb it grips, ") +
                kBracedFlag + " braced (Resist, or holding a limb down), " + kHeldDownFlag +
                " held down by the other wrestler."};
}

}  // namespace pinfall::ui
