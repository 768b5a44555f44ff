// The journals pinfall 1.0.0 wrote (tests/data/journals-1.0.0) replay through the core of this
// build with every digest checked, and stop where 1.0.0 left them.
#include <gtest/gtest.h>

#include "run/journal.h"
#include "run/journal_replay.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

// One test runs for each row of the table: it parses the stored file, replays its keys on a new
// Game and compares the counts, the last screen and the tournament wins with the row. The path
// ends in a slash because the file names are appended as they stand.
const std::string kOldJournals = PINFALL_TEST_DATA "/journals-1.0.0/";

struct OldJournal {
    const char* file;
    const char* ending;  // empty while unfinished
    GameScreen stoppedOn;
    int tournamentWins;
};

const OldJournal kOldJournalCases[] = {
    {"finished.journal", "exit", GameScreen::TitleMenu, 1},
    {"stopped-in-match.journal", "", GameScreen::Match, 1},
    {"stopped-on-upgrade.journal", "", GameScreen::Upgrade, 1},
};

class OldJournalReplay : public ::testing::TestWithParam<OldJournal> {};

TEST_P(OldJournalReplay, EveryDigestMatches) {
    const OldJournal& old = GetParam();
    const journal::Parsed parsed = journal::parseJournal(readWholeFile(kOldJournals + old.file));
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    const journal::Journal& journal = *parsed.journal;
    EXPECT_EQ(journal.header.format, 1);
    EXPECT_EQ(journal.header.gameVersion, "1.0.0");
    EXPECT_EQ(journal.ending, old.ending);

    Game game;
    const ReplayResult replay = replayJournal(journal, game);
    // The text after << is evaluated only when the check fails, so the optional is read only when
    // it holds a key.
    EXPECT_FALSE(replay.mismatchAfterKey) << "after key " << *replay.mismatchAfterKey;
    // Equal counts show that the replay reached the end of the journal.
    EXPECT_EQ(replay.keysPlayed, journal.keys.size());
    EXPECT_EQ(replay.digestsChecked, journal.digests.size());
    EXPECT_EQ(game.gameScreen, old.stoppedOn);
    EXPECT_EQ(game.tournamentWins, old.tournamentWins);
}

INSTANTIATE_TEST_SUITE_P(Version100, OldJournalReplay, ::testing::ValuesIn(kOldJournalCases),
                         [](const auto& info) {
                             // Test names may not hold dots or dashes, so
                             // "stopped-in-match.journal" becomes "stoppedinmatch". The names must
                             // stay distinct after this.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace pinfall::test
