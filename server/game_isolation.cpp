// The games' own user, their folders and the report of what keeps them apart.
#include "game_isolation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pinfall::server {

// Settles which account the games run as, gives it their folders, checks by file modes that it can
// reach a path, and words the start log's lines on isolation. The ids found by lookUpGameUser are
// of the kind handFolderTo and userMayUse take. The functions share no state, and isolationReport
// probes nothing itself: it only turns the features it is given into text.
std::optional<UserIds> lookUpGameUser(const std::string& name, std::string& error) {
    // getpwnam returns null for an unknown name as well as a failed lookup; without the reset, an
    // older errno could be shown as the reason.
    errno = 0;
    const passwd* account = getpwnam(name.c_str());
    if (account == nullptr) {
        error = "no user " + name + (errno ? std::string(": ") + std::strerror(errno) : "");
        return std::nullopt;
    }
    if (account->pw_uid == 0 || account->pw_gid == 0) {
        error = "the user " + name + " is root or in root's group";
        return std::nullopt;
    }
    return UserIds{account->pw_uid, account->pw_gid};
}

bool handFolderTo(const std::string& dir, UserIds user, std::string& error) {
    namespace fs = std::filesystem;
    struct stat status {};
    // lstat, so a link to a folder is refused too.
    if (lstat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = dir + " is not a folder";
        return false;
    }
    // The top folder's owner stands for the whole tree, which spares a walk each time.
    if (status.st_uid == user.uid && status.st_gid == user.gid) return true;
    std::error_code walkError;
    auto give = [&](const fs::path& path) {
        // lchown changes a link itself, never the file it points to.
        if (lchown(path.c_str(), user.uid, user.gid) == 0) return true;
        error = "cannot give " + path.string() + " to the games' user: " + std::strerror(errno);
        return false;
    };
    for (fs::recursive_directory_iterator it(dir, walkError), end; !walkError && it != end;
         it.increment(walkError))
        if (!give(it->path())) return false;
    if (walkError) {
        error = "cannot walk " + dir + ": " + walkError.message();
        return false;
    }
    // The top folder goes last: if the walk stops halfway, its old owner makes the next call start
    // again.
    return give(dir);
}

namespace {

// Whether the mode lets `user` do `bits` (1 run or pass through, 4 read) on this file.
bool modeAllows(const struct stat& status, UserIds user, unsigned bits) {
    // Only one class counts, owner before group before others. With mode 0750 and a matching group
    // the shift is 3, leaving 5: read and run.
    unsigned shift = status.st_uid == user.uid ? 6 : status.st_gid == user.gid ? 3 : 0;
    return ((status.st_mode >> shift) & bits) == bits;
}

}  // namespace

bool userMayUse(const std::string& path, UserIds user, bool run) {
    std::error_code error;
    // Resolves links first, so the folders checked are the real ones.
    std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    std::filesystem::path walked = "/";
    // Each folder is checked before the next part is added: for /opt/game the loop checks / and
    // /opt, and the last stat checks /opt/game.
    for (const auto& part : full.relative_path()) {
        struct stat status {};
        if (stat(walked.c_str(), &status) != 0 || !modeAllows(status, user, 1)) return false;
        walked /= part;
    }
    struct stat status {};
    // Running asks for 5, read and execute together.
    return stat(walked.c_str(), &status) == 0 && modeAllows(status, user, run ? 5 : 1);
}

std::vector<std::string> isolationReport(const IsolationFeatures& features) {
    std::vector<std::string> lines;
    const std::string landlock = "Landlock " + std::to_string(features.landlock);
    const bool otherUser = !features.gameUser.empty();
    if (otherUser)
        lines.push_back("games and viewers run as " + features.gameUser +
                        ", without the server's privileges");
    if (features.landlock == 0)
        lines.push_back("games are NOT kept to their own folders: this kernel has no Landlock" +
                        std::string(otherUser
                                        ? " (other players' terminals stay closed: root owns them)"
                                        : ", and they may open each other's terminals and read the "
                                          "server's environment"));
    else
        lines.push_back("games are kept to their own folders and terminals (" + landlock + ")");
    if (features.landlock >= 6)
        lines.push_back("games signal neither the server nor each other (" + landlock + ")");
    else
        lines.push_back(std::string("games may signal each other") +
                        (otherUser ? "" : " and the server") +
                        ", and reach abstract Unix sockets: signal scopes need Landlock 6, this "
                        "kernel has " +
                        (features.landlock ? landlock : "none"));
    // The widest protection is named first: with Landlock 5 and no filter, the TCP line is chosen.
    if (features.socketFilter)
        lines.push_back("games open no socket (seccomp)");
    else if (features.landlock >= 4)
        lines.push_back("games open no TCP connection (" + landlock +
                        ") but may send UDP: this kernel filters no system calls");
    else
        lines.push_back(
            "games may open network connections: this kernel has neither system-call "
            "filters nor Landlock network rules");
    return lines;
}

}  // namespace pinfall::server
