// A run and its journal from start to end: finding an unfinished run in the state directory and
// continuing it, starting a fresh run, and putting a finished or abandoned run into runs/. A
// journal that cannot be continued is moved aside, never changed or removed.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "run/journal.h"
#include "run/journal_file.h"

namespace pinfall {

inline constexpr const char* kLiveJournal = "current.journal";
inline constexpr const char* kRunsDir = "runs";

struct LiveRun {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    journal::Header header;
    JournalFile journal;  // not open when the run is not being saved
};

// An unfinished run, replayed through the core and locked, ready to go on where it stopped.
struct UnfinishedRun {
    LiveRun run;
    bool tornTail = false;
    std::size_t keys = 0;
};

struct RunSearch {
    std::optional<UnfinishedRun> unfinished;
    // One line for the player, or empty: a journal that was moved aside and why, or a run that
    // another running game has open (when it started, and the game's pid).
    std::string notice;
};

// The names of the journals of runs that may be going on in `dir`: current.journal first, then
// current-N.journal, whether or not they exist.
std::vector<std::string> liveJournalNames(const std::string& dir);

// Told now and then while a long journal is replayed: the keys replayed and the keys in all.
using ResumeProgress = std::function<void(std::size_t keysReplayed, std::size_t keysInAll)>;

// Looks for a journal of an unfinished run that no running game holds. Journals of runs that had
// ended are moved into runs/, and one without a key is removed; a journal that cannot be
// continued is moved aside as <name>.broken-<time>. A new run's journal left under its scratch
// name (.current-XXXXXX.new) by a game that ended between creating and naming it is removed
// first: it holds no key.
RunSearch findUnfinishedRun(const std::string& stateDir, std::time_t now,
                            const ResumeProgress& progress = {});

// Goes on with an unfinished run: marks the resume in its journal.
LiveRun continueRun(UnfinishedRun unfinished, std::time_t now);

// Ends an unfinished run that the player chose not to continue and keeps it in runs/. The
// notice says when a file in the way of runs/ had to be moved aside; it is empty otherwise.
std::string abandonRun(UnfinishedRun unfinished, const std::string& stateDir, std::time_t now);

// A new run on `seed` against `opponent` at program start. With a state directory its journal is
// current.journal, or current-N.journal while another game holds that one; `notice` says when it
// cannot be saved.
LiveRun startFreshRun(const std::string& stateDir, std::uint32_t seed, std::time_t now,
                      std::string& notice, Opponent opponent = Opponent::Classic);

// The player chose "2:Exit": the journal gets its ending and goes into runs/. Returns the notice
// of abandonRun.
std::string finishRun(LiveRun& run, const std::string& stateDir);

// The one line shown when the run is not being saved.
std::string notSavedNotice(const std::string& why);

// The one line shown once a write to the run's journal failed (a full disk): play goes on, and the
// journal keeps the run up to its last whole record. Empty while the journal is written.
std::string savingStoppedNotice(const JournalFile& journal);

}  // namespace pinfall
