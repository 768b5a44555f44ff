// The compact layout on a real terminal: a match played to a win at 80x24, a resize to the classic
// size and back in the middle of a match with the screen that --screen draws at each size, the
// scripted player's whole tournament at 80x24, and q leaving at the size notice with the run kept.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "process.h"
#include "scripted/bout_driver.h"
#include "support/e2e_screens.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

using Screen = std::vector<std::string>;
using test::TempDir;

// The keys the scripted player presses from program start on some seed until `done` holds, with
// that seed; none when no seed up to 200 gets there within `maxKeys` (or, with `winsOnly`, without
// losing a match).
struct KeyScript {
    std::uint32_t seed = 0;
    std::vector<int> keys;
};

std::optional<KeyScript> scriptUntil(const std::function<bool(const Game&)>& done,
                                     std::size_t maxKeys, bool winsOnly = false) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        KeyScript script{seed, {}};
        Game game;
        test::startSeededGame(game, seed);
        while (!done(game) && script.keys.size() < maxKeys &&
               !(winsOnly && game.gameScreen == GameScreen::MatchLost)) {
            script.keys.push_back(test::nextKey(game, test::BoutStyle::Pin));
            runPass(game, script.keys.back());
        }
        if (done(game)) return script;
    }
    return std::nullopt;
}

struct CompactGame {
    TempDir dir;
    std::string journal() const { return dir / "state/current.journal"; }
    std::vector<std::string> args(std::uint32_t seed) const {
        return {"--state-dir", dir / "state", "--seed", std::to_string(seed)};
    }
};

// What `--screen N --size COLSxROWS` prints for the journal after its first `keys` keys.
Screen printedScreen(const std::string& journal, std::size_t keys, int columns, int rows) {
    const Finished printed =
        runWithPipes({"--replay", journal, "--screen", std::to_string(keys), "--size",
                      std::to_string(columns) + "x" + std::to_string(rows)});
    EXPECT_EQ(printed.status, 0) << printed.err;
    Screen screen;
    std::istringstream lines(printed.out);
    for (std::string line; std::getline(lines, line);) screen.push_back(line);
    return screen;
}

// Waits until the terminal shows what --screen prints for the keys journaled so far.
void expectScreenAsPrinted(TmuxTerminal& terminal, const std::string& journal, int columns,
                           int rows) {
    const Screen printed = printedScreen(journal, journaledKeys(journal), columns, rows);
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(terminal.waitForScreen([&](const Screen& shown) { return shown == printed; }),
              printed);
}

TEST(Compact, AMatchPlayedTo80x24ToAWin) {
    const auto script = scriptUntil(
        [](const Game& game) { return game.gameScreen == GameScreen::MatchWon; }, 1500, true);
    ASSERT_TRUE(script);
    CompactGame game;
    TmuxTerminal terminal(game.args(script->seed), 80, 24);
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    play(terminal, {script->keys.front()}, game.journal());
    const Screen match = terminal.waitForScreen(isMatchScreen);
    EXPECT_NE(match[0].find("STATS (you)  w flips"), std::string::npos) << terminal.screenText();
    play(terminal, std::vector<int>(script->keys.begin() + 1, script->keys.end()), game.journal());
    EXPECT_TRUE(terminal.waitForText("YOU WON")) << terminal.screenText();
    expectScreenAsPrinted(terminal, game.journal(), 80, 24);
    terminal.sendKeys({"C-c"});
    EXPECT_TRUE(terminal.waitForExit());
}

TEST(Compact, AResizeMidMatchSwitchesLayoutsAndBack) {
    const auto script = scriptUntil([](const Game& game) { return game.currentTurn >= 4; }, 200);
    ASSERT_TRUE(script);
    CompactGame game;
    TmuxTerminal terminal(game.args(script->seed), 80, 24);
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    play(terminal, script->keys, game.journal());
    expectScreenAsPrinted(terminal, game.journal(), 80, 24);
    for (const auto& [columns, rows] :
         {std::pair{120, 30}, std::pair{80, 24}, std::pair{100, 30}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        terminal.resize(columns, rows);
        expectScreenAsPrinted(terminal, game.journal(), columns, rows);
    }
    terminal.sendKeys({"C-c"});
    EXPECT_TRUE(terminal.waitForExit());
}

TEST(Compact, TheScriptedPlayersWholeTournamentAt80x24) {
    const auto script = scriptUntil(
        [](const Game& game) { return game.gameScreen == GameScreen::TournamentWon; }, 5000);
    ASSERT_TRUE(script);
    CompactGame game;
    TmuxTerminal terminal(game.args(script->seed), 80, 24);
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    play(terminal, script->keys, game.journal());
    EXPECT_TRUE(terminal.waitForText("You won the tournament!", 10s)) << terminal.screenText();
    expectScreenAsPrinted(terminal, game.journal(), 80, 24);
    terminal.sendKeys({"C-c"});
    EXPECT_TRUE(terminal.waitForExit());
}

// Below 80x24 the notice tells the size needed and the way out; q leaves with the run kept, and
// the next start offers to continue it.
TEST(Compact, QLeavesAtTheSizeNoticeAndTheRunIsKept) {
    CompactGame game;
    {
        TmuxTerminal terminal(game.args(5), 80, 24);
        ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
        play(terminal, {'1', '3'}, game.journal());
        terminal.resize(79, 24);
        ASSERT_TRUE(
            terminal.waitForText("pinfall needs a terminal of at least 80x24; this one is 79x24"))
            << terminal.screenText();
        EXPECT_TRUE(terminal.waitForText("Ctrl-C leaves; the run is kept"))
            << terminal.screenText();
        terminal.sendKeys({"2", "Escape", "q"});  // only q does anything here
        EXPECT_EQ(terminal.waitForExit(), std::optional<int>(0));
    }
    EXPECT_EQ(journaledKeys(game.journal()), 2u);
    TmuxTerminal again({"--state-dir", game.dir / "state"}, 80, 24);
    EXPECT_TRUE(again.waitForText("AN UNFINISHED RUN WAS FOUND")) << again.screenText();
    again.sendKeys({"1"});
    EXPECT_TRUE(again.waitForText("ACTIONS")) << again.screenText();
    again.sendKeys({"C-c"});
    EXPECT_TRUE(again.waitForExit());
}

}  // namespace
}  // namespace pinfall::e2e
