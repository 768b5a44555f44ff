// Finding, continuing, starting and ending runs in the state directory.
#include "run/resume.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/time_stamp.h"
#include "run/journal_replay.h"
#include "run/run_record.h"
#include "store/files.h"

namespace pinfall {
namespace {

// How many keys of a replay pass between two reports of its progress.
constexpr std::size_t kProgressEvery = 1 << 16;
// A new run's journal is under its scratch name for a moment; seconds after which one is left over.
constexpr std::time_t kScratchFileLife = 60;

// current.journal first, then the journals of games that ran beside another: current-N.journal.
std::string brokenNotice(const std::string& problem, const std::string& movedTo) {
    if (movedTo.empty()) {
        return "The unfinished run could not be continued: " + problem +
               "; it could not be moved aside and was left as it is.";
    }
    return "The unfinished run could not be continued: " + problem + ". It was kept as " + movedTo +
           ".";
}

std::string moveAside(const std::string& path, const std::string& problem, std::time_t now) {
    return brokenNotice(problem, moveWithoutReplacing(path, path + ".broken-" + timeStamp(now)));
}

// When the run's game last wrote to its journal.
std::time_t lastWritten(const JournalFile& file) {
    const std::optional<FileFacts> facts = factsOfOpen(file.fd());
    return facts ? facts->modified : std::time(nullptr);
}

// Makes runs/ in the state directory. Something else under that name (a plain file) is moved
// aside as runs.broken-<time>, kept as it was; the notice says so, and is empty otherwise.
std::string makeRunsDir(const std::string& dir, std::time_t now) {
    const std::string runs = dir + "/" + kRunsDir;
    if (makePrivateDir(runs)) return "";
    const std::string movedTo = moveWithoutReplacing(runs, runs + ".broken-" + timeStamp(now));
    if (movedTo.empty() || !makePrivateDir(runs)) return "";
    return "The finished runs could not be kept: " + runs + " was not a folder. It was kept as " +
           movedTo + ".";
}

// Moves a journal that has its ending into runs/ as <start time>-<seed>.journal, with the summary
// of the run beside it; `lastPlayed` is when its game last wrote to it. The summary is made from
// the figures the file counted; a journal whose writes failed holds fewer keys than were played,
// and is replayed for it instead. Returns the notice of makeRunsDir.
std::string keepInRuns(JournalFile& file, const journal::Header& header, std::string_view ending,
                       const std::string& dir, std::time_t lastPlayed) {
    const std::string notice = makeRunsDir(dir, std::time(nullptr));
    const std::string to = dir + "/" + kRunsDir + "/" + header.startTime + "-" +
                           std::to_string(header.seed) + ".journal";
    const std::string movedTo = moveWithoutReplacing(file.path(), to);
    if (!movedTo.empty()) file.movedTo(movedTo);
    const std::optional<FileFacts> facts = factsOfOpen(file.fd());
    const bool counted = !file.failed() && facts.has_value();
    const RunFigures figures = file.tally().figures;
    file.close();
    if (movedTo.empty()) return notice;
    if (counted) {
        keepSummary(movedTo, summaryOf(header, ending, figures, facts->size, lastPlayed));
    } else {
        writeRunSummary(movedTo, lastPlayed);
    }
    return notice;
}

// Ends the journal and keeps it in runs/. After a torn last line the ending goes on a line of its
// own, behind a mark that voids that piece.
std::string endAndKeep(JournalFile& file, const journal::Header& header, std::string_view ending,
                       const std::string& dir, bool tornTail, std::time_t now) {
    const std::time_t lastPlayed = lastWritten(file);
    file.append((tornTail ? "\n" + journal::resumeLine(now, true) : "") + journal::endLine(ending));
    file.sync();
    return keepInRuns(file, header, ending, dir, lastPlayed);
}

// What to do with one live journal that this game holds locked.
struct Examined {
    std::optional<UnfinishedRun> unfinished;
    std::string notice;
    // A journal of a newer game, left as it is: the search goes on past it.
    bool leftAlone = false;
};

// A newer game may still continue the run: its journal is neither moved nor changed.
std::string newerFormatNotice(const std::string& path, const std::string& problem) {
    return "The unfinished run in " + path + " cannot be continued: " + problem +
           ". It was left as it is.";
}

// The journal in the file, replayed into `unfinished`; `problem` says why it cannot be continued
// and `newer` that a newer game wrote it. Memory that runs out on the way (under a limit smaller
// than the journal needs) makes a journal that cannot be read here: it is moved aside like any
// other, so that the game still starts.
std::optional<journal::Journal> readAndReplay(JournalFile& file, UnfinishedRun& unfinished,
                                              const ResumeProgress& progress, std::string& problem,
                                              bool& newer) {
    try {
        journal::Parsed parsed = readJournalFile(file.fd());
        newer = parsed.newerFormat;
        if (!parsed.journal) {
            problem = parsed.problem;
            return std::nullopt;
        }
        const std::size_t keys = parsed.journal->keys.size();
        std::size_t played = 0;
        // The run's figures are counted on the way, for the file to go on counting from.
        RunTally& tally = file.tally();
        const ReplayResult replay =
            replayJournal(*parsed.journal, *unfinished.run.game,
                          [&](const PassReport& report, const Game& after) {
                              countKey(tally, report, after);
                              if (progress && ++played % kProgressEvery == 0)
                                  progress(played, keys);
                          });
        if (replay.mismatchAfterKey) {
            problem = mismatchProblem(*parsed.journal, *replay.mismatchAfterKey);
            return std::nullopt;
        }
        return std::move(parsed.journal);
    } catch (const std::bad_alloc&) {
        problem = "it is too large to be read in the memory this game may use";
        return std::nullopt;
    }
}

Examined examine(JournalFile file, const std::string& dir, std::time_t now,
                 const ResumeProgress& progress) {
    Examined result;
    std::string problem;
    bool newer = false;
    UnfinishedRun unfinished;
    std::optional<journal::Journal> read =
        readAndReplay(file, unfinished, progress, problem, newer);
    if (newer) {
        result.notice = newerFormatNotice(file.path(), problem);
        result.leftAlone = true;
        return result;
    }
    if (!read) {
        result.notice = moveAside(file.path(), problem, now);
        return result;
    }
    journal::Journal& journal = *read;
    unfinished.tornTail = journal.tornTail;
    unfinished.keys = journal.keys.size();
    if (!journal.ending.empty()) {  // ended, but not yet moved when the game stopped
        result.notice = keepInRuns(file, journal.header, journal.ending, dir, lastWritten(file));
        return result;
    }
    if (journal.keys.empty()) {  // nothing was played: there is no run to keep or to count
        removeFile(file.path());
        return result;
    }
    if (unfinished.run.game->quitRequested) {
        result.notice =
            endAndKeep(file, journal.header, journal::kEndedByExit, dir, journal.tornTail, now);
        return result;
    }
    unfinished.run.header = journal.header;
    file.useFormat(journal.header.format);  // a run goes on in the format it began in
    unfinished.run.journal = std::move(file);
    result.unfinished = std::move(unfinished);
    return result;
}

// The line that tells a player who starts a second game that the run is not lost: another game
// has it open.
std::string openElsewhereNotice(int fd) {
    const journal::Parsed parsed = readJournalFile(fd);
    std::string notice = "The run";
    if (parsed.journal) {
        notice += " started " + readableTime(parsed.journal->header.startTime);
    }
    notice += " is open in another pinfall";
    if (const std::optional<long> pid = lockHolder(fd)) {
        notice += " (pid " + std::to_string(*pid) + ")";
    }
    return notice + ".";
}

}  // namespace

std::vector<std::string> liveJournalNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& name : namesIn(dir)) {
        if (name.starts_with("current-") && name.ends_with(".journal") &&
            name.find_first_not_of("0123456789", 8) == name.size() - 8 && name.size() > 16) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), kLiveJournal);
    return names;
}

namespace {

void removeLeftScratchFiles(const std::string& stateDir) {
    // Their age by the clock that stamped them.
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : namesIn(stateDir)) {
        if (!name.starts_with(".current-") || !name.ends_with(".new")) continue;
        const std::string path = stateDir + "/" + name;
        const int fd = openToAppend(path);
        if (fd < 0) continue;
        // Its game holds it locked while it lives, and only for a moment: one that nobody holds
        // and that has not changed for a while was left by a game that ended on the way.
        const std::optional<FileFacts> facts = factsOfOpen(fd);
        if (facts && facts->plain && now - facts->modified > kScratchFileLife && tryLock(fd) &&
            stillNamed(fd, path)) {
            removeFile(path);
        }
        closeFile(fd);
    }
}

}  // namespace

RunSearch findUnfinishedRun(const std::string& stateDir, std::time_t now,
                            const ResumeProgress& progress) {
    RunSearch search;
    removeLeftScratchFiles(stateDir);
    for (const std::string& name : liveJournalNames(stateDir)) {
        const std::string path = stateDir + "/" + name;
        // Not blocking: a FIFO under the name must not hold up the start.
        const int fd = openToAppend(path);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            const std::string why =
                errno == EISDIR ? "it is a directory"
                                : std::string("it cannot be opened (") + std::strerror(errno) + ")";
            search.notice = moveAside(path, why, now);
            return search;
        }
        JournalFile file(fd, path);
        if (!tryLock(fd)) {  // another game is playing this run
            if (search.notice.empty()) search.notice = openElsewhereNotice(fd);
            continue;
        }
        // The game that held the lock may have moved the file away before letting go: judge only
        // the file that has the name, and only while holding its lock.
        if (!stillNamed(fd, path)) continue;
        Examined examined = examine(std::move(file), stateDir, now, progress);
        if (examined.leftAlone) {
            search.notice = std::move(examined.notice);
            continue;
        }
        if (examined.unfinished || !examined.notice.empty()) {
            search.unfinished = std::move(examined.unfinished);
            if (!examined.notice.empty()) search.notice = std::move(examined.notice);
            return search;
        }
    }
    return search;
}

LiveRun continueRun(UnfinishedRun unfinished, std::time_t now) {
    LiveRun run = std::move(unfinished.run);
    // After a torn last line the resume mark goes on a line of its own and voids that piece.
    run.journal.append((unfinished.tornTail ? "\n" : "") +
                       journal::resumeLine(now, unfinished.tornTail));
    run.journal.sync();
    return run;
}

std::string abandonRun(UnfinishedRun unfinished, const std::string& stateDir, std::time_t now) {
    return endAndKeep(unfinished.run.journal, unfinished.run.header, journal::kEndedAbandoned,
                      stateDir, unfinished.tornTail, now);
}

LiveRun startFreshRun(const std::string& stateDir, std::uint32_t seed, std::time_t now,
                      std::string& notice, Opponent opponent) {
    LiveRun run;
    run.header = journal::newHeader(seed, now, opponent);
    startRun(*run.game, seed, opponent);
    if (stateDir.empty()) return run;
    // The journal is written under a name of its own, locked, and takes a live name only once it
    // holds its header: no other game ever finds a live journal empty or unlocked, and a disk too
    // full for the header leaves no file behind.
    std::string scratch = stateDir + "/.current-XXXXXX.new";
    const int fd = createUniqueFile(scratch, 4);
    if (fd < 0) {
        notice = notSavedNotice("cannot write in " + stateDir + ": " + std::strerror(errno));
        return run;
    }
    JournalFile file(fd, scratch);
    tryLock(fd);  // a new file: nobody else holds it
    if (!writeJournalStart(file, run.header, *run.game)) {
        notice =
            notSavedNotice("cannot write in " + stateDir + ": " + std::strerror(file.failure()));
        removeFile(scratch);  // the file this game just made and could not fill
        return run;
    }
    for (int number = 1; number < 1000; ++number) {
        const std::string path = stateDir + "/" +
                                 (number == 1 ? std::string(kLiveJournal)
                                              : "current-" + std::to_string(number) + ".journal");
        if (renameWithoutReplacing(scratch, path)) {
            file.movedTo(path);
            run.journal = std::move(file);
            return run;
        }
        if (errno != EEXIST) break;
    }
    notice = notSavedNotice(errno == EEXIST
                                ? "too many games are running at once"
                                : "cannot write in " + stateDir + ": " + std::strerror(errno));
    removeFile(scratch);
    return run;
}

std::string finishRun(LiveRun& run, const std::string& stateDir) {
    if (!run.journal.isOpen()) return "";
    return endAndKeep(run.journal, run.header, journal::kEndedByExit, stateDir, false,
                      std::time(nullptr));
}

std::string notSavedNotice(const std::string& why) {
    return "This run is not being saved (" + why + ").";
}

std::string savingStoppedNotice(const JournalFile& journal) {
    if (!journal.failed()) return "";
    return std::string("Not saved from here on: ") + std::strerror(journal.failure());
}

}  // namespace pinfall
