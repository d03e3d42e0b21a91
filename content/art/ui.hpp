// Interface art of pack 1: menu arrows, panel corners, the HUD plate and weapon icons,
// dialog frame pieces, the storm rune, upgrade crystals and the finisher prompt marks.
#pragma once

#include <vector>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

std::vector<Piece> arrow_pieces();     // sprite set 1029: up, down, left, right
std::vector<Piece> corner_pieces();    // 1030: panel corners top-left, bottom-left, top-right, bottom-right
std::vector<Piece> dialog_pieces();    // 1035: dialog box corners and edges
std::vector<Piece> hud_pieces();       // 1036: HUD plate parts 0-4, weapon icons 5-10
std::vector<Piece> rune_pieces();      // 1037: the turning storm rune, eight frames
std::vector<Piece> upgrade_pieces();   // 1038: heart and spark crystals, four frames each
std::vector<Piece> marker_pieces();    // 1040: key prompts, the weakened mark and the hint plates

}  // namespace stormrend_oathfall_pc::demo
