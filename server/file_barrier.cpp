// Landlock rulesets through the raw system calls (the C library has no wrappers for them).
#include "file_barrier.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pinfall::server {

namespace {

// Rights newer than some installed headers: truncating (version 3) and device ioctls (5), TCP
// (4), and the scopes of version 6: abstract Unix sockets and signals.
constexpr std::uint64_t kTruncate = 1ULL << 14;
constexpr std::uint64_t kIoctlDev = 1ULL << 15;
constexpr std::uint64_t kBindTcp = 1ULL << 0;
constexpr std::uint64_t kConnectTcp = 1ULL << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0;
constexpr std::uint64_t kScopeSignal = 1ULL << 1;

// The ruleset's attributes as version 6 knows them; older kernels take the first fields only.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
    std::uint64_t scoped = 0;
};

constexpr std::uint64_t kReadOnly =
    LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// The rights that may be given on a file rather than a folder.
constexpr std::uint64_t kFileRights = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                      LANDLOCK_ACCESS_FS_READ_FILE | kTruncate | kIoctlDev;
constexpr std::uint64_t kDevice =
    LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE | kTruncate | kIoctlDev;

// Every file-system right this kernel's version knows: all of them are denied unless a rule
// gives them.
std::uint64_t handledRights(int version) {
    std::uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // version 1: bits 0 to 12
    if (version >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
    if (version >= 3) rights |= kTruncate;
    if (version >= 5) rights |= kIoctlDev;
    return rights;
}

// Every file right the version knows is handled (denied unless a rule gives it); from version 4
// TCP binding and connecting too (no rule gives them); from version 6 signals and abstract Unix
// sockets are kept within the process's own domain: each child has a domain of its own, so it
// reaches neither the server nor another game.
int createRuleset(int version) {
    RulesetAttributes attr;
    attr.handledAccessFs = handledRights(version);
    std::size_t size = sizeof attr.handledAccessFs;
    if (version >= 4) {
        attr.handledAccessNet = kBindTcp | kConnectTcp;
        size += sizeof attr.handledAccessNet;
    }
    if (version >= 6) {
        attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size += sizeof attr.scoped;
    }
    return static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
}

bool addRule(int ruleset, int fd, std::uint64_t rights, std::uint64_t handled) {
    struct stat status {};
    fstat(fd, &status);
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights & handled & (S_ISDIR(status.st_mode) ? ~0ULL : kFileRights);
    rule.parent_fd = fd;
    return syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

// Gives `rights` beneath `path` (or on it, for a file). A path that does not exist is skipped.
bool allow(int ruleset, const std::string& path, std::uint64_t rights, std::uint64_t handled,
           std::string& error) {
    int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    bool added = addRule(ruleset, fd, rights, handled);
    if (!added) error = "landlock_add_rule " + path + ": " + std::strerror(errno);
    close(fd);
    return added;
}

}  // namespace

int fileBarrierVersion() {
    long version =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version > 0 ? static_cast<int>(version) : 0;
}

const std::vector<std::string>& systemReadOnlyFolders() {
    static const std::vector<std::string> folders = {"/usr", "/lib",  "/lib32", "/lib64",
                                                     "/bin", "/sbin", "/etc",   "/sys"};
    return folders;
}

int makeFileBarrier(const FileAccess& access, std::string& error) {
    int version = fileBarrierVersion();
    if (version == 0) {
        error = "this kernel has no Landlock";
        return -1;
    }
    std::uint64_t handled = handledRights(version);
    int ruleset = createRuleset(version);
    if (ruleset < 0) {
        error = std::string("landlock_create_ruleset: ") + std::strerror(errno);
        return -1;
    }
    bool ok = true;
    for (const auto& folder : systemReadOnlyFolders())
        ok = ok && allow(ruleset, folder, kReadOnly, handled, error);
    // Of /proc only the locks, by which the game knows a journal in use: not the server's or
    // another game's command line, environment or descriptors.
    ok = ok && allow(ruleset, "/proc/locks", LANDLOCK_ACCESS_FS_READ_FILE, handled, error);
    // Of the terminals only /dev/tty, the process's own whatever its number (allowTerminal
    // gives the pseudo-terminal's own name): never another player's.
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/urandom", "/dev/tty"})
        ok = ok && allow(ruleset, device, kDevice, handled, error);
    for (const auto& path : access.readOnly)
        ok = ok && allow(ruleset, path, kReadOnly, handled, error);
    for (const auto& path : access.readWrite)
        ok = ok && allow(ruleset, path, handled, handled, error);
    if (ok) return ruleset;
    close(ruleset);
    return -1;
}

bool allowTerminal(int ruleset, int terminal, std::string& error) {
    if (addRule(ruleset, terminal, kDevice, handledRights(fileBarrierVersion()))) return true;
    error = std::string("landlock_add_rule on the terminal: ") + std::strerror(errno);
    return false;
}

bool enterFileBarrier(int ruleset) {
    return syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
}

}  // namespace pinfall::server
