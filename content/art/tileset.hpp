// The level tileset (image 2058): 16 by 16 squares, sixteen to a row; tile id t sits at column
// t mod 16, row t / 16. What a tile is (solid, one-way, climbable) belongs to the tile id, so
// the level builder derives the map's solid flags and the one-way and climbing runs from the
// tiles a level uses.
#pragma once

#include <cstdint>
#include <string_view>

#include "art/world_palettes.hpp"

namespace stormrend_oathfall_pc::demo {

inline constexpr int kTileSize = 16;
inline constexpr int kTilesAcross = 16;

namespace tile {
enum Id : std::uint16_t {
    // Row 0: backgrounds, never solid.
    kVoid = 0,  // transparent: the game's black
    kSky, kSkyStars, kSkyStars2, kSkyCloud, kSkyCloud2, kSkyRain,
    kBrickBack, kBrickBack2, kBrickBackCracked, kWindow, kBackPillar,
    kCaveBack, kCaveBack2, kWoodBack, kShelfBack,
    // Row 1: solid ground and walls.
    kGrassTop = 16, kGrassTopL, kGrassTopR, kEarth, kEarth2, kEarthRoots,
    kFloorTop, kStone, kStoneSquare, kStoneMoss, kBrick, kBrick2,
    kPillar, kMetal, kMetalRivets, kBeam,
    // Row 2: more solid ground; the climbable walls.
    kCaveRock = 32, kCaveRock2, kCaveTop, kCeiling, kCaveCeiling, kMetalTop,
    kBridgeDeck, kRuneStone, kGoldBlock, kCracked, kVine, kVine2,
    kLadder, kShelfBlock, kGlass, kGlassTop,
    // Row 3: one-way platforms over the backgrounds they are seen against.
    kPlankSkyL = 48, kPlankSky, kPlankSkyR, kPlankBrickL, kPlankBrick, kPlankBrickR,
    kPlankCaveL, kPlankCave, kPlankCaveR, kPlankWoodL, kPlankWood, kPlankWoodR,
    kGrateSky, kGrateBrick, kLedgeSky, kLedgeCave,
    // Row 4: more backgrounds.
    kSkyDeep = 64, kSkyBolt, kBrickBackMoss, kChainBack, kReedsBack, kWaterBack,
    kWaterTop, kRailBack, kWoodBackLamp, kCaveBackCrystal, kBrickBackDark, kSkyMoon,
    kHillTop, kHillFill, kHillLights,  // distant hills, a silhouette against the sky
    kTileCount
};
}  // namespace tile

struct TileInfo {
    bool solid = false;      // the map flags its palette entry
    bool one_way = false;    // stand on it, jump up through it, drop through with down
    bool climbable = false;  // a wall the player clings to and climbs
};

TileInfo tile_info(std::uint16_t id);
std::string_view tile_name(std::uint16_t id);

// The whole sheet in the three palettes.
WorldArt tileset_art();

}  // namespace stormrend_oathfall_pc::demo
