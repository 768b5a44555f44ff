// The program: the command line, the terminal check and the loop that plays the game.
#pragma once

namespace pinfall::app {

// Runs the program; returns its exit status.
int runApp(int argc, char** argv);

}  // namespace pinfall::app
