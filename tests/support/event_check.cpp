// The fuzzer's check of the events against the state.
#include "support/event_check.h"

#include <sstream>

namespace pinfall::test {
namespace {

// Gives the index used for both pins and sides, so it must agree with the order in which seeGame
// fills them.
int at(Side side) {
    return side == Side::Player ? 0 : 1;
}

Side otherSide(Side side) {
    return side == Side::Player ? Side::Enemy : Side::Player;
}

WrestlerSeen seeWrestler(const Wrestler& wrestler) {
    WrestlerSeen seen;
    seen.cell = wrestler.cell;
    for (const Limb& limb : wrestler.limbs) {
        // Each limb is stored under its id, not its place in the wrestler's list, because events
        // name limbs by id and playLimbEvents indexes with that.
        LimbSeen& taken = seen.limbs[static_cast<std::size_t>(limb.id)];
        taken.posture = {limb.elevation, limb.facing, limb.bend};
        // The partner is kept as an id instead of a pointer, so the snapshot still tells the old
        // grip after the pass has changed the game.
        taken.grip = limb.attachedTo == nullptr ? kNoLimb : limb.attachedTo->id;
        taken.heldDown = limb.heldDown;
        taken.unbraced = limb.unbraced;
    }
    return seen;
}

// TournamentWon counts too, so a match that leads straight there must also carry its MatchDecided
// event.
bool isDecided(GameScreen screen) {
    return screen == GameScreen::MatchWon || screen == GameScreen::MatchLost ||
           screen == GameScreen::TournamentWon;
}

// Plays the events that change limbs and cells onto `state`, failing at one that does not start
// from the state it changes.
std::string playLimbEvents(GameSeen& state, const PassEvents& events) {
    std::ostringstream fault;
    // The first fault makes the text non-empty and ends the loop, so later events are not judged
    // against a state already known to be off.
    for (std::size_t i = 0; i < events.size() && fault.str().empty(); ++i) {
        const PassEvent& event = events[i];
        WrestlerSeen& own = state.sides[at(event.side)];
        WrestlerSeen& other = state.sides[at(otherSide(event.side))];
        const auto limbAt = [](WrestlerSeen& side, int id) -> LimbSeen& {
            return side.limbs[static_cast<std::size_t>(id)];
        };
        const auto fail = [&](const char* what) { fault << "event " << i << ": " << what; };
        switch (event.kind) {
            case EventKind::PostureChanged: {
                LimbSeen& limb = limbAt(own, event.limb);
                // The state moves on with each event, so a second change of the same limb must
                // start from the posture the first one left.
                if (limb.posture != event.before || event.before == event.after)
                    fail(
                        "a posture change that does not start from the posture or changes nothing");
                limb.posture = event.after;
                break;
            }
            // A grip is written on the acting side's limb alone, with event.other as the id it
            // grips. If the partner's own grip field changes as well, that needs an event of its
            // own, or limbsDiffer reports it.
            case EventKind::GripMade:
                if (limbAt(own, event.limb).grip != kNoLimb) fail("a grip made by a gripping limb");
                limbAt(own, event.limb).grip = event.other;
                break;
            case EventKind::GripLost:
                if (limbAt(own, event.limb).grip != event.other)
                    fail("a grip lost that was not held");
                limbAt(own, event.limb).grip = kNoLimb;
                break;
            // The held limb belongs to the opponent: event.side is the holder and event.other the
            // id of the limb held down. The flag must go from 0 to 1 here and back to 0 when the
            // hold ends.
            case EventKind::HoldBegun:
                if (limbAt(other, event.other).heldDown != 0) fail("a hold on a held limb");
                limbAt(other, event.other).heldDown = 1;
                break;
            case EventKind::HoldEnded:
                if (limbAt(other, event.other).heldDown != 1) fail("a hold ended that was not on");
                limbAt(other, event.other).heldDown = 0;
                break;
            case EventKind::BraceBegun:
            case EventKind::BraceEnded: {
                // The field is inverted: a brace begun leaves unbraced at 0, a brace ended leaves
                // it at 1. Finding that value already there means the event changed nothing.
                const int unbraced = event.kind == EventKind::BraceBegun ? 0 : 1;
                if (limbAt(own, event.limb).unbraced == unbraced)
                    fail("a brace that changes nothing");
                limbAt(own, event.limb).unbraced = unbraced;
                break;
            }
            // Failed tries are told too, and they must name the same cell twice. A step from 4 to
            // 5 has to have succeeded, while one from 4 to 4 must not have.
            case EventKind::StepTried:
                if (own.cell != event.from) fail("a step that does not start from the cell");
                if (event.outcome != ActionOutcome::Succeeded && event.from != event.to)
                    fail("a step not made that moved");
                if (event.outcome == ActionOutcome::Succeeded && event.from == event.to)
                    fail("a step made that did not move");
                own.cell = event.to;
                break;
            // Other kinds touch neither limbs nor cells and are checked by the screen, clock and
            // count functions, if at all.
            default:
                break;
        }
    }
    return fault.str();
}

// Compares the state built from the events with the real one. Since the played state began as the
// state before the pass, a difference left here is a change no event accounted for. The first one
// found is reported, the Player before the Enemy and the cell before the limbs.
std::string limbsDiffer(const GameSeen& played, const GameSeen& after) {
    std::ostringstream fault;
    for (int side = 0; side < 2; ++side) {
        const WrestlerSeen& want = after.sides[side];
        const WrestlerSeen& got = played.sides[side];
        const char* name = side == 0 ? "Player" : "Enemy";
        if (want.cell != got.cell) {
            fault << name << " stands on " << want.cell << " but the events say " << got.cell;
            return fault.str();
        }
        for (std::size_t id = 0; id < want.limbs.size(); ++id) {
            const LimbSeen& a = want.limbs[id];
            const LimbSeen& b = got.limbs[id];
            if (a.posture != b.posture || a.grip != b.grip || a.heldDown != b.heldDown ||
                a.unbraced != b.unbraced) {
                fault << name << " limb " << id << " changed without its event (posture, grip, "
                      << "hold or brace)";
                return fault.str();
            }
        }
    }
    return {};
}

// The screen's changes chain from the screen before to the screen after; a decided match is told
// exactly when the match screen gives way to a decided one.
std::string screenFault(const GameSeen& before, const GameSeen& after, const PassEvents& events) {
    int screen = screenNumber(before.screen);
    int decided = 0;
    for (const PassEvent& event : events) {
        if (event.kind == EventKind::MatchDecided) ++decided;
        if (event.kind != EventKind::ScreenChanged) continue;
        // Each change must start where the last one ended. From screen 1, the changes 1 to 2 and 2
        // to 3 pass, but 1 to 2 followed by 1 to 3 fails at the second.
        if (event.from != screen || event.to == screen) return "a screen change out of order";
        screen = event.to;
    }
    if (screen != screenNumber(after.screen)) return "the screen changed without its event";
    const bool decides = before.screen == GameScreen::Match && isDecided(after.screen);
    if (decided != (decides ? 1 : 0))
        return "a decided match told " + std::to_string(decided) + " times";
    return {};
}

// A turn end is told exactly when the Player's time reached Turn Max, and the clock follows.
std::string clockFault(const GameSeen& before, const GameSeen& after, const PassEvents& events) {
    int charged = 0;
    int ends = 0;
    for (const PassEvent& event : events) {
        if (event.kind == EventKind::TurnEnded) ++ends;
        const bool tried =
            event.kind == EventKind::ActionTried || event.kind == EventKind::StepTried;
        // The Enemy's tries are left out of the sum, as the clock runs on the Player's time.
        if (tried && event.side == Side::Player) charged += event.timeCharged;
    }
    if (before.screen != GameScreen::Match) {
        return ends == 0 && charged == 0 ? std::string() : "a turn told off the match screen";
    }
    // With the clock at 8, a Turn Max of 10 and 3 charged, 11 reaches the limit: one turn end is
    // due and the clock must read 0, the excess being dropped. With 1 charged, no end is due and
    // it must read 9.
    const bool clockEnds = before.currentTurn + charged >= before.turnMax;
    if (ends != (clockEnds ? 1 : 0)) {
        return "turn ends told " + std::to_string(ends) + " times with " +
               std::to_string(before.currentTurn) + "+" + std::to_string(charged) + " of " +
               std::to_string(before.turnMax);
    }
    const int expected = clockEnds ? 0 : before.currentTurn + charged;
    // The clock is compared only if the match is still on, since leaving the match screen may
    // reset it.
    if (after.screen == GameScreen::Match && after.currentTurn != expected) {
        return "the clock stands at " + std::to_string(after.currentTurn) + ", the events say " +
               std::to_string(expected);
    }
    return {};
}

std::string countsFault(const GameSeen& before, const GameSeen& after, const PassEvents& events) {
    int pins[2] = {before.pins[0], before.pins[1]};
    int mode = before.aiMode;
    for (const PassEvent& event : events) {
        if (event.kind == EventKind::PinCounted) {
            int& count = pins[at(event.side)];
            // Pins rise one at a time, so going from 1 to 3 takes two events, 1 to 2 and 2 to 3.
            if (event.from != count || event.to != count + 1) return "a pin counted out of order";
            count = event.to;
        } else if (event.kind == EventKind::ModeChanged) {
            if (event.from != mode || event.to == mode) return "a mode change out of order";
            mode = event.to;
        }
    }
    // The running counts now hold what the events add up to, so a mismatch is a change that was
    // not told.
    if (pins[0] != after.pins[0] || pins[1] != after.pins[1])
        return "a pin count changed without its event";
    if (mode != after.aiMode) return "the Enemy's mode changed without its event";
    return {};
}

}  // namespace

GameSeen seeGame(const Game& game) {
    GameSeen seen;
    seen.screen = game.gameScreen;
    seen.currentTurn = game.currentTurn;
    seen.turnMax = game.turnMax;
    seen.pins[0] = game.playerPinCount;
    seen.pins[1] = game.enemyPinCount;
    seen.aiMode = static_cast<int>(game.enemy.aiMode);
    seen.sides[0] = seeWrestler(game.player);
    seen.sides[1] = seeWrestler(game.enemy);
    return seen;
}

// Take the before snapshot with seeGame ahead of the pass and call this after it. The screen and
// clock are checked first because they apply on any screen.
std::string eventsFault(const GameSeen& before, const Game& after, const PassEvents& events) {
    const GameSeen now = seeGame(after);
    std::string fault = screenFault(before, now, events);
    if (fault.empty()) fault = clockFault(before, now, events);
    // Between matches and when a match is decided the wrestlers are set up afresh, which is no
    // event: the limbs, cells and counters are checked while a match goes on.
    if (!fault.empty() || before.screen != GameScreen::Match || now.screen != GameScreen::Match)
        return fault;
    fault = countsFault(before, now, events);
    if (!fault.empty()) return fault;
    // Playing changes its state, so it works on a copy. The two steps catch opposite faults:
    // playLimbEvents an event that does not fit the state, limbsDiffer a change without an event.
    GameSeen played = before;
    fault = playLimbEvents(played, events);
    return fault.empty() ? limbsDiffer(played, now) : fault;
}

}  // namespace pinfall::test
