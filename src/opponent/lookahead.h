// The look-ahead: the best moves of one wrestler for the time left in its turn, found by playing
// its moves through the same action rows and perform on copies of the two wrestlers. Each contest
// roll is followed down both its branches, weighed by the odds the coach shows, and the positions
// reached are scored by what wins and loses matches: the pin of the opponent's Back, the threat to
// one's own, fatigue and time. The search is bounded by a number of moves tried, never by the
// clock, and draws nothing from the game's dice: the same position gives the same answer.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/pass_event.h"
#include "model/player_action.h"
#include "model/wrestler.h"

namespace pinfall {

// One action of a wrestler: its own limb and the opponent's limb it aims at or rolls against
// (kNoLimb where it has none).
struct Move {
    PlayerAction action = PlayerAction::Grab;
    int own = kNoLimb;
    int other = kNoLimb;

    bool operator==(const Move&) const = default;
};

// What a move does toward winning, told by what its success changes; `Aim::Time` when it only
// spends the turn's time to little effect.
enum class Aim {
    Pin,      // the opponent's Back is pinned
    Ground,   // the opponent's Back comes down to the mat
    Bend,     // the opponent's Back bends down
    Grip,     // a grip on a limb that carries the opponent's Back
    Hold,     // that limb is held down for a turn
    Unpin,    // one's own Back turns up out of the pin
    Lift,     // one's own Back leaves the mat
    Shake,    // the opponent's grip on a limb that carries one's own Back is shaken off
    Brace,    // that limb braces against the grip
    Unblock,  // a limb turns to face forwards, so that a free limb may grab by the rules
    Time,
};

struct PlannedMove {
    Move move;
    int percent = 0;  // the coach's odds of its success
    Aim aim = Aim::Time;
    int aimLimb = kNoLimb;  // the limb the aim speaks of, the opponent's or one's own
};

// How far the look-ahead goes: moves looked ahead in a row, and moves tried in all.
struct SearchLimits {
    int depth = 2;
    std::size_t budget = 2000;
};

// How far the coach looks for the Player's best moves.
inline constexpr SearchLimits kCoachLimits{3, 4000};

struct SearchResult {
    // The best move now and the next best after it, if any; none when no move is better than
    // stopping.
    std::optional<Move> best;
    std::optional<Move> runnerUp;
    std::size_t tried = 0;  // moves played through perform
};

// The limbs that carry a wrestler's Back: a move of any of them moves the Back along.
bool carriesBack(int limbId);

// The best move of the wrestler on `side` with `timeLeft` of its turn to spend.
SearchResult searchBestMove(const Wrestler& player, const Wrestler& enemy, Side side, int timeLeft,
                            const SearchLimits& limits);

// The best move now and the best ones after it, each taken as if the one before succeeded, while
// they fit the time left; at most `count`.
std::vector<PlannedMove> bestLine(const Wrestler& player, const Wrestler& enemy, Side side,
                                  int timeLeft, const SearchLimits& limits, std::size_t count);

// How good the position is for the wrestler on `side`: higher is better.
double positionScore(const Wrestler& player, const Wrestler& enemy, Side side, int timeLeft);

}  // namespace pinfall
