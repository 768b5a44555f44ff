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

// The three posture axes. A limb only ever holds 0 or 1 on each; 2 appears in the action rules as
// "no condition" and as the flip of a value that is neither 0 nor 1.
struct Elevation {
    enum : int { OnMat = 0, InAir = 1 };
};
struct Facing {
    enum : int { Forwards = 0, Back = 1 };
};
struct Bend {
    enum : int { Up = 0, Down = 1 };
};
inline constexpr int kNoCondition = 2;

// What a wrestler records in selectedAction; Push and Push Forward share a code.
struct ActionCode {
    enum : int {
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
    int elevation = Elevation::InAir;
    int facing = Facing::Back;
    int bend = Bend::Up;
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
