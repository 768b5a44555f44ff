// A journal turned into output without a terminal: the screen after a key as plain text, and the
// whole run as an asciicast v2 recording. Both draw with the game's own drawing into an off-screen
// curses screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pinfall::app {

// One line of asciicast v2: the header, and an output event at `seconds`.
std::string castHeader(int columns, int rows, const std::string& title);
std::string castOutputEvent(double seconds, const std::string& bytes);

// `pinfall --replay FILE --screen N|end [--size COLSxROWS]`: prints the screen of that size after
// key N (the last key when `afterKey` is empty); returns the exit status.
int printJournalScreen(const std::string& path, std::optional<std::size_t> afterKey, int columns,
                       int rows);

// `pinfall --replay FILE --export-cast OUT [--size COLSxROWS]`: writes the recording into the new
// file OUT; returns the exit status.
int exportJournalCast(const std::string& path, const std::string& castFile, int columns, int rows,
                      int pace);

}  // namespace pinfall::app
