// The comparison of two snapshots of a match around a turn end.
#include "game/turn_report.h"

#include "mat/mat.h"
#include "mat/posture.h"
#include "rules/turn_clock.h"

namespace pinfall {
namespace {

using Lines = std::vector<std::string>;

WrestlerSnapshot snapshotOf(const Wrestler& wrestler) {
    WrestlerSnapshot snapshot{wrestler.x, wrestler.y, {}};
    for (const Limb& limb : wrestler.limbs) {
        LimbSnapshot& taken = snapshot.limbs[static_cast<std::size_t>(limb.id)];
        taken = {limb.elevation, limb.facing, limb.bend, kNoGrip, limb.unbraced, limb.heldDown};
        if (limb.attachedTo != nullptr) taken.grips = limb.attachedTo->id;
    }
    return snapshot;
}

// One wrestler as it was and as it is, and how its limbs are named: "Enemy Back" and "your Back"
// in the middle of a line, "Enemy Back" and "Your Back" at its start.
struct Side {
    const WrestlerSnapshot& before;
    const WrestlerSnapshot& after;
    const char* subject;  // "Enemy" or "Your"
    const char* object;   // "Enemy" or "your"
    bool isPlayer;
};

std::string limbName(int id) {
    return kLimbTable[static_cast<std::size_t>(id)].name;
}

std::string subjectLimb(const Side& side, int id) {
    return std::string(side.subject) + " " + limbName(id);
}

std::string objectLimb(const Side& side, int id) {
    return std::string(side.object) + " " + limbName(id);
}

std::string outOf(int count, int total) {
    return std::to_string(count) + "/" + std::to_string(total);
}

bool pinnedIn(const WrestlerSnapshot& wrestler) {
    const LimbSnapshot& back = wrestler.limbs[Back];
    return back.elevation == Elevation::OnMat && back.bend == Bend::Down;
}

// Pins are counted from the postures at the turn end, which the rules after the key leave alone.
void addPins(Lines& lines, const TurnSnapshot& before) {
    if (pinnedIn(before.enemy)) {
        lines.push_back("Enemy pinned " + outOf(before.enemyPinCount + 1, kPinsToDecide));
    }
    if (pinnedIn(before.player)) {
        lines.push_back("You were pinned " + outOf(before.playerPinCount + 1, kPinsToDecide));
    }
}

// True when the match was decided, after telling how.
bool addDecision(Lines& lines, const TurnSnapshot& after) {
    switch (after.gameScreen) {
        case MatchWon:
            lines.push_back("You won the match");
            return true;
        case TournamentWon:
            lines.push_back("You won the match and the tournament");
            return true;
        case MatchLost:
            lines.push_back("You lost the match");
            return true;
        case Match:
        case TitleMenu:
        case Upgrade:
        case Sleep:
            break;
    }
    return false;
}

void addStep(Lines& lines, const Side& side, const char* who) {
    const int dx = side.after.x - side.before.x;
    const int dy = side.after.y - side.before.y;
    if (dx == 0 && dy == 0) return;
    std::string way;
    if (dy != 0) way = dy < 0 ? "up" : "down";
    if (dx != 0) way += std::string(way.empty() ? "" : " and ") + (dx < 0 ? "left" : "right");
    lines.push_back(std::string(who) + " stepped " + way);
}

// Why a grip was lost: out of reach every grip drops; within reach a Player's grip is lost only
// to the Enemy shaking it off, and the Enemy's only by letting go.
std::string lostGrip(const Side& side, const Side& other, int id, int gripped, bool inReach) {
    const std::string lost =
        subjectLimb(side, id) + " lost its grip on " + objectLimb(other, gripped);
    if (!inReach) return lost + ": out of reach";
    if (side.isPlayer) return lost + ": removed by the Enemy";
    return subjectLimb(side, id) + " let go of " + objectLimb(other, gripped);
}

void addGrips(Lines& lines, const Side& side, const Side& other, bool inReach) {
    for (int id = 0; id < kLimbCount; ++id) {
        const int was = side.before.limbs[static_cast<std::size_t>(id)].grips;
        const int is = side.after.limbs[static_cast<std::size_t>(id)].grips;
        if (was == is) continue;
        if (was == kNoGrip) {
            lines.push_back(subjectLimb(side, id) + " grabbed " + objectLimb(other, is));
        } else if (is == kNoGrip) {
            lines.push_back(lostGrip(side, other, id, was, inReach));
        } else {
            lines.push_back(subjectLimb(side, id) + " let go of " + objectLimb(other, was) +
                            " and grabbed " + objectLimb(other, is));
        }
    }
}

// The limb of `side` that holds `other`'s limb `held` down: it grips it and is braced by the hold.
int holderOf(const WrestlerSnapshot& side, int held) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbSnapshot& limb = side.limbs[static_cast<std::size_t>(id)];
        if (limb.grips == held && limb.unbraced == 0) return id;
    }
    return kNoGrip;
}

// Holds made by `side` on `other`'s limbs, and holds on them that ended.
void addHolds(Lines& lines, const Side& side, const Side& other) {
    for (int id = 0; id < kLimbCount; ++id) {
        const int was = other.before.limbs[static_cast<std::size_t>(id)].heldDown;
        const int is = other.after.limbs[static_cast<std::size_t>(id)].heldDown;
        if (was == is) continue;
        if (is == 0) {
            lines.push_back(subjectLimb(other, id) + " is no longer held down");
        } else if (const int holder = holderOf(side.after, id); holder != kNoGrip) {
            lines.push_back(subjectLimb(side, holder) + " holds " + objectLimb(other, id) +
                            " down");
        } else {
            lines.push_back(subjectLimb(other, id) + " is held down");
        }
    }
}

// A limb that grips a held-down limb is braced by its hold, which its own line tells.
bool holds(const LimbSnapshot& limb, const WrestlerSnapshot& other) {
    return limb.grips != kNoGrip && other.limbs[static_cast<std::size_t>(limb.grips)].heldDown;
}

void addBraces(Lines& lines, const Side& side, const Side& other) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbSnapshot& was = side.before.limbs[static_cast<std::size_t>(id)];
        const LimbSnapshot& is = side.after.limbs[static_cast<std::size_t>(id)];
        if (was.unbraced == is.unbraced || holds(was, other.before) || holds(is, other.after)) {
            continue;
        }
        lines.push_back(subjectLimb(side, id) +
                        (is.unbraced ? " is no longer braced" : " is braced"));
    }
}

void addPostures(Lines& lines, const Side& side) {
    for (int id = 0; id < kLimbCount; ++id) {
        const LimbSnapshot& was = side.before.limbs[static_cast<std::size_t>(id)];
        const LimbSnapshot& is = side.after.limbs[static_cast<std::size_t>(id)];
        if (was.elevation == is.elevation && was.facing == is.facing && was.bend == is.bend) {
            continue;
        }
        lines.push_back(subjectLimb(side, id) + " now " + postureWords(is.elevation, is.facing) +
                        " " + bendWord(is.bend));
    }
}

}  // namespace

TurnSnapshot takeSnapshot(const Game& game) {
    return {snapshotOf(game.player), snapshotOf(game.enemy), inReach(game.player, game.enemy),
            game.enemyPinCount,      game.playerPinCount,    game.gameScreen};
}

std::vector<std::string> describeTurnEnd(const TurnSnapshot& before, const TurnSnapshot& after) {
    Lines lines;
    addPins(lines, before);
    if (addDecision(lines, after)) return lines;
    const Lines changes = describeChanges(before, after);
    lines.insert(lines.end(), changes.begin(), changes.end());
    return lines;
}

std::vector<std::string> describeChanges(const TurnSnapshot& before, const TurnSnapshot& after) {
    Lines lines;
    const Side enemy{before.enemy, after.enemy, "Enemy", "Enemy", false};
    const Side player{before.player, after.player, "Your", "your", true};
    addStep(lines, enemy, "Enemy");
    addStep(lines, player, "You");
    addGrips(lines, enemy, player, before.inReach);
    addGrips(lines, player, enemy, before.inReach);
    addHolds(lines, enemy, player);
    addHolds(lines, player, enemy);
    addBraces(lines, enemy, player);
    addBraces(lines, player, enemy);
    addPostures(lines, enemy);
    addPostures(lines, player);
    return lines;
}

}  // namespace pinfall
