// The title art, sprite set 1039: frames 0 and 1 are the storm banner across the top of
// every shell screen (drawn at (120, 0)); frames 2, 3 and 4 are the main menu's picture,
// drawn at (240, 320): the citadel struck by lightning, the keeper on the cliff, and the
// ledge in front.
#pragma once

#include <vector>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

inline constexpr int kBannerHeight = 44;
inline constexpr int kStripHeight = 6;

std::vector<Piece> title_pieces();

}  // namespace stormrend_oathfall_pc::demo
