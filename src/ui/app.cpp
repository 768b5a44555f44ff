// The program and its loop: the run found or started, then one key per pass, handed to the game and
// journaled, then the present screen shown.
#include "ui/app.h"

#include <ctime>
#include <functional>
#include <iostream>
#include <new>
#include <optional>

#include "game/game.h"
#include "game/journal_file.h"
#include "game/resume.h"
#include "game/state_dir.h"
#include "model/dice.h"
#include "model/keys.h"
#include "ui/command_line.h"
#include "ui/key_filter.h"
#include "ui/key_input.h"
#include "ui/key_wait.h"
#include "ui/replay_viewer.h"
#include "ui/resume_view.h"
#include "ui/run_reports.h"
#include "ui/signals.h"
#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

static_assert(keys::Down == KEY_DOWN && keys::Up == KEY_UP);
static_assert(keys::Left == KEY_LEFT && keys::Right == KEY_RIGHT);
static_assert(keys::Escape == 27);

constexpr const char* kOutOfMemoryText = "pinfall: out of memory";

// Reads keys until the player exits, a signal ends the game or the keyboard input ends. The
// notice shows on the title screen until the game first leaves it.
int playLoop(Terminal& terminal, LiveRun& run, std::string notice) {
    Game& game = *run.game;
    const auto redraw = [&] {
        showFrame(terminal, game);
        showNotice(terminal, game, notice);
    };
    redraw();
    while (!game.quitRequested) {
        const NextKey next = waitForKey(terminal, redraw);
        if (next.endStatus) return *next.endStatus;
        if (filterKey(terminal, next.key) == KeyRoute::Game) {
            playJournaledKey(run.journal, game, next.key);
        }
        if (game.gameScreen != TitleMenu) notice.clear();
        redraw();
    }
    return 0;
}

// Offers to continue the unfinished run until the player presses 1 or 2, or a signal or the end of
// input ends the game first (the status it ends with).
NextKey askToResume(Terminal& terminal, const ResumeOffer& offer) {
    const auto redraw = [&] { showResumeOffer(terminal, offer); };
    redraw();
    for (;;) {
        const NextKey next = waitForKey(terminal, redraw);
        if (next.endStatus) return next;
        if (next.key == KEY_RESIZE) fitToScreen(terminal);
        if (next.key == kRepaintKey) repaintFromScratch();
        if (!sizeNoticeShown(terminal) && (next.key == kContinueKey || next.key == kStartAnewKey)) {
            return next;
        }
        redraw();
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

// The run to play: the unfinished one continued, or a fresh one (after the unfinished one was
// set aside); empty when the game ends before the player chose (`status` then holds how).
std::optional<LiveRun> chooseRun(Terminal& terminal, const CommandLine& commandLine,
                                 const std::string& stateDir, RunSearch& search,
                                 std::string& notice, int& status) {
    if (search.unfinished) {
        const ResumeOffer offer =
            offerFor(*search.unfinished->run.game, search.unfinished->run.header.startTime);
        const NextKey choice = askToResume(terminal, offer);
        if (choice.endStatus) {
            status = *choice.endStatus;
            return std::nullopt;
        }
        if (choice.key == kContinueKey) {
            return continueRun(std::move(*search.unfinished), std::time(nullptr));
        }
        abandonRun(std::move(*search.unfinished), stateDir, std::time(nullptr));
    }
    return startFreshRun(stateDir, commandLine.seed.value_or(dice::freshSeed()), std::time(nullptr),
                         notice);
}

// Plays on the terminal; the terminal is given back on every way out, running out of memory
// included. A run that ends by "2:Exit" is kept among the finished runs.
int playOnTerminal(const CommandLine& commandLine, const std::string& stateDir, RunSearch& search,
                   std::string notice) {
    Terminal terminal = openTerminal();
    int status = 0;
    bool outOfMemory = false;
    std::optional<LiveRun> run;
    try {
        run = chooseRun(terminal, commandLine, stateDir, search, notice, status);
        if (run) status = playLoop(terminal, *run, notice);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    closeTerminal(terminal);
    if (outOfMemory) {
        std::cerr << kOutOfMemoryText << '\n';
        return kExitOutOfMemory;
    }
    if (run && status == 0) finishRun(*run, stateDir);
    return status;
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
    std::string notice;
    const std::string stateDir = stateDirFor(commandLine, notice);
    RunSearch search;
    if (!stateDir.empty()) search = findUnfinishedRun(stateDir, std::time(nullptr));
    if (!search.notice.empty()) notice = search.notice;
    installSignalHandlers();
    return playOnTerminal(commandLine, stateDir, search, notice);
}

// Prints --help or --version; a failed write is an error of its own.
int printText(const std::string& text, const char* what) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    std::cerr << "pinfall: cannot write the " << what << '\n';
    return kExitOutputFailed;
}

// The career of the state directory, which it only reads.
int records(const CommandLine& commandLine) {
    const std::string dir = commandLine.stateDir.value_or(defaultStateDir());
    if (dir.empty()) {
        std::cerr << "pinfall: no home directory is known: give --state-dir DIR\n";
        return kExitUsage;
    }
    return printRecords(dir);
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
        case CommandLine::Action::Replay:
            return watchJournalFile(commandLine.journalFile);
        case CommandLine::Action::Check:
            return checkJournalFile(commandLine.journalFile);
        case CommandLine::Action::Records:
            return records(commandLine);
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
