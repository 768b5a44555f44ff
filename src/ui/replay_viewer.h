// The replay viewer: a journal played back on the terminal through the same drawing as live play,
// paused, stepped, at a chosen pace. The game advances only from the journal; the viewer's keys
// never reach it, and the viewer writes nothing.
#pragma once

#include <cstddef>
#include <string>

#include "game/game.h"
#include "game/journal.h"

namespace pinfall::ui {

inline constexpr int kDefaultPace = 5;  // keys a second
inline constexpr int kPaces[] = {1, 2, 5, 10, 20, 50};

struct Viewer {
    const journal::Journal* journal = nullptr;
    Game* game = nullptr;
    std::size_t played = 0;  // keys of the journal handed to the game so far
    bool playing = false;
    int pace = kDefaultPace;
};

// The status below the mat: "key n/N p/s".
std::string viewerStatus(const Viewer& viewer);

// Hands the next key of the journal to the game; stops playing at the end.
void playNextKey(Viewer& viewer);

// Plays keys up to and including the next one that ends a turn (or to the end of the journal).
void jumpToTurnEnd(Viewer& viewer);

enum class ViewerKey { Handled, Leave };

// What one key does to the viewer: Space, '.', '+', '-', '>', q and Escape; any other is ignored.
ViewerKey handleViewerKey(Viewer& viewer, int key);

// `pinfall --replay FILE`: returns the exit status.
int watchJournalFile(const std::string& path);

}  // namespace pinfall::ui
