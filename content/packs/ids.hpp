// Where the demo content lives. A resource id is pack * 1024 + chunk.
//
// Pack 1, the shell's pack:
//   1025-1027  animation sets: HUD plate (action 4), upgrade panel art, enemy marks and prompts
//   1028       main menu             1029 arrows        1030 panel corners
//   1031-1033  body, value and title fonts              1035 dialog frame pieces
//   1036       HUD plate and weapon icons               1037 the storm rune
//   1038       upgrade crystals      1039 title art     1040 marks and key prompts
//   1053       titles of the songs (a string table)
//   1054-1064  songs; 1063 is the menu theme
//   1088-      the sheets of the sprite sets above (chunk 64 onward)
// Packs 10, 12, 29, 30, 32, 33: the string tables of the six languages (chunk 0).
// Pack 13: the stone brute (the big enemy class): chunk 0 its animation set (with the actors),
//   1 the sprite definition, 2 the sheet, 3 the ember palette key.
// Still to come with the levels and actors (content/levels/): packs 2 to 7, 9 (arena and the
// first level), 14 to 28 (enemies, player and the other nine levels).
#pragma once

#include <cstdint>

namespace stormrend_oathfall_pc::demo::ids {

inline constexpr std::uint32_t kHudAnim = 1025;
inline constexpr std::uint32_t kUpgradeAnim = 1026;
inline constexpr std::uint32_t kMarkAnim = 1027;
inline constexpr std::uint32_t kMenu = 1028;
inline constexpr std::uint32_t kArrows = 1029;
inline constexpr std::uint32_t kCorners = 1030;
inline constexpr std::uint32_t kBodyFont = 1031;
inline constexpr std::uint32_t kValueFont = 1032;
inline constexpr std::uint32_t kTitleFont = 1033;
inline constexpr std::uint32_t kDialogFrame = 1035;
inline constexpr std::uint32_t kHud = 1036;
inline constexpr std::uint32_t kRune = 1037;
inline constexpr std::uint32_t kUpgradeArt = 1038;
inline constexpr std::uint32_t kTitleArt = 1039;
inline constexpr std::uint32_t kMarks = 1040;
inline constexpr std::uint32_t kSongTitles = 1053;
inline constexpr std::uint32_t kFirstSong = 1054;
inline constexpr std::uint32_t kMenuSong = 1063;
inline constexpr std::uint32_t kSongCount = 11;
// Sheets of pack 1's sprite sets: definition id + kSheetOffset.
inline constexpr std::uint32_t kSheetOffset = 64;

inline constexpr std::uint32_t kBruteAnim = 13312;
inline constexpr std::uint32_t kBruteDef = 13313;
inline constexpr std::uint32_t kBruteSheet = 13314;
inline constexpr std::uint32_t kBruteEmberKey = 13315;

}  // namespace stormrend_oathfall_pc::demo::ids
