// The program and its loop: one key per pass, handed to the game, then the present screen shown.
#include "ui/app.h"

#include <iostream>
#include <new>
#include <optional>

#include "game/game.h"
#include "game/keys.h"
#include "model/dice.h"
#include "ui/command_line.h"
#include "ui/key_filter.h"
#include "ui/key_input.h"
#include "ui/signals.h"
#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

static_assert(keys::Down == KEY_DOWN && keys::Up == KEY_UP);
static_assert(keys::Left == KEY_LEFT && keys::Right == KEY_RIGHT);
static_assert(keys::Escape == 27);

constexpr int kSignalStatusBase = 128;
constexpr const char* kOutOfMemoryText = "pinfall: out of memory";

// A key for the game, or the status the game ends with.
struct NextKey {
    int key = ERR;
    std::optional<int> endStatus;
};

// Waits for the next key. Signals are answered as they come, whether or not a key follows: an
// ending signal ends the wait, Ctrl-Z suspends the game and a new window size is followed, each
// time with the present frame shown again at once.
NextKey waitForKey(Terminal& terminal, const Game& game) {
    for (;;) {
        if (caughtSignal() != 0) return {ERR, kSignalStatusBase + caughtSignal()};
        if (takeSuspendRequest()) {
            suspendTerminal(terminal);
            showFrame(terminal, game);
            continue;
        }
        if (takeResizeNote()) {
            followScreenSize(terminal);
            showFrame(terminal, game);
            continue;
        }
        const KeyRead read = readKey();
        if (read.kind == KeyReadKind::Key) return {read.key, std::nullopt};
        // The terminal is gone: reading again would only fail.
        if (read.kind == KeyReadKind::Failed || waitForInputOrSignal() == InputWait::Gone) {
            awaitHangUpSignal();
            return {ERR,
                    caughtSignal() != 0 ? kSignalStatusBase + caughtSignal() : kExitInputEnded};
        }
    }
}

// Reads keys until the player exits, a signal ends the game or the keyboard input ends.
int playLoop(Terminal& terminal, Game& game) {
    showFrame(terminal, game);
    while (!game.quitRequested) {
        const NextKey next = waitForKey(terminal, game);
        if (next.endStatus) return *next.endStatus;
        routeKey(terminal, game, next.key);
        showFrame(terminal, game);
    }
    return 0;
}

// Plays on the terminal; the terminal is given back on every way out, running out of memory
// included.
int playOnTerminal(Game& game) {
    Terminal terminal = openTerminal();
    int status = 0;
    bool outOfMemory = false;
    try {
        status = playLoop(terminal, game);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    closeTerminal(terminal);
    if (!outOfMemory) return status;
    std::cerr << kOutOfMemoryText << '\n';
    return kExitOutOfMemory;
}

int play(const CommandLine& commandLine) {
    std::string problem = terminalProblem();
    if (problem.empty()) problem = claimTerminal();
    if (!problem.empty()) {
        std::cerr << problem << '\n';
        return kExitNoTerminal;
    }
    if (commandLine.seed) {
        dice::seedFixed(*commandLine.seed);
    } else {
        dice::seedFromClock();
    }
    Game game;
    startUp(game);
    installSignalHandlers();
    return playOnTerminal(game);
}

// Prints --help or --version; a failed write is an error of its own.
int printText(const std::string& text, const char* what) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    std::cerr << "pinfall: cannot write the " << what << '\n';
    return kExitOutputFailed;
}

int run(int argc, char** argv) {
    const CommandLine commandLine =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            return printText(usageText(), "help");
        case CommandLine::Action::Version:
            return printText(versionText(), "version");
        case CommandLine::Action::Fail:
            std::cerr << commandLine.error << '\n' << usageText();
            return kExitUsage;
        case CommandLine::Action::Play:
            break;
    }
    return play(commandLine);
}

}  // namespace

int runApp(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << kOutOfMemoryText << '\n';
        return kExitOutOfMemory;
    }
}

}  // namespace pinfall::ui
