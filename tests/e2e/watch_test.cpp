// Watching and sharing runs: a run followed live from another terminal (through a resume, to its
// end), the live runs of a state directory listed and followed, a screen printed for a bug report,
// a recording written without a terminal and played by asciinema, and an unattended playback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "model/keys.h"
#include "process.h"
#include "scripted/bout_driver.h"
#include "support/e2e_screens.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;
using test::TempDir;
using Screen = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// The scripted player's keys from program start on `seed`.
std::vector<int> scriptedKeys(std::uint32_t seed, std::size_t count) {
    Game game;
    test::startSeededGame(game, seed);
    std::vector<int> keys;
    while (keys.size() < count) {
        keys.push_back(test::nextKey(game, test::BoutStyle::Pin));
        runPass(game, keys.back());
    }
    return keys;
}

std::vector<std::string> stateArgs(const TempDir& dir, std::optional<std::uint32_t> seed = {}) {
    std::vector<std::string> args{"--state-dir", dir / "state"};
    if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
    return args;
}

// Types each key into the game, waits until its journal holds the key (a lone Escape is a key
// only after the escape delay) and then until the watcher shows the game's screen (the corner
// aside). The time from the game's frame to the watcher's is measured by tools/follow_latency.py,
// on pseudo-terminals without tmux in between.
void expectFollowed(TmuxTerminal& game, TmuxTerminal& watcher, const std::string& journal,
                    const std::vector<int>& keys) {
    std::size_t journaled = journaledKeys(journal);
    for (const int key : keys) {
        game.sendKeys({tmuxName(key)});
        EXPECT_TRUE(game.waitForInputRead());
        waitForJournaledKeys(journal, ++journaled);
        Screen played, seen;
        for (const auto deadline = Clock::now() + 3s; Clock::now() < deadline;) {
            played = withoutCorner(game.screen());
            seen = withoutCorner(watcher.screen());
            if (seen == played) break;
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(seen, played) << "after key " << key << "\n" << watcher.screenText();
    }
}

void waitUntilGone(pid_t pid) {
    const auto deadline = Clock::now() + 5s;
    while (kill(pid, 0) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
}

TEST(Follow, ShowsEveryKeyThroughAResumeAndEndsWithTheRun) {
    SKIP_UNLESS_PLAIN_BUILD();
    constexpr std::uint32_t kSeed = 21;
    const std::vector<int> keys = scriptedKeys(kSeed, 30);
    TempDir dir;
    const std::string journal = dir / "state/current.journal";
    std::optional<TmuxTerminal> game;
    game.emplace(stateArgs(dir, kSeed));
    ASSERT_TRUE(game->waitForText("SELECT WHAT TO DO"));
    TmuxTerminal watcher({"--replay", journal, "--follow"});
    ASSERT_TRUE(watcher.waitForText("live")) << watcher.screenText();
    expectFollowed(*game, watcher, journal, {keys.begin(), keys.begin() + 20});

    // The watcher's keys reach neither the game nor the journal.
    const std::string before = readWholeFile(journal);
    watcher.sendKeys({"1", "3", "Escape"});  // Escape would leave: only after the journal check
    watcher.waitForExit(500ms);
    EXPECT_EQ(readWholeFile(journal), before);

    TmuxTerminal follower({"--replay", journal, "--follow"});
    ASSERT_TRUE(follower.waitForText("live")) << follower.screenText();
    // The game is killed and its run continued by the next start.
    const pid_t pid = game->gamePid();
    kill(pid, SIGKILL);
    waitUntilGone(pid);
    game.emplace(stateArgs(dir));
    ASSERT_TRUE(game->waitForText("AN UNFINISHED RUN WAS FOUND"));
    game->sendKeys({"1"});
    expectFollowed(*game, follower, journal, {keys.begin() + 20, keys.end()});

    // Started anew, the old run ends: the watcher leaves with its line.
    kill(game->gamePid(), SIGKILL);
    waitUntilGone(game->gamePid());
    game.emplace(stateArgs(dir));
    ASSERT_TRUE(game->waitForText("AN UNFINISHED RUN WAS FOUND"));
    game->sendKeys({"2"});
    EXPECT_EQ(follower.waitForExit(), std::optional<int>(0));
    EXPECT_TRUE(follower.waitForText("pinfall: the run was abandoned after 30 keys"))
        << follower.screenText();
}

TEST(Watch, SaysSoWhenNoRunIsBeingPlayed) {
    TempDir dir;
    fs::create_directories(dir / "state");
    const Finished run = runWithPipes({"--watch", "--state-dir", dir / "state"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "No run is being played in " + (dir / "state") + " now.\n");
    EXPECT_EQ(run.err, "");
}

TEST(Watch, ListsLiveAndStoppedRunsAndFollowsTheChosenOne) {
    SKIP_UNLESS_PLAIN_BUILD();
    TempDir dir;
    TmuxTerminal first(stateArgs(dir, 3));
    ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
    first.sendKeys({"1"});
    ASSERT_TRUE(first.waitForText("STATS"));
    // A second game, killed: its journal stays with no game holding it.
    {
        TmuxTerminal killed(stateArgs(dir, 4));
        ASSERT_TRUE(killed.waitForText("SELECT WHAT TO DO"));
        const pid_t pid = killed.gamePid();
        kill(pid, SIGKILL);
        waitUntilGone(pid);
    }
    ASSERT_TRUE(fs::exists(dir / "state/current-2.journal"));

    // One live run: listed with the stopped one, and followed at once.
    TmuxTerminal one({"--watch", "--state-dir", dir / "state"});
    ASSERT_TRUE(one.waitForText("live")) << one.screenText();
    EXPECT_EQ(withoutCorner(one.screen()),
              withoutCorner(first.waitForScreen([](const Screen&) { return true; })));
    one.sendKeys({"q"});
    EXPECT_EQ(one.waitForExit(), std::optional<int>(0));
    const std::string listing = one.screenText();
    EXPECT_NE(listing.find("1. "), std::string::npos) << listing;
    EXPECT_NE(listing.find("1. current.journal of "), std::string::npos) << listing;
    EXPECT_NE(listing.find("tournament wins 0, tournaments won 0, Enemy level 1, last key "),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("stopped (no game holds it): current-2.journal of "), std::string::npos)
        << listing;

    // Two live runs: the watcher asks which one.
    TmuxTerminal second(stateArgs(dir, 5));
    ASSERT_TRUE(second.waitForText("SELECT WHAT TO DO")) << second.screenText();
    TmuxTerminal two({"--watch", "--state-dir", dir / "state"});
    ASSERT_TRUE(two.waitForText("Follow which run (1-2)?")) << two.screenText();
    two.typeLine("2");
    ASSERT_TRUE(two.waitForText("live")) << two.screenText();
    EXPECT_TRUE(two.waitForText("SELECT WHAT TO DO"));
    two.sendKeys({"q"});
    EXPECT_EQ(two.waitForExit(), std::optional<int>(0));
}

// A journal of a decided match, written through the core as the game writes it.
class Share : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir / "run.journal";

    void SetUp() override {
        test::RecordedRun run(path, 5);
        ASSERT_TRUE(run.playMatches(1, test::BoutStyle::Pin));
    }

    Screen screenAt(const std::string& key) {
        const Finished run = runWithPipes({"--replay", path, "--screen", key});
        EXPECT_EQ(run.status, 0) << run.err;
        Screen rows;
        std::size_t start = 0;
        for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            rows.push_back(run.out.substr(start, end - start));
        }
        return rows;
    }
};

TEST_F(Share, ScreenAfterAKeyIsTheViewersScreen) {
    const Screen atEnd = screenAt("end");
    ASSERT_EQ(atEnd.size(), 30u);
    TmuxTerminal viewer({"--replay", path});
    ASSERT_TRUE(viewer.waitForText("paused"));
    viewer.sendKeys({"End"});
    EXPECT_EQ(withoutCorner(viewer.waitForScreen(
                  [&](const Screen& s) { return withoutCorner(s) == withoutCorner(atEnd); })),
              withoutCorner(atEnd));
    viewer.sendKeys({"Home", "."});
    const Screen first = screenAt("1");
    EXPECT_EQ(withoutCorner(viewer.waitForScreen(
                  [&](const Screen& s) { return withoutCorner(s) == withoutCorner(first); })),
              withoutCorner(first));
    // The corner as the player saw it: the help hint, not the viewer's status.
    EXPECT_EQ(first.at(kCornerTop).substr(0, 6), "? help");

    const Finished beyond = runWithPipes({"--replay", path, "--screen", "999999"});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.err.find("keys, not 999999"), std::string::npos) << beyond.err;
}

// Output that cannot be written ends with status 1 and one line that says why.
TEST_F(Share, OutputThatCannotBeWrittenFailsWithOneLine) {
    const Finished closed = runWithPipes({"--replay", path, "--screen", "end"}, {}, kClosedOutput);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "pinfall: cannot write the screen\n");
    fs::create_directories(dir / "state");
    const Finished full = runWithPipes({"--watch", "--state-dir", dir / "state"}, {}, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "pinfall: cannot write the list of runs\n");

    // A recording that outgrows the file-size limit a shell set (SIGXFSZ left to its default, which
    // ends the process): the real error, and no half recording left.
    const std::string cast = dir / "run.cast";
    const std::string errors = dir / "export.err";
    const int cut = std::system(("ulimit -f 8; exec '" + kBinary + "' --replay '" + path +
                                 "' --export-cast '" + cast + "' 2>'" + errors + "'")
                                    .c_str());
    EXPECT_TRUE(WIFEXITED(cut) && WEXITSTATUS(cut) == 1) << "wait status " << cut;
    EXPECT_EQ(readWholeFile(errors),
              "pinfall: cannot write " + cast + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_FALSE(fs::exists(cast));
}

TEST_F(Share, ExportedCastPlaysInAsciinemaAndEndsOnTheLastScreen) {
    const std::string cast = dir / "run.cast";
    const Finished run = runWithPipes({"--replay", path, "--export-cast", cast});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readWholeFile(cast);
    ASSERT_TRUE(text.starts_with("{\"version\": 2, \"width\": 120, \"height\": 30,")) << text;
    // Every line after the header an output event, in time order.
    std::size_t start = text.find('\n') + 1;
    double last = 0;
    int events = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        ASSERT_TRUE(line.starts_with("[") && line.ends_with("\"]")) << line;
        ASSERT_NE(line.find(", \"o\", \""), std::string::npos) << line;
        const double time = std::stod(line.substr(1));
        EXPECT_GE(time, last);
        last = time;
        ++events;
    }
    EXPECT_GT(events, 10);
    // A second export never replaces the first.
    EXPECT_EQ(runWithPipes({"--replay", path, "--export-cast", cast}).status, 1);

    // asciinema accepts it, and its output played on a terminal of the same size ends on the
    // screen --screen end prints.
    TmuxTerminal shell(TmuxTerminal::InteractiveShell{});
    shell.typeLine("clear; LANG=C.UTF-8 asciinema cat " + cast + " && sleep 30");
    const Screen expected = screenAt("end");
    EXPECT_EQ(shell.waitForScreen([&](const Screen& s) { return s == expected; }, 10s), expected);
}

TEST_F(Share, PlayAndExitAtEndNeedsNoKeys) {
    TmuxTerminal viewer({"--replay", path, "--play", "--pace", "50", "--exit-at-end"});
    EXPECT_EQ(viewer.waitForExit(30s), std::optional<int>(0)) << viewer.screenText();
}

}  // namespace
}  // namespace pinfall::e2e
