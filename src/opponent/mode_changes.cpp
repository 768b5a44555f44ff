// Every change of the Enemy's mode, in one table.
#include <array>

#include "model/limb_changes.h"
#include "opponent/enemy_ai.h"

namespace pinfall {
namespace {

constexpr int kAnyMode = -1;

struct ModeChange {
    ModeEvent event;
    int from;
    int to;
};

// A match starts in Attack (buildEnemy); from there only these events move the Enemy.
constexpr std::array<ModeChange, 5> kModeChanges{{
    {ModeEvent::Tired, kAnyMode, AiMode::Rest},
    {ModeEvent::BackTurnedUp, kAnyMode, AiMode::Attack},
    {ModeEvent::Grabbed, AiMode::Attack, AiMode::Control},
    {ModeEvent::Twisted, AiMode::Control, AiMode::Attack},
    {ModeEvent::GripsNothing, AiMode::Control, AiMode::Attack},
}};

}  // namespace

void changeMode(Wrestler& enemy, ModeEvent event) {
    for (const ModeChange& change : kModeChanges) {
        if (change.event != event) continue;
        if (change.from != kAnyMode && change.from != enemy.aiMode) continue;
        PassEvent changed;
        changed.kind = EventKind::ModeChanged;
        changed.from = enemy.aiMode;
        changed.to = change.to;
        enemy.aiMode = change.to;
        if (changed.from != changed.to) noteEvent(enemy, changed);
        return;
    }
}

}  // namespace pinfall
