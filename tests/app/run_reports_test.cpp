// The check line over a table of checks: the counts in the singular for one, and, for a journal
// that goes wrong, which figures are the whole journal's and which stop at the fault.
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

}  // namespace
}  // namespace pinfall::app
