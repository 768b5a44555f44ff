// The look-ahead over one wrestler's moves: an expectation over the branches of each contest roll,
// played through perform on copies of the wrestlers with the roll scripted into dice of its own.
#include "opponent/lookahead.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/odds.h"
#include "actions/perform.h"
#include "actions/rule_check.h"
#include "model/dice.h"
#include "model/game_copy.h"

namespace pinfall {
namespace {

constexpr std::array<int, 4> kBackCarriers{Back, Core, Hips, Neck};

// The weights of the position's score. A Back is pinned on the mat and bent down, and moved there
// through a grip on a limb that carries it: what a position is worth to the attacker by the moves
// it still lacks, roughly the chance that a turn brings them.
constexpr std::array<double, 5> kMovesFromPin{150, 100, 55, 15, 5};
// A held or braced limb changes the rolls of every move on it by 15 to 20 in a hundred.
constexpr double kCarrierHeld = 10;
constexpr double kCarrierBraced = 20;
constexpr double kGripperHeld = 25;
constexpr double kFatiguePoint = 0.2;
constexpr double kTimeUnit = 0.1;
// The Enemy's own Back weighs more: the Player, who moves next, has a whole turn to work on it
// before the pins are counted.
constexpr double kEnemyThreatWeight = 1.5;

struct Position {
    Wrestler player;
    Wrestler enemy;
    int clock = 0;  // time spent of the turn
};

Wrestler& selfIn(Position& position, Side side) {
    return side == Side::Player ? position.player : position.enemy;
}
const Wrestler& selfIn(const Position& position, Side side) {
    return side == Side::Player ? position.player : position.enemy;
}
const Wrestler& otherIn(const Position& position, Side side) {
    return side == Side::Player ? position.enemy : position.player;
}

void copyPosition(const Wrestler& player, const Wrestler& enemy, int clock, Position& to) {
    copyWrestlers(player, enemy, to.player, to.enemy);
    to.clock = clock;
}

// A limb free to grab: one that may grip, grips nothing yet and does not carry its own Back along.
bool freeToGrab(const Limb& limb) {
    return canGrip(limb.id) && !carriesBack(limb.id) && limb.attachedTo == nullptr;
}

// Whether a free limb of the wrestler could grab by the action rules.
bool anyFreeGrab(const Wrestler& wrestler) {
    for (const Limb& limb : wrestler.limbs) {
        if (!freeToGrab(limb)) continue;
        if (!firstRuleConflict(wrestler, limb, ActionCode::Grab)) return true;
    }
    return false;
}

// How far `attacker` has come toward pinning `defender`'s Back.
double pinProgress(const Wrestler& attacker, const Wrestler& defender) {
    const Limb& back = defender.limb(Back);
    const bool onMat = back.elevation == Elevation::OnMat;
    const bool down = back.bend == Bend::Down;
    std::optional<double> grip;
    for (const Limb& limb : attacker.limbs) {
        const Limb* held = limb.attachedTo;
        if (held == nullptr || !carriesBack(held->id)) continue;
        const double value = (held->heldDown != 0 ? kCarrierHeld : 0) -
                             (held->unbraced == 0 ? kCarrierBraced : 0) -
                             (limb.heldDown != 0 ? kGripperHeld : 0);
        grip = std::max(grip.value_or(value), value);
    }
    const bool pinned = onMat && down;
    // The Player may grab only with a limb the action rules let grab; the Enemy turns postures
    // around as it grabs.
    const bool grabBlocked = !grip && attacker.isComputer == 0 && !anyFreeGrab(attacker);
    const int lacking = pinned ? 0 : int{!onMat} + int{!down} + int{!grip} + int{grabBlocked};
    return kMovesFromPin[static_cast<std::size_t>(lacking)] + grip.value_or(0);
}

double fatigueSum(const Wrestler& wrestler) {
    double sum = 0;
    for (const Limb& limb : wrestler.limbs) sum += static_cast<double>(limb.fatigue);
    return sum;
}

bool grippedBy(const Limb& limb, const Wrestler& gripper) {
    return findGripOn(limb, gripper) != nullptr;
}

const Limb* limbOrNone(const Wrestler& wrestler, int id) {
    return id == kNoLimb ? nullptr : &wrestler.limb(id);
}

ActionOdds oddsOf(const Wrestler& self, const Wrestler& other, Side side, const Move& move) {
    return sideOdds(self, side, move.action, self.limb(move.own), limbOrNone(other, move.other));
}

// Of the moves offered to it, the one with the best odds, the first among equals; none while no
// move offered has a chance.
struct Likeliest {
    std::optional<Move> move;
    int percent = 0;

    void offer(const Wrestler& self, const Wrestler& other, Side side, const Move& candidate) {
        const ActionOdds odds = oddsOf(self, other, side, candidate);
        if (odds.possible && odds.percent > percent) {
            move = candidate;
            percent = odds.percent;
        }
    }
};

// A free limb of `self` that may grab, with the best odds on `target` (the lowest id among equals);
// the Enemy may also move a grip it holds on a limb that does not carry the Back. The Neck is
// never one: whatever it moves, it moves its own Back along.
std::optional<Move> bestGrab(const Wrestler& self, const Wrestler& other, Side side, int target) {
    Likeliest best;
    for (const Limb& limb : self.limbs) {
        if (!canGrip(limb.id) || carriesBack(limb.id)) continue;
        const Limb* held = limb.attachedTo;
        if (held != nullptr && (side == Side::Player || carriesBack(held->id))) continue;
        best.offer(self, other, side, {PlayerAction::Grab, limb.id, target});
    }
    return best.move;
}

// The moves of the limbs that grip: those on a limb carrying the opponent's Back work it toward
// the pin; those on a limb that grips what carries one's own Back hold it down; the Player lets go
// of any other grip.
void addGripMoves(std::vector<Move>& moves, const Wrestler& self, Side side) {
    for (const Limb& limb : self.limbs) {
        const Limb* held = limb.attachedTo;
        if (held == nullptr) continue;
        const bool threatens = held->attachedTo != nullptr && carriesBack(held->attachedTo->id);
        if (threatens && held->heldDown == 0) {
            moves.push_back({PlayerAction::HoldDownLimb, limb.id, held->id});
            continue;
        }
        if (!carriesBack(held->id)) {
            if (side == Side::Player) moves.push_back({PlayerAction::Release, limb.id, held->id});
            continue;
        }
        if (held->elevation != Elevation::OnMat) {
            moves.push_back({PlayerAction::PressDown, limb.id, held->id});
        }
        moves.push_back({PlayerAction::Twist, limb.id, held->id});
        if (side == Side::Player && held->bend != Bend::Down) {
            moves.push_back({PlayerAction::WrenchBackwards, limb.id, held->id});
        }
        if (held->heldDown == 0) moves.push_back({PlayerAction::HoldDownLimb, limb.id, held->id});
    }
}

// Pushes that turn a Player's limb to face back where that keeps a free limb of the Player from
// grabbing by the action rules, each with the own limb that pushes best.
void addBlocking(std::vector<Move>& moves, const Wrestler& self, const Wrestler& player,
                 Side side) {
    for (const Limb& grabber : player.limbs) {
        if (!freeToGrab(grabber)) continue;
        const ActionRule* rule = findActionRule(player, grabber, ActionCode::Grab);
        if (rule == nullptr || firstConflictIn(player, *rule)) continue;
        for (int id : rule->limbIds) {
            Likeliest push;
            for (const Limb& own : self.limbs) {
                push.offer(self, player, side, {PlayerAction::Push, own.id, id});
            }
            if (push.move && std::find(moves.begin(), moves.end(), *push.move) == moves.end())
                moves.push_back(*push.move);
        }
    }
}

// The answers to a threat on one's own Back: shaking off or bracing against a grip on what
// carries it, turning it up, lifting it off the mat.
void addDefence(std::vector<Move>& moves, const Wrestler& self, const Wrestler& other, Side side) {
    const Limb& back = self.limb(Back);
    if (back.bend == Bend::Down) moves.push_back({PlayerAction::Twist, Back, kNoLimb});
    if (back.elevation == Elevation::OnMat) {
        // The Enemy lifts against the Player's limb in use.
        const int against =
            side == Side::Enemy && other.usingLimb != nullptr ? other.usingLimb->id : kNoLimb;
        moves.push_back({PlayerAction::LiftUp, Back, against});
    }
    for (int id : kBackCarriers) {
        const Limb* grip = findGripOn(self.limb(id), other);
        if (grip == nullptr) continue;
        moves.push_back({PlayerAction::RemoveAttachedLimb, id, grip->id});
        if (self.limb(id).unbraced != 0) moves.push_back({PlayerAction::Resist, id, grip->id});
    }
    for (const Limb& limb : other.limbs) {
        if (limb.attachedTo == nullptr || !carriesBack(limb.attachedTo->id)) continue;
        if (!grippedBy(limb, self)) {
            if (const auto grab = bestGrab(self, other, side, limb.id)) moves.push_back(*grab);
        }
    }
    if (other.isComputer == 0) addBlocking(moves, self, other, side);
}

// The Player's limbs that face back and so keep a free limb from grabbing by the action rules:
// pushed forward, they let it grab. (The Enemy turns such postures around as it grabs.)
void addUnblocking(std::vector<Move>& moves, const Wrestler& self) {
    for (const Limb& limb : self.limbs) {
        if (!freeToGrab(limb)) continue;
        const auto conflict = firstRuleConflict(self, limb, ActionCode::Grab);
        if (!conflict || conflict->axis != PostureAxis::Facing) continue;
        const Move unblock{PlayerAction::PushForward, conflict->limbId, kNoLimb};
        if (self.limb(conflict->limbId).attachedTo == nullptr &&
            std::find(moves.begin(), moves.end(), unblock) == moves.end()) {
            moves.push_back(unblock);
        }
    }
}

std::vector<Move> candidates(const Wrestler& self, const Wrestler& other, Side side) {
    std::vector<Move> moves;
    addDefence(moves, self, other, side);
    addGripMoves(moves, self, side);
    if (side == Side::Player) addUnblocking(moves, self);
    // A limb already gripped may be taken again by a stronger limb, which then works it better.
    for (int target : kBackCarriers) {
        if (const auto grab = bestGrab(self, other, side, target)) moves.push_back(*grab);
    }
    return moves;
}

// The roll that wins, or loses, the move's contest: the rolls are ordered, so an end of the range
// does whichever the move can do at all.
int rollFor(PlayerAction action, Side side, bool success) {
    const bool lowWins = actionFacts(action).way(side).roll.wins == Wins::AtMost;
    return success == lowWins ? 0 : 99;
}

void play(Position& position, Side side, const Move& move, Dice& dice) {
    Wrestler& self = selfIn(position, side);
    Wrestler& other = side == Side::Player ? position.enemy : position.player;
    Limb* otherLimb = move.other == kNoLimb ? nullptr : &other.limb(move.other);
    perform(Bout{position.player, position.enemy, dice, &position.clock}, side, move.action,
            {&self.limb(move.own), otherLimb});
}

class Search {
  public:
    Search(Side side, int allowance, const SearchLimits& limits)
        : side_(side), allowance_(allowance), limits_(limits) {}

    // The expected score of the best way on from `at`, stopping included, trying moves until
    // `tried()` reaches `until`; at the top, the best and the second best first moves.
    double value(const Position& at, int depth, std::size_t until, SearchResult* top = nullptr);

    // The position after `move` succeeds from `at`.
    void playSuccess(const Position& at, const Move& move, Position& into) {
        copyPosition(at.player, at.enemy, at.clock, into);
        scripted(move, true);
        play(into, side_, move, dice_);
    }

    std::size_t tried() const { return tried_; }

  private:
    Position& buffer(int depth) {
        while (buffers_.size() <= static_cast<std::size_t>(depth)) {
            buffers_.push_back(std::make_unique<Position>());
        }
        return *buffers_[static_cast<std::size_t>(depth)];
    }

    void scripted(const Move& move, bool success) {
        dice::clearScript(dice_);
        dice::scriptRolls(dice_, {rollFor(move.action, side_, success)});
    }

    double expected(const Position& at, const Move& move, int percent, int depth,
                    std::size_t until);

    Side side_;
    int allowance_;
    SearchLimits limits_;
    std::size_t tried_ = 0;
    Dice dice_;
    std::vector<std::unique_ptr<Position>> buffers_;
};

double Search::expected(const Position& at, const Move& move, int percent, int depth,
                        std::size_t until) {
    double sum = 0;
    for (const bool success : {true, false}) {
        const int chance = success ? percent : 100 - percent;
        if (chance == 0) continue;
        Position& next = buffer(depth);
        copyPosition(at.player, at.enemy, at.clock, next);
        scripted(move, success);
        play(next, side_, move, dice_);
        ++tried_;
        sum += chance / 100.0 * value(next, depth + 1, until);
    }
    return sum;
}

double Search::value(const Position& at, int depth, std::size_t until, SearchResult* top) {
    const double stop = positionScore(at.player, at.enemy, side_, allowance_ - at.clock);
    if (depth >= limits_.depth || at.clock >= allowance_ || tried_ >= until) return stop;
    double best = stop;
    double second = -std::numeric_limits<double>::infinity();
    const Wrestler& self = selfIn(at, side_);
    const Wrestler& other = otherIn(at, side_);
    const std::vector<Move> moves = candidates(self, other, side_);
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const Move& move = moves[index];
        const ActionOdds odds = oddsOf(self, other, side_, move);
        if (!odds.possible || odds.percent == 0) continue;
        // Each move gets an even share of what is left, so that the last ones are looked at as
        // far as the first.
        const std::size_t share = (until - std::min(until, tried_)) / (moves.size() - index);
        const double score = expected(at, move, odds.percent, depth, tried_ + share);
        if (score > best) {
            second = best;
            best = score;
            if (top != nullptr) {
                top->runnerUp = top->best;
                top->best = move;
            }
        } else if (score > second) {
            second = score;
            if (top != nullptr) top->runnerUp = move;
        }
    }
    return best;
}

// What the success of a move from `before` to `after` does toward winning, for `side`.
PlannedMove described(const Position& before, const Position& after, Side side, const Move& move,
                      int percent) {
    PlannedMove planned{move, percent, Aim::Time, kNoLimb};
    const Wrestler& them = otherIn(after, side);
    const Wrestler& themBefore = otherIn(before, side);
    const Wrestler& me = selfIn(after, side);
    const Wrestler& meBefore = selfIn(before, side);
    const Limb& back = them.limb(Back);
    const Limb& backBefore = themBefore.limb(Back);
    const Limb& mine = me.limb(Back);
    const Limb& mineBefore = meBefore.limb(Back);
    const auto pinned = [](const Limb& limb) {
        return limb.elevation == Elevation::OnMat && limb.bend == Bend::Down;
    };
    const auto aim = [&planned](Aim what, int limb) {
        planned.aim = what;
        planned.aimLimb = limb;
        return planned;
    };
    if (pinned(back) && !pinned(backBefore)) return aim(Aim::Pin, Back);
    if (back.elevation == Elevation::OnMat && backBefore.elevation != Elevation::OnMat)
        return aim(Aim::Ground, Back);
    if (back.bend == Bend::Down && backBefore.bend != Bend::Down) return aim(Aim::Bend, Back);
    if (pinned(mineBefore) && !pinned(mine)) return aim(Aim::Unpin, Back);
    if (mine.elevation != Elevation::OnMat && mineBefore.elevation == Elevation::OnMat)
        return aim(Aim::Lift, Back);
    if (move.other != kNoLimb) {
        const Limb& target = them.limb(move.other);
        const Limb& ownLimb = me.limb(move.own);
        if (move.action == PlayerAction::Grab && ownLimb.attachedTo == &target)
            return aim(Aim::Grip, move.other);
        if (move.action == PlayerAction::HoldDownLimb && target.heldDown != 0)
            return aim(Aim::Hold, ownLimb.attachedTo != nullptr ? ownLimb.attachedTo->id : kNoLimb);
        if (move.action == PlayerAction::RemoveAttachedLimb && !grippedBy(ownLimb, them))
            return aim(Aim::Shake, move.own);
        if (move.action == PlayerAction::Resist && ownLimb.unbraced == 0)
            return aim(Aim::Brace, move.own);
    }
    if (move.action == PlayerAction::PushForward && anyFreeGrab(me) && !anyFreeGrab(meBefore))
        return aim(Aim::Unblock, move.own);
    return planned;
}

}  // namespace

bool carriesBack(int limbId) {
    return std::find(kBackCarriers.begin(), kBackCarriers.end(), limbId) != kBackCarriers.end();
}

double positionScore(const Wrestler& player, const Wrestler& enemy, Side side, int timeLeft) {
    const Wrestler& me = side == Side::Player ? player : enemy;
    const Wrestler& them = side == Side::Player ? enemy : player;
    const double threatWeight = side == Side::Enemy ? kEnemyThreatWeight : 1.0;
    return pinProgress(me, them) - threatWeight * pinProgress(them, me) +
           kFatiguePoint * (fatigueSum(them) - fatigueSum(me)) + kTimeUnit * std::max(timeLeft, 0);
}

SearchResult searchBestMove(const Wrestler& player, const Wrestler& enemy, Side side, int timeLeft,
                            const SearchLimits& limits) {
    auto start = std::make_unique<Position>();
    copyPosition(player, enemy, 0, *start);
    Search search(side, timeLeft, limits);
    SearchResult result;
    search.value(*start, 0, limits.budget, &result);
    result.tried = search.tried();
    return result;
}

std::vector<PlannedMove> bestLine(const Wrestler& player, const Wrestler& enemy, Side side,
                                  int timeLeft, const SearchLimits& limits, std::size_t count) {
    std::vector<PlannedMove> line;
    auto at = std::make_unique<Position>();
    auto next = std::make_unique<Position>();
    copyPosition(player, enemy, 0, *at);
    while (line.size() < count && at->clock < timeLeft) {
        Search search(side, timeLeft, limits);
        SearchResult result;
        search.value(*at, 0, limits.budget, &result);
        if (!result.best) break;
        const Move move = *result.best;
        const int percent = oddsOf(selfIn(*at, side), otherIn(*at, side), side, move).percent;
        search.playSuccess(*at, move, *next);
        line.push_back(described(*at, *next, side, move, percent));
        std::swap(at, next);
    }
    return line;
}

}  // namespace pinfall
