// The string tables of the six languages. Every table has the same layout; the shell and
// the levels address texts by index:
//
//   0-2      soft-key labels            3-18    the game's small vocabulary
//   19-24    the six language names     36, 44  the sound prompt
//   54-63    the ten level names        64-71   main menu labels
//   114      help page (story)          115     about page ("%" becomes the version)
//   147-189  upgrade panel texts        234-235 on / off
//   274      the game's title           292     help page (controls)
//   300-559  the story: level intros and scripts (story.hpp)
//
// Indices in between are empty strings so that the positions stay fixed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stormrend_oathfall_pc::demo {

inline constexpr int kLanguageCount = 6;
// Resource ids of the tables by language index (English, French, German, Spanish,
// Italian, Portuguese).
inline constexpr std::array<std::uint32_t, kLanguageCount> kLanguageTableIds = {10240, 12288, 33792, 29696, 30720,
                                                                                32768};
// Where each language's own name sits in every table, by language index.
inline constexpr std::array<int, kLanguageCount> kLanguageNameIndex = {23, 24, 21, 20, 22, 19};

inline constexpr int kTableSize = 560;

// Menu labels.
inline constexpr int kLabelStart = 64;
inline constexpr int kLabelArena = 65;
inline constexpr int kLabelOptions = 66;
inline constexpr int kLabelHelp = 67;
inline constexpr int kLabelAbout = 68;
inline constexpr int kLabelQuit = 69;
inline constexpr int kLabelSound = 70;
inline constexpr int kLabelClearSave = 71;
inline constexpr int kLabelNextLanguage = 23;  // the menu shows the next language's name
inline constexpr int kLevelNameFirst = 54;

struct TextEntry {
    int index;
    std::string_view text;
};

// The entries of one language (index order not required).
const std::vector<TextEntry>& texts_en();
const std::vector<TextEntry>& texts_fr();
const std::vector<TextEntry>& texts_de();
const std::vector<TextEntry>& texts_es();
const std::vector<TextEntry>& texts_it();
const std::vector<TextEntry>& texts_pt();

// The full table of a language index, kTableSize strings, with the language names that
// every table shares.
std::vector<std::string> language_table(int language);

}  // namespace stormrend_oathfall_pc::demo
