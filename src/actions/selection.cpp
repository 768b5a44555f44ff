// The selection states and the key table of the match screen.
#include "actions/selection.h"

#include "actions/perform.h"
#include "model/keys.h"

namespace pinfall {
namespace {

// Turns keys into state changes, limb choices and actions, with this one string serving as the
// keys of both limbs and actions. handleSelectionKey takes Escape first and then lets the current
// state decide: '3' opens ChooseAction from MainChoice, picks limb 2 in the two limb states and
// runs action 2 in ChooseAction. Picking a limb keeps the state, so another limb key replaces the
// choice.
constexpr char kLimbKeys[kLimbCount + 1] = "1234567890-=";

void handleMainChoice(Game& game, int key) {
    if (key == '1') game.selectionState = SelectionState::ChooseBodyTarget;
    if (key == '2') game.selectionState = SelectionState::ChooseBodyPart;
    if (key == '3') game.selectionState = SelectionState::ChooseAction;
}

std::optional<ActionRun> handleChooseAction(Game& game, int key) {
    // The limb keys '1'..'-' run the eleven actions in menu order; '=' does nothing here.
    const int index = limbForKey(key);
    // Tested before the cast, so the -1 of a key outside the table does not become a PlayerAction.
    if (index < 0 || index >= kPlayerActionCount) return std::nullopt;
    const auto action = static_cast<PlayerAction>(index);
    return ActionRun{action, runPlayerAction(game, action)};
}

}  // namespace

int limbForKey(int key) {
    // Stops before the string's terminating zero, so key 0 gives -1.
    for (int id = 0; id < kLimbCount; ++id) {
        if (key == kLimbKeys[id]) return id;
    }
    return -1;
}

std::string limbLabel(int id) {
    if (id < 0 || id >= kLimbCount) return "";
    return std::string(1, kLimbKeys[id]) + ":";
}

std::optional<ActionRun> handleSelectionKey(Game& game, int key) {
    if (key == keys::Escape) {
        game.selectionState = SelectionState::MainChoice;
        return std::nullopt;
    }
    const int limb = limbForKey(key);
    switch (game.selectionState) {
        case SelectionState::MainChoice:
            handleMainChoice(game, key);
            break;
        case SelectionState::ChooseBodyTarget:
            // Keeps the address of the Enemy's own limb, so later changes to that limb show
            // through target.
            if (limb >= 0) game.player.target = &game.enemy.limb(limb);
            break;
        case SelectionState::ChooseBodyPart:
            if (limb >= 0) game.player.usingLimb = &game.player.limb(limb);
            break;
        case SelectionState::ChooseAction:
            return handleChooseAction(game, key);
    }
    return std::nullopt;
}

}  // namespace pinfall
