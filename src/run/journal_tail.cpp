// Reading a journal as it grows.
#include "run/journal_tail.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pinfall {
namespace {

// What one read may gather before its whole lines are handed out: far more than any real run
// writes between two looks, and a bound on what a crafted file can make the watcher hold.
constexpr std::size_t kMostPending = 64u << 20;

// Drops the change notes that have come in, so that the descriptor waits for the next one.
void drainChanges(int watchFd) {
    char notes[4096];
    while (read(watchFd, notes, sizeof notes) > 0) {
    }
}

}  // namespace

JournalTail::~JournalTail() {
    if (fd_ >= 0) close(fd_);
    if (watchFd_ >= 0) close(watchFd_);
}

JournalTail::JournalTail(JournalTail&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      watchFd_(std::exchange(other.watchFd_, -1)),
      headerLine_(std::move(other.headerLine_)),
      pending_(std::move(other.pending_)) {}

JournalTail& JournalTail::operator=(JournalTail&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(watchFd_, other.watchFd_);
    std::swap(headerLine_, other.headerLine_);
    std::swap(pending_, other.pending_);
    return *this;
}

std::optional<JournalTail> JournalTail::open(const std::string& path, std::string& problem) {
    JournalTail tail;
    tail.fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (tail.fd_ < 0) {
        problem = errno == ENOENT
                      ? "it does not exist"
                      : std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (fstat(tail.fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a plain file";
        return std::nullopt;
    }
    tail.watchFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (tail.watchFd_ < 0 ||
        inotify_add_watch(tail.watchFd_, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        problem = std::string("it cannot be watched (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return tail;
}

std::optional<journal::Journal> JournalTail::readNew(std::string& problem) {
    drainChanges(watchFd_);
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) break;
        pending_.append(buffer, static_cast<std::size_t>(got));
        if (pending_.size() > kMostPending) {
            problem = "it is too large to be a journal";
            return std::nullopt;
        }
    }
    const std::size_t wholeEnd = pending_.rfind('\n');
    const std::size_t whole = wholeEnd == std::string::npos ? 0 : wholeEnd + 1;
    std::string text;
    if (headerLine_.empty()) {
        text = pending_.substr(0, whole);
        if (text.empty()) {
            problem = "it does not start with a journal header yet";
            return std::nullopt;
        }
    } else {
        text = headerLine_ + pending_.substr(0, whole);
    }
    journal::Parsed parsed = journal::parseJournal(text);
    if (!parsed.journal) {
        // A cut-short line counts once the resume that marks it has arrived.
        if (!headerLine_.empty()) {
            journal::Journal nothing;
            nothing.header = header_;
            return nothing;
        }
        problem = parsed.problem;
        return std::nullopt;
    }
    if (headerLine_.empty()) headerLine_ = text.substr(0, text.find('\n') + 1);
    header_ = parsed.journal->header;
    pending_.erase(0, whole);
    return std::move(parsed.journal);
}

}  // namespace pinfall
