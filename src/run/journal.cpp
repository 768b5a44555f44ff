// Reading and writing the lines of the run journal.
#include "run/journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "model/time_stamp.h"

namespace pinfall::journal {
namespace {

// The words of a line, split at single spaces.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) return words;
        line.remove_prefix(space + 1);
    }
}

template <typename Number>
std::optional<Number> number(std::string_view text, int base = 10) {
    Number value{};
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.empty() || (text.size() > 1 && text[0] == '+')) return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, value, base);
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

// Reads the header line; the problem is set when it is not one this game can continue. The format
// number is read before anything else: a newer format may lay out the rest as it likes.
std::optional<Header> readHeader(std::string_view line, Parsed& parsed) {
    const std::vector<std::string_view> words = wordsOf(line);
    std::string& problem = parsed.problem;
    if (words[0] != kMagic) {
        problem = "it is not a pinfall journal";
        return std::nullopt;
    }
    const std::optional<int> format = words.size() > 1 ? number<int>(words[1]) : std::nullopt;
    // A format number in plain digits too large for an int is newer still.
    const bool beyondInt = !format && words.size() > 1 && !words[1].empty() &&
                           words[1].find_first_not_of("0123456789") == std::string_view::npos;
    if ((format && *format > kOpponentFormat) || beyondInt) {
        problem =
            "it was written by a newer pinfall (journal format " + std::string(words[1]) + ")";
        parsed.newerFormat = true;
        return std::nullopt;
    }
    const std::size_t wordCount = format == kOpponentFormat ? 6 : 5;
    const std::optional<std::uint32_t> seed =
        words.size() == wordCount ? number<std::uint32_t>(words[3]) : std::nullopt;
    if (!format || *format < kFirstFormat || !seed || words[2].empty() || !isTimeStamp(words[4])) {
        problem = "its first line is not a whole journal header";
        return std::nullopt;
    }
    Header header{*format, std::string(words[2]), *seed, std::string(words[4])};
    if (header.format == kOpponentFormat) {
        const std::optional<Opponent> opponent = opponentNamed(words[5]);
        if (!opponent) {
            problem = "it was played against an opponent this pinfall does not know";
            parsed.newerFormat = true;
            return std::nullopt;
        }
        header.opponent = *opponent;
    }
    return header;
}

// A pause in milliseconds, or `-` for none.
std::optional<int> pauseOf(std::string_view word) {
    if (word == "-") return kNoPause;
    const std::optional<int> millis = number<int>(word);
    return millis && *millis >= 0 ? millis : std::nullopt;
}

// Four lower-case hex digits.
std::optional<int> checkOf(std::string_view word) {
    if (word.size() != 4 || word.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return std::nullopt;
    }
    return number<int>(word, 16);
}

// A key line without its "k ": `CODE` in format 1; `CODE`, `CODE PAUSE` or `CODE PAUSE CHECK` in
// format 2. Most lines of a journal are these, so they are read without splitting into words.
bool readKey(std::string_view rest, Journal& journal) {
    const std::size_t space = rest.find(' ');
    const std::optional<int> key = number<int>(rest.substr(0, space));
    std::optional<int> pause = kNoPause;
    std::optional<int> check = kNoCheck;
    if (space != std::string_view::npos) {
        if (journal.header.format < 2) return false;
        rest.remove_prefix(space + 1);
        const std::size_t second = rest.find(' ');
        pause = pauseOf(rest.substr(0, second));
        if (second != std::string_view::npos) check = checkOf(rest.substr(second + 1));
    }
    if (!key || !pause || !check) return false;
    journal.keys.push_back(*key);
    journal.pauses.push_back(*pause);
    journal.checks.push_back(*check);
    return true;
}

// Adds one record line to the journal; false when the line is not a record.
bool readRecord(std::string_view line, Journal& journal) {
    if (!journal.ending.empty()) return false;  // nothing follows the ending
    if (line.starts_with("k ")) return readKey(line.substr(2), journal);
    const std::vector<std::string_view> words = wordsOf(line);
    if (words[0] == "d" && words.size() == 2 && words[1].size() == 16) {
        const std::optional<std::uint64_t> value = number<std::uint64_t>(words[1], 16);
        if (value) journal.digests.push_back({journal.keys.size(), *value});
        return value.has_value();
    }
    if (words[0] == "r" && (words.size() == 2 || (words.size() == 3 && words[2] == "torn"))) {
        journal.resumes += 1;
        return isTimeStamp(words[1]);
    }
    if (words[0] == "e" && words.size() == 2 &&
        (words[1] == kEndedByExit || words[1] == kEndedAbandoned)) {
        journal.ending = std::string(words[1]);
        return true;
    }
    return false;
}

bool marksTornLine(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    return words.size() == 3 && words[0] == "r" && words[2] == "torn";
}

// Builds the journal from its whole lines as they come. A line is held back until the next one
// has come: a line cut short by an interrupted write is marked as such by the resume that follows.
class LineTaker {
  public:
    // False, with the problem set, when the line shows the text is not a journal.
    bool take(std::string_view line) {
        ++lines_;
        if (lines_ == 1) return takeHeader(line);
        if (lines_ > kMostLines) {
            parsed_.problem = "it is longer than a journal can be (over " +
                              std::to_string(kMostLines) + " lines)";
            return false;
        }
        const bool voidsHeld = held_ && marksTornLine(line);
        if (held_ && !voidsHeld && !readHeld(lines_ - 1)) return false;
        held_ = true;
        heldLine_.assign(line);
        return true;
    }

    // A line longer than any record: the text is not a journal.
    void tooLong(std::string_view start) {
        if (lines_ == 0) {
            if (takeHeader(start)) parsed_.problem = "its first line is not a whole journal header";
            return;
        }
        parsed_.problem = "line " + std::to_string(lines_ + 1) + " is not a record";
    }

    Parsed finish(bool anyText, bool torn) {
        if (!parsed_.problem.empty()) {
            return std::move(parsed_);
        } else if (!anyText) {
            parsed_.problem = "the file is empty";
        } else if (lines_ == 0) {
            parsed_.problem = "its first line is not a whole journal header";
        } else if (!held_ || readHeld(lines_)) {
            journal_.tornTail = torn;
            parsed_.journal = std::move(journal_);
        }
        return std::move(parsed_);
    }

  private:
    bool takeHeader(std::string_view line) {
        std::optional<Header> header = readHeader(line, parsed_);
        if (!header) return false;
        journal_.header = std::move(*header);
        return true;
    }

    bool readHeld(std::size_t lineNumber) {
        if (readRecord(heldLine_, journal_)) return true;
        parsed_.problem = "line " + std::to_string(lineNumber) + " is not a record";
        return false;
    }

    Parsed parsed_;
    Journal journal_;
    std::size_t lines_ = 0;
    bool held_ = false;
    std::string heldLine_;
};

}  // namespace

Parsed readJournal(const ReadPiece& read) {
    LineTaker taker;
    std::string piece(std::size_t{64} << 10, '\0');
    std::string start;  // the beginning of a line whose end has not come yet
    bool anyText = false;
    for (;;) {
        const std::ptrdiff_t got = read(piece.data(), piece.size());
        if (got < 0) return Parsed{std::nullopt, "it cannot be read"};
        if (got == 0) break;
        anyText = true;
        std::string_view rest(piece.data(), static_cast<std::size_t>(got));
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;
             rest.remove_prefix(end + 1)) {
            std::string_view line = rest.substr(0, end);
            if (!start.empty()) line = start.append(line);
            if (line.size() > kLongestLine) {
                taker.tooLong(line.substr(0, kLongestLine));
                return taker.finish(true, false);
            }
            if (!taker.take(line)) return taker.finish(true, false);
            start.clear();
        }
        start.append(rest);
        if (start.size() > kLongestLine) {
            taker.tooLong(std::string_view(start).substr(0, kLongestLine));
            return taker.finish(true, false);
        }
    }
    return taker.finish(anyText, !start.empty());
}

Parsed parseJournal(std::string_view text) {
    return readJournal([&text](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, text.size());
        text.copy(buffer, count);
        text.remove_prefix(count);
        return static_cast<std::ptrdiff_t>(count);
    });
}

Header newHeader(std::uint32_t seed, std::time_t start, Opponent opponent) {
    const int format = opponent == Opponent::Classic ? kFormat : kOpponentFormat;
    return Header{format, PINFALL_VERSION, seed, timeStamp(start), opponent};
}

std::string headerLine(const Header& header) {
    std::string line = std::string(kMagic) + " " + std::to_string(header.format) + " " +
                       header.gameVersion + " " + std::to_string(header.seed) + " " +
                       header.startTime;
    if (header.format >= kOpponentFormat) line += std::string(" ") + opponentName(header.opponent);
    return line + "\n";
}

std::string keyLine(int key) {
    return "k " + std::to_string(key) + "\n";
}

std::string keyLine(int key, int pauseMillis, int check) {
    char text[48];
    if (pauseMillis == kNoPause) {
        std::snprintf(text, sizeof text, "k %d - %04x\n", key, check & 0xffff);
    } else {
        std::snprintf(text, sizeof text, "k %d %d %04x\n", key, pauseMillis, check & 0xffff);
    }
    return text;
}

int keyCheck(std::uint64_t digest) {
    return static_cast<int>(digest & 0xffff);
}

std::string digestLine(std::uint64_t digest) {
    char text[24];
    std::snprintf(text, sizeof text, "d %016llx\n", static_cast<unsigned long long>(digest));
    return text;
}

std::string resumeLine(std::time_t when, bool torn) {
    return "r " + timeStamp(when) + (torn ? " torn\n" : "\n");
}

std::string endLine(std::string_view ending) {
    return "e " + std::string(ending) + "\n";
}

}  // namespace pinfall::journal
