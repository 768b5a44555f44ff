// A run through the core from its journal: the same seed, the same keys, every digest checked.
// Also what a pass must leave in the journal, which the live game and the replay share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/game.h"
#include "run/journal.h"

namespace pinfall {

// Seeds the dice with `seed` (counting draws from zero), sets the opponent and builds the state of
// program start. Every run, played or replayed, starts here.
void startRun(Game& game, std::uint32_t seed, Opponent opponent = Opponent::Classic);

// True when the journal takes a digest after this pass, as its events tell: at a turn end or a
// change of screen.
bool takesDigest(const PassReport& report);

struct ReplayResult {
    std::size_t keysPlayed = 0;
    std::size_t digestsChecked = 0;
    // The check values of the keys after the last digest (format 2) that were compared.
    std::size_t keyChecksChecked = 0;
    // The number of the first key (from 1; 0 for the state at program start) after which the
    // state differs from the journal's digest, or from the key's check value. Replay stops there.
    std::optional<std::size_t> mismatchAfterKey;
};

// Told of every pass of a replay: what the pass did and the state after it.
using PassObserver = std::function<void(const PassReport& report, const Game& after)>;

// Plays the journal's keys from startRun on its seed into `game`, checking each digest and the
// check value of each key after the last digest (the keys before it are covered by the digests).
ReplayResult replayJournal(const journal::Journal& journal, Game& game,
                           const PassObserver& afterPass = {});

}  // namespace pinfall
