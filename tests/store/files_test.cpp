// Telling a file that a running game holds locked, without taking the lock; reading beneath a
// folder another program writes in, whatever it planted there.
#include "store/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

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

// A player's folder with one plain summary and, beside it, what a game gone wrong may leave there.
// Every read must come back at once: a FIFO or a device read would wait or never end.
TEST(Files, ReadingBeneathAFolderReadsPlainFilesOnlyAndNeverLeavesIt) {
    TempDir dir;
    const std::string player = dir / "ann";
    const std::string other = dir / "bob";
    std::filesystem::create_directories(player + "/runs");
    std::filesystem::create_directories(other + "/runs");
    writeWholeFile(player + "/runs/good.summary", "won=1\n");
    writeWholeFile(other + "/runs/secret.summary", "won=9\n");
    writeWholeFile(player + "/runs/large.summary", std::string(5000, 'x'));
    ASSERT_EQ(mkfifo((player + "/runs/fifo.summary").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", player + "/runs/zero.summary");
    std::filesystem::create_symlink(other + "/runs/secret.summary", player + "/runs/out.summary");
    std::filesystem::create_symlink("loop.summary", player + "/runs/loop.summary");
    std::filesystem::create_symlink(other + "/runs", player + "/linked");
    std::filesystem::create_directories(player + "/runs/folder.summary");

    struct Case {
        const char* relative;
        std::optional<std::string> text;
        bool plain;  // a plain file reached without a link
    };
    const Case cases[] = {
        {"runs/good.summary", "won=1\n", true},
        {"runs/large.summary", std::nullopt, true},      // past the bound
        {"runs/fifo.summary", std::nullopt, false},      // never opened for reading
        {"runs/zero.summary", std::nullopt, false},      // a link, to a device
        {"runs/out.summary", std::nullopt, false},       // a link out of the folder
        {"runs/loop.summary", std::nullopt, false},      // a link to itself
        {"linked/secret.summary", std::nullopt, false},  // a linked folder on the way
        {"runs/folder.summary", std::nullopt, false},
        {"runs/../../bob/runs/secret.summary", std::nullopt, false},
        {"runs/missing.summary", std::nullopt, false},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        EXPECT_EQ(readPlainFileBeneath(player, c.relative, 4096), c.text) << c.relative;
        EXPECT_EQ(plainFileBeneath(player, c.relative), c.plain) << c.relative;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    std::vector<std::string> names = namesBeneath(player, "runs");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo.summary", "folder.summary", "good.summary",
                                               "large.summary", "loop.summary", "out.summary",
                                               "zero.summary"}));
    EXPECT_TRUE(namesBeneath(player, "linked").empty()) << "a linked folder is not listed";
    EXPECT_EQ(namesBeneath(dir.path(), "").size(), 2u);
}

}  // namespace
}  // namespace pinfall::test
