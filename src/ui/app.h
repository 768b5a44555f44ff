// The terminal side of the game: command line, curses set-up, the loop's reading and drawing.
#pragma once

namespace pinfall::ui {

// Runs the game on the terminal; returns the process's exit status.
int runApp(int argc, char** argv);

}  // namespace pinfall::ui
