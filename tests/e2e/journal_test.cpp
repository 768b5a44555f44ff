// The journal on a real terminal: a run interrupted every way a run can end comes back, with
// "1", as the very screen it left and goes on as the uninterrupted run does; "2:Exit" keeps the
// run in runs/; a bad journal and a state directory that cannot be written leave the game
// playable with one line; two games at once keep their journals apart; a run against the strong
// opponent is journaled, checked and continued against it.
#include "run/journal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include "model/keys.h"
#include "process.h"
#include "run/journal_replay.h"
#include "scripted/bout_driver.h"
#include "support/e2e_screens.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

namespace fs = std::filesystem;
using test::BoutStyle;
using test::TempDir;
using Screen = std::vector<std::string>;

// The journals kept in runs/, without the summaries beside them, sorted.
std::vector<std::string> keptJournals(const fs::path& runs) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(runs)) {
        if (entry.path().extension() != ".summary") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The keys the scripted player presses, from program start on `seed` against `opponent`, until
// `done` holds, and the next `more` keys after that.
struct KeyScript {
    std::uint32_t seed = 0;
    std::vector<int> before;
    std::vector<int> after;
    Opponent opponent = Opponent::Classic;
};

std::optional<KeyScript> scriptUntil(BoutStyle style, const std::function<bool(const Game&)>& done,
                                     int more, Opponent opponent = Opponent::Classic) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        KeyScript script{seed, {}, {}, opponent};
        Game game;
        if (opponent == Opponent::Classic)
            test::startSeededGame(game, seed);
        else
            startRun(game, seed, opponent);
        while (!done(game) && script.before.size() < 1500) {
            script.before.push_back(test::nextKey(game, style));
            runPass(game, script.before.back());
        }
        if (!done(game)) continue;
        for (int i = 0; i < more; ++i) {
            script.after.push_back(test::nextKey(game, style));
            runPass(game, script.after.back());
        }
        return script;
    }
    return std::nullopt;
}

// Waits until the process is gone (reaped by whoever is its parent now).
void waitUntilGone(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
}

// A new run's arguments name its seed and opponent; a continued run's only the state directory.
std::vector<std::string> stateArgs(const TempDir& dir, std::optional<std::uint32_t> seed = {},
                                   Opponent opponent = Opponent::Classic) {
    std::vector<std::string> args{"--state-dir", dir / "state"};
    if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
    if (opponent != Opponent::Classic)
        args.insert(args.end(), {"--opponent", opponentName(opponent)});
    return args;
}

struct Interruption {
    const char* name;
    std::function<void(TmuxTerminal&)> interrupt;
};

void PrintTo(const Interruption& how, std::ostream* os) {
    *os << how.name;
}

const std::vector<Interruption> kInterruptions = {
    {"hang-up", [](TmuxTerminal& t) { kill(t.gamePid(), SIGHUP); }},
    {"terminate", [](TmuxTerminal& t) { kill(t.gamePid(), SIGTERM); }},
    {"Ctrl-C", [](TmuxTerminal& t) { t.sendKeys({"C-c"}); }},
    {"kill", [](TmuxTerminal& t) { kill(t.gamePid(), SIGKILL); }},
    {"closed pane", [](TmuxTerminal& t) { t.closePane(); }},
};

// Plays the script's first keys, interrupts the game, starts it again and continues with "1":
// the screen must be the one left, and the next keys must draw what the uninterrupted run draws.
// The run's journal stays in `dir`/state.
void expectResumedAsLeft(const KeyScript& script, const Interruption& how, const TempDir& dir) {
    SCOPED_TRACE(how.name);
    TempDir referenceDir;
    TmuxTerminal reference(stateArgs(referenceDir, script.seed, script.opponent));
    Screen left;
    {
        TmuxTerminal live(stateArgs(dir, script.seed, script.opponent));
        ASSERT_TRUE(live.waitForText("SELECT WHAT TO DO"));
        ASSERT_TRUE(reference.waitForText("SELECT WHAT TO DO"));
        left = play(live, script.before, dir / "state/current.journal");
        const pid_t pid = live.gamePid();
        ASSERT_GT(pid, 0);
        how.interrupt(live);
        waitUntilGone(pid);
    }
    ASSERT_TRUE(fs::exists(dir / "state/current.journal"));
    const std::string referenceJournal = referenceDir / "state/current.journal";
    play(reference, script.before, referenceJournal);
    ASSERT_EQ(reference.waitForScreen([&](const Screen& rows) { return rows == left; }), left);

    TmuxTerminal resumed(stateArgs(dir));
    ASSERT_TRUE(resumed.waitForText("AN UNFINISHED RUN WAS FOUND")) << resumed.screenText();
    resumed.sendKeys({"1"});
    ASSERT_EQ(resumed.waitForScreen([&](const Screen& rows) { return rows == left; }), left);
    for (int key : script.after) {
        const Screen expected = play(reference, {key}, referenceJournal);
        resumed.sendKeys({tmuxName(key)});
        EXPECT_EQ(resumed.waitForScreen([&](const Screen& rows) { return rows == expected; }),
                  expected)
            << "after key " << key;
    }
}

void expectResumedAsLeft(const KeyScript& script, const Interruption& how) {
    TempDir dir;
    expectResumedAsLeft(script, how, dir);
}

bool gripHeld(const Game& game) {
    for (const Limb& limb : game.player.limbs) {
        if (limb.attachedTo != nullptr) return true;
    }
    return false;
}

class ResumeInAMatch : public ::testing::TestWithParam<Interruption> {};

TEST_P(ResumeInAMatch, ShowsTheScreenLeftAndGoesOnAsBefore) {
    const std::optional<KeyScript> script = scriptUntil(
        BoutStyle::Pin,
        [](const Game& game) {
            return game.gameScreen == GameScreen::Match && game.enemyPinCount >= 1 &&
                   gripHeld(game) && game.currentTurn > 0;
        },
        6);
    ASSERT_TRUE(script);
    expectResumedAsLeft(*script, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Interruptions, ResumeInAMatch, ::testing::ValuesIn(kInterruptions),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

TEST(Resume, OnTheUpgradeScreenAfterAWonMatch) {
    const std::optional<KeyScript> script = scriptUntil(
        BoutStyle::Pin, [](const Game& game) { return game.gameScreen == GameScreen::Upgrade; }, 4);
    ASSERT_TRUE(script);
    expectResumedAsLeft(*script, kInterruptions[1]);
}

TEST(Resume, AfterALostMatch) {
    const std::optional<KeyScript> script = scriptUntil(
        BoutStyle::Passive,
        [](const Game& game) { return game.gameScreen == GameScreen::MatchLost; }, 3);
    ASSERT_TRUE(script);
    expectResumedAsLeft(*script, kInterruptions[3]);
}

// A run against the strong opponent, interrupted in a match after the opponent has acted: its
// journal names the opponent, continues against it exactly as the uninterrupted run goes on, and
// checks ok to the last key.
TEST(Resume, AgainstTheStrongOpponent) {
    const std::optional<KeyScript> script = scriptUntil(
        BoutStyle::Pin,
        [](const Game& game) {
            return game.gameScreen == GameScreen::Match && game.currentTurn >= 2 && gripHeld(game);
        },
        6, Opponent::Strong);
    ASSERT_TRUE(script);
    TempDir dir;
    expectResumedAsLeft(*script, kInterruptions[0], dir);
    const std::string journal = dir / "state/current.journal";
    const journal::Parsed parsed = journal::parseJournal(test::readWholeFile(journal));
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    EXPECT_EQ(parsed.journal->header.opponent, Opponent::Strong);
    EXPECT_EQ(parsed.journal->header.format, journal::kOpponentFormat);
    EXPECT_EQ(parsed.journal->resumes, 1);
    EXPECT_EQ(parsed.journal->keys.size(), script->before.size() + script->after.size());
    const Finished check = runWithPipes({"--replay", journal, "--check"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_TRUE(check.out.ends_with(": ok\n")) << check.out;
}

TEST(Resume, StartingAnewKeepsTheOldRunAndShowsTheTitleMenu) {
    TempDir dir;
    {
        TmuxTerminal first(stateArgs(dir, 3));
        ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
        play(first, {'1', keys::Left});
        kill(first.gamePid(), SIGTERM);
        ASSERT_TRUE(first.waitForExit());
    }
    TmuxTerminal second(stateArgs(dir));
    ASSERT_TRUE(second.waitForText("AN UNFINISHED RUN WAS FOUND"));
    EXPECT_TRUE(second.waitForText("Stopped on: a match"));
    second.sendKeys({"2"});
    ASSERT_TRUE(second.waitForText("SELECT WHAT TO DO")) << second.screenText();
    const std::string kept = test::readWholeFile(keptJournals(dir / "state/runs").at(0));
    EXPECT_TRUE(std::regex_search(kept, std::regex("\nk 49 [0-9]+ [0-9a-f]{4}\nd "))) << kept;
    EXPECT_TRUE(kept.ends_with("e abandoned\n")) << kept;
    EXPECT_TRUE(fs::exists(dir / "state/current.journal"));  // the new run's
}

// Ctrl-C while the offer to continue is shown leaves the unfinished run as it was and says so on
// standard error; after starting anew, before any key, no run is left to continue and no line says
// one is.
TEST(Resume, CtrlCSaysWhetherARunIsLeftToContinue) {
    SKIP_UNLESS_PLAIN_BUILD();
    for (const bool startAnew : {false, true}) {
        SCOPED_TRACE(startAnew ? "after starting anew" : "during the offer");
        TempDir dir;
        {
            TmuxTerminal first(stateArgs(dir, 9));
            ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
            play(first, {'1', keys::Left});
            kill(first.gamePid(), SIGTERM);
            ASSERT_TRUE(first.waitForExit());
        }
        TmuxTerminal second(stateArgs(dir));
        ASSERT_TRUE(second.waitForText("AN UNFINISHED RUN WAS FOUND"));
        if (startAnew) {
            second.sendKeys({"2"});
            ASSERT_TRUE(second.waitForText("SELECT WHAT TO DO"));
        }
        second.sendKeys({"C-c"});
        EXPECT_EQ(second.waitForExit(), 128 + SIGINT);
        const std::string line = "pinfall: the run is saved in " + dir / "state/current.journal" +
                                 " and continues at the next start";
        EXPECT_EQ(second.waitForText(line, startAnew ? 300ms : 5s), !startAnew)
            << second.screenText();
    }
}

TEST(Exit, KeepsTheRunInRunsAndTheNextStartShowsTheTitleMenu) {
    TempDir dir;
    {
        TmuxTerminal first(stateArgs(dir, 8));
        ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
        play(first, {'1', '1', keys::Escape, keys::Escape});
    }
    // The first game was ended by a signal as its terminal went away: its run comes back, and
    // is put aside for a new one that is exited.
    TmuxTerminal second(stateArgs(dir));
    ASSERT_TRUE(second.waitForText("AN UNFINISHED RUN WAS FOUND"));
    second.sendKeys({"2"});
    ASSERT_TRUE(second.waitForText("SELECT WHAT TO DO"));
    second.sendKeys({"2"});
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_FALSE(fs::exists(dir / "state/current.journal"));
    ASSERT_EQ(keptJournals(dir / "state/runs").size(), 2u);

    TmuxTerminal third(stateArgs(dir));
    ASSERT_TRUE(third.waitForText("SELECT WHAT TO DO")) << third.screenText();
    EXPECT_FALSE(third.waitForText("AN UNFINISHED RUN", 0ms));
}

TEST(BadJournal, OneLineOnTheTitleScreenAndTheFileKept) {
    TempDir dir;
    fs::create_directories(dir / "state");
    test::writeWholeFile(dir / "state/current.journal", "not a journal\n");
    TmuxTerminal terminal(stateArgs(dir));
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const std::string screen = terminal.screenText();
    EXPECT_NE(screen.find("The unfinished run could not be continued: it is not a"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("current.journal.broken-"), std::string::npos) << screen;
    terminal.sendKeys({"1"});
    ASSERT_TRUE(terminal.waitForText("STATS"));
    EXPECT_FALSE(terminal.waitForText("could not be continued", 0ms));
    int broken = 0;
    for (const auto& entry : fs::directory_iterator(dir / "state")) {
        if (entry.path().filename().string().starts_with("current.journal.broken-")) {
            ++broken;
            EXPECT_EQ(test::readWholeFile(entry.path()), "not a journal\n");
        }
    }
    EXPECT_EQ(broken, 1);
}

TEST(NotSaved, AStateDirectoryThatCannotBeCreatedSaysSoOnceAndTheGamePlays) {
    TempDir dir;
    test::writeWholeFile(dir / "file", "");
    TmuxTerminal terminal({"--seed", "4", "--state-dir", dir / "file/state"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    EXPECT_TRUE(terminal.waitForText("This run is not being saved")) << terminal.screenText();
    const std::vector<int> loss = {'1'};
    play(terminal, loss);
    EXPECT_TRUE(terminal.waitForText("STATS"));
    EXPECT_FALSE(terminal.waitForText("not being saved", 0ms));
    EXPECT_EQ(test::readWholeFile(dir / "file"), "");
}

// Each key line tells how long the player took over the key, so that a replay can keep the pace.
TEST(Journal, KeyLinesCarryThePlayersPause) {
    TempDir dir;
    TmuxTerminal game(stateArgs(dir, 4));
    ASSERT_TRUE(game.waitForText("SELECT WHAT TO DO"));
    play(game, {'1'});
    std::this_thread::sleep_for(600ms);
    play(game, {'3', keys::Escape});
    const journal::Parsed read =
        journal::parseJournal(waitForJournaledKeys(dir / "state/current.journal", 3));
    ASSERT_TRUE(read.journal) << read.problem;
    const std::vector<int>& pauses = read.journal->pauses;
    ASSERT_EQ(pauses.size(), 3u);
    EXPECT_GE(pauses[1], 600);
    EXPECT_LT(pauses[1], 60'000);
    EXPECT_GE(pauses[2], 0);
    EXPECT_LT(pauses[2], pauses[1]);
}

// Starts the game from the shell in `terminal` after `setup` (limits, traps) in a subshell.
void startFromShell(TmuxTerminal& terminal, const std::string& setup,
                    const std::vector<std::string>& args) {
    ASSERT_TRUE(terminal.waitForText("$"));
    terminal.typeLine("clear; (" + setup + "; exec " + gameCommand(args) + ")");
}

// A disk that fills during play, stood in for by a file size limit of 1 KB (the game's own write
// past it raises SIGXFSZ and fails with EFBIG): one line says so at once, and the game goes on
// exactly as the same keys play where the disk has room.
TEST(FullDisk, SavingStopsWithOneLineAndPlayGoesOn) {
    TempDir limitedDir;
    TempDir roomyDir;
    TmuxTerminal limited{TmuxTerminal::InteractiveShell{}};
    startFromShell(limited, "ulimit -f 1", stateArgs(limitedDir, 7));
    TmuxTerminal roomy(stateArgs(roomyDir, 7));
    ASSERT_TRUE(limited.waitForText("SELECT WHAT TO DO")) << limited.screenText();
    ASSERT_TRUE(roomy.waitForText("SELECT WHAT TO DO"));

    Game game;
    test::startSeededGame(game, 7);
    std::vector<int> keys;
    for (int i = 0; i < 400; ++i) {
        keys.push_back(test::nextKey(game, BoutStyle::Pin));
        runPass(game, keys.back());
    }
    const std::size_t firstFailing = 1024 / 5;  // no key record is shorter than 5 bytes
    play(limited, std::vector<int>(keys.begin(), keys.begin() + firstFailing + 1));
    EXPECT_TRUE(limited.waitForText("Not saved from here on: File too large"))
        << limited.screenText();
    const Screen withLine =
        play(limited, std::vector<int>(keys.begin() + firstFailing + 1, keys.end()));
    const Screen withoutLine = play(roomy, keys);
    ASSERT_EQ(withLine.size(), withoutLine.size());
    const auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
    for (std::size_t row = 0; row + 1 < withLine.size(); ++row) {
        EXPECT_EQ(trimmed(withLine[row]), trimmed(withoutLine[row])) << "row " << row;
    }
    EXPECT_EQ(trimmed(withLine.back().substr(0, 71)), trimmed(withoutLine.back().substr(0, 71)));
    EXPECT_EQ(from(withLine, withLine.size() - 1, 71), "Not saved from here on: File too large");
    EXPECT_EQ(fs::file_size(limitedDir / "state/current.journal"), 1024u);
}

// A crafted journal far longer than any run, under a memory limit far below what reading it whole
// would take: the game starts, says why in one line and keeps the file aside.
TEST(HugeJournal, IsMovedAsideWithinAMemoryLimitAndTheGameStarts) {
    SKIP_UNLESS_PLAIN_BUILD();  // the sanitizers reserve more address space than the limit
    TempDir dir;
    fs::create_directories(dir / "state");
    const std::string live = dir / "state/current.journal";
    {
        std::ofstream out(live, std::ios::binary);
        out << "pinfall-journal 1 1.0.0 42 20261216T031043Z\n";
        const std::string block = [] {
            std::string keys;
            for (int i = 0; i < 4096; ++i) keys += "k 49\n";
            return keys;
        }();
        for (int i = 0; i < 2048; ++i) out << block;  // 40 MB, 8 million keys
    }
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    startFromShell(terminal, "ulimit -v 131072", stateArgs(dir));
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO", 20s)) << terminal.screenText();
    EXPECT_TRUE(terminal.waitForText("than a journal can be (over 2000000 lines)"))
        << terminal.screenText();
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir / "state")) {
        if (!entry.path().filename().string().starts_with("current.journal.broken-")) continue;
        ++aside;
        EXPECT_EQ(fs::file_size(entry.path()), 41943084u);
    }
    EXPECT_EQ(aside, 1);
    // The fresh run journals under the live name.
    EXPECT_TRUE(test::readWholeFile(live).starts_with(
        "pinfall-journal " + std::to_string(journal::kFormat) + " " PINFALL_VERSION_TEXT));
}

TEST(BadJournal, ControlCharactersInTheNoticeAreShownEscaped) {
    TempDir dir;
    const std::string state = dir / "st\tate";
    fs::create_directories(state);
    test::writeWholeFile(state + "/current.journal",
                         "pinfall-journal 1 1.0\x1b[7m 42 20261216T031043Z\nd 0000000000000000\n");
    TmuxTerminal terminal({"--state-dir", state});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    const std::string screen = terminal.screenText();
    EXPECT_NE(screen.find("(pinfall 1.0\\x1b[7m)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("/st\\x09ate/"), std::string::npos) << screen;
    EXPECT_EQ(screen.find('\t'), std::string::npos) << screen;
}

TEST(TwoGames, KeepTheirJournalsApart) {
    TempDir dir;
    TmuxTerminal first(stateArgs(dir, 1));
    ASSERT_TRUE(first.waitForText("SELECT WHAT TO DO"));
    play(first, {'1'});
    TmuxTerminal second(stateArgs(dir, 2));
    // The first game's run is in use: no offer to continue it, but a line that says where it is.
    ASSERT_TRUE(second.waitForText("SELECT WHAT TO DO")) << second.screenText();
    std::string notice;  // the status window's rows below the menu, as one text
    for (const std::string& row : second.screen()) {
        if (row.size() > 20) notice += row.substr(20) + " ";
    }
    EXPECT_NE(notice.find("The run started 20"), std::string::npos) << notice;
    EXPECT_NE(notice.find("UTC is open in another pinfall (pid " + std::to_string(first.gamePid()) +
                          ")."),
              std::string::npos)
        << notice;
    play(second, {'1', keys::Up});
    play(first, {keys::Down});
    const std::string firstJournal = waitForJournaledKeys(dir / "state/current.journal", 2);
    const std::string secondJournal = waitForJournaledKeys(dir / "state/current-2.journal", 2);
    EXPECT_TRUE(firstJournal.starts_with("pinfall-journal 2 " PINFALL_VERSION_TEXT " 1 "));
    EXPECT_NE(firstJournal.find("k 258 "), std::string::npos) << firstJournal;
    EXPECT_TRUE(secondJournal.starts_with("pinfall-journal 2 " PINFALL_VERSION_TEXT " 2 "));
    EXPECT_NE(secondJournal.find("k 49 "), std::string::npos);
    EXPECT_EQ(secondJournal.find("k 258"), std::string::npos);
}

}  // namespace
}  // namespace pinfall::e2e
