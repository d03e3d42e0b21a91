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
// Pack 13: the stone brute (the big enemy class): chunk 0 its animation set, 1 the sprite
//   definition, 2 the sheet, 3 the ember palette key.
// The actors: an animation set at chunk 0 (an exception: 1026/1027, 6144, 2048/2049), its sprite
// definition and the sheet right behind it:
//   Pack 1:  1034 the flying orbs (sheet 1098).
//   Pack 2:  2048/2051 solid props (sheet 2053), 2049/2052 doors (sheet 2054, keys 2063, 2064).
//   Pack 4:  4096/4097 the marsh thrall (class 11, sheet 4098).
//   Pack 5:  5120/5123 collectibles (sheet 5124).
//   Pack 6:  6144/6146 boxes (sheet 6147, keys 6151, 6152).
//   Pack 7:  7168/7169 the stagger mark (sheet 7170).
//   Pack 14: 14336/14337 the bronze colossus (class 13, big and rooted, sheet 14338).
//   Pack 15: 15360/15361 the cairn golem (class 13, small, sheet 15362).
//   Pack 16: 16384/16385 the ember seer (class 12, the level flag's art, sheet 16386).
//   Pack 17: 17408/17409 the storm wisp (class 12, sheet 17410).
//   Pack 18: 18432/18433 the ash raider (class 11, the level flag's art, sheet 18434).
//   Pack 28: 28672/28673 the player (sheet 28674).
// The level world (content/art/tileset, content/art/decorations, content/levels/):
//   Pack 2:  2058 the tileset image (a palette PNG, tile t at column t mod 16, row t / 16) with
//            its palette keys 2069 and 2070 (variants 1 and 2).
//   Pack 3:  3073 the decorations' animation set (action k draws decoration k), 3076 their
//            sprite set (sheet 3077, keys 3085 and 3086).
//   Pack 9:  9216 the arena, 9217 the first level; packs 19 to 27, chunk 0: the other nine.
#pragma once

#include <cstdint>

#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc::demo::ids {

// The ids the game itself reads, named once for both.
using namespace stormrend_oathfall_pc::ids;

inline constexpr std::uint32_t kSongCount = 11;
// Sheets of pack 1's sprite sets: definition id + kSheetOffset.
inline constexpr std::uint32_t kSheetOffset = 64;

inline constexpr std::uint32_t kBruteAnim = kClass13BigArt;
inline constexpr std::uint32_t kBruteDef = 13313;
inline constexpr std::uint32_t kBruteSheet = 13314;
inline constexpr std::uint32_t kBruteEmberKey = 13315;

inline constexpr std::uint32_t kPropSheet = 2053;
inline constexpr std::uint32_t kDoorSheet = 2054;
inline constexpr std::uint32_t kDoorKeyFirst = kDoorKeyBase + 1;  // palette variants 1 and 2
inline constexpr std::uint32_t kThrallAnim = kClass11Art;
inline constexpr std::uint32_t kThrallDef = 4097;
inline constexpr std::uint32_t kThrallSheet = 4098;
inline constexpr std::uint32_t kCollectibleSheet = 5124;
inline constexpr std::uint32_t kBoxSheet = 6147;
inline constexpr std::uint32_t kBoxKeyFirst = kBoxKeyBase + 1;  // palette variants 1 and 2
inline constexpr std::uint32_t kStaggerSheet = 7170;
inline constexpr std::uint32_t kColossusAnim = kClass13RootedArt;
inline constexpr std::uint32_t kColossusDef = 14337;
inline constexpr std::uint32_t kColossusSheet = 14338;
inline constexpr std::uint32_t kCairnAnim = kClass13Art;
inline constexpr std::uint32_t kCairnDef = 15361;
inline constexpr std::uint32_t kCairnSheet = 15362;
inline constexpr std::uint32_t kSeerAnim = kClass12FlaggedArt;
inline constexpr std::uint32_t kSeerDef = 16385;
inline constexpr std::uint32_t kSeerSheet = 16386;
inline constexpr std::uint32_t kWispAnim = kClass12Art;
inline constexpr std::uint32_t kWispDef = 17409;
inline constexpr std::uint32_t kWispSheet = 17410;
inline constexpr std::uint32_t kRaiderAnim = kClass11FlaggedArt;
inline constexpr std::uint32_t kRaiderDef = 18433;
inline constexpr std::uint32_t kRaiderSheet = 18434;
inline constexpr std::uint32_t kPlayerSheet = 28674;

// The level world.
inline constexpr std::uint32_t kTilesetAshKey = kTilesetKeyBase + 1;    // palette variant 1
inline constexpr std::uint32_t kTilesetFrostKey = kTilesetKeyBase + 2;  // palette variant 2
inline constexpr std::uint32_t kDecorSheet = 3077;
inline constexpr std::uint32_t kDecorAshKey = kDecorKeyBase + 1;
inline constexpr std::uint32_t kDecorFrostKey = kDecorKeyBase + 2;

}  // namespace stormrend_oathfall_pc::demo::ids
