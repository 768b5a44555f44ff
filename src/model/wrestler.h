// The wrestler record and how wrestlers are set up, built for a match, reset and placed.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/dice.h"
#include "model/limb.h"
#include "model/pass_event.h"
#include "model/short_list.h"

namespace pinfall {

// The most members of a body group, conditions of an action rule and rules of one limb.
inline constexpr std::size_t kMostGroupMembers = 7;
inline constexpr std::size_t kMostRuleConditions = 4;
inline constexpr std::size_t kMostRulesPerLimb = 4;

// The limbs of one wrestler that take over a limb's posture when an action changes it.
struct BodyGroup {
    ShortList<int, kMostGroupMembers> members;
};

// A wrestler's body groups before it is built: no limb carries another along.
inline constexpr std::array<BodyGroup, kLimbCount> kNoBodyGroups{};

// Postures of own limbs that refuse one action done with a limb; position i of the four lists
// forms one condition.
struct ActionRule {
    ActionCode action = ActionCode::Grab;
    ShortList<ElevationCondition, kMostRuleConditions> blockElevation;
    ShortList<FacingCondition, kMostRuleConditions> blockFacing;
    ShortList<BendCondition, kMostRuleConditions> blockBend;
    ShortList<int, kMostRuleConditions> limbIds;
};

// An Enemy limb gripped by a Player limb, listed at the start of every Enemy turn.
struct GripPair {
    Limb* enemyLimb = nullptr;
    Limb* playerLimb = nullptr;
};

// The Enemy's mode; the numbers are the ones the journal's digest and the mode's events record.
enum class AiMode : int { Attack = 0, Control = 1, Rest = 2 };

// Both wrestlers live inside the one Game for the whole run; references between them stay valid
// because a rebuild changes the records in place. Copying or moving one would break them.
struct Wrestler {
    Wrestler() = default;
    Wrestler(const Wrestler&) = delete;
    Wrestler& operator=(const Wrestler&) = delete;

    int x = 0;
    int y = 0;
    int cell = 0;
    std::array<Limb, kLimbCount> limbs{};
    Wrestler* opponent = nullptr;
    Limb* target = nullptr;     // the opponent's limb this wrestler aims at
    Limb* usingLimb = nullptr;  // the own limb this wrestler acts with
    ActionCode selectedAction = ActionCode::Push;
    std::string message;
    std::string name;
    // The two fixed tables (model/body_tables.cpp), by limb id: views of constant data, not copies.
    std::span<const BodyGroup, kLimbCount> groups{kNoBodyGroups};
    std::array<std::span<const ActionRule>, kLimbCount> actionRules{};
    AiMode aiMode = AiMode::Attack;
    std::vector<GripPair> gripPairs;
    int isComputer = 0;
    int upgradePoints = 0;
    // Where the changes to this wrestler are told during a pass: the Game's events, or none for a
    // wrestler outside a Game.
    PassEvents* events = nullptr;

    Limb& limb(int id) { return limbs[static_cast<std::size_t>(id)]; }
    const Limb& limb(int id) const { return limbs[static_cast<std::size_t>(id)]; }
};

// (Re)initialises all twelve limbs in place, each at power 1.
void setUpLimbs(Wrestler& wrestler);

// Makes the Enemy ready for a new match against the Player, at the given level: its limbs split a
// power pool of 10 x enemyLevel, drawn from `dice`.
void buildEnemy(Wrestler& enemy, Wrestler& player, int enemyLevel, Dice& dice);

// Puts the Player back into its start-up state (every power back to 1).
void resetPlayer(Wrestler& player, Wrestler& enemy);

// Puts the Player back on its starting cell for the next match, keeping its limbs.
void placePlayer(Wrestler& player, Wrestler& enemy);

// The first limb other than the feet that lies on the mat, in id order: while there is one, the
// wrestler can't step.
const Limb* lyingLimb(const Wrestler& wrestler);

// Puts the wrestler on column x, row y of the mat, with the matching cell number.
void placeAt(Wrestler& wrestler, int x, int y);

// Points the wrestler at the two fixed tables.
void buildBodyGroups(Wrestler& wrestler);
void buildActionRules(Wrestler& wrestler);

}  // namespace pinfall
