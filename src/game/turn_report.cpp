// The lines of a turn end, built from its events: each limb's changes are netted from the first
// event that touched it to the last.
#include "game/turn_report.h"

#include <array>
#include <optional>

#include "mat/posture.h"
#include "model/game_state.h"
#include "model/grid.h"
#include "model/limb.h"
#include "rules/counter_texts.h"

namespace pinfall {
namespace {

using Lines = std::vector<std::string>;

// A value as the first event that touched it found it and as the last one left it.
template <typename T>
struct Net {
    std::optional<T> before;
    std::optional<T> after;

    void note(T from, T to) {
        if (!before) before = from;
        after = to;
    }
    bool changed() const { return before && *before != *after; }
};

struct LimbNet {
    Net<Posture> posture;
    Net<int> grip;
    Cause lostFor = Cause::None;
    Net<int> heldDown;     // this limb held down by the other side
    int holder = kNoLimb;  // the other side's limb that holds it down, while it does
    Net<int> unbraced;
    int gripWhenBraced = kNoLimb;  // what the limb gripped when its brace changed
};

struct SideNet {
    Net<int> cell;
    std::array<LimbNet, kLimbCount> limbs{};
};

struct TurnNet {
    std::array<SideNet, 2> sides{};  // by Side
    Lines pins;
    std::optional<int> decided;  // the screen the decided match went to

    SideNet& of(Side side) { return sides[side == Side::Player ? 0 : 1]; }
};

Side opposite(Side side) {
    return side == Side::Player ? Side::Enemy : Side::Player;
}

LimbNet& limbOf(SideNet& side, int id) {
    return side.limbs[static_cast<std::size_t>(id)];
}

// A holder that lets go of its grip or of its brace after the hold began no longer holds.
void dropHolder(TurnNet& net, Side side, int id) {
    for (LimbNet& held : net.of(opposite(side)).limbs) {
        if (held.holder == id) held.holder = kNoLimb;
    }
}

void noteLimbEvent(TurnNet& net, const PassEvent& event) {
    SideNet& own = net.of(event.side);
    SideNet& other = net.of(opposite(event.side));
    switch (event.kind) {
        case EventKind::PostureChanged:
            limbOf(own, event.limb).posture.note(event.before, event.after);
            break;
        case EventKind::GripMade:
            limbOf(own, event.limb).grip.note(kNoLimb, event.other);
            break;
        case EventKind::GripLost:
            limbOf(own, event.limb).grip.note(event.other, kNoLimb);
            limbOf(own, event.limb).lostFor = event.cause;
            dropHolder(net, event.side, event.limb);
            break;
        case EventKind::HoldBegun:
            limbOf(other, event.other).heldDown.note(0, 1);
            limbOf(other, event.other).holder = event.limb;
            break;
        case EventKind::HoldEnded:
            limbOf(other, event.other).heldDown.note(1, 0);
            limbOf(other, event.other).holder = kNoLimb;
            break;
        case EventKind::BraceBegun:
        case EventKind::BraceEnded: {
            const bool begun = event.kind == EventKind::BraceBegun;
            LimbNet& limb = limbOf(own, event.limb);
            limb.unbraced.note(begun ? 1 : 0, begun ? 0 : 1);
            limb.gripWhenBraced = event.other;
            if (!begun) dropHolder(net, event.side, event.limb);
            break;
        }
        case EventKind::StepTried:
            if (event.outcome == ActionOutcome::Succeeded) own.cell.note(event.from, event.to);
            break;
        default:
            break;
    }
}

TurnNet netOf(std::span<const PassEvent> events) {
    TurnNet net;
    for (const PassEvent& event : events) {
        if (event.kind == EventKind::PinCounted) {
            net.pins.push_back(pinCountText(event.side, event.to));
        } else if (event.kind == EventKind::MatchDecided) {
            net.decided = event.to;
        } else {
            noteLimbEvent(net, event);
        }
    }
    return net;
}

std::string decisionLine(GameScreen screen) {
    if (screen == GameScreen::TournamentWon) return "You won the match and the tournament";
    if (screen == GameScreen::MatchLost) return "You lost the match";
    return "You won the match";
}

// How one side's limbs are named: "Enemy Back" and "your Back" in the middle of a line, "Enemy
// Back" and "Your Back" at its start.
struct Names {
    Side side;
    const char* subject;
    const char* object;
};

constexpr Names kEnemyNames{Side::Enemy, "Enemy", "Enemy"};
constexpr Names kPlayerNames{Side::Player, "Your", "your"};

std::string limbName(int id) {
    return kLimbTable[static_cast<std::size_t>(id)].name;
}

std::string subjectLimb(const Names& names, int id) {
    return std::string(names.subject) + " " + limbName(id);
}

std::string objectLimb(const Names& names, int id) {
    return std::string(names.object) + " " + limbName(id);
}

void addStep(Lines& lines, const SideNet& side, const char* who) {
    if (!side.cell.changed()) return;
    const int dx = *side.cell.after % kMatSize - *side.cell.before % kMatSize;
    const int dy = *side.cell.after / kMatSize - *side.cell.before / kMatSize;
    std::string way;
    if (dy != 0) way = dy < 0 ? "up" : "down";
    if (dx != 0) way += std::string(way.empty() ? "" : " and ") + (dx < 0 ? "left" : "right");
    lines.push_back(std::string(who) + " stepped " + way);
}

std::string lostGrip(const Names& side, const Names& other, int id, const LimbNet& limb) {
    const int gripped = *limb.grip.before;
    const std::string lost =
        subjectLimb(side, id) + " lost its grip on " + objectLimb(other, gripped);
    if (limb.lostFor == Cause::OutOfReach) return lost + ": out of reach";
    if (limb.lostFor == Cause::Removed) {
        return lost + (side.side == Side::Player ? ": removed by the Enemy" : ": removed by you");
    }
    return subjectLimb(side, id) + " let go of " + objectLimb(other, gripped);
}

void addGrips(Lines& lines, TurnNet& net, const Names& side, const Names& other) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbNet& limb = limbOf(net.of(side.side), id);
        if (!limb.grip.changed()) continue;
        const int was = *limb.grip.before;
        const int is = *limb.grip.after;
        if (was == kNoLimb) {
            lines.push_back(subjectLimb(side, id) + " grabbed " + objectLimb(other, is));
        } else if (is == kNoLimb) {
            lines.push_back(lostGrip(side, other, id, limb));
        } else {
            lines.push_back(subjectLimb(side, id) + " let go of " + objectLimb(other, was) +
                            " and grabbed " + objectLimb(other, is));
        }
    }
}

// Holds made by `side` on `other`'s limbs, and holds on them that ended.
void addHolds(Lines& lines, TurnNet& net, const Names& side, const Names& other) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbNet& held = limbOf(net.of(other.side), id);
        if (!held.heldDown.changed()) continue;
        if (*held.heldDown.after == 0) {
            lines.push_back(subjectLimb(other, id) + " is no longer held down");
        } else if (held.holder != kNoLimb) {
            lines.push_back(subjectLimb(side, held.holder) + " holds " + objectLimb(other, id) +
                            " down");
        } else {
            lines.push_back(subjectLimb(other, id) + " is held down");
        }
    }
}

// Whether a limb that grips `gripped` holds it down, before the turn end or after it: a limb that
// is held down at either end has its hold events in the turn end, since the turn end puts every
// hold back.
bool holdsDown(TurnNet& net, Side side, int gripped, bool after) {
    if (gripped == kNoLimb) return false;
    const Net<int>& held = limbOf(net.of(opposite(side)), gripped).heldDown;
    if (!held.before) return false;
    return (after ? *held.after : *held.before) != 0;
}

// A limb braced by holding a limb down has its brace told by the hold's line.
void addBraces(Lines& lines, TurnNet& net, const Names& side) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbNet& limb = limbOf(net.of(side.side), id);
        if (!limb.unbraced.changed()) continue;
        const int gripBefore = limb.grip.before ? *limb.grip.before : limb.gripWhenBraced;
        const int gripAfter = limb.grip.after ? *limb.grip.after : limb.gripWhenBraced;
        if (holdsDown(net, side.side, gripBefore, false) ||
            holdsDown(net, side.side, gripAfter, true)) {
            continue;
        }
        lines.push_back(subjectLimb(side, id) +
                        (*limb.unbraced.after ? " is no longer braced" : " is braced"));
    }
}

void addPostures(Lines& lines, TurnNet& net, const Names& side) {
    for (int id = 0; id < kLimbCount; ++id) {
        const Net<Posture>& posture = limbOf(net.of(side.side), id).posture;
        if (!posture.changed()) continue;
        const Posture& is = *posture.after;
        lines.push_back(subjectLimb(side, id) + " now " + postureWords(is.elevation, is.facing) +
                        " " + bendWord(is.bend));
    }
}

Lines changesOf(TurnNet& net) {
    Lines lines;
    addStep(lines, net.of(Side::Enemy), "Enemy");
    addStep(lines, net.of(Side::Player), "You");
    addGrips(lines, net, kEnemyNames, kPlayerNames);
    addGrips(lines, net, kPlayerNames, kEnemyNames);
    addHolds(lines, net, kEnemyNames, kPlayerNames);
    addHolds(lines, net, kPlayerNames, kEnemyNames);
    addBraces(lines, net, kEnemyNames);
    addBraces(lines, net, kPlayerNames);
    addPostures(lines, net, kEnemyNames);
    addPostures(lines, net, kPlayerNames);
    return lines;
}

}  // namespace

std::vector<std::string> describeTurnEnd(std::span<const PassEvent> events) {
    TurnNet net = netOf(events);
    Lines lines = net.pins;
    if (net.decided) {
        lines.push_back(decisionLine(static_cast<GameScreen>(*net.decided)));
        return lines;
    }
    const Lines changes = changesOf(net);
    lines.insert(lines.end(), changes.begin(), changes.end());
    return lines;
}

std::vector<std::string> describeChanges(std::span<const PassEvent> events) {
    TurnNet net = netOf(events);
    return changesOf(net);
}

}  // namespace pinfall
