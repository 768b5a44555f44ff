// The terminal-level key filter.
#include "ui/key_filter.h"

namespace pinfall::ui {

// Tests for a resize first, because fitToScreen is what clears tooSmall once the screen has grown.
KeyRoute filterKey(Terminal& terminal, int key) {
    if (key == KEY_RESIZE) {
        fitToScreen(terminal);
        return KeyRoute::Terminal;
    }
    if (terminal.tooSmall) return KeyRoute::Terminal;
    return KeyRoute::Game;
}

}  // namespace pinfall::ui
