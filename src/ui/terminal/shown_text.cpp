// Escaping text that came from outside the game before it is shown, and the lines that carry it.
#include "ui/terminal/shown_text.h"

#include <unistd.h>

#include <iostream>

#include "ui/terminal/signals.h"

namespace pinfall::ui {
namespace {

// The length of the UTF-8 character that starts at `at`, or 1 for a byte that starts none.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
    if (lead > 0xf4 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
    }
    return length;
}

// Whether a terminal could take the character for a control: C0, DEL, C1 (also as a lone byte).
bool isControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 2 && lead == 0xc2) return static_cast<unsigned char>(text[at + 1]) <= 0x9f;
    return length == 1 && (lead < 0x20 || lead == 0x7f || (lead >= 0x80 && lead <= 0x9f));
}

std::string escaped(std::string_view text, bool doubleBackslashes) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (text[at] == '\\' && doubleBackslashes) {
            shown += "\\\\";
        } else if (!isControl(text, at, length)) {
            shown.append(text, at, length);
        } else {
            for (std::size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(text[at + i]);
                shown += "\\x";
                shown += kHexDigits[byte >> 4];
                shown += kHexDigits[byte & 0xf];
            }
        }
        at += length;
    }
    return shown;
}

}  // namespace

std::string shownText(std::string_view text) {
    return escaped(text, true);
}

bool writeShownLine(LineOut out, std::string_view line) {
    const std::string shown = escaped(line, false) + "\n";
    if (out == LineOut::ErrorsWithoutWaiting) {
        std::cerr.flush();
        writeWithoutWaiting(STDERR_FILENO, shown);
        return true;
    }
    std::ostream& stream = out == LineOut::Output ? std::cout : std::cerr;
    stream << shown << std::flush;
    return static_cast<bool>(stream);
}

}  // namespace pinfall::ui
