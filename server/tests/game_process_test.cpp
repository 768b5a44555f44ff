// What a game's process is held to: a child started behind the file barrier of its own folder
// cannot read, list or write a folder beside it nor open another terminal, and the server says
// at start what this kernel leaves open.
#include "game_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "file_barrier.h"
#include "game_isolation.h"
#include "support/temp_dir.h"

namespace pinfall::server {
namespace {

class ServerChildFolder : public ::testing::Test {
  protected:
    test::TempDir temp;
    // Taken from temp, which therefore has to be declared first.
    std::string dir = temp.path();
};

// Everything the child writes on its terminal until it ends, and its exit status.
std::string outputUntilExit(const PtyProcess& process, int& status) {
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd ready{process.master, POLLIN, 0};
        // Ten seconds without output end the reading, so a silent child cannot hold the test in
        // this loop; the limit starts anew with each piece read.
        if (poll(&ready, 1, 10000) <= 0) break;
        ssize_t size = read(process.master, buffer, sizeof buffer);
        // On Linux, reading a master whose terminal has no open end left fails with EIO, so an
        // error is the usual end here and not only a size of 0.
        if (size <= 0) break;
        output.append(buffer, static_cast<std::size_t>(size));
    }
    // The descriptor and the process are both used up here: the caller must neither close the one
    // nor wait for the other again. The wait itself has no time limit.
    close(process.master);
    waitpid(process.pid, &status, 0);
    return output;
}

TEST_F(ServerChildFolder, AGameBehindItsBarrierReachesOnlyItsOwnFolder) {
    if (fileBarrierVersion() == 0) GTEST_SKIP() << "this kernel has no Landlock";
    std::string own = dir + "/players/ann", other = dir + "/players/bob";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(other);
    std::ofstream(other + "/secret") << "bob's run\n";
    // Another player's terminal, as the server would hold it.
    int otherMaster = -1, otherTerminal = -1;
    char otherName[64] = "";
    // Both ends stay open until the child has finished, so the device named in otherName exists
    // while the child tries to write to it. A denial then cannot come from a missing terminal.
    ASSERT_EQ(openpty(&otherMaster, &otherTerminal, otherName, nullptr, nullptr), 0);
    // Each attempt prints one of two words, so a script that died early is not mistaken for a
    // denial: the expected word would be missing. The script first enters its own folder, from
    // which "../bob" is the neighbour.
    std::string script =
        "cd " + own +
        "; "
        "cat ../bob/secret >/dev/null 2>&1 && echo other-read-allowed || echo other-read-denied; "
        "ls ../bob >/dev/null 2>&1 && echo other-list-allowed || echo other-list-denied; "
        "(echo x > ../bob/new) 2>/dev/null && echo other-write-allowed || echo "
        "other-write-denied; "
        "echo x > own.txt && mkdir runs && mv own.txt runs/ && echo own-ok; "
        "(echo x > " +
        otherName +
        ") 2>/dev/null && echo other-tty-allowed || echo other-tty-denied; "
        "echo own-tty-ok > $(tty)";
    std::string error;
    int barrier = makeFileBarrier({{own}, {"/bin/sh"}}, error);
    // The barrier is a file descriptor, negative on failure. It is handed to startInPty and closed
    // by the test once the child has been started.
    ASSERT_GE(barrier, 0) << error;
    ProcessLimits limits;
    limits.processes = 1 << 20;  // the shell starts the commands it runs
    PtyProcess process = startInPty({"/bin/sh", "-c", script}, {80, 24}, limits, barrier, error);
    close(barrier);
    ASSERT_GT(process.pid, 0) << error;
    int status = 0;
    std::string output = outputUntilExit(process, status);
    close(otherMaster);
    close(otherTerminal);
    for (const char* expected : {"other-read-denied", "other-list-denied", "other-write-denied",
                                 "own-ok", "other-tty-denied", "own-tty-ok"})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << " in:\n" << output;
    // The files are checked from outside as well, so the result does not rest only on what the
    // child printed.
    EXPECT_FALSE(std::filesystem::exists(other + "/new"));
    EXPECT_TRUE(std::filesystem::exists(own + "/runs/own.txt"));
}

TEST_F(ServerChildFolder, AFolderHandedToTheGamesUserKeepsItsLinksPointingOut) {
    // The test needs root twice: to give files away, and so that the file outside starts out owned
    // by user 0, which the last check compares with.
    if (geteuid() != 0) GTEST_SKIP() << "only root gives folders to another user";
    std::string error;
    auto user = lookUpGameUser("nobody", error);
    if (!user) GTEST_SKIP() << error;
    std::string player = dir + "/players/ann", outside = dir + "/accounts.db";
    std::filesystem::create_directories(player + "/runs");
    std::ofstream(player + "/runs/1.journal") << "k 49\n";
    std::ofstream(outside) << "the server's own\n";
    std::filesystem::create_symlink(outside, player + "/planted");
    ASSERT_TRUE(handFolderTo(player, *user, error)) << error;
    auto owner = [](const std::string& path) {
        struct stat status {};
        // lstat looks at the link itself. With stat, "planted" would show the owner of
        // accounts.db, and the check could not tell a link handed over from a target handed over.
        lstat(path.c_str(), &status);
        return status.st_uid;
    };
    for (const std::string& path :
         {player, player + "/runs", player + "/runs/1.journal", player + "/planted"})
        EXPECT_EQ(owner(path), user->uid) << path;
    EXPECT_EQ(owner(outside), 0u) << "the link was followed out of the folder";
}

TEST(ServerIsolationReport, NamesEachGapTheKernelLeaves) {
    // Every phrase in `said` must appear in the report, and `notSaid` must not.
    struct Case {
        IsolationFeatures features;
        std::vector<std::string> said;
        const char* notSaid;
    };
    // Each case takes away something else. Version 5 falls short of the 6 needed to limit signals
    // but still restricts TCP; version 3 restricts neither, though running as nobody keeps the
    // server out of the games' reach; version 0 gives no file barrier, even with seccomp there.
    const Case cases[] = {
        {{7, true, ""},
         {"kept to their own folders and terminals (Landlock 7)",
          "signal neither the server nor each other", "open no socket (seccomp)"},
         "NOT"},
        {{5, false, ""},
         {"may signal each other and the server", "Landlock 6, this kernel has Landlock 5",
          "no TCP connection (Landlock 5) but may send UDP"},
         "open no socket"},
        {{3, false, "nobody"},
         {"run as nobody", "may signal each other,", "may open network connections"},
         "and the server"},
        {{0, true, ""},
         {"NOT kept to their own folders", "open each other's terminals", "this kernel has none"},
         "games are kept"},
    };
    for (const Case& c : cases) {
        std::string report;
        // The lines are joined so that a phrase may stand in whichever line; one broken across two
        // lines would not be found.
        for (const std::string& line : isolationReport(c.features)) report += line + "\n";
        for (const std::string& said : c.said)
            EXPECT_NE(report.find(said), std::string::npos) << said << " in:\n" << report;
        EXPECT_EQ(report.find(c.notSaid), std::string::npos) << c.notSaid << " in:\n" << report;
    }
}

}  // namespace
}  // namespace pinfall::server
