// Key codes the game understands, as the terminal layer hands them over (arrow keys translated).
#pragma once

namespace pinfall::keys {

inline constexpr int Escape = 27;
inline constexpr int Down = 258;
inline constexpr int Up = 259;
inline constexpr int Left = 260;
inline constexpr int Right = 261;

}  // namespace pinfall::keys
