// The mat grid and the reach test.
#include "mat/mat.h"

namespace pinfall {

void setUpMat(Mat& mat) {
    for (int k = 0; k < kMatCells; ++k) {
        MatCell& cell = mat.cells[static_cast<std::size_t>(k)];
        cell.x = k % kMatSize;
        cell.y = k / kMatSize;
        bool wall = cell.x == 0 || cell.x == kMatSize - 1 || cell.y == 0 || cell.y == kMatSize - 1;
        cell.blocked = wall ? 1 : 0;
        cell.glyph = wall ? '#' : ' ';
    }
}

bool inReach(const Wrestler& a, const Wrestler& b) {
    switch (b.cell - a.cell) {
        case 0:
        case 1:
        case -1:
        case 19:
        case -19:
        case 20:
        case -20:
        case 21:
        case -21:
            return true;
        default:
            return false;
    }
}

int cellBeside(const Wrestler& wrestler, int dx, int dy) {
    return wrestler.cell + dx + dy * kMatSize;
}

void moveBy(Wrestler& wrestler, int dx, int dy) {
    wrestler.x += dx;
    wrestler.y += dy;
    wrestler.cell = wrestler.y * kMatSize + wrestler.x;
}

bool isFloor(const Mat& mat, int cell) {
    return cell >= 0 && cell < kMatCells && mat.cells[static_cast<std::size_t>(cell)].blocked == 0;
}

}  // namespace pinfall
