// The live journal file: lines appended with one write each on a descriptor opened for appending,
// flushed to disk at turn ends and changes of screen.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "game/journal_replay.h"

namespace pinfall {

class JournalFile {
  public:
    JournalFile() = default;
    // Takes over `fd`, open for appending at `path`.
    JournalFile(int fd, std::string path);
    ~JournalFile();
    JournalFile(JournalFile&& other) noexcept;
    JournalFile& operator=(JournalFile&& other) noexcept;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void movedTo(std::string path) { path_ = std::move(path); }
    // A write or flush failed: the file holds the records up to it and gets no more.
    bool failed() const { return failed_; }

    // Appends whole lines; false (and nothing more written) once a write has failed.
    bool append(std::string_view lines);
    // Flushes the file's data to disk.
    bool sync();
    void close();

  private:
    int fd_ = -1;
    std::string path_;
    bool failed_ = false;
};

// Starts the journal of a run: its header and the digest of the state at program start.
bool writeJournalStart(JournalFile& file, const journal::Header& header, const Game& game);

// Appends the key's record after its pass and, at a turn end or a change of screen, the digest of
// the state, then flushes the file to disk.
void recordPass(JournalFile& file, const PassMark& before, const Game& after, int key);

// One game key: its pass through the core, then its record.
void playJournaledKey(JournalFile& file, Game& game, int key);

}  // namespace pinfall
