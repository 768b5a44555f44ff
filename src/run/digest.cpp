// The state digest and its text form: one walk over the state feeds either a hash or a text.
#include "run/digest.h"

#include <string>
#include <string_view>
#include <vector>

#include "model/dice.h"
#include "run/live_texts.h"
#include "run/texts_1_0_0.h"

namespace pinfall {
namespace {

// FNV-1a taking a whole value at a time, with the high half folded back in so that every bit of
// a value reaches the low bits of the next step. With `kHashesTexts` false the texts (names,
// messages, the message log) are left out: they tell what happened and decide nothing, so a
// reworded message leaves every digest as it was. Journal format 1 takes them in the words of
// pinfall 1.0.0, which wrote it, so that its journals still check after a rewording.
template <bool kHashesTexts>
class HashSink {
  public:
    // The tables that never change once built are left out: the digest is taken at every turn end.
    static constexpr bool kWalksBuiltTables = false;
    static constexpr bool kTakesTexts = kHashesTexts;

    void add(std::string_view, long long value) { mix(static_cast<std::uint64_t>(value)); }
    void add(std::string_view, const std::string& text) {
        if constexpr (kTakesTexts) {
            static const std::vector<RewordedText> reworded = rewordedTexts(textsOf100());
            if (reworded.empty()) {
                mixText(text);
            } else {
                mixText(textAsBefore(text, reworded));
            }
        }
    }
    std::uint64_t value() const { return hash_; }

  private:
    void mixText(const std::string& text) {
        mix(text.size());
        for (char c : text) mix(static_cast<unsigned char>(c));
    }
    void mix(std::uint64_t value) {
        hash_ = (hash_ ^ value) * 0x100000001b3ULL;
        hash_ ^= hash_ >> 32;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

class TextSink {
  public:
    static constexpr bool kWalksBuiltTables = true;
    static constexpr bool kTakesTexts = true;

    void add(std::string_view name, long long value) {
        text_.append(name).append(" ").append(std::to_string(value)).append("\n");
    }
    void add(std::string_view name, const std::string& text) {
        text_.append(name).append(" \"").append(text).append("\"\n");
    }
    std::string text() const { return text_; }

  private:
    std::string text_;
};

// A limb by id, or -1 for none.
long long limbId(const Limb* limb) {
    return limb == nullptr ? -1 : limb->id;
}

template <typename Sink>
void walkLimb(Sink& sink, const Limb& limb) {
    sink.add("limb", limb.id);
    sink.add("name", limb.name);
    sink.add("fatigue", limb.fatigue);
    sink.add("power", limb.power);
    sink.add("elevation", postureNumber(limb.elevation));
    sink.add("facing", postureNumber(limb.facing));
    sink.add("bend", postureNumber(limb.bend));
    sink.add("attachedTo", limbId(limb.attachedTo));
    sink.add("priority", limb.priority);
    sink.add("unbraced", limb.unbraced);
    sink.add("heldDown", limb.heldDown);
}

template <typename Sink>
void walkRules(Sink& sink, const Wrestler& wrestler) {
    for (std::size_t id = 0; id < wrestler.groups.size(); ++id) {
        for (int member : wrestler.groups[id].members) sink.add("groupMember", member);
        for (const ActionRule& rule : wrestler.actionRules[id]) {
            sink.add("ruleAction", static_cast<int>(rule.action));
            for (auto value : rule.blockElevation) sink.add("blockElevation", postureNumber(value));
            for (auto value : rule.blockFacing) sink.add("blockFacing", postureNumber(value));
            for (auto value : rule.blockBend) sink.add("blockBend", postureNumber(value));
            for (int value : rule.limbIds) sink.add("ruleLimb", value);
        }
    }
}

template <typename Sink>
void walkWrestler(Sink& sink, const Wrestler& wrestler) {
    sink.add("name", wrestler.name);
    sink.add("x", wrestler.x);
    sink.add("y", wrestler.y);
    sink.add("cell", wrestler.cell);
    for (const Limb& limb : wrestler.limbs) walkLimb(sink, limb);
    sink.add("hasOpponent", wrestler.opponent != nullptr);
    sink.add("target", limbId(wrestler.target));
    sink.add("usingLimb", limbId(wrestler.usingLimb));
    sink.add("selectedAction", static_cast<int>(wrestler.selectedAction));
    sink.add("message", wrestler.message);
    sink.add("aiMode", static_cast<int>(wrestler.aiMode));
    for (const GripPair& pair : wrestler.gripPairs) {
        sink.add("gripEnemyLimb", limbId(pair.enemyLimb));
        sink.add("gripPlayerLimb", limbId(pair.playerLimb));
    }
    sink.add("isComputer", wrestler.isComputer);
    sink.add("upgradePoints", wrestler.upgradePoints);
    if constexpr (Sink::kWalksBuiltTables) walkRules(sink, wrestler);
}

template <typename Sink>
void walkGame(Sink& sink, const Game& game) {
    walkWrestler(sink, game.player);
    walkWrestler(sink, game.enemy);
    if constexpr (Sink::kWalksBuiltTables) {
        for (const MatCell& cell : game.mat.cells) {
            sink.add("matCell", cell.x * 1000 + cell.y);
            sink.add("blocked", cell.blocked);
            sink.add("glyph", cell.glyph);
        }
    }
    sink.add("gameScreen", screenNumber(game.gameScreen));
    sink.add("selectionState", selectionNumber(game.selectionState));
    sink.add("currentTurn", game.currentTurn);
    sink.add("turnMax", game.turnMax);
    sink.add("enemyPinCount", game.enemyPinCount);
    sink.add("playerPinCount", game.playerPinCount);
    sink.add("enemyLevel", game.enemyLevel);
    sink.add("tournamentWins", game.tournamentWins);
    sink.add("quitRequested", game.quitRequested);
    sink.add("lastKey", game.lastKey);
    sink.add("opponentLevel", game.opponentLevel);
    // Set once for the run, like the tables; the journal's header keeps it.
    if constexpr (Sink::kWalksBuiltTables) sink.add("opponent", static_cast<int>(game.opponent));
    if constexpr (Sink::kTakesTexts) {  // the log is texts too, whichever side said them
        for (const LoggedMessage& entry : game.messageLog.entries) {
            sink.add("logSide", entry.side == MessageSide::Player ? 0 : 1);
            sink.add("logText", entry.text);
        }
    }
    sink.add("rollsDrawn", static_cast<long long>(dice::rollsDrawn(game.dice)));
    sink.add("picksDrawn", static_cast<long long>(dice::picksDrawn(game.dice)));
}

}  // namespace

std::uint64_t stateDigest(const Game& game, int journalFormat) {
    if (journalFormat == 1) {
        HashSink<true> sink;
        walkGame(sink, game);
        return sink.value();
    }
    HashSink<false> sink;
    walkGame(sink, game);
    return sink.value();
}

std::string stateText(const Game& game) {
    TextSink sink;
    walkGame(sink, game);
    return sink.text();
}

}  // namespace pinfall
