// Pushable boxes: loaded from the first type-27 group, grabbed by the player, pushed or pulled
// along the floor in whole tiles while their tile flags move with them, and gliding to their new
// place in 1/256 pixels.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "actors/player.hpp"
#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "level/tile_flags.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

struct GameBox {
    std::size_t index = 0;
    std::uint32_t base_action = 0;
    AnimSlot anim;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t width = 0;   // tiles
    std::int32_t height = 0;  // tiles
    std::int32_t x_fixed = 0;
    std::int32_t velocity = 0;  // 1/256 pixel per tick
    std::int32_t target_x = 0;
    bool climbable = false;

    // One 40 ms step of the animation and the glide.
    void advance(const AnimSet& anims);
    void draw(const Graphics& g, Framebuffer& fb, const AnimSet& anims, const SpriteSet& sprites, std::int32_t camera_x,
              std::int32_t camera_y) const;
};

// The boxes of the first type-27 group (none: empty). The error text of a set that cannot be loaded.
[[nodiscard]] Result<std::vector<GameBox>> load_boxes(Resources& resources, const LevelEntities& entities,
                                                            std::optional<std::uint32_t> sprite_key);

// With a horizontal input and the player in state 0 or 9: the player grabs the box beside it.
bool check_grab(std::vector<GameBox>& boxes, const TileFlags& tiles, Player& player, const AnimSet& player_anims,
                std::int32_t input);

// Starts moving the held box one tile (or two for a push with room); false when it cannot move.
bool try_push(std::vector<GameBox>& boxes, std::size_t held, TileFlags& tiles, bool facing_right, std::uint32_t state,
              std::int32_t player_column, std::int32_t player_row, const AnimSet& box_anims);

}  // namespace stormrend_oathfall_pc
