// Replaying a journal through the core.
#include "run/journal_replay.h"

#include "model/dice.h"
#include "rules/progression.h"
#include "run/digest.h"

namespace pinfall {

void startRun(Game& game, std::uint32_t seed, Opponent opponent) {
    // The digest leaves the opponent out, so no digest comparison checks it directly; a replay
    // depends on the header's opponent being passed in here.
    game.opponent = opponent;
    dice::clearScript(game.dice);
    dice::seedFixed(game.dice, seed);
    startUp(game);
}

bool takesDigest(const PassReport& report) {
    return report.turnEnded() || report.screenChanged();
}

namespace {

// The check value of the key just played, when it has one and comes after the last digest.
bool keyCheckMatches(const journal::Journal& journal, std::size_t keysPlayed,
                     std::size_t lastDigestAt, const Game& game, ReplayResult& result) {
    // Keys are counted from 1 and checks from 0: after the fifth key the value is checks[4]. A
    // count of 0 would wrap round, but the first test below returns before the index is used.
    const std::size_t index = keysPlayed - 1;
    // With the last digest after key 40, keys 1 to 40 pass without hashing the state and key 41 is
    // the first compared.
    if (keysPlayed <= lastDigestAt || index >= journal.checks.size() ||
        journal.checks[index] == journal::kNoCheck) {
        return true;
    }
    ++result.keyChecksChecked;
    return journal.checks[index] == journal::keyCheck(stateDigest(game, journal.header.format));
}

}  // namespace

ReplayResult replayJournal(const journal::Journal& journal, Game& game,
                           const PassObserver& afterPass) {
    ReplayResult result;
    startRun(game, journal.header.seed, journal.header.opponent);
    const int format = journal.header.format;
    const std::size_t lastDigestAt =
        journal.digests.empty() ? 0 : journal.digests.back().keysBefore;
    std::size_t nextDigest = 0;
    const auto digestsMatch = [&] {
        // Several digests may stand at the same key count, so each is compared before the cursor
        // rests on a later one.
        for (; nextDigest < journal.digests.size() &&
               journal.digests[nextDigest].keysBefore == result.keysPlayed;
             ++nextDigest) {
            ++result.digestsChecked;
            if (journal.digests[nextDigest].value != stateDigest(game, format)) {
                result.mismatchAfterKey = result.keysPlayed;
                return false;
            }
        }
        return true;
    };
    // Digests taken before any key are compared first; a mismatch here is reported as key 0.
    if (!digestsMatch()) return result;
    for (int key : journal.keys) {
        const PassReport report = runPass(game, key);
        ++result.keysPlayed;
        // The observer is told before the checks, so it also sees the pass that turns out to
        // mismatch.
        if (afterPass) afterPass(report, game);
        if (!digestsMatch()) return result;
        if (!keyCheckMatches(journal, result.keysPlayed, lastDigestAt, game, result)) {
            result.mismatchAfterKey = result.keysPlayed;
            return result;
        }
    }
    return result;
}

}  // namespace pinfall
