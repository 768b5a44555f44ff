// A build whose Enemy says "Enemy hesitated" where pinfall 1.0.0 said "Enemy hesitated too much"
// still checks and continues the journals 1.0.0 wrote: their digests take the texts in 1.0.0's
// words, whatever this build says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/message_texts.h"
#include "run/journal.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "run/resume.h"
#include "scripted/bout_driver.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

const std::string kOldJournals = PINFALL_TEST_DATA "/journals-1.0.0/";

class RewordedBuild : public ::testing::TestWithParam<const char*> {};

TEST(RewordedBuildTexts, SaysTheRewordedText) {
    ASSERT_STREQ(kMessageTexts.enemyHesitated, "Enemy hesitated");
}

TEST_P(RewordedBuild, ChecksEveryDigestOfA100Journal) {
    const journal::Parsed parsed = journal::parseJournal(readWholeFile(kOldJournals + GetParam()));
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    Game game;
    bool saidReworded = false;
    const ReplayResult replay = replayJournal(*parsed.journal, game, [&](auto&, const Game& after) {
        saidReworded = saidReworded || after.enemy.message == "Enemy hesitated";
    });
    EXPECT_TRUE(saidReworded) << "the journal never reaches the reworded text";
    EXPECT_FALSE(replay.mismatchAfterKey) << "after key " << *replay.mismatchAfterKey;
    EXPECT_EQ(replay.digestsChecked, parsed.journal->digests.size());
}

INSTANTIATE_TEST_SUITE_P(Version100, RewordedBuild,
                         ::testing::Values("finished.journal", "stopped-in-match.journal",
                                           "stopped-on-upgrade.journal"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// The unfinished ones continue in format 1, and what this build adds checks too.
TEST(RewordedBuildContinues, AnUnfinished100RunGoesOnAndStillChecks) {
    for (const char* file : {"stopped-in-match.journal", "stopped-on-upgrade.journal"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const std::string live = dir.path() + "/" + kLiveJournal;
        std::filesystem::copy_file(kOldJournals + file, live);
        RunSearch search = findUnfinishedRun(dir.path(), 1'800'000'000);
        ASSERT_TRUE(search.unfinished) << search.notice;
        LiveRun run = continueRun(std::move(*search.unfinished), 1'800'000'000);
        for (int i = 0; i < 200; ++i) {
            playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
        }
        const journal::Parsed parsed = journal::parseJournal(readWholeFile(live));
        ASSERT_TRUE(parsed.journal) << parsed.problem;
        EXPECT_EQ(parsed.journal->header.format, 1);
        Game replayed;
        const ReplayResult replay = replayJournal(*parsed.journal, replayed);
        EXPECT_FALSE(replay.mismatchAfterKey) << "after key " << *replay.mismatchAfterKey;
        EXPECT_EQ(replay.digestsChecked, parsed.journal->digests.size());
    }
}

}  // namespace
}  // namespace pinfall::test
