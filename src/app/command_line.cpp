// Parsing of the command line.
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <utility>

#include "ui/terminal/shown_text.h"
#include "ui/terminal/windows.h"

namespace pinfall::app {
namespace {

// Turns the argument words into one CommandLine whose action says what to run, or Fail with an
// error text. parseCommandLine walks the words once: flags set booleans through pointers, most
// values are kept as text in Asked, and the seed is converted on the spot. withCommand then checks
// which options go together, has readValues convert the numbers and picks the action. Helpers
// report an error as a returned string, empty when all went well, and the first error found ends
// the parse.
std::optional<std::uint32_t> parseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no sign for unsigned types and reports values above 4294967295.
    const auto [end, error] = std::from_chars(first, last, value);
    // Text left over counts as an error: "42x" converts to 42 but stops at the x, so end differs
    // from last. 4294967296 is refused through error.
    if (text.empty() || error != std::errc{} || end != last) return std::nullopt;
    return value;
}

CommandLine failure(std::string error) {
    // Starts from a fresh CommandLine, so nothing read before the error reaches the caller.
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.error = "pinfall: " + std::move(error);
    return line;
}

// The value of `name` given as "name VALUE" or "name=VALUE" at args[i] (i then points at its last
// word). Returns an error when the value is missing; leaves `value` empty for another argument.
std::string optionValue(const std::vector<std::string>& args, std::size_t& i,
                        const std::string& name, std::optional<std::string>& value) {
    // The reference is bound before i moves on, so arg still names the option word after the value
    // is taken.
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 == args.size()) return name + " needs a value";
        // The next word is taken whatever it looks like: in "--seed --watch" the seed's value is
        // "--watch", which parseSeed then refuses.
        value = args[++i];
    } else if (arg.starts_with(name + "=")) {
        // For "--size=100x40" the name has 6 characters, so the value starts at 7 and is "100x40".
        // "--size=" gives a value that is present but empty, which the caller refuses.
        value = arg.substr(name.size() + 1);
    }
    // An empty error means either a value found or another argument; the caller tells them apart
    // by looking at `value`.
    return "";
}

// What the arguments asked for, before the checks of which go together.
struct Asked {
    // Its presence, more than its text, steers withCommand: it permits the options of
    // replayOnlyOption and selects the group of replay actions.
    std::optional<std::string> replay;
    bool check = false;
    bool records = false;
    bool watch = false;
    // A key number or the word end.
    std::optional<std::string> screen;
    std::optional<std::string> cast;
    std::optional<std::string> size;
    std::optional<std::string> pace;
    // Looked up by withCommand and not by readValues, after the check that a new run is asked for.
    std::optional<std::string> opponent;
};

// A whole number within [least, most] written in plain digits.
std::optional<long> boundedNumber(const std::string& text, long least, long most) {
    long value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The minus sign needs its own test because from_chars accepts it for a signed type: "-0"
    // would convert to 0 and pass a range that starts at 0. The empty test comes first so that
    // text[0] is a real character.
    if (text.empty() || text[0] == '-' || error != std::errc{} || end != last) return std::nullopt;
    // Both ends belong to the range: 1 and 50 are good paces, 0 and 51 are not.
    if (value < least || value > most) return std::nullopt;
    return value;
}

// The options that only go with --replay, by name, when given without it.
std::string replayOnlyOption(const Asked& asked, const CommandLine& line) {
    // The order decides which option the message names when several are given: "--play --check"
    // without --replay complains about --check. --size is missing here because withCommand ties it
    // to --export-cast or --screen.
    if (asked.check) return "--check";
    if (asked.screen) return "--screen";
    if (asked.cast) return "--export-cast";
    if (line.follow) return "--follow";
    if (line.playAtOnce) return "--play";
    if (asked.pace) return "--pace";
    if (line.exitAtEnd) return "--exit-at-end";
    return "";
}

// Reads --screen, --size and --pace into the line; an error line when one is not understood.
std::string readValues(const Asked& asked, CommandLine& line) {
    // The word end leaves screenAfterKey untouched, and its absence of a number is what marks the
    // last key.
    if (asked.screen && *asked.screen != "end") {
        const auto key = boundedNumber(*asked.screen, 0, std::numeric_limits<long>::max());
        if (!key)
            return "--screen takes a key number or end, not '" + ui::shownText(*asked.screen) + "'";
        // The lower bound of 0 above keeps a negative number from turning into a huge unsigned one
        // here.
        line.screenAfterKey = static_cast<std::size_t>(*key);
    }
    if (asked.size) {
        // Splits at the first x: in "120x40" x is 3, so the columns are "120" and the rows "40". A
        // second x stays in the rows, where boundedNumber refuses it as left-over text.
        const std::size_t x = asked.size->find('x');
        // Without an x, substr takes the whole text, so "200" passes as columns and the rows must
        // be what fails.
        const auto columns = boundedNumber(asked.size->substr(0, x), ui::kCompactColumns, 1000);
        // npos has to be tested first: npos + 1 wraps to 0, so the rows would be read from the
        // whole text and "200" would pass as 200x200.
        const auto rows = x == std::string::npos
                              ? std::nullopt
                              : boundedNumber(asked.size->substr(x + 1), ui::kCompactRows, 1000);
        if (!columns || !rows) {
            return "--size takes COLSxROWS from " + std::to_string(ui::kCompactColumns) + "x" +
                   std::to_string(ui::kCompactRows) + " to 1000x1000, not '" +
                   ui::shownText(*asked.size) + "'";
        }
        // The upper bound of 1000 makes the change to int lossless.
        line.columns = static_cast<int>(*columns);
        line.rows = static_cast<int>(*rows);
    }
    if (asked.pace) {
        const auto pace = boundedNumber(*asked.pace, 1, 50);
        if (!pace)
            return "--pace takes keys a second from 1 to 50, not '" + ui::shownText(*asked.pace) +
                   "'";
        line.pace = static_cast<int>(*pace);
    }
    return "";
}

// Sets what the program does besides playing: watch, check, print or record a journal, follow the
// live runs, or print the records.
CommandLine withCommand(CommandLine line, const Asked& asked) {
    if (asked.records && (asked.replay || asked.watch))
        return failure("--records goes with neither --replay nor --watch");
    if (asked.watch && asked.replay) return failure("--watch goes without --replay");
    // Each of the four counts as 0 or 1, so --check with --follow gives 2 and is refused. Three
    // are read from Asked, while --follow is a flag set directly in the line.
    const int outputs = int{asked.check} + int{asked.screen.has_value()} +
                        int{asked.cast.has_value()} + int{line.follow};
    if (outputs > 1)
        return failure("give only one of --check, --screen, --export-cast and --follow");
    // Runs after the count, so "--check --follow" without --replay is told to choose one before it
    // is told that a file is needed.
    if (!asked.replay) {
        if (const std::string option = replayOnlyOption(asked, line); !option.empty()) {
            return failure(option + " needs --replay FILE");
        }
    }
    // --replay alone does not permit --size, since watching a run uses neither of the two outputs.
    if (asked.size && !asked.cast && !asked.screen)
        return failure("--size goes with --export-cast or --screen");
    // Comes before the name is looked up, so a wrong combination is reported even when the name is
    // unknown too.
    if (asked.opponent && (asked.replay || asked.watch || asked.records))
        return failure("--opponent goes with a new run only");
    // Without --opponent the line keeps the opponent that CommandLine starts with.
    if (asked.opponent) {
        const std::optional<Opponent> opponent = opponentNamed(*asked.opponent);
        if (!opponent) {
            return failure("--opponent takes strong or classic, not '" +
                           ui::shownText(*asked.opponent) + "'");
        }
        line.opponent = *opponent;
    }
    // Values are read after the combinations are checked, so "--pace 99" without --replay is told
    // about the missing file and not about the range.
    if (std::string error = readValues(asked, line); !error.empty()) return failure(error);
    if (asked.replay) {
        line.journalFile = *asked.replay;
        // The order of this chain does not matter, as at most one of the three is set by now.
        // --follow has no action of its own: it stays a Replay, with line.follow carrying the
        // difference.
        line.action = asked.check    ? CommandLine::Action::Check
                      : asked.screen ? CommandLine::Action::Screen
                      : asked.cast   ? CommandLine::Action::ExportCast
                                     : CommandLine::Action::Replay;
        if (asked.cast) line.castFile = *asked.cast;
    } else if (asked.records) {
        line.action = CommandLine::Action::Records;
    } else if (asked.watch) {
        line.action = CommandLine::Action::Watch;
    }
    // With none of --replay, --records and --watch, action keeps its starting value.
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    // The two tables below point into line and asked, so both must be declared before them and
    // stay in place during the loop.
    Asked asked;
    // The options that take no value, and what each sets.
    const std::pair<const char*, bool*> flags[] = {
        {"--no-journal", &line.noJournal}, {"--check", &asked.check},
        {"--records", &asked.records},     {"--watch", &asked.watch},
        {"--play", &line.playAtOnce},      {"--exit-at-end", &line.exitAtEnd},
        {"--follow", &line.follow},
    };
    // The options that take a value kept as text until the checks of which go together.
    const std::pair<const char*, std::optional<std::string>*> texts[] = {
        {"--screen", &asked.screen}, {"--export-cast", &asked.cast},  {"--size", &asked.size},
        {"--pace", &asked.pace},     {"--opponent", &asked.opponent},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Stands before the test for "--", so a second "--" is an error as well. A "--" at the
        // very end is accepted.
        if (optionsEnded) return failure("unexpected argument '" + ui::shownText(arg) + "'");
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns without withCommand, so "--check --help" prints the help although --replay is
        // missing. An error in an earlier word still wins: "--bogus --help" fails.
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        // Flags match as whole words. "--check=1" is no flag, finds no match among the value
        // options either and ends as an unknown option.
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [&](const auto& f) { return arg == f.first; });
        if (flag != std::end(flags)) {
            *flag->second = true;
            continue;
        }
        // New for each word and shared by the lookups below. It stays empty until one of them
        // matches, which is how the next one knows it may try.
        std::optional<std::string> value;
        bool taken = false;
        for (const auto& [name, target] : texts) {
            // May move i on to the value's word, so the loop's own ++i then steps past both words.
            if (std::string error = optionValue(args, i, name, value); !error.empty()) {
                return failure(error);
            }
            if (value) {
                // Refuses both "--pace=" and an empty word after "--pace". An option given twice
                // keeps the later value: "--pace 3 --pace 9" leaves "9".
                if (value->empty()) return failure(std::string(name) + " needs a value");
                *target = std::move(value);
                taken = true;
                break;
            }
        }
        // The test cannot be on `value`: an optional that was moved from still counts as holding
        // one, so going on would store it as the replay file.
        if (taken) continue;
        if (std::string error = optionValue(args, i, "--replay", value); !error.empty()) {
            return failure(error);
        }
        if (value) {
            if (value->empty()) return failure("--replay needs a journal file");
            asked.replay = std::move(value);
            continue;
        }
        if (std::string error = optionValue(args, i, "--state-dir", value); !error.empty()) {
            return failure(error);
        }
        if (value) {
            if (value->empty()) return failure("--state-dir needs a directory");
            line.stateDir = *value;
            continue;
        }
        if (std::string error = optionValue(args, i, "--seed", value); !error.empty()) {
            return failure(error);
        }
        // --seed is the last option tried, so a word without a value here matches nothing known. A
        // leading dash decides whether it is called an option or an argument.
        if (!value) {
            return failure((arg.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                           ui::shownText(arg) + "'");
        }
        // Text that is no seed leaves line.seed empty, which the next test uses to tell failure
        // from a valid 0.
        line.seed = parseSeed(*value);
        if (!line.seed) {
            return failure("bad seed '" + ui::shownText(*value) +
                           "': give a whole number from 0 to 4294967295");
        }
    }
    // Combinations wait until all words are read, so the order of options does not matter:
    // "--check --replay FILE" equals "--replay FILE --check".
    return withCommand(line, asked);
}

std::string usageText() {
    // The limits appear here as plain text and again in the code: 0 to 4294967295 for the seed, 1
    // to 50 for the pace in readValues. A change to one needs the same change to the other, and a
    // new option needs a line here besides its entry in the parser's tables.
    return "usage: pinfall [--seed N] [--opponent strong|classic] [--state-dir DIR]\n"
           "               [--no-journal] [--]\n"
           "       pinfall --help | --version\n"
           "       pinfall --replay FILE [--play] [--pace N] [--exit-at-end] [--follow]\n"
           "       pinfall --replay FILE --check | --screen N|end [--size COLSxROWS]\n"
           "       pinfall --replay FILE --export-cast OUT [--size COLSxROWS] [--pace N]\n"
           "       pinfall --watch [--state-dir DIR]\n"
           "       pinfall --records [--state-dir DIR]\n"
           "  --seed N          play a new run with fixed dice: the same N and the same keys\n"
           "                    replay the same game (N from 0 to 4294967295)\n"
           "  --opponent NAME   who plays the Enemy of a new run: classic (the default)\n"
           "                    acts by its moods and rolls; strong looks ahead over its\n"
           "                    actions, weighs their odds and plays to pin, more keenly\n"
           "                    at each level\n"
           "  --state-dir DIR   keep the journals in DIR instead of $XDG_STATE_HOME/pinfall\n"
           "                    (~/.local/state/pinfall when XDG_STATE_HOME is not set)\n"
           "  --no-journal      play without writing a journal: the run cannot be resumed\n"
           "  --replay FILE     watch the run in journal FILE again: Space plays and pauses,\n"
           "                    . and , step one key on and back, > and < jump to the next\n"
           "                    and the previous turn end, ] and [ to the next and the\n"
           "                    previous match, Home and End to the ends, + and - change the\n"
           "                    pace, r plays at the player's own pace, ? lists the keys,\n"
           "                    q leaves\n"
           "  --play            with --replay: start playing at once\n"
           "  --pace N          keys a second when playing or recording (1 to 50; default 5)\n"
           "  --exit-at-end     with --replay: leave after the last key (for recorders)\n"
           "  --follow          with --replay: show the run live as it is played, follow it\n"
           "                    when it is resumed, and leave with a line when it ends\n"
           "  --check           with --replay: replay FILE without a terminal, check every\n"
           "                    digest and print one line; exit status 1 when it goes wrong\n"
           "  --screen N|end    with --replay: print the screen after key N (or the last\n"
           "                    key) as plain text, 120x30 unless --size says otherwise\n"
           "  --export-cast OUT with --replay: write the run as an asciicast v2 recording to\n"
           "                    the new file OUT, at the player's pace where the journal has\n"
           "                    it\n"
           "  --size COLSxROWS  the size of the recording or the screen (default 120x30;\n"
           "                    from 80x24 up to below 120x30 the compact layout, wider than\n"
           "                    160 columns the coach panel)\n"
           "  --watch           list the runs being played now in the state directory and\n"
           "                    follow one; exits 0 when there is none\n"
           "  --records         print the career from the journals in the state directory\n"
           "  -h, --help        print this help and exit\n"
           "  --version         print the version and exit\n"
           "  --                end of the options\n"
           "\n"
           "Every run is journaled as it is played (current.journal in the state directory).\n"
           "After an interruption (a closed terminal, a signal, a crash) the next start\n"
           "offers 1 to continue the run exactly where it stopped, or 2 to start anew.\n"
           "\"2:Exit\" on the title menu ends the run and keeps its journal in runs/.\n"
           "\n"
           "Watching and sharing: a friend on the same machine watches a run live with\n"
           "--watch (give --state-dir for the player's state directory, which must be\n"
           "readable); a watcher never writes to the journal. A journal is a whole run in a\n"
           "few kilobytes: replay it, print a screen of it for a bug report, or record it.\n"
           "\n"
           "Examples:\n"
           "  pinfall --records\n"
           "  pinfall --replay ~/.local/state/pinfall/runs/20261216T031043Z-42.journal\n"
           "  pinfall --replay bug.journal --check\n"
           "  pinfall --replay bug.journal --screen 120 > screen.txt\n"
           "  pinfall --replay run.journal --export-cast run.cast && asciinema play run.cast\n"
           "  asciinema rec -c 'pinfall --replay run.journal --play --exit-at-end' run.cast\n"
           "  pinfall --replay ~/.local/state/pinfall/current.journal --follow\n"
           "  pinfall --watch --state-dir /home/alice/.local/state/pinfall\n";
}

std::string versionText() {
    // Starts with a std::string so that + joins the texts; two plain character texts cannot be
    // added.
    return std::string("pinfall ") + PINFALL_VERSION + "\n";
}

}  // namespace pinfall::app
