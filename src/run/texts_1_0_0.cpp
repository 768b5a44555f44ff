// The message patterns of pinfall 1.0.0, as it said them, by the names of live_texts.h. Kept as
// they are when the game's texts change: a journal of format 1 carries digests of these words.
#include "run/texts_1_0_0.h"

namespace pinfall {
namespace {

// clang-format off
constexpr FrozenText kTexts[] = {
    {"enemyHesitated", "Enemy hesitated too much"},
    {"enemyResting", "Enemy resting!"},
    {"playerPinnedEnemy", "You pinned your enemy!"},
    {"playerGotPinned", "You got pinned!?"},
    {"cannotStepOverLyingLimb", "You can't move over {limb} is on the mat"},
    {"stuckInGrip", "Couldn't remove an attached limb, so you're stuck"},
    {"wallStoppedBreakFree", "You got loose, but the wall stopped you"},
    {"actionNotFound", "Action not found"},
    {"cannotDoAction", "Can't do action {conflict}"},
    {"action 0 succeeded player", "You grabbed {other}{on} using {own}"},
    {"action 0 succeeded enemy", "Enemy grabbed {other}{on} using {own}"},
    {"action 0 failed player", "Failed to grab {other}"},
    {"action 0 failed enemy", "Failed to grab {other}"},
    {"action 1 succeeded player", "You pushed at {other}{on} using {own}"},
    {"action 1 succeeded enemy", "Enemy pushed at {other}{on} using {own}"},
    {"action 1 failed player", "Failed to push {other}"},
    {"action 1 failed enemy", "Failed to push {other}"},
    {"action 2 succeeded player", "You released {other}{on} using {own}"},
    {"action 3 succeeded player", "You pushed {grip} using {own}"},
    {"action 3 succeededFree player", "You pushed your {own} forward"},
    {"action 3 failed player", "Failed to push attached {grip}"},
    {"action 4 succeeded player", "You wrenched {grip} back using {own}"},
    {"action 4 succeededFree player", "You wrenched your {own} back"},
    {"action 4 failed player", "Failed to wrench attached {grip}"},
    {"action 5 succeeded player", "You lifted {grip} using {own}"},
    {"action 5 succeededFree player", "You lifted {own} up"},
    {"action 5 succeededFree enemy", "Lifted {own}"},
    {"action 5 failed player", "Failed to lift attached {grip}"},
    {"action 5 failedFree enemy", "Failed to lift {own}"},
    {"action 6 succeeded player", "You pressed down {grip} using {own}"},
    {"action 6 succeeded enemy", "Enemy pressed down {grip} using {own}"},
    {"action 6 succeededFree player", "You pressed down {own}"},
    {"action 6 failed player", "Failed to press down attached {grip}"},
    {"action 6 failed enemy", "Failed to press down attached {grip}"},
    {"action 7 succeeded player", "You twisted {grip} {bend} using {own}"},
    {"action 7 succeeded enemy", "Enemy twisted {grip} {bend} using {own}"},
    {"action 7 succeededFree player", "You twisted {own} {bend}"},
    {"action 7 succeededFree enemy", "Enemy twisted his back up"},
    {"action 7 failed player", "Failed to twist attached {grip}"},
    {"action 7 failed enemy", "Enemy failed to twist attached {grip}"},
    {"action 8 succeeded player", "Resisting at {own}"},
    {"action 8 succeeded enemy", "Enemy resisting at {own}"},
    {"action 8 failed player", "Failed to resist at {own}"},
    {"action 9 succeeded player", "You removed {against} from your {own}"},
    {"action 9 succeeded enemy", "Target removed {against} from their {own}"},
    {"action 9 failed player", "You failed to remove {against} from your {own}"},
    {"action 9 failed enemy", "Target tried to remove {against} from their {own}"},
    {"action 10 succeeded player", "You are holding down {grip} with {own}"},
    {"action 10 succeeded enemy", "Enemy holding down {grip} with {own}"},
    {"action 10 failed player", "Failed to hold down {grip}"},
};
// clang-format on

}  // namespace

// Hands out the fixed table of message patterns as a read-only view, without copying or filling in
// anything. Each entry pairs a name with its pattern; the names for actions are built from the
// action's number, the outcome and the side, as in "action 3 succeededFree player". Words in
// braces, such as {own} and {grip}, are stored as they stand and are part of the pattern. Because
// digests are taken over these words, changing a single letter, space or punctuation mark can make
// an older journal of format 1 fail its digest check on replay.
std::span<const FrozenText> textsOf100() {
    // The array is a constant with static storage, so the view stays valid for the whole program
    // and callers may keep it. Its length comes from the array, so the table and the view cannot
    // disagree on the number of entries. Not every combination of action, outcome and side has an
    // entry: action 2 has a pattern for the player's success and for nothing else. Several entries
    // share the same words, as the player's and the enemy's failures of action 0 do, and they are
    // still separate names.
    return kTexts;
}

}  // namespace pinfall
