// The run journal: a run is its seed and the keys the game handled. One plain-text record a line:
// a header, then a record per key, a digest of the state at turn ends and changes of screen, a mark
// where a run was resumed and, for a finished run, its ending. The format is in docs/journal.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"

namespace pinfall::journal {

inline constexpr std::string_view kMagic = "pinfall-journal";
// The format this game writes for a run against the classic opponent. Format 1 (pinfall 1.0.0) is
// still read, replayed and continued.
inline constexpr int kFormat = 2;
inline constexpr int kFirstFormat = 1;
// The format of a run against another opponent: format 2 with the opponent's name at the end of the
// header, so that a game that knows no opponents refuses the run as a newer one's.
inline constexpr int kOpponentFormat = 3;
// A key line of format 2 may say how long the player took over the key; -1 where it does not.
inline constexpr int kNoPause = -1;
// Nor does every key line carry the check value of the state after the key.
inline constexpr int kNoCheck = -1;
// How a finished run ended.
inline constexpr std::string_view kEndedByExit = "exit";
inline constexpr std::string_view kEndedAbandoned = "abandoned";

struct Header {
    int format = kFormat;
    std::string gameVersion;
    std::uint32_t seed = 0;
    std::string startTime;  // UTC, as timeStamp writes it
    Opponent opponent = Opponent::Classic;
};

// The digest of the state after the first `keysBefore` keys (0: the state at program start).
struct Digest {
    std::size_t keysBefore = 0;
    std::uint64_t value = 0;
};

struct Journal {
    Header header;
    std::vector<int> keys;
    // For each key: the milliseconds since the key before it (or since the run was started or
    // continued), and the check value of the state after it (format 2); kNoPause, kNoCheck where
    // the line has none.
    std::vector<int> pauses;
    std::vector<int> checks;
    std::vector<Digest> digests;  // in file order
    int resumes = 0;              // times the run was continued after an interruption
    std::string ending;           // kEndedByExit, kEndedAbandoned, or empty while unfinished
    bool tornTail = false;        // the last line was cut short by an interrupted write; ignored
};

// A journal, or why the text is not one (one short clause, such as "line 3 is not a record").
struct Parsed {
    std::optional<Journal> journal;
    std::string problem;
    // The header names a format newer than this game's, or an opponent it does not know: the file
    // is not this game's to judge.
    bool newerFormat = false;
};

// Limits that no journal of a real run comes near: a text beyond them is not read any further, so
// that reading a journal takes bounded memory and time whatever the file holds.
inline constexpr std::size_t kLongestLine = 1024;
inline constexpr std::size_t kMostLines = 2'000'000;

Parsed parseJournal(std::string_view text);

// Fills `buffer` with up to `size` bytes of the text: the count, 0 at its end, -1 when it cannot be
// read.
using ReadPiece = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

// Reads a journal piece by piece, holding only the records and one line at a time.
Parsed readJournal(const ReadPiece& read);

// The header of a run of this game started at `start` on `seed` against `opponent`.
Header newHeader(std::uint32_t seed, std::time_t start, Opponent opponent = Opponent::Classic);

// The lines of the format, each with its line feed.
std::string headerLine(const Header& header);
// Format 1: `k CODE`. Format 2: `k CODE PAUSE CHECK`, PAUSE in milliseconds or `-`.
std::string keyLine(int key);
std::string keyLine(int key, int pauseMillis, int check);
// The check value of a format-2 key line: the low 16 bits of the state's digest.
int keyCheck(std::uint64_t digest);
std::string digestLine(std::uint64_t digest);
// `torn` says that the line before it was cut short and does not count.
std::string resumeLine(std::time_t when, bool torn);
std::string endLine(std::string_view ending);

}  // namespace pinfall::journal
