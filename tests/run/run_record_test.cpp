// A run's figures counted from its journal, its summary and where it is written, and the career
// read from a state directory.
#include "run/run_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>

#include "run/career.h"
#include "run/live_runs.h"
#include "run/resume.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

struct Step {
    BoutStyle style;
    GameScreen screenAfter;  // the screen the decided match leads to
};

struct FiguresCase {
    const char* name;
    std::uint32_t seed;
    std::vector<Step> matches;
    int won, lost, streak, strongest;
};

// The first Enemy is built at level 1; each win raises the level of the next one by 1 and a loss
// puts it back to 0.
TEST(RunFigures, CountedFromTheJournal) {
    const std::vector<FiguresCase> cases = {
        {"nothing decided", 2, {}, 0, 0, 0, -1},
        {"one loss", 2, {{BoutStyle::Passive, GameScreen::MatchLost}}, 0, 1, 0, -1},
        {"wins, a loss, a win",
         4,
         {{BoutStyle::Pin, GameScreen::MatchWon},
          {BoutStyle::Pin, GameScreen::MatchWon},
          {BoutStyle::Pin, GameScreen::MatchWon},
          {BoutStyle::Passive, GameScreen::MatchLost},
          {BoutStyle::Pin, GameScreen::MatchWon}},
         4,
         1,
         3,
         2},
    };
    TempDir dir{memoryOrTmp()};
    for (const FiguresCase& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".journal");
        RecordedRun run(path, c.seed);
        run.play('1');
        for (const Step& step : c.matches) {
            ASSERT_TRUE(run.playMatches(1, step.style)) << c.name;
            ASSERT_EQ(run.game().gameScreen, step.screenAfter) << c.name;
        }
        const RunCheck check = checkRun(*loadJournal(path).journal);
        EXPECT_FALSE(check.replay.mismatchAfterKey) << c.name;
        EXPECT_EQ(check.figures.keys, static_cast<std::size_t>(run.keys())) << c.name;
        EXPECT_EQ(check.figures.matchesWon, c.won) << c.name;
        EXPECT_EQ(check.figures.matchesLost, c.lost) << c.name;
        EXPECT_EQ(check.figures.longestStreak, c.streak) << c.name;
        EXPECT_EQ(check.figures.strongestBeaten, c.strongest) << c.name;
        EXPECT_EQ(check.figures.tournamentsWon, 0) << c.name;
        EXPECT_EQ(check.figures.turnEnds > 0, !c.matches.empty()) << c.name;
    }
}

// Eleven wins are more than the scripted player gets in a row: the pass that takes the tournament
// is counted from its events and the state after it.
TEST(RunFigures, TheWinThatTakesATournament) {
    PassReport report;
    report.screen = GameScreen::Match;
    PassEvent decided;
    decided.kind = EventKind::MatchDecided;
    decided.from = screenNumber(GameScreen::Match);
    decided.to = screenNumber(GameScreen::TournamentWon);
    report.events.push_back(decided);
    Game after;
    after.gameScreen = GameScreen::TournamentWon;
    after.opponentLevel = 10;
    RunFigures figures;
    int streak = 10;
    countPass(figures, streak, report, after);
    EXPECT_EQ(figures.matchesWon, 1);
    EXPECT_EQ(figures.tournamentsWon, 1);
    EXPECT_EQ(figures.longestStreak, 11);
    EXPECT_EQ(figures.strongestBeaten, 10);
}

TEST(RunSummaryLine, ReadsBackAndRefusesWhatIsNotOne) {
    const RunSummary summary{1234,        "20270115T080000Z",
                             4294967295u, "abandoned",
                             3600,        RunFigures{20000, 900, 23, 2, 2, 12, 10}};
    const std::string line = summaryLine(summary);
    const std::optional<RunSummary> read = parseSummary(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(summaryLine(*read), line);
    EXPECT_EQ(read->figures.strongestBeaten, 10);
    EXPECT_EQ(read->seed, 4294967295u);

    const std::string whole = line.substr(0, line.size() - 1);
    for (const std::string& bad : {
             whole,                                              // cut short: no line feed
             std::string(""),                                    // empty
             "pinfall-summary 2" + whole.substr(17) + "\n",      // a newer format
             whole.substr(0, whole.rfind(' ')) + "\n",           // a field missing
             whole + " extra=1\n",                               // a field too many
             whole.substr(0, whole.find("keys=")) + "keys=-1" +  // a negative count
                 whole.substr(whole.find(" turns=")) + "\n",
             whole.substr(0, whole.find("won=")) + "won=x" + whole.substr(whole.find(" lost=")) +
                 "\n",
             whole.substr(0, whole.find("won=")) + "won=2147483648" +  // beyond an int
                 whole.substr(whole.find(" lost=")) + "\n",
         }) {
        EXPECT_FALSE(parseSummary(bad)) << bad;
    }
}

// The largest counts a summary may hold add up without overflowing.
TEST(CareerTotals, SumsOfTheLargestCountsDoNotOverflow) {
    constexpr int kMost = std::numeric_limits<int>::max();
    RunSummary largest;
    largest.figures = RunFigures{1, 1, kMost, kMost, kMost, kMost, kMost};
    largest.secondsPlayed = kMost;
    const Career career{{{"a", largest}, {"b", largest}, {"c", largest}}, {}};
    const CareerTotals totals = careerTotals(career);
    EXPECT_EQ(totals.matchesWon, 3LL * kMost);
    EXPECT_EQ(totals.matchesLost, 3LL * kMost);
    EXPECT_EQ(totals.tournamentsWon, 3LL * kMost);
    EXPECT_EQ(totals.secondsPlayed, 3LL * kMost);
}

// A run against the strong opponent says so at the end of its summary; the classic one's line
// stays as it was.
TEST(RunSummaryLine, NamesTheOpponentOfAnyButTheClassicRun) {
    RunSummary summary{10, "20270115T080000Z", 3, "exit", 60, RunFigures{100, 9, 1, 1, 0, 1, 1}};
    EXPECT_TRUE(summaryLine(summary).starts_with("pinfall-summary 1 "));
    summary.opponent = Opponent::Strong;
    const std::string line = summaryLine(summary);
    EXPECT_TRUE(line.starts_with("pinfall-summary 2 ")) << line;
    EXPECT_TRUE(line.ends_with(" seconds=60 opponent=strong\n")) << line;
    const std::optional<RunSummary> read = parseSummary(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->opponent, Opponent::Strong);
    const std::string unknown = line.substr(0, line.rfind('=') + 1) + "grandmaster\n";
    EXPECT_FALSE(parseSummary(unknown)) << unknown;
}

// A run played, then ended through the same calls as the game: its journal goes into runs/ with
// its summary beside it.
class KeptRun : public ::testing::Test {
  protected:
    TempDir state{memoryOrTmp()};

    LiveRun playedRun(std::uint32_t seed, std::time_t start) {
        std::string notice;
        LiveRun run = startFreshRun(state.path(), seed, start, notice);
        EXPECT_EQ(notice, "");
        for (int key : {'1', '1', '1', '1'}) playJournaledKey(run.journal, *run.game, key);
        return run;
    }

    std::optional<RunSummary> keptSummary(std::uint32_t seed) {
        const std::string path =
            state / ("runs/20270115T080000Z-" + std::to_string(seed) + ".journal.summary");
        return parseSummary(readWholeFile(path));
    }
};

constexpr std::time_t kStart = 1800000000;  // 2027-01-15 08:00 UTC

TEST_F(KeptRun, ExitKeepsTheSummaryOfTheRun) {
    LiveRun run = playedRun(31, kStart);
    finishRun(run, state.path());
    const std::optional<RunSummary> summary = keptSummary(31);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->ending, "exit");
    EXPECT_EQ(summary->figures.keys, 4u);
    EXPECT_EQ(summary->seed, 31u);
    EXPECT_EQ(summary->journalBytes,
              std::filesystem::file_size(state / "runs/20270115T080000Z-31.journal"));
}

TEST_F(KeptRun, AnAbandonedRunCountsTheTimeUntilItsGameLastWrote) {
    {
        LiveRun run = playedRun(32, kStart);
        const timespec lastWrite[2] = {{kStart + 42, 0}, {kStart + 42, 0}};
        ASSERT_EQ(futimens(run.journal.fd(), lastWrite), 0);
    }
    RunSearch search = findUnfinishedRun(state.path(), kStart + 86400);
    ASSERT_TRUE(search.unfinished);
    abandonRun(std::move(*search.unfinished), state.path(), kStart + 86400);
    const std::optional<RunSummary> summary = keptSummary(32);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->ending, "abandoned");
    EXPECT_EQ(summary->secondsPlayed, 42);
}

TEST_F(KeptRun, ASummaryIsNeverWrittenOverAndOneThatDoesNotFitIsNotUsed) {
    mkdir((state / "runs").c_str(), 0700);
    const std::string path = state / "runs/20270115T080000Z-33.journal";
    {
        RecordedRun run(path, 4, kStart);
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
        run.end(journal::kEndedByExit);
    }
    const RunSummary made{std::filesystem::file_size(path), "20270115T080000Z", 33, "exit", 7,
                          RunFigures{1, 0, 5, 0, 0, 5, 4}};
    writeWholeFile(summaryPathFor(path), summaryLine(made));
    EXPECT_FALSE(writeRunSummary(path, kStart));
    // The kept summary stands for the journal: no replay.
    Career career = readCareer(state.path());
    ASSERT_EQ(career.runs.size(), 1u);
    EXPECT_EQ(career.runs[0].summary.figures.matchesWon, 5);

    // A summary of another size of journal is left as it is and the journal replayed.
    RunSummary other = made;
    other.journalBytes += 1;
    writeWholeFile(summaryPathFor(path), summaryLine(other));
    career = readCareer(state.path());
    ASSERT_EQ(career.runs.size(), 1u);
    EXPECT_EQ(career.runs[0].summary.figures.matchesWon, 1);
    EXPECT_EQ(readWholeFile(summaryPathFor(path)), summaryLine(other));
}

// The figures a run counts as it is played, through a resume, make the summary a replay of its
// journal would make.
TEST_F(KeptRun, TheFiguresCountedAsPlayedAreTheReplaysThroughAResume) {
    {
        RecordedRun run(state / kLiveJournal, 6, kStart);
        ASSERT_TRUE(run.playMatches(2, BoutStyle::Pin));
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Passive));
    }
    RunSearch search = findUnfinishedRun(state.path(), kStart + 60);
    ASSERT_TRUE(search.unfinished);
    LiveRun run = continueRun(std::move(*search.unfinished), kStart + 60);
    for (int i = 0; i < 400; ++i) {
        playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
    }
    finishRun(run, state.path());
    const std::string kept = state / "runs/20270115T080000Z-6.journal";
    const journal::Parsed parsed = loadJournal(kept);
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    const std::optional<RunSummary> summary = keptSummary(6);
    ASSERT_TRUE(summary);
    EXPECT_GE(summary->figures.matchesWon, 2);
    EXPECT_GE(summary->figures.matchesLost, 1);
    const RunSummary replayed = summarizeRun(*parsed.journal, checkRun(*parsed.journal),
                                             std::filesystem::file_size(kept), kStart);
    EXPECT_EQ(summaryLine({summary->journalBytes, summary->startTime, summary->seed,
                           summary->ending, 0, summary->figures}),
              summaryLine(replayed));
}

// A journal far longer than any run is not replayed to be counted: the career and the list of live
// runs say so at once.
TEST_F(KeptRun, AJournalTooLongToCountIsSkippedAtOnce) {
    mkdir((state / "runs").c_str(), 0700);
    std::string text = "pinfall-journal 1 1.0.0 42 20270115T080000Z\nd 0000000000000000\n";
    while (text.size() <= kMostBytesReplayed) text += "k 49\n";
    for (const std::string& path :
         {state / "runs/20270115T080000Z-42.journal", state / std::string(kLiveJournal)}) {
        writeWholeFile(path, text);
    }
    const auto started = std::chrono::steady_clock::now();
    const Career career = readCareer(state.path());
    const std::vector<LiveRunInfo> live = findLiveRuns(state.path());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(career.runs.empty());
    ASSERT_EQ(career.skipped.size(), 2u);
    for (const std::string& skipped : career.skipped) {
        EXPECT_TRUE(skipped.ends_with(": it is too long to be counted here (" +
                                      std::to_string(text.size()) + " bytes)"))
            << skipped;
    }
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].problem,
              "it is too long to be read here (" + std::to_string(text.size()) + " bytes)");
}

// A run kept before it had a key (as older games kept one) is no run of the career.
TEST_F(KeptRun, ARunWithoutAKeyIsNotCounted) {
    mkdir((state / "runs").c_str(), 0700);
    const std::string path = state / "runs/20270115T080000Z-35.journal";
    {
        RecordedRun run(path, 4, kStart);
        run.end(journal::kEndedAbandoned);
    }
    EXPECT_EQ(readCareer(state.path()).runs.size(), 0u);
}

TEST_F(KeptRun, ASummaryThatIsNoPlainFileIsNotReadAndTheJournalIsReplayed) {
    mkdir((state / "runs").c_str(), 0700);
    const std::string path = state / "runs/20270115T080000Z-34.journal";
    {
        RecordedRun run(path, 4, kStart);
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
        run.end(journal::kEndedByExit);
    }
    const std::string summary = summaryPathFor(path);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a FIFO without a writer", [&] { mkfifo(summary.c_str(), 0600); }},
        {"a link to an endless device",
         [&] { std::filesystem::create_symlink("/dev/zero", summary); }},
        {"a file far longer than a summary",
         [&] { writeWholeFile(summary, std::string(1 << 20, 'x')); }},
    };
    for (const auto& [name, make] : cases) {
        std::filesystem::remove(summary);
        make();
        const Career career = readCareer(state.path());
        ASSERT_EQ(career.runs.size(), 1u) << name;
        EXPECT_EQ(career.runs[0].summary.figures.matchesWon, 1) << name;
        EXPECT_EQ(career.skipped, std::vector<std::string>{}) << name;
    }
}

TEST(LoadJournal, GivesTheReasonsOfAResume) {
    TempDir dir;
    writeWholeFile(dir / "garbage",
                   "\x7f"
                   "ELF\n");
    writeWholeFile(dir / "locked", "pinfall-journal 1 1.0.0 42 20261216T031043Z\n");
    chmod((dir / "locked").c_str(), 0);
    mkfifo((dir / "fifo").c_str(), 0600);  // no writer: opening it to read must not wait for one
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "none", "it does not exist"},
        {dir.path(), "it is a directory"},
        {"/dev/null", "it is not a plain file"},
        {dir / "fifo", "it is not a plain file"},
        {dir / "garbage", "it is not a pinfall journal"},
    };
    for (const auto& [path, why] : cases) EXPECT_EQ(loadJournal(path).problem, why) << path;
    if (geteuid() != 0) {
        EXPECT_EQ(loadJournal(dir / "locked").problem, "it cannot be opened (Permission denied)");
    }
}

}  // namespace
}  // namespace pinfall::test
