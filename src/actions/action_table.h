// One row per action, for both wrestlers: its name, what it does and its key, the conditions before
// the roll, when the action rules are applied (the Player is refused, the Enemy turns its blocking
// postures around), the opposing limb, the roll, when the Player's time is charged, the effect and
// the messages. Where the wrestlers do an action differently, the row's two ways say so.
#pragma once

#include <array>
#include <cstdint>

#include "actions/action_effects.h"
#include "actions/deed.h"
#include "actions/preconditions.h"
#include "model/limb.h"
#include "model/player_action.h"

namespace pinfall {

// When an action's cost is added to the Player's currentTurn.
enum class Charged {
    OnSuccess,    // only when it succeeds
    OnceAllowed,  // once the action rules allow it, also when the roll then fails
    Always,       // first of all, also when it is refused
};

// When the wrestler's selectedAction takes the row's code.
enum class Recorded { First, AfterConditions, OnSuccess, Never };

// When the action rules are applied.
enum class RulesAt { Never, BeforeRoll, AfterRoll };

enum class RollWhen {
    Never,
    Always,
    WhenGripping,  // only when the own limb grips something: a move of a free limb can't fail
};

// The contest result wins when it is above the threshold, or when it is at most the threshold.
enum class Wins { AtMost, Above };

struct Roll {
    RollWhen when = RollWhen::Never;
    Wins wins = Wins::AtMost;
    int threshold = 0;
};

inline bool rollWins(const Roll& roll, std::int64_t result) {
    return roll.wins == Wins::Above ? result > roll.threshold : result <= roll.threshold;
}

// When the own limb's new posture spreads through its body group: around a grab or a release, or
// after a move of a limb that grips nothing (a move of a gripping limb spreads both limbs itself).
enum class Spread { None, BeforeEffect, AfterEffect, AfterEvent };

// The opponent's limb the roll is made against.
enum class Opposing {
    None,
    Other,         // the limb aimed at
    GrippedByOwn,  // the limb the own limb grips
    GripOnOwn,     // the first limb, in id order, that grips the own limb
};

// How one wrestler does the action.
struct SideWay {
    Conditions needs;
    Recorded recorded = Recorded::Never;
    RulesAt rules = RulesAt::Never;
    Roll roll;
    Spread spread = Spread::None;
    int extraFatigue = 0;  // the own limb tires by this much more on success
};

// A message: `text` with {who} standing for the side's subject and verb ("You", "Enemy", "You
// lifted", "Failed"); a side with none says nothing. The other places a text can name:
// {own}, {other}, {grip} (the limb the own limb grips), {against} (the opposing limb), {bend}
// (the bend of the moved limb), {on} (" on " and the opponent's name, for the Player), {whose}
// ("your", "their"), {verb} (the row's verb).
struct Line {
    const char* text = nullptr;
    const char* player = nullptr;
    const char* enemy = nullptr;
};

using Effect = void (*)(Deed&);

struct ActionFacts {
    const char* name;  // in the Player's action menu
    const char* does;  // on the help page
    PlayerAction action;
    ActionCode code;  // recorded in selectedAction and read by the action rules
    const char* verb;
    Opposing opposing;
    int cost;  // added to the Player's currentTurn
    Charged charged;
    int extraCost;  // added on top when it succeeds in moving a gripped limb
    Effect effect;
    const char* unmetText;  // the Player's refusal when the own limb's grip is not as needed
    Line succeeded;
    Line succeededFree;  // when the own limb grips nothing, if the row says so
    Line failed;
    Line failedFree;
    SideWay player;
    SideWay enemy;

    const SideWay& way(Side side) const { return side == Side::Player ? player : enemy; }
};

// Never done by that wrestler.
inline constexpr SideWay kNotDone{};

// clang-format off
// In PlayerAction order.
inline constexpr std::array<ActionFacts, kPlayerActionCount> kActionFacts{{
    {"Grab",
     "your limb grips the target; needs reach, not with Core, Back or Hips",
     PlayerAction::Grab, ActionCode::Grab, "grab", Opposing::Other,
     2, Charged::OnSuccess, 0, gripTarget, nullptr,
     {"{who} grabbed {other}{on} using {own}", "You", "Enemy"}, {},
     {"{who} to grab {other}", "Failed", "Failed"}, {},
     {{{Unmet::OutOfReach, Unmet::CannotGrip, Unmet::AlreadyGripping}, 3},
      Recorded::AfterConditions, RulesAt::AfterRoll, {RollWhen::Always, Wins::AtMost, 80},
      Spread::BeforeEffect, 0},
     {{{Unmet::OutOfReach}, 1},
      Recorded::First, RulesAt::BeforeRoll, {RollWhen::Always, Wins::AtMost, 75},
      Spread::AfterEffect, 0}},
    {"Push",
     "shoves the target to face Back; needs reach and a free limb",
     PlayerAction::Push, ActionCode::Push, "push", Opposing::Other,
     6, Charged::OnSuccess, 0, pushTarget, nullptr,
     {"{who} pushed at {other}{on} using {own}", "You", "Enemy"}, {},
     {"{who} to push {other}", "Failed", "Failed"}, {},
     {{{Unmet::OutOfReach, Unmet::AlreadyGripping}, 2},
      Recorded::AfterConditions, RulesAt::AfterRoll, {RollWhen::Always, Wins::AtMost, 60},
      Spread::None, 0},
     {{{Unmet::OutOfReach}, 1},
      Recorded::First, RulesAt::AfterRoll, {RollWhen::Always, Wins::AtMost, 60},
      Spread::None, 1}},
    {"Release",
     "your limb lets go of what it grips; needs reach",
     PlayerAction::Release, ActionCode::Release, "release", Opposing::None,
     1, Charged::OnSuccess, 0, letGo, "You can't release {own} unattached",
     {"{who} released {other}{on} using {own}", "You", nullptr}, {}, {}, {},
     {{{Unmet::OutOfReach, Unmet::NotGripping}, 2},
      Recorded::AfterConditions, RulesAt::BeforeRoll, {}, Spread::AfterEffect, 0},
     kNotDone},
    {"Push Forward",
     "your limb faces forwards and bends up",
     PlayerAction::PushForward, ActionCode::PushForward, "push", Opposing::Other,
     6, Charged::OnceAllowed, 0, moveLimb, nullptr,
     {"{who} {grip} using {own}", "You pushed", nullptr},
     {"{who} your {own} forward", "You pushed", nullptr},
     {"{who} to push attached {grip}", "Failed", nullptr}, {},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 50},
      Spread::AfterEffect, 0},
     kNotDone},
    {"Wrench Backwards",
     "your limb faces back and bends down",
     PlayerAction::WrenchBackwards, ActionCode::WrenchBackwards, "wrench",
     Opposing::Other, 4, Charged::OnceAllowed, 0, moveLimb, nullptr,
     {"{who} {grip} back using {own}", "You wrenched", nullptr},
     {"{who} your {own} back", "You wrenched", nullptr},
     {"{who} to wrench attached {grip}", "Failed", nullptr}, {},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 50},
      Spread::AfterEffect, 0},
     kNotDone},
    // The Enemy lifts only limbs that lie on the mat gripping nothing, against the Player's limb in
    // use, and the lifted limb's group stays where it is.
    {"Lift Up",
     "lifts your limb into the air, bent up",
     PlayerAction::LiftUp, ActionCode::LiftUp, "lift", Opposing::Other,
     4, Charged::OnceAllowed, 3, moveLimb, nullptr,
     {"{who} {grip} using {own}", "You lifted", nullptr},
     {"{who}", "You lifted {own} up", "Lifted {own}"},
     {"{who} to lift attached {grip}", "Failed", nullptr},
     {"{who} to lift {own}", nullptr, "Failed"},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 45},
      Spread::AfterEffect, 0},
     {{{Unmet::HeldDown, Unmet::AlreadyGripping}, 2},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 55},
      Spread::None, 0}},
    {"Press Down",
     "puts your limb on the mat (a free limb also bends down)",
     PlayerAction::PressDown, ActionCode::PressDown, "press down", Opposing::Other,
     4, Charged::OnceAllowed, 0, moveLimb, nullptr,
     {"{who} pressed down {grip} using {own}", "You", "Enemy"},
     {"{who} pressed down {own}", "You", nullptr},
     {"{who} to press down attached {grip}", "Failed", "Failed"}, {},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 40},
      Spread::AfterEffect, 0},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 60},
      Spread::AfterEffect, 2}},
    // The Enemy twists a free limb only to turn its back up again, and tells it before the back's
    // group follows.
    {"Twist",
     "flips the bend of your limb: up to down, down to up",
     PlayerAction::Twist, ActionCode::Twist, "twist", Opposing::Other,
     3, Charged::Always, 0, moveLimb, nullptr,
     {"{who} twisted {grip} {bend} using {own}", "You", "Enemy"},
     {"{who}", "You twisted {own} {bend}", "Enemy twisted his back up"},
     {"{who} to twist attached {grip}", "Failed", "Enemy failed"}, {},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 30},
      Spread::AfterEffect, 0},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 40},
      Spread::AfterEvent, 0}},
    {"Resist",
     "braces your limb against the Enemy limb gripping it, for a turn",
     PlayerAction::Resist, ActionCode::Resist, "resist", Opposing::GripOnOwn,
     3, Charged::Always, 0, brace,
     "Can't resist on at limb because it's not being grabbed by anything!",
     {"{who} at {own}", "Resisting", "Enemy resisting"}, {},
     {"{who} to resist at {own}", "Failed", nullptr}, {},
     {{{Unmet::NotGripped}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 3},
     {{{Unmet::NotGripped}, 1},
      Recorded::OnSuccess, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 0}},
    {"Remove Attached Limb",
     "shakes off the Enemy's grip on your limb",
     PlayerAction::RemoveAttachedLimb, ActionCode::RemoveAttachedLimb,
     "remove", Opposing::GripOnOwn, 2, Charged::Always, 0, removeGrip,
     "Nothing to remove not being grabbed by anything at that limb",
     {"{who} {against} from {whose} {own}", "You removed", "Target removed"}, {},
     {"{who} {against} from {whose} {own}", "You failed to remove", "Target tried to remove"}, {},
     {{{Unmet::NotGripped}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 0},
     {{{Unmet::NotGripped}, 1},
      Recorded::Never, RulesAt::Never, {RollWhen::Always, Wins::Above, 65}, Spread::None, 0}},
    {"Hold Down Limb",
     "holds down the Enemy limb your limb grips, for a turn",
     PlayerAction::HoldDownLimb, ActionCode::HoldDownLimb, "hold down",
     Opposing::GrippedByOwn, 5, Charged::Always, 0, holdGripped,
     "Nothing to hold down not grabbing anything",
     {"{who} down {grip} with {own}", "You are holding", "Enemy holding"}, {},
     {"{who} to hold down {grip}", "Failed", nullptr}, {},
     {{{Unmet::NotGripping}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 50}, Spread::None, 0},
     {{{Unmet::NotGripping}, 1},
      Recorded::OnSuccess, RulesAt::Never, {RollWhen::Always, Wins::Above, 50}, Spread::None, 0}},
}};
// clang-format on

inline const ActionFacts& actionFacts(PlayerAction action) {
    return kActionFacts[static_cast<std::size_t>(action)];
}

}  // namespace pinfall
