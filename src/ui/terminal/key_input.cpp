// Keys from curses, the escape sequences dropped on their way, and the keys read as others.
#include "ui/terminal/key_input.h"

#include <curses.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/keys.h"
#include "ui/terminal/signals.h"
#include "ui/terminal/terminal.h"

namespace pinfall::ui {
namespace {

// The game's key codes are the ones curses reads.
static_assert(keys::Down == KEY_DOWN && keys::Up == KEY_UP);
static_assert(keys::Left == KEY_LEFT && keys::Right == KEY_RIGHT);
static_assert(keys::Escape == 27);

constexpr int kEscape = 27;
constexpr int kBell = 7;
constexpr int kBackspace = 8;
constexpr int kCtrlL = 12;
constexpr int kDelete = 127;
constexpr int kEnter = '\n';
// The 8-bit controls C1 stand for ESC followed by the byte 0x40 lower: 0x9b is ESC [.
constexpr int kFirstC1 = 0x80;
constexpr int kLastC1 = 0x9f;
constexpr int kC1Offset = 0x40;
// A C1 control in UTF-8 is the byte c2 and then the control's own byte.
constexpr int kUtf8C1Lead = 0xc2;
// The string terminator of a control string in its 8-bit form.
constexpr int kStringTerminator = 0x9c;
// The longest pause inside a paste; beyond it the rest of a paste that never ends is let through.
constexpr int kPasteGapMs = 500;
constexpr std::string_view kPasteEnd = "\033[201~";
// The raw bytes after ESC [ M in a mouse report of the oldest form: button, column, row.
constexpr int kMouseReportBytes = 3;
// The most codes of a sequence that never ended given back as keys: a person types a few in the
// half second a sequence may last, and curses holds only so many codes pushed back.
constexpr std::size_t kMostGivenBack = 32;

// Codes that mean the same as a main key. Curses names some keypad keys itself (those the
// terminal description lists); Backspace comes as ^H, DEL or curses' own code.
constexpr std::array<std::pair<int, int>, 11> kSameAsMainKey{{
    {KEY_BACKSPACE, kEscape},
    {kDelete, kEscape},
    {kBackspace, kEscape},
    {kCtrlL, kRepaintKey},
    {KEY_F(1), '?'},
    {KEY_A1, '7'},
    {KEY_A3, '9'},
    {KEY_B2, '5'},
    {KEY_C1, '1'},
    {KEY_C3, '3'},
    {KEY_ENTER, kEnter},
}};

// The keys of the numeric keypad in application mode, ESC O and a final byte (as VT100 sent
// them), and the main keys they stand for; PF1 is F1 on many terminals.
constexpr std::array<std::pair<int, int>, 19> kSingleShiftKeys{{
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},    {'v', '6'},
    {'w', '7'}, {'x', '8'}, {'y', '9'}, {'m', '-'}, {'X', '='}, {'M', kEnter}, {'k', '+'},
    {'j', '*'}, {'o', '/'}, {'n', '.'}, {'l', ','}, {'P', '?'},
}};

int lookUp(const auto& table, int code, int otherwise) {
    for (const auto& [from, to] : table) {
        if (from == code) return to;
    }
    return otherwise;
}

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
    for (int i = 0; i < count; ++i) next(kSequenceGapMs);
}

void dropPaste(const NextCode& next) {
    // The paste has begun: every code up to its closing mark is part of it, however long it takes.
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

// A sequence that never ended was no sequence but a stray opening: the opening is dropped and the
// codes that came after it are read again as the keys they are.
EscapeOutcome givenBack(std::vector<int> codes) {
    if (codes.size() > kMostGivenBack) codes.resize(kMostGivenBack);
    return {ERR, std::move(codes)};
}

// An operating-system command, a device control string and their kin end with BEL, ESC \ or ST.
EscapeOutcome readControlString(const NextCode& next) {
    std::vector<int> read;
    for (int code = next(kSequenceGapMs); code != ERR; code = next(kSequenceGapMs)) {
        if (code == kBell || code == kStringTerminator ||
            (!read.empty() && read.back() == kEscape && code == '\\')) {
            return {};
        }
        read.push_back(code);
    }
    return givenBack(std::move(read));
}

// ESC [ parameters intermediates final, as ECMA-48 has it.
EscapeOutcome readControlSequence(const NextCode& next, const NextCode& pasteNext) {
    std::string parameters;
    std::vector<int> read;
    for (;;) {
        const int code = next(kSequenceGapMs);
        if (code == ERR) return givenBack(std::move(read));
        read.push_back(code);
        if (code >= 0x20 && code <= 0x3f) {
            parameters += static_cast<char>(code);
            continue;
        }
        // Not part of a sequence: what came so far and the code are the next keys.
        if (code < 0x40 || code > 0x7e) return givenBack(std::move(read));
        if (parameters.empty() && arrowFor(code) != ERR) return {arrowFor(code), {}};
        // F1 of the terminals that send it as the first of the numbered function keys.
        if (parameters == "11" && code == '~') return {'?', {}};
        // A mouse report of the oldest form carries three raw bytes after its final M.
        if (parameters.empty() && code == 'M') dropCodes(next, kMouseReportBytes);
        if (parameters == "200" && code == '~') dropPaste(pasteNext);
        return {};
    }
}

EscapeOutcome readSingleShift(const NextCode& next) {
    const int code = next(kSequenceGapMs);
    if (code == ERR) return {};
    // Only a final byte ends ESC O: any other code is a key of its own.
    if (code < 0x40 || code > 0x7e) return givenBack({code});
    const int arrow = arrowFor(code);
    return {arrow != ERR ? arrow : lookUp(kSingleShiftKeys, code, ERR), {}};
}

// Whether a code opens a sequence after ESC: [ ] P _ ^ X and O.
bool opensSequence(int code) {
    return code > 0 && code < 0x80 &&
           std::string_view("[]P_^XO").find(static_cast<char>(code)) != std::string_view::npos;
}

// The sequence whose opening (the byte after ESC, or a C1 control's 7-bit twin) is `first`; a
// code that opens none is handed on as `lone`.
EscapeOutcome readSequence(int first, const NextCode& next, const NextCode& pasteNext, int lone) {
    switch (first) {
        case '[':
            return readControlSequence(next, pasteNext);
        case 'O':
            return readSingleShift(next);
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            return readControlString(next);
        default:
            return {lone, first != ERR ? std::vector<int>{first} : std::vector<int>{}};
    }
}

// A C1 control: the sequence it opens, read as after ESC and its 7-bit twin; any other is dropped.
EscapeOutcome readC1(int control, const NextCode& next, const NextCode& pasteNext) {
    const int twin = control - kC1Offset;
    return opensSequence(twin) ? readSequence(twin, next, pasteNext, ERR) : EscapeOutcome{};
}

// The next code within timeoutMs, or ERR at once when a signal has come: an ending signal ends the
// game whatever the keyboard sends. A code curses holds already (the rest of a sequence it did not
// know) comes first; otherwise the wait is one that a signal ends.
int nextFromCurses(int timeoutMs) {
    if (caughtSignal() != 0) return ERR;
    wtimeout(stdscr, 0);
    const int code = wgetch(stdscr);
    if (code != ERR || timeoutMs <= 0) return code;
    if (waitForInputOrSignal(timeoutMs) != InputWait::Ready || caughtSignal() != 0) return ERR;
    return wgetch(stdscr);
}

// The codes of the sequence a key read at `start` may open: none past kSequenceGapMs after it.
NextCode sequenceCodesFrom(std::chrono::steady_clock::time_point start) {
    const auto end = start + std::chrono::milliseconds(kSequenceGapMs);
    return [end](int timeoutMs) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ERR;
        return nextFromCurses(static_cast<int>(std::min<long long>(timeoutMs, left.count())));
    };
}

// Whether the player's locale (the environment's, not the game's own) sends UTF-8.
bool keyboardSendsUtf8() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
    freelocale(locale);
    return utf8;
}

// The curses codes of the keypad's keys under this terminal description and their main keys.
std::vector<std::pair<int, int>> keypadCodes() {
    std::vector<std::pair<int, int>> codes;
    for (const auto& [final, mainKey] : kSingleShiftKeys) {
        const std::string sequence{'\033', 'O', static_cast<char>(final)};
        const int code = key_defined(sequence.c_str());
        if (code > 0) codes.emplace_back(code, mainKey);
    }
    return codes;
}

}  // namespace

void dropMouseReport(const NextCode& next, bool extendedForm) {
    if (!extendedForm) {
        dropCodes(next, kMouseReportBytes);
        return;
    }
    // ESC [ < button ; column ; row, then M for a press or m for a release.
    for (int code = next(kSequenceGapMs); code != ERR; code = next(kSequenceGapMs)) {
        if (code < 0x30 || code > 0x3f) return;
    }
}

EscapeOutcome readAfterEscape(const NextCode& next, const NextCode* pasteNext) {
    return readSequence(next(0), next, pasteNext != nullptr ? *pasteNext : next, kEscape);
}

EscapeOutcome translateCode(int code, const NextCode& next, const KeyContext& context,
                            const NextCode* pasteNext) {
    const NextCode& paste = pasteNext != nullptr ? *pasteNext : next;
    if (code == kEscape) return readAfterEscape(next, &paste);
    if (context.justAfterLoneEscape && opensSequence(code)) {
        return readSequence(code, next, paste, ERR);
    }
    if (code >= kFirstC1 && code <= kLastC1) {
        return context.utf8 ? EscapeOutcome{code, {}} : readC1(code, next, paste);
    }
    // A C1 control in UTF-8, or a character of two bytes: the second is on its way either way,
    // even when the terminal's report was split right after the first.
    if (code == kUtf8C1Lead) {
        const int second = next(kSequenceGapMs);
        if (second == ERR) return {code, {}};
        if (second < kFirstC1 || second > kLastC1) return {code, {second}};
        return readC1(second, next, paste);
    }
    return {lookUp(kSameAsMainKey, code, code), {}};
}

int keypadMainKey(int code) {
    static const std::vector<std::pair<int, int>> codes = keypadCodes();
    return lookUp(codes, code, code);
}

namespace {

// One key from curses, or none; `gaveBack` tells that codes read were pushed back to be read again.
KeyRead readOneKey(bool& gaveBack) {
    using Clock = std::chrono::steady_clock;
    // When the last lone Escape was handed on: a report split right after its ESC goes on soon.
    static Clock::time_point loneEscapeAt{};
    gaveBack = false;
    errno = 0;
    const int code = wgetch(stdscr);
    if (code == ERR) {
        const bool failed = errno != 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        return {failed ? KeyReadKind::Failed : KeyReadKind::None, 0};
    }
    const Clock::time_point now = Clock::now();
    const NextCode sequenceCodes = sequenceCodesFrom(now);
    // Mouse reporting is never asked for, but curses knows the start of a report: the rest of it
    // is dropped too, in the form the terminal description gives.
    if (code == KEY_MOUSE) {
        static const bool extendedForm = capabilityText("kmous").ends_with("<");
        dropMouseReport(sequenceCodes, extendedForm);
        nodelay(stdscr, TRUE);
        return {};
    }
    static const bool utf8 = keyboardSendsUtf8();
    const KeyContext context{now - loneEscapeAt < std::chrono::milliseconds(kSequenceGapMs), utf8};
    const NextCode pasteCodes = nextFromCurses;
    const EscapeOutcome outcome =
        translateCode(keypadMainKey(code), sequenceCodes, context, &pasteCodes);
    nodelay(stdscr, TRUE);
    loneEscapeAt = code == kEscape && outcome.key == kEscape ? now : Clock::time_point{};
    // Pushed back last first: curses hands back the code pushed last first.
    for (auto back = outcome.following.rbegin(); back != outcome.following.rend(); ++back) {
        ungetch(*back);
    }
    gaveBack = !outcome.following.empty();
    if (outcome.key == ERR) return {};
    return {KeyReadKind::Key, outcome.key};
}

}  // namespace

KeyRead readKey() {
    // Codes pushed back wait in curses, not on the terminal: they are read now, as a wait for the
    // terminal would not see them. Each round drops at least the opening it read.
    for (;;) {
        bool gaveBack = false;
        const KeyRead read = readOneKey(gaveBack);
        if (read.kind != KeyReadKind::None || !gaveBack || caughtSignal() != 0) return read;
    }
}

}  // namespace pinfall::ui
