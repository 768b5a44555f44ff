// The conditions the Player's actions check before their rolls.
#include "actions/preconditions.h"

#include "actions/contest.h"
#include "mat/mat.h"

namespace pinfall {
namespace {

std::optional<Unmet> attackUnmet(const Wrestler& player, PlayerAction action) {
    const Limb& own = *player.usingLimb;
    if (!inReach(player, *player.opponent)) return Unmet::OutOfReach;
    if (action == PlayerAction::Grab && !canGrip(own.id)) return Unmet::CannotGrip;
    const bool gripping = own.attachedTo != nullptr;
    if (action == PlayerAction::Release) {
        if (!gripping) return Unmet::NotGripping;
    } else if (gripping) {
        return Unmet::AlreadyGripping;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Unmet> firstUnmet(const Game& game, PlayerAction action) {
    const Wrestler& player = game.player;
    const Limb& own = *player.usingLimb;
    switch (action) {
        case PlayerAction::Grab:
        case PlayerAction::Push:
        case PlayerAction::Release:
            return attackUnmet(player, action);
        case PlayerAction::Resist:
        case PlayerAction::RemoveAttachedLimb:
            if (findGripOn(own, *player.opponent) == nullptr) return Unmet::NotGripped;
            return std::nullopt;
        case PlayerAction::HoldDownLimb:
            if (own.attachedTo == nullptr) return Unmet::NotGripping;
            return std::nullopt;
        case PlayerAction::PushForward:
        case PlayerAction::WrenchBackwards:
        case PlayerAction::LiftUp:
        case PlayerAction::PressDown:
        case PlayerAction::Twist:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string unmetReason(const Wrestler& player, Unmet unmet) {
    const Limb& own = *player.usingLimb;
    switch (unmet) {
        case Unmet::OutOfReach:
            return "out of reach";
        case Unmet::CannotGrip:
            return "can't grab with the " + own.name;
        case Unmet::AlreadyGripping:
            return "already gripping " + own.attachedTo->name;
        case Unmet::NotGripping:
            return "not gripping anything";
        case Unmet::NotGripped:
            return "nothing grips this limb";
    }
    return "";
}

}  // namespace pinfall
