// What the lobby shows of a live game beside its name: when the run started, the opponent it faces,
// the tournaments it has won, its wins in the current tournament and its Enemy's level. They come
// from the game's journal, read as it grows: each look reads only the lines added since the last
// one and plays only their keys, so that looking at a long run costs no more than looking at a
// short one. The server takes the looks away from its event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pinfall {
struct Game;
}

namespace pinfall::server {

struct LiveFigures {
    std::string started;   // as the journal's header has it
    std::string opponent;  // its name, as the journal's header has it; empty before the header
    int tournamentsWon = 0;
    int tournamentWins = 0;  // in the current tournament
    int enemyLevel = 0;
};

class LiveFiguresReader {
  public:
    // At most this much of the journal is read in one look; the rest waits for the next.
    static constexpr std::size_t kMostBytesPerLook = 1 << 20;

    // The figures of the run being played in `stateDir` (its current.journal).
    explicit LiveFiguresReader(std::string stateDir);
    ~LiveFiguresReader();
    LiveFiguresReader(const LiveFiguresReader&) = delete;
    LiveFiguresReader& operator=(const LiveFiguresReader&) = delete;

    // Reads what the journal gained since the last look and plays its keys; another file under
    // the name (a new run) is read from its start, and no journal means no figures.
    const LiveFigures& look();
    // The keys played in all looks so far: what looking has cost.
    std::size_t keysPlayed() const { return keysPlayed_; }

  private:
    void restart(std::uint64_t inode);
    void readFrom(int fd, std::uint64_t size);
    bool readHeader();
    void playWholeLines();

    std::string stateDir_;
    LiveFigures figures_;
    std::uint64_t inode_ = 0;
    std::uint64_t offset_ = 0;  // the bytes of the file read so far
    std::string header_;        // the header line, once read
    std::string pending_;       // bytes read but not yet played
    std::unique_ptr<Game> game_;
    std::size_t keysPlayed_ = 0;
    bool unreadable_ = false;  // not a journal: left alone until another file takes the name
};

}  // namespace pinfall::server
