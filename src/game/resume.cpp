// Finding, continuing, starting and ending runs in the state directory.
#include "game/resume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "game/journal_replay.h"
#include "game/run_record.h"
#include "game/state_dir.h"

namespace pinfall {
namespace {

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
    return brokenNotice(problem,
                        moveWithoutReplacing(path, path + ".broken-" + journal::timeStamp(now)));
}

// When the run's game last wrote to its journal.
std::time_t lastWritten(const JournalFile& file) {
    struct stat info {};
    return fstat(file.fd(), &info) == 0 ? info.st_mtime : std::time(nullptr);
}

// Moves a journal that has its ending into runs/ as <start time>-<seed>.journal, with the summary
// of the run beside it; `lastPlayed` is when its game last wrote to it.
void keepInRuns(JournalFile& file, const journal::Header& header, const std::string& dir,
                std::time_t lastPlayed) {
    mkdir((dir + "/" + kRunsDir).c_str(), 0700);
    const std::string to = dir + "/" + kRunsDir + "/" + header.startTime + "-" +
                           std::to_string(header.seed) + ".journal";
    const std::string movedTo = moveWithoutReplacing(file.path(), to);
    if (!movedTo.empty()) file.movedTo(movedTo);
    file.close();
    if (!movedTo.empty()) writeRunSummary(movedTo, lastPlayed);
}

void endAndKeep(JournalFile& file, const journal::Header& header, std::string_view ending,
                const std::string& dir) {
    const std::time_t lastPlayed = lastWritten(file);
    file.append(journal::endLine(ending));
    file.sync();
    keepInRuns(file, header, dir, lastPlayed);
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

Examined examine(JournalFile file, const std::string& dir, std::time_t now) {
    Examined result;
    std::string problem;
    const std::optional<std::string> text = readJournalText(file.fd(), problem);
    journal::Parsed parsed;
    if (text) parsed = journal::parseJournal(*text);
    if (text && parsed.newerFormat) {
        result.notice = newerFormatNotice(file.path(), parsed.problem);
        result.leftAlone = true;
        return result;
    }
    if (!text || !parsed.journal) {
        result.notice = moveAside(file.path(), text ? parsed.problem : problem, now);
        return result;
    }
    journal::Journal& journal = *parsed.journal;
    if (!journal.ending.empty()) {  // ended, but not yet moved when the game stopped
        keepInRuns(file, journal.header, dir, lastWritten(file));
        return result;
    }
    UnfinishedRun unfinished{LiveRun{}, journal.tornTail, journal.keys.size()};
    const ReplayResult replay = replayJournal(journal, *unfinished.run.game);
    if (replay.mismatchAfterKey) {
        result.notice =
            moveAside(file.path(), mismatchProblem(journal, *replay.mismatchAfterKey), now);
        return result;
    }
    if (journal.keys.empty() || unfinished.run.game->quitRequested) {
        const bool empty = journal.keys.empty();
        endAndKeep(file, journal.header, empty ? journal::kEndedAbandoned : journal::kEndedByExit,
                   dir);
        if (empty) {
            result.notice =
                "The last run ended before its first move; it was kept as " + file.path() + ".";
        }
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
    std::string problem;
    const std::optional<std::string> text = readJournalText(fd, problem);
    journal::Parsed parsed;
    if (text) parsed = journal::parseJournal(*text);
    std::string notice = "The run";
    if (parsed.journal) {
        notice += " started " + journal::readableTime(parsed.journal->header.startTime);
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
    if (DIR* listing = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.starts_with("current-") && name.ends_with(".journal") &&
                name.find_first_not_of("0123456789", 8) == name.size() - 8 && name.size() > 16) {
                names.push_back(name);
            }
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), kLiveJournal);
    return names;
}

RunSearch findUnfinishedRun(const std::string& stateDir, std::time_t now) {
    RunSearch search;
    for (const std::string& name : liveJournalNames(stateDir)) {
        const std::string path = stateDir + "/" + name;
        const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            const std::string why =
                errno == EISDIR ? "it is a directory"
                                : std::string("it cannot be opened (") + std::strerror(errno) + ")";
            search.notice = moveAside(path, why, now);
            return search;
        }
        JournalFile file(fd, path);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another game is playing this run
            if (search.notice.empty()) search.notice = openElsewhereNotice(fd);
            continue;
        }
        Examined examined = examine(std::move(file), stateDir, now);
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

void abandonRun(UnfinishedRun unfinished, const std::string& stateDir, std::time_t now) {
    if (unfinished.tornTail) unfinished.run.journal.append("\n" + journal::resumeLine(now, true));
    endAndKeep(unfinished.run.journal, unfinished.run.header, journal::kEndedAbandoned, stateDir);
}

LiveRun startFreshRun(const std::string& stateDir, std::uint32_t seed, std::time_t now,
                      std::string& notice) {
    LiveRun run;
    run.header = journal::newHeader(seed, now);
    startRun(*run.game, seed);
    if (stateDir.empty()) return run;
    for (int number = 1; number < 1000; ++number) {
        const std::string name =
            number == 1 ? kLiveJournal : "current-" + std::to_string(number) + ".journal";
        const std::string path = stateDir + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            notice = notSavedNotice("cannot write in " + stateDir + ": " + std::strerror(errno));
            return run;
        }
        run.journal = JournalFile(fd, path);
        // Another game that created the same name a moment earlier keeps it.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        if (!writeJournalStart(run.journal, run.header, *run.game)) {
            notice = notSavedNotice("cannot write in " + stateDir);
            run.journal.close();
        }
        return run;
    }
    notice = notSavedNotice("too many games are running at once");
    return run;
}

void finishRun(LiveRun& run, const std::string& stateDir) {
    if (!run.journal.isOpen()) return;
    endAndKeep(run.journal, run.header, journal::kEndedByExit, stateDir);
}

std::string notSavedNotice(const std::string& why) {
    return "This run is not being saved (" + why + ").";
}

}  // namespace pinfall
