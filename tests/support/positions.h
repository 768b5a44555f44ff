// Putting a wrestler on a cell of the mat in a test, keeping x, y and the cell number together.
#pragma once

#include "mat/mat.h"
#include "model/wrestler.h"

namespace pinfall::test {

inline void placeAt(Wrestler& wrestler, int x, int y) {
    wrestler.x = x;
    wrestler.y = y;
    wrestler.cell = y * kMatSize + x;
}

}  // namespace pinfall::test
