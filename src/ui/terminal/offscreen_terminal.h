// A curses screen of a chosen size that writes into a private file instead of a terminal, for a
// recording of the game's frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/terminal/terminal.h"

namespace pinfall::ui {

// The terminal the screen is drawn for: what the common players of recordings emulate.
inline constexpr const char* kOffscreenTerminalType = "xterm-256color";

// A curses screen of a chosen size that writes into a private file instead of a terminal.
class OffscreenTerminal {
  public:
    // Throws std::runtime_error when curses cannot make the screen.
    OffscreenTerminal(int columns, int rows);
    ~OffscreenTerminal();
    OffscreenTerminal(const OffscreenTerminal&) = delete;
    OffscreenTerminal& operator=(const OffscreenTerminal&) = delete;

    // Draws a frame with `draw` and returns the bytes curses sent for it, as a terminal would
    // receive them.
    std::string show(const std::function<void(const Terminal&)>& draw);
    // The screen as it stands, one text a row, trailing blanks removed.
    std::vector<std::string> rows() const;

  private:
    struct Parts;
    Parts* parts_;
};

}  // namespace pinfall::ui
