// The game's own message texts that no action row holds, in one record so that their wording is
// data: a place such as {limb} in a text is filled where the message is said (text_places.h).
#pragma once

namespace pinfall {

struct MessageTexts {
    const char* enemyHesitated;
    const char* enemyResting;
    const char* playerPinnedEnemy;
    const char* playerGotPinned;
    const char* cannotStepOverLyingLimb;  // {limb}: the Player's limb on the mat
    const char* stuckInGrip;
    const char* wallStoppedBreakFree;
    const char* actionNotFound;
    const char* cannotDoAction;  // {conflict}: the limb and posture in the way
};

// The texts as the game words them. Say them through kMessageTexts, never from here: a test build
// links a set made from these with one reworded in its place.
inline constexpr MessageTexts kGameWording{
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

// The texts the game says. Defined alone in its own source, so that a test build can link a
// reworded set in its place and show what a rewording changes.
extern const MessageTexts kMessageTexts;

}  // namespace pinfall
