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
    const char* cannotDoAction;   // {conflict}: the limb and posture in the way
    const char* conflictPosture;  // {conflict} of an elevation or a facing: {limb} and its {value}
    const char* conflictBend;     // {conflict} of a bend
    const char* outOfRange;       // the Player's action refused: the wrestlers stand too far apart
    const char* enemyOutOfRange;  // {verb}: the Enemy's action refused likewise
    const char* releaseUnattached;  // {own}: the Player's refusals of the rows that need a grip
    const char* resistUngripped;
    const char* removeUngripped;
    const char* holdDownUngripping;
    const char* movedLeft;  // the Player's steps, one a direction
    const char* movedRight;
    const char* movedBack;
    const char* movedForwards;
    const char* playerName;  // the wrestlers' names, the Enemy's said in {on}
    const char* enemyName;
    // {on}: {name}, the opponent's name, after the limb the Player's action takes.
    const char* onOpponent;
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
    .conflictPosture = "{limb} is {value}",
    .conflictBend = "{limb} is facing {value}",
    .outOfRange = "Not in range of target!",
    .enemyOutOfRange = "Enemy tried to {verb} you but was out of range",
    .releaseUnattached = "You can't release {own} unattached",
    .resistUngripped = "Can't resist on at limb because it's not being grabbed by anything!",
    .removeUngripped = "Nothing to remove not being grabbed by anything at that limb",
    .holdDownUngripping = "Nothing to hold down not grabbing anything",
    .movedLeft = "You moved left",
    .movedRight = "You moved right",
    .movedBack = "You moved back",
    .movedForwards = "You moved forwards",
    .playerName = "Player",
    .enemyName = "Enemy",
    .onOpponent = " on {name}",
};

// The texts the game says. Defined alone in its own source, so that a test build can link a
// reworded set in its place and show what a rewording changes.
extern const MessageTexts kMessageTexts;

}  // namespace pinfall
