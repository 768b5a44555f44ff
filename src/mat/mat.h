// The 20 x 20 mat with its wall ring, and the reach test between two wrestlers.
#pragma once

#include "model/grid.h"
#include "model/wrestler.h"

namespace pinfall {

void setUpMat(Mat& mat);

// True when the two wrestlers' cells touch: the same cell or one of its eight neighbours. The test
// works on cell numbers only.
bool inReach(const Wrestler& a, const Wrestler& b);

// The number of the cell dx columns and dy rows away from the wrestler's cell.
int cellBeside(const Wrestler& wrestler, int dx, int dy);

// Moves the wrestler dx columns and dy rows, keeping its cell number in step.
void moveBy(Wrestler& wrestler, int dx, int dy);

// True for a cell number that lies on the mat and is not wall.
bool isFloor(const Mat& mat, int cell);

}  // namespace pinfall
