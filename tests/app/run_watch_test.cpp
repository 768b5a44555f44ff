// The listing of --watch over a table of live runs: the numbers go to the runs that can be
// followed, and each run says where it stands, its tournaments won included.
#include "app/run_watch.h"

#include <gtest/gtest.h>

namespace pinfall::app {
namespace {

constexpr std::time_t kNow = 1800000000;

LiveRunInfo liveRun(const std::string& name, bool beingPlayed, const std::string& problem = "") {
    LiveRunInfo run;
    run.path = "/state/" + name;
    run.owner = "alice";
    run.startTime = "20270115T080000Z";
    run.tournamentWins = 0;
    run.tournamentsWon = 1;
    run.enemyLevel = 12;
    run.lastKey = kNow - 5;
    run.beingPlayed = beingPlayed;
    run.problem = problem;
    return run;
}

TEST(LiveRunLines, NumbersOnlyTheRunsThatCanBeFollowed) {
    const std::vector<LiveRunInfo> runs = {
        liveRun("current.journal", true, "it is not a pinfall journal"),
        liveRun("current-2.journal", true),
        liveRun("current-3.journal", false),
    };
    EXPECT_EQ(liveRunLines(runs, kNow),
              (std::vector<std::string>{
                  "  cannot be followed: current.journal of alice: it is not a pinfall journal",
                  "  1. current-2.journal of alice, started 2027-01-15 08:00 UTC",
                  "     tournament wins 0, tournaments won 1, Enemy level 12, last key 5 s ago",
                  "  stopped (no game holds it): current-3.journal of alice, started 2027-01-15 "
                  "08:00 UTC",
                  "     tournament wins 0, tournaments won 1, Enemy level 12, last key 5 s ago",
              }));
}

}  // namespace
}  // namespace pinfall::app
