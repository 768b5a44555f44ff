// Counting a run's figures from its journal, and its summary file.
#include "run/run_record.h"

#include <charconv>
#include <limits>
#include <memory>
#include <vector>

#include "store/files.h"

namespace pinfall {
namespace {

// Larger than any real journal by far: a file of this size is not read.
constexpr std::uint64_t kLargestJournal = std::uint64_t{256} << 20;

// Turns a run's journal into figures and those figures into a one-line summary, and reads that
// line back. A journal is loaded from a descriptor or a path, replayed by checkRun with a counting
// callback, and joined with its header and ending in summaryOf; figures counted during play can
// enter at summaryOf and skip the replay. summaryLine and parseSummary must agree word for word on
// order and names, because the parser finds each value by its position. Failures travel as an
// empty optional or false, some with a reason in a problem string.
std::time_t timeOfStamp(const std::string& stamp) {
    std::tm utc{};
    if (strptime(stamp.c_str(), "%Y%m%dT%H%M%SZ", &utc) == nullptr) return 0;
    return timegm(&utc);
}

// The words of the summary line after its magic and format, each "name=value".
std::optional<long long> field(const std::vector<std::string_view>& words, std::size_t index,
                               std::string_view name) {
    // An index past the last word counts as a missing field, so callers need no length check of
    // their own.
    if (index >= words.size()) return std::nullopt;
    std::string_view word = words[index];
    // The character after the name must be the equals sign, so "keys" matches "keys=12" but not
    // "keyset=12".
    if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != '=') {
        return std::nullopt;
    }
    word.remove_prefix(name.size() + 1);
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number has to fill the rest of the word: "keys=12" gives 12, while "keys=12x" and
    // "keys=" give nothing, as does a value too large for long long.
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Splits at single spaces and keeps the empty word between two adjacent ones: "a  b" gives "a", ""
// and "b", which shifts the positions parseSummary relies on and makes it refuse the line. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

// A text word "name=value", or nothing.
std::optional<std::string> textField(const std::vector<std::string_view>& words, std::size_t index,
                                     std::string_view name) {
    // Unlike field, this accepts an empty value: "ending=" yields an empty string, not nothing.
    if (index >= words.size() || !words[index].starts_with(std::string(name) + "=")) {
        return std::nullopt;
    }
    return std::string(words[index].substr(name.size() + 1));
}

}  // namespace

// Works only from the events of the pass, and the caller keeps the streak between calls. Wins, a
// loss and another win, as in W W L W, take the streak through 1, 2, 0 and 1 and leave
// longestStreak at 2.
void countPass(RunFigures& figures, int& streak, const PassReport& report, const Game& after) {
    if (report.turnEnded()) ++figures.turnEnds;
    const PassEvent* decided = findEvent(report.events, EventKind::MatchDecided);
    // Most of the figures depend on a decided match, so a pass without that event can add a turn
    // end and nothing more.
    if (decided == nullptr) return;
    const auto screen = static_cast<GameScreen>(decided->to);
    // Winning the tournament is also winning a match: it raises matchesWon and the streak here,
    // and tournamentsWon further down.
    if (screen == GameScreen::MatchWon || screen == GameScreen::TournamentWon) {
        ++figures.matchesWon;
        ++streak;
        if (streak > figures.longestStreak) figures.longestStreak = streak;
        // The level is read from the game as it stands after the pass. Since strongestBeaten
        // starts at -1, a win against level 0 is already recorded.
        if (after.opponentLevel > figures.strongestBeaten) {
            figures.strongestBeaten = after.opponentLevel;
        }
        if (screen == GameScreen::TournamentWon) ++figures.tournamentsWon;
    } else if (screen == GameScreen::MatchLost) {
        ++figures.matchesLost;
        streak = 0;
    }
}

// The key is counted even when its pass reports no event, so keys can grow while the other figures
// stand still.
void countKey(RunTally& tally, const PassReport& report, const Game& after) {
    ++tally.figures.keys;
    countPass(tally.figures, tally.streak, report, after);
}

// Replays into a new Game, so the caller's own game is untouched. A replay that stops early still
// returns the figures so far; callers must look at replay.mismatchAfterKey before using them, as
// replayedSummary does.
RunCheck checkRun(const journal::Journal& journal) {
    RunCheck check;
    RunTally tally;
    const auto game = std::make_unique<Game>();
    check.replay = replayJournal(
        journal, *game,
        [&tally](const PassReport& report, const Game& after) { countKey(tally, report, after); });
    check.figures = tally.figures;
    return check;
}

// Leaves the descriptor open in every case, so a caller that holds a lock through it keeps that
// lock. The kind and size of the file are checked before a byte of it is read.
journal::Parsed readJournalFile(int fd) {
    journal::Parsed parsed;
    if (!isPlainFile(fd, parsed.problem)) return parsed;
    const std::optional<FileFacts> facts = factsOfOpen(fd);
    if (!facts || facts->size > kLargestJournal) {
        parsed.problem = "it is too large to be a journal";
        return parsed;
    }
    // The descriptor may have been read or written before, and its offset would otherwise start
    // the parse in the middle of the journal.
    if (!rewindFile(fd)) {
        parsed.problem = "it cannot be read";
        return parsed;
    }
    return journal::readJournal(
        [fd](char* buffer, std::size_t size) { return readSome(fd, buffer, size); });
}

std::string mismatchProblem(const journal::Journal& journal, std::size_t key) {
    return "the game differs from the one that wrote it (pinfall " + journal.header.gameVersion +
           ") after key " + std::to_string(key);
}

// Opens and closes its own descriptor, in contrast to readJournalFile. When the opening fails, the
// reason is already in parsed.problem and there is nothing to close.
journal::Parsed loadJournal(const std::string& path) {
    journal::Parsed parsed;
    const int fd = openPlainFile(path, parsed.problem);
    if (fd < 0) return parsed;
    parsed = readJournalFile(fd);
    closeFile(fd);
    return parsed;
}

RunSummary summarizeRun(const journal::Journal& journal, const RunCheck& check,
                        std::uint64_t journalBytes, std::time_t lastPlayed) {
    return summaryOf(journal.header, journal.ending, check.figures, journalBytes, lastPlayed);
}

// Needs no journal text, so a run that was tallied during play can be summed up directly.
RunSummary summaryOf(const journal::Header& header, std::string_view ending,
                     const RunFigures& figures, std::uint64_t journalBytes,
                     std::time_t lastPlayed) {
    const std::time_t start = timeOfStamp(header.startTime);
    // The time played is the span from the start stamp to the last write, pauses included. A clock
    // that was set back gives 0 and not a negative number.
    return RunSummary{journalBytes,
                      header.startTime,
                      header.seed,
                      std::string(ending),
                      lastPlayed > start ? static_cast<long long>(lastPlayed - start) : 0,
                      figures,
                      header.opponent};
}

std::optional<RunSummary> replayedSummary(const std::string& journalPath,
                                          std::uint64_t journalBytes, std::time_t lastPlayed,
                                          std::string& problem) {
    const journal::Parsed parsed = loadJournal(journalPath);
    if (!parsed.journal) {
        problem = parsed.problem;
        return std::nullopt;
    }
    const RunCheck check = checkRun(*parsed.journal);
    // This tests whether a mismatch is present, not its value, so a mismatch after key 0 is
    // reported too.
    if (check.replay.mismatchAfterKey) {
        problem = mismatchProblem(*parsed.journal, *check.replay.mismatchAfterKey);
        return std::nullopt;
    }
    return summarizeRun(*parsed.journal, check, journalBytes, lastPlayed);
}

// A classic run is written as format 1 with 14 words; another opponent gives format 2 and a
// fifteenth word at the end. The first 14 positions mean the same in both, which lets parseSummary
// read them with one piece of code.
std::string summaryLine(const RunSummary& summary) {
    const RunFigures& figures = summary.figures;
    const bool classic = summary.opponent == Opponent::Classic;
    const std::string opponent =
        classic ? "" : std::string(" opponent=") + opponentName(summary.opponent);
    return std::string(kSummaryMagic) + " " +
           std::to_string(classic ? kSummaryFormat : kOpponentSummaryFormat) +
           " bytes=" + std::to_string(summary.journalBytes) + " start=" + summary.startTime +
           " seed=" + std::to_string(summary.seed) + " ending=" + summary.ending +
           " keys=" + std::to_string(figures.keys) + " turns=" + std::to_string(figures.turnEnds) +
           " won=" + std::to_string(figures.matchesWon) +
           " lost=" + std::to_string(figures.matchesLost) +
           " tournaments=" + std::to_string(figures.tournamentsWon) +
           " streak=" + std::to_string(figures.longestStreak) +
           " strongest=" + std::to_string(figures.strongestBeaten) +
           " seconds=" + std::to_string(summary.secondsPlayed) + opponent + "\n";
}

std::optional<RunSummary> parseSummary(std::string_view text) {
    // The line feed comes last, so a line that was cut off while being written is refused.
    if (!text.ends_with('\n')) return std::nullopt;
    text.remove_suffix(1);
    const std::vector<std::string_view> words = wordsOf(text);
    // The format number and the word count must agree: 15 words with format 1, or 14 with format
    // 2, are refused.
    const bool named = words.size() == 15 && words[1] == std::to_string(kOpponentSummaryFormat);
    if (!(named || (words.size() == 14 && words[1] == std::to_string(kSummaryFormat))) ||
        words[0] != kSummaryMagic) {
        return std::nullopt;
    }
    std::optional<Opponent> opponent = Opponent::Classic;
    if (named) {
        const auto name = textField(words, 14, "opponent");
        opponent = name ? opponentNamed(*name) : std::nullopt;
        if (!opponent) return std::nullopt;
    }
    const auto bytes = field(words, 2, "bytes");
    const auto start = textField(words, 3, "start");
    const auto seed = field(words, 4, "seed");
    const auto ending = textField(words, 5, "ending");
    const char* const counts[] = {"keys",        "turns",  "won",       "lost",
                                  "tournaments", "streak", "strongest", "seconds"};
    long long values[8] = {};
    for (std::size_t i = 0; i < 8; ++i) {
        // Words 6 to 13 hold the counts in the order of the names above. Index 6 is "strongest",
        // word 12, the one count that may be -1.
        const auto value = field(words, 6 + i, counts[i]);
        // Every count fits an int, so that a career's sums of them cannot overflow.
        if (!value || *value < (i == 6 ? -1 : 0) || *value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    // The seed's upper bound is the largest 32-bit unsigned value, so the cast below loses
    // nothing.
    if (!bytes || *bytes < 0 || !start || !seed || *seed < 0 || *seed > 4294967295LL || !ending) {
        return std::nullopt;
    }
    const RunFigures figures{
        static_cast<std::size_t>(values[0]), static_cast<std::size_t>(values[1]),
        static_cast<int>(values[2]),         static_cast<int>(values[3]),
        static_cast<int>(values[4]),         static_cast<int>(values[5]),
        static_cast<int>(values[6])};
    return RunSummary{static_cast<std::uint64_t>(*bytes),
                      *start,
                      static_cast<std::uint32_t>(*seed),
                      *ending,
                      values[7],
                      figures,
                      *opponent};
}

std::string summaryPathFor(const std::string& journalPath) {
    return journalPath + ".summary";
}

// Fails when a summary already exists, because createWholeFile does not replace a file.
bool keepSummary(const std::string& journalPath, const RunSummary& summary) {
    return createWholeFile(summaryPathFor(journalPath), summaryLine(summary));
}

bool writeRunSummary(const std::string& journalPath, std::time_t lastPlayed) {
    const std::optional<FileFacts> facts = factsOf(journalPath);
    std::string problem;
    std::optional<RunSummary> summary;
    if (facts) summary = replayedSummary(journalPath, facts->size, lastPlayed, problem);
    if (!summary) return false;
    // Only the summary gets this ending; the journal itself stays as it was.
    if (summary->ending.empty()) summary->ending = kEndedCutShort;
    return keepSummary(journalPath, *summary);
}

}  // namespace pinfall
