// A journal's keys played into a game that can stand at any key: forward by playing, back by
// starting from a copy of the state kept on the way forward. It also notes where turns ended and
// matches began, so that the viewer can jump between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/game_state.h"

namespace pinfall {

// A copy of the state is kept every this many keys the first time play reaches them.
inline constexpr std::size_t kCheckpointSpacing = 1024;

class ReplayCursor {
  public:
    // At key 0 of a run on `seed` against `opponent`, with no keys yet.
    explicit ReplayCursor(std::uint32_t seed, Opponent opponent = Opponent::Classic);

    // Keys of the journal after those already given (a journal that grows while it is watched).
    void addKeys(const std::vector<int>& keys);

    const Game& game() const { return *game_; }
    std::size_t played() const { return played_; }
    std::size_t total() const { return keys_.size(); }
    bool atEnd() const { return played_ == keys_.size(); }

    // Plays the next key; false at the end.
    bool stepForward();
    // Stands after `key` keys (held at the end).
    void seek(std::size_t key);

    // The key counts of the next and the previous turn end (or match start) from where the cursor
    // stands, strictly after or before it; the end and 0 when there is none. Looking forward plays
    // on as far as it must to find one.
    std::size_t nextTurnEnd();
    std::size_t previousTurnEnd() const;
    std::size_t nextMatchStart();
    std::size_t previousMatchStart() const;

    // Which match of the run the cursor stands in (0 before the first) and which turn of it
    // (from 1).
    int matchNumber() const;
    int turnNumber() const;

  private:
    void playOne();
    // The first of `marks` after where the cursor stands, playing on to find one.
    std::size_t nextMark(const std::vector<std::size_t>& marks);
    void restoreNearest(std::size_t key);

    std::uint32_t seed_;
    Opponent opponent_;
    std::vector<int> keys_;
    std::unique_ptr<Game> game_ = std::make_unique<Game>();
    std::size_t played_ = 0;
    std::size_t known_ = 0;                 // keys played at least once: the marks below cover them
    std::vector<std::size_t> turnEnds_;     // key counts after which a turn ended
    std::vector<std::size_t> matchStarts_;  // key counts after which a match began
    std::vector<std::unique_ptr<Game>> checkpoints_;  // the state at i * kCheckpointSpacing keys
};

}  // namespace pinfall
