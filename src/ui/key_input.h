// Reading keys from the terminal: curses' keys, with the escape sequences the terminal layer does
// not know (a bracketed paste, a mouse report, a cursor-position report) dropped whole.
#pragma once

#include <functional>

namespace pinfall::ui {

// The next code from the keyboard within timeoutMs milliseconds, or ERR.
using NextCode = std::function<int(int timeoutMs)>;

// What an Escape from the keyboard turns out to be, judged by the codes that follow it.
struct EscapeOutcome {
    int key = -1;        // the key to hand on: Escape itself, an arrow, or -1 (ERR) when dropped
    int following = -1;  // a code read past the end that belongs to the next key, or -1 (ERR)
};

// Reads what follows an Escape: a lone Escape stays a key, an arrow in either of its two forms
// becomes the arrow key, and every other control sequence or control string is read to its end
// and dropped; a bracketed paste is dropped up to and including its closing mark.
EscapeOutcome readAfterEscape(const NextCode& next);

enum class KeyReadKind {
    Key,     // a key for the game
    None,    // nothing to hand on now (no input, or a sequence that was dropped)
    Failed,  // the read failed: the terminal is gone
};

struct KeyRead {
    KeyReadKind kind = KeyReadKind::None;
    int key = 0;
};

// Reads one key from curses without waiting for the keyboard.
KeyRead readKey();

}  // namespace pinfall::ui
