// The statuses the program ends with, where both the program and the terminal's key wait find them.
#pragma once

namespace pinfall::ui {

// Exit statuses besides 0 (the player chose to exit) and 128 + signal (ended by a signal).
inline constexpr int kExitNoTerminal = 1;
inline constexpr int kExitInputEnded = 1;
inline constexpr int kExitOutOfMemory = 1;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitUsage = 2;

// Ended by signal N: the status is this plus N, as a shell shows it.
inline constexpr int kSignalStatusBase = 128;

}  // namespace pinfall::ui
