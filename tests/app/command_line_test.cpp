// The command line parser over a table of good and bad arguments.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pinfall::app {
namespace {

using Action = CommandLine::Action;

// A row holds the arguments without the program's own name, and what the parser must make of them.
// The seed is compared in every row, failing ones included, while the error text is read for Fail
// alone, so the other rows leave it empty.
struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<std::uint32_t> seed;
    // A Fail row needs some text here: an empty string is found at position 0 of any error, so the
    // search would pass whatever the parser said.
    std::string errorPart;  // a piece of the error line, for Fail
};

// GoogleTest finds this function through the namespace of Case and calls it to print a row,
// instead of dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "pinfall";
    // The quotes keep an empty or blank argument visible: the row {"--seed", ""} prints as pinfall
    // '--seed' ''.
    for (const std::string& arg : c.args) *os << " '" << arg << "'";
}

// The fixture adds nothing of its own; it only sets Case as the type GetParam returns. Each row
// runs as a separate test, so one failing row does not stop the rest.
class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    const Case& c = GetParam();
    const CommandLine line = parseCommandLine(c.args);
    // Options can decide the action together: --replay a.journal gives Replay, and with --check it
    // gives Check, whichever of the two comes first.
    EXPECT_EQ(line.action, c.action);
    // Checked for Fail as well: "12x" must leave no seed at all, not the 12 that could be read
    // before the x.
    EXPECT_EQ(line.seed, c.seed);
    if (c.action == Action::Fail) {
        EXPECT_NE(line.error.find(c.errorPart), std::string::npos) << line.error;
        EXPECT_TRUE(line.error.starts_with("pinfall: "));
        // The error must stay on one line even when it quotes an argument with a line feed in it:
        // "a\nb" has to come back with the four characters \x0a in place of the break.
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    } else {
        EXPECT_TRUE(line.error.empty());
    }
}

// The seed rows sit on the edges of 32 bits: 4294967295 is the largest value that fits and
// 4294967296 is refused. A repeated --seed keeps the last value. A first "--" ends the options and
// is dropped, so a "--help" or a second "--" after it is a plain argument and refused. In quoted
// arguments control bytes and bytes that are not UTF-8 turn into \x escapes, well-formed letters
// stay, and a backslash is doubled so that it cannot pass for an escape. One literal is split
// before 2J because the hex escape would otherwise take in the 2.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        Case{{}, Action::Play, std::nullopt, ""}, Case{{"--seed", "0"}, Action::Play, 0u, ""},
        Case{{"--seed", "4294967295"}, Action::Play, 4294967295u, ""},
        Case{{"--seed", "17"}, Action::Play, 17u, ""}, Case{{"--seed=42"}, Action::Play, 42u, ""},
        Case{{"--seed", "1", "--seed", "2"}, Action::Play, 2u, ""},
        Case{{"--help"}, Action::Help, std::nullopt, ""},
        Case{{"-h"}, Action::Help, std::nullopt, ""},
        Case{{"--no-journal", "-h"}, Action::Help, std::nullopt, ""},
        Case{{"--version"}, Action::Version, std::nullopt, ""},
        Case{{"--seed", "-1"}, Action::Fail, std::nullopt, "'-1'"},
        Case{{"--seed", "4294967296"}, Action::Fail, std::nullopt, "'4294967296'"},
        Case{{"--seed", "abc"}, Action::Fail, std::nullopt, "'abc'"},
        Case{{"--seed", "12x"}, Action::Fail, std::nullopt, "'12x'"},
        Case{{"--seed", "+5"}, Action::Fail, std::nullopt, "'+5'"},
        Case{{"--seed", " 5"}, Action::Fail, std::nullopt, "' 5'"},
        Case{{"--seed", ""}, Action::Fail, std::nullopt, "bad seed"},
        Case{{"--seed="}, Action::Fail, std::nullopt, "bad seed"},
        Case{{"--seed"}, Action::Fail, std::nullopt, "--seed needs a value"},
        Case{{"--fast"}, Action::Fail, std::nullopt, "unknown option '--fast'"},
        Case{{"-s", "3"}, Action::Fail, std::nullopt, "unknown option '-s'"},
        Case{{"7"}, Action::Fail, std::nullopt, "unexpected argument '7'"},
        Case{{"--"}, Action::Play, std::nullopt, ""},
        Case{{"--seed", "5", "--"}, Action::Play, 5u, ""},
        Case{{"--", "--help"}, Action::Fail, std::nullopt, "unexpected argument '--help'"},
        Case{{"--", "--"}, Action::Fail, std::nullopt, "unexpected argument '--'"},
        Case{{"--\x1b[2J"}, Action::Fail, std::nullopt, "unknown option '--\\x1b[2J'"},
        Case{{"a\nb\tc\x7f"},
             Action::Fail,
             std::nullopt,
             "unexpected argument 'a\\x0ab\\x09c\\x7f'"},
        Case{{"--seed",
              "1\xc2\x9b"
              "2J"},
             Action::Fail,
             std::nullopt,
             "bad seed '1\\xc2\\x9b2J'"},
        Case{{"x\x9by"}, Action::Fail, std::nullopt, "'x\\x9by'"},
        Case{{"caf\xc3\xa9\\"}, Action::Fail, std::nullopt, "'caf\xc3\xa9\\\\'"},
        Case{{"--replay", "a.journal"}, Action::Replay, std::nullopt, ""},
        Case{{"--replay=a.journal", "--check"}, Action::Check, std::nullopt, ""},
        Case{{"--check", "--replay", "a.journal"}, Action::Check, std::nullopt, ""},
        Case{{"--records"}, Action::Records, std::nullopt, ""},
        Case{{"--records", "--state-dir", "/s"}, Action::Records, std::nullopt, ""},
        Case{{"--replay"}, Action::Fail, std::nullopt, "--replay needs a value"},
        Case{{"--replay="}, Action::Fail, std::nullopt, "--replay needs a journal"},
        Case{{"--check"}, Action::Fail, std::nullopt, "--check needs --replay"},
        Case{{"--records", "--replay", "a"},
             Action::Fail,
             std::nullopt,
             "--records goes with neither"},
        Case{{"--replay", "a", "--screen", "end"}, Action::Screen, std::nullopt, ""},
        Case{{"--replay", "a", "--screen=0"}, Action::Screen, std::nullopt, ""},
        Case{{"--replay", "a", "--screen", "-1"}, Action::Fail, std::nullopt, "'-1'"},
        Case{{"--replay", "a", "--screen", "last"}, Action::Fail, std::nullopt, "'last'"},
        Case{{"--screen", "3"}, Action::Fail, std::nullopt, "--screen needs --replay"},
        Case{{"--replay", "a", "--export-cast", "o"}, Action::ExportCast, std::nullopt, ""},
        Case{{"--replay", "a", "--export-cast", "o", "--size", "160x40"},
             Action::ExportCast,
             std::nullopt,
             ""},
        Case{{"--replay", "a", "--export-cast", "o", "--size", "80x24"},
             Action::ExportCast,
             std::nullopt,
             ""},
        Case{{"--replay", "a", "--screen", "end", "--size", "100x30"},
             Action::Screen,
             std::nullopt,
             ""},
        Case{{"--replay", "a", "--export-cast", "o", "--size", "79x24"},
             Action::Fail,
             std::nullopt,
             "from 80x24 to 1000x1000, not '79x24'"},
        Case{{"--replay", "a", "--screen", "3", "--size", "80x23"},
             Action::Fail,
             std::nullopt,
             "'80x23'"},
        Case{{"--replay", "a", "--export-cast", "o", "--size", "120"},
             Action::Fail,
             std::nullopt,
             "'120'"},
        Case{{"--replay", "a", "--size", "120x30"},
             Action::Fail,
             std::nullopt,
             "--size goes with --export-cast or --screen"},
        Case{{"--replay", "a", "--export-cast", ""},
             Action::Fail,
             std::nullopt,
             "--export-cast needs a value"},
        Case{{"--replay", "a", "--check", "--screen", "1"},
             Action::Fail,
             std::nullopt,
             "only one of"},
        Case{{"--replay", "a", "--follow", "--export-cast", "o"},
             Action::Fail,
             std::nullopt,
             "only one of"},
        Case{{"--replay", "a", "--play", "--pace", "50", "--exit-at-end", "--follow"},
             Action::Replay,
             std::nullopt,
             ""},
        Case{{"--replay", "a", "--pace", "0"}, Action::Fail, std::nullopt, "'0'"},
        Case{{"--replay", "a", "--pace", "51"}, Action::Fail, std::nullopt, "'51'"},
        Case{{"--play"}, Action::Fail, std::nullopt, "--play needs --replay"},
        Case{{"--follow"}, Action::Fail, std::nullopt, "--follow needs --replay"},
        Case{{"--watch"}, Action::Watch, std::nullopt, ""},
        Case{{"--watch", "--state-dir", "/s"}, Action::Watch, std::nullopt, ""},
        Case{{"--watch", "--replay", "a"}, Action::Fail, std::nullopt, "--watch goes without"}));

// The table above checks only action, seed and error, so the values the replay options carry are
// checked here.
TEST(CommandLine, ReplayOptionsKeepTheirValues) {
    const CommandLine screen = parseCommandLine({"--replay", "j", "--screen", "42"});
    EXPECT_EQ(screen.screenAfterKey, std::optional<std::size_t>(42));
    // "end" leaves the key number empty, so an empty value here does not mean that --screen was
    // not given; the action Screen tells that.
    EXPECT_FALSE(parseCommandLine({"--replay", "j", "--screen", "end"}).screenAfterKey);
    const CommandLine cast = parseCommandLine(
        {"--replay", "j", "--export-cast", "o.cast", "--size=200x50", "--pace=20"});
    EXPECT_EQ(cast.castFile, "o.cast");
    // The size reads columns first: 200x50 is 200 columns by 50 rows.
    EXPECT_EQ(cast.columns, 200);
    EXPECT_EQ(cast.rows, 50);
    EXPECT_EQ(cast.pace, std::optional<int>(20));
    const CommandLine play =
        parseCommandLine({"--replay", "j", "--play", "--exit-at-end", "--follow"});
    // The three flags stand together in one command line and none clears another.
    EXPECT_TRUE(play.playAtOnce && play.exitAtEnd && play.follow);
}

TEST(CommandLine, ReplayKeepsItsFile) {
    // The blank in the path must survive: the arguments arrive already split, so the parser has no
    // reason to cut one at a blank.
    EXPECT_EQ(parseCommandLine({"--replay", "runs/a b.journal", "--check"}).journalFile,
              "runs/a b.journal");
}

TEST(CommandLineJournal, StateDirectoryAndNoJournal) {
    // Both ways of giving a value are mixed on purpose, a separate argument for the directory and
    // an equals sign for the seed.
    const CommandLine both = parseCommandLine({"--state-dir", "/s", "--no-journal", "--seed=3"});
    EXPECT_EQ(both.action, Action::Play);
    EXPECT_EQ(both.stateDir, std::optional<std::string>("/s"));
    EXPECT_TRUE(both.noJournal);
    EXPECT_EQ(both.seed, std::optional<std::uint32_t>(3));
    // A relative directory is handed on as written, not turned into an absolute path.
    EXPECT_EQ(parseCommandLine({"--state-dir=rel/dir"}).stateDir,
              std::optional<std::string>("rel/dir"));
    const CommandLine plain = parseCommandLine({});
    // Without the option the directory stays empty instead of holding a default, so the caller can
    // tell that none was asked for.
    EXPECT_FALSE(plain.stateDir);
    EXPECT_FALSE(plain.noJournal);
    // Three ways to give no directory: no argument after the option, nothing after the equals
    // sign, and an empty argument. The first element spells out its type because the type of the
    // list is deduced from it; bare braces alone would not compile.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--state-dir"}, {"--state-dir="}, {"--state-dir", ""}}) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, Action::Fail);
        // The compared text stops after "needs a", so the end of the sentence may differ between
        // the three forms.
        EXPECT_TRUE(line.error.starts_with("pinfall: --state-dir needs a")) << line.error;
    }
}

TEST(CommandLine, TheOpponentOfANewRun) {
    // No option means the classic opponent; the field holds a plain value, so classic given by
    // name looks the same as the default.
    EXPECT_EQ(parseCommandLine({}).opponent, Opponent::Classic);
    EXPECT_EQ(parseCommandLine({"--opponent", "strong"}).opponent, Opponent::Strong);
    EXPECT_EQ(parseCommandLine({"--opponent=classic", "--seed", "3"}).opponent, Opponent::Classic);
    // These rows give the whole error line, not a piece of it as in Case. The names are matched by
    // case, so 'Strong' is refused, and a valid name is still refused next to --replay or --watch.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--opponent", "Strong"}, "pinfall: --opponent takes strong or classic, not 'Strong'"},
        {{"--opponent"}, "pinfall: --opponent needs a value"},
        {{"--opponent", "strong", "--replay", "a.journal"},
         "pinfall: --opponent goes with a new run only"},
        {{"--watch", "--opponent", "strong"}, "pinfall: --opponent goes with a new run only"},
    };
    for (const auto& c : refused) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, Action::Fail);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLineText, VersionAndUsage) {
    // Making the first piece a std::string lets each + join text; two bare literals cannot be
    // added.
    EXPECT_EQ(versionText(), std::string("pinfall ") + PINFALL_VERSION + "\n");
    EXPECT_TRUE(usageText().starts_with("usage: pinfall [--seed N]"));
    for (const char* example :
         {"  pinfall --records\n", "  pinfall --replay bug.journal --check\n"}) {
        // The two leading blanks and the line feed belong to the search, so an example passes only
        // if its line ends right there, with no further options.
        EXPECT_NE(usageText().find(example), std::string::npos) << example;
    }
    // The usage fits a terminal of 80 columns.
    std::istringstream lines(usageText());
    // getline drops the line feed, so the 80 counts the text of the line alone.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace pinfall::app
