// The two wrestlers, the dice and the clock an action is done with, the limbs it names, and the
// record of one action under way that the table's effects work on.
#pragma once

#include "model/dice.h"
#include "model/pass_event.h"
#include "model/wrestler.h"

namespace pinfall {

struct Bout {
    Wrestler& player;
    Wrestler& enemy;
    Dice& dice;
    int* clock = nullptr;  // the Player's currentTurn; the Enemy's actions take no time
};

// The limbs one action is done with.
struct Limbs {
    Limb* own = nullptr;    // the acting wrestler's limb (none: the action was refused before
                            // it chose one)
    Limb* other = nullptr;  // the opponent's limb it aims at, as its event names it
    // The opponent's limb the roll is made against, when the caller chose it; otherwise the row's
    // opposing limb.
    Limb* against = nullptr;
    // The own limb the action rules are read for, when it is not `own`.
    Limb* ruled = nullptr;
};

struct ActionFacts;
struct SideWay;

// One action under way.
struct Deed {
    const ActionFacts& row;
    const SideWay& way;
    Side side;
    Wrestler& self;
    Wrestler& opponent;
    Limb* own;
    Limb* other;
    Limb* against;            // the limb the roll is made against, if any
    Limb* carried = nullptr;  // the opponent's limb a move of a gripping limb carries with it
};

}  // namespace pinfall
