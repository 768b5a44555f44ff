// The state directory on disk.
#include "store/state_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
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

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// One line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", the device in hex.
// A lock that waits for another has "->" after its number and holds nothing.
std::optional<long> holderIn(const std::string& line, const struct stat& file) {
    std::istringstream fields(line);
    std::string number, type, kind, mode, fileId;
    long pid = 0;
    if (!(fields >> number >> type) || type == "->") return std::nullopt;
    if (!(fields >> kind >> mode >> pid >> fileId) || pid <= 0) return std::nullopt;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long inode = 0;
    if (std::sscanf(fileId.c_str(), "%x:%x:%lu", &deviceMajor, &deviceMinor, &inode) != 3) {
        return std::nullopt;
    }
    const bool same = deviceMajor == major(file.st_dev) && deviceMinor == minor(file.st_dev) &&
                      inode == file.st_ino;
    return same ? std::optional<long>(pid) : std::nullopt;
}

}  // namespace

// rename(2) that fails with EEXIST rather than replace what is at `to`.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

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

std::string defaultStateDir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The base directory specification ignores a relative path.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/pinfall";
    const std::string home = homeDir();
    return home.empty() ? "" : home + "/.local/state/pinfall";
}

std::string makeStateDir(const std::string& dir) {
    if (dir.empty()) return "no home directory is known";
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot create " + part + ": " + std::strerror(errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return dir + " is not a directory";
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in " + dir + ": " + std::strerror(errno);
    }
    return "";
}

std::string moveWithoutReplacing(const std::string& from, const std::string& to) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = attempt == 0 ? to : to + "-" + std::to_string(attempt);
        if (renameWithoutReplacing(from, target)) return target;
        if (errno != EEXIST) return "";
    }
    return "";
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
    if (isPlainFile(fd, problem)) return fd;
    close(fd);
    return -1;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t mostBytes) {
    std::string problem;
    const int fd = openPlainFile(path, problem);
    if (fd < 0) return std::nullopt;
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

std::ptrdiff_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pinfall
