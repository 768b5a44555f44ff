// A live game's lobby figures, from what its journal gained since the last look.
#include "live_figures.h"

#include <unistd.h>

#include "game/game.h"
#include "run/journal.h"
#include "run/journal_replay.h"
#include "store/files.h"

namespace pinfall::server {

namespace {

// What a look keeps of lines that do not yet read as records (a cut-short line waits for the
// resume mark that sets it aside): past this the journal is not one the game writes.
constexpr std::size_t kMostPending = 4 << 20;

}  // namespace

LiveFiguresReader::LiveFiguresReader(std::string stateDir) : stateDir_(std::move(stateDir)) {}

LiveFiguresReader::~LiveFiguresReader() = default;

const LiveFigures& LiveFiguresReader::look() {
    // As the game reads its own files: a plain file of the folder, never through a link.
    const int fd = openPlainFileBeneath(stateDir_, "current.journal");
    if (fd < 0) {
        restart(0);
        return figures_;
    }
    const std::optional<FileFacts> facts = factsOfOpen(fd);
    if (facts && (facts->inode != inode_ || facts->size < offset_)) restart(facts->inode);
    if (facts && !unreadable_) readFrom(fd, facts->size);
    closeFile(fd);
    if (!unreadable_) playWholeLines();
    return figures_;
}

void LiveFiguresReader::restart(std::uint64_t inode) {
    figures_ = {};
    inode_ = inode;
    offset_ = 0;
    header_.clear();
    pending_.clear();
    game_.reset();
    unreadable_ = false;
}

void LiveFiguresReader::readFrom(int fd, std::uint64_t size) {
    if (size <= offset_ || lseek(fd, static_cast<off_t>(offset_), SEEK_SET) < 0) return;
    std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - offset_, kMostBytesPerLook));
    std::size_t start = pending_.size();
    pending_.resize(start + wanted);
    std::size_t got = 0;
    for (std::ptrdiff_t part;
         got < wanted && (part = readSome(fd, pending_.data() + start + got, wanted - got)) > 0;)
        got += static_cast<std::size_t>(part);
    pending_.resize(start + got);
    offset_ += got;
}

// The journal's first line: its header, which gives the run's seed, start and opponent.
bool LiveFiguresReader::readHeader() {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return false;
    journal::Parsed parsed = journal::parseJournal(std::string_view(pending_).substr(0, end + 1));
    if (!parsed.journal) {
        unreadable_ = true;
        return false;
    }
    header_ = pending_.substr(0, end + 1);
    pending_.erase(0, end + 1);
    game_ = std::make_unique<Game>();
    const journal::Header& header = parsed.journal->header;
    startRun(*game_, header.seed, header.opponent);
    figures_.started = header.startTime;
    figures_.opponent = opponentName(header.opponent);
    return true;
}

// Plays the keys of the whole lines read since the header.
void LiveFiguresReader::playWholeLines() {
    if (header_.empty() && !readHeader()) return;
    const std::size_t lastEnd = pending_.rfind('\n');
    if (lastEnd == std::string::npos) return;
    const std::size_t whole = lastEnd + 1;
    journal::Parsed parsed = journal::parseJournal(header_ + pending_.substr(0, whole));
    if (!parsed.journal) {
        // A line that does not read may be a cut-short one whose resume mark is still to come.
        if (pending_.size() > kMostPending) unreadable_ = true;
        return;
    }
    for (int key : parsed.journal->keys) runPass(*game_, key);
    keysPlayed_ += parsed.journal->keys.size();
    pending_.erase(0, whole);
    figures_.tournamentsWon = game_->tournamentsWon;
    figures_.tournamentWins = game_->tournamentWins;
    figures_.enemyLevel = game_->opponentLevel;
}

}  // namespace pinfall::server
