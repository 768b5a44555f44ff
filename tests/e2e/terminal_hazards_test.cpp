// The game against what a real terminal can do besides sending keys: flow control, signals that
// land at any moment, output that blocks, suspending, sizes curses cannot hold, input that is not
// keys, running out of memory and a second game on the same terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "process.h"
#include "run/journal.h"
#include "support/e2e_screens.h"
#include "support/temp_dir.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "SELECT WHAT TO DO";

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

PtyOptions xtermOptions() {
    PtyOptions options;
    options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
    return options;
}

// Starts the game on a pseudo-terminal of its own and reads until the title menu shows; the pid is
// -1 when it never does.
PtyChild startAtTitle(const std::vector<std::string>& args, const PtyOptions& options) {
    PtyChild child = startOnPty(args, options);
    if (child.pid > 0 && readUntil(child.master, kTitle).find(kTitle) == std::string::npos) {
        const ChildGuard guard{child.pid};
        child.pid = -1;
    }
    return child;
}

void sendToGame(const PtyChild& child, const std::string& bytes) {
    ASSERT_EQ(write(child.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Waits until the game has read every byte sent to it, so that what follows cannot overtake them.
bool waitForInputRead(const PtyChild& child) {
    const int slave = open(ptsname(child.master), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) return false;
    const auto deadline = Clock::now() + 5s;
    int unread = 1;
    while ((ioctl(slave, FIONREAD, &unread) != 0 || unread > 0) && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    close(slave);
    return unread == 0;
}

void setSize(const PtyChild& child, int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(child.master, TIOCSWINSZ, &size);
}

// The terminal modes as the shell will find them: echo and line mode back on.
void expectShellModes(const PtyChild& child) {
    const int slave = open(ptsname(child.master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios modes{};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    close(slave);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_iflag & IXON, 0u);
}

long procStatusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

bool inSystemCall(pid_t pid, long number) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long current = -1;
    return static_cast<bool>(syscall >> current) && current == number;
}

TEST(FlowControl, CtrlSIsAnOrdinaryKeyAndTermEndsTheGameAtOnce) {
    SKIP_UNLESS_PLAIN_BUILD();
    TmuxTerminal terminal({"--seed", "31"});
    ASSERT_TRUE(terminal.waitForText(kTitle));
    terminal.sendKeys({"C-s", "1"});
    // Output frozen by Ctrl-S would never show the match.
    ASSERT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen))) << terminal.screenText();
    const pid_t pid = terminal.gamePid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    EXPECT_EQ(terminal.waitForExit(2s), 128 + SIGTERM);
    EXPECT_NE(terminal.sttyAfter().find(" ixon"), std::string::npos) << terminal.sttyAfter();
}

TEST(WaitForInput, ASignalEndsTheWaitingGameAtOnceEveryTime) {
    SKIP_UNLESS_PLAIN_BUILD();
    for (int run = 0; run < 25; ++run) {
        PtyChild child = startAtTitle({"--seed", "32"}, xtermOptions());
        ASSERT_GT(child.pid, 0);
        const ChildGuard guard{child.pid};
        kill(child.pid, run % 2 == 0 ? SIGTERM : SIGUSR1);
        const Reaped reaped = reap(child.pid, 1s);
        close(child.master);
        ASSERT_TRUE(reaped.status.has_value()) << "run " << run << ": no end within 1 s";
        EXPECT_EQ(*reaped.status, 128 + (run % 2 == 0 ? SIGTERM : SIGUSR1)) << "run " << run;
    }
}

// The terminal stops taking output (the test reads none) while the game has frames to write.
TEST(BlockedOutput, ASignalStillEndsTheGameAndGivesTheTerminalBack) {
    SKIP_UNLESS_PLAIN_BUILD();
    PtyChild child = startAtTitle({"--seed", "33"}, xtermOptions());
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    sendToGame(child, "1" + std::string(300, '\x12'));  // the match, then 300 full repaints
    const auto deadline = Clock::now() + 5s;
    while (!inSystemCall(child.pid, SYS_write) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(inSystemCall(child.pid, SYS_write)) << "the game never blocked in a write";
    kill(child.pid, SIGTERM);
    const Reaped reaped = reap(child.pid, 1s);
    ASSERT_TRUE(reaped.status.has_value()) << "still running 1 s after SIGTERM";
    EXPECT_EQ(*reaped.status, 128 + SIGTERM);
    expectShellModes(child);
    close(child.master);
}

struct SuspendCase {
    const char* name;
    int columns;
    int rows;
    const char* expected;  // a text of the right screen at that size
    bool keyActs;          // the match screen is up, so the next key opens the actions list
};

void PrintTo(const SuspendCase& c, std::ostream* os) {
    *os << c.name;
}

class SuspendAndResize : public ::testing::TestWithParam<SuspendCase> {};

TEST_P(SuspendAndResize, FgShowsTheRightScreenAtOnceAndTheNextKeyActs) {
    const SuspendCase& c = GetParam();
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(terminal.waitForText("$"));
    // Without a journal: the run each case leaves would otherwise greet the next with the offer
    // to continue it.
    terminal.typeLine(gameCommand({"--seed", "34", "--no-journal"}));
    ASSERT_TRUE(terminal.waitForText(kTitle)) << terminal.screenText();
    terminal.sendKeys({"1"});
    ASSERT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen)));

    terminal.sendKeys({"C-z"});
    ASSERT_TRUE(terminal.waitForText("Stopped")) << terminal.screenText();
    terminal.resize(70, 20);
    terminal.resize(c.columns, c.rows);
    terminal.typeLine("fg");
    EXPECT_TRUE(terminal.waitForText(c.expected)) << terminal.screenText();
    if (c.keyActs) {
        terminal.sendKeys({"3"});
        EXPECT_TRUE(terminal.waitForText("Attack Target Part")) << terminal.screenText();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SuspendAndResize,
    ::testing::Values(SuspendCase{"Larger", 130, 32, "1:Choose Body Target", true},
                      SuspendCase{"Compact", 110, 28, "STATS (you)", true},
                      SuspendCase{"StillTooSmall", 79, 23, "this one is 79x23", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct HugeSize {
    const char* name;
    int rows;
    int columns;
};

void PrintTo(const HugeSize& c, std::ostream* os) {
    *os << c.name;
}

class HugeTerminal : public ::testing::TestWithParam<HugeSize> {};

TEST_P(HugeTerminal, DuringPlayANoticeThenTheGameBack) {
    const HugeSize& c = GetParam();
    PtyChild child = startAtTitle({"--seed", "35"}, xtermOptions());
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    setSize(child, c.rows, c.columns);
    const std::string notice =
        "this one is " + std::to_string(c.columns) + "x" + std::to_string(c.rows);
    const std::string seen = readUntil(child.master, notice);
    EXPECT_NE(seen.find("at most 1000x1000; " + notice), std::string::npos) << seen;
    sendToGame(child, "2");  // dropped while the notice is up
    ASSERT_TRUE(waitForInputRead(child));
    setSize(child, 30, 120);
    ASSERT_NE(readUntil(child.master, kTitle).find(kTitle), std::string::npos);
    sendToGame(child, "2");
    EXPECT_EQ(reap(child.pid, 5s).status, 0);
    close(child.master);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HugeTerminal,
                         ::testing::Values(HugeSize{"Columns", 30, 40000},
                                           HugeSize{"Rows", 40000, 120},
                                           HugeSize{"Both", 65535, 65535}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartSize {
    const char* name;
    EnvChanges env;
    int rows;
    int columns;
    std::string sizeText;
};

void PrintTo(const StartSize& c, std::ostream* os) {
    *os << c.name;
}

class HugeAtStart : public ::testing::TestWithParam<StartSize> {};

TEST_P(HugeAtStart, RefusesWithOneLine) {
    const StartSize& c = GetParam();
    PtyOptions options = xtermOptions();
    options.env.insert(c.env.begin(), c.env.end());
    options.rows = c.rows;
    options.columns = c.columns;
    const Finished refused = runOnPty({}, options);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lineCount(refused.err), 1u) << refused.err;
    EXPECT_NE(refused.err.find("this terminal is " + c.sizeText), std::string::npos) << refused.err;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HugeAtStart,
    ::testing::Values(StartSize{"Lines", {{"LINES", "40000"}}, 30, 120, "120x40000"},
                      StartSize{"Columns", {{"COLUMNS", "32767"}}, 30, 120, "32767x30"},
                      StartSize{"Terminal", {}, 30, 40000, "40000x30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, NonBlockingStandardInputPlays) {
    PtyOptions options = xtermOptions();
    options.nonBlockingInput = true;
    PtyChild child = startAtTitle({"--seed", "36"}, options);
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    sendToGame(child, "?");
    const std::string help = readUntil(child.master, "KEYS ON THIS SCREEN");
    ASSERT_NE(help.find("KEYS ON THIS SCREEN"), std::string::npos) << help;
    sendToGame(child, "x");
    ASSERT_NE(readUntil(child.master, kTitle).find(kTitle), std::string::npos);
    sendToGame(child, "2");
    EXPECT_EQ(reap(child.pid, 5s).status, 0);
    close(child.master);
}

// Stands between two pieces of a report that reach the game apart, as after a network's delay.
const std::string kPause = "pause";

struct SequenceCase {
    const char* name;
    std::vector<std::string> bytes;  // hex, each with a "2" (32) that must not reach the game
    const char* locale;              // LC_ALL: a lone byte of C1 is a control only outside UTF-8
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class UnknownSequence : public ::testing::TestWithParam<SequenceCase> {};

// The codes of the keys the journal at `path` holds.
std::vector<int> journaledCodes(const std::string& path) {
    const journal::Parsed parsed = journal::parseJournal(test::readWholeFile(path));
    return parsed.journal ? parsed.journal->keys : std::vector<int>{};
}

TEST_P(UnknownSequence, IsDroppedWholeAtTheTitleMenu) {
    test::TempDir dir;
    TmuxTerminal terminal({"--seed", "37", "--state-dir", dir / "state"}, 120, 30,
                          {{"LC_ALL", GetParam().locale}});
    ASSERT_TRUE(terminal.waitForText(kTitle));
    std::vector<std::string> piece;
    for (const std::string& byte : GetParam().bytes) {
        if (byte != kPause) {
            piece.push_back(byte);
            continue;
        }
        terminal.sendBytes(piece);
        piece.clear();
        ASSERT_TRUE(terminal.waitForInputRead());
        std::this_thread::sleep_for(100ms);  // well beyond the 25 ms an Escape waits
    }
    terminal.sendBytes(piece);
    ASSERT_TRUE(terminal.waitForInputRead());
    // A "2" that got through would have ended the game: "1" must still start the match.
    terminal.sendKeys({"1"});
    EXPECT_TRUE(isMatchScreen(terminal.waitForScreen(isMatchScreen))) << terminal.screenText();
    // Nothing of the sequence reached the game but an Escape that came alone.
    for (const int code : journaledCodes(dir / "state/current.journal")) {
        EXPECT_TRUE(code == '1' || code == 27) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Title, UnknownSequence,
    ::testing::Values(
        SequenceCase{"BracketedPaste",
                     {"1b", "5b", "32", "30", "30", "7e", "32", "31", "32", "1b", "5b", "32", "30",
                      "31", "7e"},
                     "C.UTF-8"},
        SequenceCase{"MouseClickExtended",
                     {"1b", "5b", "3c", "30", "3b", "32", "32", "3b", "35", "4d"},
                     "C.UTF-8"},
        SequenceCase{"MouseClickOldForm", {"1b", "5b", "4d", "20", "32", "32"}, "C.UTF-8"},
        SequenceCase{"CursorPositionReport", {"1b", "5b", "32", "32", "3b", "32", "52"}, "C.UTF-8"},
        SequenceCase{"WindowTitleReport", {"1b", "5d", "6c", "32", "1b", "5c"}, "C.UTF-8"},
        SequenceCase{"EightBitReport", {"9b", "32", "32", "3b", "32", "52"}, "C"},
        SequenceCase{"EightBitReportInUtf8", {"c2", "9b", "32", "32", "3b", "32", "52"}, "C.UTF-8"},
        SequenceCase{"EightBitTitleReport", {"9d", "6c", "32", "9c"}, "C"},
        SequenceCase{"ReportSplitAfterItsEscape",
                     {"1b", kPause, "5b", "32", "32", "3b", "32", "52"},
                     "C.UTF-8"},
        SequenceCase{"EightBitReportInUtf8SplitAfterItsLead",
                     {"c2", kPause, "9b", "32", "3b", "31", "52"},
                     "C.UTF-8"},
        SequenceCase{
            "ReportSplitInside", {"1b", "5b", "32", kPause, "32", "3b", "32", "52"}, "C.UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys typed one by one, 100 ms apart, after bytes that open a sequence and never end it (or
// that only look like such an opening): no key is lost, those of the sequence's first half second
// included, and a signal ends the game at once however long the typing goes on.
struct TypingCase {
    const char* name;
    std::string opening;
    std::string locale;  // LC_ALL
    bool beforeEachKey;  // the opening comes again before every key
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingAfterAnOpening : public ::testing::TestWithParam<TypingCase> {};

constexpr int kTypedKeys = 20;

TEST_P(TypingAfterAnOpening, KeysReachTheGame) {
    const TypingCase& c = GetParam();
    test::TempDir dir;
    PtyOptions options = xtermOptions();
    options.env["LC_ALL"] = c.locale;
    PtyChild child = startAtTitle({"--seed", "49", "--state-dir", dir / "state"}, options);
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    for (int i = 0; i < kTypedKeys; ++i) {
        if (i == 0 || c.beforeEachKey) sendToGame(child, c.opening);
        sendToGame(child, "4");  // shown in the corner, nothing more, on the title menu
        readAll(child.master, 100ms);
    }
    ASSERT_TRUE(waitForInputRead(child));
    readAll(child.master, 200ms);
    const std::vector<int> codes = journaledCodes(dir / "state/current.journal");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), '4'), kTypedKeys)
        << testing::PrintToString(codes);
}

INSTANTIATE_TEST_SUITE_P(
    Title, TypingAfterAnOpening,
    ::testing::Values(TypingCase{"ControlStringNeverEnded", "\x1b]", "C.UTF-8", false},
                      TypingCase{"ControlSequenceNeverEnded", "\x1b[", "C.UTF-8", false},
                      TypingCase{"EightBitControlStringOutsideUtf8", "\x9d", "C", false},
                      TypingCase{"SingleShiftNeverEnded", "\x1bO", "C.UTF-8", false},
                      // Н and Л: their second bytes alone stand for OSC and CSI.
                      TypingCase{"LetterWithOscByteInUtf8", "\xd0\x9d", "C.UTF-8", false},
                      TypingCase{"LetterWithCsiByteInUtf8", "\xd0\x9b", "C.UTF-8", false},
                      TypingCase{"LetterBeforeEachKeyInUtf8", "\xd0\x9d", "C.UTF-8", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed again and again, 100 ms apart: a piece that opens a sequence (or, outside UTF-8, would)
// and a key.
struct EndlessTypingCase {
    const char* name;
    std::string piece;
};

void PrintTo(const EndlessTypingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndlessTyping : public ::testing::TestWithParam<EndlessTypingCase> {};

TEST_P(EndlessTyping, ASignalEndsTheGameAtOnce) {
    SKIP_UNLESS_PLAIN_BUILD();
    const std::string piece = GetParam().piece;
    PtyChild child = startOnPty({"--seed", "50", "--no-journal"}, xtermOptions());
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    readAll(child.master, 1s);  // the title menu
    std::optional<Clock::time_point> signalled;
    int waitStatus = 0;
    bool ended = false;
    for (int i = 0; i < 40 && !ended; ++i) {
        sendToGame(child, piece);
        readAll(child.master, 100ms);  // a terminal reads all the game writes
        if (i == 10) {
            kill(child.pid, SIGTERM);
            signalled = Clock::now();
        }
        ended = signalled && waitpid(child.pid, &waitStatus, WNOHANG) == child.pid;
    }
    const auto answered = Clock::now() - signalled.value_or(Clock::now());
    close(child.master);
    ASSERT_TRUE(ended) << "still running 3 s after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGTERM);
    EXPECT_LT(answered, 300ms);
}

INSTANTIATE_TEST_SUITE_P(WaitForInput, EndlessTyping,
                         ::testing::Values(EndlessTypingCase{"ControlStringOpenedAgain", "\x1b]4"},
                                           // Н: its second byte alone stands for OSC.
                                           EndlessTypingCase{"LetterWithOscByte",
                                                             "\xd0\x9d"
                                                             "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutOfMemory, ResizeBeyondTheMemoryLimitEndsWithOneLineAndTheTerminalBack) {
    SKIP_UNLESS_PLAIN_BUILD();  // the sanitizers' shadow memory needs no address-space limit
    PtyOptions options = xtermOptions();
    options.separateStderr = true;
    PtyChild child = startAtTitle({"--seed", "38"}, options);
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    // Room for a few more megabytes, not for curses' copies of a 1000x1000 screen.
    const rlim_t room = static_cast<rlim_t>(procStatusKilobytes(child.pid, "VmSize") + 4096) * 1024;
    const rlimit limit{room, room};
    ASSERT_EQ(prlimit(child.pid, RLIMIT_AS, &limit, nullptr), 0);
    setSize(child, 1000, 1000);
    const std::string err = readAll(child.errPipe);
    const std::string out = readAll(child.master, 2s);
    EXPECT_EQ(reap(child.pid, 5s).status, 1);
    EXPECT_EQ(err, "pinfall: out of memory\n");
    const std::size_t lastScreenChange = out.rfind("\x1b[?1049");
    ASSERT_NE(lastScreenChange, std::string::npos);
    EXPECT_EQ(out.substr(lastScreenChange, 8), "\x1b[?1049l") << "the main screen is not back";
    expectShellModes(child);
    close(child.master);
    close(child.errPipe);
}

TEST(TwoGames, TheSecondOnTheSameTerminalRefusesWithOneLine) {
    PtyChild first = startAtTitle({"--seed", "39"}, xtermOptions());
    ASSERT_GT(first.pid, 0);
    const ChildGuard guard{first.pid};
    const Finished second = runOnTerminal(ptsname(first.master), {"--seed", "40"});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "pinfall: another pinfall is already running on this terminal\n");
    // The first plays on and ends as usual.
    sendToGame(first, "2");
    EXPECT_EQ(reap(first.pid, 5s).status, 0);
    expectShellModes(first);
    close(first.master);
}

// Started with standard input from /dev/tty, a game names its terminal by a name all terminals
// share: the terminal itself is what two games must not share.
std::string fromDevTty(const std::vector<std::string>& args) {
    return gameCommand(args) + " </dev/tty";
}

TEST(TwoGames, OnTwoTerminalsFromDevTtyBothRun) {
    TmuxTerminal one{TmuxTerminal::InteractiveShell{}};
    TmuxTerminal other{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(one.waitForText("$"));
    ASSERT_TRUE(other.waitForText("$"));
    one.typeLine(fromDevTty({"--seed", "44", "--no-journal"}));
    ASSERT_TRUE(one.waitForText(kTitle)) << one.screenText();
    other.typeLine(fromDevTty({"--seed", "45", "--no-journal"}));
    EXPECT_TRUE(other.waitForText(kTitle)) << other.screenText();
}

TEST(TwoGames, FromDevTtyAndByTheTerminalsNameOnOneTerminalTheSecondRefuses) {
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(terminal.waitForText("$"));
    terminal.typeLine(fromDevTty({"--seed", "46", "--no-journal"}));
    ASSERT_TRUE(terminal.waitForText(kTitle)) << terminal.screenText();
    const Finished second = runOnTerminal(terminal.paneTty(), {"--seed", "47", "--no-journal"});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "pinfall: another pinfall is already running on this terminal\n");
}

TEST(CommandLine, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* option : {"--help", "--version"}) {
        const Finished finished = runWithPipes({option}, {}, "/dev/full");
        EXPECT_EQ(finished.status, 1) << option;
        EXPECT_TRUE(finished.err.starts_with("pinfall: cannot write the ")) << finished.err;
        EXPECT_EQ(lineCount(finished.err), 1u) << finished.err;
    }
}

}  // namespace
}  // namespace pinfall::e2e
