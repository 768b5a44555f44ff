// The core's trace: fresh games on fixed seeds fed the fuzzer's key sequences, with everything the
// core decided after each key (the events the pass returned and the state it left, without the
// words it said) written as text and folded into one 64-bit hash per sequence. Two builds of the
// core that print the same hashes for the same sequences went through the same states and told the
// same events after every key; scripts/core-differential.sh compares two revisions this way. The
// words are listed apart (--words), each message pattern and screen text once, so that a rewording
// is a one-line change there and none in the hashes.
//
//   core_trace FIRST COUNT     one line per sequence: its index, its key count and its hash, and
//                              on stderr how many of the sequences won, lost, spent points and
//                              came back to the title menu
//   core_trace --keys I        every key of sequence I with the text that went into its hash,
//                              followed by what the pass said and the state text
//   core_trace --words         every message pattern by name and the text of each screen between
//                              matches at the start of a run, one line each
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/screens.h"
#include "rules/progression.h"
#include "run/digest.h"
#include "run/live_texts.h"
#include "scripted/bout_driver.h"
#include "scripted/fuzz_keys.h"

namespace pinfall::test {
namespace {

// Keys per sequence: enough for the scripted runs of the key source to win and lose matches,
// spend points and quit to the title menu in most sequences, few enough that 100,000 sequences
// take a couple of minutes. Every hundredth sequence plays longer, into later matches against
// stronger Enemies.
constexpr long kKeysPerSequence = 300;
constexpr long kKeysPerLongSequence = 5'000;
constexpr long kLongSequenceEvery = 100;

long keysOf(long index) {
    return index % kLongSequenceEvery == 0 ? kKeysPerLongSequence : kKeysPerSequence;
}

// The lines of the state text that list the tables built once at start-up (the mat's cells, the
// body groups and the action rules). They decide nothing that the rest of the state does not show
// after every key, they make up most of the text, and how they are stored is free to change.
constexpr std::string_view kBuiltTableLines[] = {"groupMember ", "ruleAction ", "blockElevation ",
                                                 "blockFacing ", "blockBend ",  "ruleLimb ",
                                                 "matCell ",     "blocked ",    "glyph "};

bool isBuiltTableLine(std::string_view line) {
    for (std::string_view name : kBuiltTableLines) {
        if (line.starts_with(name)) return true;
    }
    return false;
}

void appendStateText(std::string& out, const Game& game) {
    const std::string text = stateText(game);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line =
            rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        if (!isBuiltTableLine(line)) out.append(line);
        rest.remove_prefix(line.size());
    }
}

// An event in one line with every field, as numbers where the field is a number or a code.
void appendEvent(std::string& out, const PassEvent& event) {
    const auto number = [&out](long long value) { out.append(" ").append(std::to_string(value)); };
    out.append("event");
    number(static_cast<int>(event.kind));
    number(static_cast<int>(event.side));
    number(event.action ? static_cast<int>(*event.action) : -1);
    number(event.limb);
    number(event.other);
    number(static_cast<int>(event.outcome));
    number(event.timeCharged);
    number(static_cast<int>(event.cause));
    for (const Posture& posture : {event.before, event.after}) {
        number(static_cast<int>(posture.elevation));
        number(static_cast<int>(posture.facing));
        number(static_cast<int>(posture.bend));
    }
    number(event.from);
    number(event.to);
    out.append("\n");
}

// What one key did: its events, as text.
std::string passText(long index, int key, const PassReport& report) {
    std::string out = "key " + std::to_string(index) + " " + std::to_string(key) + "\n";
    for (const PassEvent& event : report.events) appendEvent(out, event);
    return out;
}

// What one key said: the events' texts and the turn report; listed with the key, never hashed.
void appendWords(std::string& out, const PassReport& report) {
    for (const PassEvent& event : report.events) {
        if (!event.text.empty()) out.append("eventText \"").append(event.text + "\"\n");
    }
    for (const std::string& line : report.lastTurn)
        out.append("turnReport \"").append(line + "\"\n");
}

// FNV-1a over bytes.
void fold(std::uint64_t& hash, std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
}

// What the sequences reached, counted once per sequence that reached it.
struct Reached {
    bool won = false;
    bool lost = false;
    bool upgraded = false;
    bool backToTitle = false;
    bool tournament = false;
};

void see(Reached& reached, const PassReport& report, const Game& game, int pointsBefore) {
    reached.won = reached.won || report.matchWon();
    reached.lost = reached.lost || report.matchLost();
    reached.upgraded = reached.upgraded || game.player.upgradePoints < pointsBefore;
    reached.tournament = reached.tournament || game.gameScreen == GameScreen::TournamentWon;
    for (const PassEvent& event : report.events) {
        if (event.kind == EventKind::ScreenChanged &&
            event.to == static_cast<int>(GameScreen::TitleMenu))
            reached.backToTitle = true;
    }
}

// Plays sequence `index` from program start; with `out`, writes each key's text to it. A quit
// starts a fresh game that rolls on with the same dice, as in the fuzzer.
std::uint64_t traceSequence(std::uint32_t index, std::FILE* out, Reached& reached) {
    auto game = std::make_unique<Game>();
    startSeededGame(*game, index);
    KeySource source(index);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (long played = 0; played < keysOf(index); ++played) {
        const int key = source.next(*game);
        const int pointsBefore = game->player.upgradePoints;
        const PassReport report = runPass(*game, key);
        see(reached, report, *game, pointsBefore);
        std::string text = passText(played + 1, key, report);
        // The state goes in by its digest without the texts, which walks the same fields as the
        // state text without the tables built at start-up, at a fraction of the cost; the per-key
        // listing shows both.
        text += "digest " + std::to_string(stateDigest(*game)) + "\n";
        fold(hash, text);
        if (out != nullptr) {
            appendWords(text, report);
            appendStateText(text, *game);
            std::fputs(text.c_str(), out);
        }
        if (game->quitRequested) {
            auto fresh = std::make_unique<Game>();
            fresh->dice = std::move(game->dice);
            game = std::move(fresh);
            startUp(*game);
        }
    }
    return hash;
}

// The words of the core: each message pattern by its name, then each screen between matches as a
// fresh run shows it, its line feeds written as \n.
void printWords() {
    for (const NamedText& text : liveTexts())
        std::printf("message %s: %s\n", text.name.c_str(), text.pattern.c_str());
    auto game = std::make_unique<Game>();
    startSeededGame(*game, 0);
    for (const GameScreen shown :
         {GameScreen::TitleMenu, GameScreen::MatchWon, GameScreen::MatchLost, GameScreen::Upgrade,
          GameScreen::Sleep, GameScreen::TournamentWon}) {
        std::string text;
        for (const std::string& piece : screenText(*game, shown)) text += piece;
        std::string escaped;
        for (char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::printf("screen %s: %s\n", screenFacts(shown).helpName, escaped.c_str());
    }
}

bool readIndex(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && value >= 0 && value <= 0xffffffffL;
}

int usage() {
    std::fputs(
        "usage: core_trace FIRST COUNT\n"
        "       core_trace --keys INDEX\n"
        "       core_trace --words\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace pinfall::test

int main(int argc, char** argv) {
    using namespace pinfall::test;
    long first = 0;
    long count = 0;
    if (argc == 2 && std::string_view(argv[1]) == "--words") {
        printWords();
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--keys") {
        if (!readIndex(argv[2], first)) return usage();
        Reached reached;
        traceSequence(static_cast<std::uint32_t>(first), stdout, reached);
        return 0;
    }
    if (argc != 3 || !readIndex(argv[1], first) || !readIndex(argv[2], count)) return usage();
    long won = 0, lost = 0, upgraded = 0, backToTitle = 0, tournaments = 0;
    for (long index = first; index < first + count; ++index) {
        Reached reached;
        const std::uint64_t hash =
            traceSequence(static_cast<std::uint32_t>(index), nullptr, reached);
        std::printf("%ld %ld %016llx\n", index, keysOf(index),
                    static_cast<unsigned long long>(hash));
        won += reached.won;
        lost += reached.lost;
        upgraded += reached.upgraded;
        backToTitle += reached.backToTitle;
        tournaments += reached.tournament;
    }
    std::fprintf(stderr,
                 "%ld sequences: %ld won a match, %ld lost one, %ld spent points, %ld came back "
                 "to the title menu, %ld won a tournament\n",
                 count, won, lost, upgraded, backToTitle, tournaments);
    return 0;
}
