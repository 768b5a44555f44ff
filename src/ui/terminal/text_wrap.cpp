// Breaking text at blanks.
#include "ui/terminal/text_wrap.h"

#include <algorithm>

namespace pinfall::ui {

std::vector<std::string> wrapText(const std::string& text, std::size_t width) {
    return wrapText(text, width, width);
}

// Fills each line greedily, word by word. Blanks that would open a line are dropped, but a second
// blank between two words counts as an empty word and stays while the line has room.
std::vector<std::string> wrapText(const std::string& text, std::size_t firstWidth,
                                  std::size_t width) {
    std::vector<std::string> lines;
    // Worked out anew at each call, since pushing the first line switches from firstWidth to
    // width. It is at least 1, so each cut takes a character and the loop below ends even at width
    // 0.
    const auto room = [&] { return std::max<std::size_t>(lines.empty() ? firstWidth : width, 1); };
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > room()) {
            lines.push_back(line);
            line.clear();
        }
        while (word.size() > room()) {
            // A word longer than a line (a path) breaks after a '/', '.' or '-' where it has one.
            const std::size_t mark = word.find_last_of("/.-", room() - 1);
            // With room for 10, "/usr/share/doc" breaks after the slash at index 4, into "/usr/"
            // and "share/doc". A mark at index 0 does not count: it would stand alone on its line.
            const std::size_t cut = mark == std::string::npos || mark == 0 ? room() : mark + 1;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> wrapIndented(const std::string& line, std::size_t width,
                                      std::size_t indent) {
    if (width <= indent + 1) return {line};
    const std::string continuation(indent, ' ');
    std::vector<std::string> rows;
    std::string rest = line;
    while (rest.size() > width) {
        // Searched up to index width itself, so a blank just past a full row still leaves that row
        // all its characters.
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut < width / 2) cut = width;
        rows.push_back(rest.substr(0, cut));
        const std::size_t next = rest.find_first_not_of(' ', cut);
        rest = continuation + (next == std::string::npos ? "" : rest.substr(next));
    }
    rows.push_back(rest);
    return rows;
}

}  // namespace pinfall::ui
