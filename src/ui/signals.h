// The signals that end the game: SIGINT, SIGTERM and SIGHUP only raise a flag that the loop reads.
#pragma once

namespace pinfall::ui {

// Installs the handlers without SA_RESTART, so a blocking read of a key is interrupted.
void installSignalHandlers();

// The first of those signals caught so far, or 0.
int caughtSignal();

}  // namespace pinfall::ui
