// The records of the lobby: the best runs of every player from the summaries in a small data
// directory.
#include "best_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pinfall::server {
namespace {

class ServerRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pinfall-records-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void summary(const std::string& player, const std::string& file, const std::string& line) {
        std::filesystem::create_directories(dir + "/players/" + player + "/runs");
        std::ofstream(dir + "/players/" + player + "/runs/" + file) << line << "\n";
    }
    std::string dir;
};

TEST_F(ServerRecords, BestRunsAreRankedByTournamentsThenWinsThenStreak) {
    summary("ann", "1.summary", "start=T1 ending=loss won=5 lost=1 tournaments=1 streak=4 keys=90");
    summary("ann", "2.summary", "start=T2 ending=exit won=5 lost=0 tournaments=1 streak=5 keys=70");
    summary("bob", "3.summary", "start=T3 ending=loss won=1 lost=2 tournaments=2 streak=1 keys=9");
    summary("cy", "4.summary", "won=9");  // the fields it lacks count as nothing
    summary("ann", "notes.txt", "tournaments=9");
    summary("not a name", "5.summary", "tournaments=9");
    EXPECT_EQ(bestRunsJson(dir),
              "[{\"name\":\"bob\",\"run\":\"3\",\"start\":\"T3\",\"ending\":\"loss\",\"won\":1,"
              "\"lost\":2,\"tournaments\":2,\"streak\":1,\"keys\":9},"
              "{\"name\":\"ann\",\"run\":\"2\",\"start\":\"T2\",\"ending\":\"exit\",\"won\":5,"
              "\"lost\":0,\"tournaments\":1,\"streak\":5,\"keys\":70},"
              "{\"name\":\"ann\",\"run\":\"1\",\"start\":\"T1\",\"ending\":\"loss\",\"won\":5,"
              "\"lost\":1,\"tournaments\":1,\"streak\":4,\"keys\":90},"
              "{\"name\":\"cy\",\"run\":\"4\",\"start\":\"\",\"ending\":\"\",\"won\":9,"
              "\"lost\":0,\"tournaments\":0,\"streak\":0,\"keys\":0}]");
    EXPECT_EQ(bestRunsJson(dir, 1).find("\"ann\""), std::string::npos) << "only the best";
    EXPECT_EQ(bestRunsJson(dir + "/missing"), "[]");
}

}  // namespace
}  // namespace pinfall::server
