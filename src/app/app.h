// The program: the command line, the terminal check and the loop that plays the game.
#pragma once

namespace pinfall::ui {

// Exit statuses besides 0 (the player chose to exit) and 128 + signal (ended by a signal).
inline constexpr int kExitNoTerminal = 1;
inline constexpr int kExitInputEnded = 1;
inline constexpr int kExitOutOfMemory = 1;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the program; returns its exit status.
int runApp(int argc, char** argv);

}  // namespace pinfall::ui
