// The shape of a row of the action table (action_table.h), one per action for both wrestlers: when
// its time is charged and its code recorded, when the action rules apply, its roll, how its posture
// spreads, its messages and the two wrestlers' ways of doing it.
#pragma once

#include <cstdint>
#include <optional>

#include "actions/deed.h"
#include "actions/preconditions.h"
#include "model/limb.h"
#include "model/message_texts.h"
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

// How an action is done when the Enemy's policy does it in passing, besides what its mode does:
// the Attack answering a grip, the hold down drawn at random at the turn's end.
struct Manner {
    bool quiet = false;            // writes no message
    bool unopposed = false;        // no roll: it goes through as if the roll had been won
    std::optional<int> threshold;  // the roll's threshold, when not the way's
};

// Whether the action is done as the wrestler's own choice or in passing (the way's `inPassing`).
enum class Done { Usually, InPassing };

// How one wrestler does the action.
struct SideWay {
    Conditions needs;
    Recorded recorded = Recorded::Never;
    RulesAt rules = RulesAt::Never;
    Roll roll;
    Spread spread = Spread::None;
    int extraFatigue = 0;  // the own limb tires by this much more on success
    Manner inPassing{};
};

// A message: `text` with {who} standing for the side's subject and verb ("You", "Enemy", "You
// lifted", "Failed"); a side with none says nothing. The other places a text can name:
// {own}, {other}, {grip} (the limb the own limb grips), {against} (the opposing limb), {bend}
// (the bend of the moved limb), {on} (" on " and the opponent's name, for the Player), {whose}
// ("your", "their"), {verb} (the row's verb). {P|E} stands for P in the Player's message and E in
// the Enemy's, either of which may name places ("{who} {own}{ up|}").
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
    // The Player's refusal when the own limb's grip is not as needed, if the row has one.
    const char* MessageTexts::*unmetText;
    Line succeeded;
    Line succeededFree;  // when the own limb grips nothing, if the row says so
    Line failed;
    Line failedFree;
    SideWay player;
    SideWay enemy;

    const SideWay& way(Side side) const { return side == Side::Player ? player : enemy; }
};

}  // namespace pinfall
