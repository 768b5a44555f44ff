// Telling a file that a running game holds locked, without taking the lock.
#include "store/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

TEST(Files, ALockHeldOnAFileIsSeenWithoutTakingIt) {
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

}  // namespace
}  // namespace pinfall::test
