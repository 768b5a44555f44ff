// The mat grid and the reach test.
#include "mat/mat.h"

#include <algorithm>
#include <array>

namespace pinfall {
namespace {

// Cell numbers between two wrestlers in reach: the same cell and its eight neighbours, a row
// being kMatSize cells.
// clang-format off
constexpr std::array<int, 9> kReachOffsets{
    -kMatSize - 1, -kMatSize, -kMatSize + 1, -1, 0, 1, kMatSize - 1, kMatSize, kMatSize + 1};
// clang-format on

}  // namespace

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
    const int offset = b.cell - a.cell;
    return std::find(kReachOffsets.begin(), kReachOffsets.end(), offset) != kReachOffsets.end();
}

int cellBeside(const Wrestler& wrestler, int dx, int dy) {
    return wrestler.cell + cellAt(dx, dy);
}

void moveBy(Wrestler& wrestler, int dx, int dy) {
    placeAt(wrestler, wrestler.x + dx, wrestler.y + dy);
}

bool isFloor(const Mat& mat, int cell) {
    return cell >= 0 && cell < kMatCells && mat.cells[static_cast<std::size_t>(cell)].blocked == 0;
}

}  // namespace pinfall
