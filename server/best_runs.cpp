// The index of finished runs kept from the summaries, and the records read from it.
#include "best_runs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "model/game_state.h"
#include "server_rules.h"
#include "store/files.h"

namespace pinfall::server {

namespace {

constexpr std::string_view kSummaryEnding = ".summary";
// A summary is one short line: anything longer is not one.
constexpr std::size_t kLongestSummary = 4096;
// Runs added to the index in one write, so that a long first indexing never holds the database
// for long.
constexpr std::size_t kRunsPerWrite = 500;

// A summary is one line of key=value words; the figures it lacks count as nothing, and one without
// an opponent is of a run against the classic one. A run against an opponent this server's game
// does not know is none of its records.
std::optional<FinishedRun> readSummary(const std::string& name, const std::string& run,
                                       const std::string& line) {
    std::map<std::string, std::string> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find_first_of(" \n", at);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(at, end - at);
        if (auto eq = word.find('='); eq != std::string::npos)
            fields[word.substr(0, eq)] = word.substr(eq + 1);
        at = end + 1;
    }
    auto number = [&](const char* key) {
        auto it = fields.find(key);
        return it == fields.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
    };
    auto named = fields.find("opponent");
    const std::optional<Opponent> opponent =
        named == fields.end() ? Opponent::Classic : opponentNamed(named->second);
    if (!opponent) return std::nullopt;
    return FinishedRun{name,
                       run,
                       fields["start"],
                       fields["ending"],
                       number("won"),
                       number("lost"),
                       number("tournaments"),
                       number("streak"),
                       number("keys"),
                       opponentName(*opponent)};
}

std::string runJson(const FinishedRun& run) {
    return "{\"name\":" + jsonQuoted(run.name) + ",\"run\":" + jsonQuoted(run.run) +
           ",\"start\":" + jsonQuoted(run.start) + ",\"ending\":" + jsonQuoted(run.ending) +
           ",\"opponent\":" + jsonQuoted(run.opponent) + ",\"won\":" + std::to_string(run.won) +
           ",\"lost\":" + std::to_string(run.lost) +
           ",\"tournaments\":" + std::to_string(run.tournaments) +
           ",\"streak\":" + std::to_string(run.streak) + ",\"keys\":" + std::to_string(run.keys) +
           "}";
}

bool sameTime(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::size_t RunIndexer::indexAll() {
    std::size_t added = 0;
    for (const std::string& name : namesIn(dataDir_ + "/players"))
        if (validName(name)) added += indexPlayer(name);
    return added;
}

std::size_t RunIndexer::indexPlayer(const std::string& name) {
    struct stat folder {};
    if (stat((dataDir_ + "/players/" + name + "/runs").c_str(), &folder) != 0) return 0;
    auto seen = seen_.find(name);
    if (seen != seen_.end() && sameTime(seen->second, folder.st_mtim)) return 0;
    // A folder's time moves in ticks of the kernel's clock: two changes in one tick look like one,
    // so a time is trusted only once it is a second old.
    if (folder.st_mtim.tv_sec + 1 < std::time(nullptr))
        seen_[name] = folder.st_mtim;
    else if (seen != seen_.end())
        seen_.erase(seen);
    return indexFolder(name);
}

// The summaries are read as the game reads its own files (plain files, never through a link,
// never out of the player's folder), so that whatever a player's game leaves in its folder neither
// holds up the server nor shows it another folder.
std::size_t RunIndexer::indexFolder(const std::string& name) {
    const std::string playerDir = dataDir_ + "/players/" + name;
    const std::set<std::string> known = index_.runsOf(name);
    std::vector<FinishedRun> batch;
    std::size_t added = 0;
    auto write = [&] {
        if (!batch.empty() && index_.addRuns(batch)) added += batch.size();
        batch.clear();
    };
    for (const std::string& file : namesBeneath(playerDir, "runs")) {
        if (!file.ends_with(kSummaryEnding)) continue;
        std::string run = file.substr(0, file.size() - kSummaryEnding.size());
        if (!validRunName(run) || known.count(run)) continue;
        auto line = readPlainFileBeneath(playerDir, "runs/" + file, kLongestSummary);
        if (auto finished = line ? readSummary(name, run, *line) : std::nullopt)
            batch.push_back(std::move(*finished));
        if (batch.size() == kRunsPerWrite) write();
    }
    write();
    return added;
}

std::string bestRunsJson(FinishedRunIndex& index, std::size_t most) {
    std::string body = "[";
    for (const FinishedRun& run : index.bestRuns(most)) {
        if (body.size() > 1) body += ",";
        body += runJson(run);
    }
    return body + "]";
}

}  // namespace pinfall::server
