// A journal read as it grows, for watching a run while it is played: the file is opened for
// reading only (never written, never locked) and watched for changes, and each read hands out the
// records of the whole lines appended since the last one.
#pragma once

#include <optional>
#include <string>

#include "run/journal.h"
#include "store/watched_file.h"

namespace pinfall {

class JournalTail {
  public:
    // Opens the journal at `path` and starts watching it; `problem` says why it cannot.
    static std::optional<JournalTail> open(const std::string& path, std::string& problem);

    // Readable when the file has changed since the last read.
    int changeFd() const { return file_.changeFd(); }

    // Whether a running game has the journal open: its run is being played.
    bool beingPlayed() const { return file_.lockedByWriter(); }

    // The records of the whole lines added since the last read: on the first read, the whole
    // journal with its header; afterwards the same header with the new keys, digests, resumes and
    // ending. Nothing new: an empty journal with that header. A last line that does not yet read
    // as a record (a cut-short line whose resume mark has not arrived) waits for the next read.
    // `problem` says when the file cannot be read, was cut short, does not start as a journal or
    // has a line before its last that is no record.
    std::optional<journal::Journal> readNew(std::string& problem);

  private:
    WatchedFile file_;
    std::string headerLine_;  // the first line, with its line feed, once read
    journal::Header header_;
    std::string pending_;  // bytes read but not yet handed out as records
};

}  // namespace pinfall
