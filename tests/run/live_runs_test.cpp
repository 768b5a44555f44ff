// How long ago a live run's last key was.
#include "run/live_runs.h"

#include <gtest/gtest.h>

namespace pinfall::test {
namespace {

TEST(LiveRuns, HowLongAgo) {
    const std::vector<std::pair<std::time_t, std::string>> cases = {
        {0, "0 s ago"},
        {59, "59 s ago"},
        {60, "1 min ago"},
        {3599, "59 min ago"},
        {3600, "1 h ago"},
        {2 * 86400 - 1, "47 h ago"},
        {2 * 86400, "2 days ago"},
        {-5, "0 s ago"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(agoText(1000, 1000 + seconds), text);
}

}  // namespace
}  // namespace pinfall::test
