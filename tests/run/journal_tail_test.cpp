// A journal read while it grows: whole lines only, a cut-short line held until its resume mark
// arrives, an ending, and files that cannot be followed.
#include "run/journal_tail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace pinfall::test {
namespace {

// Each test writes a journal into a temporary directory, opens it with JournalTail::open and calls
// readNew after every change made to the file. open judges the kind of file, while readNew judges
// its content and returns just what came since the read before it. The failures reach the test
// through `problem`, so its exact wording is checked too. The same header starts every valid
// journal here, which is why the reads can expect seed 42.
const std::string kHeader = "pinfall-journal 1 1.0.0 42 20261216T031043Z\n";

void append(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
}

// Waits up to 1000 ms for the tail's descriptor to become readable. poll returns 0 on a timeout
// and -1 on an error, and both count as no change.
bool changed(const JournalTail& tail) {
    pollfd watch{tail.changeFd(), POLLIN, 0};
    return poll(&watch, 1, 1000) == 1;
}

TEST(JournalTail, HandsOutTheRecordsOfWholeLinesAsTheyCome) {
    struct Step {
        const char* name;
        std::string appended;
        std::vector<int> keys;  // the keys the read after it hands out
        int resumes;
        std::string ending;
    };
    // The steps build on each other, so their order matters. "k 5" stays unread until "2\n"
    // completes it as key 52. "k 26" and "0" would make 260, but the next line is a torn mark, so
    // that piece is dropped and just 258 comes out, with one resume counted.
    const std::vector<Step> steps = {
        {"keys", "k 49\nk 51\n", {49, 51}, 0, ""},
        {"half a line waits", "d 0123456789abcdef\nk 5", {}, 0, ""},
        {"its end", "2\nk 27\n", {52, 27}, 0, ""},
        {"a line cut short", "k 26", {}, 0, ""},
        {"waits for its resume mark", "0", {}, 0, ""},
        {"voided by the mark", "\nr 20261216T041043Z torn\nk 258\n", {258}, 1, ""},
        {"the ending", "e exit\n", {}, 0, "exit"},
    };
    TempDir dir;
    const std::string path = dir / "current.journal";
    writeWholeFile(path, kHeader + "d 0123456789abcdef\n");
    std::string problem;
    std::optional<JournalTail> tail = JournalTail::open(path, problem);
    ASSERT_TRUE(tail) << problem;
    // This first read takes the header and the digest line, so the steps below see nothing but
    // their own text.
    const std::optional<journal::Journal> first = tail->readNew(problem);
    ASSERT_TRUE(first) << problem;
    EXPECT_EQ(first->header.seed, 42u);
    EXPECT_TRUE(first->keys.empty());
    for (const Step& step : steps) {
        append(path, step.appended);
        EXPECT_TRUE(changed(*tail)) << step.name;
        const std::optional<journal::Journal> grown = tail->readNew(problem);
        ASSERT_TRUE(grown) << step.name << ": " << problem;
        EXPECT_EQ(grown->keys, step.keys) << step.name;
        EXPECT_EQ(grown->resumes, step.resumes) << step.name;
        EXPECT_EQ(grown->ending, step.ending) << step.name;
        EXPECT_EQ(grown->header.seed, 42u) << step.name;
    }
}

// What befalls the file after the watcher began: the game that held it lets go, the file is cut
// short, or it gains a line that is no record with more after it.
TEST(JournalTail, TellsWhenThePlayerLeftOrTheFileWentWrong) {
    TempDir dir;
    const std::string path = dir / "current.journal";
    writeWholeFile(path, kHeader + "d 0123456789abcdef\nk 49\n");
    const int game = open(path.c_str(), O_RDWR | O_APPEND);
    // The lock belongs to this open of the file, so it stands apart from the descriptor of the
    // tail, and closing `game` releases it.
    ASSERT_EQ(flock(game, LOCK_EX), 0);
    std::string problem;
    std::optional<JournalTail> tail = JournalTail::open(path, problem);
    ASSERT_TRUE(tail && tail->readNew(problem)) << problem;
    EXPECT_TRUE(tail->beingPlayed());
    close(game);
    EXPECT_FALSE(tail->beingPlayed());

    append(path, "garbage\n");  // alone at the end it may be a cut-short line awaiting its mark
    ASSERT_TRUE(tail->readNew(problem)) << problem;
    append(path, "k 50\n");
    EXPECT_FALSE(tail->readNew(problem));
    EXPECT_EQ(problem, "it gained a line that is not a record");

    writeWholeFile(path, kHeader + "d 0123456789abcdef\nk 49\n");
    // The rewritten file gets a new tail, which reads it from the start.
    std::optional<JournalTail> fresh = JournalTail::open(path, problem);
    ASSERT_TRUE(fresh && fresh->readNew(problem)) << problem;
    // 10 bytes end inside the header, far before the place the tail had read to.
    ASSERT_EQ(truncate(path.c_str(), 10), 0);
    EXPECT_FALSE(fresh->readNew(problem));
    EXPECT_EQ(problem, "it was cut short to 10 bytes");
}

TEST(JournalTail, RefusesWhatCannotBeFollowed) {
    TempDir dir;
    writeWholeFile(dir / "other.txt", "not a journal\n");
    // A plain blocking open of a FIFO for reading waits until a writer comes, and none does here:
    // a tail that opened it that way would hang the test.
    mkfifo((dir / "fifo").c_str(), 0600);
    struct Case {
        std::string path;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {dir / "none.journal", "it does not exist"},
        {dir.path(), "it is a directory"},
        {dir / "fifo", "it is not a plain file"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(JournalTail::open(c.path, problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
    std::string problem;
    // A plain file opens whatever it holds; the wrong first line shows at the first read.
    std::optional<JournalTail> tail = JournalTail::open(dir / "other.txt", problem);
    ASSERT_TRUE(tail);
    EXPECT_FALSE(tail->readNew(problem));
    EXPECT_EQ(problem, "it is not a pinfall journal");
}

}  // namespace
}  // namespace pinfall::test
