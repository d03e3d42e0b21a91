// Pickups: orbs that fly out of defeated enemies and opened items and home in on the player
// (orbs, health orbs, magic orbs), and the damage orbs of weapon mode 3, which home in on enemies.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "assets/resources.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

namespace pickup_type {
inline constexpr std::int32_t kOrb = 0;
inline constexpr std::int32_t kHealth = 1;
inline constexpr std::int32_t kMagic = 2;
inline constexpr std::int32_t kDamage = 3;
}  // namespace pickup_type

inline constexpr std::size_t kMaxPickups = 19;

struct Pickup {
    bool has_target = false;
    std::size_t target = 0;
    std::array<std::pair<std::int32_t, std::int32_t>, 4> trail{};  // newest first
    std::int32_t type = 0;
    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t vx = 0;  // 1/256 pixel per tick
    std::int32_t vy = 0;
    std::int32_t age = 0;  // ms spent away from the target
};

// One pickup that reached its target.
struct PickupEvent {
    bool hit_enemy = false;  // a damage orb with a target reached it
    std::int32_t type = 0;
    std::int32_t value = 0;  // the amount collected, or the damage
    std::size_t enemy = 0;   // when hit_enemy
};

// Where an enemy is, for the orbs that fly to it.
struct PickupTarget {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool alive = false;
};

struct Pickups {
    std::vector<Pickup> items;

    // Orbs worth `value` in total near (x, y); draws the level's generator.
    void spawn(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t value, std::uint32_t& rng);
    // One tick of flight for every pickup; the events of those that reached their targets. A
    // target index beyond `enemies` makes the orb fly to the player.
    std::vector<PickupEvent> update(std::int32_t player_x, std::int32_t player_y, std::span<const PickupTarget> enemies);
    // The same, reusing the caller's event list (cleared first).
    void update(std::int32_t player_x, std::int32_t player_y, std::span<const PickupTarget> enemies,
                std::vector<PickupEvent>& events);
    void draw(const Graphics& g, Framebuffer& fb, Resources& resources, std::int32_t camera_x,
              std::int32_t camera_y) const;
    std::size_t damage_orb_count() const;
    std::size_t size() const { return items.size(); }
};

}  // namespace stormrend_oathfall_pc
