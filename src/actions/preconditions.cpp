// The conditions the actions check before their rolls.
#include "actions/preconditions.h"

#include "actions/contest.h"
#include "mat/mat.h"

namespace pinfall {
namespace {

// Tests listed conditions against the present match state and puts a failed one into words.
// firstUnmet walks a list and stops at the first entry for which met returns false, so met answers
// true when the failure the entry names is absent. unmetReason then words that entry. Every case
// but OutOfReach reads the own limb, so a null limb is allowed only with a list that holds nothing
// else.
bool met(Unmet condition, const Wrestler& self, const Limb* own) {
    switch (condition) {
        case Unmet::OutOfReach:
            return inReach(self, *self.opponent);
        case Unmet::CannotGrip:
            return canGrip(own->id);
        case Unmet::AlreadyGripping:
            return own->attachedTo == nullptr;
        case Unmet::NotGripping:
            return own->attachedTo != nullptr;
        case Unmet::NotGripped:
            return findGripOn(*own, *self.opponent) != nullptr;
        case Unmet::HeldDown:
            return own->heldDown == 0;
    }
    return true;
}

}  // namespace

std::optional<Unmet> firstUnmet(const Conditions& conditions, const Wrestler& self,
                                const Limb* own) {
    for (int i = 0; i < conditions.count; ++i) {
        const Unmet condition = conditions.list[static_cast<std::size_t>(i)];
        if (!met(condition, self, own)) return condition;
    }
    return std::nullopt;
}

std::string unmetReason(Side side, const Limb* own, Unmet unmet) {
    switch (unmet) {
        case Unmet::OutOfReach:
            return "out of reach";
        case Unmet::CannotGrip:
            return "can't grab with the " + own->name;
        case Unmet::AlreadyGripping:
            if (side == Side::Enemy) return "gripping";
            // attachedTo is read without a test here, so the limb must be gripping something. The
            // Enemy's wording returns before this line.
            return "already gripping " + own->attachedTo->name;
        case Unmet::NotGripping:
            return "not gripping anything";
        case Unmet::NotGripped:
            return "nothing grips this limb";
        case Unmet::HeldDown:
            return "held down";
    }
    return "";
}

}  // namespace pinfall
