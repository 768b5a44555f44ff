// The journals pinfall 1.0.0 wrote (tests/data/journals-1.0.0) from the shell and in tmux:
// `--check` says ok, and an unfinished one resumes on the very screen 1.0.0 showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;
using test::TempDir;

const std::string kOldJournals = PINFALL_SOURCE_DIR "/tests/data/journals-1.0.0/";

struct OldCheck {
    const char* file;
    const char* keys;  // how --check begins its line
};

const OldCheck kOldChecks[] = {
    {"finished.journal", "102 keys, "},
    {"stopped-in-match.journal", "52 keys, "},
    {"stopped-on-upgrade.journal", "28 keys, "},
};

TEST(OldJournals, CheckSaysOk) {
    for (const OldCheck& old : kOldChecks) {
        SCOPED_TRACE(old.file);
        const Finished check = runWithPipes({"--replay", kOldJournals + old.file, "--check"});
        EXPECT_EQ(check.status, 0);
        EXPECT_TRUE(check.out.starts_with(old.keys)) << check.out;
        EXPECT_TRUE(check.out.ends_with(": ok\n")) << check.out;
        EXPECT_EQ(check.err, "");
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class OldJournalResume : public ::testing::TestWithParam<const char*> {};

TEST_P(OldJournalResume, ShowsTheScreenThatVersionShowed) {
    const std::string name = GetParam();
    const std::vector<std::string> shown = linesOf(readWholeFile(kOldJournals + name + ".screen"));
    ASSERT_EQ(shown.size(), 30u);
    TempDir dir;
    fs::create_directory(dir / "state");
    fs::copy_file(kOldJournals + name + ".journal", dir / "state/current.journal");

    TmuxTerminal terminal({"--state-dir", dir / "state"});
    ASSERT_TRUE(terminal.waitForText("AN UNFINISHED RUN WAS FOUND")) << terminal.screenText();
    terminal.sendKeys({"1"});
    // The corner below the mat has since gained the coach hint and the state of the run on every
    // screen; the rest is the very screen 1.0.0 showed.
    const auto withoutCorner = [](std::vector<std::string> rows) {
        for (std::size_t row = 20; row < rows.size(); ++row) {
            rows[row] = rows[row].size() > 20 ? std::string(20, ' ') + rows[row].substr(20) : "";
        }
        return rows;
    };
    const std::vector<std::string> expected = withoutCorner(shown);
    const std::vector<std::string> resumed = terminal.waitForScreen([&](const auto& rows) {
        return withoutCorner(rows) == expected && rows[21] == "Tab coach";
    });
    EXPECT_EQ(withoutCorner(resumed), expected);
    EXPECT_EQ(resumed[20], shown[20]);  // "? help"
}

INSTANTIATE_TEST_SUITE_P(Version100, OldJournalResume,
                         ::testing::Values("stopped-in-match", "stopped-on-upgrade"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace pinfall::e2e
