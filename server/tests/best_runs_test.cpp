// The records of the lobby: the index of finished runs kept from the summaries in a small data
// directory, and the best runs read from it.
#include "best_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sqlite_accounts.h"
#include "support/temp_dir.h"

namespace pinfall::server {
namespace {

class ServerRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        index = openSqliteRunIndex(dir + "/accounts.db", error);
        ASSERT_TRUE(index) << error;
    }
    void summary(const std::string& player, const std::string& file, const std::string& line) {
        std::filesystem::create_directories(dir + "/players/" + player + "/runs");
        std::ofstream(dir + "/players/" + player + "/runs/" + file) << line << "\n";
    }
    test::TempDir temp;
    std::string dir = temp.path();
    std::unique_ptr<FinishedRunIndex> index;
};

TEST_F(ServerRecords, BestRunsAreRankedByTournamentsThenWinsThenStreak) {
    summary("ann", "1.journal.summary",
            "pinfall-summary 1 start=T1 ending=loss won=5 lost=1 tournaments=1 streak=4 keys=90");
    summary("ann", "2.journal.summary",
            "start=T2 ending=exit won=5 lost=0 tournaments=1 streak=5 keys=70");
    summary("bob", "3.journal.summary",
            "start=T3 ending=loss won=1 lost=2 tournaments=2 streak=1 keys=9");
    summary("cy", "4.journal.summary", "won=9 keys=3");  // the fields it lacks count as nothing
    summary("dee", "6.journal.summary", "start=T6 ending=abandoned keys=0");  // no move: not shown
    summary("ann", "notes.txt", "tournaments=9");
    summary("ann", "x.summary", "tournaments=9");  // not beside a journal
    summary("not a name", "5.journal.summary", "tournaments=9");
    RunIndexer indexer(*index, dir);
    EXPECT_EQ(indexer.indexAll(), 5u);
    EXPECT_EQ(bestRunsJson(*index),
              "[{\"name\":\"bob\",\"run\":\"3.journal\",\"start\":\"T3\",\"ending\":\"loss\","
              "\"won\":1,\"lost\":2,\"tournaments\":2,\"streak\":1,\"keys\":9},"
              "{\"name\":\"ann\",\"run\":\"2.journal\",\"start\":\"T2\",\"ending\":\"exit\","
              "\"won\":5,\"lost\":0,\"tournaments\":1,\"streak\":5,\"keys\":70},"
              "{\"name\":\"ann\",\"run\":\"1.journal\",\"start\":\"T1\",\"ending\":\"loss\","
              "\"won\":5,\"lost\":1,\"tournaments\":1,\"streak\":4,\"keys\":90},"
              "{\"name\":\"cy\",\"run\":\"4.journal\",\"start\":\"\",\"ending\":\"\",\"won\":9,"
              "\"lost\":0,\"tournaments\":0,\"streak\":0,\"keys\":3}]");
    EXPECT_EQ(bestRunsJson(*index, 1).find("\"ann\""), std::string::npos) << "only the best";
}

TEST_F(ServerRecords, ASummaryIsReadOnce) {
    summary("ann", "1.journal.summary", "tournaments=1 keys=4");
    RunIndexer indexer(*index, dir);
    EXPECT_EQ(indexer.indexPlayer("ann"), 1u);
    EXPECT_EQ(indexer.indexPlayer("ann"), 0u) << "nothing new";
    // A summary already indexed is not read again; only the new one is.
    summary("ann", "1.journal.summary", "tournaments=7 keys=4");
    summary("ann", "2.journal.summary", "tournaments=2 keys=4");
    EXPECT_EQ(indexer.indexPlayer("ann"), 1u);
    EXPECT_EQ(index->bestRuns(1).front().run, "2.journal");
    // A new server's indexer finds everything in the index already.
    EXPECT_EQ(RunIndexer(*index, dir).indexAll(), 0u);
    EXPECT_EQ(indexer.indexPlayer("nobody"), 0u);
}

}  // namespace
}  // namespace pinfall::server
