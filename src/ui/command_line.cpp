// Parsing of the command line.
#include "ui/command_line.h"

#include <charconv>

namespace pinfall::ui {
namespace {

std::optional<std::uint32_t> parseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no sign for unsigned types and reports values above 4294967295.
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 with `end`
    // on the x; only a text used up to its last character counts.
    if (text.empty() || error != std::errc{} || end != last) return std::nullopt;
    return value;
}

// The length of the UTF-8 character that starts at `at`, or 1 for a byte that starts none.
std::size_t characterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // 0xc0 and 0xc1 could only start overlong forms and 0x80 to 0xbf only continue a character, so
    // they all count as single bytes.
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
    // Leads above 0xf4 would go beyond U+10FFFF. The length test also keeps the loop below from
    // reading past the end when the text breaks off inside a character.
    if (lead > 0xf4 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        // A continuation byte has 10 as its top bits: c3 a9 is one character of 2 bytes, while in
        // c3 28 the c3 stands alone and 28 is looked at next as its own character.
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
    }
    return length;
}

// Whether a terminal could take the character for a control: C0, DEL, C1 (also as a lone byte).
bool isControl(const std::string& text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F are encoded as c2 80 to c2 9f, so c2 9b is a control and c2 a0 is not.
    if (length == 2 && lead == 0xc2) return static_cast<unsigned char>(text[at + 1]) <= 0x9f;
    return length == 1 && (lead < 0x20 || lead == 0x7f || (lead >= 0x80 && lead <= 0x9f));
}

// Starts from a fresh CommandLine, so options parsed before the error do not reach the result.
CommandLine failure(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.error = "pinfall: " + std::move(error);
    return line;
}

// The value of `name` given as "name VALUE" or "name=VALUE" at args[i] (i then points at its last
// word). Returns an error when the value is missing; leaves `value` empty for another argument.
std::string optionValue(const std::vector<std::string>& args, std::size_t& i,
                        const std::string& name, std::optional<std::string>& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 == args.size()) return name + " needs a value";
        // The next word is taken whatever it looks like: "--seed --help" gives the value "--help".
        // Moving `i` on keeps the caller's loop from reading that word as an option.
        value = args[++i];
    } else if (arg.starts_with(name + "=")) {
        // "--seed=" sets an empty text, which is not the same as no value; the caller has to judge
        // it. The "=" in the prefix keeps a longer name such as "--seeds" from matching.
        value = arg.substr(name.size() + 1);
    }
    return "";
}

// Sets what the program does besides playing: watch or check a journal, or print the records.
CommandLine withCommand(CommandLine line, const std::optional<std::string>& replay, bool check,
                        bool records) {
    // This comes first, so --records with --check is reported as a clash and not as a missing
    // --replay.
    if (records && (replay || check))
        return failure("--records goes with neither --replay nor --check");
    if (check && !replay) return failure("--check needs --replay FILE");
    if (replay) {
        line.action = check ? CommandLine::Action::Check : CommandLine::Action::Replay;
        line.journalFile = *replay;
    } else if (records) {
        line.action = CommandLine::Action::Records;
    }
    // With none of the three given, the line keeps the action it came with.
    return line;
}

}  // namespace

// Makes an argument fit to print in an error message: control characters become \x and two hex
// digits per byte, other characters pass unchanged. The byte 1b, for instance, comes out as the
// four characters \x1b.
std::string shownArgument(const std::string& text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        // Doubling a real backslash keeps it apart from an escape: a typed \x1b shows as \\x1b.
        if (text[at] == '\\') {
            shown += "\\\\";
        } else if (!isControl(text, at, length)) {
            shown.append(text, at, length);
        } else {
            // A two-byte control is written byte by byte, c2 9b as \xc2\x9b.
            for (std::size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(text[at + i]);
                shown += "\\x";
                shown += kHexDigits[byte >> 4];
                shown += kHexDigits[byte & 0xf];
            }
        }
        // The length is at least 1, so the loop moves on even over malformed bytes.
        at += length;
    }
    return shown;
}

// Takes the words from left to right, and the first error, help or version request ends the
// parsing: "--help --bogus" shows the help, "--bogus --help" fails. When an option is repeated,
// the later value replaces the earlier one. Rules between options wait until all words are read.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    std::optional<std::string> replay;
    bool check = false;
    bool records = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // No plain arguments are taken, so "--" is accepted only as the last word.
        if (optionsEnded) return failure("unexpected argument '" + shownArgument(arg) + "'");
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (arg == "--no-journal") {
            line.noJournal = true;
            continue;
        }
        // Only noted here, since --replay may still follow: "--check --replay FILE" works as well
        // as the other order.
        if (arg == "--check" || arg == "--records") {
            (arg == "--check" ? check : records) = true;
            continue;
        }
        // Fresh for each word: optionValue leaves it empty when the word is another option, and
        // that is what lets the next name be tried.
        std::optional<std::string> value;
        if (std::string error = optionValue(args, i, "--replay", value); !error.empty()) {
            return failure(error);
        }
        if (value) {
            // Catches both "--replay=" and an empty word after --replay.
            if (value->empty()) return failure("--replay needs a journal file");
            replay = std::move(value);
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
        // --seed is the last name tried, so a word without a value here matches no option at all.
        // A new option must be tested above this point.
        if (!value) {
            return failure((arg.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                           shownArgument(arg) + "'");
        }
        // An empty value needs no test of its own here, as parseSeed refuses it and the message
        // shows ''.
        line.seed = parseSeed(*value);
        if (!line.seed) {
            return failure("bad seed '" + shownArgument(*value) +
                           "': give a whole number from 0 to 4294967295");
        }
    }
    return withCommand(line, replay, check, records);
}

// Printed to standard output for --help, and to standard error below the message when parsing
// fails. Options and their limits are spelled out by hand, so a change in parseCommandLine has to
// be repeated here.
std::string usageText() {
    return "usage: pinfall [--seed N] [--state-dir DIR] [--no-journal] [--help] [--version] [--]\n"
           "       pinfall --replay FILE [--check]\n"
           "       pinfall --records [--state-dir DIR]\n"
           "  --seed N          play a new run with fixed dice: the same N and the same keys\n"
           "                    replay the same game (N from 0 to 4294967295)\n"
           "  --state-dir DIR   keep the journals in DIR instead of $XDG_STATE_HOME/pinfall\n"
           "                    (~/.local/state/pinfall when XDG_STATE_HOME is not set)\n"
           "  --no-journal      play without writing a journal: the run cannot be resumed\n"
           "  --replay FILE     watch the run in journal FILE again: Space plays and pauses,\n"
           "                    . steps one key, + and - change the pace, > jumps to the next\n"
           "                    turn end, q or Escape leaves\n"
           "  --check           with --replay: replay FILE without a terminal, check every\n"
           "                    digest and print one line; exit status 1 when it goes wrong\n"
           "  --records         print the career from the journals in the state directory\n"
           "  -h, --help        print this help and exit\n"
           "  --version         print the version and exit\n"
           "  --                end of the options\n"
           "\n"
           "Every run is journaled as it is played (current.journal in the state directory).\n"
           "After an interruption (a closed terminal, a signal, a crash) the next start offers\n"
           "1 to continue the run exactly where it stopped, or 2 to start anew. \"2:Exit\" on\n"
           "the title menu ends the run and keeps its journal in runs/.\n"
           "\n"
           "Examples:\n"
           "  pinfall --records\n"
           "  pinfall --replay ~/.local/state/pinfall/runs/20261216T031043Z-42.journal\n"
           "  pinfall --replay bug.journal --check\n";
}

std::string versionText() {
    // Starting from a std::string makes each + append text; two string literals cannot be added.
    return std::string("pinfall ") + PINFALL_VERSION + "\n";
}

}  // namespace pinfall::ui
