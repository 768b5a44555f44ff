// Appending to the live journal.
#include "run/journal_file.h"

#include <utility>

#include "run/digest.h"
#include "run/journal_replay.h"
#include "store/files.h"

namespace pinfall {

JournalFile::JournalFile(int fd, std::string path, int format)
    : fd_(fd), path_(std::move(path)), format_(format) {}

JournalFile::~JournalFile() {
    close();
}

JournalFile::JournalFile(JournalFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      format_(other.format_),
      failed_(other.failed_),
      failure_(other.failure_),
      tally_(other.tally_) {}

JournalFile& JournalFile::operator=(JournalFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        format_ = other.format_;
        failed_ = other.failed_;
        failure_ = other.failure_;
        tally_ = other.tally_;
    }
    return *this;
}

bool JournalFile::append(std::string_view lines) {
    if (fd_ < 0 || failed_) return false;
    if (const int error = appendAll(fd_, lines); error != 0) fail(error);
    return !failed_;
}

bool JournalFile::sync() {
    if (fd_ < 0 || failed_) return false;
    if (const int error = syncData(fd_); error != 0) fail(error);
    return !failed_;
}

void JournalFile::fail(int error) {
    failed_ = true;
    failure_ = error;
}

void JournalFile::close() {
    // Closing also lets go of the lock on the file.
    if (fd_ >= 0) closeFile(fd_);
    fd_ = -1;
}

bool writeJournalStart(JournalFile& file, const journal::Header& header, const Game& game) {
    // Not flushed: until the first turn end or change of screen there is nothing to lose.
    file.useFormat(header.format);
    return file.append(journal::headerLine(header) +
                       journal::digestLine(stateDigest(game, header.format)));
}

bool recordPass(JournalFile& file, const PassReport& report, const Game& after, int key,
                int pauseMillis) {
    if (!file.isOpen()) return false;
    const bool digestTaken = takesDigest(report);
    std::string lines;
    if (file.format() == 1) {
        lines = journal::keyLine(key);
        if (digestTaken) lines += journal::digestLine(stateDigest(after, 1));
    } else {
        // Every key carries a check of the state after it, so that the keys after the last
        // digest are checked too when the run is continued.
        const std::uint64_t digest = stateDigest(after, file.format());
        lines = journal::keyLine(key, pauseMillis, journal::keyCheck(digest));
        if (digestTaken) lines += journal::digestLine(digest);
    }
    if (file.append(lines)) countKey(file.tally(), report, after);
    return digestTaken;
}

void playJournaledKey(JournalFile& file, Game& game, int key) {
    const PassReport report = runPass(game, key);
    if (recordPass(file, report, game, key)) file.sync();
}

}  // namespace pinfall
