// The game's message texts with one reworded, linked into the reworded-texts tests in place of
// src/model/message_texts.cpp.
#include "model/message_texts.h"

namespace pinfall {

const MessageTexts kMessageTexts{
    .enemyHesitated = "Enemy hesitated",
    .enemyResting = "Enemy resting!",
    .playerPinnedEnemy = "You pinned your enemy!",
    .playerGotPinned = "You got pinned!?",
    .cannotStepOverLyingLimb = "You can't move over {limb} is on the mat",
    .stuckInGrip = "Couldn't remove an attached limb, so you're stuck",
    .wallStoppedBreakFree = "You got loose, but the wall stopped you",
    .actionNotFound = "Action not found",
    .cannotDoAction = "Can't do action {conflict}",
};

}  // namespace pinfall
