// The limb record and the small vocabularies (limb ids, posture axes, action codes) every part of
// the game speaks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pinfall {

// Limb numbers; a limb's id is also its index in a wrestler's limbs.
enum LimbId : int {
    Core = 0,
    RightLeg = 1,
    LeftLeg = 2,
    Back = 3,
    LeftArm = 4,
    RightArm = 5,
    Neck = 6,
    Hips = 7,
    RightHand = 8,
    LeftHand = 9,
    RightFoot = 10,
    LeftFoot = 11,
};
inline constexpr int kLimbCount = 12;

// The three posture axes. A limb holds one of the two values of each; the numbers are the ones the
// journal's digest records.
enum class Elevation : int { OnMat = 0, InAir = 1 };
enum class Facing : int { Forwards = 0, Back = 1 };
enum class Bend : int { Up = 0, Down = 1 };

// A condition of the action rules on one axis: the value of an own limb that refuses the action,
// or None when that axis refuses nothing.
enum class ElevationCondition : int { OnMat = 0, InAir = 1, None = 2 };
enum class FacingCondition : int { Forwards = 0, Back = 1, None = 2 };
enum class BendCondition : int { Up = 0, Down = 1, None = 2 };

// Whether a limb's value meets a rule's condition. The numbers are compared, so a limb damaged to
// hold an odd value still meets a condition that names the same odd value.
inline constexpr bool meets(Elevation value, ElevationCondition condition) {
    return static_cast<int>(value) == static_cast<int>(condition);
}
inline constexpr bool meets(Facing value, FacingCondition condition) {
    return static_cast<int>(value) == static_cast<int>(condition);
}
inline constexpr bool meets(Bend value, BendCondition condition) {
    return static_cast<int>(value) == static_cast<int>(condition);
}

// The number of a posture value, as the digest and the journal record it.
template <typename Axis>
inline constexpr int postureNumber(Axis value) {
    return static_cast<int>(value);
}

// What a wrestler records in selectedAction; Push and Push Forward share a code.
// The numbers are the ones the journal's digest records.
enum class ActionCode : int {
    Grab = 0,
    Push = 1,
    PushForward = 1,
    WrenchBackwards = 2,
    LiftUp = 3,
    Release = 4,
    PressDown = 5,
    Twist = 6,
    Resist = 7,
    RemoveAttachedLimb = 8,
    HoldDownLimb = 9,
};

// A limb's fatigue. A match has no length limit and the Enemy's fatigue only grows within one, by
// a few dozen points a key at most; in 64 bits and held at kMostFatigue after every key, it stays
// clear of overflow in an endless match, and so do the sums and contest results made of it.
using FatigueCount = std::int64_t;
// 10^15: over ten million million keys of one match, more than 300 years at a thousand keys a
// second.
inline constexpr FatigueCount kMostFatigue = 1'000'000'000'000'000;

struct Limb {
    FatigueCount fatigue = 0;
    int power = 1;
    Elevation elevation = Elevation::InAir;
    Facing facing = Facing::Back;
    Bend bend = Bend::Up;
    std::string name;
    Limb* attachedTo = nullptr;  // the other wrestler's limb this one grips
    int id = 0;
    int priority = 0;
    std::uint8_t unbraced = 1;  // 0 while braced by Resist or while holding a limb down
    std::uint8_t heldDown = 0;  // 1 while the opponent holds this limb down
};

// The Core, the Back and the Hips never grip anything.
inline constexpr bool canGrip(int id) {
    return id != Core && id != Back && id != Hips;
}

struct LimbData {
    const char* name;
    int priority;
};

// Fixed names and priorities, in LimbId order.
inline constexpr std::array<LimbData, kLimbCount> kLimbTable{{
    {"Core", 85},
    {"Right Leg", 50},
    {"Left Leg", 50},
    {"Back", 90},
    {"Left Arm", 40},
    {"Right Arm", 40},
    {"Neck", 80},
    {"Hips", 75},
    {"Right Hand", 30},
    {"Left Hand", 30},
    {"Right Foot", 70},
    {"Left Foot", 70},
}};

}  // namespace pinfall
