// Enemies: the records of entity types 11, 12 and 13, the live enemy with its per-tick
// behaviour (falling, patrolling, chasing, attacking), damage, action choice and drawing; and the
// level's random generator.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "level/tile_flags.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// The level's 32-bit xorshift. A state of 0 is replaced by 0x9E3779B9 first.
inline constexpr std::uint32_t kXorshiftZeroState = 0x9E3779B9u;
struct XorshiftDraw {
    std::uint32_t partial = 0;  // after the first two of the three xor steps
    std::uint32_t state = 0;    // the new state, which is also the number drawn
};
XorshiftDraw xorshift_draw(std::uint32_t& state);
// Advances the state and returns the number drawn.
std::uint32_t xorshift_next(std::uint32_t& state);

// The enemy classes, by the entity type of their records.
namespace enemy_class {
inline constexpr std::uint32_t kSoldier = 11;  // finished at once when weakened; drops plain orbs
inline constexpr std::uint32_t kMage = 12;     // drops magic orbs
inline constexpr std::uint32_t kBrute = 13;    // kneels when beaten down, drops health orbs then
}  // namespace enemy_class

// Actions of the classes that the level's rules look at.
namespace enemy_action {
inline constexpr std::uint32_t kBruteKneeling = 12;
inline constexpr std::uint32_t kBruteKneelingHurt = 13;
}  // namespace enemy_action

struct Enemy {
    std::uint32_t index = 0;
    std::uint32_t start_action = 0;
    std::uint32_t kind = 0;  // an enemy_class
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t health = 0;
    std::int32_t damage = 0;
    std::int32_t orbs = 0;
    std::uint32_t anim_id = 0;
    std::uint32_t sprite_id = 0;
    std::int32_t respawns = 0;
    std::int32_t respawn_point = 0;
    std::int32_t respawn_delay = 0;  // ms
    bool start_facing_right = false;
    bool patrols = false;
    bool boss = false;
    bool big = false;
    bool no_fall = false;
};

// One Enemy per record of every group of type 11, 12 or 13, in group order and record order.
std::vector<Enemy> enemies(const LevelEntities& entities);
// The height of frame 0 of an action, as action_bbox measures it but vertical only.
std::int32_t enemy_bbox_height(const AnimSet& anims, const SpriteSet& sprites, std::uint32_t action);

// Actions by class: index by kind - 11.
std::uint32_t enemy_falling_action(std::uint32_t kind);
std::uint32_t enemy_landing_action(std::uint32_t kind);
std::uint32_t enemy_dying_action(std::uint32_t kind);
std::uint32_t enemy_appearing_action(std::uint32_t kind);

// A live enemy's state; its art stays with whoever owns the enemy and is handed to each call.
struct EnemyState {
    Enemy record;
    std::uint32_t action = 0;
    AnimSlot anim;
    std::uint32_t attack_count = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t health = 0;
    std::int32_t health_max = 0;
    std::int32_t height = 0;
    std::int32_t damage = 0;
    std::int32_t wait_time = 0;
    std::int32_t stagger = 0;
    std::int32_t respawns_left = 0;
    std::int32_t respawn_time = 0;
    std::int32_t stun_ticks = 0;
    std::int32_t action_class = -1;
    std::int32_t fall_speed = 0;
    std::int32_t fall_time = 0;
    bool facing_right = false;
    bool dying = false;
    bool dead = false;
    bool hit_dealt = false;
    bool on_hold = false;

    // The live enemy at its record's position, playing its start action.
    static EnemyState create(const Enemy& record, const AnimSet& anims, std::int32_t height);

    bool alive() const { return !dead; }
    // One tick; returns the damage dealt to the player (0 for none). May advance `rng`.
    std::int32_t tick(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x, std::int32_t player_y,
                      std::uint32_t& rng);
    // True when the hit killed the enemy.
    bool apply_damage(const AnimSet& anims, std::int32_t damage, bool heavy);
    // Plays the action, or refuses it while held (see enemies.cpp).
    void set_action(const AnimSet& anims, std::uint32_t action);

private:
    // Starts the action on the slot with no questions asked.
    void play(const AnimSet& anims, std::uint32_t a);
    // x moves by dx in the facing direction (signed: a negative dx moves backward).
    void move_forward(std::int32_t dx);
    void tick_dying(const AnimSet& anims);
    // True while the stun still holds the enemy this tick.
    bool tick_stunned(const AnimSet& anims);
    std::int32_t tick_falling(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x,
                              std::int32_t player_y);
    // Hurt, landing and similar actions that play once and return to idle.
    void tick_play_out(const AnimSet& anims);
    std::int32_t tick_attack(const AnimSet& anims);
    bool may_start_falling() const;
    std::int32_t decide(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x, std::int32_t player_y,
                        std::uint32_t& rng);
    void stand(const AnimSet& anims);
    void walk(const AnimSet& anims, const TileFlags& tiles);
};

// What draw_enemy_states drew.
struct EnemyDrawCount {
    std::size_t drawn = 0;
    std::size_t skipped = 0;  // living enemies whose art or current frame could not be had
};
EnemyDrawCount draw_enemy_states(const Graphics& g, Framebuffer& fb, Resources& resources,
                                 std::span<const EnemyState> enemies, std::int32_t camera_x, std::int32_t camera_y);
// The records at their start poses (diagnostic modes).
EnemyDrawCount draw_enemies(const Graphics& g, Framebuffer& fb, Resources& resources, std::span<const Enemy> enemies,
                            std::int32_t camera_x, std::int32_t camera_y);
// Marker pieces are the marker's current frame, expanded by the caller.
void draw_weakened_markers(const Graphics& g, Framebuffer& fb, const SpriteSet& marker_sprites,
                           const std::vector<AnimFrame>& marker_pieces, std::span<const EnemyState> enemies,
                           std::int32_t camera_x, std::int32_t camera_y);
void draw_stagger_indicators(const Graphics& g, Framebuffer& fb, const SpriteSet& marker_sprites,
                             const std::vector<AnimFrame>& marker_pieces, std::span<const EnemyState> enemies,
                             std::int32_t camera_x, std::int32_t camera_y);

}  // namespace stormrend_oathfall_pc
