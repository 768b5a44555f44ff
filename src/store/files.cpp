// The file-system calls of the game.
#include "store/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pinfall {
namespace {

// Wraps the system calls for files, folders and locks, turning their results into optionals,
// flags, descriptors or error numbers. Openers check the kind of file on the descriptor they got,
// and readers then go through readSome, which hides interrupted reads. Creating and moving are
// built so that an existing name is not replaced. Locks are taken with flock and looked up in
// /proc/locks by device and inode. Nothing is shared between calls except the process's
// descriptors, and a descriptor returned to the caller is the caller's to close.
FileFacts factsFrom(const struct stat& info) {
    FileFacts facts;
    facts.plain = S_ISREG(info.st_mode);
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.modified = info.st_mtime;
    facts.device = info.st_dev;
    facts.inode = info.st_ino;
    facts.owner = info.st_uid;
    return facts;
}

// The whole of the file open at `fd`, or nothing past `mostBytes`; closes it.
std::optional<std::string> readWholeAndClose(int fd, std::size_t mostBytes) {
    // One byte more than the limit is asked for, so a file that is too long shows itself: with a
    // limit of 10, an 11-byte file fills the buffer and is refused, and a 10-byte file is returned
    // whole.
    std::string text(mostBytes + 1, '\0');
    std::size_t done = 0;
    for (std::ptrdiff_t got;
         done < text.size() && (got = readSome(fd, text.data() + done, text.size() - done)) > 0;) {
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    if (done > mostBytes) return std::nullopt;
    text.resize(done);
    return text;
}

// One line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", the device in hex.
// A lock that waits for another has "->" after its number and holds nothing.
std::optional<long> holderIn(const std::string& line, const struct stat& file) {
    std::istringstream fields(line);
    std::string number, type, kind, mode, fileId;
    long pid = 0;
    if (!(fields >> number >> type) || type == "->") return std::nullopt;
    // A lock without a single owning process is listed with a pid of -1, which names nobody.
    if (!(fields >> kind >> mode >> pid >> fileId) || pid <= 0) return std::nullopt;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long inode = 0;
    // The device parts are hexadecimal and the inode is decimal: "08:01:5678" is major 8, minor 1,
    // inode 5678.
    if (std::sscanf(fileId.c_str(), "%x:%x:%lu", &deviceMajor, &deviceMinor, &inode) != 3) {
        return std::nullopt;
    }
    const bool same = deviceMajor == major(file.st_dev) && deviceMinor == minor(file.st_dev) &&
                      inode == file.st_ino;
    return same ? std::optional<long>(pid) : std::nullopt;
}

}  // namespace

// Has to run before the program opens other files. With descriptor 1 closed, the next file opened
// could become standard output, and printed text would land in it.
void holdClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // EBADF is the sign of a closed descriptor; one that is open is left alone.
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // Open the descriptors in order: the lowest free number is the one that is closed.
        const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (held >= 0 && held != fd) close(held);
    }
}

// Follows a symbolic link and describes what it points to.
std::optional<FileFacts> factsOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return factsFrom(info);
}

// Describes a symbolic link itself, so its plain flag is false even when the link leads to a plain
// file.
std::optional<FileFacts> factsOfLink(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return std::nullopt;
    return factsFrom(info);
}

// Describes the file behind the descriptor, which stays the same when its path is renamed or taken
// by another file.
std::optional<FileFacts> factsOfOpen(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return std::nullopt;
    return factsFrom(info);
}

// The names come in the order of the folder, unsorted and with "." and ".." among them. A folder
// that cannot be opened gives an empty list; unreadableFolder tells why.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
    closedir(listing);
    return names;
}

std::string unreadableFolder(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return std::strerror(errno);
    closedir(listing);
    return "";
}

bool makePrivateDir(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat info {};
    // An existing folder, or a link to one, counts as success and keeps the permissions it has.
    // Any other thing under that name is a failure.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Does not create a missing file, and refuses a symbolic link as the last name. It opens for
// reading too, so a journal can be replayed and continued through one descriptor; each write goes
// to the end wherever reading has left the offset.
int openToAppend(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
}

// The pattern needs six X just before the suffix and is overwritten with the name chosen:
// ".current-XXXXXX.new" goes with a suffix length of 4.
int createUniqueFile(std::string& pattern, int suffixLength) {
    return mkostemps(pattern.data(), suffixLength, O_APPEND | O_CLOEXEC);
}

// Returns at once when another open of the file holds the lock. The lock belongs to this open file
// and ends when its last descriptor is closed, which includes the end of the process.
bool tryLock(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Returns 0 or an error number. A write may take only part of the data: of 100 bytes it may take
// 60, and the loop goes on with the other 40. After an error, the part already written stays in
// the file.
int appendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk to keep the loop
        // from running forever.
        if (written <= 0) return written < 0 ? errno : ENOSPC;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// appendAll only hands the data to the system; this waits until it has reached the storage device.
int syncData(int fd) {
    return fdatasync(fd) == 0 ? 0 : errno;
}

bool rewindFile(int fd) {
    return lseek(fd, 0, SEEK_SET) == 0;
}

void closeFile(int fd) {
    close(fd);
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

// rename(2) that fails with EEXIST rather than replace what is at `to`.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean that the flag is not supported. EEXIST and the rest go back to
    // the caller through errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // The file has both names for a moment, so stopping here leaves an extra name and loses no
    // data.
    unlink(from.c_str());
    return true;
}

// Returns the name the file got, or an empty string. If "x" and "x-1" are taken it becomes "x-2";
// the last name tried is "x-999".
std::string moveWithoutReplacing(const std::string& from, const std::string& to) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = attempt == 0 ? to : to + "-" + std::to_string(attempt);
        if (renameWithoutReplacing(from, target)) return target;
        // Another number helps only against a taken name; other errors would come back on each
        // attempt.
        if (errno != EEXIST) return "";
    }
    return "";
}

// The text goes into a file of its own first, which then gets the name only when no file has it.
bool createWholeFile(const std::string& path, const std::string& text) {
    // The process id keeps two games that write the same path from sharing a scratch file.
    const std::string scratch = path + ".new-" + std::to_string(getpid());
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure, so a partial text does not get the final name.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = close(fd) == 0;
    const bool named = written && closed && link(scratch.c_str(), path.c_str()) == 0;
    // Runs on success as well: the link has given the file its final name by then, and only the
    // scratch name goes away.
    unlink(scratch.c_str());
    return named;
}

// Tells whether the path still leads to the file that was opened, since it can be moved or
// replaced between opening and locking. A symbolic link put in its place does not match, because
// lstat looks at the link itself.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::optional<long> lockHolder(int fd) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return std::nullopt;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (const std::optional<long> pid = holderIn(line, file)) return pid;
    }
    return std::nullopt;
}

// Takes the device and inode from a stat, so the file need not be opened.
bool lockHeldOn(unsigned long long device, unsigned long long inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; waiters start with "->".
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, where;
        words >> number >> kind >> mode >> access >> pid >> where;
        if (kind == "->") continue;
        unsigned int major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        // The two numbers are joined into one device number: "08:01" becomes makedev(8, 1),
        // comparable with st_dev.
        if (node == inode && makedev(major, minor) == device) return true;
    }
    return false;
}

// Falls back to the number as text when the user has no entry. The name is copied out, because
// getpwuid reuses its storage.
std::string userName(unsigned uid) {
    const passwd* entry = getpwuid(uid);
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(uid);
}

bool isPlainFile(int fd, std::string& problem) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return true;
    problem = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a plain file";
    return false;
}

int openPlainFile(const std::string& path, std::string& problem) {
    // Without O_NONBLOCK the opening of a FIFO would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = errno == ENOENT
                      ? "it does not exist"
                      : std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return -1;
    }
    // The kind is checked on the open descriptor and not on the path, so the file checked is the
    // file that will be read.
    if (isPlainFile(fd, problem)) return fd;
    close(fd);
    return -1;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t mostBytes) {
    std::string problem;
    const int fd = openPlainFile(path, problem);
    if (fd < 0) return std::nullopt;
    return readWholeAndClose(fd, mostBytes);
}

// Returns the bytes read, 0 at the end of the file or -1 on an error. It may return fewer than
// asked for, so callers that want everything must loop.
std::ptrdiff_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

namespace {

// Opens `relative` beneath the folder `dir` one name at a time, never following a symbolic link:
// the folders on the way as folders, the last name with `lastFlags`. -1 when a name is empty, "."
// or "..", a link, missing or not what it should be.
int openBeneath(const std::string& dir, const std::string& relative, int lastFlags) {
    int at = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (at >= 0) {
        const std::size_t slash = relative.find('/', start);
        // For "a/b" the first round opens "a" and moves start to 2, and the second finds no slash
        // and takes "b". A trailing slash, as in "a/", leaves an empty name and is refused.
        const std::string name = relative.substr(start, slash - start);
        if (name.empty() || name == "." || name == "..") break;
        const bool last = slash == std::string::npos;
        const int next =
            openat(at, name.c_str(),
                   O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | (last ? lastFlags : O_RDONLY | O_DIRECTORY));
        // Each folder is closed once the next name has been opened from it, so only one descriptor
        // is held between rounds.
        close(at);
        if (last) return next;
        at = next;
        start = slash + 1;
    }
    // Reached with an open folder only after a refused name; a failed open has left -1 here.
    if (at >= 0) close(at);
    return -1;
}

}  // namespace

// Without O_NONBLOCK the opening of a FIFO would wait for a writer.
int openPlainFileBeneath(const std::string& dir, const std::string& relative) {
    const int fd = openBeneath(dir, relative, O_RDONLY | O_NONBLOCK);
    std::string problem;
    if (fd < 0 || isPlainFile(fd, problem)) return fd;
    close(fd);
    return -1;
}

std::optional<std::string> readPlainFileBeneath(const std::string& dir, const std::string& relative,
                                                std::size_t mostBytes) {
    const int fd = openPlainFileBeneath(dir, relative);
    if (fd < 0) return std::nullopt;
    return readWholeAndClose(fd, mostBytes);
}

bool plainFileBeneath(const std::string& dir, const std::string& relative) {
    const int fd = openPlainFileBeneath(dir, relative);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

std::vector<std::string> namesBeneath(const std::string& dir, const std::string& relative) {
    std::vector<std::string> names;
    // openBeneath refuses an empty name, so the folder itself is opened directly when relative is
    // empty.
    const int fd = relative.empty() ? open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                    : openBeneath(dir, relative, O_RDONLY | O_DIRECTORY);
    DIR* listing = fd < 0 ? nullptr : fdopendir(fd);
    if (listing == nullptr) {
        // fdopendir takes over the descriptor only when it succeeds. After that, closedir closes
        // it, and closing it here as well would be wrong.
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

// Gives the part after the last slash: "runs/a.journal" becomes "a.journal", and a path that ends
// in a slash gives an empty name.
std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pinfall
