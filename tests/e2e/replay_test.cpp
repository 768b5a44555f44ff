// Watching a journal again in tmux: the same screens as the live run, the viewer's keys, a resize,
// and the files it refuses, each with one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "run/journal.h"
#include "run/journal_replay.h"
#include "run/replay_cursor.h"
#include "support/e2e_screens.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

using test::BoutStyle;
using test::readWholeFile;
using test::RecordedRun;
using test::TempDir;

// The viewer's status: its first two lines at the foot of the corner, below the two hints and
// the state of the match, joined by a blank ("paused 5/s key 3/14").
std::string cornerOf(const std::vector<std::string>& screen) {
    std::vector<std::string> lines;
    for (std::size_t row = kCornerTop + 6; row < screen.size(); ++row) {
        std::string line = screen[row].substr(0, kCornerColumns);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines.size() < 2 ? "" : lines[0] + " " + lines[1];
}

std::string statusText(std::size_t played, std::size_t total, int pace,
                       const std::string& state = "paused") {
    const std::string how = state == "end" ? "end" : state + " " + std::to_string(pace) + "/s";
    return how + " key " + std::to_string(played) + "/" + std::to_string(total);
}

// The code of the last key, shown at the end of the match screen's status window.
bool showsLastKey(const std::vector<std::string>& screen, int code) {
    const std::string row = from(screen, 29, 20);
    return row.starts_with("-") && row.substr(row.find_last_of('-') + 1) == std::to_string(code);
}

TEST(Replay, ShowsTheLiveRunsScreensKeyByKey) {
    TempDir state;
    // tmux names and the codes the game gets; no two codes in a row are the same, so each key
    // shows on the match screen.
    const std::vector<std::pair<std::string, int>> keys = {
        {"1", '1'},    {"3", '3'},     {"1", '1'},  {"Escape", 27}, {"2", '2'},
        {"1", '1'},    {"Escape", 27}, {"Up", 259}, {"Left", 260},  {"Up", 259},
        {"Down", 258}, {"Right", 261}, {"Up", 259}, {"Escape", 27}};
    TmuxTerminal live({"--state-dir", state.path(), "--seed", "21"});
    ASSERT_TRUE(live.waitForText("SELECT WHAT TO DO"));
    std::vector<std::vector<std::string>> liveScreens{live.screen()};
    for (const auto& [name, code] : keys) {
        live.sendKeys({name});
        liveScreens.push_back(
            live.waitForScreen([&](const auto& s) { return showsLastKey(s, code); }));
        ASSERT_TRUE(showsLastKey(liveScreens.back(), code)) << name << "\n" << live.screenText();
    }

    // The live game still holds its journal while the viewer reads it.
    const std::string journal = state / "current.journal";
    const std::string before = readWholeFile(journal);
    TmuxTerminal viewer({"--replay", journal});
    const std::size_t total = keys.size();
    for (std::size_t played = 0; played <= total; ++played) {
        if (played > 0) viewer.sendKeys({"."});
        const std::string status = statusText(played, total, 5, played == total ? "end" : "paused");
        const auto screen =
            viewer.waitForScreen([&](const auto& s) { return cornerOf(s) == status; });
        ASSERT_EQ(cornerOf(screen), status) << viewer.screenText();
        EXPECT_EQ(withoutCorner(screen), withoutCorner(liveScreens[played]))
            << "after key " << played;
    }
    viewer.sendKeys({"q"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
    EXPECT_EQ(readWholeFile(journal), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A journal of two decided matches, written through the core as the game writes it.
class ViewerKeys : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir / "run.journal";
    std::size_t total = 0;

    void SetUp() override {
        RecordedRun run(path, 5);
        ASSERT_TRUE(run.playMatches(2, BoutStyle::Pin));
        total = static_cast<std::size_t>(run.keys());
    }

    // The number of keys played after the next turn end from `played` keys on.
    std::size_t nextTurnEnd(std::size_t played) {
        const journal::Journal journal = *journal::parseJournal(readWholeFile(path)).journal;
        Game game;
        startRun(game, journal.header.seed);
        for (std::size_t i = 0; i < journal.keys.size(); ++i) {
            const bool turnEnded = runPass(game, journal.keys[i]).turnEnded();
            if (i >= played && turnEnded) return i + 1;
        }
        return journal.keys.size();
    }

    // The screen after `key` keys as --screen prints it.
    std::vector<std::string> screenAfter(std::size_t key) {
        const Finished run = runWithPipes({"--replay", path, "--screen", std::to_string(key)});
        std::vector<std::string> rows;
        std::size_t start = 0;
        for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            rows.push_back(run.out.substr(start, end - start));
        }
        return rows;
    }

    std::string waitForStatus(TmuxTerminal& viewer, const std::string& status) {
        return cornerOf(viewer.waitForScreen([&](const auto& s) { return cornerOf(s) == status; }));
    }
};

TEST_F(ViewerKeys, PauseStepPaceJumpAndLeave) {
    TmuxTerminal viewer({"--replay", path});
    EXPECT_EQ(waitForStatus(viewer, statusText(0, total, 5)), statusText(0, total, 5));

    // The pace stays within 1 and 50 keys a second.
    viewer.sendKeys({"-", "-", "-", "-", "-"});
    EXPECT_EQ(waitForStatus(viewer, statusText(0, total, 1)), statusText(0, total, 1));
    viewer.sendKeys({"+", "+", "+", "+", "+", "+", "+", "+"});
    EXPECT_EQ(waitForStatus(viewer, statusText(0, total, 50)), statusText(0, total, 50));

    viewer.sendKeys({"-", "-", "-"});
    EXPECT_EQ(waitForStatus(viewer, statusText(0, total, 5)), statusText(0, total, 5));

    // Playing advances by itself; paused, only '.' moves on, by one key.
    viewer.sendKeys({"Space"});
    viewer.waitForScreen(
        [&](const auto& s) { return cornerOf(s).find(" key 0/") == std::string::npos; });
    viewer.sendKeys({"Space"});
    const std::string paused = cornerOf(
        viewer.waitForScreen([&](const auto& s) { return cornerOf(s).starts_with("paused "); }));
    const std::size_t at = std::stoul(paused.substr(paused.find("key ") + 4));
    ASSERT_GT(at, 0u);
    ASSERT_LT(at + 1, total);
    viewer.sendKeys({"."});
    EXPECT_EQ(waitForStatus(viewer, statusText(at + 1, total, 5)), statusText(at + 1, total, 5));
    viewer.sendKeys({"-"});
    EXPECT_EQ(waitForStatus(viewer, statusText(at + 1, total, 2)), statusText(at + 1, total, 2));

    const std::size_t turnEnd = nextTurnEnd(at + 1);
    viewer.sendKeys({">"});
    EXPECT_EQ(waitForStatus(viewer, statusText(turnEnd, total, 2)), statusText(turnEnd, total, 2));

    viewer.sendKeys({"q"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
}

// Each key moves the viewer to the key the core finds for it, and the viewer then shows the very
// screen the game showed after that key (as --screen prints it, which is the live game's screen).
TEST_F(ViewerKeys, EachKeyShowsTheScreenOfTheKeyItGoesTo) {
    const journal::Journal journal = *journal::parseJournal(readWholeFile(path)).journal;
    ReplayCursor cursor(journal.header.seed);
    cursor.addKeys(journal.keys);
    struct Press {
        const char* key;
        std::function<std::size_t()> goesTo;
    };
    const std::vector<Press> presses = {
        {"End", [&] { return cursor.total(); }},
        {",", [&] { return cursor.played() - 1; }},
        {"<", [&] { return cursor.previousTurnEnd(); }},
        {"[", [&] { return cursor.previousMatchStart(); }},
        {"[", [&] { return cursor.previousMatchStart(); }},
        {">", [&] { return cursor.nextTurnEnd(); }},
        {"]", [&] { return cursor.nextMatchStart(); }},
        {".", [&] { return cursor.played() + 1; }},
        {"Home", [] { return std::size_t{0}; }},
    };
    TmuxTerminal viewer({"--replay", path});
    ASSERT_EQ(waitForStatus(viewer, statusText(0, total, 5)), statusText(0, total, 5));
    for (const Press& press : presses) {
        const std::size_t at = press.goesTo();
        cursor.seek(at);
        const std::vector<std::string> expected = withoutCorner(screenAfter(at));
        viewer.sendKeys({press.key});
        const std::string status = statusText(at, total, 5, at == total ? "end" : "paused");
        const auto shown = viewer.waitForScreen(
            [&](const auto& s) { return cornerOf(s) == status && withoutCorner(s) == expected; });
        EXPECT_EQ(cornerOf(shown), status) << press.key;
        EXPECT_EQ(withoutCorner(shown), expected) << press.key;
    }
    viewer.sendKeys({"q"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
}

TEST_F(ViewerKeys, QuestionMarkShowsTheViewersKeys) {
    TmuxTerminal viewer({"--replay", path});
    ASSERT_EQ(waitForStatus(viewer, statusText(0, total, 5)), statusText(0, total, 5));
    viewer.sendKeys({"?"});
    EXPECT_TRUE(viewer.waitForText("REPLAY KEYS")) << viewer.screenText();
    EXPECT_TRUE(viewer.waitForText("one key back (pauses)"));
    viewer.sendKeys({"q"});  // closes the page; the viewer stays
    EXPECT_EQ(waitForStatus(viewer, statusText(0, total, 5)), statusText(0, total, 5));
    viewer.sendKeys({"q"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
}

TEST_F(ViewerKeys, PlaysToTheEndAndEscapeLeaves) {
    TmuxTerminal viewer({"--replay", path});
    ASSERT_TRUE(waitForStatus(viewer, statusText(0, total, 5)) == statusText(0, total, 5));
    viewer.sendKeys({"+", "+", "+", "Space"});
    viewer.waitForScreen(
        [&](const auto& s) { return cornerOf(s) == statusText(total, total, 50, "end"); }, 10s);
    EXPECT_EQ(cornerOf(viewer.screen()), statusText(total, total, 50, "end"))
        << viewer.screenText();
    viewer.sendKeys({"Escape"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
}

TEST_F(ViewerKeys, AResizeShowsTheSizeNoticeThenTheReplayAgain) {
    TmuxTerminal viewer({"--replay", path});
    ASSERT_TRUE(waitForStatus(viewer, statusText(0, total, 5)) == statusText(0, total, 5));
    viewer.sendKeys({"1"});  // not a viewer key: nothing reaches the game
    viewer.sendKeys({"."});
    ASSERT_TRUE(waitForStatus(viewer, statusText(1, total, 5)) == statusText(1, total, 5));
    viewer.resize(100, 20);
    EXPECT_TRUE(
        viewer.waitForText("pinfall needs a terminal of at least 80x24; this one is 100x20"));
    viewer.sendKeys({"."});  // the viewer goes on under the notice
    viewer.resize(160, 30);
    EXPECT_TRUE(waitForStatus(viewer, statusText(2, total, 5)) == statusText(2, total, 5))
        << viewer.screenText();
    // The coach panel stands right of the game on a wide terminal, as in play.
    EXPECT_FALSE(from(viewer.screen(), 0, 120).empty()) << viewer.screenText();
    viewer.sendKeys({"q"});
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(0));
}

TEST_F(ViewerKeys, ASignalEndsTheViewerAsItEndsTheGame) {
    TmuxTerminal viewer({"--replay", path});
    ASSERT_TRUE(waitForStatus(viewer, statusText(0, total, 5)) == statusText(0, total, 5));
    viewer.sendKeys({"Space"});
    ASSERT_TRUE(viewer.waitForInputRead());
    kill(viewer.gamePid(), SIGTERM);
    EXPECT_EQ(viewer.waitForExit(), std::optional<int>(128 + SIGTERM));
}

// The terminal closed under the viewer, with the hang-up signal or only the read failing: it
// ends at once, as the game does.
TEST_F(ViewerKeys, AClosedTerminalEndsTheViewerAtOnce) {
    for (const bool blockHangUp : {false, true}) {
        PtyOptions options;
        options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
        options.blockHangUp = blockHangUp;
        PtyChild child = startOnPty({"--replay", path}, options);
        ASSERT_GT(child.pid, 0);
        const std::string firstKey = "key 0/" + std::to_string(total);
        const std::string seen = readUntil(child.master, firstKey);
        ASSERT_NE(seen.find(firstKey), std::string::npos) << seen;
        ASSERT_EQ(write(child.master, "+++ ", 4), 4);  // playing at 50 keys a second
        close(child.master);
        const Reaped reaped = reap(child.pid, 2s);
        ASSERT_TRUE(reaped.status.has_value()) << "still running after 2 s";
        EXPECT_EQ(*reaped.status, blockHangUp ? 1 : 128 + SIGHUP);
        EXPECT_LT(reaped.cpuSeconds, 0.2);
    }
}

struct RefusedCase {
    const char* name;
    std::string file;
    std::string why;
};

TEST(Replay, RefusesWhatIsNotAJournalInOneLine) {
    TempDir dir;
    test::writeWholeFile(dir / "broken.journal",
                         "pinfall-journal 1 1.0.0 42 20261216T031043Z\nk 49\nk forty\n");
    const std::vector<RefusedCase> cases = {
        {"missing", dir / "none.journal", "it does not exist"},
        {"directory", dir.path(), "it is a directory"},
        {"broken", dir / "broken.journal", "line 3 is not a record"},
    };
    for (const RefusedCase& c : cases) {
        for (const std::string verb : {"replay", "check"}) {
            std::vector<std::string> args{"--replay", c.file};
            if (verb == "check") args.push_back("--check");
            const Finished run = runWithPipes(args);
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(run.err, "pinfall: cannot " + verb + " " + c.file + ": " + c.why + "\n")
                << c.name;
        }
    }
}

}  // namespace
}  // namespace pinfall::e2e
