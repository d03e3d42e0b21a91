// Where the story sits in the string tables: the level intros and the scripts the levels'
// trigger tiles start. A script is a run of consecutive lines (at most seven); its lines follow
// the script syntax:
//
//   "*"          the level is complete (always the last line of a level's exit script)
//   "*text"      shows the text
//   "^5text"     hands over weapon mode 1 (^4 mode 0, ^6 mode 2, ^7 mode 3) and shows the text
//   "@81"        (a trigger's only line) shows the bar with marker action 8 while facing right
//                (the marks show prompts and hint plates: 0 jump, 1 block, 3 push, 7 climb, 9 weapon)
//   "!"          plays the scripted duel of the level's action tables; the text stays
//   anything else is shown as it is
//
// Every language lists the same lines at the same indices (story_<language>.cpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo::story {

struct Lines {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
};

// Intros: 300 + the level's number (0 for the first level, 9 for the last); the arena's.
inline constexpr std::uint32_t kIntroFirst = 300;
inline constexpr std::uint32_t intro(std::uint32_t level_number) { return kIntroFirst + level_number; }
inline constexpr std::uint32_t kIntroArena = 310;

// Each level's scripts in a block of 24 lines from 320 + 24 × its number.
inline constexpr std::uint32_t block(std::uint32_t level_number) { return 320 + 24 * level_number; }

// Level 0, the Drowned Gate: walking, jumping, ledges.
inline constexpr Lines kGateJump{block(0) + 0, 2};
inline constexpr Lines kGateLedge{block(0) + 2, 2};
inline constexpr Lines kGateDoubleJump{block(0) + 4, 2};
inline constexpr Lines kGateStrike{block(0) + 6, 2};
inline constexpr Lines kGateExit{block(0) + 8, 3};
inline constexpr Lines kGateHintJump{block(0) + 11, 1};
inline constexpr Lines kGateChain{block(0) + 12, 2};

// Level 1, Emberfall Road: vines, scaffolds, dropping through.
inline constexpr Lines kRoadClimb{block(1) + 0, 2};
inline constexpr Lines kRoadScaffold{block(1) + 2, 2};
inline constexpr Lines kRoadDrop{block(1) + 4, 2};
inline constexpr Lines kRoadExit{block(1) + 6, 3};
inline constexpr Lines kRoadHintClimb{block(1) + 9, 1};

// Level 2, the Hollow Bell: crates.
inline constexpr Lines kBellPush{block(2) + 0, 2};
inline constexpr Lines kBellPull{block(2) + 2, 3};
inline constexpr Lines kBellClimb{block(2) + 5, 2};
inline constexpr Lines kBellExit{block(2) + 7, 3};
inline constexpr Lines kBellHintPush{block(2) + 10, 1};

// Level 3, the Glass Marsh: levers, plates, gates, trap floors.
inline constexpr Lines kMarshLever{block(3) + 0, 2};
inline constexpr Lines kMarshPlate{block(3) + 2, 2};
inline constexpr Lines kMarshHighLever{block(3) + 4, 2};
inline constexpr Lines kMarshTrap{block(3) + 6, 2};
inline constexpr Lines kMarshAfter{block(3) + 8, 2};
inline constexpr Lines kMarshExit{block(3) + 10, 3};

// Level 4, the Ironroot Mines: the three kinds of foe, returning foes.
inline constexpr Lines kMinesRaiders{block(4) + 0, 2};
inline constexpr Lines kMinesSeers{block(4) + 2, 2};
inline constexpr Lines kMinesGolems{block(4) + 4, 3};
inline constexpr Lines kMinesReturn{block(4) + 7, 2};
inline constexpr Lines kMinesColossus{block(4) + 9, 2};
inline constexpr Lines kMinesExit{block(4) + 11, 3};
inline constexpr Lines kMinesHintBlock{block(4) + 14, 1};

// Level 5, Stormwatch: waystones, looking ahead.
inline constexpr Lines kWatchStones{block(5) + 0, 2};
inline constexpr Lines kWatchLook{block(5) + 2, 2};
inline constexpr Lines kWatchTop{block(5) + 4, 2};
inline constexpr Lines kWatchExit{block(5) + 6, 3};

// Level 6, the Ashen Library: orbs and relics.
inline constexpr Lines kLibraryOrbs{block(6) + 0, 2};
inline constexpr Lines kLibraryHeart{block(6) + 2, 2};
inline constexpr Lines kLibrarySpark{block(6) + 4, 2};
inline constexpr Lines kLibraryExit{block(6) + 6, 3};

// Level 7, the Bridge of Oaths: the blade's powers, one by one.
inline constexpr Lines kBridgeTempest{block(7) + 0, 3};
inline constexpr Lines kBridgeBind{block(7) + 3, 3};
inline constexpr Lines kBridgeVolley{block(7) + 6, 3};
inline constexpr Lines kBridgeChoose{block(7) + 9, 2};
inline constexpr Lines kBridgeExit{block(7) + 11, 3};
inline constexpr Lines kBridgeHintWeapon{block(7) + 14, 1};

// Level 8, the Riven Spire: everything at once.
inline constexpr Lines kSpireEnter{block(8) + 0, 2};
inline constexpr Lines kSpireHalf{block(8) + 2, 2};
inline constexpr Lines kSpireExit{block(8) + 4, 3};

// Level 9, the Thunder Crown: the Oathbreaker.
inline constexpr Lines kCrownApproach{block(9) + 0, 2};
inline constexpr Lines kCrownDuel{block(9) + 2, 5};
inline constexpr Lines kCrownBar{block(9) + 7, 1};
inline constexpr Lines kCrownEnding{block(9) + 8, 5};
inline constexpr Lines kCrownGate{block(9) + 13, 2};

// The highest index in use, plus one.
inline constexpr std::uint32_t kStoryEnd = block(10);

// The hint bars are the same in every language.
void add_hints(std::vector<TextEntry>& out);

// Appends a script's lines at their indices; the number of lines must match.
void add_lines(std::vector<TextEntry>& out, Lines at, std::initializer_list<std::string_view> lines);

}  // namespace stormrend_oathfall_pc::demo::story

namespace stormrend_oathfall_pc::demo {

// The story of each language: intros and scripts.
const std::vector<TextEntry>& story_en();
const std::vector<TextEntry>& story_fr();
const std::vector<TextEntry>& story_de();
const std::vector<TextEntry>& story_es();
const std::vector<TextEntry>& story_it();
const std::vector<TextEntry>& story_pt();

}  // namespace stormrend_oathfall_pc::demo
