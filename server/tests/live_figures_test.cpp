// The lobby's figures of a live game, read from its journal as it grows: each look plays only the
// keys added since the last one, and the figures are those a replay of the whole journal gives,
// the tournaments won among them.
#include "live_figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "run/journal.h"
#include "run/journal_replay.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"

namespace pinfall::server {
namespace {

class ServerLiveFigures : public ::testing::Test {
  protected:
    std::string journal() const { return dir + "/current.journal"; }
    void append(const std::string& text) const {
        std::ofstream(journal(), std::ios::app | std::ios::binary) << text;
    }
    test::TempDir temp;
    std::string dir = temp.path();
};

// A 1.0.0 journal's header and key lines: a match from the title, then round the ring; or the
// header of a run against another opponent.
std::string header(std::uint32_t seed, const std::string& start) {
    return journal::headerLine({1, "1.0.0", seed, start});
}
std::string header(std::uint32_t seed, const std::string& start, Opponent opponent) {
    return journal::headerLine({journal::kOpponentFormat, "1.1.0", seed, start, opponent});
}
std::string keys(int count) {
    const int moves[] = {259, 261, 258, 260};
    std::string lines = journal::keyLine('1');
    for (int i = 1; i < count; ++i) lines += journal::keyLine(moves[i % 4]);
    return lines;
}

// The figures a replay of the whole journal gives.
LiveFigures replayed(const std::string& path) {
    journal::Parsed parsed = journal::parseJournal(test::readWholeFile(path));
    auto game = std::make_unique<Game>();
    replayJournal(*parsed.journal, *game);
    return {.started = parsed.journal->header.startTime,
            .opponent = opponentName(parsed.journal->header.opponent),
            .tournamentsWon = game->tournamentsWon,
            .tournamentWins = game->tournamentWins,
            .enemyLevel = game->opponentLevel};
}

TEST_F(ServerLiveFigures, EachLookPlaysOnlyTheKeysTheJournalGained) {
    LiveFiguresReader reader(dir);
    // Each step: what is added to the journal, the keys played in all looks by then.
    struct Step {
        std::string added;
        std::size_t keysPlayed;
    };
    const Step steps[] = {
        {"", 0},                                           // no journal yet
        {header(7, "20260101T000000Z") + keys(300), 300},  // the run so far
        {"", 300},                                         // nothing new: nothing played
        {"k 26", 300},                                     // a line half written waits
        {"1\n" + keys(399), 700},                          // and is played once whole
    };
    for (const Step& step : steps) {
        if (!step.added.empty()) append(step.added);
        const LiveFigures figures = reader.look();
        EXPECT_EQ(reader.keysPlayed(), step.keysPlayed);
        if (step.keysPlayed == 0 || step.added.ends_with("26")) continue;
        const LiveFigures whole = replayed(journal());
        EXPECT_EQ(figures.started, whole.started);
        EXPECT_EQ(figures.tournamentWins, whole.tournamentWins);
        EXPECT_EQ(figures.enemyLevel, whole.enemyLevel);
        EXPECT_GT(figures.enemyLevel, 0);
    }
}

// The lobby names the opponent the run faces, and plays the run's keys against that opponent: the
// figures are those of the run as its own game plays it.
TEST_F(ServerLiveFigures, TheFiguresAreThoseOfTheRunsOwnOpponent) {
    for (Opponent opponent : {Opponent::Classic, Opponent::Strong}) {
        std::filesystem::remove(journal());
        LiveFiguresReader reader(dir);
        append(header(11, "20260101T000000Z", opponent) + keys(400));
        const LiveFigures figures = reader.look();
        const LiveFigures whole = replayed(journal());
        EXPECT_EQ(figures.opponent, opponentName(opponent));
        EXPECT_EQ(whole.opponent, opponentName(opponent));
        EXPECT_EQ(figures.tournamentWins, whole.tournamentWins) << opponentName(opponent);
        EXPECT_EQ(figures.enemyLevel, whole.enemyLevel) << opponentName(opponent);
    }
}

// Beside the wins in the current tournament, the lobby counts the tournaments won, as the game's
// own corner does: a run played past its first tournament won, looked at as it goes.
TEST_F(ServerLiveFigures, TheTournamentsWonAreCountedBesideTheCurrentTournament) {
    LiveFiguresReader reader(dir);
    test::RecordedRun run(journal(), 7);
    ASSERT_TRUE(run.playMatches(1, test::BoutStyle::Pin));
    EXPECT_EQ(reader.look().tournamentsWon, 0);
    while (run.game().tournamentsWon == 0 && run.keys() < 200000) {
        run.play(test::nextKey(run.game(), test::BoutStyle::Pin));
    }
    ASSERT_EQ(run.game().tournamentsWon, 1);
    ASSERT_TRUE(run.playMatches(2, test::BoutStyle::Pin));
    const LiveFigures figures = reader.look();
    EXPECT_EQ(figures.tournamentsWon, 1);
    EXPECT_EQ(figures.tournamentWins, run.game().tournamentWins);
    EXPECT_EQ(figures.enemyLevel, run.game().opponentLevel);
}

TEST_F(ServerLiveFigures, ANewRunIsReadFromItsStartAndNoJournalHasNoFigures) {
    LiveFiguresReader reader(dir);
    append(header(7, "20260101T000000Z") + keys(50));
    EXPECT_EQ(reader.look().started, "20260101T000000Z");
    // The run ends and another takes the name: a new file, shorter than what was read.
    std::filesystem::remove(journal());
    append(header(9, "20260202T000000Z") + keys(5));
    EXPECT_EQ(reader.look().started, "20260202T000000Z");
    EXPECT_EQ(reader.keysPlayed(), 55u);
    std::filesystem::remove(journal());
    EXPECT_EQ(reader.look().started, "");
    // A file that is no journal gives no figures and is not read again while it stays.
    append("not a journal\n");
    EXPECT_EQ(reader.look().started, "");
    append(keys(5));
    reader.look();
    EXPECT_EQ(reader.keysPlayed(), 55u);
}

}  // namespace
}  // namespace pinfall::server
