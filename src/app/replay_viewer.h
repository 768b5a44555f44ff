// The replay viewer: a journal played back on the terminal through the same drawing as live play,
// paused, stepped forward and back, jumped from turn to turn and match to match, at a fixed pace or
// at the player's own. The game advances only from the journal; the viewer's keys never reach it,
// and the viewer writes nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "run/journal.h"
#include "run/journal_tail.h"
#include "run/replay_cursor.h"
#include "ui/views/help_view.h"

namespace pinfall::app {

inline constexpr int kDefaultPace = 5;  // keys a second
inline constexpr int kPaces[] = {1, 2, 5, 10, 20, 50};
// At the player's pace a pause longer than this is shortened to it.
inline constexpr int kLongestGapMs = 2000;

struct Viewer {
    ReplayCursor* cursor = nullptr;
    // The milliseconds the player took before each key, where the journal kept them.
    std::vector<std::optional<int>> keyGapsMs{};
    bool playing = false;
    int pace = kDefaultPace;
    bool realPace = false;        // at the player's own pace, where the journal has it
    bool following = false;       // the journal is still being written: its end is live
    bool exitAtEnd = false;       // leave once the last key is shown
    JournalTail* tail = nullptr;  // while following: the journal as it grows
    std::string ending{};         // how the followed run ended, once it has
    std::string followProblem{};  // why the journal could not be followed further
    bool playerLeft = false;      // while following: no game plays the run now (until a resume)
};

// Takes what the followed journal gained: its new keys (shown at once when the viewer stands live
// at the end) and, when the run has ended, its ending.
void takeGrowth(Viewer& viewer, const journal::Journal& grown);

// The line printed when a followed run has ended.
std::string endedRunLine(const Viewer& viewer);

// The line printed when the viewer leaves a followed run whose player has left it.
std::string leftRunLine(const Viewer& viewer);

// The status at the foot of the corner below the mat, each line at most 20 characters:
// "playing 5/s" (or paused, live, end; "real pace" at the player's), "key n/N", and the match and
// turn ("match 2 turn 3") once the first match has begun. A followed run whose player left says so
// at its end ("the player left;" "the run is saved") instead of the match and turn, and one that
// can no longer be followed says "stopped following". Three lines at most.
std::vector<std::string> viewerStatus(const Viewer& viewer);

// The help page of the viewer's keys.
std::vector<ui::HelpLine> viewerHelpPage();

// How long to wait before the next key while playing, in milliseconds; -1 when not playing.
int waitBeforeNextKey(const Viewer& viewer);

// Hands the next key of the journal to the game; stops playing at the end (unless following).
void playNextKey(Viewer& viewer);

enum class ViewerKey { Handled, Leave };

// What one key does to the viewer (the keys of viewerHelpPage); any other is ignored.
ViewerKey handleViewerKey(Viewer& viewer, int key);

// A journal read from `path` with every digest checked; when it cannot be replayed, nothing, after
// one line on stderr ("pinfall: cannot VERB PATH: why").
std::optional<journal::Journal> loadCheckedJournal(const std::string& path,
                                                   const std::string& verb);

// The milliseconds the player took before each key, where the journal kept them.
std::vector<std::optional<int>> keyGapsOf(const journal::Journal& journal);

struct ReplayOptions {
    bool play = false;       // start playing at once
    bool exitAtEnd = false;  // leave after the last key
    int pace = kDefaultPace;
    bool follow = false;  // follow the journal as it grows, live at its end
};

// `pinfall --replay FILE`: returns the exit status.
int watchJournalFile(const std::string& path, const ReplayOptions& options = {});

}  // namespace pinfall::app
