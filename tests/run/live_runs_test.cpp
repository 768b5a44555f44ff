// Telling a run being played from one whose game is gone, by its lock, without taking the lock;
// and how long ago its last key was.
#include "run/live_runs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

TEST(LiveRuns, ALockHeldOnTheJournalIsSeenWithoutTakingIt) {
    TempDir dir;
    const std::string path = dir / "current.journal";
    writeWholeFile(path, "x\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_FALSE(lockHeldOn(info.st_dev, info.st_ino));
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(lockHeldOn(info.st_dev, info.st_ino));
    // Looking did not take it: another open file still cannot.
    const int other = open(path.c_str(), O_RDONLY);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    close(fd);
    EXPECT_FALSE(lockHeldOn(info.st_dev, info.st_ino));
}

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
