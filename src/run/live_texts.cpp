// This build's texts by name, and a text in the words of another build.
#include "run/live_texts.h"

#include <optional>
#include <string_view>

#include "actions/action_table.h"
#include "actions/perform.h"
#include "mat/posture.h"
#include "model/limb.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {
namespace {

// The leading space joins the side to the slot's name in addLines, which gives names such as
// "action 3 failed enemy".
std::string sideName(Side side) {
    return side == Side::Player ? " player" : " enemy";
}

// The lines of a row go by the action's number, which stays when its menu name changes.
void addLines(std::vector<NamedText>& texts, const ActionFacts& row) {
    const std::string action = "action " + std::to_string(static_cast<int>(row.action)) + " ";
    const std::pair<const char*, Line> lines[] = {
        {"succeeded", row.succeeded},
        {"succeededFree", row.succeededFree},
        {"failed", row.failed},
        {"failedFree", row.failedFree},
        {"refused outOfReach", refusalLine(row, Unmet::OutOfReach)},
        {"refused cannotGrip", refusalLine(row, Unmet::CannotGrip)},
        {"refused alreadyGripping", refusalLine(row, Unmet::AlreadyGripping)},
        {"refused notGripping", refusalLine(row, Unmet::NotGripping)},
        {"refused notGripped", refusalLine(row, Unmet::NotGripped)},
    };
    for (const auto& [slot, line] : lines) {
        for (const Side side : {Side::Player, Side::Enemy}) {
            // The same line can be worded differently for the two sides, so each side gets an
            // entry of its own. A side without words gets none: an empty pattern would read an
            // empty text as this action's line.
            std::string pattern = linePattern(line, row, side);
            if (pattern.empty()) continue;
            texts.push_back({action + slot + sideName(side), std::move(pattern)});
        }
    }
}

// The words said inside the texts, and the names a state holds.
void addWords(std::vector<NamedText>& texts) {
    texts.push_back({"conflict bend", kMessageTexts.conflictBend});
    texts.push_back({"conflict posture", kMessageTexts.conflictPosture});
    texts.push_back({"on opponent", kMessageTexts.onOpponent});
    // {on} may stand for no words at all. This entry lets the empty words read back as one of the
    // "on ..." texts; without it a text whose {on} says nothing would match no pattern.
    texts.push_back({"on none", ""});
    for (int id = 0; id < kLimbCount; ++id) {
        texts.push_back(
            {"limb " + std::to_string(id), kLimbTable[static_cast<std::size_t>(id)].name});
    }
    texts.push_back({"wrestler player", kMessageTexts.playerName});
    texts.push_back({"wrestler enemy", kMessageTexts.enemyName});
    // Some words stand here twice, such as kUpWord under "bend up" and "posture up". A place is
    // read back only among the names of its own kind, so each use can have its own older wording.
    const std::pair<const char*, const char*> words[] = {
        {"bend up", kUpWord},
        {"bend down", kDownWord},
        {"bend undefined", kUndefinedWord},
        {"posture onMat", kOnMatWord},
        {"posture inAir", kInAirWord},
        {"posture forward", kForwardWord},
        {"posture back", kBackWord},
        {"posture up", kUpWord},
        {"posture down", kDownWord},
        {"posture undefined", kUndefinedWord},
    };
    for (const auto& [name, word] : words) texts.push_back({name, word});
}

// The names of the texts a place stands for, by the place's name; empty for a place of any words.
std::string_view placeKind(std::string_view place) {
    // The prefixes returned here have to agree with the names given in addWords, since readBack
    // picks its candidates by them. A prefix that begins no name would leave its place unreadable,
    // and with it each text that holds the place.
    if (place == "own" || place == "other" || place == "grip" || place == "against" ||
        place == "limb")
        return "limb ";
    if (place == "bend") return "bend ";
    if (place == "value") return "posture ";
    if (place == "conflict") return "conflict ";
    if (place == "on") return "on ";
    if (place == "name") return "wrestler ";
    return "";
}

// Declared ahead because the two functions call each other: a pattern's places are read back as
// texts, which are matched as patterns in turn.
std::optional<std::string> readBack(std::string_view text, std::string_view kind,
                                    const std::vector<RewordedText>& reworded);

// Whether `text` reads as `pattern`; `now` gathers each place's words as said and `then` the same
// read back in the older words.
bool matchReadBack(std::string_view pattern, std::string_view text, Places& now, Places& then,
                   const std::vector<RewordedText>& reworded) {
    const std::size_t open = pattern.find('{');
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    // With no complete place left, the rest of the pattern must equal the whole rest of the text,
    // so a match never leaves words over.
    if (close == std::string_view::npos) return pattern == text;
    // A text shorter than the literal part fails this comparison, so remove_prefix below stays
    // within the text.
    if (text.substr(0, open) != pattern.substr(0, open)) return false;
    text.remove_prefix(open);
    const std::string name(pattern.substr(open + 1, close - open - 1));
    const std::string_view rest = pattern.substr(close + 1);
    // A place that occurs again must say the same words as the first time. If it doesn't, this
    // call fails and the caller goes on to longer words for an earlier place.
    if (const auto known = now.find(name); known != now.end()) {
        return text.starts_with(known->second) &&
               matchReadBack(rest, text.substr(known->second.size()), now, then, reworded);
    }
    const std::string_view kind = placeKind(name);
    // Tries the shortest words first and lengthens them until the rest fits too. With
    // "{first}-{second}", both free places, and the text "x-y", the empty words fail at "-"; "x"
    // then passes, and {second} grows from nothing to "y", which uses up the text.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string_view words = text.substr(0, length);
        // The empty kind is handled here because readBack would take it to mean every text, while
        // a free place keeps its words unchanged.
        const auto before =
            kind.empty() ? std::optional<std::string>(words) : readBack(words, kind, reworded);
        if (!before) continue;
        // Noted before the rest is matched, so that a repeat of this place further on finds its
        // words.
        now[name] = std::string(words);
        then[name] = *before;
        if (matchReadBack(rest, text.substr(length), now, then, reworded)) return true;
    }
    // Takes back the failed try. Words left in `now` would count as settled when the caller tries
    // other words for an earlier place.
    now.erase(name);
    then.erase(name);
    return false;
}

// `text` in the older words, read as one of the texts whose names begin with `kind`; none when it
// reads as none of them.
std::optional<std::string> readBack(std::string_view text, std::string_view kind,
                                    const std::vector<RewordedText>& reworded) {
    // The first match wins, so the order of the list decides between patterns that read the same
    // text.
    for (const RewordedText& pair : reworded) {
        if (!pair.name.starts_with(kind)) continue;
        Places now;
        Places then;
        // Matching runs on the current wording and filling on the older one, so the older text may
        // have its places in another order.
        if (matchReadBack(pair.now, text, now, then, reworded)) return fillPlaces(pair.then, then);
    }
    return std::nullopt;
}

}  // namespace

std::vector<NamedText> liveTexts() {
    const MessageTexts& said = kMessageTexts;
    // readBack keeps this order: the fixed messages are tried first, then the action lines, and
    // the single words last.
    std::vector<NamedText> texts{
        {"enemyHesitated", said.enemyHesitated},
        {"enemyResting", said.enemyResting},
        {"playerPinnedEnemy", said.playerPinnedEnemy},
        {"playerGotPinned", said.playerGotPinned},
        {"cannotStepOverLyingLimb", said.cannotStepOverLyingLimb},
        {"stuckInGrip", said.stuckInGrip},
        {"wallStoppedBreakFree", said.wallStoppedBreakFree},
        {"actionNotFound", said.actionNotFound},
        {"cannotDoAction", said.cannotDoAction},
        {"movedLeft", said.movedLeft},
        {"movedRight", said.movedRight},
        {"movedBack", said.movedBack},
        {"movedForwards", said.movedForwards},
    };
    for (const ActionFacts& row : kActionFacts) addLines(texts, row);
    addWords(texts);
    return texts;
}

std::vector<RewordedText> rewordedTexts(std::span<const FrozenText> frozen) {
    std::vector<RewordedText> pairs;
    bool anyReworded = false;
    for (NamedText& now : liveTexts()) {
        // Starts from the current wording, which stands unless `frozen` has the name. Frozen names
        // that this build lacks are passed over.
        std::string then = now.pattern;
        for (const FrozenText& old : frozen) {
            if (now.name == old.name) then = old.pattern;
        }
        // Has to come before the push below, which moves the pattern away.
        anyReworded = anyReworded || then != now.pattern;
        pairs.push_back({std::move(now.name), std::move(now.pattern), std::move(then)});
    }
    // With an empty list readBack finds nothing, and textAsBefore returns its text unchanged
    // without any matching.
    if (!anyReworded) pairs.clear();
    return pairs;
}

// Every name begins with the empty kind, so all the texts are candidates.
std::string textAsBefore(const std::string& text, const std::vector<RewordedText>& reworded) {
    return readBack(text, "", reworded).value_or(text);
}

}  // namespace pinfall
