// Menu key codes: what the window and the scripted replays hand `Game::update`.
#pragma once

#include <cstdint>

namespace stormrend_oathfall_pc::menu_key {

inline constexpr std::uint8_t kUp = 0;
inline constexpr std::uint8_t kDown = 1;
inline constexpr std::uint8_t kLeft = 2;
inline constexpr std::uint8_t kRight = 3;
inline constexpr std::uint8_t kSelect = 4;
inline constexpr std::uint8_t kExit = 5;
inline constexpr std::uint8_t kAttack = 6;
inline constexpr std::uint8_t kNone = 255;

}  // namespace stormrend_oathfall_pc::menu_key
