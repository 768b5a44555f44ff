// Runs in the state directory: an unfinished run found and continued, ended runs kept in runs/, bad
// journals moved aside with their bytes untouched, and two games that keep their journals apart.
#include "run/resume.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "run/digest.h"
#include "run/journal_replay.h"
#include "run/run_record.h"
#include "scripted/bout_driver.h"
#include "store/state_dir.h"
#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kNow = 1'800'000'000;  // 20270115T080000Z

// The record the live game writes for `key`, which left `after`.
std::string keyRecord(int key, const Game& after) {
    return journal::keyLine(key, journal::kNoPause, journal::keyCheck(stateDigest(after)));
}

// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RunFiles : public ::testing::Test {
  protected:
    TempDir dir{memoryOrTmp()};
    std::string live = dir / kLiveJournal;

    // A fresh run on `seed` with `keys` keys of the scripted player; its journal is left behind
    // as after a crash. Returns the journal's text.
    std::string interruptedRun(std::uint32_t seed, int keys, std::string* finalState = nullptr) {
        std::string notice;
        LiveRun run = startFreshRun(dir.path(), seed, kNow, notice);
        EXPECT_EQ(notice, "");
        for (int i = 0; i < keys; ++i) {
            playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
        }
        if (finalState != nullptr) *finalState = stateText(*run.game);
        return readWholeFile(run.journal.path());
    }
};

TEST_F(RunFiles, AnInterruptedRunIsFoundReplayedAndContinuedInTheSameJournal) {
    std::string before;
    const std::string text = interruptedRun(9, 250, &before);
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished) << search.notice;
    EXPECT_EQ(search.notice, "");
    EXPECT_EQ(search.unfinished->keys, 250u);
    EXPECT_EQ(stateText(*search.unfinished->run.game), before);

    LiveRun run = continueRun(std::move(*search.unfinished), kNow);
    playJournaledKey(run.journal, *run.game, '1');
    EXPECT_EQ(readWholeFile(live), text + "r 20270115T080000Z\n" + keyRecord('1', *run.game));
    // While this game holds the journal, no other start offers it.
    EXPECT_FALSE(findUnfinishedRun(dir.path(), kNow).unfinished);
}

TEST_F(RunFiles, ExitAndStartingAnewKeepTheJournalInRuns) {
    std::string notice;
    LiveRun exited = startFreshRun(dir.path(), 5, kNow, notice);
    playJournaledKey(exited.journal, *exited.game, '2');
    finishRun(exited, dir.path());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"runs"});
    // Beside the journal, the summary of the run that the career is read from.
    EXPECT_EQ(namesIn(dir / "runs"),
              (std::vector<std::string>{"20270115T080000Z-5.journal",
                                        "20270115T080000Z-5.journal.summary"}));
    EXPECT_TRUE(readWholeFile(dir / "runs/20270115T080000Z-5.journal")
                    .ends_with(keyRecord('2', *exited.game) + "e exit\n"));

    interruptedRun(5, 40);  // the same start and seed: the kept run is not replaced
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished);
    abandonRun(std::move(*search.unfinished), dir.path(), kNow);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_EQ(namesIn(dir / "runs"),
              (std::vector<std::string>{
                  "20270115T080000Z-5.journal", "20270115T080000Z-5.journal-1",
                  "20270115T080000Z-5.journal-1.summary", "20270115T080000Z-5.journal.summary"}));
    EXPECT_TRUE(
        readWholeFile(dir / "runs/20270115T080000Z-5.journal-1").ends_with("e abandoned\n"));
}

TEST_F(RunFiles, ATornLastRecordResumesToTheLastWholeOne) {
    std::string before;
    const std::string whole = interruptedRun(9, 120, &before);
    writeWholeFile(live, whole + "k 2");  // a key record cut short
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished) << search.notice;
    EXPECT_EQ(stateText(*search.unfinished->run.game), before);
    LiveRun run = continueRun(std::move(*search.unfinished), kNow);
    playJournaledKey(run.journal, *run.game, 27);
    EXPECT_EQ(readWholeFile(live),
              whole + "k 2\nr 20270115T080000Z torn\n" + keyRecord(27, *run.game));
    const journal::Parsed again = journal::parseJournal(readWholeFile(live));
    ASSERT_TRUE(again.journal) << again.problem;
    EXPECT_EQ(again.journal->keys.size(), 121u);
}

struct BadJournal {
    const char* name;
    std::function<void(const std::string& path, const std::string& good)> make;
    std::string why;
};

TEST_F(RunFiles, ABadJournalIsMovedAsideUntouchedWithOneClearLine) {
    const std::string good = interruptedRun(3, 200);
    fs::remove(live);
    std::mt19937 random(1);
    std::string noise(10 << 20, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const auto write = [](std::string text) {
        return [text](const std::string& path, const std::string&) { writeWholeFile(path, text); };
    };
    std::string changedKey = good;  // the first Escape becomes a '1': the next digest differs
    changedKey.replace(changedKey.find("k 27 "), 4, "k 49");
    const std::vector<BadJournal> cases = {
        {"empty", write(""), "the file is empty"},
        {"garbage", write("hello\nworld\n"), "it is not a pinfall journal"},
        {"another magic", write("otherjournal 1 1.0.0 3 20261216T031043Z\n"),
         "it is not a pinfall journal"},
        {"key not a number",
         [](const std::string& path, const std::string& text) {
             writeWholeFile(path, text + "k 1O\nk 49\n");
         },
         "line " + std::to_string(std::count(good.begin(), good.end(), '\n') + 1) +
             " is not a record"},
        {"digest that does not match", write(changedKey),
         "the game differs from the one that wrote it (pinfall " PINFALL_VERSION ") after key"},
        {"10 MB of random bytes", write(noise), "it is not a pinfall journal"},
        {"a directory",
         [](const std::string& path, const std::string&) { fs::create_directory(path); },
         "it is a directory"},
    };
    for (const BadJournal& c : cases) {
        c.make(live, good);
        const std::string bytes = fs::is_directory(live) ? "" : readWholeFile(live);
        const RunSearch search = findUnfinishedRun(dir.path(), kNow);
        EXPECT_FALSE(search.unfinished) << c.name;
        const std::string aside = live + ".broken-20270115T080000Z";
        EXPECT_TRUE(
            search.notice.starts_with("The unfinished run could not be continued: " + c.why))
            << c.name << ": " << search.notice;
        EXPECT_TRUE(search.notice.ends_with("It was kept as " + aside + ".")) << search.notice;
        EXPECT_FALSE(fs::exists(live)) << c.name;
        if (!fs::is_directory(aside)) {
            EXPECT_EQ(readWholeFile(aside), bytes) << c.name;
        }
        fs::rename(aside, dir / (std::string("seen-") + c.name));  // kept for the next case
    }
}

// A run that ended before its first key, its first key's record cut short or not: nothing was
// played, so there is no run to keep in runs/ or to count.
TEST_F(RunFiles, AJournalWithoutAKeyIsRemoved) {
    for (const char* tail : {"", "k 4"}) {
        const std::string start = interruptedRun(3, 0);
        writeWholeFile(live, start + tail);
        const RunSearch search = findUnfinishedRun(dir.path(), kNow);
        EXPECT_FALSE(search.unfinished) << tail;
        EXPECT_EQ(search.notice, "") << tail;
        EXPECT_FALSE(fs::exists(live)) << tail;
        EXPECT_FALSE(fs::exists(dir / "runs")) << tail;
    }
}

// A `runs` that is no folder is moved aside, kept as it was, and the finished run goes into a
// new runs/ instead of staying under a live name.
TEST_F(RunFiles, ARunsThatIsAFileIsMovedAsideWithALine) {
    writeWholeFile(dir / "runs", "notes\n");
    std::string notice;
    LiveRun run = startFreshRun(dir.path(), 4, kNow, notice);
    ASSERT_TRUE(run.journal.isOpen());
    playJournaledKey(run.journal, *run.game, '2');  // "2:Exit"
    const std::string said = finishRun(run, dir.path());
    EXPECT_TRUE(said.starts_with("The finished runs could not be kept: " + (dir / "runs") +
                                 " was not a folder. It was kept as " + (dir / "runs.broken-")))
        << said;
    EXPECT_EQ(namesIn(dir / "runs"),
              (std::vector<std::string>{"20270115T080000Z-4.journal",
                                        "20270115T080000Z-4.journal.summary"}));
    const std::vector<std::string> names = namesIn(dir.path());
    const auto aside = std::find_if(names.begin(), names.end(), [](const std::string& n) {
        return n.starts_with("runs.broken-");
    });
    ASSERT_NE(aside, names.end());
    EXPECT_EQ(readWholeFile(dir / *aside), "notes\n");
    EXPECT_FALSE(fs::exists(live));
}

// A new run's journal left under its scratch name by a game killed before naming it goes at the
// next start, once it is old; a fresh one, or one that its game holds, stays.
TEST_F(RunFiles, AScratchJournalLeftBehindIsRemoved) {
    const std::string old = dir / ".current-AbCdEf.new";
    const std::string fresh = dir / ".current-GhIjKl.new";
    const std::string held = dir / ".current-MnOpQr.new";
    for (const std::string& path : {old, fresh, held}) writeWholeFile(path, "pinfall-journal 2\n");
    // An hour old by the clock that stamps the files.
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    for (const std::string& path : {old, held}) {
        const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    findUnfinishedRun(dir.path(), kNow);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(held));
    close(holder);
}

// Runs `body` in a child process whose files cannot grow beyond `bytes`, the stand-in for a disk
// that fills: a write past it fails with EFBIG (SIGXFSZ is ignored, as it would not end a game on
// a full disk either). Returns what the body returned.
std::string withFileSizeLimit(rlim_t bytes, const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        const std::string said = body();
        _exit(write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the child failed";
}

TEST_F(RunFiles, ADiskThatFillsDuringPlayStopsSavingAndTheJournalResumesToItsLastWholeRecord) {
    constexpr int kKeys = 1200;
    const std::string said = withFileSizeLimit(2000, [&] {
        std::string notice;
        LiveRun run = startFreshRun(dir.path(), 9, kNow, notice);
        std::string told;
        for (int i = 0; i < kKeys; ++i) {
            playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
            if (told.empty()) told = savingStoppedNotice(run.journal);
        }
        return notice + "|" + told + "|" + std::to_string(run.game->player.cell);
    });
    // Told at once, and the game went on to its last key.
    EXPECT_TRUE(said.starts_with("|Not saved from here on: File too large|")) << said;
    EXPECT_EQ(fs::file_size(live), 2000u);

    // The journal resumes on the state after its last whole key record.
    const journal::Parsed parsed = journal::parseJournal(readWholeFile(live));
    ASSERT_TRUE(parsed.journal) << parsed.problem;
    const std::size_t keys = parsed.journal->keys.size();
    EXPECT_GT(keys, 100u);
    EXPECT_LT(keys, std::size_t{kKeys});
    Game expected;
    startSeededGame(expected, 9);
    for (std::size_t i = 0; i < keys; ++i) runPass(expected, nextKey(expected, BoutStyle::Pin));
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished) << search.notice;
    EXPECT_EQ(stateText(*search.unfinished->run.game), stateText(expected));
}

TEST_F(RunFiles, ARunKeptWithoutItsEndingIsSummedUpAsCutShort) {
    const std::string said = withFileSizeLimit(1500, [&] {
        std::string notice;
        LiveRun run = startFreshRun(dir.path(), 9, kNow, notice);
        for (int i = 0; i < 800; ++i) {
            playJournaledKey(run.journal, *run.game, nextKey(*run.game, BoutStyle::Pin));
        }
        finishRun(run, dir.path());  // "2:Exit" with the disk still full: no room for the ending
        return savingStoppedNotice(run.journal);
    });
    EXPECT_EQ(said, "Not saved from here on: File too large");
    const std::string kept = dir / "runs/20270115T080000Z-9.journal";
    EXPECT_EQ(journal::parseJournal(readWholeFile(kept)).journal->ending, "");
    const std::optional<RunSummary> summary = parseSummary(readWholeFile(summaryPathFor(kept)));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->ending, kEndedCutShort);
}

TEST_F(RunFiles, ADiskFullAtStartLeavesNoJournalBehind) {
    const std::string said = withFileSizeLimit(30, [&] {
        std::string notice;
        LiveRun run = startFreshRun(dir.path(), 4, kNow, notice);
        playJournaledKey(run.journal, *run.game, '1');
        return notice + "|" + (run.journal.isOpen() ? "open" : "closed") + "|" +
               std::to_string(static_cast<int>(run.game->gameScreen));
    });
    EXPECT_EQ(said, notSavedNotice("cannot write in " + dir.path() + ": File too large") +
                        "|closed|" + std::to_string(static_cast<int>(GameScreen::Match)));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(findUnfinishedRun(dir.path(), kNow).notice, "");
}

TEST_F(RunFiles, AJournalLongerThanAnyRunIsMovedAsideUnread) {
    {
        std::ofstream out(live, std::ios::binary);
        out << "pinfall-journal 1 1.0.0 42 20261216T031043Z\n";
        const std::string keys = [] {
            std::string block;
            for (int i = 0; i < 1000; ++i) block += "k 49\n";
            return block;
        }();
        for (std::size_t i = 0; i <= journal::kMostLines / 1000; ++i) out << keys;
    }
    const std::uintmax_t size = fs::file_size(live);
    const RunSearch search = findUnfinishedRun(dir.path(), kNow);
    EXPECT_FALSE(search.unfinished);
    EXPECT_EQ(search.notice,
              "The unfinished run could not be continued: it is longer than a journal can be "
              "(over 2000000 lines). It was kept as " +
                  live + ".broken-20270115T080000Z.");
    EXPECT_EQ(fs::file_size(live + ".broken-20270115T080000Z"), size);
}

TEST_F(RunFiles, ALongResumeTellsHowFarItHasCome) {
    constexpr int kKeys = (1 << 17) + 5;
    std::string before;
    interruptedRun(6, kKeys, &before);
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const RunSearch search = findUnfinishedRun(
        dir.path(), kNow, [&](std::size_t done, std::size_t all) { told.emplace_back(done, all); });
    ASSERT_TRUE(search.unfinished) << search.notice;
    EXPECT_EQ(stateText(*search.unfinished->run.game), before);
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1 << 16, kKeys},
                                                                      {1 << 17, kKeys}}));
}

TEST_F(RunFiles, GamesStartedAtTheSameInstantNeverJudgeEachOthersJournals) {
    for (int round = 0; round < 100; ++round) {
        int go[2], said[2], done[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(said), 0);
        ASSERT_EQ(pipe(done), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            if (child != 0) continue;
            for (int fd : {go[1], said[0], done[1]}) close(fd);
            char byte = 0;
            if (read(go[0], &byte, 1) != 1) _exit(2);
            // What a game does at start: look for an unfinished run, then start a fresh one.
            const RunSearch search = findUnfinishedRun(dir.path(), kNow);
            // Finding the other game's run in use is all the search may find.
            const bool inUse =
                search.notice.starts_with("The run started ") &&
                search.notice.find(" is open in another pinfall") != std::string::npos;
            std::string notice =
                (inUse ? "" : search.notice) + (search.unfinished ? "offered a run" : "");
            LiveRun run = startFreshRun(dir.path(), 1, kNow, notice);
            notice += run.journal.isOpen() ? "" : "not saved";
            const std::string line = (notice.empty() ? std::string("ok") : notice) + "\n";
            if (write(said[1], line.data(), line.size()) < 0) _exit(3);
            if (read(done[0], &byte, 1) < 0) _exit(4);  // holds the journal until told
            _exit(0);
        }
        close(go[0]);
        close(said[1]);
        close(done[0]);
        ASSERT_EQ(write(go[1], "ab", 2), 2);
        std::string lines;
        char buffer[512];
        while (std::count(lines.begin(), lines.end(), '\n') < 2) {
            const ssize_t got = read(said[0], buffer, sizeof buffer);
            if (got <= 0) break;
            lines.append(buffer, got);
        }
        EXPECT_EQ(lines, "ok\nok\n") << "round " << round;
        EXPECT_EQ(namesIn(dir.path()),
                  (std::vector<std::string>{"current-2.journal", "current.journal"}))
            << "round " << round;
        close(done[1]);
        for (pid_t child : children) waitpid(child, nullptr, 0);
        for (int fd : {go[1], said[0]}) close(fd);
        for (const std::string& name : namesIn(dir.path())) fs::remove_all(dir / name);
        if (HasFailure()) return;
    }
}

// As another user, since the owner of the files (root included) may read them regardless.
TEST_F(RunFiles, AJournalThatCannotBeReadIsMovedAside) {
    if (geteuid() != 0) {
        interruptedRun(3, 10);
        chmod(live.c_str(), 0);
        const RunSearch search = findUnfinishedRun(dir.path(), kNow);
        EXPECT_TRUE(search.notice.starts_with(
            "The unfinished run could not be continued: it cannot be opened (Permission denied)"))
            << search.notice;
        return;
    }
    interruptedRun(3, 10);
    chmod(live.c_str(), 0);
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(dir.path().c_str(), nobody, nobody), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        const std::string notice = findUnfinishedRun(dir.path(), kNow).notice;
        _exit(write(out[1], notice.data(), notice.size()) < 0 ? 3 : 0);
    }
    close(out[1]);
    std::string notice(1000, '\0');
    notice.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, read(out[0], notice.data(), 1000))));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(notice.starts_with(
        "The unfinished run could not be continued: it cannot be opened (Permission denied)"))
        << notice;
    EXPECT_TRUE(fs::exists(live + ".broken-20270115T080000Z"));
}

TEST_F(RunFiles, TwoGamesKeepTheirJournalsApart) {
    std::string notice;
    LiveRun first = startFreshRun(dir.path(), 1, kNow, notice);
    LiveRun second = startFreshRun(dir.path(), 2, kNow, notice);
    EXPECT_EQ(first.journal.path(), live);
    EXPECT_EQ(second.journal.path(), dir / "current-2.journal");
    playJournaledKey(second.journal, *second.game, '1');
    // A third start finds both in use and offers neither.
    EXPECT_FALSE(findUnfinishedRun(dir.path(), kNow).unfinished);
    second.journal.close();  // the second game was killed: its run is offered, the first's is not
    RunSearch search = findUnfinishedRun(dir.path(), kNow);
    ASSERT_TRUE(search.unfinished);
    EXPECT_EQ(search.unfinished->run.journal.path(), dir / "current-2.journal");
    EXPECT_EQ(search.unfinished->run.header.seed, 2u);
}

TEST_F(RunFiles, AStateDirectoryThatCannotBeWrittenLeavesTheGamePlayable) {
    writeWholeFile(dir / "file", "");
    EXPECT_EQ(makeStateDir(dir / "file/state"),
              "cannot create " + dir / "file/state" + ": Not a directory");
    std::string notice;
    LiveRun run = startFreshRun(dir / "missing", 4, kNow, notice);
    EXPECT_EQ(notice,
              notSavedNotice("cannot write in " + dir / "missing" + ": No such file or directory"));
    EXPECT_FALSE(run.journal.isOpen());
    playJournaledKey(run.journal, *run.game, '1');
    EXPECT_EQ(run.game->gameScreen, GameScreen::Match);
}

}  // namespace
}  // namespace pinfall::test
