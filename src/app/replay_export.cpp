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
#include "store/files.h"
#include "ui/terminal/colors.h"
#include "ui/terminal/exit_codes.h"
#include "ui/terminal/offscreen_terminal.h"
#include "ui/terminal/shown_text.h"
#include "ui/terminal/signals.h"
#include "ui/views/frame_view.h"

namespace pinfall::app {
namespace {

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

// False with errno set when a write fails.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the recording of every key into `fd`; the errno of the write that failed, or 0. It is
// taken at once: putting the off-screen terminal away changes errno.
int writeCast(int fd, ReplayCursor& cursor, Viewer& viewer, int columns, int rows,
              const std::string& title) {
    ui::OffscreenTerminal screen(columns, rows);
    if (!writeAll(fd, castHeader(columns, rows, title))) return errno;
    double seconds = 0;
    if (!writeAll(fd, castOutputEvent(seconds, ui::showOffscreenFrame(screen, cursor.game()))))
        return errno;
    while (!cursor.atEnd()) {
        seconds += secondsBefore(viewer);
        cursor.stepForward();
        const std::string bytes = ui::showOffscreenFrame(screen, cursor.game());
        if (!bytes.empty() && !writeAll(fd, castOutputEvent(seconds, bytes))) return errno;
    }
    return 0;
}

void sayCannotWrite(const std::string& castFile, int error) {
    ui::writeShownLine(ui::LineOut::Errors, "pinfall: cannot write " + ui::shownText(castFile) +
                                                ": " + std::strerror(error));
}

}  // namespace

std::string castHeader(int columns, int rows, const std::string& title) {
    return "{\"version\": 2, \"width\": " + std::to_string(columns) +
           ", \"height\": " + std::to_string(rows) + ", \"title\": " + jsonString(title) +
           ", \"env\": {\"TERM\": \"" + ui::kOffscreenTerminalType + "\"}}\n";
}

std::string castOutputEvent(double seconds, const std::string& bytes) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    return std::string("[") + time + ", \"o\", " + jsonString(bytes) + "]\n";
}

int printJournalScreen(const std::string& path, std::optional<std::size_t> afterKey, int columns,
                       int rows) {
    const std::optional<journal::Journal> journal = loadCheckedJournal(path, "replay");
    if (!journal) return 1;
    const std::size_t key = afterKey.value_or(journal->keys.size());
    if (key > journal->keys.size()) {
        ui::writeShownLine(ui::LineOut::Errors, "pinfall: " + ui::shownText(path) + " has " +
                                                    std::to_string(journal->keys.size()) +
                                                    " keys, not " + std::to_string(key));
        return 1;
    }
    ReplayCursor cursor(journal->header.seed, journal->header.opponent);
    cursor.addKeys(journal->keys);
    cursor.seek(key);
    ui::OffscreenTerminal screen(columns, rows);
    ui::showOffscreenFrame(screen, cursor.game());
    for (const std::string& row : screen.rows()) std::cout << row << '\n';
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << "pinfall: cannot write the screen\n";
    return ui::kExitOutputFailed;
}

int exportJournalCast(const std::string& path, const std::string& castFile, int columns, int rows,
                      int pace) {
    const std::optional<journal::Journal> journal = loadCheckedJournal(path, "replay");
    if (!journal) return 1;
    ui::failWritesPastFileSizeLimit();
    // A new file: an existing one is never replaced.
    const int fd = open(castFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        sayCannotWrite(castFile, errno);
        return 1;
    }
    ReplayCursor cursor(journal->header.seed, journal->header.opponent);
    cursor.addKeys(journal->keys);
    Viewer viewer{&cursor, keyGapsOf(*journal)};
    viewer.playing = true;
    viewer.pace = pace;
    viewer.realPace = true;
    int error = writeCast(fd, cursor, viewer, columns, rows,
                          "pinfall run of " + readableTime(journal->header.startTime));
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return 0;
    // Half a recording plays as if the run stopped there: the file this call made goes again.
    removeFile(castFile);
    sayCannotWrite(castFile, error);
    return 1;
}

}  // namespace pinfall::app
