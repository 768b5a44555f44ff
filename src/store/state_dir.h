// The state directory, where the journals live: finding and creating it, and moving files in it
// without ever replacing one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pinfall {

// $XDG_STATE_HOME/pinfall, or ~/.local/state/pinfall; empty when no home is known.
std::string defaultStateDir();

// Creates the directory and any missing parent with mode 0700. Returns why it cannot be used, as
// a clause ("cannot create /x: Permission denied"), or an empty text.
std::string makeStateDir(const std::string& dir);

// Renames `from` to `to` unless a file has that name already (errno EEXIST then).
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Whether `path` still names the file open at `fd` (and not another one that took its name).
bool stillNamed(int fd, const std::string& path);

// Renames `from` to `to`; when `to` is taken, to `to`-1, `to`-2 and so on. Never replaces a file.
// Returns the path it went to, or an empty text when it could not be moved.
std::string moveWithoutReplacing(const std::string& from, const std::string& to);

// The process holding a lock on the file open at `fd`, as the kernel lists the locks; none when
// the list cannot be read or names no process.
std::optional<long> lockHolder(int fd);

// Opens `path` for reading when it is a plain file, without waiting on it: a FIFO or a device is
// never read. Returns the descriptor, or -1 with `problem` saying why ("it does not exist", "it is
// a directory", "it is not a plain file", "it cannot be opened (Permission denied)").
int openPlainFile(const std::string& path, std::string& problem);

// Checks that an open descriptor is a plain file; `problem` says why not.
bool isPlainFile(int fd, std::string& problem);

// The whole of a plain file of at most `mostBytes` bytes, or nothing when it is none.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t mostBytes);

// Reads up to `size` bytes from `fd` into `buffer`, again after an interrupted call: the count, 0
// at the end of the file, -1 on an error.
std::ptrdiff_t readSome(int fd, char* buffer, std::size_t size);

// The last part of a path.
std::string fileName(const std::string& path);

}  // namespace pinfall
