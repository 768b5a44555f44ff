// The program and its loop: the run found or started, then one key per pass, handed to the game and
// journaled, then the present screen shown.
#include "app/app.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <new>
#include <optional>

#include "app/command_line.h"
#include "app/replay_export.h"
#include "app/replay_viewer.h"
#include "app/run_reports.h"
#include "app/run_watch.h"
#include "game/game.h"
#include "model/dice.h"
#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "run/resume.h"
#include "store/files.h"
#include "store/state_dir.h"
#include "ui/terminal/exit_codes.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/key_input.h"
#include "ui/terminal/key_wait.h"
#include "ui/terminal/shown_text.h"
#include "ui/terminal/signals.h"
#include "ui/terminal/terminal.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"
#include "ui/views/resume_view.h"

namespace pinfall::app {
namespace {

constexpr const char* kOutOfMemoryText = "pinfall: out of memory";

// The milliseconds since the last key the game handled (or since play began), on a clock that
// never jumps, for the journal to keep the player's pace.
class PauseClock {
  public:
    int millisSinceLastKey() {
        const Clock::time_point now = Clock::now();
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_);
        last_ = now;
        return static_cast<int>(std::min<std::chrono::milliseconds::rep>(
            millis.count(), std::numeric_limits<int>::max()));
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
};

// Reads keys until the player exits, a signal ends the game or the keyboard input ends. The
// notice shows on the title screen until the game first leaves it. `played` is set once a key
// has gone to the game (and into the journal); `left` once q under the size notice left the game
// with its run kept. A key's record is written before its frame is drawn and flushed to disk after
// it, so the player never waits for the disk.
int playLoop(ui::Terminal& terminal, LiveRun& run, std::string notice, bool& played, bool& left) {
    Game& game = *run.game;
    const auto redraw = [&] {
        ui::showFrame(terminal, game);
        ui::showNotice(terminal, game, notice);
        ui::showLastRowNotice(terminal, savingStoppedNotice(run.journal));
    };
    PauseClock pauses;
    redraw();
    while (!game.quitRequested) {
        const ui::NextKey next = ui::waitForKey(terminal, redraw);
        if (next.endStatus) return *next.endStatus;
        bool flushOwed = false;
        const ui::KeyRoute route = ui::filterKey(terminal, next.key);
        if (route == ui::KeyRoute::Leave) {
            left = true;
            return 0;
        }
        if (route == ui::KeyRoute::Game) {
            const int pause = pauses.millisSinceLastKey();
            const PassReport report = runPass(game, next.key);
            flushOwed = recordPass(run.journal, report, game, next.key, pause);
            played = true;
        }
        if (game.gameScreen != GameScreen::TitleMenu) notice.clear();
        redraw();
        if (flushOwed) run.journal.sync();
    }
    return 0;
}

// Offers to continue the unfinished run until the player presses 1 or 2, or a signal or the end of
// input ends the game first (the status it ends with), or q under the size notice leaves (status 0,
// `left` set). '?' opens the help page over the offer and Tab the coach page of the run it offers;
// while one is open Space turns its page and any other key but Ctrl-R closes it.
ui::NextKey askToResume(ui::Terminal& terminal, const ui::ResumeOffer& offer, const Game& replayed,
                        bool& left) {
    const auto redraw = [&] { ui::showResumeOffer(terminal, offer, replayed); };
    redraw();
    for (;;) {
        const ui::NextKey next = ui::waitForKey(terminal, redraw);
        if (next.endStatus) return next;
        const ui::KeyRoute route = ui::filterKey(terminal, next.key);
        if (route == ui::KeyRoute::Leave) {
            left = true;
            return {ERR, 0};
        }
        if (route == ui::KeyRoute::Game &&
            (next.key == ui::kContinueKey || next.key == ui::kStartAnewKey)) {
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
// set aside, and then no longer in `search`); empty when the game ends before the player chose
// (`status` then holds how).
std::optional<LiveRun> chooseRun(ui::Terminal& terminal, const CommandLine& commandLine,
                                 const std::string& stateDir, RunSearch& search,
                                 std::string& notice, int& status, bool& left) {
    if (search.unfinished) {
        const Game& replayed = *search.unfinished->run.game;
        const ui::ResumeOffer offer =
            ui::offerFor(replayed, search.unfinished->run.header.startTime);
        const ui::NextKey choice = askToResume(terminal, offer, replayed, left);
        if (choice.endStatus) {
            status = *choice.endStatus;
            return std::nullopt;
        }
        if (choice.key == ui::kContinueKey) {
            return continueRun(std::move(*search.unfinished), std::time(nullptr));
        }
        const std::string kept =
            abandonRun(std::move(*search.unfinished), stateDir, std::time(nullptr));
        if (!kept.empty()) notice = kept;
        search.unfinished.reset();  // set aside: what is played now is a fresh run
    }
    return startFreshRun(stateDir, commandLine.seed.value_or(dice::freshSeed()), std::time(nullptr),
                         notice, commandLine.opponent);
}

// After a signal ended the game, or q under the size notice: closes the journal and, when it holds
// a run the next start offers to continue (one with keys), says so in one line.
void closeInterruptedRun(LiveRun& run, bool hasKeys) {
    if (!run.journal.isOpen()) return;
    const bool kept = hasKeys && !run.journal.failed();
    const std::string path = run.journal.path();
    run.journal.close();
    // Standard error is most often the terminal, which may have stopped reading.
    if (kept) {
        ui::writeShownLine(ui::LineOut::ErrorsWithoutWaiting,
                           "pinfall: the run is saved in " + ui::shownText(path) +
                               " and continues at the next start");
    }
}

// Plays on the terminal; the terminal is given back on every way out, running out of memory
// included. A run that ends by "2:Exit" is kept among the finished runs.
int playOnTerminal(const CommandLine& commandLine, const std::string& stateDir,
                   std::string notice) {
    ui::Terminal terminal = ui::openTerminal();
    int status = 0;
    bool outOfMemory = false;
    std::optional<LiveRun> run;
    bool hasKeys = false;
    bool left = false;  // q under the size notice
    RunSearch search;
    try {
        if (!stateDir.empty()) {
            search = findUnfinishedRun(stateDir, std::time(nullptr),
                                       [&](std::size_t replayed, std::size_t inAll) {
                                           ui::showResumeProgress(terminal, replayed, inAll);
                                       });
        }
        if (!search.notice.empty()) notice = search.notice;
        run = chooseRun(terminal, commandLine, stateDir, search, notice, status, left);
        // A continued run has keys already; a fresh one once a key reaches the game.
        hasKeys = search.unfinished.has_value();
        if (run) status = playLoop(terminal, *run, notice, hasKeys, left);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    ui::closeTerminal(terminal);
    if (outOfMemory) {
        std::cerr << kOutOfMemoryText << '\n';
        return ui::kExitOutOfMemory;
    }
    if (run && status == 0 && !left) {
        if (const std::string kept = finishRun(*run, stateDir); !kept.empty()) {
            ui::writeShownLine(ui::LineOut::Errors, "pinfall: " + ui::shownText(kept));
        }
    }
    if (ui::caughtSignal() != 0 || left) {
        // A signal during the offer to continue leaves the unfinished run as it was.
        if (run) closeInterruptedRun(*run, hasKeys);
        if (!run && search.unfinished) closeInterruptedRun(search.unfinished->run, true);
    }
    return status;
}

int play(const CommandLine& commandLine) {
    std::string problem = ui::terminalProblem();
    if (problem.empty()) problem = ui::claimTerminal();
    if (!problem.empty()) {
        ui::writeShownLine(ui::LineOut::Errors, problem);
        return ui::kExitNoTerminal;
    }
    std::string notice;
    const std::string stateDir = stateDirFor(commandLine, notice);
    ui::installSignalHandlers();
    return playOnTerminal(commandLine, stateDir, notice);
}

// Prints --help or --version; a failed write is an error of its own.
int printText(const std::string& text, const char* what) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    std::cerr << "pinfall: cannot write the " << what << '\n';
    return ui::kExitOutputFailed;
}

// The career of the state directory, which it only reads.
int records(const CommandLine& commandLine) {
    const std::string dir = commandLine.stateDir.value_or(defaultStateDir());
    if (dir.empty()) {
        std::cerr << "pinfall: no home directory is known: give --state-dir DIR\n";
        return ui::kExitUsage;
    }
    return printRecords(dir);
}

// Follows a run being played in the state directory.
int watchRuns(const CommandLine& commandLine) {
    const std::string dir = commandLine.stateDir.value_or(defaultStateDir());
    if (dir.empty()) {
        std::cerr << "pinfall: no home directory is known: give --state-dir DIR\n";
        return ui::kExitUsage;
    }
    return watchLiveRuns(dir);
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
            ui::writeShownLine(ui::LineOut::Errors, commandLine.error);
            std::cerr << kTryHelpLine << '\n';
            return ui::kExitUsage;
        case CommandLine::Action::Replay:
            return watchJournalFile(commandLine.journalFile,
                                    {commandLine.playAtOnce, commandLine.exitAtEnd,
                                     commandLine.pace.value_or(kDefaultPace), commandLine.follow});
        case CommandLine::Action::Screen:
            return printJournalScreen(commandLine.journalFile, commandLine.screenAfterKey,
                                      commandLine.columns, commandLine.rows);
        case CommandLine::Action::ExportCast:
            return exportJournalCast(commandLine.journalFile, commandLine.castFile,
                                     commandLine.columns, commandLine.rows,
                                     commandLine.pace.value_or(kDefaultPace));
        case CommandLine::Action::Watch:
            return watchRuns(commandLine);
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
    holdClosedStandardStreams();
    int status = 0;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << kOutOfMemoryText << '\n';
        return ui::kExitOutOfMemory;
    }
    // The terminal is given back and the journal closed: a game or viewer that a signal ended now
    // ends by that signal itself, as any program the shell runs would.
    const int signal = ui::caughtSignal();
    if (signal != 0 && status == ui::kSignalStatusBase + signal) ui::endBySignal(signal);
    return status;
}

}  // namespace pinfall::app
