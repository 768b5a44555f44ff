// A curses screen drawn into a private file: the bytes a terminal of that size would receive.
#include "ui/terminal/offscreen_terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "ui/terminal/colors.h"

namespace pinfall::ui {
namespace {

// Sets LINES and COLUMNS for as long as it lives, then puts back what was there.
class EnvironmentSize {
  public:
    EnvironmentSize(int columns, int rows) : lines_(saved("LINES")), columns_(saved("COLUMNS")) {
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    }
    ~EnvironmentSize() {
        restore("LINES", lines_);
        restore("COLUMNS", columns_);
    }
    EnvironmentSize(const EnvironmentSize&) = delete;
    EnvironmentSize& operator=(const EnvironmentSize&) = delete;

  private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> lines_;
    std::optional<std::string> columns_;
};

}  // namespace

struct OffscreenTerminal::Parts {
    FILE* output = nullptr;
    FILE* input = nullptr;
    SCREEN* screen = nullptr;
    Terminal terminal;
    long sent = 0;  // bytes of the output file already handed out
};

OffscreenTerminal::OffscreenTerminal(int columns, int rows) : parts_(new Parts) {
    parts_->output = std::tmpfile();
    parts_->input = std::fopen("/dev/null", "r");
    if (parts_->output != nullptr && parts_->input != nullptr) {
        // A file has no window size: curses takes it from LINES and COLUMNS, so that even its
        // first bytes (the scrolling region) are those of a terminal of this size.
        const EnvironmentSize size(columns, rows);
        parts_->screen = newterm(kOffscreenTerminalType, parts_->output, parts_->input);
    }
    if (parts_->screen == nullptr || resize_term(rows, columns) == ERR) {
        this->~OffscreenTerminal();
        throw std::runtime_error("cannot draw off screen");
    }
    startColours(true);
    fitToScreen(parts_->terminal);
}

OffscreenTerminal::~OffscreenTerminal() {
    if (parts_ == nullptr) return;
    if (parts_->screen != nullptr) {
        destroyWindows(parts_->terminal.windows);
        endwin();
        delscreen(parts_->screen);
    }
    if (parts_->output != nullptr) std::fclose(parts_->output);
    if (parts_->input != nullptr) std::fclose(parts_->input);
    delete parts_;
    parts_ = nullptr;
}

std::string OffscreenTerminal::show(const std::function<void(const Terminal&)>& draw) {
    set_term(parts_->screen);
    draw(parts_->terminal);
    std::fflush(parts_->output);
    const int fd = fileno(parts_->output);
    const off_t end = lseek(fd, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(std::max<off_t>(end - parts_->sent, 0)), '\0');
    const ssize_t got = pread(fd, bytes.data(), bytes.size(), parts_->sent);
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    parts_->sent += static_cast<long>(bytes.size());
    return bytes;
}

std::vector<std::string> OffscreenTerminal::rows() const {
    set_term(parts_->screen);
    std::vector<std::string> lines;
    for (int row = 0; row < LINES; ++row) {
        std::string line;
        for (int column = 0; column < COLS; ++column) {
            line += static_cast<char>(mvwinch(curscr, row, column) & A_CHARTEXT);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace pinfall::ui
