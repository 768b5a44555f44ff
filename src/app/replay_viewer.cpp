// The replay viewer's keys and its loop.
#include "app/replay_viewer.h"

#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>

#include "model/keys.h"
#include "rules/counter_texts.h"
#include "run/journal_replay.h"
#include "run/run_record.h"
#include "ui/terminal/exit_codes.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/key_input.h"
#include "ui/terminal/key_wait.h"
#include "ui/terminal/shown_text.h"
#include "ui/terminal/signals.h"
#include "ui/terminal/terminal.h"
#include "ui/views/coach_view.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"

namespace pinfall::app {
namespace {

// How much lower a watcher's scheduling priority is than the player's game.
constexpr int kWatcherNiceness = 10;

// One row of the viewer's help page: the keys to press and what they do. viewerHelpPage pads
// `keys` to a column of 12 characters and would cut anything longer, so a new entry has to stay
// under that to keep a space before `what`.
struct KeyHelp {
    const char* keys;
    const char* what;
};

// The viewer's keys as its help page lists them.
constexpr KeyHelp kViewerKeys[] = {
    {"Space", "play or pause"},
    {".", "one key on (pauses)"},
    {",", "one key back (pauses)"},
    {"> <", "the next or the previous turn end"},
    {"] [", "the next or the previous match"},
    {"Home End", "the first or the last key"},
    {"+ -", "play faster or slower: 1, 2, 5, 10, 20 or 50 keys a second"},
    {"r", "the player's own pace (pauses over 2 s shortened) or the fixed pace"},
    {"Tab", "the coach page: odds, costs, the last turn, messages"},
    {"w", "the other wrestler's limbs, where the compact layout shows one list"},
    {"?", "this page; any key closes it"},
    {"q Escape", "leave"},
};

// The pace one step up or down the ladder (from a pace off the ladder, the nearest step that
// way), held at its ends.
int nextPace(int pace, int step) {
    // The first pace strictly above the current one: 5 gives 10, 7 (off the ladder) also gives 10,
    // and 50 finds nothing higher and stays 50.
    if (step > 0) {
        const auto up = std::upper_bound(std::begin(kPaces), std::end(kPaces), pace);
        return up == std::end(kPaces) ? kPaces[std::size(kPaces) - 1] : *up;
    }
    // The first pace not below the current one, then the one before it: 5 gives 2, 7 lands on 10
    // and gives 5, 60 lands past the end and gives 50. At 1 there is nothing before it, so 1
    // stays.
    const auto down = std::lower_bound(std::begin(kPaces), std::end(kPaces), pace);
    return down == std::begin(kPaces) ? kPaces[0] : *std::prev(down);
}

// One recorded gap is enough; a journal with none, or with no keys, gives false, and then `r`
// cannot switch to the real pace.
bool hasRealPace(const Viewer& viewer) {
    return std::any_of(viewer.keyGapsMs.begin(), viewer.keyGapsMs.end(),
                       [](const std::optional<int>& gap) { return gap.has_value(); });
}

// The first case that holds wins, so the order matters. A failed read also clears `following`, and
// without the first test the status at the last key would say "end". A followed run paused at its
// last key falls through to "paused".
std::string stateWord(const Viewer& viewer) {
    const ReplayCursor& cursor = *viewer.cursor;
    if (!viewer.followProblem.empty()) return "stopped following";
    if (cursor.atEnd() && viewer.following && viewer.playerLeft) return "the player left;";
    if (cursor.atEnd() && viewer.following && viewer.playing) return "live";
    if (cursor.atEnd() && !viewer.following) return "end";
    const std::string pace = viewer.realPace ? "real pace" : std::to_string(viewer.pace) + "/s";
    return (viewer.playing ? "playing " : "paused ") + pace;
}

// Each jump pauses first, so the timed playback does not carry the viewer away from the key just
// asked for.
void seekTo(Viewer& viewer, std::size_t key) {
    viewer.playing = false;
    viewer.cursor->seek(key);
}

// The status and the help page are built afresh for each drawing; the overlay lives only as long
// as this call.
void showViewer(const ui::Terminal& terminal, const Viewer& viewer) {
    const ui::FrameOverlay overlay{viewerStatus(viewer), viewerHelpPage()};
    ui::showFrame(terminal, viewer.cursor->game(), &overlay);
}

// Until the viewer leaves, a signal ends it or the input ends; returns the exit status. While it
// plays, a wait for a key that runs out of time hands the next key of the journal to the game.
int viewerLoop(ui::Terminal& terminal, Viewer& viewer) {
    // Also handed to waitForKey, so the wait can draw the current state again by itself.
    const auto redraw = [&] { showViewer(terminal, viewer); };
    redraw();
    for (;;) {
        // Checked after the last drawing, so the final key has been shown before the loop leaves.
        // When a followed run has ended, a viewer who stands further back stays in the loop until
        // the last key is reached.
        const bool atEnd = viewer.cursor->atEnd();
        if (atEnd && (viewer.exitAtEnd || !viewer.ending.empty())) return 0;
        // `tail` is set only while following, so `following` has to be tested before it is used;
        // -1 means there is no journal to wait on.
        const int changes = viewer.following ? viewer.tail->changeFd() : -1;
        const ui::NextKey next =
            ui::waitForKey(terminal, redraw, waitBeforeNextKey(viewer), changes);
        if (next.endStatus) return *next.endStatus;
        if (next.otherReady) {
            if (const std::optional<journal::Journal> grown =
                    viewer.tail->readNew(viewer.followProblem)) {
                // Growth is taken before `playerLeft` is set, because takeGrowth clears
                // `following` when the run has ended: an ended run is then not also reported as
                // one the player left.
                takeGrowth(viewer, *grown);
                // The game closes the journal when it ends, which tells the watcher too.
                viewer.playerLeft = viewer.following && !viewer.tail->beingPlayed();
            } else {
                // The keys read so far can still be played and stepped through; the next pass
                // waits without the journal's descriptor.
                viewer.following = false;  // the journal can no longer be read: said on leaving
            }
        } else if (next.timedOut) {
            playNextKey(viewer);
        } else if (next.key == ui::kResizeKey || next.key == ui::kRepaintKey ||
                   next.key == ui::kHelpKey || next.key == ui::kCoachKey ||
                   next.key == ui::kLimbListKey || terminal.helpOpen || terminal.coachOpen) {
            // The terminal's keys, the help and coach pages' and the compact layout's flip of its
            // limb list; under a size notice the viewer goes on.
            ui::filterKey(terminal, next.key);
        } else if (handleViewerKey(viewer, next.key) == ViewerKey::Leave) {
            return 0;
        }
        redraw();
    }
}

}  // namespace

// With 12 of 40 keys played in turn 3 of match 2, the lines are "playing 5/s", "key 12/40" and
// "match 2 turn 3".
std::vector<std::string> viewerStatus(const Viewer& viewer) {
    const ReplayCursor& cursor = *viewer.cursor;
    std::vector<std::string> lines{stateWord(viewer)};
    // The same case in which stateWord says "the player left;", which this line completes. It
    // fills the third row, so the match line is then left out.
    if (cursor.atEnd() && viewer.following && viewer.playerLeft && viewer.followProblem.empty()) {
        lines.push_back("the run is saved");
    }
    lines.push_back("key " + std::to_string(cursor.played()) + "/" +
                    std::to_string(cursor.total()));
    // The corner's foot has three rows beside the counts of a run with tournaments won.
    if (cursor.matchNumber() > 0 && lines.size() < 3) {
        // The turn is added only on the match screen; between matches the line names the match
        // alone.
        std::string where = "match " + std::to_string(cursor.matchNumber());
        if (cursor.game().gameScreen == GameScreen::Match) {
            where += " turn " + std::to_string(cursor.turnNumber());
        }
        lines.push_back(where);
    }
    return lines;
}

std::vector<ui::HelpLine> viewerHelpPage() {
    std::vector<ui::HelpLine> page{{"REPLAY KEYS", 11}, {"", 0}};
    for (const KeyHelp& key : kViewerKeys) {
        std::string keys = key.keys;
        // "Space" gets seven blanks, so the descriptions line up in one column.
        keys.resize(12, ' ');
        page.push_back({keys + key.what, 0});
    }
    page.push_back({"", 0});
    page.push_back(
        {"The status below the mat: playing, paused, live (the run is being played now) or", 0});
    page.push_back({"end, the key shown of all keys, the pace, and the match and turn.", 0});
    return page;
}

// `grown` holds only what is new since the last read: its keys and gaps are appended to those
// already held.
void takeGrowth(Viewer& viewer, const journal::Journal& grown) {
    ReplayCursor& cursor = *viewer.cursor;
    // Read before the new keys are added: afterwards the cursor would no longer be at the end and
    // a live viewer would fall behind.
    const bool live = cursor.atEnd() && viewer.playing;
    cursor.addKeys(grown.keys);
    const std::vector<std::optional<int>> gaps = keyGapsOf(grown);
    // keyGapsOf gives one entry for each key, empty ones included, so index i of the gaps still
    // belongs to key i after the append.
    viewer.keyGapsMs.insert(viewer.keyGapsMs.end(), gaps.begin(), gaps.end());
    // Live at 40 of 40, three new keys move the viewer straight to 43; one at 38 stays there and
    // reaches them by playing on.
    if (live) cursor.seek(cursor.total());
    if (!grown.ending.empty()) {
        viewer.ending = grown.ending;
        // With this cleared, playback stops at the last key like that of a finished journal, and
        // the loop no longer asks the tail.
        viewer.following = false;
    }
}

std::string endedRunLine(const Viewer& viewer) {
    const std::string keys =
        countText(static_cast<long long>(viewer.cursor->total()), "key", "keys");
    // Any ending other than the exit one is reported as abandoned, so call this only once `ending`
    // is set.
    return viewer.ending == journal::kEndedByExit
               ? "pinfall: the run ended with 2:Exit after " + keys
               : "pinfall: the run was abandoned after " + keys;
}

std::string leftRunLine(const Viewer& viewer) {
    return "pinfall: the player left after " +
           countText(static_cast<long long>(viewer.cursor->total()), "key", "keys") +
           "; the run is saved and goes on at their next start";
}

// -1 also at the last key, even while playing: a live viewer then waits for growth or a key, with
// no time limit.
int waitBeforeNextKey(const Viewer& viewer) {
    const ReplayCursor& cursor = *viewer.cursor;
    if (!viewer.playing || cursor.atEnd()) return -1;
    // `played()` keys are done, so that index is the gap of the key to come: after three keys,
    // entry 3 belongs to the fourth. A key without a recorded gap falls back to the fixed pace.
    if (viewer.realPace && cursor.played() < viewer.keyGapsMs.size()) {
        if (const std::optional<int> gap = viewer.keyGapsMs[cursor.played()]) {
            // A pause of 3500 ms becomes 2000, and a negative one becomes 0, which keeps it apart
            // from the -1 above.
            return std::clamp(*gap, 0, kLongestGapMs);
        }
    }
    // Pace 5 waits 200 ms and pace 50 waits 20 ms; the pace must not be 0.
    return 1000 / viewer.pace;
}

void playNextKey(Viewer& viewer) {
    viewer.cursor->stepForward();
    // While following, `playing` stays set at the end: that is what makes the viewer live and lets
    // takeGrowth move it on.
    if (viewer.cursor->atEnd() && !viewer.following) viewer.playing = false;
}

ViewerKey handleViewerKey(Viewer& viewer, int key) {
    ReplayCursor& cursor = *viewer.cursor;
    switch (key) {
        case ' ':
            // At the end of a journal that is not followed, Space does nothing, as no key is left
            // to play; in a followed one it goes live.
            viewer.playing = !viewer.playing && (!cursor.atEnd() || viewer.following);
            break;
        case '.':
            seekTo(viewer, cursor.played() + 1);
            break;
        case ',':
            // The count is unsigned, so stepping back from 0 would wrap to a huge key number.
            seekTo(viewer, cursor.played() == 0 ? 0 : cursor.played() - 1);
            break;
        case '>':
            seekTo(viewer, cursor.nextTurnEnd());
            break;
        case '<':
            seekTo(viewer, cursor.previousTurnEnd());
            break;
        case ']':
            seekTo(viewer, cursor.nextMatchStart());
            break;
        case '[':
            seekTo(viewer, cursor.previousMatchStart());
            break;
        case ui::kHomeKey:
            seekTo(viewer, 0);
            break;
        case ui::kEndKey:
            seekTo(viewer, cursor.total());
            break;
        case '+':
        case '-':
            viewer.pace = nextPace(viewer.pace, key == '+' ? 1 : -1);
            // Otherwise the new pace would show only at keys without a recorded gap.
            viewer.realPace = false;
            break;
        case 'r':
            viewer.realPace = !viewer.realPace && hasRealPace(viewer);
            break;
        case 'q':
        case keys::Escape:
            return ViewerKey::Leave;
        default:
            break;
    }
    return ViewerKey::Handled;
}

// Parses the journal, then replays it in a throwaway game to compare the digests, so a mismatch is
// reported before any screen is drawn.
std::optional<journal::Journal> loadCheckedJournal(const std::string& path,
                                                   const std::string& verb) {
    journal::Parsed parsed = loadJournal(path);
    std::string problem = parsed.problem;
    if (parsed.journal) {
        const ReplayResult check = replayJournal(*parsed.journal, *std::make_unique<Game>());
        if (check.mismatchAfterKey) {
            problem = mismatchProblem(*parsed.journal, *check.mismatchAfterKey);
        }
    }
    if (!problem.empty()) {
        ui::writeShownLine(ui::LineOut::Errors,
                           "pinfall: cannot " + verb + " " + ui::shownText(path + ": " + problem));
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return, so std::move spares a copy of the
    // journal.
    return std::move(parsed.journal);
}

std::vector<std::optional<int>> keyGapsOf(const journal::Journal& journal) {
    std::vector<std::optional<int>> gaps(journal.keys.size());
    // The pauses may be fewer than the keys: three keys with the single pause 400 give 400, empty,
    // empty.
    for (std::size_t i = 0; i < gaps.size() && i < journal.pauses.size(); ++i) {
        if (journal.pauses[i] != journal::kNoPause) gaps[i] = journal.pauses[i];
    }
    return gaps;
}

// The journal at `path` opened to be followed, read so far, every digest checked; nothing after
// one line on stderr when it cannot be.
std::optional<journal::Journal> startFollowing(const std::string& path,
                                               std::optional<JournalTail>& tail) {
    std::string problem;
    tail = JournalTail::open(path, problem);
    std::optional<journal::Journal> journal;
    // The first read takes all that is written so far; later reads in viewerLoop go on from there
    // through the same tail.
    if (tail) journal = tail->readNew(problem);
    if (journal) {
        const ReplayResult check = replayJournal(*journal, *std::make_unique<Game>());
        if (check.mismatchAfterKey) problem = mismatchProblem(*journal, *check.mismatchAfterKey);
    }
    // After a mismatch `journal` is still set, so it is the problem text that decides.
    if (!problem.empty()) {
        ui::writeShownLine(ui::LineOut::Errors,
                           "pinfall: cannot follow " + ui::shownText(path + ": " + problem));
        return std::nullopt;
    }
    return journal;
}

int watchJournalFile(const std::string& path, const ReplayOptions& options) {
    // Declared out here because `viewer.tail` points into it; it has to outlive the loop.
    std::optional<JournalTail> tail;
    const std::optional<journal::Journal> journal =
        options.follow ? startFollowing(path, tail) : loadCheckedJournal(path, "replay");
    if (!journal) return 1;
    // Asked only once the journal has loaded, so a bad file is reported even where there is no
    // terminal.
    std::string noTerminal = ui::terminalProblem();
    if (noTerminal.empty()) noTerminal = ui::claimTerminal();
    if (!noTerminal.empty()) {
        ui::writeShownLine(ui::LineOut::Errors, noTerminal);
        return ui::kExitNoTerminal;
    }
    // A game of its own: the run-wide values of one that has played keys stay as they were.
    ReplayCursor cursor(journal->header.seed, journal->header.opponent);
    cursor.addKeys(journal->keys);
    Viewer viewer{&cursor, keyGapsOf(*journal)};
    viewer.playing = options.play;
    viewer.pace = options.pace;
    viewer.exitAtEnd = options.exitAtEnd;
    // Following a run still being played: live at its end, unless asked to play it from the start.
    if (options.follow && journal->ending.empty()) {
        // The watcher wakes with every key the game writes: it yields the processor to the game.
        setpriority(PRIO_PROCESS, 0, kWatcherNiceness);
        // A journal that had already ended when opened never gets here and plays back as a
        // finished one, even with `follow`.
        viewer.following = true;
        viewer.tail = &*tail;
        viewer.playing = true;
        if (!options.play) cursor.seek(cursor.total());
    }
    ui::installSignalHandlers();
    ui::Terminal terminal = ui::openTerminal();
    const int status = viewerLoop(terminal, viewer);
    // Closed before anything is printed, so the lines below land on the normal screen and not in
    // the drawing.
    ui::closeTerminal(terminal);
    if (status == 0 && !viewer.ending.empty()) std::cout << endedRunLine(viewer) << std::endl;
    if (status == 0 && viewer.following && viewer.playerLeft) {
        std::cout << leftRunLine(viewer) << std::endl;
    }
    // Printed whatever the exit status, unlike the two lines above, which need a normal leave.
    if (!viewer.followProblem.empty()) {
        ui::writeShownLine(
            ui::LineOut::Errors,
            "pinfall: stopped following " + ui::shownText(path + ": " + viewer.followProblem));
    }
    return status;
}

}  // namespace pinfall::app
