// The level's props: pushable boxes (sprite set 6146), doors (2052), solid objects (2051),
// collectibles (5123), the flying orbs (1034) and the stagger mark (7169), with the two palette
// variants the levels recolour boxes and doors with.
//
// Boxes and solid objects stand on their position: their frames span (0, -height) to
// (width, 0), so the first frame's size is the footprint. Doors hang from the top-left corner of
// their bottom tile: a door frame spans (0, 16 - height) to (width, 16).
#pragma once

#include <cstdint>
#include <vector>

#include "common/palette.hpp"
#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// Box kinds (the box animation number): a wooden crate 2 by 2 tiles, a stone block 1 by 1, a
// tall crate 2 by 3 tiles with a climbing net.
inline constexpr int kBoxKinds = 3;
struct TileSize {
    int w, h;
};
inline constexpr TileSize kBoxSizes[kBoxKinds] = {{2, 2}, {1, 1}, {2, 3}};
// Frames: the boxes in order, then dust puffs at the feet of a box of each kind.
std::vector<Piece> box_pieces(const PaletteArray& pal = palette());

// Door kinds (the door animation number): portcullis 1 by 3 tiles, double gate 2 by 3, rune-sealed
// slab 1 by 2, drawbridge 3 by 1.
inline constexpr int kDoorKinds = 4;
inline constexpr TileSize kDoorSizes[kDoorKinds] = {{1, 3}, {2, 3}, {1, 2}, {3, 1}};
// Frames: for each kind closed, half open and open.
inline constexpr int kDoorStates = 3;
std::vector<Piece> door_pieces(const PaletteArray& pal = palette());

// Solid objects (type-7 animation number k plays action 2k): stone pillar 1 by 4 tiles, warden
// statue 2 by 3, broken column 1 by 2, rune obelisk 1 by 3, brazier 1 by 1, rubble heap 3 by 1.
inline constexpr int kPropKinds = 6;
inline constexpr TileSize kPropSizes[kPropKinds] = {{1, 4}, {2, 3}, {1, 2}, {1, 3}, {1, 1}, {3, 1}};
// Frames: one per kind, then the obelisk's rune lit, then the brazier's flames (three frames).
std::vector<Piece> prop_pieces();
inline constexpr std::uint32_t kPropObeliskLit = kPropKinds;
inline constexpr std::uint32_t kPropFlame0 = kPropKinds + 1;

// Collectibles by type: an orb cache, a health flask, a magic flask, an upgrade shard, each
// centred on its position.
std::vector<Piece> collectible_pieces();

// Orbs in flight, frame 4 * type + k: k = 0 the orb, 1 to 3 its fading trail; types 0 orb,
// 1 health, 2 magic, 3 damage.
std::vector<Piece> orb_pieces();

// The stagger mark: eight frames of sparks circling above an enemy's head.
std::vector<Piece> stagger_pieces();

// Palette variant 1 (weathered, frosted) and 2 (scorched) of the props' sheets.
PaletteArray prop_palette(int variant);

}  // namespace stormrend_oathfall_pc::demo
