// Collectibles: items placed in the level (first type-4 group) that release orbs or grant an
// upgrade when the player touches them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::int32_t kUpgradeCollectible = 3;

struct Collectible {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t type = 0;   // also the action drawn
    std::int32_t value = 0;
    bool taken = false;
};

std::vector<Collectible> load_collectibles(const LevelEntities& entities);

// The first collectible, in order, not yet taken whose 16 by 16 box overlaps the player's box.
std::optional<std::size_t> touched_collectible(const std::vector<Collectible>& collectibles, std::int32_t player_x,
                                               std::int32_t player_y);

// Marks upgrade collectibles taken in an earlier run: one whose value is above 0 when
// `health_taken`, one whose value is 0 or below when `magic_taken`.
void mark_taken_upgrades(std::vector<Collectible>& collectibles, bool health_taken, bool magic_taken);

// Frame 0 of the action numbered by each untaken collectible's type.
void draw_collectibles(const Graphics& g, Framebuffer& fb, const AnimSet& anims, const SpriteSet& sprites,
                       const std::vector<Collectible>& collectibles, std::int32_t camera_x, std::int32_t camera_y);

}  // namespace stormrend_oathfall_pc
