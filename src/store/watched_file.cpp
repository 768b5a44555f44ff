// Reading a file as it grows.
#include "store/watched_file.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "store/files.h"

namespace pinfall {
namespace {

// Drops the change notes that have come in, so that the descriptor waits for the next one.
void drainChanges(int watchFd) {
    char notes[4096];
    // The watch descriptor is non-blocking, so read fails once the queue is empty and the loop
    // ends; on a blocking one it would hang here.
    while (read(watchFd, notes, sizeof notes) > 0) {
    }
}

}  // namespace

WatchedFile::~WatchedFile() {
    if (fd_ >= 0) close(fd_);
    if (watchFd_ >= 0) close(watchFd_);
}

// The source is left with -1 in both fields, so its destructor closes nothing that now belongs
// here.
WatchedFile::WatchedFile(WatchedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), watchFd_(std::exchange(other.watchFd_, -1)) {}

WatchedFile& WatchedFile::operator=(WatchedFile&& other) noexcept {
    // Swapping hands the descriptors held here to `other`, whose destructor closes them.
    std::swap(fd_, other.fd_);
    std::swap(watchFd_, other.watchFd_);
    return *this;
}

std::optional<WatchedFile> WatchedFile::open(const std::string& path, std::string& problem) {
    // Whatever is open by the time of an early return is closed by this object's destructor.
    WatchedFile file;
    file.fd_ = openPlainFile(path, problem);
    if (file.fd_ < 0) return std::nullopt;
    file.watchFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (file.watchFd_ < 0 ||
        inotify_add_watch(file.watchFd_, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        problem = std::string("it cannot be watched (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return file;
}

bool WatchedFile::lockedByWriter() const {
    // Asking by descriptor rather than by path keeps the answer about this very file, even after a
    // rename.
    const std::optional<FileFacts> facts = factsOfOpen(fd_);
    return facts && lockHeldOn(facts->device, facts->inode);
}

WatchedFile::Read WatchedFile::readAdded(std::string& into, std::size_t mostBytes,
                                         std::string& problem) {
    // The notes are dropped before reading, not after: a byte added meanwhile then leaves a fresh
    // note, at worst one wake-up too many. Dropped afterwards, the note of a byte not yet read
    // could be lost.
    drainChanges(watchFd_);
    // A journal only grows: one now shorter than what was read has been cut by something else.
    const std::optional<FileFacts> facts = factsOfOpen(fd_);
    // The descriptor's own offset is the record of how much was read; nothing else may move it.
    const off_t readSoFar = lseek(fd_, 0, SEEK_CUR);
    if (facts && readSoFar > 0 && facts->size < static_cast<std::uint64_t>(readSoFar)) {
        problem = "it was cut short to " + std::to_string(facts->size) + " bytes";
        return Read::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return Read::Failed;
        }
        if (got == 0) return Read::Done;
        into.append(buffer, static_cast<std::size_t>(got));
        // The limit is checked after appending, so `into` can exceed it by up to one buffer, and
        // it counts what the caller already had in there.
        if (into.size() > mostBytes) return Read::TooLarge;
    }
}

}  // namespace pinfall
