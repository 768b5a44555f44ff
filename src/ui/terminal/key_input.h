// Reading keys from the terminal: curses' keys, with the escape sequences the terminal layer does
// not know (a bracketed paste, a mouse report, a cursor-position report) dropped whole, in their
// 7-bit and 8-bit forms, and the keys that mean the same as a main key handed on as that key.
#pragma once

#include <curses.h>

#include <functional>
#include <vector>

namespace pinfall::ui {

// Ctrl-R: paint the whole screen again. Ctrl-L is read as this key.
inline constexpr int kRepaintKey = 18;

// Keys the terminal hands over besides the game's own (model/keys.h): a new screen size, and Home
// and End, which the replay viewer reads.
inline constexpr int kResizeKey = KEY_RESIZE;
inline constexpr int kHomeKey = KEY_HOME;
inline constexpr int kEndKey = KEY_END;

// The next code from the keyboard within timeoutMs milliseconds, or ERR.
using NextCode = std::function<int(int timeoutMs)>;

// The longest pause between two bytes of a sequence once it has begun: a report from the terminal
// split on its way (over a network, through a multiplexer) is still read as one. A sequence also
// ends this long after its first byte, so that keys typed after a stray opening are not lost for
// as long as typing goes on; a bracketed paste alone may take longer.
inline constexpr int kSequenceGapMs = 500;

// What an Escape from the keyboard turns out to be, judged by the codes that follow it.
struct EscapeOutcome {
    int key = -1;  // the key to hand on: Escape itself, an arrow, or -1 (ERR) when dropped
    // Codes read that are to be read again as the next keys: one past the end of the sequence, or
    // all that came after the opening of a sequence that never ended (keys typed after a stray
    // opening), in the order they came.
    std::vector<int> following;
};

// Reads what follows an Escape: a lone Escape stays a key, an arrow in either of its two forms
// becomes the arrow key, a key of the numeric keypad becomes its main key, and every other
// control sequence or control string is read to its end and dropped; a bracketed paste is
// dropped up to and including its closing mark, its body read through `pasteNext` when given.
// Only the opening of a sequence that never ends is dropped: what came after it is given back.
EscapeOutcome readAfterEscape(const NextCode& next, const NextCode* pasteNext = nullptr);

// How the keyboard's codes around the one read are to be taken.
struct KeyContext {
    // The key before was a lone Escape a moment ago: a sequence's opening then continues the
    // report whose Escape came alone.
    bool justAfterLoneEscape = false;
    // The keyboard sends UTF-8: a byte from 0x80 to 0x9f alone is part of a character, and only
    // c2 followed by such a byte is a C1 control.
    bool utf8 = false;
};

// One code from the keyboard as the key the game is handed: Backspace as Escape, Ctrl-L as Ctrl-R,
// F1 as '?', the keypad's keys as the main keys; an Escape or a C1 control (a lone byte, or in
// UTF-8) with the sequence it starts, read through `next` (a paste's body through `pasteNext`
// when given).
EscapeOutcome translateCode(int code, const NextCode& next, const KeyContext& context = {},
                            const NextCode* pasteNext = nullptr);

// The main key that a code of curses stands for when the terminal description gives a key of the
// numeric keypad in application mode (ESC O and a final byte) that code: each terminal
// description names these keys its own way. Any other code comes back as it is. Needs curses
// started.
int keypadMainKey(int code);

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
