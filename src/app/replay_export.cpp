// The screen after a key and the recording of a run, drawn off screen.
#include "app/replay_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "app/replay_viewer.h"
#include "model/time_stamp.h"
#include "run/replay_cursor.h"
#include "ui/terminal/colors.h"
#include "ui/terminal/exit_codes.h"
#include "ui/views/frame_view.h"

namespace pinfall::ui {
namespace {

// The terminal the recording is made for: what the common players emulate.
constexpr const char* kCastTerminal = "xterm-256color";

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

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are.
std::string jsonString(const std::string& text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            json += "\\u00";
            json += kHexDigits[byte >> 4];
            json += kHexDigits[byte & 0xf];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// Seconds between two keys of the recording: the player's own where the journal kept them
// (pauses over kLongestGapMs shortened), the fixed pace elsewhere.
double secondsBefore(const Viewer& viewer) {
    const int ms = waitBeforeNextKey(viewer);
    return ms < 0 ? 0.0 : ms / 1000.0;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the recording of every key into `fd`; false when a write fails.
bool writeCast(int fd, ReplayCursor& cursor, Viewer& viewer, int columns, int rows,
               const std::string& title) {
    OffscreenTerminal screen(columns, rows);
    if (!writeAll(fd, castHeader(columns, rows, title))) return false;
    double seconds = 0;
    if (!writeAll(fd, castOutputEvent(seconds, screen.show(cursor.game())))) return false;
    while (!cursor.atEnd()) {
        seconds += secondsBefore(viewer);
        cursor.stepForward();
        const std::string bytes = screen.show(cursor.game());
        if (!bytes.empty() && !writeAll(fd, castOutputEvent(seconds, bytes))) return false;
    }
    return true;
}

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
        parts_->screen = newterm(kCastTerminal, parts_->output, parts_->input);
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

std::string OffscreenTerminal::show(const Game& game, const FrameOverlay* overlay) {
    set_term(parts_->screen);
    showFrame(parts_->terminal, game, overlay);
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

std::string castHeader(int columns, int rows, const std::string& title) {
    return "{\"version\": 2, \"width\": " + std::to_string(columns) +
           ", \"height\": " + std::to_string(rows) + ", \"title\": " + jsonString(title) +
           ", \"env\": {\"TERM\": \"" + kCastTerminal + "\"}}\n";
}

std::string castOutputEvent(double seconds, const std::string& bytes) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    return std::string("[") + time + ", \"o\", " + jsonString(bytes) + "]\n";
}

int printJournalScreen(const std::string& path, std::optional<std::size_t> afterKey) {
    const std::optional<journal::Journal> journal = loadCheckedJournal(path, "replay");
    if (!journal) return 1;
    const std::size_t key = afterKey.value_or(journal->keys.size());
    if (key > journal->keys.size()) {
        std::cerr << "pinfall: " << path << " has " << journal->keys.size() << " keys, not " << key
                  << '\n';
        return 1;
    }
    ReplayCursor cursor(journal->header.seed);
    cursor.addKeys(journal->keys);
    cursor.seek(key);
    OffscreenTerminal screen(kScreenColumns, kScreenRows);
    screen.show(cursor.game());
    for (const std::string& row : screen.rows()) std::cout << row << '\n';
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << "pinfall: cannot write the screen\n";
    return kExitOutputFailed;
}

int exportJournalCast(const std::string& path, const std::string& castFile, int columns, int rows,
                      int pace) {
    const std::optional<journal::Journal> journal = loadCheckedJournal(path, "replay");
    if (!journal) return 1;
    // A new file: an existing one is never replaced.
    const int fd = open(castFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::cerr << "pinfall: cannot write " << castFile << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    ReplayCursor cursor(journal->header.seed);
    cursor.addKeys(journal->keys);
    Viewer viewer{&cursor, keyGapsOf(*journal)};
    viewer.playing = true;
    viewer.pace = pace;
    viewer.realPace = true;
    const bool written = writeCast(fd, cursor, viewer, columns, rows,
                                   "pinfall run of " + readableTime(journal->header.startTime));
    if (close(fd) != 0 || !written) {
        std::cerr << "pinfall: cannot write " << castFile << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace pinfall::ui
