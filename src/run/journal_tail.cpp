// Reading a journal as it grows.
#include "run/journal_tail.h"

#include <utility>

namespace pinfall {
namespace {

// What one read may gather before its whole lines are handed out: far more than any real run
// writes between two looks, and a bound on what a crafted file can make the watcher hold.
constexpr std::size_t kMostPending = 64u << 20;

// Whether the text reads as a journal without its last line.
bool allButLastLineRead(const std::string& text) {
    const std::size_t lastStart = text.rfind('\n', text.size() - 2);
    return lastStart != std::string::npos &&
           journal::parseJournal(std::string_view(text).substr(0, lastStart + 1)).journal;
}

}  // namespace

std::optional<JournalTail> JournalTail::open(const std::string& path, std::string& problem) {
    std::optional<WatchedFile> file = WatchedFile::open(path, problem);
    if (!file) return std::nullopt;
    JournalTail tail;
    tail.file_ = std::move(*file);
    return tail;
}

std::optional<journal::Journal> JournalTail::readNew(std::string& problem) {
    switch (file_.readAdded(pending_, kMostPending, problem)) {
        case WatchedFile::Read::Failed:
            return std::nullopt;
        case WatchedFile::Read::TooLarge:
            problem = "it is too large to be a journal";
            return std::nullopt;
        case WatchedFile::Read::Done:
            break;
    }
    const std::size_t wholeEnd = pending_.rfind('\n');
    const std::size_t whole = wholeEnd == std::string::npos ? 0 : wholeEnd + 1;
    std::string text;
    if (headerLine_.empty()) {
        text = pending_.substr(0, whole);
        if (text.empty()) {
            problem = "it does not start with a journal header yet";
            return std::nullopt;
        }
    } else {
        text = headerLine_ + pending_.substr(0, whole);
    }
    journal::Parsed parsed = journal::parseJournal(text);
    if (!parsed.journal) {
        // A cut-short line counts once the resume that marks it has arrived; only the last line
        // can be one.
        if (!headerLine_.empty() && allButLastLineRead(text)) {
            journal::Journal nothing;
            nothing.header = header_;
            return nothing;
        }
        // The numbers of the lines read so far are not known here: the problem goes without.
        problem = headerLine_.empty() ? parsed.problem : "it gained a line that is not a record";
        return std::nullopt;
    }
    if (headerLine_.empty()) headerLine_ = text.substr(0, text.find('\n') + 1);
    header_ = parsed.journal->header;
    pending_.erase(0, whole);
    return std::move(parsed.journal);
}

}  // namespace pinfall
