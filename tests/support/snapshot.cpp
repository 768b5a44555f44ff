// The whole state of a Game as text.
#include "support/snapshot.h"

#include <sstream>

#include "model/dice.h"

namespace pinfall::test {
namespace {

// Writes one limb on a single run ended by ';'. attachedTo is a pointer and prints as an address,
// so compare snapshots of the same Game object, not of two games set up alike.
void describeLimb(std::ostream& out, const Limb& limb) {
    out << limb.fatigue << ',' << limb.power << ',' << limb.elevation << ',' << limb.facing << ','
        << limb.bend << ',' << limb.name << ',' << limb.attachedTo << ',' << limb.id << ','
        << limb.priority << ',' << int{limb.unbraced} << ',' << int{limb.heldDown} << ';';
}

// The '|' after each group keeps membership visible: groups {1, 2} and {3} give "1 2 |3 |", while
// {1} and {2, 3} give "1 |2 3 |". Without it both would read "1 2 3 ".
void describeRules(std::ostream& out, const Wrestler& w) {
    for (const BodyGroup& group : w.groups) {
        for (int member : group.members) out << member << ' ';
        out << '|';
    }
    for (const auto& rules : w.actionRules) {
        for (const ActionRule& rule : rules) {
            out << rule.action << ':';
            for (const auto* list :
                 {&rule.blockElevation, &rule.blockFacing, &rule.blockBend, &rule.limbIds}) {
                for (int value : *list) out << value << ' ';
            }
        }
        out << '|';
    }
}

void describeWrestler(std::ostream& out, const Wrestler& w) {
    out << w.x << ',' << w.y << ',' << w.cell << ',' << w.opponent << ',' << w.target << ','
        << w.usingLimb << ',' << w.selectedAction << ',' << w.message << ',' << w.name << ','
        << w.aiMode << ',' << w.isComputer << ',' << w.upgradePoints << '\n';
    for (const Limb& limb : w.limbs) describeLimb(out, limb);
    describeRules(out, w);
    for (const GripPair& pair : w.gripPairs) out << pair.enemyLimb << pair.playerLimb << ' ';
    out << '\n';
}

}  // namespace

// Takes no part in the comparison itself: a test calls it before and after the step under test and
// compares the two strings. A new field of Game or Wrestler goes unnoticed until it is written
// here too.
std::string snapshot(const Game& game) {
    std::ostringstream out;
    out << game.gameScreen << ',' << game.selectionState << ',' << game.currentTurn << ','
        << game.turnMax << ',' << game.enemyPinCount << ',' << game.playerPinCount << ','
        << game.enemyLevel << ',' << game.tournamentWins << ',' << game.quitRequested << ','
        << game.lastKey << ',' << game.opponentLevel << '\n';
    for (const MatCell& cell : game.mat.cells) out << cell.blocked << cell.glyph;
    out << '\n';
    describeWrestler(out, game.player);
    describeWrestler(out, game.enemy);
    for (const LoggedMessage& entry : game.messageLog.entries) {
        out << static_cast<int>(entry.side) << entry.text << '\n';
    }
    // These counts come from the dice functions, not from the Game, so a call that draws a die and
    // leaves every field alone still changes the text.
    out << "dice " << dice::rollsDrawn() << ',' << dice::picksDrawn() << '\n';
    return out.str();
}

}  // namespace pinfall::test
