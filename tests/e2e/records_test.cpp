// `--check` and `--records` from the shell, over journals written through the core as the game
// writes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "run/run_record.h"
#include "support/recorded_run.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

using test::BoutStyle;
using test::readWholeFile;
using test::RecordedRun;
using test::TempDir;
using test::writeWholeFile;

constexpr std::time_t kStart = 1800000000;  // 2027-01-15 08:00 UTC

// Sets access and modification time alike. Call it after the last write to the journal, or that
// write moves the time on again. It returns nothing because ASSERT_EQ needs a void function.
void setLastWrite(const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The turn ends of a journal, counted from its keys.
std::size_t turnEndsOf(const std::string& path) {
    // The journal must parse, as the result is used without a check.
    const journal::Journal journal = *journal::parseJournal(readWholeFile(path)).journal;
    Game game;
    startRun(game, journal.header.seed);
    std::size_t turnEnds = 0;
    for (int key : journal.keys) {
        // Plays the keys through the core from the journal's own seed, so the expected count does
        // not come from the binary under test.
        if (runPass(game, key).turnEnded()) ++turnEnds;
    }
    return turnEnds;
}

TEST(Check, AGoodJournalIsOkAndAChangedKeyIsNamed) {
    TempDir dir;
    const std::string path = dir / "run.journal";
    {
        // The run lives in a block of its own, so it is gone before the journal is read and later
        // rewritten.
        RecordedRun run(path, 5);
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Passive));
        ASSERT_EQ(run.game().gameScreen, GameScreen::MatchLost);
    }
    const std::string text = readWholeFile(path);
    const journal::Journal journal = *journal::parseJournal(text).journal;
    const std::string keys = std::to_string(journal.keys.size()) + " keys, ";
    const Finished good = runWithPipes({"--replay", path, "--check"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out,
              keys + std::to_string(turnEndsOf(path)) + " turn ends, 1 match won, 1 lost: ok\n");
    EXPECT_EQ(good.err, "");

    // The key before the third digest becomes one that does nothing on the match screen: the
    // state after it differs from that digest.
    const std::size_t changed = journal.digests[3].keysBefore;
    std::size_t at = 0;
    // Each round finds the newline before the next key line and steps over it, so after `changed`
    // rounds `at` stands on the "k" of key number `changed`, counted from 1.
    for (std::size_t i = 0; i < changed; ++i) at = text.find("\nk ", at) + 1;
    const std::size_t end = text.find('\n', at);
    // Only this one line is replaced; the digests stay as they were written, which is what makes
    // the changed key show.
    writeWholeFile(path, text.substr(0, at) + "k 120" + text.substr(end));
    const Finished bad = runWithPipes({"--replay", path, "--check"});
    EXPECT_EQ(bad.status, 1);
    // The keys are the whole journal's; what follows was counted only up to the fault.
    EXPECT_TRUE(bad.out.starts_with(std::to_string(journal.keys.size()) + " keys; up to key " +
                                    std::to_string(changed) + ", "))
        << bad.out;
    // The fault is named by the digest that no longer fits, and the changed key is the last one
    // before that digest, so both numbers are the same.
    EXPECT_TRUE(bad.out.ends_with(": goes wrong at key " + std::to_string(changed) + "\n"))
        << bad.out;
}

// One line of the career table, with the value starting in column 30: "Runs" is followed by 26
// blanks. A label longer than 30 characters would be cut.
std::string row(const std::string& label, const std::string& value) {
    std::string text = label;
    text.resize(30, ' ');
    return text + value + "\n";
}

// One line of the best runs. The start time is fixed because the runs listed in these tests begin
// at kStart. The formatted part takes 69 characters with the numbers used here; the path is added
// outside the buffer, so its length does not matter.
std::string bestLine(int place, int won, int lost, int keys, const char* ending,
                     const std::string& path) {
    char text[96];
    std::snprintf(text, sizeof text, "%2d. %3d won %3d lost %7d %-4s  %-10s  %s  ", place, won,
                  lost, keys, keys == 1 ? "key" : "keys", ending, "2027-01-15 08:00 UTC");
    return text + path + "\n";
}

TEST(Records, ExactFiguresOverPreparedJournals) {
    TempDir state;
    const std::string runs = state / "runs";
    mkdir(runs.c_str(), 0700);
    // A run that took a tournament (the eleventh win) and then lost, kept with its summary,
    // written when it ended ten minutes after it started; the summary stands for the journal.
    const std::string champion = runs + "/20270115T080000Z-3.journal";
    // The journal itself holds just one lost match. The 11 wins expected below can only come from
    // the summary, which shows that the summary is read in place of a replay.
    RecordedRun first(champion, 3, kStart);
    ASSERT_TRUE(first.playMatches(1, BoutStyle::Passive));
    first.end(journal::kEndedByExit);
    // Built after the run has ended, because its first field is the size of the finished journal.
    const RunSummary tournament{
        std::filesystem::file_size(champion),  "20270115T080000Z", 3, "exit", 600,
        RunFigures{432, 150, 11, 1, 1, 11, 10}};
    writeWholeFile(summaryPathFor(champion), summaryLine(tournament));
    // A lost first match, kept without a summary: replayed, then given one.
    const std::string loser = runs + "/20270115T080000Z-4.journal";
    RecordedRun second(loser, 4, kStart);
    ASSERT_TRUE(second.playMatches(1, BoutStyle::Passive));
    for (int key : {'1', '2'}) second.play(key);
    second.end(journal::kEndedByExit);
    // Without a summary the playing time has to come from the file's last write: here one minute
    // after the start.
    setLastWrite(loser, kStart + 60);
    // Two wins, then abandoned after an interruption.
    const std::string abandoned = runs + "/20270115T080000Z-5.journal";
    RecordedRun third(abandoned, 5, kStart);
    ASSERT_TRUE(third.playMatches(2, BoutStyle::Pin));
    third.end(journal::kEndedAbandoned);
    // The second argument is the moment the run ended, so this run adds 5 seconds to the time
    // played.
    ASSERT_TRUE(writeRunSummary(abandoned, kStart + 5));
    // The unfinished run of the moment: one win so far.
    const std::string live = state / "current.journal";
    // This journal lies beside the runs directory and gets no end record, which is why it is
    // listed as "unfinished".
    RecordedRun fourth(live, 4, kStart);
    ASSERT_TRUE(fourth.playMatches(1, BoutStyle::Pin));
    setLastWrite(live, kStart + 1);
    const std::string broken = runs + "/20270115T080000Z-7.journal";
    // Skipped with a message on stderr, but neither counted among the 4 runs nor a reason for a
    // failing status.
    writeWholeFile(broken, "not a journal\n");
    const std::string journalsBefore = readWholeFile(champion) + readWholeFile(loser) +
                                       readWholeFile(abandoned) + readWholeFile(live);

    const Finished records = runWithPipes({"--records", "--state-dir", state.path()});
    EXPECT_EQ(records.status, 0);
    // The totals over the four runs: 11 + 0 + 2 + 1 = 14 wins, 1 + 1 + 0 + 0 = 2 losses, and 600 +
    // 60 + 5 + 1 = 666 seconds, shown as 0:11:06. The places follow the wins: 11, 2, 1, 0.
    const std::string expected =
        "Career in " + state.path() + "\n" + row("Runs", "4") + row("Matches won", "14") +
        row("Matches lost", "2") + row("Tournaments won", "1") +
        row("Longest winning streak", "11") + row("Strongest Enemy beaten", "level 10") +
        row("Time played", "0:11:06") + "\nBest runs (most wins, then fewest keys):\n" +
        bestLine(1, 11, 1, 432, "finished", champion) +
        bestLine(2, 2, 0, third.keys(), "abandoned", abandoned) +
        bestLine(3, 1, 0, fourth.keys(), "unfinished", live) +
        bestLine(4, 0, 1, second.keys(), "finished", loser);
    EXPECT_EQ(records.out, expected);
    EXPECT_EQ(records.err, "pinfall: skipped " + broken + ": it is not a pinfall journal\n");
    // Reading the records must leave the journals byte for byte as they were. The one thing added
    // is a summary for the finished run that had none; the unfinished run gets none.
    EXPECT_EQ(readWholeFile(champion) + readWholeFile(loser) + readWholeFile(abandoned) +
                  readWholeFile(live),
              journalsBefore);
    EXPECT_EQ(readWholeFile(broken), "not a journal\n");
    EXPECT_TRUE(std::filesystem::exists(summaryPathFor(loser)));
    EXPECT_FALSE(std::filesystem::exists(summaryPathFor(live)));
    // The second reading takes the summary just written and says the same.
    EXPECT_EQ(runWithPipes({"--records", "--state-dir", state.path()}).out, expected);
}

// Files that are no journal or summary to read: a FIFO nobody writes, a link to an endless device.
TEST(HostileFiles, AreRefusedAtOnceWithOneLine) {
    TempDir dir;
    const std::string fifo = dir / "fifo.journal";
    // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
    // here. The game has to look at the kind of file before it waits on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [args, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--replay", fifo, "--check"}, "pinfall: cannot check " + fifo},
             {{"--replay", fifo}, "pinfall: cannot replay " + fifo},
             {{"--replay", "/dev/zero", "--check"}, "pinfall: cannot check /dev/zero"},
         }) {
        const auto started = std::chrono::steady_clock::now();
        const Finished run = runWithPipes(args);
        // A game stuck in the open would hold runWithPipes until readAll gives up after 5 s, so a
        // limit of 2 s tells a refusal from a hang.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << args[1];
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_EQ(run.err, line + ": it is not a plain file\n");
    }

    // Summaries that are no summary: the runs are replayed instead, in no time.
    TempDir state;
    const std::string runs = state / "runs";
    mkdir(runs.c_str(), 0700);
    for (const char* name : {"20270115T080000Z-3.journal", "20270115T080000Z-4.journal"}) {
        RecordedRun run(runs + "/" + name, 3, kStart);
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
        run.end(journal::kEndedByExit);
    }
    // The journals are good and only their summaries are traps: one would block on opening, the
    // other would never come to an end.
    ASSERT_EQ(mkfifo(summaryPathFor(runs + "/20270115T080000Z-3.journal").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero",
                                    summaryPathFor(runs + "/20270115T080000Z-4.journal"));
    const auto started = std::chrono::steady_clock::now();
    const Finished records = runWithPipes({"--records", "--state-dir", state.path()});
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(records.status, 0);
    // Both runs are counted although neither summary can be used, and the empty stderr below shows
    // that a bad summary is passed over without a message.
    EXPECT_NE(records.out.find(row("Runs", "2")), std::string::npos) << records.out;
    EXPECT_EQ(records.err, "");
}

TEST(HostileFiles, ControlCharactersFromFilesAndPathsAreShownEscaped) {
    TempDir state;
    const std::string runs = state / "runs";
    mkdir(runs.c_str(), 0700);
    // A journal whose version word would clear the screen and one whose name would.
    const std::string crafted = runs + "/20270115T080000Z-5.journal";
    // The header is well formed apart from the escape sequence in its version word. The digest
    // line stands before any key, so the difference is found after key 0 and the message has to
    // quote that word.
    writeWholeFile(crafted,
                   "pinfall-journal 1 1.0\x1b[2J 5 20270115T080000Z\nd 0000000000000000\ne exit\n");
    // The literal is split because a hex escape takes all the hex digits that follow: "\x9b2J"
    // would be read as the one character 0x9b2. The byte 0x9b alone is the 8-bit form of the
    // escape and "[" pair.
    const std::string named = runs + "/\x1b[2J\x9b" + "2J.journal";
    RecordedRun run(named, 3, kStart);
    ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
    run.end(journal::kEndedByExit);

    const Finished records = runWithPipes({"--records", "--state-dir", state.path()});
    EXPECT_EQ(records.status, 0);
    // The bytes appear as visible text, a backslash with "x1b" or "x9b", so the path can still be
    // recognised in the report.
    EXPECT_NE(records.out.find(runs + "/\\x1b[2J\\x9b2J.journal\n"), std::string::npos)
        << records.out;
    EXPECT_EQ(records.err, "pinfall: skipped " + crafted +
                               ": the game differs from the one that wrote it (pinfall "
                               "1.0\\x1b[2J) after key 0\n");
    const Finished check = runWithPipes({"--replay", crafted, "--check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
    const Finished missing = runWithPipes({"--replay", runs + "/\x07gone", "--check"});
    EXPECT_EQ(missing.err, "pinfall: cannot check " + runs + "/\\x07gone: it does not exist\n");
    for (const Finished& finished : {records, check, missing}) {
        // Looks at both streams of all three runs for the raw bytes, so a control character that
        // slips out anywhere in the output fails the test, not just in the lines compared above.
        EXPECT_EQ((finished.out + finished.err).find_first_of("\x1b\x07\x9b"), std::string::npos);
    }
}

TEST(HostileFiles, AReportThatCannotBeWrittenEndsWithStatusOneAndOneLine) {
    TempDir state;
    const std::string path = state / "run.journal";
    RecordedRun run(path, 3, kStart);
    ASSERT_TRUE(run.playMatches(1, BoutStyle::Pin));
    run.end(journal::kEndedByExit);
    // /dev/full opens normally and fails each write with ENOSPC. Output held in a buffer may fail
    // only when it is flushed, so the game must look at the result of that too before it chooses
    // its status. Stderr is still a pipe and carries the message.
    const Finished records =
        runWithPipes({"--records", "--state-dir", state.path()}, {}, "/dev/full");
    EXPECT_EQ(records.status, 1);
    EXPECT_EQ(records.err, "pinfall: cannot write the records\n");
    const Finished check = runWithPipes({"--replay", path, "--check"}, {}, "/dev/full");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, "pinfall: cannot write the check line\n");
}

TEST(Records, NoJournalsAtAll) {
    TempDir state;
    const std::string dir = state.path();
    // The directory exists but holds no runs folder and no current journal. That is an empty
    // career with status 0, unlike the missing directory below.
    const Finished records = runWithPipes({"--records", "--state-dir", dir});
    EXPECT_EQ(records.status, 0);
    EXPECT_EQ(records.out, "Career in " + dir + "\n" + row("Runs", "0") + row("Matches won", "0") +
                               row("Matches lost", "0") + row("Tournaments won", "0") +
                               row("Longest winning streak", "0") +
                               row("Strongest Enemy beaten", "none") +
                               row("Time played", "0:00:00") + "\nNo runs yet.\n");
    EXPECT_EQ(records.err, "");

    // A folder that is not there is no career at all: a typing error, most likely.
    const Finished missing = runWithPipes({"--records", "--state-dir", state / "never-made"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "pinfall: no records: " + (state / "never-made") + " cannot be found\n");
    // Asking for records must not create the directory that was asked about.
    EXPECT_FALSE(std::filesystem::exists(state / "never-made"));
}

TEST(Records, AThousandFinishedRunsAnswerWithinASecond) {
    TempDir state(test::memoryOrTmp());
    const std::string runs = state / "runs";
    mkdir(runs.c_str(), 0700);
    // One run is played and summarised here, outside the runs directory, and then copied; playing
    // a thousand would take the test's time without testing more. The model is removed so that
    // only the copies are left.
    const std::string model = state / "model.journal";
    RecordedRun run(model, 4, kStart);
    ASSERT_TRUE(run.playMatches(3, BoutStyle::Pin));
    run.end(journal::kEndedByExit);
    ASSERT_TRUE(writeRunSummary(model, kStart + 90));
    const std::string journalText = readWholeFile(model);
    const std::string summaryText = readWholeFile(summaryPathFor(model));
    std::filesystem::remove(model);
    std::filesystem::remove(summaryPathFor(model));
    for (int i = 0; i < 1000; ++i) {
        const std::string path =
            runs + "/20270115T080000Z-" + std::to_string(10000 + i) + ".journal";
        writeWholeFile(path, journalText);
        // The same summary fits each copy, because the size it records is that of the identical
        // journal text.
        writeWholeFile(summaryPathFor(path), summaryText);
    }
    const auto started = std::chrono::steady_clock::now();
    const Finished records = runWithPipes({"--records", "--state-dir", state.path()});
    // Taken before the checks, so the limit covers starting the game, reading the files and
    // collecting the output, but not the searches below.
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(records.status, 0);
    EXPECT_NE(records.out.find(row("Runs", "1000")), std::string::npos) << records.out;
    EXPECT_NE(records.out.find(row("Matches won", "3000")), std::string::npos) << records.out;
    // Each run lasted 90 seconds: 1000 × 90 = 90000 s, which is 25 hours. The hours run on past 24
    // and do not turn into days.
    EXPECT_NE(records.out.find(row("Time played", "25:00:00")), std::string::npos) << records.out;
    EXPECT_LT(took, 1s);
}

}  // namespace
}  // namespace pinfall::e2e
