// The game on a troubled terminal: resized, signalled, hung up, or no terminal at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "process.h"
#include "support/e2e_screens.h"
#include "tmux_terminal.h"

namespace pinfall::e2e {
namespace {

// A word counts only with a space or the start of the text before it, so "-echo" in stty's output,
// which means echo is off, does not pass for "echo". The padding lets the first and the last word
// of the text match like those in the middle; the second search takes a word that ends a line.
bool hasWord(const std::string& text, const std::string& word) {
    return (" " + text + " ").find(" " + word + " ") != std::string::npos ||
           text.find(" " + word + "\n") != std::string::npos;
}

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1. Callers that expect
// 1 thus also require the message to end its line.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Resize, NoticeWhileTooSmallThenTheSameScreenBack) {
    TmuxTerminal terminal({"--seed", "21"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    const std::vector<std::string> before = terminal.waitForScreen(isMatchScreen);
    ASSERT_TRUE(isMatchScreen(before));

    // One column and one row below the smallest size, 80x24. The notice names both sizes, so the
    // wait for "80x24" makes sure it is drawn before the checks read it.
    terminal.resize(79, 23);
    ASSERT_TRUE(terminal.waitForText("80x24")) << terminal.screenText();
    const std::string notice = terminal.screenText();
    EXPECT_NE(notice.find("79x23"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Ctrl-C leaves; the run is kept"), std::string::npos) << notice;
    // STATS is part of the match screen: were it still there, the notice would only have been
    // drawn over the match.
    EXPECT_EQ(notice.find("STATS"), std::string::npos) << notice;

    terminal.sendKeys({"3"});  // would open the action list, but the game must not see it
    // Without this wait the new size could overtake the key, and the "3" would then be read with
    // the match back on screen and open the list.
    ASSERT_TRUE(terminal.waitForInputRead());
    terminal.resize(120, 30);
    const std::vector<std::string> after = terminal.waitForScreen(isMatchScreen);
    // Compared row by row, so leftovers of the notice or any effect of the dropped "3" show up as
    // a difference.
    EXPECT_EQ(after, before);
}

TEST(Resize, TooSmallFromTheStartThenTheTitleMenu) {
    // The width is just enough and the height one row short, so the height alone has to bring up
    // the notice.
    TmuxTerminal terminal({"--seed", "22"}, 80, 23);
    ASSERT_TRUE(
        terminal.waitForText("pinfall needs a terminal of at least 80x24; this one is 80x23"))
        << terminal.screenText();
    // No key is sent: growing the terminal must be enough to go on to the menu.
    terminal.resize(120, 30);
    EXPECT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
}

struct SignalCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores.
    const char* name;
    // Needed with a key too: the expected exit status is worked out from it, so it must be the
    // signal that the key stands for.
    int signal;
    const char* key;  // typed in the pane (Ctrl-C, Ctrl-\) rather than sent with kill; or null
};

// GoogleTest finds this by its name and the argument's namespace; without it a failing case would
// be printed as the raw bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

// The shell's terminal back: echo and line mode, the main screen, cursor shown, keypad mode off.
void expectTerminalGivenBack(TmuxTerminal& terminal) {
    // Read once and searched three times, so the three checks speak of the same moment. Call this
    // only after the game has ended, or it is the game's own modes that are read.
    const std::string stty = terminal.sttyAfter();
    EXPECT_TRUE(hasWord(stty, "echo")) << stty;
    EXPECT_TRUE(hasWord(stty, "icanon")) << stty;
    EXPECT_TRUE(hasWord(stty, "ixon")) << stty;
    const PaneModes modes = terminal.paneModes();
    EXPECT_FALSE(modes.alternateScreen);
    EXPECT_TRUE(modes.cursorVisible);
    EXPECT_FALSE(modes.keypad);
    // A wait of 0 ms is enough, as the ended game draws nothing more. Finding STATS here would
    // mean that the match was left on the shell's screen.
    EXPECT_FALSE(terminal.waitForText("STATS", 0ms)) << terminal.screenText();
}

// Ends the running match with the case's signal; the game must end with 128 + the signal. An ending
// signal (not a crash) also has the game say where the run is saved.
void endMatchBySignal(const SignalCase& c, bool saysRunSaved) {
    TmuxTerminal terminal({"--seed", "23"});
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO"));
    terminal.sendKeys({"1"});
    // The signal must land during the match, not at the menu or while the match is still being set
    // up.
    ASSERT_TRUE(terminal.waitForText("STATS"));
    // The cursor has to be hidden now, or finding it visible after the end would prove nothing.
    EXPECT_FALSE(terminal.cursorVisible());
    if (c.key != nullptr) {
        terminal.sendKeys({c.key});
    } else {
        const pid_t pid = terminal.gamePid();
        // Must come before kill: a pid of 0 would signal the test's own process group, and -1
        // every process it may signal.
        ASSERT_GT(pid, 0);
        kill(pid, c.signal);
    }
    // The way a shell reports death by a signal: SIGTERM is 15, so 143 is expected.
    EXPECT_EQ(terminal.waitForExit(), 128 + c.signal);
    expectTerminalGivenBack(terminal);
    if (saysRunSaved) {
        EXPECT_TRUE(terminal.waitForText("pinfall: the run is saved in ", 0ms))
            << terminal.screenText();
    }
}

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, EndsWithTheTerminalRestored) {
    SKIP_UNLESS_PLAIN_BUILD();
    endMatchBySignal(GetParam(), true);
}

// SIGQUIT comes twice, once typed and once sent with kill, under different names. SIGRTMIN and
// SIGRTMAX are looked up at run time in glibc, so the list cannot be made a compile-time constant.
INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(
        SignalCase{"CtrlC", SIGINT, "C-c"}, SignalCase{"CtrlBackslash", SIGQUIT, "C-\\"},
        SignalCase{"Term", SIGTERM, nullptr}, SignalCase{"HangUp", SIGHUP, nullptr},
        SignalCase{"Quit", SIGQUIT, nullptr}, SignalCase{"Pipe", SIGPIPE, nullptr},
        SignalCase{"User1", SIGUSR1, nullptr}, SignalCase{"User2", SIGUSR2, nullptr},
        SignalCase{"Alarm", SIGALRM, nullptr}, SignalCase{"CpuTimeLimit", SIGXCPU, nullptr},
        SignalCase{"FileSizeLimit", SIGXFSZ, nullptr},
        SignalCase{"VirtualAlarm", SIGVTALRM, nullptr}, SignalCase{"Profiling", SIGPROF, nullptr},
        SignalCase{"PowerFailure", SIGPWR, nullptr}, SignalCase{"BadSystemCall", SIGSYS, nullptr},
        SignalCase{"Trap", SIGTRAP, nullptr}, SignalCase{"InputOutput", SIGIO, nullptr},
        SignalCase{"StackFault", SIGSTKFLT, nullptr},
        SignalCase{"FirstRealTime", SIGRTMIN, nullptr},
        SignalCase{"LastRealTime", SIGRTMAX, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A crash: the last-resort handler gives the terminal back, then the signal ends the game.
class FatalSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FatalSignal, RestoresTheTerminalAndEndsByTheSignal) {
    SKIP_UNLESS_PLAIN_BUILD();
    // With false the message about the saved run is not looked for; its absence is not checked
    // either.
    endMatchBySignal(GetParam(), false);
}

// Sent with kill, these signals have no faulting instruction behind them. A handler that merely
// returned would let the game play on, so the expected status also shows that the signal is let
// through in the end.
INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         ::testing::Values(SignalCase{"Segv", SIGSEGV, nullptr},
                                           SignalCase{"Abort", SIGABRT, nullptr},
                                           SignalCase{"Bus", SIGBUS, nullptr},
                                           SignalCase{"FloatingPoint", SIGFPE, nullptr},
                                           SignalCase{"Illegal", SIGILL, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminal closed under the running game: it must end at once, not spin on read errors.
void expectPromptEndOnHangUp(bool blockHangUp, int expectedStatus) {
    SKIP_UNLESS_PLAIN_BUILD();
    PtyOptions options;
    options.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
    // Closing the master side makes the kernel send SIGHUP and also makes reads on the terminal
    // fail. With the signal blocked, the failing read is all that can tell the game.
    options.blockHangUp = blockHangUp;
    PtyChild child = startOnPty({"--seed", "24"}, options);
    ASSERT_GT(child.pid, 0);
    const ChildGuard guard{child.pid};
    // The menu must be up before the terminal is closed, so that the hang-up meets a game waiting
    // for keys and not one still starting.
    const std::string seen = readUntil(child.master, "SELECT WHAT TO DO");
    ASSERT_NE(seen.find("SELECT WHAT TO DO"), std::string::npos) << seen;
    close(child.master);
    const Reaped reaped = reap(child.pid, 1s);
    // Has to be an ASSERT: the next line reads the optional, which is empty when the game outlives
    // the second.
    ASSERT_TRUE(reaped.status.has_value()) << "still running after 1 s";
    EXPECT_EQ(*reaped.status, expectedStatus);
    // A game could spin on failing reads and still end within the second; the processor time it
    // used gives that away.
    EXPECT_LT(reaped.cpuSeconds, 0.2);
}

TEST(HangUp, ClosedTerminalEndsTheGameAtOnce) {
    expectPromptEndOnHangUp(false, 128 + SIGHUP);
}

TEST(HangUp, ReadErrorWithoutTheSignalEndsTheGameAtOnce) {
    // No signal ends the game here, so it leaves with the plain error status 1 instead of 129.
    expectPromptEndOnHangUp(true, 1);
}

TEST(NoTerminal, PipesInsteadOfATerminal) {
    // TERM names a usable type, so the missing terminal is the only thing to complain about.
    const Finished finished = runWithPipes({}, {{"TERM", "xterm-256color"}});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(lineCount(finished.err), 1u) << finished.err;
    EXPECT_NE(finished.err.find("terminal"), std::string::npos) << finished.err;
}

struct TermCase {
    const char* name;
    // Empty means TERM is absent from the environment, which is not the same as TERM set to "";
    // the cases below expect the same message for both.
    std::optional<std::string> term;
    std::string errorPart;
};

void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalType : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalType, UnusableTypeEndsWithOneLineAndNoOutput) {
    PtyOptions options;
    options.env = {{"TERM", GetParam().term}};
    // Unlike the test with pipes, this one gives the game a real terminal, so only its type can be
    // the reason to refuse.
    const Finished refused = runOnPty({}, options);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lineCount(refused.err), 1u) << refused.err;
    EXPECT_NE(refused.err.find(GetParam().errorPart), std::string::npos) << refused.err;
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalType,
                         ::testing::Values(TermCase{"Unknown", "unknown", "'unknown'"},
                                           TermCase{"UnknownNamesTheWaysOut", "xterm-kitty-x",
                                                    "TERM=xterm-256color, or install the "
                                                    "terminal's terminfo (packages such as "
                                                    "ncurses-term or kitty-terminfo)"},
                                           TermCase{"Unset", std::nullopt, "TERM is not set"},
                                           TermCase{"Empty", "", "TERM is not set"},
                                           TermCase{"Dumb", "dumb", "cannot move the cursor"}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no terminal here either, which alone would end the game with 1. Status 2 therefore
// shows that the arguments are judged first. "12x" checks that a number with something after it is
// refused, not read as 12.
TEST(CommandLine, BadArgumentsEndBeforeTheTerminal) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", "12x"}, std::vector<std::string>{"--colour"}}) {
        const Finished finished = runWithPipes(args);
        EXPECT_EQ(finished.status, 2) << args[0];
        EXPECT_EQ(finished.out, "") << args[0];
        EXPECT_TRUE(finished.err.starts_with("pinfall: ")) << finished.err;
        // One line of its own, then where the usage is, not the whole usage.
        EXPECT_EQ(lineCount(finished.err), 2u) << finished.err;
        EXPECT_TRUE(finished.err.ends_with("\nTry 'pinfall --help' for more information.\n"))
            << finished.err;
    }
}

TEST(CommandLine, VersionAndHelp) {
    const Finished version = runWithPipes({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("pinfall ") + PINFALL_VERSION_TEXT + "\n");
    const Finished help = runWithPipes({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: pinfall")) << help.out;
    EXPECT_EQ(help.err, "");
    // Only the output is compared: the short option must print the same text as the long one.
    EXPECT_EQ(runWithPipes({"-h"}).out, help.out);
}

// Ctrl-C ends the game by the signal itself, so a shell loop around it stops there as around any
// program; the run kept says so on standard error once the terminal is back.
TEST(CtrlC, EndsAShellLoopAtTheFirstGameAndSaysTheRunIsSaved) {
    SKIP_UNLESS_PLAIN_BUILD();
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(terminal.waitForText("$"));
    // The typed line itself holds the word "round". Running clear first wipes it, so that a later
    // "round" can only come from the loop going on.
    terminal.typeLine("clear; for i in 1 2 3; do " + gameCommand({"--seed", "26"}) +
                      "; echo round $i over; done");
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    terminal.sendKeys({"1"});
    ASSERT_TRUE(terminal.waitForText("STATS"));
    terminal.sendKeys({"C-c"});
    ASSERT_TRUE(terminal.waitForText("continues at the next start")) << terminal.screenText();
    terminal.typeLine("echo loop ended");
    ASSERT_TRUE(terminal.waitForText("loop ended")) << terminal.screenText();
    const std::string text = terminal.screenText();
    EXPECT_NE(text.find("pinfall: the run is saved in "), std::string::npos) << text;
    // An ordinary exit with status 130 would not do: bash leaves the loop only when the game has
    // really died of SIGINT.
    EXPECT_EQ(text.find("round"), std::string::npos) << text;
    EXPECT_EQ(terminal.gamePid(), 0);
    // Without a journal there is no run to continue: no line.
    terminal.typeLine("clear; " + gameCommand({"--seed", "27", "--no-journal"}));
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    terminal.sendKeys({"C-c"});
    terminal.typeLine("echo status $?");
    // The typed line shows "$?", not a number, so this text can only be the output of echo: 128 +
    // 2 for SIGINT.
    ASSERT_TRUE(terminal.waitForText("status 130")) << terminal.screenText();
    // The clear before this game removed the first game's message, so one found here would be from
    // the game without a journal.
    EXPECT_EQ(terminal.screenText().find("pinfall:"), std::string::npos) << terminal.screenText();
}

TEST(Suspend, CtrlZThenFgRedrawsTheScreenAndTheGameGoesOn) {
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(terminal.waitForText("$"));
    terminal.typeLine(gameCommand({"--seed", "25"}));
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    terminal.sendKeys({"1"});
    const std::vector<std::string> before = terminal.waitForScreen(isMatchScreen);
    ASSERT_TRUE(isMatchScreen(before));

    terminal.sendKeys({"C-z"});
    ASSERT_TRUE(terminal.waitForText("Stopped")) << terminal.screenText();
    terminal.typeLine("fg");
    // Waits for all rows to be equal, not just for a match screen: a half-finished redraw, or the
    // shell's "Stopped" and "fg" left in some row, must not pass.
    EXPECT_EQ(terminal.waitForScreen([&](const auto& rows) { return rows == before; }), before);

    // A right picture does not prove that keys work again; the list opening shows that they reach
    // the game one by one, without Enter.
    terminal.sendKeys({"3"});
    EXPECT_TRUE(terminal.waitForText("Attack Target Part")) << terminal.screenText();
}

}  // namespace
}  // namespace pinfall::e2e

namespace pinfall::e2e {
namespace {

// `make run` ended with Ctrl-C: the game gives the terminal back and make adds no line of its own.
// The game is already built: make is told to take the build as done.
TEST(MakeRun, CtrlCEndsItWithoutALineFromMake) {
    TmuxTerminal terminal{TmuxTerminal::InteractiveShell{}};
    ASSERT_TRUE(terminal.waitForText("$"));
    const std::string binary = PINFALL_BINARY;
    // Cuts the path at its last slash: "/b/out/pinfall" gives "/b/out". PINFALL_BINARY must hold a
    // slash, or the whole name would be passed as the directory.
    const std::string buildDir = binary.substr(0, binary.rfind('/'));
    // A make that runs this test must not hand its job server to the make typed here.
    terminal.typeLine("clear; unset MAKEFLAGS MFLAGS MAKELEVEL; make -s -C " PINFALL_SOURCE_DIR
                      " -o build run BUILD_DIR=" +
                      buildDir);
    ASSERT_TRUE(terminal.waitForText("SELECT WHAT TO DO")) << terminal.screenText();
    terminal.sendKeys({"C-c"});
    // Wait for the menu to go before typing, or the next line could be read by the game as keys
    // instead of by the shell.
    ASSERT_TRUE(terminal
                    .waitForScreen([](const auto& rows) {
                        return std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
                            return row.find("SELECT WHAT TO DO") != std::string::npos;
                        });
                    })
                    .size() > 0);
    terminal.typeLine("echo ended $?");
    // make has to pass the interrupt on as well: 130 is what the shell sees of make, not of the
    // game directly.
    ASSERT_TRUE(terminal.waitForText("ended 130")) << terminal.screenText();
    const std::string text = terminal.screenText();
    // The first "make" must be the typed command, if that is still on screen; with neither found,
    // both sides are npos and equal. A line such as "make: *** [run] Error 130" would be found on
    // the left only, or ahead of the command's place, and fail.
    EXPECT_EQ(text.find("make"), text.rfind("make -s")) << text;
    // These three cover the usual forms of make's complaint, also when it names itself in another
    // way than "make".
    EXPECT_EQ(text.find("***"), std::string::npos) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Interrupt"), std::string::npos) << text;
}

}  // namespace
}  // namespace pinfall::e2e
