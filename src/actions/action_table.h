// One row per action, for both wrestlers: its name, what it does and its key, the conditions before
// the roll, when the action rules are applied (the Player is refused, the Enemy turns its blocking
// postures around), the opposing limb, the roll, when the Player's time is charged, the effect and
// the messages. Where the wrestlers do an action differently, the row's two ways say so.
#pragma once

#include <array>
#include <cstddef>

#include "actions/action_effects.h"
#include "actions/action_row.h"
#include "model/player_action.h"

namespace pinfall {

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
     1, Charged::OnSuccess, 0, letGo, &MessageTexts::releaseUnattached,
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
     {"{who} {own}{ up|}", "You lifted", "Lifted"},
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
     {"{who} twisted {{own} {bend}|his back up}", "You", "Enemy"},
     {"{who} to twist attached {grip}", "Failed", "Enemy failed"}, {},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 30},
      Spread::AfterEffect, 0},
     {{}, Recorded::First, RulesAt::BeforeRoll, {RollWhen::WhenGripping, Wins::AtMost, 40},
      Spread::AfterEvent, 0}},
    {"Resist",
     "braces your limb against the Enemy limb gripping it, for a turn",
     PlayerAction::Resist, ActionCode::Resist, "resist", Opposing::GripOnOwn,
     3, Charged::Always, 0, brace,
     &MessageTexts::resistUngripped,
     {"{who} at {own}", "Resisting", "Enemy resisting"}, {},
     {"{who} to resist at {own}", "Failed", nullptr}, {},
     {{{Unmet::NotGripped}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 3},
     // Answering a grip in passing, it braces quietly.
     {{{Unmet::NotGripped}, 1},
      Recorded::OnSuccess, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 0,
      {.quiet = true, .unopposed = false, .threshold = {}}}},
    {"Remove Attached Limb",
     "shakes off the Enemy's grip on your limb",
     PlayerAction::RemoveAttachedLimb, ActionCode::RemoveAttachedLimb,
     "remove", Opposing::GripOnOwn, 2, Charged::Always, 0, removeGrip,
     &MessageTexts::removeUngripped,
     {"{who} {against} from {whose} {own}", "You removed", "Target removed"}, {},
     {"{who} {against} from {whose} {own}", "You failed to remove", "Target tried to remove"}, {},
     {{{Unmet::NotGripped}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 55}, Spread::None, 0},
     // Answering a grip in passing (after an Attack), it shakes it off quietly and only above 70.
     {{{Unmet::NotGripped}, 1},
      Recorded::Never, RulesAt::Never, {RollWhen::Always, Wins::Above, 65}, Spread::None, 0,
      {.quiet = true, .unopposed = false, .threshold = 70}}},
    {"Hold Down Limb",
     "holds down the Enemy limb your limb grips, for a turn",
     PlayerAction::HoldDownLimb, ActionCode::HoldDownLimb, "hold down",
     Opposing::GrippedByOwn, 5, Charged::Always, 0, holdGripped,
     &MessageTexts::holdDownUngripping,
     {"{who} down {grip} with {own}", "You are holding", "Enemy holding"}, {},
     {"{who} to hold down {grip}", "Failed", nullptr}, {},
     {{{Unmet::NotGripping}, 1},
      Recorded::First, RulesAt::Never, {RollWhen::Always, Wins::Above, 50}, Spread::None, 0},
     // The hold drawn at random at the turn's end, in passing, needs no roll.
     {{{Unmet::NotGripping}, 1},
      Recorded::OnSuccess, RulesAt::Never, {RollWhen::Always, Wins::Above, 50}, Spread::None, 0,
      {.quiet = false, .unopposed = true, .threshold = {}}}},
}};
// clang-format on

inline const ActionFacts& actionFacts(PlayerAction action) {
    return kActionFacts[static_cast<std::size_t>(action)];
}

}  // namespace pinfall
