// Keys from curses and the escape sequences dropped on their way.
#include "ui/key_input.h"

#include <curses.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "ui/terminal.h"

namespace pinfall::ui {
namespace {

constexpr int kEscape = 27;
constexpr int kBell = 7;
// The longest pause inside a paste; beyond it the rest of a paste that never ends is let through.
constexpr int kPasteGapMs = 500;
constexpr std::string_view kPasteEnd = "\033[201~";
// The raw bytes after ESC [ M in a mouse report of the oldest form: button, column, row.
constexpr int kMouseReportBytes = 3;

int arrowFor(int final) {
    switch (final) {
        case 'A':
            return KEY_UP;
        case 'B':
            return KEY_DOWN;
        case 'C':
            return KEY_RIGHT;
        case 'D':
            return KEY_LEFT;
        default:
            return ERR;
    }
}

void dropCodes(const NextCode& next, int count) {
    for (int i = 0; i < count; ++i) next(kEscapeDelayMs);
}

void dropPaste(const NextCode& next) {
    std::size_t matched = 0;
    while (matched < kPasteEnd.size()) {
        const int code = next(kPasteGapMs);
        if (code == ERR) return;
        if (code == kPasteEnd[matched]) {
            ++matched;
        } else {
            matched = code == kEscape ? 1 : 0;
        }
    }
}

// An operating-system command, a device control string and their kin end with BEL or ESC \.
void dropControlString(const NextCode& next) {
    int previous = ERR;
    for (int code = next(kEscapeDelayMs); code != ERR; code = next(kEscapeDelayMs)) {
        if (code == kBell || (previous == kEscape && code == '\\')) return;
        previous = code;
    }
}

// ESC [ parameters intermediates final, as ECMA-48 has it.
EscapeOutcome readControlSequence(const NextCode& next) {
    std::string parameters;
    for (;;) {
        const int code = next(kEscapeDelayMs);
        if (code == ERR) return {};
        if (code >= 0x20 && code <= 0x3f) {
            parameters += static_cast<char>(code);
            continue;
        }
        // Not part of a sequence: what came so far is dropped, the code is the next key.
        if (code < 0x40 || code > 0x7e) return {ERR, code};
        if (parameters.empty() && arrowFor(code) != ERR) return {arrowFor(code), ERR};
        // A mouse report of the oldest form carries three raw bytes after its final M.
        if (parameters.empty() && code == 'M') dropCodes(next, kMouseReportBytes);
        if (parameters == "200" && code == '~') dropPaste(next);
        return {};
    }
}

EscapeOutcome readSingleShift(const NextCode& next) {
    const int code = next(kEscapeDelayMs);
    return {arrowFor(code), ERR};
}

int nextFromCurses(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    return wgetch(stdscr);
}

}  // namespace

void dropMouseReport(const NextCode& next, bool extendedForm) {
    if (!extendedForm) {
        dropCodes(next, kMouseReportBytes);
        return;
    }
    // ESC [ < button ; column ; row, then M for a press or m for a release.
    for (int code = next(kEscapeDelayMs); code != ERR; code = next(kEscapeDelayMs)) {
        if (code < 0x30 || code > 0x3f) return;
    }
}

EscapeOutcome readAfterEscape(const NextCode& next) {
    const int first = next(0);
    switch (first) {
        case '[':
            return readControlSequence(next);
        case 'O':
            return readSingleShift(next);
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            dropControlString(next);
            return {};
        default:
            return {kEscape, first};
    }
}

KeyRead readKey() {
    errno = 0;
    const int code = wgetch(stdscr);
    if (code == ERR) {
        const bool failed = errno != 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        return {failed ? KeyReadKind::Failed : KeyReadKind::None, 0};
    }
    // Mouse reporting is never asked for, but curses knows the start of a report: the rest of it
    // is dropped too, in the form the terminal description gives.
    if (code == KEY_MOUSE) {
        static const bool extendedForm = capabilityText("kmous").ends_with("<");
        dropMouseReport(nextFromCurses, extendedForm);
        nodelay(stdscr, TRUE);
        return {};
    }
    if (code != kEscape) return {KeyReadKind::Key, code};
    const EscapeOutcome outcome = readAfterEscape(nextFromCurses);
    nodelay(stdscr, TRUE);
    if (outcome.following != ERR) ungetch(outcome.following);
    if (outcome.key == ERR) return {};
    return {KeyReadKind::Key, outcome.key};
}

}  // namespace pinfall::ui
