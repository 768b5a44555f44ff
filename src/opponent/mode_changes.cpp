// Every change of the Enemy's mode, in one table.
#include "opponent/mode_changes.h"

#include <array>
#include <optional>

#include "model/limb_changes.h"

namespace pinfall {
namespace {

struct ModeChange {
    ModeEvent event;
    std::optional<AiMode> from;  // none: from any mode
    AiMode to;
};

// A match starts in Attack (buildEnemy); from there only these events move the Enemy.
constexpr std::array<ModeChange, 5> kModeChanges{{
    {ModeEvent::Tired, std::nullopt, AiMode::Rest},
    {ModeEvent::BackTurnedUp, std::nullopt, AiMode::Attack},
    {ModeEvent::Grabbed, AiMode::Attack, AiMode::Control},
    {ModeEvent::Twisted, AiMode::Control, AiMode::Attack},
    {ModeEvent::GripsNothing, AiMode::Control, AiMode::Attack},
}};

}  // namespace

void changeMode(Wrestler& enemy, ModeEvent event) {
    for (const ModeChange& change : kModeChanges) {
        if (change.event != event) continue;
        if (change.from && *change.from != enemy.aiMode) continue;
        PassEvent changed;
        changed.kind = EventKind::ModeChanged;
        changed.from = static_cast<int>(enemy.aiMode);
        changed.to = static_cast<int>(change.to);
        enemy.aiMode = change.to;
        if (changed.from != changed.to) noteEvent(enemy, changed);
        return;
    }
}

}  // namespace pinfall
