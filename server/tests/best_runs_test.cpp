// The records of the lobby: the index of finished runs kept from the summaries in a small data
// directory, and the best runs read from it.
#include "best_runs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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
              "\"opponent\":\"classic\",\"won\":1,\"lost\":2,\"tournaments\":2,\"streak\":1,"
              "\"keys\":9},"
              "{\"name\":\"ann\",\"run\":\"2.journal\",\"start\":\"T2\",\"ending\":\"exit\","
              "\"opponent\":\"classic\",\"won\":5,\"lost\":0,\"tournaments\":1,\"streak\":5,"
              "\"keys\":70},"
              "{\"name\":\"ann\",\"run\":\"1.journal\",\"start\":\"T1\",\"ending\":\"loss\","
              "\"opponent\":\"classic\",\"won\":5,\"lost\":1,\"tournaments\":1,\"streak\":4,"
              "\"keys\":90},"
              "{\"name\":\"cy\",\"run\":\"4.journal\",\"start\":\"\",\"ending\":\"\","
              "\"opponent\":\"classic\",\"won\":9,\"lost\":0,\"tournaments\":0,\"streak\":0,"
              "\"keys\":3}]");
    EXPECT_EQ(bestRunsJson(*index, 1).find("\"ann\""), std::string::npos) << "only the best";
}

// The summary of a run against the strong opponent names it at its end; the figures against each
// opponent are ranked apart, so a weaker run against the strong one is still among the best.
TEST_F(ServerRecords, EachOpponentsRunsAreRankedApart) {
    summary("ann", "1.journal.summary",
            "pinfall-summary 1 start=T1 ending=loss won=9 lost=1 tournaments=3 streak=9 keys=90");
    summary("bob", "2.journal.summary",
            "pinfall-summary 2 start=T2 ending=loss won=2 lost=1 tournaments=0 streak=2 keys=40 "
            "opponent=strong");
    summary("cy", "3.journal.summary",
            "pinfall-summary 2 start=T3 ending=exit won=1 lost=1 tournaments=0 streak=1 keys=20 "
            "opponent=strong");
    summary("dee", "4.journal.summary", "won=50 tournaments=9 keys=9 opponent=unknown");
    summary("eve", "5.journal.summary", "won=50 tournaments=9 keys=9 opponent=");
    RunIndexer indexer(*index, dir);
    EXPECT_EQ(indexer.indexAll(), 3u) << "an opponent this game does not know is no record";
    // name and opponent of each run listed, best first, for the most of each opponent asked for
    const std::pair<std::size_t, std::string> cases[] = {
        {10, "ann classic, bob strong, cy strong, "},
        {1, "ann classic, bob strong, "},
    };
    for (const auto& [most, listed] : cases) {
        std::string got;
        for (const FinishedRun& run : index->bestRuns(most))
            got += run.name + " " + run.opponent + ", ";
        EXPECT_EQ(got, listed) << most;
    }
    EXPECT_NE(bestRunsJson(*index).find("\"name\":\"bob\",\"run\":\"2.journal\",\"start\":\"T2\","
                                        "\"ending\":\"loss\",\"opponent\":\"strong\""),
              std::string::npos);
}

// A server before opponents were kept indexed a run against the strong opponent as any other: its
// index goes, and the run is read again from its summary, which names the opponent.
TEST_F(ServerRecords, AnIndexThatKeptNoOpponentsIsReadAnew) {
    index.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/accounts.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "DROP TABLE run_records; CREATE TABLE finished_runs (name TEXT, run TEXT, "
                     "start TEXT, ending TEXT, won INTEGER, lost INTEGER, tournaments "
                     "INTEGER, streak INTEGER, keys INTEGER, PRIMARY KEY (name, run)); "
                     "INSERT INTO finished_runs VALUES ('ann', '1.journal', 'T1', 'loss', "
                     "2, 1, 0, 2, 30)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    summary("ann", "1.journal.summary",
            "pinfall-summary 2 start=T1 ending=loss won=2 lost=1 tournaments=0 streak=2 keys=30 "
            "opponent=strong");
    std::string error;
    index = openSqliteRunIndex(dir + "/accounts.db", error);
    ASSERT_TRUE(index) << error;
    EXPECT_EQ(RunIndexer(*index, dir).indexAll(), 1u);
    ASSERT_EQ(index->bestRuns(10).size(), 1u);
    EXPECT_EQ(index->bestRuns(10).front().opponent, "strong");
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
