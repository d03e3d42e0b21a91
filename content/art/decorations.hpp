// Static decorations of the levels (sprite set 3076, animation set 3073): action k of the set
// draws decoration k. Ground pieces are anchored at the middle of their bottom edge, so a
// placement at the top of a floor tile stands on it; hanging pieces at the middle of their top
// edge; wall pieces at their centre.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/world_palettes.hpp"
#include "assets/sprite.hpp"

namespace stormrend_oathfall_pc::demo {

namespace decor {
enum Id : std::uint32_t {
    kTorch,         // wall
    kBanner,        // hanging
    kWaystone,      // ground: marks a checkpoint
    kLever,         // ground: marks a lever
    kPlate,         // ground: marks a pressure switch
    kSignRight,     // ground
    kSignUp,        // ground
    kBones,         // ground
    kCrystals,      // ground
    kBrokenPillar,  // ground
    kStatue,        // ground
    kTuft,          // ground
    kBush,          // ground
    kDeadTree,      // ground
    kMushrooms,     // ground
    kRock,          // ground
    kRoots,         // hanging
    kCobweb,        // hanging, from a corner
    kLantern,       // hanging
    kCandles,       // ground
    kGrave,         // ground
    kBell,          // hanging
    kAnchor,        // ground
    kExitArch,      // ground: where a level ends
    kBrambles,      // ground: thorny, but only to look at
    kReeds,         // ground
    kChain,         // hanging
    kLightningRod,  // ground
    kBooks,         // ground
    kLectern,       // ground
    kBrazier,       // ground
    kBarrel,        // ground
    kCrates,        // ground
    kFlag,          // ground
    kAltar,         // ground
    kRubble,        // ground
    kPuddle,        // ground
    kHangingVines,  // hanging
    kSignLeft,      // ground
    kCart,          // ground
    kWardenStatue,  // ground: a warden statue
    kCount
};
}  // namespace decor

// Where a decoration's picture sits relative to its placement.
enum class DecorAnchor { ground, hanging, wall, corner };
DecorAnchor decor_anchor(std::uint32_t id);

struct DecorationSheet {
    IndexedImage lo;
    std::array<ArgbImage, kWorldVariants> hi;
    std::vector<Frame> frames;  // frame k is decoration k
};

DecorationSheet decoration_sheet();

}  // namespace stormrend_oathfall_pc::demo
