// The journal under the fuzzer: whole runs of random keys journaled and replayed from the file,
// and the reader fed damaged journals and random bytes.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <random>

#include "run/digest.h"
#include "run/journal.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "scripted/fuzz_keys.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

// Plays up to `keys` fuzz keys from program start on `seed` into a journal at `path`; a quit ends
// the run as "2:Exit" does. Returns the keys played.
long recordFuzzRun(const std::string& path, std::uint32_t seed, long keys, Game& game) {
    JournalFile file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600), path);
    startRun(game, seed);
    writeJournalStart(file, journal::newHeader(seed, 0), game);
    KeySource source(seed);
    long played = 0;
    while (played < keys && !game.quitRequested) {
        playJournaledKey(file, game, source.next(game));
        ++played;
    }
    if (game.quitRequested) file.append(journal::endLine(journal::kEndedByExit));
    EXPECT_FALSE(file.failed());
    return played;
}

TEST(JournalFuzz, RandomRunsReplayFromTheFileFieldForField) {
    TempDir dir{memoryOrTmp()};
    long keys = 0;
    std::size_t digests = 0;
    for (std::uint32_t seed = 0; keys < 20'000; ++seed) {
        const std::string path = dir / ("run-" + std::to_string(seed) + ".journal");
        Game played;
        keys += recordFuzzRun(path, seed, 5'000, played);
        const journal::Parsed parsed = journal::parseJournal(readWholeFile(path));
        ASSERT_TRUE(parsed.journal) << "seed " << seed << ": " << parsed.problem;
        Game replayed;
        const ReplayResult result = replayJournal(*parsed.journal, replayed);
        ASSERT_FALSE(result.mismatchAfterKey)
            << "seed " << seed << ": the state differs after key " << *result.mismatchAfterKey;
        ASSERT_EQ(result.digestsChecked, parsed.journal->digests.size()) << "seed " << seed;
        ASSERT_EQ(stateText(replayed), stateText(played)) << "seed " << seed;
        digests += result.digestsChecked;
    }
    EXPECT_GT(digests, 1000u);
}

// Runs stopped at a random key, their last key changed to another: a resume stops at that key or
// reaches the state the run had. The key lines' check values leave no third way.
TEST(JournalFuzz, AChangedLastKeyNeverResumesIntoAnotherState) {
    TempDir dir{memoryOrTmp()};
    std::mt19937 random(11);
    int refused = 0;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        const std::string path = dir / "run.journal";
        Game played;
        const long keys = recordFuzzRun(path, seed, 1 + static_cast<long>(random() % 400), played);
        if (played.quitRequested) continue;  // an ended run is not resumed
        const std::string text = readWholeFile(path);
        const std::size_t code = text.rfind("\nk ") + 3;
        const int key = KeySource(seed + 1000).next(played);
        const journal::Parsed changed = journal::parseJournal(
            text.substr(0, code) + std::to_string(key) + text.substr(text.find(' ', code)));
        ASSERT_TRUE(changed.journal) << "seed " << seed << ": " << changed.problem;
        Game replayed;
        const ReplayResult result = replayJournal(*changed.journal, replayed);
        if (result.mismatchAfterKey) {
            EXPECT_EQ(*result.mismatchAfterKey, static_cast<std::size_t>(keys)) << "seed " << seed;
            ++refused;
        } else {
            EXPECT_EQ(stateDigest(replayed), stateDigest(played)) << "seed " << seed;
        }
    }
    EXPECT_GT(refused, 0);
}

// One random change to a journal's text: a byte changed, a piece cut off or a line doubled.
std::string damaged(const std::string& text, std::mt19937& random) {
    std::string out = text;
    const auto at = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    switch (at(4)) {
        case 0:
            out[at(out.size())] = static_cast<char>(at(256));
            break;
        case 1:
            out.resize(at(out.size()));
            break;
        case 2: {
            const std::size_t start = out.rfind('\n', at(out.size())) + 1;
            out.insert(start, out.substr(start, out.find('\n', start) + 1 - start));
            break;
        }
        default:
            out.insert(at(out.size()), std::string(1 + at(8), static_cast<char>(at(256))));
            break;
    }
    return out;
}

TEST(JournalFuzz, TheReaderTakesAnyBytesAndReplayNeverBreaksTheGame) {
    TempDir dir{memoryOrTmp()};
    Game played;
    recordFuzzRun(dir / "run.journal", 5, 400, played);
    const std::string good = readWholeFile(dir / "run.journal");
    std::mt19937 random(11);
    int readable = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = damaged(good, random);
        if (i % 10 == 0) {  // now and then, nothing but random bytes
            text.assign(1 + i % 500, '\0');
            for (char& c : text) c = static_cast<char>(random());
        }
        const journal::Parsed parsed = journal::parseJournal(text);
        ASSERT_NE(parsed.journal.has_value(), !parsed.problem.empty());
        if (!parsed.journal) continue;
        ++readable;
        Game replayed;
        const ReplayResult result = replayJournal(*parsed.journal, replayed);
        ASSERT_LE(result.keysPlayed, parsed.journal->keys.size());
    }
    EXPECT_GT(readable, 100);
}

}  // namespace
}  // namespace pinfall::test
