// What the player's movement, attack and camera files share: the context of one tick's state step
// and the small position helpers. Not for use outside src/actors.
#pragma once

#include <cstdint>

#include "actors/player.hpp"

namespace stormrend_oathfall_pc::player_steps {

// The camera target sits this far above the feet: standing, and while climbing or hanging.
inline constexpr std::int32_t kViewRise = 266;
inline constexpr std::int32_t kViewRiseClimbing = 186;

// One tick's state step: the root motion the slot returned and where the camera should look.
struct Step {
    const AnimSet& anims;
    TileFlags& tiles;
    std::int32_t input = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t frame_before = 0;  // the slot's frame before this tick's advance
    bool climbing_view = false;      // the camera looks from y - 186 instead of y - 266
};

// A position after a move, kept far inside 32 bits: root motion of a malformed set can add up
// for as long as the game runs, and the camera and glide arithmetic scales positions by 256.
std::int32_t moved(std::int32_t position, std::int64_t delta);
// x moves by dx in the facing direction (a negative dx moves backward).
void move_forward(Player& p, std::int64_t dx);
std::int64_t magnitude(std::int32_t v);
// As move_forward, but only when the way is free in the column the motion points to (ahead for
// a positive dx, behind for a negative one), as walking and the air swings test it: repeated
// swings or knock-backs against a wall would otherwise carry the player into it and through it.
void move_unless_walled(Player& p, const TileFlags& tiles, std::int64_t dx);

void ground_swing_step(Player& p, Step& s);
void air_swing_step(Player& p, Step& s);

}  // namespace stormrend_oathfall_pc::player_steps
