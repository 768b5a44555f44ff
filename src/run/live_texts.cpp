// This build's message patterns by name, and a text in the words of another build.
#include "run/live_texts.h"

#include "actions/action_table.h"
#include "actions/perform.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {
namespace {

// The lines of a row go by the action's number, which stays when its menu name changes.
void addLines(std::vector<NamedText>& texts, const ActionFacts& row) {
    const std::pair<const char*, const Line*> lines[] = {{"succeeded", &row.succeeded},
                                                         {"succeededFree", &row.succeededFree},
                                                         {"failed", &row.failed},
                                                         {"failedFree", &row.failedFree}};
    for (const auto& [slot, line] : lines) {
        for (const Side side : {Side::Player, Side::Enemy}) {
            std::string pattern = linePattern(*line, row, side);
            if (pattern.empty()) continue;
            texts.push_back({"action " + std::to_string(static_cast<int>(row.action)) + " " + slot +
                                 (side == Side::Player ? " player" : " enemy"),
                             std::move(pattern)});
        }
    }
}

}  // namespace

std::vector<NamedText> liveTexts() {
    const MessageTexts& said = kMessageTexts;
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
    };
    for (const ActionFacts& row : kActionFacts) addLines(texts, row);
    return texts;
}

std::vector<RewordedText> rewordedTexts(std::span<const FrozenText> frozen) {
    std::vector<RewordedText> reworded;
    const std::vector<NamedText> live = liveTexts();
    for (const FrozenText& old : frozen) {
        for (const NamedText& now : live) {
            if (now.name == old.name && now.pattern != old.pattern)
                reworded.push_back({now.pattern, old.pattern});
        }
    }
    return reworded;
}

std::string textAsBefore(const std::string& text, const std::vector<RewordedText>& reworded) {
    for (const RewordedText& pair : reworded) {
        Places places;
        if (matchPlaces(pair.now, text, places)) return fillPlaces(pair.then, places);
    }
    return text;
}

}  // namespace pinfall
