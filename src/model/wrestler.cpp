// Setting up limbs, building the Enemy for a match, resetting and placing the Player.
#include "model/wrestler.h"

#include "model/dice.h"
#include "model/grid.h"
#include "model/message_texts.h"

namespace pinfall {
namespace {

// The Enemy's powers are a running split of a pool: the first limbs share 10 x level, every pool
// after that is 5 x level, and an empty pool is raised to 1 before a draw.
void drawEnemyPowers(Wrestler& enemy, int enemyLevel, Dice& dice) {
    // At level 1 the pool is 10: a draw of 3 gives power 4 and leaves 6, then a draw of 5 gives
    // power 6, which empties the pool and refills it with 5.
    int pool = 10 * enemyLevel;
    for (int id = 0; id < kLimbCount; ++id) {
        // Needed at level 0, where both pool sizes are 0: each limb then gets power 1.
        if (pool == 0) pool = 1;
        const int power = dice::below(dice, pool) + 1;
        pool -= power;
        if (pool == 0) pool = 5 * enemyLevel;
        enemy.limb(id).power = power;
    }
}

void linkTo(Wrestler& wrestler, Wrestler& opponent) {
    wrestler.opponent = &opponent;
    wrestler.target = &opponent.limb(Core);
    wrestler.usingLimb = &wrestler.limb(RightHand);
}

}  // namespace

void setUpLimbs(Wrestler& wrestler) {
    for (int id = 0; id < kLimbCount; ++id) {
        Limb& limb = wrestler.limb(id);
        limb.fatigue = 0;
        limb.power = 1;
        // Written directly, not through setGrip, so no event is told; grips the opponent has on
        // this limb are left as they are.
        limb.attachedTo = nullptr;
        limb.elevation = Elevation::InAir;
        limb.facing = Facing::Back;
        limb.bend = Bend::Up;
        limb.id = id;
        limb.unbraced = 1;
        limb.heldDown = 0;
        limb.name = kLimbTable[static_cast<std::size_t>(id)].name;
        limb.priority = kLimbTable[static_cast<std::size_t>(id)].priority;
        // With only the feet on the mat, lyingLimb finds nothing and the wrestler can step from
        // the start.
        if (id == RightFoot || id == LeftFoot) {
            limb.elevation = Elevation::OnMat;
            limb.facing = Facing::Forwards;
        }
    }
}

void buildEnemy(Wrestler& enemy, Wrestler& player, int enemyLevel, Dice& dice) {
    enemy.name = kMessageTexts.enemyName;
    placeAt(enemy, kEnemyStart.x, kEnemyStart.y);
    linkTo(enemy, player);
    enemy.selectedAction = ActionCode::Push;
    enemy.isComputer = 1;
    setUpLimbs(enemy);
    // Must follow setUpLimbs, which puts every power back to 1.
    drawEnemyPowers(enemy, enemyLevel, dice);
    buildBodyGroups(enemy);
    buildActionRules(enemy);
    enemy.aiMode = AiMode::Attack;
}

void resetPlayer(Wrestler& player, Wrestler& enemy) {
    placeAt(player, kPlayerStart.x, kPlayerStart.y);
    player.selectedAction = ActionCode::Push;
    player.name = kMessageTexts.playerName;
    player.isComputer = 0;
    player.upgradePoints = 0;
    linkTo(player, enemy);
    setUpLimbs(player);
    buildBodyGroups(player);
    buildActionRules(player);
}

// The scan stops before RightFoot, and the lowest id wins when several limbs lie on the mat.
const Limb* lyingLimb(const Wrestler& wrestler) {
    for (int id = Core; id < RightFoot; ++id) {
        if (wrestler.limb(id).elevation == Elevation::OnMat) return &wrestler.limb(id);
    }
    return nullptr;
}

void placeAt(Wrestler& wrestler, int x, int y) {
    wrestler.x = x;
    wrestler.y = y;
    // Kept in step with x and y, since the Enemy compares cells to see whether both wrestlers
    // share one.
    wrestler.cell = cellAt(x, y);
}

// Unlike resetPlayer, this leaves powers, fatigue, grips and upgrade points alone; the aim returns
// to the Enemy's Core and the limb in use to the Right Hand.
void placePlayer(Wrestler& player, Wrestler& enemy) {
    placeAt(player, kPlayerStart.x, kPlayerStart.y);
    player.selectedAction = ActionCode::Push;
    linkTo(player, enemy);
}

}  // namespace pinfall
