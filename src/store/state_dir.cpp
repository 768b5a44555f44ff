// The state directory on disk.
#include "store/state_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pinfall {
namespace {

// HOME counts only as an absolute path; otherwise the password entry of the real user id decides,
// and without one the text stays empty.
std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::string defaultStateDir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The base directory specification ignores a relative path.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/pinfall";
    const std::string home = homeDir();
    return home.empty() ? "" : home + "/.local/state/pinfall";
}

std::string makeStateDir(const std::string& dir) {
    if (dir.empty()) return "no home directory is known";
    // The search starts at 1 to pass over a leading slash. For "/a/b" it creates "/a", then finds
    // no further slash, so substr takes the whole "/a/b" and the loop ends.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        // EEXIST also comes back for a plain file of that name, which is why the finished path is
        // checked with stat afterwards.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot create " + part + ": " + std::strerror(errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return dir + " is not a directory";
    // Creating a file in a directory takes both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in " + dir + ": " + std::strerror(errno);
    }
    return "";
}

}  // namespace pinfall
