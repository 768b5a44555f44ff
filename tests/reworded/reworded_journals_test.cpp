// A build that words a message, a refusal and the Enemy's name otherwise than
// pinfall 1.0.0 (reworded_texts.cpp) still checks and continues the journals 1.0.0 wrote: their
// digests take the texts in 1.0.0's words, whatever this build says.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "model/message_texts.h"
#include "rules/progression.h"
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

const char* const kJournals[] = {"finished.journal", "stopped-in-match.journal",
                                 "stopped-on-upgrade.journal"};

// Words only the reworded texts say, each in a text a 1.0.0 journal reaches.
const char* const kRewordedWords[] = {"Enemy hesitated", "Nothing held to hold down", " on Rival"};

std::set<std::string> rewordedWordsSaid(const Game& game) {
    std::set<std::string> said;
    for (const char* words : kRewordedWords) {
        for (const std::string& text : {game.player.message, game.enemy.message}) {
            if (text.find(words) != std::string::npos) said.insert(words);
        }
    }
    return said;
}

TEST(RewordedBuildTexts, SaysTheRewordedTexts) {
    EXPECT_STREQ(kMessageTexts.enemyHesitated, "Enemy hesitated");
    Game game;
    startUp(game);
    EXPECT_EQ(game.enemy.name, "Rival");
}

// Between them the journals reach every reworded text, so that the checks below read each back.
TEST(RewordedBuildTexts, The100JournalsSayEveryRewordedText) {
    std::set<std::string> said;
    for (const char* file : kJournals) {
        const journal::Parsed parsed = journal::parseJournal(readWholeFile(kOldJournals + file));
        ASSERT_TRUE(parsed.journal) << parsed.problem;
        Game game;
        replayJournal(*parsed.journal, game,
                      [&](auto&, const Game& after) { said.merge(rewordedWordsSaid(after)); });
    }
    for (const char* words : kRewordedWords) EXPECT_TRUE(said.contains(words)) << words;
}

TEST_P(RewordedBuild, ChecksEveryDigestOfA100Journal) {
    const journal::Parsed parsed = journal::parseJournal(readWholeFile(kOldJournals + GetParam()));
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    Game game;
    const ReplayResult replay = replayJournal(*parsed.journal, game);
    EXPECT_FALSE(replay.mismatchAfterKey) << "after key " << *replay.mismatchAfterKey;
    EXPECT_EQ(replay.digestsChecked, parsed.journal->digests.size());
}

INSTANTIATE_TEST_SUITE_P(Version100, RewordedBuild, ::testing::ValuesIn(kJournals),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// The unfinished ones continue in format 1, and what this build adds checks too.
TEST(RewordedBuildContinues, AnUnfinished100RunGoesOnAndStillChecks) {
    for (const char* file : {kJournals[1], kJournals[2]}) {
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
