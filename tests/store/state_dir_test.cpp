// Where the state directory is, and that it is created private.
#include "store/state_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

TEST(StateDir, FollowsXdgStateHomeThenHome) {
    // A null argument unsets its variable, so a case can tell a missing value from an odd one.
    const auto withEnv = [](const char* xdg, const char* home) {
        xdg ? setenv("XDG_STATE_HOME", xdg, 1) : unsetenv("XDG_STATE_HOME");
        home ? setenv("HOME", home, 1) : unsetenv("HOME");
        return defaultStateDir();
    };
    // The values are copied into strings because later setenv calls may invalidate what getenv
    // returned.
    const std::string savedXdg = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    EXPECT_EQ(withEnv("/x/state", "/home/p"), "/x/state/pinfall");
    // A relative XDG_STATE_HOME is passed over as if unset, so the path comes from HOME.
    EXPECT_EQ(withEnv("relative", "/home/p"), "/home/p/.local/state/pinfall");
    EXPECT_EQ(withEnv(nullptr, "/home/p"), "/home/p/.local/state/pinfall");
    withEnv(savedXdg.empty() ? nullptr : savedXdg.c_str(),
            savedHome.empty() ? nullptr : savedHome.c_str());
}

TEST(StateDir, IsCreatedPrivate) {
    TempDir dir;
    // Neither a nor b exists yet, so the parents have to be made too.
    ASSERT_EQ(makeStateDir(dir / "a/b/pinfall"), "");
    struct stat info {};
    ASSERT_EQ(stat((dir / "a/b/pinfall").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace pinfall::test
