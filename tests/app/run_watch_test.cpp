// The listing of --watch over a table of live runs: the numbers go to the runs that can be
// followed, each run says where it stands, its tournaments won included, and every line fits 80
// columns, a long state path and a long problem included.
#include "app/run_watch.h"

#include <gtest/gtest.h>

namespace pinfall::app {
namespace {

// The listing gets the time as an argument, so a fixed value keeps texts such as "5 s ago" the
// same on every run.
constexpr std::time_t kNow = 1800000000;

// Builds a run with fixed figures whose last key is five seconds old. The tests then change only
// the fields they are about.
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

TEST(WatchList, NumbersOnlyTheRunsThatCanBeFollowed) {
    // The run with a problem and the run nobody is playing get no number, so the second one is
    // number 1: a number is not the run's place in this list.
    const std::vector<LiveRunInfo> runs = {
        liveRun("current.journal", true, "it is not a pinfall journal"),
        liveRun("current-2.journal", true),
        liveRun("current-3.journal", false),
    };
    // The runs keep their order, and one that cannot be followed shows its problem in place of the
    // line of figures. Text that runs past the width goes on in a line indented by five blanks.
    EXPECT_EQ(watchListLines("/state", runs, kNow),
              (std::vector<std::string>{
                  "Runs being played in /state:",
                  "  cannot be followed: current.journal of alice: it is not a pinfall journal",
                  "  1. current-2.journal of alice, started 2027-01-15 08:00 UTC",
                  "     tournament wins 0, tournaments won 1, Enemy level 12, last key 5 s ago",
                  "  stopped (no game holds it): current-3.journal of alice, started 2027-01-15",
                  "     08:00 UTC",
                  "     tournament wins 0, tournaments won 1, Enemy level 12, last key 5 s ago",
              }));
}

TEST(WatchList, FitsEightyColumnsWithALongStatePath) {
    // A path without blanks has to break after a hyphen: the first part is 71 characters, and
    // "tournament-" would make it 82.
    const std::string dir =
        "/home/a-player-with-a-long-name/.local/state/pinfall-runs-kept-for-"
        "the-tournament-of-the-winter";
    // The problem repeats the long path, so the break inside it is also tested under the indent.
    LiveRunInfo unreadable = liveRun(
        "current.journal", true, "cannot be read: " + dir + "/current.journal: Permission denied");
    unreadable.owner = "a-player-with-a-long-name";
    LiveRunInfo strong = liveRun("current-2.journal", true);
    strong.opponent = Opponent::Strong;
    strong.tournamentWins = 10;
    strong.tournamentsWon = 12;
    strong.enemyLevel = 120;
    // Four days of 86400 seconds, which the listing gives in days instead of seconds.
    strong.lastKey = kNow - 4 * 86400;
    // The first case has no runs, where the sentence goes on after the broken path; the second
    // mixes an unreadable run with one whose figures need a second line.
    const struct {
        std::vector<LiveRunInfo> runs;
        std::vector<std::string> lines;
    } cases[] = {
        {{},
         {"No run is being played in",
          "/home/a-player-with-a-long-name/.local/state/pinfall-runs-kept-for-the-",
          "tournament-of-the-winter now."}},
        {{unreadable, strong},
         {"Runs being played in",
          "/home/a-player-with-a-long-name/.local/state/pinfall-runs-kept-for-the-",
          "tournament-of-the-winter:",
          "  cannot be followed: current.journal of a-player-with-a-long-name: cannot be",
          "     read:",
          "     /home/a-player-with-a-long-name/.local/state/pinfall-runs-kept-for-the-",
          "     tournament-of-the-winter/current.journal: Permission denied",
          "  1. current-2.journal of alice, started 2027-01-15 08:00 UTC",
          "     tournament wins 10, tournaments won 12, Enemy level 120 (strong opponent),",
          "     last key 4 days ago"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = watchListLines(dir, c.runs, kNow);
        EXPECT_EQ(lines, c.lines);
        // Checks the width apart from the exact texts, so a changed expectation cannot let a line
        // grow past 80.
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    }
}

}  // namespace
}  // namespace pinfall::app
