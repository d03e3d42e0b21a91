// The resource ids the game reads by number (pack × 1024 + chunk). Enemy art is named by the
// level's own records instead. The demo content writes these same ids (content/packs/ids.hpp
// adds the ones only it needs).
#pragma once

#include <array>
#include <cstdint>

namespace stormrend_oathfall_pc::ids {

// Pack 1: the shell, the HUD and the overlays.
inline constexpr std::uint32_t kHudAnim = 1025;      // the HUD plate is its action 4
inline constexpr std::uint32_t kUpgradeAnim = 1026;  // the upgrade panel's crystals
inline constexpr std::uint32_t kMarkAnim = 1027;     // marks over enemies, key prompts, the boss bar
inline constexpr std::uint32_t kMenu = 1028;         // the main menu's items
inline constexpr std::uint32_t kArrows = 1029;
inline constexpr std::uint32_t kCorners = 1030;      // the upgrade panel's corners
inline constexpr std::uint32_t kBodyFont = 1031;
inline constexpr std::uint32_t kValueFont = 1032;
inline constexpr std::uint32_t kTitleFont = 1033;
inline constexpr std::uint32_t kOrbs = 1034;
inline constexpr std::uint32_t kDialogFrame = 1035;
inline constexpr std::uint32_t kHud = 1036;          // the HUD's sprites and weapon icons
inline constexpr std::uint32_t kRune = 1037;
inline constexpr std::uint32_t kUpgradeArt = 1038;
inline constexpr std::uint32_t kTitleArt = 1039;
inline constexpr std::uint32_t kMarks = 1040;
inline constexpr std::uint32_t kSongTitles = 1053;
inline constexpr std::uint32_t kFirstSong = 1054;  // the songs, through kLastSong
inline constexpr std::uint32_t kMenuSong = 1063;
inline constexpr std::uint32_t kLastSong = 1064;

// The level world. A palette variant v recolours a sheet with the key at its base + v.
inline constexpr std::uint32_t kPropAnim = 2048;
inline constexpr std::uint32_t kDoorAnim = 2049;
inline constexpr std::uint32_t kPropDef = 2051;
inline constexpr std::uint32_t kDoorDef = 2052;
inline constexpr std::uint32_t kTileset = 2058;
inline constexpr std::uint32_t kDoorKeyBase = 2062;
inline constexpr std::uint32_t kTilesetKeyBase = 2068;
inline constexpr std::uint32_t kDecorAnim = 3073;
inline constexpr std::uint32_t kDecorDef = 3076;
inline constexpr std::uint32_t kDecorKeyBase = 3084;
inline constexpr std::uint32_t kCollectibleAnim = 5120;
inline constexpr std::uint32_t kCollectibleDef = 5123;
inline constexpr std::uint32_t kBoxAnim = 6144;
inline constexpr std::uint32_t kBoxDef = 6146;
inline constexpr std::uint32_t kBoxKeyBase = 6150;
inline constexpr std::uint32_t kStaggerAnim = 7168;
inline constexpr std::uint32_t kStaggerDef = 7169;
inline constexpr std::uint32_t kPlayerAnim = 28672;
inline constexpr std::uint32_t kPlayerDef = 28673;

// The enemies' art, by class, chosen by the level's flags and the records' own (class 13's big
// and rooted ones). Each animation set's sprite set is the next chunk.
inline constexpr std::uint32_t kClass11Art = 4096;
inline constexpr std::uint32_t kClass11FlaggedArt = 18432;
inline constexpr std::uint32_t kClass12Art = 17408;
inline constexpr std::uint32_t kClass12FlaggedArt = 16384;
inline constexpr std::uint32_t kClass13Art = 15360;
inline constexpr std::uint32_t kClass13BigArt = 13312;
inline constexpr std::uint32_t kClass13RootedArt = 14336;

// The levels: the arena and the ten levels by level index.
inline constexpr std::uint32_t kArena = 9216;
inline constexpr std::array<std::uint32_t, 10> kLevelIds = {9217,  19456, 20480, 21504, 22528,
                                                           23552, 24576, 25600, 26624, 27648};

// The string tables of the six languages, by language index; the first is the one a level
// loads for itself.
inline constexpr std::array<std::uint32_t, 6> kLanguageTables = {10240, 12288, 33792, 29696, 30720, 32768};
inline constexpr std::uint32_t kFirstLanguageTable = kLanguageTables[0];

}  // namespace stormrend_oathfall_pc::ids
