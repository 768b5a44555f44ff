// The program and its loop: the run found or started, then one key per pass, handed to the game and
// journaled, then the present screen shown.
#include "ui/app.h"

#include <cerrno>
#include <ctime>
#include <iostream>
#include <optional>

#include "game/game.h"
#include "game/journal_file.h"
#include "game/keys.h"
#include "game/resume.h"
#include "game/state_dir.h"
#include "model/dice.h"
#include "ui/command_line.h"
#include "ui/key_filter.h"
#include "ui/resume_view.h"
#include "ui/signals.h"
#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

static_assert(keys::Down == KEY_DOWN && keys::Up == KEY_UP);
static_assert(keys::Left == KEY_LEFT && keys::Right == KEY_RIGHT);
static_assert(keys::Escape == 27);

constexpr int kSignalStatusBase = 128;

// The next key, or nothing when a signal ends the game or the input ends; `status` then holds the
// exit status.
std::optional<int> readKey(int& status) {
    while (true) {
        if (caughtSignal() != 0) break;
        errno = 0;
        const int key = wgetch(stdscr);
        if (key != ERR) return key;
        if (caughtSignal() != 0) break;
        // A signal that does not end the game interrupted the read: read again.
        if (errno == EINTR) continue;
        // End of input or a read error: the terminal is gone, reading again would only fail.
        status = kExitInputEnded;
        return std::nullopt;
    }
    status = kSignalStatusBase + caughtSignal();
    return std::nullopt;
}

// Reads keys until the player exits, a signal ends the game or the keyboard input ends. The
// notice shows on the title screen until the game first leaves it.
int playLoop(Terminal& terminal, LiveRun& run, std::string notice) {
    Game& game = *run.game;
    showFrame(terminal, game);
    showNotice(terminal, game, notice);
    int status = 0;
    while (!game.quitRequested) {
        const std::optional<int> key = readKey(status);
        if (!key) return status;
        if (filterKey(terminal, *key) == KeyRoute::Game) playJournaledKey(run.journal, game, *key);
        if (game.gameScreen != TitleMenu) notice.clear();
        showFrame(terminal, game);
        showNotice(terminal, game, notice);
    }
    return status;
}

// Offers to continue the unfinished run until the player presses 1 or 2; empty when a signal or
// the end of input ends the game first (`status` then holds the exit status).
std::optional<int> askToResume(Terminal& terminal, const ResumeOffer& offer, int& status) {
    showResumeOffer(terminal, offer);
    while (true) {
        const std::optional<int> key = readKey(status);
        if (!key) return std::nullopt;
        if (*key == KEY_RESIZE) fitToScreen(terminal);
        if (*key == kRepaintKey) repaintFromScratch();
        if (!terminal.tooSmall && (*key == kContinueKey || *key == kStartAnewKey)) return *key;
        showResumeOffer(terminal, offer);
    }
}

// The state directory the run is journaled in; empty with --no-journal or when it cannot be
// used, which `notice` then says.
std::string stateDirFor(const CommandLine& commandLine, std::string& notice) {
    if (commandLine.noJournal) return "";
    const std::string dir = commandLine.stateDir.value_or(defaultStateDir());
    const std::string problem = makeStateDir(dir);
    if (problem.empty()) return dir;
    notice = notSavedNotice(problem);
    return "";
}

int play(const CommandLine& commandLine) {
    const std::string problem = terminalProblem();
    if (!problem.empty()) {
        std::cerr << problem << '\n';
        return kExitNoTerminal;
    }
    std::string notice;
    const std::string stateDir = stateDirFor(commandLine, notice);
    RunSearch search;
    if (!stateDir.empty()) search = findUnfinishedRun(stateDir, std::time(nullptr));
    if (!search.notice.empty()) notice = search.notice;
    installSignalHandlers();
    Terminal terminal = openTerminal();
    int status = 0;
    std::optional<LiveRun> run;
    if (search.unfinished) {
        const ResumeOffer offer =
            offerFor(*search.unfinished->run.game, search.unfinished->run.header.startTime);
        const std::optional<int> choice = askToResume(terminal, offer, status);
        if (!choice) {
            closeTerminal(terminal);
            return status;
        }
        if (*choice == kContinueKey) {
            run = continueRun(std::move(*search.unfinished), std::time(nullptr));
        } else {
            abandonRun(std::move(*search.unfinished), stateDir, std::time(nullptr));
        }
    }
    if (!run) {
        run = startFreshRun(stateDir, commandLine.seed.value_or(dice::freshSeed()),
                            std::time(nullptr), notice);
    }
    status = playLoop(terminal, *run, notice);
    closeTerminal(terminal);
    if (status == 0) finishRun(*run, stateDir);
    return status;
}

}  // namespace

int runApp(int argc, char** argv) {
    const CommandLine commandLine =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            std::cout << usageText();
            return 0;
        case CommandLine::Action::Version:
            std::cout << versionText();
            return 0;
        case CommandLine::Action::Fail:
            std::cerr << commandLine.error << '\n' << usageText();
            return kExitUsage;
        case CommandLine::Action::Play:
            break;
    }
    return play(commandLine);
}

}  // namespace pinfall::ui
