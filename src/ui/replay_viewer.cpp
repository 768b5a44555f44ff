// The replay viewer's keys and its loop.
#include "ui/replay_viewer.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>

#include "game/journal_replay.h"
#include "game/run_record.h"
#include "model/keys.h"
#include "ui/app.h"
#include "ui/key_filter.h"
#include "ui/key_input.h"
#include "ui/key_wait.h"
#include "ui/signals.h"
#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

// The pace one step up or down the ladder, held at its ends.
int nextPace(int pace, int step) {
    const auto at = std::find(std::begin(kPaces), std::end(kPaces), pace);
    const auto index = std::clamp<std::ptrdiff_t>(std::distance(std::begin(kPaces), at) + step, 0,
                                                  std::size(kPaces) - 1);
    return kPaces[index];
}

void show(const Terminal& terminal, const Viewer& viewer) {
    showFrame(terminal, *viewer.game, viewerStatus(viewer));
}

// Until the viewer leaves, a signal ends it or the input ends; returns the exit status. While it
// plays, a wait for a key that runs out of time hands the next key of the journal to the game.
int viewerLoop(Terminal& terminal, Viewer& viewer) {
    const auto redraw = [&] { show(terminal, viewer); };
    redraw();
    for (;;) {
        const NextKey next = waitForKey(terminal, redraw, viewer.playing ? 1000 / viewer.pace : -1);
        if (next.endStatus) return *next.endStatus;
        if (next.timedOut) {
            playNextKey(viewer);
        } else if (next.key == KEY_RESIZE || next.key == kRepaintKey) {
            filterKey(terminal, next.key);
        } else if (handleViewerKey(viewer, next.key) == ViewerKey::Leave) {
            return 0;
        }
        redraw();
    }
}

}  // namespace

std::string viewerStatus(const Viewer& viewer) {
    return "key " + std::to_string(viewer.played) + "/" +
           std::to_string(viewer.journal->keys.size()) + " " + std::to_string(viewer.pace) + "/s";
}

void playNextKey(Viewer& viewer) {
    const std::vector<int>& keys = viewer.journal->keys;
    if (viewer.played < keys.size()) runPass(*viewer.game, keys[viewer.played++]);
    if (viewer.played == keys.size()) viewer.playing = false;
}

void jumpToTurnEnd(Viewer& viewer) {
    while (viewer.played < viewer.journal->keys.size()) {
        const PassMark before = markPass(*viewer.game);
        playNextKey(viewer);
        if (passEndedTurn(before, *viewer.game)) return;
    }
}

ViewerKey handleViewerKey(Viewer& viewer, int key) {
    switch (key) {
        case ' ':
            viewer.playing = !viewer.playing && viewer.played < viewer.journal->keys.size();
            break;
        case '.':
            viewer.playing = false;
            playNextKey(viewer);
            break;
        case '+':
        case '-':
            viewer.pace = nextPace(viewer.pace, key == '+' ? 1 : -1);
            break;
        case '>':
            jumpToTurnEnd(viewer);
            break;
        case 'q':
        case keys::Escape:
            return ViewerKey::Leave;
        default:
            break;
    }
    return ViewerKey::Handled;
}

int watchJournalFile(const std::string& path) {
    const journal::Parsed parsed = loadJournal(path);
    std::string problem = parsed.problem;
    if (parsed.journal) {
        const ReplayResult check = replayJournal(*parsed.journal, *std::make_unique<Game>());
        if (check.mismatchAfterKey) {
            problem = mismatchProblem(*parsed.journal, *check.mismatchAfterKey);
        }
    }
    if (!problem.empty()) {
        std::cerr << "pinfall: cannot replay " << path << ": " << problem << '\n';
        return 1;
    }
    std::string noTerminal = terminalProblem();
    if (noTerminal.empty()) noTerminal = claimTerminal();
    if (!noTerminal.empty()) {
        std::cerr << noTerminal << '\n';
        return kExitNoTerminal;
    }
    // A game of its own: the run-wide values of one that has played keys stay as they were.
    const auto game = std::make_unique<Game>();
    startRun(*game, parsed.journal->header.seed);
    Viewer viewer{&*parsed.journal, game.get()};
    installSignalHandlers();
    Terminal terminal = openTerminal();
    const int status = viewerLoop(terminal, viewer);
    closeTerminal(terminal);
    return status;
}

}  // namespace pinfall::ui
