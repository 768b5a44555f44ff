// The wrestler record and how wrestlers are set up, built for a match, reset and placed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/dice.h"
#include "model/grid.h"
#include "model/limb.h"
#include "model/pass_event.h"

namespace pinfall {

// The limbs of one wrestler that take over a limb's posture when an action changes it.
struct BodyGroup {
    std::vector<int> members;
};

// Postures of own limbs that refuse one action done with a limb; position i of the four lists
// forms one condition.
struct ActionRule {
    ActionCode action = ActionCode::Grab;
    std::vector<ElevationCondition> blockElevation;
    std::vector<FacingCondition> blockFacing;
    std::vector<BendCondition> blockBend;
    std::vector<int> limbIds;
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
    std::array<BodyGroup, kLimbCount> groups{};
    std::array<std::vector<ActionRule>, kLimbCount> actionRules{};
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

// Fills the two fixed tables; a rebuild empties them first.
void buildBodyGroups(Wrestler& wrestler);
void buildActionRules(Wrestler& wrestler);

}  // namespace pinfall
