// A journal this build writes replays, every digest checked, with the game built by clang on
// libc++ (`make test` builds it and names it in the environment as PINFALL_LIBCXX_BINARY): the
// dice draw the same on both standard libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "support/recorded_run.h"
#include "support/temp_dir.h"

namespace pinfall::e2e {
namespace {

using test::BoutStyle;
using test::readWholeFile;
using test::RecordedRun;
using test::TempDir;

// Runs `binary --replay journal --check`; its exit status and what it printed.
std::pair<int, std::string> checkWith(const std::string& binary, const std::string& journal,
                                      const TempDir& dir) {
    const std::string out = dir / "check.out";
    const std::string command =
        "'" + binary + "' --replay '" + journal + "' --check >'" + out + "' 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(out)};
}

TEST(OtherLibrary, AJournalOfThisBuildChecksOkOnClangAndLibcxx) {
    const char* const otherBinary = std::getenv("PINFALL_LIBCXX_BINARY");
    if (otherBinary == nullptr)
        GTEST_SKIP() << "no clang/libc++ build given (make test builds one)";
    TempDir dir;
    const std::string path = dir / "run.journal";
    {
        // Matches won and lost, the upgrade screen between them: many picks and rolls.
        RecordedRun run(path, 2024);
        ASSERT_TRUE(run.playMatches(3, BoutStyle::Pin));
        ASSERT_TRUE(run.playMatches(1, BoutStyle::Passive));
        run.end("abandoned");
    }
    const auto [status, out] = checkWith(otherBinary, path, dir);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(out.ends_with(": ok\n")) << out;
    EXPECT_EQ(checkWith(PINFALL_BINARY, path, dir).second, out);
}

}  // namespace
}  // namespace pinfall::e2e
