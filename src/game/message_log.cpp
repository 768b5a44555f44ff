// The messages a match pass adds to the log.
#include "game/message_log.h"

#include "model/game_state.h"

namespace pinfall {

void logPassMessages(MessageLog& log, const PassEvents& events) {
    for (const PassEvent& event : events) {
        if (event.kind != EventKind::Said) continue;
        logMessage(log, event.side == Side::Player ? MessageSide::Player : MessageSide::Enemy,
                   event.text);
    }
    // Whatever the pass said belongs to the turn and the match it was said in.
    for (const PassEvent& event : events) {
        if (event.kind == EventKind::TurnEnded) startLoggedTurn(log);
        if (event.kind == EventKind::ScreenChanged && event.to == screenNumber(GameScreen::Match))
            startLoggedMatch(log);
    }
}

}  // namespace pinfall
