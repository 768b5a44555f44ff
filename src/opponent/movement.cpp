// The Enemy's movement on the mat: one cell at a time, never into a wall.
#include "opponent/movement.h"

#include <utility>

#include "mat/mat.h"
#include "model/limb_changes.h"

namespace pinfall {
namespace {

// Moves by one cell along x (dx) or y (dy) when the cell there is floor.
bool moveIfFree(Wrestler& enemy, const Mat& mat, int dx, int dy) {
    PassEvent step;
    step.kind = EventKind::StepTried;
    step.from = enemy.cell;
    const bool free = isFloor(mat, cellBeside(enemy, dx, dy));
    if (free) moveBy(enemy, dx, dy);
    step.to = enemy.cell;
    step.outcome = free ? ActionOutcome::Succeeded : ActionOutcome::Refused;
    if (!free) step.text = "the wall";
    noteEvent(enemy, std::move(step));
    return free;
}

}  // namespace

void approachPlayer(Wrestler& enemy, const Wrestler& player, const Mat& mat) {
    // Equal coordinates count as "not less", so the step goes to x + 1 and y - 1.
    moveIfFree(enemy, mat, player.x < enemy.x ? -1 : 1, 0);
    moveIfFree(enemy, mat, 0, enemy.y < player.y ? 1 : -1);
}

void stepOffPlayer(Wrestler& enemy, const Mat& mat) {
    if (moveIfFree(enemy, mat, 0, 1)) return;
    if (moveIfFree(enemy, mat, 0, -1)) return;
    if (moveIfFree(enemy, mat, 1, 0)) return;
    moveIfFree(enemy, mat, -1, 0);
}

}  // namespace pinfall
