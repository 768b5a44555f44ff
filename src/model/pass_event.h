// What happened in one pass, told in the order it happened: the actions and steps each wrestler
// tried and how they ended, and every change they made to the grips, holds, braces, postures,
// pins, the screen and the turn. Whoever listens to the game (the journal, the run figures, the
// message log, the turn report, a viewer) reads these instead of comparing states.
//
// The records are side-neutral: the same kinds and fields serve the Player and the Enemy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/action_outcome.h"
#include "model/limb.h"
#include "model/player_action.h"

namespace pinfall {

enum class Side { Player, Enemy };

inline constexpr int kNoLimb = -1;

enum class EventKind {
    ActionTried,     // side tried action with limb on other: outcome, text, timeCharged
    StepTried,       // side stepped (Succeeded) from cell `from` to `to`, or did not
    Waited,          // side did nothing this time, for `text` ("hesitated")
    GripMade,        // side's limb now grips the other side's limb `other`
    GripLost,        // side's limb no longer grips `other`, for `cause`
    HoldBegun,       // side's limb holds the other side's limb `other` down
    HoldEnded,       // the other side's limb `other` is no longer held down (limb: kNoLimb)
    BraceBegun,      // side's limb is braced (`other`: the limb it grips, if any)
    BraceEnded,      // side's limb is no longer braced (`other`: the limb it grips, if any)
    PostureChanged,  // side's limb went from posture `before` to `after`
    PinCounted,      // side was found pinned: its count went from `from` to `to`
    MatchDecided,    // the match ended on screen `to` (side: the winner)
    ScreenChanged,   // the screen went from `from` to `to`
    ModeChanged,     // the Enemy's mode went from `from` to `to`
    TurnEnded,       // the Player's turn ended: the Enemy has taken its turn, the clock is at 0
    Said,            // side's message `text` goes into the message log
};

// Why a grip, a hold or a brace ended.
enum class Cause {
    None,
    OutOfReach,  // the wrestlers stand too far apart
    Released,    // the gripping side let go of its own will
    Removed,     // the gripped side shook it off
    TurnOver,    // the one-turn flags were put back at the turn end
    Replaced,    // the limb let go to grab another
};

struct Posture {
    Elevation elevation = Elevation::OnMat;
    Facing facing = Facing::Forwards;
    Bend bend = Bend::Up;

    bool operator==(const Posture&) const = default;
};

struct PassEvent {
    EventKind kind = EventKind::ActionTried;
    Side side = Side::Player;
    std::optional<PlayerAction> action;  // ActionTried
    int limb = kNoLimb;                  // a limb of `side`
    int other = kNoLimb;                 // a limb of the other side
    ActionOutcome outcome = ActionOutcome::None;
    std::string text;  // why it was refused, or why the side waited; for Said, the message
    int timeCharged = 0;
    Cause cause = Cause::None;
    Posture before{};  // PostureChanged
    Posture after{};
    int from = 0;  // StepTried: cells; PinCounted: counts; ScreenChanged, MatchDecided: screens
    int to = 0;
};

// The events of the pass under way; the Game carries it and the pass hands it on in its report.
// Neither the digest nor the state text looks at it.
using PassEvents = std::vector<PassEvent>;

// The first event of `kind` in `events`, or none.
const PassEvent* findEvent(const PassEvents& events, EventKind kind);

inline bool hasEvent(const PassEvents& events, EventKind kind) {
    return findEvent(events, kind) != nullptr;
}

}  // namespace pinfall
