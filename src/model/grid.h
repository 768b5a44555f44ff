// The 20 x 20 grid of the mat: its cells and how a position on it is numbered.
#pragma once

#include <array>

namespace pinfall {

inline constexpr int kMatSize = 20;
inline constexpr int kMatCells = kMatSize * kMatSize;

struct MatCell {
    int x = 0;
    int y = 0;
    int blocked = 0;  // 1 for a wall cell
    char glyph = ' ';
};

struct Mat {
    std::array<MatCell, kMatCells> cells{};
};

// The number of the cell at column x, row y: y * 20 + x.
inline constexpr int cellAt(int x, int y) {
    return y * kMatSize + x;
}

// Where each wrestler stands when a match starts: the Enemy one row in front of the Player.
struct StartCell {
    int x;
    int y;
};
inline constexpr StartCell kPlayerStart{10, 12};
inline constexpr StartCell kEnemyStart{10, 11};

}  // namespace pinfall
