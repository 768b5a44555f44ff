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
    if (text.empty() || error != std::errc{} || end != last) return std::nullopt;
    return value;
}

CommandLine failure(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.error = "pinfall: " + std::move(error);
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        std::string value;
        if (arg == "--seed") {
            if (i + 1 == args.size()) return failure("--seed needs a value");
            value = args[++i];
        } else if (arg.starts_with("--seed=")) {
            value = arg.substr(7);
        } else if (arg.starts_with("-")) {
            return failure("unknown option '" + arg + "'");
        } else {
            return failure("unexpected argument '" + arg + "'");
        }
        line.seed = parseSeed(value);
        if (!line.seed) {
            return failure("bad seed '" + value + "': give a whole number from 0 to 4294967295");
        }
    }
    return line;
}

std::string usageText() {
    return "usage: pinfall [--seed N] [--help] [--version]\n"
           "  --seed N    play with fixed dice: the same N and the same keys replay the same game\n"
           "              (N from 0 to 4294967295)\n"
           "  --help      print this help and exit\n"
           "  --version   print the version and exit\n";
}

std::string versionText() {
    return std::string("pinfall ") + PINFALL_VERSION + "\n";
}

}  // namespace pinfall::ui
