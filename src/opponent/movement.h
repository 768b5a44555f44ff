// The Enemy's movement on the mat: one cell at a time, never into a wall.
#pragma once

#include "model/grid.h"
#include "model/wrestler.h"

namespace pinfall {

// One step toward the Player, along x then along y; never into a wall.
void approachPlayer(Wrestler& enemy, const Wrestler& player, const Mat& mat);

// Off a shared cell to the first free cell of y+1, y-1, x+1, x-1.
void stepOffPlayer(Wrestler& enemy, const Mat& mat);

}  // namespace pinfall
