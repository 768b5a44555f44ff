// The run journal: its lines, the reader's verdict on good and bad texts, and replay with every
// digest checked.
#include "run/journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "model/time_stamp.h"
#include "run/digest.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "run/run_record.h"
#include "scripted/bout_driver.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

using journal::parseJournal;

// Journal texts are built by hand or by the line writers, parsed back, and compared with the
// expected keys, digests or exact problem text. The reader is driven both with a whole text and
// through a callback that hands over pieces, since both ways must give the same verdict. The
// replay tests record a scripted run into a file, parse it and play it again on another Game,
// where each digest must match the state reached. A digest carries the number of keys before it,
// which ties it to one moment of the run.
const std::string kHeader = "pinfall-journal 1 1.0.0 42 20261216T031043Z\n";

TEST(JournalLines, HeaderAndRecordsReadBackAsWritten) {
    // The largest 32-bit seed and the time 0 are the ends of their ranges.
    const journal::Header header = journal::newHeader(4294967295u, 0);
    std::string text = journal::headerLine(header) + journal::digestLine(0xfedcba9876543210ULL);
    // The keys reach both ends of int, so negative numbers have to survive the text form. The
    // braces turn '1' into an int, because a list that mixes char and int has no single type for
    // the loop to deduce.
    for (int key : {INT_MIN, -1, 0, int{'1'}, 259, INT_MAX}) text += journal::keyLine(key);
    text += journal::digestLine(1) + journal::resumeLine(86400, false) + journal::keyLine(27) +
            journal::endLine(journal::kEndedByExit);

    const journal::Parsed parsed = parseJournal(text);
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    const journal::Journal& read = *parsed.journal;
    EXPECT_EQ(read.header.seed, 4294967295u);
    EXPECT_EQ(read.header.gameVersion, PINFALL_VERSION);
    EXPECT_EQ(read.header.startTime, "19700101T000000Z");
    EXPECT_EQ(read.keys, (std::vector<int>{INT_MIN, -1, 0, '1', 259, INT_MAX, 27}));
    ASSERT_EQ(read.digests.size(), 2u);
    EXPECT_EQ(read.digests[0].keysBefore, 0u);
    EXPECT_EQ(read.digests[0].value, 0xfedcba9876543210ULL);
    // Six keys were written between the two digests, so the second stands after key 6. The key 27
    // that follows the resume comes later and does not count towards it.
    EXPECT_EQ(read.digests[1].keysBefore, 6u);
    EXPECT_EQ(read.resumes, 1);
    EXPECT_EQ(read.ending, "exit");
    EXPECT_FALSE(read.tornTail);
    EXPECT_EQ(readableTime(read.header.startTime), "1970-01-01 00:00 UTC");
}

// A run against the classic opponent keeps the header of format 2; one against another opponent
// names it, in a format that a game knowing no opponents refuses as newer.
TEST(JournalLines, TheHeaderNamesTheOpponentOfAnyButTheClassicRun) {
    const struct {
        Opponent opponent;
        std::string line;
    } cases[] = {
        {Opponent::Classic, "pinfall-journal 2 " PINFALL_VERSION " 7 19700101T000000Z\n"},
        {Opponent::Strong, "pinfall-journal 3 " PINFALL_VERSION " 7 19700101T000000Z strong\n"},
    };
    for (const auto& c : cases) {
        const std::string line = journal::headerLine(journal::newHeader(7, 0, c.opponent));
        // The written line is compared first and then parsed, so a writer and a reader that were
        // wrong in the same way would still fail.
        EXPECT_EQ(line, c.line);
        const journal::Parsed parsed = parseJournal(line);
        ASSERT_TRUE(parsed.journal) << parsed.problem;
        EXPECT_EQ(parsed.journal->header.opponent, c.opponent) << line;
    }
}

struct ReaderCase {
    const char* name;
    std::string text;
    std::string problem;  // empty: the text is a journal
};

TEST(JournalReader, TellsWhyATextIsNotAJournal) {
    // Several cases sit one step past a limit: seed 4294967296 is 2^32, and key 2147483648 is
    // INT_MAX + 1. Second 60 is accepted, as the leap year case shows. A format too large for int
    // still counts as newer, and its digits are repeated as written. The garbage text gives its
    // length of 9 because it holds zero bytes, which would end it early, and its literal is split
    // after \x7f because the E that follows would be read as one more hex digit.
    const std::vector<ReaderCase> cases = {
        {"empty", "", "the file is empty"},
        {"torn header", "pinfall-jour", "its first line is not a whole journal header"},
        {"header only", kHeader, ""},
        {"another magic", "otherjournal 1 1.0.0 42 20261216T031043Z\n",
         "it is not a pinfall journal"},
        {"newer format", "pinfall-journal 4 9.0.0 42 20261216T031043Z\n",
         "it was written by a newer pinfall (journal format 4)"},
        {"unknown opponent", "pinfall-journal 3 9.0.0 42 20261216T031043Z grandmaster\n",
         "it was played against an opponent this pinfall does not know"},
        {"opponent not named", "pinfall-journal 3 1.1.0 42 20261216T031043Z\n",
         "its first line is not a whole journal header"},
        {"opponent in format 2", "pinfall-journal 2 1.1.0 42 20261216T031043Z strong\n",
         "its first line is not a whole journal header"},
        {"format beyond int", "pinfall-journal 99999999999 9.0.0 42 20261216T031043Z\n",
         "it was written by a newer pinfall (journal format 99999999999)"},
        {"format with a sign", "pinfall-journal -3 9.0.0 42 20261216T031043Z\n",
         "its first line is not a whole journal header"},
        {"month 13", "pinfall-journal 1 1.0.0 42 20261317T235959Z\n",
         "its first line is not a whole journal header"},
        {"hour 99", "pinfall-journal 1 1.0.0 42 20261217T999999Z\n",
         "its first line is not a whole journal header"},
        {"30 February", "pinfall-journal 1 1.0.0 42 20260230T120000Z\n",
         "its first line is not a whole journal header"},
        {"29 February of a leap year", "pinfall-journal 1 1.0.0 42 20280229T235960Z\n", ""},
        {"seed out of range", "pinfall-journal 1 1.0.0 4294967296 20261216T031043Z\n",
         "its first line is not a whole journal header"},
        {"bad start time", "pinfall-journal 1 1.0.0 42 yesterday\n",
         "its first line is not a whole journal header"},
        {"key not a number", kHeader + "k 49\nk forty\n", "line 3 is not a record"},
        {"key with a sign", kHeader + "k +49\n", "line 2 is not a record"},
        {"key too large", kHeader + "k 2147483648\n", "line 2 is not a record"},
        {"short digest", kHeader + "d 12ab\n", "line 2 is not a record"},
        {"unknown record", kHeader + "x 1\n", "line 2 is not a record"},
        {"blank line", kHeader + "\nk 1\n", "line 2 is not a record"},
        {"carriage return", kHeader + "k 1\r\n", "line 2 is not a record"},
        {"record after the ending", kHeader + "e exit\nk 1\n", "line 3 is not a record"},
        {"unknown ending", kHeader + "e won\n", "line 2 is not a record"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\n\x00\x00",
                     9),
         "it is not a pinfall journal"},
    };
    for (const ReaderCase& c : cases) {
        const journal::Parsed parsed = parseJournal(c.text);
        EXPECT_EQ(parsed.problem, c.problem) << c.name;
        // A problem and a journal exclude each other: an empty problem has to come with a journal,
        // and any other with none.
        EXPECT_EQ(parsed.journal.has_value(), c.problem.empty()) << c.name;
    }
}

TEST(JournalReader, ATornLastLineIsLeftOutAndEverythingBeforeItCounts) {
    // "k 25" has no line feed, so it may be the start of a longer key such as 258. It is not taken
    // as 25.
    const journal::Parsed torn = parseJournal(kHeader + "k 49\nk 50\nk 25");
    ASSERT_TRUE(torn.journal) << torn.problem;
    EXPECT_EQ(torn.journal->keys, (std::vector<int>{49, 50}));
    EXPECT_TRUE(torn.journal->tornTail);

    // Resuming writes a line feed after the torn piece and marks it: the piece never counts, even
    // when it looks like a record.
    const journal::Parsed resumed =
        parseJournal(kHeader + "k 49\nk 25\nr 20261216T040000Z torn\nk 51\n");
    ASSERT_TRUE(resumed.journal) << resumed.problem;
    EXPECT_EQ(resumed.journal->keys, (std::vector<int>{49, 51}));
    EXPECT_FALSE(resumed.journal->tornTail);
    EXPECT_EQ(resumed.journal->resumes, 1);
}

// Reads `text` handing it over `pieceSize` bytes at a time, as a file may come.
journal::Parsed readInPieces(std::string_view text, std::size_t pieceSize) {
    return journal::readJournal([&](char* buffer, std::size_t size) {
        // The least of the three sizes keeps within the buffer, the piece and what is left. Once
        // the text is used up the count is 0, which tells the reader that the end has come.
        const std::size_t count = std::min({size, pieceSize, text.size()});
        text.copy(buffer, count);
        text.remove_prefix(count);
        return static_cast<std::ptrdiff_t>(count);
    });
}

TEST(JournalReader, AnyCutIntoPiecesReadsAsTheWholeText) {
    // The texts cover a finished run, a resumed one with a torn tail, a bad record in the middle,
    // a torn header and an empty file.
    const std::string texts[] = {
        kHeader + "d 0123456789abcdef\nk 49\nk 258\nd fedcba9876543210\ne exit\n",
        kHeader + "k 49\nk 25\nr 20261216T040000Z torn\nk 51\nk 5",
        kHeader + "k 49\nk forty\nk 50\n",
        "pinfall-journal 1 1.0.0 42 2026",
        "",
    };
    for (const std::string& text : texts) {
        const journal::Parsed whole = parseJournal(text);
        // The small sizes cut inside words and numbers. A piece of 64 bytes crosses lines instead:
        // in the first text it takes the 44 bytes of the header, the 19 of the digest line and the
        // "k" of the next record.
        for (std::size_t pieceSize : {1, 2, 3, 7, 64}) {
            const journal::Parsed pieces = readInPieces(text, pieceSize);
            EXPECT_EQ(pieces.problem, whole.problem) << text << " in pieces of " << pieceSize;
            ASSERT_EQ(pieces.journal.has_value(), whole.journal.has_value()) << text;
            // A refused text has no journal to compare; its problem was compared above.
            if (!whole.journal) continue;
            EXPECT_EQ(pieces.journal->keys, whole.journal->keys) << text;
            EXPECT_EQ(pieces.journal->digests.size(), whole.journal->digests.size()) << text;
            EXPECT_EQ(pieces.journal->tornTail, whole.journal->tornTail) << text;
            EXPECT_EQ(pieces.journal->ending, whole.journal->ending) << text;
        }
    }
}

// A crafted text: a header, then `lines` copies of `line`, made as they are read.
struct EndlessText {
    std::string line = "k 49\n";
    // The lines still to be handed out; the reader counts it down to 0.
    std::size_t lines = 0;
    bool headerSent = false;
    // Counts the bytes handed out, which shows how far the reader went before it gave up.
    std::size_t bytesRead = 0;

    // The callback keeps a pointer to this object and changes its counters, so the object must
    // outlive the read and serves for one read.
    journal::ReadPiece reader() {
        return [this](char* buffer, std::size_t size) {
            std::size_t count = 0;
            // The header goes out in a single call, so the buffer must have room for all 44 bytes
            // of it.
            if (!headerSent) count = kHeader.copy(buffer, size);
            headerSent = true;
            // Only whole lines are copied, and the rest waits for the next call. With no lines
            // left and the header sent, the count stays 0 and the text ends.
            for (; lines > 0 && count + line.size() <= size; --lines) {
                count += line.copy(buffer + count, line.size());
            }
            bytesRead += count;
            return static_cast<std::ptrdiff_t>(count);
        };
    }
};

TEST(JournalReader, StopsReadingAtItsLimits) {
    // More lines than any journal: refused once the limit is passed, without reading the rest.
    EndlessText many;
    many.lines = journal::kMostLines * 2;
    EXPECT_EQ(journal::readJournal(many.reader()).problem,
              "it is longer than a journal can be (over 2000000 lines)");
    // The limit of 2000000 lines at 5 bytes each comes to about 10 MB, half of what is on offer.
    // The 64 KiB on top leave room for the header and for what a last piece brings beyond the
    // limit.
    EXPECT_LT(many.bytesRead, (journal::kMostLines + 1) * many.line.size() + (64 << 10));

    // A line longer than any record, whole or torn, in the header or after it.
    const std::string longWord(journal::kLongestLine, '7');
    // The torn record is refused rather than held as a torn tail, since no continuation could make
    // it short enough. The last case is exactly kLongestLine characters without its line feed: 2
    // for "k ", kLongestLine - 3 zeros and the final 1. Leading zeros are therefore allowed in a
    // key.
    const std::vector<ReaderCase> cases = {
        {"long header", "pinfall-journal 1 " + longWord + " 42 20261216T031043Z\n",
         "its first line is not a whole journal header"},
        {"long first line", longWord + longWord + "\n", "it is not a pinfall journal"},
        {"long record", kHeader + "k 49\nk " + longWord + "\n", "line 3 is not a record"},
        {"long torn record", kHeader + "k 49\nk " + longWord, "line 3 is not a record"},
        {"longest line that is whole",
         kHeader + "k " + std::string(journal::kLongestLine - 3, '0') + "1\n", ""},
    };
    for (const ReaderCase& c : cases) {
        // With 100 bytes a long line may have to be gathered over several calls, while 1 MiB lets
        // the reader have as much as it asks for.
        for (std::size_t pieceSize : {std::size_t{100}, std::size_t{1} << 20}) {
            const journal::Parsed parsed = readInPieces(c.text, pieceSize);
            EXPECT_EQ(parsed.problem, c.problem) << c.name << " in pieces of " << pieceSize;
        }
    }

    // A negative count means a failed read, as with read(), and must not pass for the end of the
    // text, which is 0.
    EXPECT_EQ(journal::readJournal([](char*, std::size_t) { return std::ptrdiff_t{-1}; }).problem,
              "it cannot be read");
}

// A journaled run of the scripted player in a temporary file.
class JournalReplay : public ::testing::Test {
  protected:
    // Must stay declared before `path`, whose initializer uses it: members are initialized in the
    // order of their declaration.
    TempDir dir{memoryOrTmp()};
    std::string path = dir / "run.journal";

    // Plays `count` keys of the scripted player from program start on `seed`, journaled.
    std::string recordRun(std::uint32_t seed, int count, Game& game) {
        JournalFile file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600), path);
        startRun(game, seed);
        EXPECT_TRUE(writeJournalStart(file, journal::newHeader(seed, 0), game));
        for (int i = 0; i < count; ++i) playJournaledKey(file, game, nextKey(game, BoutStyle::Pin));
        EXPECT_FALSE(file.failed());
        // The text is read before `file` is destroyed, so anything written only on closing would
        // not be in it.
        return readWholeFile(path);
    }

    // ASSERT cannot be used in a function that returns a value, so a failed parse is noted and an
    // empty journal returned, which keeps the caller from reading an absent one.
    journal::Journal parsed(const std::string& text) {
        journal::Parsed parsed = parseJournal(text);
        EXPECT_TRUE(parsed.journal) << parsed.problem;
        return parsed.journal.value_or(journal::Journal{});
    }
};

TEST_F(JournalReplay, ReplayGivesTheSameStateAndDice) {
    Game played;
    const journal::Journal run = parsed(recordRun(14, 600, played));
    Game replayed;
    const ReplayResult result = replayJournal(run, replayed);
    EXPECT_FALSE(result.mismatchAfterKey);
    EXPECT_EQ(result.keysPlayed, 600u);
    EXPECT_EQ(result.digestsChecked, run.digests.size());
    EXPECT_GT(run.digests.size(), 20u);  // turn ends and screens of a won match at least
    // The digests say nothing about keys played after the last of them, so the final states are
    // compared in full as well.
    EXPECT_EQ(stateText(replayed), stateText(played));
}

TEST_F(JournalReplay, NamesTheFirstKeyAfterWhichTheStateDiffers) {
    Game played;
    journal::Journal run = parsed(recordRun(14, 300, played));
    // The key before the second turn-end digest becomes one that does nothing on the match screen.
    ASSERT_GT(run.digests.size(), 3u);
    // keysBefore counts keys from 1 while the vector counts from 0: if the digest stood after key
    // 40, the key to change would be keys[39], and the mismatch would be reported after key 40.
    const std::size_t changed = run.digests[2].keysBefore;
    run.keys[changed - 1] = 'x';
    Game replayed;
    const ReplayResult result = replayJournal(run, replayed);
    ASSERT_TRUE(result.mismatchAfterKey);
    EXPECT_EQ(*result.mismatchAfterKey, changed);
    // Replay stops at the first digest that differs, leaving the later keys unplayed.
    EXPECT_EQ(result.keysPlayed, changed);

    run.header.seed += 1;  // another seed builds another first Enemy
    // 0 is a real mismatch, found at the digest taken before any key. Comparing with a filled
    // optional keeps it apart from an empty one, which means that all matched.
    EXPECT_EQ(replayJournal(run, replayed).mismatchAfterKey, std::optional<std::size_t>(0));
}

TEST_F(JournalReplay, DigestsComeAtTurnEndsAndChangesOfScreen) {
    Game game;
    startRun(game, 3);
    EXPECT_TRUE(takesDigest(runPass(game, '1')));  // the title menu gave way to the match
    EXPECT_FALSE(takesDigest(runPass(game, 'x')));
    // With the turn already full, even a key that does nothing ends it. The same 'x' took no
    // digest just above, so this one is owed to the turn end.
    game.currentTurn = game.turnMax;
    const PassReport turnUsedUp = runPass(game, 'x');
    EXPECT_TRUE(turnUsedUp.turnEnded());
    EXPECT_TRUE(takesDigest(turnUsedUp));
}

// A key that spends a whole turn from 0 ends it without a step (a Resist costs its 3 even when
// refused): the journal takes its digest and flushes, and the run figures count the turn end.
TEST_F(JournalReplay, AKeyThatSpendsAWholeTurnTakesItsDigest) {
    Game game;
    JournalFile file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600), path);
    startRun(game, 3);
    ASSERT_TRUE(writeJournalStart(file, journal::newHeader(3, 0), game));
    for (int key : {'1', '3'}) playJournaledKey(file, game, key);
    // The cost of 3 now fills the turn exactly, from 0 to 3.
    game.turnMax = 3;
    ASSERT_EQ(game.currentTurn, 0);
    const PassReport resist = runPass(game, '9');
    // The pass has to run before it is recorded, because the digest is that of the state after the
    // key.
    EXPECT_TRUE(recordPass(file, resist, game, '9'));  // and owes the file its flush
    EXPECT_TRUE(resist.turnEnded());
    // currentTurn is 0 before and after the key, so comparing the two would not show the turn end;
    // the report does.
    EXPECT_EQ(game.currentTurn, 0);

    const journal::Journal written = parsed(readWholeFile(path));
    ASSERT_EQ(written.digests.size(), 3u);  // program start, the match screen, the turn end
    // The keys are '1', '3' and '9', and the digest follows the last.
    EXPECT_EQ(written.digests.back().keysBefore, 3u);
    // Nothing has touched the game since the pass was recorded, so its digest can be computed
    // afresh here.
    EXPECT_EQ(written.digests.back().value, stateDigest(game));
    RunFigures figures;
    int streak = 0;
    countPass(figures, streak, resist, game);
    EXPECT_EQ(figures.turnEnds, 1u);
}

}  // namespace
}  // namespace pinfall::test
