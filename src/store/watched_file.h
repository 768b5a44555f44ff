// A file read as it grows: opened for reading only (never written, never locked) and watched with
// inotify, so that a reader can wait until something is added.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pinfall {

class WatchedFile {
  public:
    WatchedFile() = default;
    ~WatchedFile();
    WatchedFile(WatchedFile&& other) noexcept;
    WatchedFile& operator=(WatchedFile&& other) noexcept;
    WatchedFile(const WatchedFile&) = delete;
    WatchedFile& operator=(const WatchedFile&) = delete;

    // Opens the plain file at `path` and starts watching it; `problem` says why it cannot.
    static std::optional<WatchedFile> open(const std::string& path, std::string& problem);

    // Readable when the file has changed since the last read.
    int changeFd() const { return watchFd_; }

    // Whether a running game holds the file's lock: it is being written.
    bool lockedByWriter() const;

    // How a read of what was added went.
    enum class Read { Done, Failed, TooLarge };

    // Appends to `into` the bytes added since the last read, up to the end of the file or until
    // `into` grows past `mostBytes` (TooLarge). Failed: the file cannot be read, or it was cut
    // shorter than what was read of it; `problem` says why.
    Read readAdded(std::string& into, std::size_t mostBytes, std::string& problem);

  private:
    int fd_ = -1;
    int watchFd_ = -1;
};

}  // namespace pinfall
