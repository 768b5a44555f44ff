// The game's own message texts that no action row holds.
#include "model/message_texts.h"

namespace pinfall {

const MessageTexts kMessageTexts{
    .enemyHesitated = "Enemy hesitated too much",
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
