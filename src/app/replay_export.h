// A journal turned into output without a terminal: the screen after a key as plain text, and the
// whole run as an asciicast v2 recording. Both draw with the game's own drawing into an off-screen
// curses screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "ui/terminal/terminal.h"
#include "ui/views/frame_view.h"

namespace pinfall::ui {

// A curses screen of a chosen size that writes into a private file instead of a terminal.
class OffscreenTerminal {
  public:
    // Throws std::runtime_error when curses cannot make the screen.
    OffscreenTerminal(int columns, int rows);
    ~OffscreenTerminal();
    OffscreenTerminal(const OffscreenTerminal&) = delete;
    OffscreenTerminal& operator=(const OffscreenTerminal&) = delete;

    // Draws the frame and returns the bytes curses sent for it, as a terminal would receive them.
    std::string show(const Game& game, const FrameOverlay* overlay = nullptr);
    // The screen as it stands, one text a row, trailing blanks removed.
    std::vector<std::string> rows() const;

  private:
    struct Parts;
    Parts* parts_;
};

// One line of asciicast v2: the header, and an output event at `seconds`.
std::string castHeader(int columns, int rows, const std::string& title);
std::string castOutputEvent(double seconds, const std::string& bytes);

// `pinfall --replay FILE --screen N|end`: prints the screen after key N (the last key when
// `afterKey` is empty); returns the exit status.
int printJournalScreen(const std::string& path, std::optional<std::size_t> afterKey);

// `pinfall --replay FILE --export-cast OUT [--size COLSxROWS]`: writes the recording into the new
// file OUT; returns the exit status.
int exportJournalCast(const std::string& path, const std::string& castFile, int columns, int rows,
                      int pace);

}  // namespace pinfall::ui
