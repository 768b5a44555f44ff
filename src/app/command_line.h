// The command line: options to play with a fixed seed against a chosen opponent, where or whether
// to keep the journal, to watch, check, print or record a journal, to follow the runs being played,
// to print the career records, help or the version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace pinfall::app {

struct CommandLine {
    enum class Action {
        Play,
        Replay,
        Check,
        Screen,
        ExportCast,
        Watch,
        Records,
        Help,
        Version,
        Fail
    };
    Action action = Action::Play;
    std::optional<std::uint32_t> seed;      // set by --seed; otherwise a fresh seed for each run
    Opponent opponent = Opponent::Classic;  // set by --opponent, for a new run
    std::optional<std::string> stateDir;    // set by --state-dir
    bool noJournal = false;                 // set by --no-journal
    std::string journalFile;                // set by --replay FILE
    // With --replay: --play, --pace N, --exit-at-end and --follow for the viewer.
    bool playAtOnce = false;
    std::optional<int> pace;
    bool exitAtEnd = false;
    bool follow = false;
    // --screen N|end: the screen after key N, or after the last key when empty.
    std::optional<std::size_t> screenAfterKey;
    std::string castFile;  // --export-cast OUT
    int columns = 120;     // --size COLSxROWS, with --export-cast or --screen
    int rows = 30;
    std::string error;  // one line, set when action is Fail
};

// Reads the arguments that follow the program name; `--` ends the options. Pure: prints nothing.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The short usage printed by --help.
std::string usageText();

// The line after a command-line error, which points to the usage instead of printing it.
inline constexpr const char* kTryHelpLine = "Try 'pinfall --help' for more information.";

// What --version prints.
std::string versionText();

}  // namespace pinfall::app
