// The live journal file: lines appended with one write each on a descriptor opened for appending,
// flushed to disk at turn ends and changes of screen. A run goes on in the format its journal
// began in, so that a file holds one format.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "run/journal.h"
#include "run/run_record.h"

namespace pinfall {

class JournalFile {
  public:
    JournalFile() = default;
    // Takes over `fd`, open for appending at `path`, holding a journal of `format`.
    JournalFile(int fd, std::string path, int format = journal::kFormat);
    ~JournalFile();
    JournalFile(JournalFile&& other) noexcept;
    JournalFile& operator=(JournalFile&& other) noexcept;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int format() const { return format_; }
    void useFormat(int format) { format_ = format; }
    void movedTo(std::string path) { path_ = std::move(path); }
    // A write or flush failed: the file holds the records up to it and gets no more.
    bool failed() const { return failed_; }
    // The errno of the failed write or flush (ENOSPC for a full disk), or 0.
    int failure() const { return failure_; }

    // Appends whole lines; false (and nothing more written) once a write has failed.
    bool append(std::string_view lines);
    // Flushes the file's data to disk.
    bool sync();

    // The figures of the keys recorded in the file, counted as they are recorded (for a continued
    // run, from its start), so that the run's summary needs no replay of its journal.
    RunTally& tally() { return tally_; }
    const RunTally& tally() const { return tally_; }
    void close();

  private:
    int fd_ = -1;
    std::string path_;
    int format_ = journal::kFormat;
    bool failed_ = false;
    int failure_ = 0;
    RunTally tally_;
    void fail(int error);
};

// Starts the journal of a run in the header's format: the header and the digest of the state at
// program start.
bool writeJournalStart(JournalFile& file, const journal::Header& header, const Game& game);

// Appends the key's record after its pass (in format 2 with the milliseconds the player took over
// it, or kNoPause, and the check value of the state after it) and, when the pass's events tell of
// a turn end or a change of screen, the digest of the state. True when the file is then owed a
// flush to disk: the live game draws the frame first and flushes after, so the player never waits
// for the disk.
bool recordPass(JournalFile& file, const PassReport& report, const Game& after, int key,
                int pauseMillis = journal::kNoPause);

// One game key: its pass through the core, then its record, flushed when it is owed.
void playJournaledKey(JournalFile& file, Game& game, int key);

}  // namespace pinfall
