// Appending to the live journal.
#include "game/journal_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "game/digest.h"

namespace pinfall {

// Owns the descriptor of the live journal and writes each played key to it. playJournaledKey marks
// the state, runs the pass and lets recordPass append the key, with a digest and a flush where one
// is due. The first failed write or flush sets failed_, after which append and sync refuse to go
// on.
JournalFile::JournalFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

JournalFile::~JournalFile() {
    close();
}

// The other object is left with -1, so its destructor cannot close the descriptor taken over here.
JournalFile::JournalFile(JournalFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), failed_(other.failed_) {}

JournalFile& JournalFile::operator=(JournalFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        failed_ = other.failed_;
    }
    return *this;
}

bool JournalFile::append(std::string_view lines) {
    if (fd_ < 0 || failed_) return false;
    while (!lines.empty()) {
        const ssize_t written = ::write(fd_, lines.data(), lines.size());
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            return false;
        }
        // write may take only part of the data; the loop goes on with the rest.
        lines.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool JournalFile::sync() {
    if (fd_ < 0 || failed_) return false;
    if (::fdatasync(fd_) != 0) failed_ = true;
    return !failed_;
}

void JournalFile::close() {
    // Closing also lets go of the lock on the file.
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
}

bool writeJournalStart(JournalFile& file, const journal::Header& header, const Game& game) {
    // Not flushed: until the first turn end or change of screen there is nothing to lose.
    return file.append(journal::headerLine(header) + journal::digestLine(stateDigest(game)));
}

void recordPass(JournalFile& file, const PassMark& before, const Game& after, int key) {
    if (!file.isOpen()) return;
    if (!passTakesDigest(before, after)) {
        file.append(journal::keyLine(key));
        return;
    }
    file.append(journal::keyLine(key) + journal::digestLine(stateDigest(after)));
    file.sync();
}

void playJournaledKey(JournalFile& file, Game& game, int key) {
    // Must be taken before runPass, which changes the game in place.
    const PassMark before = markPass(game);
    runPass(game, key);
    recordPass(file, before, game, key);
}

}  // namespace pinfall
