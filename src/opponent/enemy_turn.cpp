// The Enemy's turn.
#include "opponent/enemy_turn.h"

namespace pinfall {

void runEnemyTurn(Wrestler&, Wrestler&, const Mat&) {}
void approachPlayer(Wrestler&, const Wrestler&, const Mat&) {}
void stepOffPlayer(Wrestler&, const Mat&) {}

}  // namespace pinfall
