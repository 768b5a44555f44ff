// Waiting for the next key while answering signals: an ending signal, a suspend, a new window size
// and a terminal that went away. The game's loop and the replay viewer wait the same way.
#pragma once

#include <functional>
#include <optional>

#include "ui/terminal/terminal.h"

namespace pinfall::ui {

// A key, a wait that ran out of time, or the status the program ends with.
struct NextKey {
    int key = ERR;
    std::optional<int> endStatus;
    bool timedOut = false;
    bool otherReady = false;  // the other descriptor waited on can be read
};

// Waits for the next key, for at most `timeoutMs` milliseconds when it is not negative. Signals
// are answered as they come, whether or not a key follows: an ending signal ends the wait, Ctrl-Z
// suspends the game and a new window size is followed, each time with the present frame shown
// again at once by `redraw`. With `otherFd`, the wait also ends when that descriptor can be read.
NextKey waitForKey(Terminal& terminal, const std::function<void()>& redraw, int timeoutMs = -1,
                   int otherFd = -1);

}  // namespace pinfall::ui
