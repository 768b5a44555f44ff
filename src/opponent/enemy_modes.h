// The Enemy's three modes and their actions, and the choice of the mode's behaviour each turn.
#pragma once

#include "opponent/enemy_ai.h"

namespace pinfall {

// Draws the modeRoll and runs the behaviour of the current mode.
void runMode(EnemyTurn& turn);

// The modes.
void Attack(EnemyTurn& turn);
void Control(EnemyTurn& turn);
void Rest(EnemyTurn& turn);

// The actions of the modes. enemyGrab and enemyPush report whether they went through; a grab or
// a push stopped by reach or by a failed roll ends the Attack.
bool enemyGrab(EnemyTurn& turn);
bool enemyPush(EnemyTurn& turn);
void answerGrips(EnemyTurn& turn);
void enemyTwist(EnemyTurn& turn, Limb& gripping, Limb& gripped);
void enemyPressDown(EnemyTurn& turn, Limb& gripping, Limb& gripped);
void shakeOffGrip(EnemyTurn& turn);

}  // namespace pinfall
