// Names from outside the game (folders, files, arguments, fields read from a file) that would steer
// the terminal: each line that carries one reaches the terminal, standard output and standard
// error with its control characters shown escaped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "process.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"

namespace pinfall::e2e {
namespace {

using test::BoutStyle;
using test::RecordedRun;
using test::TempDir;

// A name that sets the window title, rings the bell and clears the screen (8-bit CSI), and how
// the game shows it.
const std::string kPlantedName =
    "x\x1b]0;owned\x07\x9b"
    "2Jy";
const std::string kShownName = "x\\x1b]0;owned\\x07\\x9b2Jy";

// What reached the terminal or standard output, and standard error.
struct Seen {
    std::string out;
    std::string err;
};

PtyOptions ptyOptions() {
    PtyOptions options;
    options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
    options.separateStderr = true;
    return options;
}

// Reads the rest of both outputs of a game that is ending and reaps it.
Seen finish(const PtyChild& child) {
    Seen seen;
    seen.err = readAll(child.errPipe);
    seen.out += readAll(child.master, 2s);
    reap(child.pid, 5s);
    close(child.master);
    close(child.errPipe);
    return seen;
}

void send(const PtyChild& child, const std::string& keys) {
    EXPECT_EQ(write(child.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

std::string recordedRun(const std::string& path, int keys) {
    RecordedRun run(path, 3, 1800000000);
    for (int i = 0; i < keys; ++i) run.play('1');
    return path;
}

Seen screenPastTheLastKey(const std::string& folder) {
    const Finished finished =
        runWithPipes({"--replay", recordedRun(folder + "/run.journal", 2), "--screen", "500"});
    return {finished.out, finished.err};
}

Seen castIntoAMissingFolder(const std::string& folder) {
    const std::string journal = recordedRun(folder + "/run.journal", 2);
    const Finished finished =
        runWithPipes({"--replay", journal, "--export-cast", folder + "/missing/run.cast"});
    return {finished.out, finished.err};
}

// A finished run's summary whose start field was written over.
Seen recordsWithAPlantedStart(const std::string& folder) {
    const std::string runs = folder + "/state/runs";
    std::filesystem::create_directories(runs);
    const std::string journal = runs + "/20270115T080000Z-3.journal";
    {
        RecordedRun run(journal, 3, 1800000000);
        run.play('1');
        run.end(journal::kEndedByExit);
    }
    runWithPipes({"--records", "--state-dir", folder + "/state"});  // keeps the summary
    std::string summary = test::readWholeFile(journal + ".summary");
    const std::size_t start = summary.find("start=") + 6;
    summary.replace(start, summary.find(' ', start) - start, "2027\x1b[2J" + kPlantedName);
    test::writeWholeFile(journal + ".summary", summary);
    const Finished finished = runWithPipes({"--records", "--state-dir", folder + "/state"});
    return {finished.out, finished.err};
}

// Follows a run until its journal grows beyond what a journal can be, then leaves.
Seen followUntilTheJournalIsTooLarge(const std::string& folder) {
    const std::string journal = recordedRun(folder + "/live.journal", 2);
    PtyChild child = startOnPty({"--replay", journal, "--follow"}, ptyOptions());
    const ChildGuard guard{child.pid};
    Seen seen;
    seen.out = readUntil(child.master, "live");
    {
        std::ofstream grown(journal, std::ios::app);
        grown << std::string((64u << 20) + 1, 'z');
    }
    std::this_thread::sleep_for(500ms);
    send(child, "q");
    const Seen rest = finish(child);
    return {seen.out + rest.out, rest.err};
}

Seen runSavedAfterTerm(const std::string& folder) {
    PtyChild child = startOnPty({"--seed", "5", "--state-dir", folder + "/state"}, ptyOptions());
    const ChildGuard guard{child.pid};
    Seen seen;
    seen.out = readUntil(child.master, "SELECT WHAT TO DO");
    send(child, "1");
    seen.out += readUntil(child.master, "STATS");
    kill(child.pid, SIGTERM);
    const Seen rest = finish(child);
    return {seen.out + rest.out, seen.err + rest.err};
}

struct OutsideCase {
    const char* name;
    std::function<Seen(const std::string&)> run;  // given a folder named kPlantedName
    bool onStandardError;                         // where the line goes: else standard output
    bool killsTheGame;                            // the case ends the game by a signal
    std::string line;  // a piece of the line, with "{}" for the folder as shown
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}

class OutsideText : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideText, ReachesTheTerminalAndStandardErrorEscaped) {
    const OutsideCase& c = GetParam();
    if (c.killsTheGame) SKIP_UNLESS_PLAIN_BUILD();
    TempDir dir;
    const std::string folder = dir / kPlantedName;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const Seen seen = c.run(folder);
    std::string line = c.line;
    if (const std::size_t at = line.find("{}"); at != std::string::npos) {
        line.replace(at, 2, dir / kShownName);
    }
    EXPECT_NE((c.onStandardError ? seen.err : seen.out).find(line), std::string::npos)
        << "out: " << seen.out << "\nerr: " << seen.err;
    for (const std::string& raw :
         {std::string("\x1b]0;owned"), std::string("\x9b") + "2Jy", std::string("\x1b[2J") + "x"}) {
        EXPECT_EQ(seen.out.find(raw), std::string::npos) << "raw on the terminal or output";
        EXPECT_EQ(seen.err.find(raw), std::string::npos) << "raw on standard error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OutsideText,
    ::testing::Values(
        OutsideCase{"ScreenPastTheLastKey", screenPastTheLastKey, true, false,
                    "pinfall: {}/run.journal has 2 keys, not 500\n"},
        OutsideCase{"ExportCastError", castIntoAMissingFolder, true, false,
                    "pinfall: cannot write {}/missing/run.cast: No such file or directory\n"},
        OutsideCase{"StartFieldOfASummary", recordsWithAPlantedStart, false, false,
                    "2027\\x1b[2J" + kShownName + "  {}/state/runs/"},
        OutsideCase{
            "StoppedFollowing", followUntilTheJournalIsTooLarge, true, false,
            "pinfall: stopped following {}/live.journal: it is too large to be a journal\n"},
        OutsideCase{"RunSavedAfterTerm", runSavedAfterTerm, true, true,
                    "pinfall: the run is saved in {}/state/current.journal and continues at the "
                    "next start\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinfall::e2e
