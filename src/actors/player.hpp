// The player character: a state machine over the actions of its animation set, moved by the
// actions' root motion and by its own fall rule, colliding with the tile flag grid; its attacks
// and the camera that follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "assets/anim.hpp"
#include "level/entities.hpp"
#include "level/tile_flags.hpp"

namespace stormrend_oathfall_pc {

// State numbers (equal to the action played, except where a second-weapon variant is played).
namespace player_state {
inline constexpr std::uint32_t kIdle = 0;
inline constexpr std::uint32_t kBlockHold = 3;
inline constexpr std::uint32_t kHurt = 5;
inline constexpr std::uint32_t kKnockedBack = 7;
inline constexpr std::uint32_t kWalk = 9;
inline constexpr std::uint32_t kGrabKill = 12;
inline constexpr std::uint32_t kLeverPull = 15;
inline constexpr std::uint32_t kLeverPushBack = 17;
inline constexpr std::uint32_t kHoldBox = 21;
inline constexpr std::uint32_t kPushBox = 22;
inline constexpr std::uint32_t kPullBox = 23;
inline constexpr std::uint32_t kJump = 24;
inline constexpr std::uint32_t kSecondJump = 25;
inline constexpr std::uint32_t kFall = 26;
inline constexpr std::uint32_t kBlockStart = 27;
inline constexpr std::uint32_t kBlockEnd = 28;
inline constexpr std::uint32_t kBlockStartSecond = 29;  // the block start's second-weapon action
inline constexpr std::uint32_t kCollect = 31;
inline constexpr std::uint32_t kClimbStill = 33;
inline constexpr std::uint32_t kClimbDown = 34;
inline constexpr std::uint32_t kClimbUp = 35;
inline constexpr std::uint32_t kClimbAttack = 36;
inline constexpr std::uint32_t kHang = 37;
inline constexpr std::uint32_t kLeap = 38;
inline constexpr std::uint32_t kClimbTurn = 44;
inline constexpr std::uint32_t kDeath = 52;
// A second death action: the dying rule leaves it running as it leaves 52.
inline constexpr std::uint32_t kDeathOther = 53;
// The swings: three ground swings and a finisher of the blades, two and a finisher of the second
// weapon, three air swings of each (player_attack.cpp chooses among them).
inline constexpr std::uint32_t kBladeGround1 = 54;
inline constexpr std::uint32_t kBladeGround2 = 55;
inline constexpr std::uint32_t kBladeGround3 = 56;
inline constexpr std::uint32_t kGroundFinisher = 60;
inline constexpr std::uint32_t kBladeAir1 = 67;
inline constexpr std::uint32_t kBladeAir2 = 68;
inline constexpr std::uint32_t kBladeAir3 = 69;
inline constexpr std::uint32_t kSecondGround1 = 72;
inline constexpr std::uint32_t kSecondGround2 = 73;
// An attack of the second weapon that a change of weapon mode waits for.
inline constexpr std::uint32_t kSecondAttack = 76;
inline constexpr std::uint32_t kSecondFinisher = 77;
inline constexpr std::uint32_t kSecondAir1 = 83;
inline constexpr std::uint32_t kSecondAir2 = 84;
inline constexpr std::uint32_t kSecondAir3 = 85;
inline constexpr std::uint32_t kGrappleTwo = 88;
inline constexpr std::uint32_t kGrappleTwoFail = 90;
inline constexpr std::uint32_t kGrappleTwoKill = 89;
inline constexpr std::uint32_t kGrappleThree = 91;
inline constexpr std::uint32_t kGrappleThreeKill = 92;
inline constexpr std::uint32_t kGrappleThreeFail = 93;
inline constexpr std::uint32_t kChannel = 94;
inline constexpr std::uint32_t kOrbCast = 95;
inline constexpr std::uint32_t kBlockedHit = 97;
inline constexpr std::uint32_t kBlockedHitSecond = 98;  // the blocked hit's second-weapon action
inline constexpr std::uint32_t kHurtBehind = 100;
inline constexpr std::uint32_t kStaggeredKill = 113;
inline constexpr std::uint32_t kPlayOutMove = 114;  // a move that plays out and returns to idle
inline constexpr std::uint32_t kHeavyKill = 117;
}  // namespace player_state

// The weapon modes: the blades, the second weapon (it spends magic as it hits), the channel
// (magic held on the enemies ahead) and the damage orbs.
namespace weapon_mode {
inline constexpr std::int32_t kBlades = 0;
inline constexpr std::int32_t kSecond = 1;
inline constexpr std::int32_t kChannel = 2;
inline constexpr std::int32_t kOrbs = 3;
inline constexpr std::int32_t kCount = 4;
}  // namespace weapon_mode

bool is_ground_swing(std::uint32_t state);
bool is_air_swing(std::uint32_t state);
// True for the swing states of both weapons (ground and air).
bool is_swing_state(std::uint32_t state);
// The two finishers, whose hits are heavy.
constexpr bool is_finisher_swing(std::uint32_t state) {
    return state == player_state::kGroundFinisher || state == player_state::kSecondFinisher;
}

struct Player {
    std::optional<std::size_t> held_box;
    std::vector<CameraZone> camera_zones;
    std::vector<CameraZone7> camera_zones_7;
    bool dropping = false;
    std::int32_t drop_row = 0;
    std::uint32_t state = 0;
    AnimSlot anim;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t camera_x = 0;
    std::int32_t camera_y = 0;
    std::int32_t camera_smooth_x = 0;  // 24.8 fixed point
    std::int32_t camera_smooth_y = 0;
    std::int32_t camera_offset_x = 0;
    std::int32_t camera_offset_y = 0;
    std::int32_t health = 1024;
    std::int32_t health_max = 1024;
    std::int32_t combo_count = 0;
    std::int32_t swing_time = 0;
    std::int32_t swing_damage = 0;
    std::int32_t combo_length_0 = 3;
    std::int32_t weapon_level_0 = 0;
    std::int32_t weapon = 0;
    std::int32_t weapon_level_2 = 0;
    std::int32_t weapon_level_3 = 0;
    std::int32_t combo_length_1 = 2;
    std::int32_t weapon_level_1 = 0;
    std::int32_t fall_speed = 0;
    std::int32_t fall_time = 0;
    bool push_forward = false;
    bool facing_right = false;
    bool hit_done = false;
    bool attack_queued = false;
    bool combo_finished = false;
    bool blocking = false;
    bool at_climb_top = false;
    bool death_done = false;

    // A player at (x, y) in state 0 playing action 0, with the camera at (camera_x, camera_y)
    // and its smoothed copy on the same point.
    static Player spawn(const AnimSet& anims, std::int32_t x, std::int32_t y, bool facing_right,
                        std::int32_t camera_x, std::int32_t camera_y);

    // The state becomes `action` and the slot starts on that very action (no second-weapon variant).
    void set_action(const AnimSet& anims, std::uint32_t action);
    // The state becomes `state` and the slot starts on its action, or on its second-weapon variant
    // when `weapon` is 1 (3 -> 4, 5 -> 6, 27 -> 29, 38 -> 39, 100 -> 101).
    void play(const AnimSet& anims, std::uint32_t state);
    // Enters the block hold (state 3) and plays its action.
    void hold_block(const AnimSet& anims);

    // One 40 ms tick: dying, the swing timer, the state's own step, then the camera.
    // `input` is negative for left, 0 for none, positive for right.
    void tick(const AnimSet& anims, TileFlags& tiles, std::int32_t map_width, std::int32_t map_height,
              std::int32_t input);

    bool jump(const AnimSet& anims);
    bool climb_up(const AnimSet& anims, const TileFlags& tiles);
    bool climb_down(const AnimSet& anims, const TileFlags& tiles);
    bool drop_through(const AnimSet& anims, const TileFlags& tiles);
    bool start_block(const AnimSet& anims);
    // Returns the action started.
    std::uint32_t hurt_reaction(const AnimSet& anims, std::int32_t damage, bool side);
    void climb_turn(const AnimSet& anims, std::int32_t direction);

    static bool can_attach_climb(std::uint32_t state, std::int32_t y, const TileFlags& tiles, std::int32_t column,
                                 std::int32_t dy);
    void attach_climb(const AnimSet& anims, std::int32_t column);
    bool grab_ledge(const AnimSet& anims, const TileFlags& tiles);
    bool box_ahead(const TileFlags& tiles) const;

    // The fall values restart (speed 0, no time since the last increase).
    void reset_fall() {
        fall_speed = 0;
        fall_time = 0;
    }
    // Standing on the tile reached: y on its top, state 0, fall values and attack state cleared.
    void land(const AnimSet& anims);
    // combo_count, swing_damage, attack_queued and combo_finished back to their resting values.
    void clear_attack_state();
    // The running action has played all its loops.
    bool anim_finished() const { return anim.loops == 0; }
    // None of the three body rows of the column is solid (outside the map never is free).
    bool way_free(const TileFlags& tiles, std::int32_t column) const;

    void set_camera_zones(std::vector<CameraZone> zones) { camera_zones = std::move(zones); }
    void set_camera_zones_7(std::vector<CameraZone7> zones) { camera_zones_7 = std::move(zones); }

    // Attacks and camera.
    bool attack(const AnimSet& anims);
    void start_ground_swing(const AnimSet& anims);
    void start_air_swing(const AnimSet& anims);
    void update_camera(std::int32_t target_x, std::int32_t target_y, std::int32_t map_width, std::int32_t map_height);
    // The point the camera aims at: ahead of the player the way it faces, its feet low in the
    // view (a little higher while climbing or hanging).
    std::pair<std::int32_t, std::int32_t> camera_target(bool climbing_view = false) const;
    // The camera straight on its target, held inside the map, its smoothing at rest there: where
    // a player coming back sees itself. The camera zones' offsets are kept.
    void snap_camera(std::int32_t map_width, std::int32_t map_height);

    // Tile probes: the column the player stands in, its lowest body row, the column ahead.
    std::int32_t column() const { return x / kTileSize; }
    std::int32_t body_row() const { return (y - 1) / kTileSize; }
    std::int32_t column_ahead() const { return column() + (facing_right ? 1 : -1); }
    std::int32_t column_behind() const { return column() - (facing_right ? 1 : -1); }
    std::int32_t ground_row() const { return body_row() + 1; }
};

}  // namespace stormrend_oathfall_pc
