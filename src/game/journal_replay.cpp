// Replaying a journal through the core.
#include "game/journal_replay.h"

#include "game/digest.h"
#include "model/dice.h"

namespace pinfall {

// Plays a journal's keys again from its seed and compares the state with the recorded digests.
// passTakesDigest is the rule for when a digest is due after a pass, judged from a PassMark taken
// before it.
void startRun(Game& game, std::uint32_t seed) {
    dice::clearScript();
    dice::seedFixed(seed);
    startUp(game);
}

PassMark markPass(const Game& game) {
    return {game.gameScreen, game.currentTurn, game.player.cell};
}

bool passEndedTurn(const PassMark& before, const Game& after) {
    // A turn counter going from 2 to 0 shows a turn end; from 0 to 0 only a changed Player cell
    // does.
    return before.screen == Match && after.currentTurn == 0 &&
           (before.currentTurn > 0 || after.player.cell != before.playerCell);
}

bool passTakesDigest(const PassMark& before, const Game& after) {
    return after.gameScreen != before.screen || passEndedTurn(before, after);
}

ReplayResult replayJournal(const journal::Journal& journal, Game& game,
                           const PassObserver& afterPass) {
    ReplayResult result;
    startRun(game, journal.header.seed);
    std::size_t nextDigest = 0;
    // Checks the digests due at the current key count, several if need be. nextDigest only moves
    // forward, so digests must be stored in key order.
    const auto digestsMatch = [&] {
        for (; nextDigest < journal.digests.size() &&
               journal.digests[nextDigest].keysBefore == result.keysPlayed;
             ++nextDigest) {
            ++result.digestsChecked;
            if (journal.digests[nextDigest].value != stateDigest(game)) {
                result.mismatchAfterKey = result.keysPlayed;
                return false;
            }
        }
        return true;
    };
    if (!digestsMatch()) return result;
    for (int key : journal.keys) {
        const PassMark before = markPass(game);
        runPass(game, key);
        ++result.keysPlayed;
        if (afterPass) afterPass(before, game);
        if (!digestsMatch()) return result;
    }
    return result;
}

}  // namespace pinfall
