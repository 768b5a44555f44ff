// Every call the game makes on the file system, behind plain functions: reading, appending,
// locking, listing and moving files in the state directory, never replacing one. The rest of the
// game asks these and touches no file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinfall {

// What stat(2) tells of a file.
struct FileFacts {
    bool plain = false;  // a regular file
    std::uint64_t size = 0;
    std::time_t modified = 0;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned owner = 0;  // the user id
};

// Standard input, output or error that the program was started without (closed by the shell, as
// `>&-` does) is held open on /dev/null in the direction that fails: no file the program opens
// later takes its number, so a report is never written into a journal, and writing to a closed
// standard output still fails as the program expects.
void holdClosedStandardStreams();

// The facts of the file at `path` (through a symbolic link), of the link itself, or of the file
// open at `fd`; none when they cannot be had.
std::optional<FileFacts> factsOf(const std::string& path);
std::optional<FileFacts> factsOfLink(const std::string& path);
std::optional<FileFacts> factsOfOpen(int fd);

// The names in the directory, "." and ".." among them, in no order; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir);

// Why the folder's names cannot be listed ("Permission denied"), or empty when they can.
std::string unreadableFolder(const std::string& dir);

// Creates the directory with mode 0700 when it is missing; true when a directory (or a link to
// one) is there afterwards.
bool makePrivateDir(const std::string& path);

// Opens an existing file for reading and appending, without following a symbolic link and without
// waiting on a FIFO. Returns the descriptor, or -1 with errno set.
int openToAppend(const std::string& path);

// Creates a new file from `pattern`, whose last `suffixLength` characters stay and whose six X
// before them become a name no file has; `pattern` then holds the name. Open for appending.
// Returns the descriptor, or -1 with errno set.
int createUniqueFile(std::string& pattern, int suffixLength);

// Takes the lock on the file open at `fd` without waiting: false when another holds it.
bool tryLock(int fd);

// Appends all of `data`, again after an interrupted call. Returns 0, or the errno of the failed
// write (ENOSPC when the disk took nothing).
int appendAll(int fd, std::string_view data);

// Flushes the file's data to disk. Returns 0 or the errno.
int syncData(int fd);

// Goes back to the file's first byte for the next read.
bool rewindFile(int fd);

// Closing also lets go of any lock on the file.
void closeFile(int fd);

// Removes the name; for a file this game has just made and could not fill.
void removeFile(const std::string& path);

// Renames `from` to `to` unless a file has that name already (errno EEXIST then).
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Renames `from` to `to`; when `to` is taken, to `to`-1, `to`-2 and so on. Never replaces a file.
// Returns the path it went to, or an empty text when it could not be moved.
std::string moveWithoutReplacing(const std::string& from, const std::string& to);

// Creates `path` with `text` and nothing else, never replacing a file.
bool createWholeFile(const std::string& path, const std::string& text);

// Whether `path` still names the file open at `fd` (and not another one that took its name).
bool stillNamed(int fd, const std::string& path);

// The process holding a lock on the file open at `fd`, as the kernel lists the locks; none when
// the list cannot be read or names no process.
std::optional<long> lockHolder(int fd);

// Whether some process holds a lock on the file with this device and inode, as /proc/locks lists
// them; asked without taking the lock.
bool lockHeldOn(unsigned long long device, unsigned long long inode);

// The login name of a user id, or the number when it has none.
std::string userName(unsigned uid);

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

// Reading beneath a folder that another program writes in (a player's state directory, read by
// the server): no part of `relative` below `dir` may be a symbolic link, "." or "..", so nothing
// is ever read from outside the folder, and a FIFO or a device is never read. The whole of the
// plain file `relative` of at most `mostBytes` bytes, or nothing.
std::optional<std::string> readPlainFileBeneath(const std::string& dir, const std::string& relative,
                                                std::size_t mostBytes);
// The plain file `relative` beneath `dir` opened for reading that way: the descriptor, or -1.
int openPlainFileBeneath(const std::string& dir, const std::string& relative);
// Whether `relative` beneath `dir` is a plain file, reached that way.
bool plainFileBeneath(const std::string& dir, const std::string& relative);
// The names in the folder `relative` beneath `dir` (empty: `dir` itself), reached that way, "."
// and ".." left out; none when it cannot be read.
std::vector<std::string> namesBeneath(const std::string& dir, const std::string& relative);

// The last part of a path.
std::string fileName(const std::string& path);

}  // namespace pinfall
