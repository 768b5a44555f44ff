// The terminal-level key filter.
#include "ui/terminal/key_filter.h"

#include "ui/terminal/key_input.h"

namespace pinfall::ui {

// Each test that matches returns, so their order is the precedence: resize and repaint work in
// every state, the size notice outranks an open page, and an open page outranks the keys that open
// one.
KeyRoute filterKey(Terminal& terminal, int key) {
    if (key == KEY_RESIZE) {
        fitToScreen(terminal);
        return KeyRoute::Terminal;
    }
    if (key == kRepaintKey) {
        repaintFromScratch();
        return KeyRoute::Terminal;
    }
    if (sizeNoticeShown(terminal)) {
        return key == kLeaveAtNoticeKey ? KeyRoute::Leave : KeyRoute::Terminal;
    }
    // With a page open, kHelpKey and kCoachKey close it like other keys, since their own tests
    // come later.
    if (terminal.helpOpen || terminal.coachOpen) {
        if (key == kNextPageKey) {
            ++terminal.page;
        } else {
            closeHelp(terminal);
        }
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
    if (key == kLimbListKey) {
        terminal.enemyLimbsShown = !terminal.enemyLimbsShown;
        return KeyRoute::Terminal;
    }
    return KeyRoute::Game;
}

}  // namespace pinfall::ui
