// The check line over a table of checks: the counts in the singular for one, and, for a journal
// that goes wrong, which figures are the whole journal's and which stop at the fault. The career
// records, which keep the runs against each opponent apart.
#include "app/run_reports.h"

#include <gtest/gtest.h>

namespace pinfall::app {
namespace {

RunCheck checkOf(std::size_t turnEnds, int won, int lost, std::optional<std::size_t> wrongAt) {
    RunCheck check;
    check.figures.turnEnds = turnEnds;
    check.figures.matchesWon = won;
    check.figures.matchesLost = lost;
    check.replay.mismatchAfterKey = wrongAt;
    return check;
}

TEST(CheckLine, SaysEachCountAndWhereTheFaultIs) {
    const struct {
        std::size_t keys;
        RunCheck check;
        const char* line;
    } cases[] = {
        {1, checkOf(1, 1, 1, std::nullopt), "1 key, 1 turn end, 1 match won, 1 lost: ok"},
        {240, checkOf(12, 2, 0, std::nullopt), "240 keys, 12 turn ends, 2 matches won, 0 lost: ok"},
        {240, checkOf(3, 1, 0, 57),
         "240 keys; up to key 57, 3 turn ends, 1 match won, 0 lost: goes wrong at key 57"},
        {240, checkOf(0, 0, 0, 0), "240 keys: goes wrong before the first key"},
    };
    for (const auto& [keys, check, line] : cases) EXPECT_EQ(checkLine(keys, check), line);
}

CareerRun run(const char* path, int won, int lost, Opponent opponent) {
    CareerRun made{path, RunSummary{10, "20270115T080000Z", 1, "exit", 60,
                                    RunFigures{100, 9, won, lost, 0, won, won}}};
    made.summary.opponent = opponent;
    return made;
}

TEST(Records, TheStrongOpponentsRunsAreCountedApartAndMarked) {
    const Career career{{run("/s/runs/a.journal", 3, 1, Opponent::Classic),
                         run("/s/runs/b.journal", 1, 1, Opponent::Strong),
                         run("/s/runs/c.journal", 2, 0, Opponent::Classic)},
                        {}};
    const std::string text = recordsText(career, "/s");
    EXPECT_TRUE(
        text.starts_with("Career in /s, against the classic opponent\n"
                         "Runs                          2\n"
                         "Matches won                   5\n"))
        << text;
    const std::size_t strong = text.find(
        "\nAgainst the strong opponent\n"
        "Runs                          1\n"
        "Matches won                   1\n");
    EXPECT_NE(strong, std::string::npos) << text;
    EXPECT_NE(text.find("[strong]  /s/runs/b.journal\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  /s/runs/a.journal\n"), std::string::npos) << text;

    // Without a strong run the records read as they always have.
    const Career classic{{career.runs[0]}, {}};
    EXPECT_TRUE(recordsText(classic, "/s").starts_with("Career in /s\nRuns ")) << text;
}

}  // namespace
}  // namespace pinfall::app
