// Journal format 2 beside format 1: a digest that leaves the texts out, key lines with the player's
// pause and a check of the state after the key, the keys after the last digest checked on resume,
// a format-1 run continued in format 1, a run against the strong opponent resumed, and a journal of
// a newer format or an unknown opponent left as it is.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "run/digest.h"
#include "run/journal.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "run/resume.h"
#include "scripted/bout_driver.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

namespace fs = std::filesystem;
using journal::parseJournal;

// Later checks spell this time out in a file name and in a resume line, so changing it means
// changing those strings too.
constexpr std::time_t kNow = 1'800'000'000;  // 20270115T080000Z

// Writes the journal of `keys` keys of the scripted player on `seed` in `format`, as the live
// game writes it; `game` is left in the state after the last key.
std::string recordJournal(const std::string& path, int format, std::uint32_t seed, int keys,
                          Game& game) {
    // The file is emptied on opening, so a test can record again and again under one path and
    // still read back a single run.
    JournalFile file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600), path);
    startRun(game, seed);
    journal::Header header = journal::newHeader(seed, kNow);
    // The requested format replaces the one newHeader chose. This must happen before the journal's
    // start is written, because a reader takes the format from the header line.
    header.format = format;
    EXPECT_TRUE(writeJournalStart(file, header, game));
    for (int i = 0; i < keys; ++i) playJournaledKey(file, game, nextKey(game, BoutStyle::Pin));
    // The file is read by its path while the journal is still open, so this also relies on the
    // lines having been written out by then.
    return readWholeFile(path);
}

journal::Journal parsed(const std::string& text) {
    const journal::Parsed result = parseJournal(text);
    EXPECT_TRUE(result.journal) << result.problem;
    // On a failed parse the error is already recorded. An empty journal is returned so that the
    // caller does not read an empty optional.
    return result.journal.value_or(journal::Journal{});
}

// Every text the game shows, reworded (upper-cased: an empty text stays empty).
void rewordTexts(Game& game) {
    const auto reword = [](std::string& text) {
        // The cast to unsigned char matters because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    for (Wrestler* wrestler : {&game.player, &game.enemy}) {
        reword(wrestler->message);
        reword(wrestler->name);
        for (Limb& limb : wrestler->limbs) reword(limb.name);
    }
    for (LoggedMessage& entry : game.messageLog.entries) reword(entry.text);
}

// One edit to a finished state, with a flag for each format saying whether its digest must notice.
// A false flag is checked as strictly as a true one.
struct StateChange {
    const char* name;
    std::function<void(Game&)> change;
    bool changesFormat1;
    bool changesFormat2;
};

TEST(FormatTwoDigest, TextsChangeNothingAndTheStateThatDecidesTheGameDoes) {
    TempDir dir{memoryOrTmp()};
    Game game;
    recordJournal(dir / "run.journal", journal::kFormat, 9, 40, game);
    ASSERT_EQ(game.gameScreen, GameScreen::Match);
    // Some of the changes below use entries[0], which needs a log that is not empty.
    ASSERT_FALSE(game.messageLog.entries.empty());
    const std::vector<StateChange> changes = {
        {"the Player's message", [](Game& g) { g.player.message = "Failed to grab the Back"; },
         true, false},
        {"the Enemy's message", [](Game& g) { g.enemy.message += "!"; }, true, false},
        {"a text in the message log", [](Game& g) { g.messageLog.entries[0].text += "."; }, true,
         false},
        {"a line more in the log",
         [](Game& g) { g.messageLog.entries.push_back(g.messageLog.entries[0]); }, true, false},
        {"a limb's name", [](Game& g) { g.enemy.limbs[Back].name = "Spine"; }, true, false},
        {"the LAST TURN texts", [](Game& g) { g.lastTurn = {{"Nothing changed"}}; }, false, false},
        {"a limb's fatigue", [](Game& g) { g.enemy.limbs[Core].fatigue += 1; }, true, true},
        {"a limb's bend",
         [](Game& g) {
             // The bend is flipped instead of set to a fixed value, so the state changes whatever
             // position the 40 keys left the Back in.
             Bend& bend = g.player.limbs[Back].bend;
             bend = bend == Bend::Up ? Bend::Down : Bend::Up;
         },
         true, true},
        {"a grip", [](Game& g) { g.player.limbs[RightHand].attachedTo = &g.enemy.limbs[Neck]; },
         true, true},
        {"the Enemy's cell", [](Game& g) { g.enemy.cell += 1; }, true, true},
        {"the selection",
         [](Game& g) {
             // Moves to a selection other than the current one in either case. A fixed value could
             // match the state already there and change nothing.
             g.selectionState = g.selectionState == SelectionState::MainChoice
                                    ? SelectionState::ChooseAction
                                    : SelectionState::MainChoice;
         },
         true, true},
        {"the time spent", [](Game& g) { g.currentTurn += 1; }, true, true},
        {"a pin count", [](Game& g) { g.enemyPinCount += 1; }, true, true},
        {"the upgrade points", [](Game& g) { g.player.upgradePoints += 1; }, true, true},
        {"the tournament wins", [](Game& g) { g.tournamentWins += 1; }, true, true},
    };
    for (const StateChange& c : changes) {
        Game changed;
        recordJournal(dir / "again.journal", journal::kFormat, 9, 40, changed);
        // The same seed and key count must give the same state again. Any difference in the
        // digests below then comes from the one edit.
        ASSERT_EQ(stateText(changed), stateText(game));
        c.change(changed);
        // The comparison yields whether the digest changed, and that is matched against the flag.
        // A text edit must alter format 1 and leave format 2 alone, while a limb's fatigue must
        // alter both.
        EXPECT_EQ(stateDigest(changed, 1) != stateDigest(game, 1), c.changesFormat1) << c.name;
        EXPECT_EQ(stateDigest(changed, 2) != stateDigest(game, 2), c.changesFormat2) << c.name;
    }
}

// A build whose texts differ replays a format-2 journal whole; a format-1 journal fails there.
TEST(FormatTwoDigest, AJournalStillChecksWhenTheTextsAreReworded) {
    TempDir dir{memoryOrTmp()};
    for (const int format : {1, 2}) {
        SCOPED_TRACE(format);
        Game played;
        const journal::Journal run =
            parsed(recordJournal(dir / "run.journal", format, 14, 600, played));
        Game plainReplay;
        // The journal must first check without rewording, so that the format 1 mismatch further
        // down can only come from the changed texts.
        EXPECT_FALSE(replayJournal(run, plainReplay).mismatchAfterKey);
        Game replayed;
        // The callback receives the game as const, so the lambda reaches the same object through
        // its capture. Rewording during the replay, not after it, puts the changed texts in front
        // of the later digests.
        const ReplayResult reworded = replayJournal(
            run, replayed, [&](const PassReport&, const Game&) { rewordTexts(replayed); });
        if (format == 1) {
            EXPECT_TRUE(reworded.mismatchAfterKey);
        } else {
            EXPECT_FALSE(reworded.mismatchAfterKey) << "after key " << *reworded.mismatchAfterKey;
            EXPECT_EQ(reworded.digestsChecked, run.digests.size());
            // Without a minimum number of digests, a journal holding none would pass the two
            // checks above.
            EXPECT_GT(run.digests.size(), 20u);
        }
    }
}

// The defaults describe a bare key line: a pause or check that is absent reads as kNoPause or
// kNoCheck, not as zero.
struct KeyLineCase {
    std::string line;
    int format;
    bool isRecord;
    int key = 0;
    int pause = journal::kNoPause;
    int check = journal::kNoCheck;
};

TEST(FormatTwoKeyLines, CarryAPauseAndACheckThatReadersMayFindAbsent) {
    // Only the low 16 bits of the check are written, as four lowercase hex digits: 0x1abcd becomes
    // abcd and 5 becomes 0005. A missing pause is written as '-', which keeps the check in its
    // place.
    EXPECT_EQ(journal::keyLine(259, 1234, 0x1abcd), "k 259 1234 abcd\n");
    EXPECT_EQ(journal::keyLine(27, journal::kNoPause, 5), "k 27 - 0005\n");
    // A pause takes no sign and must fit an int, so 2147483648, one above the largest 32-bit
    // value, is refused. A check must be exactly four lowercase hex digits, and fields are
    // separated by exactly one space.
    const std::vector<KeyLineCase> cases = {
        {"k 49", 2, true, 49},
        {"k 49 350", 2, true, 49, 350},
        {"k 49 350 0a3f", 2, true, 49, 350, 0x0a3f},
        {"k -1 - ffff", 2, true, -1, journal::kNoPause, 0xffff},
        {"k 49 0 0000", 2, true, 49, 0, 0},
        {"k 49 -5", 2, false},
        {"k 49 +5", 2, false},
        {"k 49 2147483648", 2, false},
        {"k 49 350 A3F0", 2, false},
        {"k 49 350 a3f", 2, false},
        {"k 49 350 a3f00", 2, false},
        {"k 49 350 0a3f x", 2, false},
        {"k 49 ", 2, false},
        {"k 49  350", 2, false},
        {"k 49", 1, true, 49},
        {"k 49 350", 1, false},  // format 1 knew no pause
    };
    for (const KeyLineCase& c : cases) {
        const std::string text = "pinfall-journal " + std::to_string(c.format) +
                                 " 1.0.0 42 20261216T031043Z\n" + c.line + "\n";
        const journal::Parsed read = parseJournal(text);
        ASSERT_EQ(read.journal.has_value(), c.isRecord) << c.line << ": " << read.problem;
        // A refused line leaves no journal to look into, so the field checks are skipped.
        if (!c.isRecord) continue;
        // Comparing whole vectors also proves that the line gave exactly one entry. Keys, pauses
        // and checks run in parallel, one entry each per key line.
        EXPECT_EQ(read.journal->keys, std::vector<int>{c.key}) << c.line;
        EXPECT_EQ(read.journal->pauses, std::vector<int>{c.pause}) << c.line;
        EXPECT_EQ(read.journal->checks, std::vector<int>{c.check}) << c.line;
    }
}

// The text with the code of its last key line replaced, the rest of the line kept.
std::string withLastKey(const std::string& text, int key) {
    // Adding 3 steps over the line break, the 'k' and the space to the first digit of the code.
    // The text must hold a key line after its header, since a failed search would wrap round to a
    // wrong position.
    const std::size_t line = text.rfind("\nk ") + 3;
    // The code ends at a space or at the line break, so bare lines work too. With key 27, "k 49
    // 350 0a3f" becomes "k 27 350 0a3f": the old check stays and no longer fits if the new key
    // leads elsewhere.
    const std::size_t end = text.find_first_of(" \n", line);
    return text.substr(0, line) + std::to_string(key) + text.substr(end);
}

// Each key the game knows in place of the last one, which comes after the last digest: the
// replay either reaches the same state or stops at that key. It never ends somewhere else.
TEST(TailKeys, AChangedKeyAfterTheLastDigestNeverResumesIntoAnotherState) {
    TempDir dir{memoryOrTmp()};
    Game played;
    const std::string text = recordJournal(dir / "run.journal", journal::kFormat, 9, 37, played);
    const journal::Journal run = parsed(text);
    // keysBefore is the number of keys played before that digest. If it is below the total, the
    // last key is covered only by the check on its own line, which is what this test is about.
    ASSERT_LT(run.digests.back().keysBefore, run.keys.size()) << "no key after the last digest";
    ASSERT_EQ(played.gameScreen, GameScreen::Match);
    int refused = 0;
    for (const int key : std::initializer_list<int>{'1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                    '0', '-', '=', 'q', 27, 258, 259, 260, 261}) {
        const journal::Journal changed = parsed(withLastKey(text, key));
        Game replayed;
        const ReplayResult replay = replayJournal(changed, replayed);
        if (replay.mismatchAfterKey) {
            // Keys are counted from 1, so the number of keys is also the number of the last one,
            // the only key that was changed.
            EXPECT_EQ(*replay.mismatchAfterKey, run.keys.size()) << key;
            ++refused;
        } else {
            EXPECT_EQ(stateDigest(replayed), stateDigest(played)) << key;
            EXPECT_GT(replay.keyChecksChecked, 0u);
        }
    }
    // If no key were refused, the loop would have shown nothing about the check.
    EXPECT_GT(refused, 0);
}

class StateDirRuns : public ::testing::Test {
  protected:
    TempDir dir{memoryOrTmp()};
    // This initializer uses dir, so dir has to stay declared above it: members are initialized in
    // the order of their declaration.
    std::string live = dir / kLiveJournal;

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            found.push_back(entry.path().filename());
        }
        // A directory iterator gives entries in no set order, so they are sorted before being
        // compared with an expected list.
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(StateDirRuns, AChangedTailKeyMovesTheJournalAsideNamingThatKey) {
    Game played;
    const std::string text = recordJournal(live, journal::kFormat, 9, 37, played);
    const std::string changed = withLastKey(text, 27);
    writeWholeFile(live, changed);
    const RunSearch search = findUnfinishedRun(dir.path(), kNow);
    EXPECT_FALSE(search.unfinished);
    // Only the start of the notice is compared, so its ending may vary. The 37 is the last key
    // recorded above, the one that was replaced.
    EXPECT_TRUE(search.notice.starts_with(
        "The unfinished run could not be continued: the game differs from the one that wrote it "
        "(pinfall " PINFALL_VERSION ") after key 37."))
        << search.notice;
    // The journal is moved aside with its text unchanged, under a name that carries the time given
    // to the search.
    EXPECT_EQ(readWholeFile(live + ".broken-20270115T080000Z"), changed);
}

TEST_F(StateDirRuns, AFormatOneRunGoesOnInFormatOne) {
    fs::copy_file(PINFALL_TEST_DATA "/journals-1.0.0/stopped-in-match.journal", live);
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished) << search.notice;
    LiveRun run = continueRun(std::move(*search.unfinished), kNow);
    for (int i = 0; i < 60; ++i) {
        playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
    }
    const std::string text = readWholeFile(live);
    // Keeps only what this build added, from its resume line on. If that line were missing, substr
    // would throw and fail the test.
    const std::string added = text.substr(text.find("\nr 20270115T080000Z\n"));
    // The line break straight after the code is the point: a format 1 key line must carry neither
    // pause nor check.
    EXPECT_NE(added.find("\nk 56\n"), std::string::npos) << added;
    const journal::Journal journal = parsed(text);
    EXPECT_EQ(journal.header.format, 1);
    // The stored journal holds 52 keys, and the 60 played here must follow them in the same file.
    EXPECT_EQ(journal.keys.size(), 52u + 60u);
    Game replayed;
    const ReplayResult replay = replayJournal(journal, replayed);
    EXPECT_FALSE(replay.mismatchAfterKey);
    EXPECT_EQ(replay.digestsChecked, journal.digests.size());
    EXPECT_EQ(stateText(replayed), stateText(*run.game));
}

// A run against the strong opponent is journaled, found, replayed with every digest checked and
// continued where it stopped, against the same opponent.
TEST_F(StateDirRuns, AStrongOpponentsRunResumesExactly) {
    std::string notice;
    std::string played;
    {
        // The inner block ends the first run before the search begins, as if the game had been
        // closed. Only the text of its last state is kept for comparison.
        LiveRun run = startFreshRun(dir.path(), 5, kNow, notice, Opponent::Strong);
        for (int i = 0; i < 400; ++i) {
            playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
        }
        played = stateText(*run.game);
    }
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished) << search.notice;
    EXPECT_EQ(search.unfinished->run.header.opponent, Opponent::Strong);
    // Compared before any new key is played, so the replay alone has to bring back the state in
    // which the first run stopped.
    EXPECT_EQ(stateText(*search.unfinished->run.game), played);
    LiveRun run = continueRun(std::move(*search.unfinished), kNow);
    for (int i = 0; i < 100; ++i) {
        playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
    }
    const journal::Journal journal = parsed(readWholeFile(live));
    EXPECT_EQ(journal.header.format, journal::kOpponentFormat);
    Game replayed;
    const ReplayResult replay = replayJournal(journal, replayed);
    EXPECT_FALSE(replay.mismatchAfterKey);
    EXPECT_GT(replay.digestsChecked, 10u);
    EXPECT_EQ(stateText(replayed), stateText(*run.game));
    // replayed begins as a plain Game, so its opponent can only have come from the journal's
    // header.
    EXPECT_EQ(replayed.opponent, Opponent::Strong);
}

TEST_F(StateDirRuns, AnUnknownOpponentsRunIsLeftAsItIsWithOneLine) {
    // Format 3 is lower than the 4 that the next test treats as too new, so here it is the
    // opponent's name that has to stop the run.
    const std::string text = "pinfall-journal 3 9.0.0 42 20261216T031043Z grandmaster\nk 49\n";
    writeWholeFile(live, text);
    const RunSearch search = findUnfinishedRun(dir.path(), kNow);
    EXPECT_FALSE(search.unfinished);
    EXPECT_EQ(search.notice, "The unfinished run in " + live +
                                 " cannot be continued: it was played against an opponent this "
                                 "pinfall does not know. It was left as it is.");
    // No second file may appear: unlike a journal that fails its checks, this one is not renamed.
    EXPECT_EQ(names(), std::vector<std::string>{kLiveJournal});
    EXPECT_EQ(readWholeFile(live), text);
}

TEST_F(StateDirRuns, ANewerFormatIsLeftAsItIsWithOneLineAndTheSearchGoesOn) {
    // The second line is no key line. The notice must still speak of the newer format and not of a
    // bad record, so the header has to decide first.
    const std::string newer = "pinfall-journal 4 9.0.0 42 20261216T031043Z\nz 1 2 3\n";
    writeWholeFile(live, newer);
    const std::string line = "The unfinished run in " + live +
                             " cannot be continued: it was written by a newer pinfall (journal "
                             "format 4). It was left as it is.";
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    EXPECT_FALSE(search.unfinished);
    EXPECT_EQ(search.notice, line);
    EXPECT_EQ(names(), std::vector<std::string>{kLiveJournal});

    // The next run goes beside it, and is offered at the next start.
    {
        std::string notice;
        LiveRun run = startFreshRun(dir.path(), 3, kNow, notice);
        // The usual name is taken by the journal that was left in place, so the new run has to use
        // the next free one instead of overwriting it.
        EXPECT_EQ(run.journal.path(), dir / "current-2.journal");
        for (int i = 0; i < 5; ++i) playJournaledKey(run.journal, *run.game, '1');
    }
    search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished);
    EXPECT_EQ(search.unfinished->run.journal.path(), dir / "current-2.journal");
    // The search reports the newer journal again and still offers the run beside it, so a notice
    // and an unfinished run can come back together.
    EXPECT_EQ(search.notice, line);
    EXPECT_EQ(readWholeFile(live), newer);
}

}  // namespace
}  // namespace pinfall::test
