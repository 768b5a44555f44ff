// The terminal-level key filter.
#include "ui/terminal/key_filter.h"

#include "ui/terminal/key_input.h"

namespace pinfall::ui {

KeyRoute filterKey(Terminal& terminal, int key) {
    if (key == KEY_RESIZE) {
        fitToScreen(terminal);
        return KeyRoute::Terminal;
    }
    if (key == kRepaintKey) {
        repaintFromScratch();
        return KeyRoute::Terminal;
    }
    if (sizeNoticeShown(terminal)) return KeyRoute::Terminal;
    if (terminal.helpOpen || terminal.coachOpen) {
        closeHelp(terminal);
        return KeyRoute::Terminal;
    }
    if (key == kHelpKey) {
        openHelp(terminal);
        return KeyRoute::Terminal;
    }
    if (key == kCoachKey) {
        openCoach(terminal);
        return KeyRoute::Terminal;
    }
    return KeyRoute::Game;
}

}  // namespace pinfall::ui
