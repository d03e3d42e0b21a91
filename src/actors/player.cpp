// The player's movement: walking, jumping, falling, ledges, climbing, blocking, hurt and death,
// each state's rule in its own function, dispatched once per tick.
#include "actors/player.hpp"

#include <algorithm>
#include <limits>

#include "actors/player_steps.hpp"

namespace stormrend_oathfall_pc {

namespace ps = player_steps;
using namespace player_state;

namespace player_steps {

namespace {
constexpr std::int64_t kPositionLimit = std::int64_t{1} << 24;
}  // namespace

std::int32_t moved(std::int32_t position, std::int64_t delta) {
    return static_cast<std::int32_t>(std::clamp(std::int64_t{position} + delta, -kPositionLimit, kPositionLimit));
}

void move_forward(Player& p, std::int64_t dx) { p.x = moved(p.x, p.facing_right ? dx : -dx); }

std::int64_t magnitude(std::int32_t v) { return v < 0 ? -std::int64_t{v} : std::int64_t{v}; }

void move_unless_walled(Player& p, const TileFlags& tiles, std::int64_t dx) {
    if (dx == 0) return;
    if (p.way_free(tiles, dx > 0 ? p.column_ahead() : p.column_behind())) move_forward(p, dx);
}

}  // namespace player_steps

namespace {
// The 24.8 copy of a camera coordinate; a coordinate too large for it is held at the limit.
std::int32_t fixed_8(std::int32_t v) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} * 256, kMin, kMax));
}
}  // namespace

bool is_ground_swing(std::uint32_t state) {
    switch (state) {
        case kBladeGround1: case kBladeGround2: case kBladeGround3: case kGroundFinisher:
        case kSecondGround1: case kSecondGround2: case kSecondFinisher:
            return true;
        default:
            return false;
    }
}

bool is_air_swing(std::uint32_t state) {
    switch (state) {
        case kBladeAir1: case kBladeAir2: case kBladeAir3: case kSecondAir1: case kSecondAir2: case kSecondAir3:
            return true;
        default:
            return false;
    }
}

bool is_swing_state(std::uint32_t state) { return is_ground_swing(state) || is_air_swing(state); }

Player Player::spawn(const AnimSet& anims, std::int32_t x, std::int32_t y, bool facing_right, std::int32_t camera_x,
                     std::int32_t camera_y) {
    Player p;
    p.x = ps::moved(x, 0);
    p.y = ps::moved(y, 0);
    p.facing_right = facing_right;
    p.camera_x = camera_x;
    p.camera_y = camera_y;
    // The camera is clamped to the map, so its 24.8 copy fits; anything else is held at the edge.
    p.camera_smooth_x = fixed_8(camera_x);
    p.camera_smooth_y = fixed_8(camera_y);
    p.set_action(anims, kIdle);
    return p;
}

void Player::set_action(const AnimSet& anims, std::uint32_t action) {
    state = action;
    anim.start(anims, action);
}

void Player::play(const AnimSet& anims, std::uint32_t new_state) {
    std::uint32_t action = new_state;
    if (weapon == weapon_mode::kSecond) {
        switch (new_state) {
            case kBlockHold: action = 4; break;
            case kHurt: action = 6; break;
            case kBlockStart: action = kBlockStartSecond; break;
            case kLeap: action = 39; break;
            case kHurtBehind: action = 101; break;
            default: break;
        }
    }
    state = new_state;
    anim.start(anims, action);
}

void Player::hold_block(const AnimSet& anims) { play(anims, kBlockHold); }

void Player::land(const AnimSet& anims) {
    y = y / kTileSize * kTileSize;
    set_action(anims, kIdle);
    reset_fall();
    clear_attack_state();
}

void Player::clear_attack_state() {
    combo_count = 0;
    swing_damage = 0;
    attack_queued = false;
    combo_finished = false;
}

bool Player::way_free(const TileFlags& tiles, std::int32_t column) const {
    const std::int32_t b = body_row();
    return !tiles.solid(column, b) && !tiles.solid(column, b - 1) && !tiles.solid(column, b - 2);
}

bool Player::box_ahead(const TileFlags& tiles) const {
    const std::int32_t a = column_ahead();
    const std::int32_t b = body_row();
    for (std::int32_t r = b; r >= b - 2; --r) {
        if (tiles.inside(a, r) && tiles.has(a, r, tile_flag::kBox)) return true;
    }
    return false;
}

namespace {

// --- Dying ---------------------------------------------------------------------------------------

// With no health left the player falls to the ground first, then plays its death. Moving a box
// is left to end on its own.
void start_dying(Player& p, const AnimSet& anims, const TileFlags& tiles) {
    if (p.health > 0) return;
    if (p.state == kPushBox || p.state == kPullBox || p.state == kDeath || p.state == kDeathOther) return;
    if (!tiles.landing_solid(p.column(), p.ground_row(), p.dropping, p.drop_row)) {
        if (p.state != kFall) {
            p.set_action(anims, kFall);
            p.reset_fall();
        }
        return;
    }
    p.set_action(anims, kDeath);
    p.health = 0;
}

// --- One rule per state --------------------------------------------------------------------------

void enter_fall(Player& p, const AnimSet& anims) {
    p.set_action(anims, kFall);
    p.reset_fall();
}

// Idle and walking, and every state without a rule of its own. Standing still never tests the
// ground: a player left in the air by a leap stands there until the next walk step.
// An animation set plays an action at most 63 times; the idle and walk cycles start again when
// they run out, or a long walk would stop moving (and a long rest stop breathing).
void keep_playing(Player& p, const AnimSet& anims, std::uint32_t state) {
    if (p.state != state || p.anim_finished()) p.set_action(anims, state);
}

void idle_or_walk(Player& p, ps::Step& s) {
    if (s.input == 0) {
        keep_playing(p, s.anims, kIdle);
        return;
    }
    p.facing_right = s.input > 0;
    const std::int32_t dir = s.input > 0 ? 1 : -1;
    if (!p.way_free(s.tiles, p.column() + dir)) {
        keep_playing(p, s.anims, kIdle);
        return;
    }
    keep_playing(p, s.anims, kWalk);
    p.x = ps::moved(p.x, dir * ps::magnitude(s.dx));
    if (!s.tiles.landing_solid(p.column(), p.ground_row(), p.dropping, p.drop_row)) enter_fall(p, s.anims);
}

// Block start and block hold: when the action ends the hold goes on while the key is held,
// otherwise the block ends.
void block_step(Player& p, ps::Step& s) {
    if (!p.anim_finished()) return;
    if (p.blocking) {
        p.hold_block(s.anims);
    } else {
        p.set_action(s.anims, kBlockEnd);
    }
}

// Hurt and knock-back: the hit's own motion carries the player, unless a wall is in the way.
void recoil(Player& p, ps::Step& s) {
    ps::move_unless_walled(p, s.tiles, s.dx);
    if (p.anim_finished()) p.set_action(s.anims, kIdle);
}

// The quick kills and the grapples: the action's own motion carries the player, forward or back,
// next to the enemy it holds. The grapples (88, 91) wait for the level step to resolve them.
void play_out_moving(Player& p, ps::Step& s) {
    ps::move_forward(p, s.dx);
    if (!p.anim_finished()) return;
    if (p.state == kGrappleTwo || p.state == kGrappleThree) return;
    p.set_action(s.anims, kIdle);
}

void return_when_finished(Player& p, ps::Step& s) {
    if (p.anim_finished()) p.set_action(s.anims, kIdle);
}

// Pushing leaves the player in place; the pull action's motion points backward and is only
// followed while there is room behind.
void move_box(Player& p, ps::Step& s) {
    if (p.state == kPullBox && p.way_free(s.tiles, p.column_behind())) ps::move_forward(p, s.dx);
    if (!p.anim_finished()) return;
    if (p.box_ahead(s.tiles)) {
        p.set_action(s.anims, kHoldBox);
    } else {
        p.set_action(s.anims, kIdle);
        p.held_box.reset();
    }
}

bool lands_on(const Player& p, const TileFlags& tiles) {
    return p.y >= 0 && tiles.landing_solid(p.column(), p.y / kTileSize, p.dropping, p.drop_row);
}

// Jump and second jump: forward unless a wall is ahead (a climbable wall catches the player),
// up and down with the action's motion; a ledge or the ground ends it, else the fall follows.
void jump_arc(Player& p, ps::Step& s) {
    const std::int32_t ahead = p.column_ahead();
    if (p.way_free(s.tiles, ahead)) {
        ps::move_forward(p, ps::magnitude(s.dx));
    } else if (Player::can_attach_climb(p.state, p.y, s.tiles, ahead, s.dy)) {
        p.attach_climb(s.anims, ahead);
        s.climbing_view = true;
        return;
    }
    p.y = ps::moved(p.y, s.dy);
    if (s.dy != 0) {
        if (p.grab_ledge(s.anims, s.tiles)) {
            s.climbing_view = true;
            return;
        }
        if (s.dy > 0 && lands_on(p, s.tiles)) {
            p.land(s.anims);
            return;
        }
    }
    if (p.anim_finished()) p.set_action(s.anims, kFall);
}

// The fall speed rule: still for six ticks, 4 pixels a tick, then 8 from the twelfth tick.
constexpr std::int32_t kFallStep = 4;
constexpr std::int32_t kMaxFallSpeed = 8;
constexpr std::int32_t kFallSpeedUpMs = 200;

void fall(Player& p, ps::Step& s) {
    p.y = ps::moved(p.y, p.fall_speed);
    p.fall_time += kTickMs;
    if (p.fall_time > kFallSpeedUpMs) {
        p.fall_time -= kFallSpeedUpMs;
        if (p.fall_speed < kMaxFallSpeed) p.fall_speed += kFallStep;
    }
    if (p.fall_speed != 0 && p.grab_ledge(s.anims, s.tiles)) {
        s.climbing_view = true;
        return;
    }
    // Below the platform it dropped through, one-way tiles carry the player again.
    if (p.dropping && p.y / kTileSize > p.drop_row) p.dropping = false;
    if (lands_on(p, s.tiles)) p.land(s.anims);
}

// Climbing up or down: one cycle of the action, then still again; leaving the climbable tiles at
// the top stops there, at the bottom lets go (or stands, on ground).
void climb(Player& p, ps::Step& s) {
    s.climbing_view = true;
    p.y = ps::moved(p.y, s.dy);
    const std::int32_t v = p.column_ahead();
    const bool still_on = s.tiles.has(v, p.body_row(), tile_flag::kClimbable);
    if (p.state == kClimbDown) {
        if (s.dy > 0 && lands_on(p, s.tiles)) {
            p.y = p.y / kTileSize * kTileSize;
            p.set_action(s.anims, kIdle);
            return;
        }
        if (!still_on) {
            p.y = p.body_row() * kTileSize;
            enter_fall(p, s.anims);
            return;
        }
    } else if (!still_on) {
        p.y = p.body_row() * kTileSize;
        p.at_climb_top = true;
        p.set_action(s.anims, kClimbStill);
        return;
    }
    if (s.frame_before != 0 && p.anim.frame == 0) p.set_action(s.anims, kClimbStill);
}

void climb_attack(Player& p, ps::Step& s) {
    s.climbing_view = true;
    if (p.anim_finished()) p.set_action(s.anims, kClimbStill);
}

// Off a ledge or a climbable: the action carries the player; where it ends on ground the player
// stands on it, elsewhere it simply stands (the next walk step finds out there is no ground).
void leap(Player& p, ps::Step& s) {
    ps::move_forward(p, ps::magnitude(s.dx));
    p.y = ps::moved(p.y, s.dy);
    if (!p.anim_finished()) return;
    if (lands_on(p, s.tiles)) p.y = p.y / kTileSize * kTileSize;
    p.set_action(s.anims, kIdle);
    p.reset_fall();
}

void climb_turn_step(Player& p, ps::Step& s) {
    s.climbing_view = true;
    ps::move_forward(p, ps::magnitude(s.dx));
    p.y = ps::moved(p.y, s.dy);
    if (p.anim_finished()) p.set_action(s.anims, kClimbStill);
}

void death(Player& p, ps::Step&) {
    if (p.anim_finished()) p.death_done = true;
}

void state_step(Player& p, ps::Step& s) {
    switch (p.state) {
        case kBlockHold:
        case kBlockStart:
            return block_step(p, s);
        case kHurt:
        case kKnockedBack:
        case kHurtBehind:
            return recoil(p, s);
        case kGrabKill:
        case kGrappleTwo:
        case kGrappleThree:
        case kStaggeredKill:
        case kPlayOutMove:
        case kHeavyKill:
        // The finisher's outcomes play out like the quick kills; left to the idle rule they
        // would be cut after one tick and the kill or the failed grapple would never show.
        case kGrappleTwoKill:
        case kGrappleTwoFail:
        case kGrappleThreeKill:
        case kGrappleThreeFail:
            return play_out_moving(p, s);
        case kLeverPull:
        case kLeverPushBack:
        case kBlockEnd:
        case kCollect:
        case kOrbCast:
        case kBlockedHit:
            return return_when_finished(p, s);
        case kHoldBox:
        case kChannel:
            return;
        case kPushBox:
        case kPullBox:
            return move_box(p, s);
        case kJump:
        case kSecondJump:
            return jump_arc(p, s);
        case kFall: return fall(p, s);
        case kClimbStill:
        case kHang:
            s.climbing_view = true;
            return;
        case kClimbDown:
        case kClimbUp:
            return climb(p, s);
        case kClimbAttack: return climb_attack(p, s);
        case kLeap: return leap(p, s);
        case kClimbTurn: return climb_turn_step(p, s);
        case kDeath: return death(p, s);
        default:
            if (is_ground_swing(p.state)) return ps::ground_swing_step(p, s);
            if (is_air_swing(p.state)) return ps::air_swing_step(p, s);
            return idle_or_walk(p, s);
    }
}

}  // namespace

void Player::tick(const AnimSet& anims, TileFlags& tiles, std::int32_t map_width, std::int32_t map_height,
                  std::int32_t input) {
    start_dying(*this, anims, tiles);

    if (health > 0 && is_swing_state(state)) {
        swing_time = swing_time > std::numeric_limits<std::int32_t>::max() - kTickMs ? swing_time : swing_time + kTickMs;
    } else {
        swing_time = 0;
    }

    const std::uint32_t frame_before = anim.frame;
    const auto [dx, dy] = anim.advance(anims, kTickMs);
    ps::Step step{anims, tiles, input, dx, dy, frame_before, false};
    state_step(*this, step);

    const auto [target_x, target_y] = camera_target(step.climbing_view);
    update_camera(target_x, target_y, map_width, map_height);
}

// --- Operations the level step calls ------------------------------------------------------------

bool Player::jump(const AnimSet& anims) {
    switch (state) {
        case kIdle:
        case kWalk:
            set_action(anims, kJump);
            break;
        case kHoldBox:
            set_action(anims, kJump);
            held_box.reset();
            break;
        case kJump:
            set_action(anims, kSecondJump);
            break;
        case kHang:
            play(anims, kLeap);
            break;
        default:
            return false;
    }
    reset_fall();
    return true;
}

bool Player::drop_through(const AnimSet& anims, const TileFlags& tiles) {
    if (state != kIdle && state != kWalk) return false;
    const std::int32_t row = ground_row();
    constexpr std::int32_t kOneWayNotSolid = tile_flag::kOneWay | tile_flag::kSolid;
    if ((tiles.get(column(), row) & kOneWayNotSolid) != tile_flag::kOneWay) return false;
    enter_fall(*this, anims);
    dropping = true;
    drop_row = row;
    return true;
}

bool Player::start_block(const AnimSet& anims) {
    if (blocking && state == kBlockHold) return false;
    if (state != kIdle && state != kWalk) return false;
    play(anims, kBlockStart);
    blocking = true;
    return true;
}

// A light hit (below 51) leaves the facing alone and picks the reaction by the side it came from;
// a heavy one turns the player to the side and knocks it back.
std::uint32_t Player::hurt_reaction(const AnimSet& anims, std::int32_t damage, bool side) {
    constexpr std::int32_t kHeavyHit = 51;
    if (damage < kHeavyHit) {
        play(anims, side == facing_right ? kHurt : kHurtBehind);
    } else {
        facing_right = side;
        play(anims, kKnockedBack);
    }
    return anim.action;
}

void Player::climb_turn(const AnimSet& anims, std::int32_t direction) {
    if (state != kClimbStill || direction == 0 || (direction > 0) == facing_right) return;
    facing_right = direction > 0;
    set_action(anims, kClimbTurn);
}

// --- Ledges and climbing ------------------------------------------------------------------------

// A ledge in the column ahead, from three rows above the feet row to one below it: a solid tile
// with room above it, and room for the player's body in its own column.
bool Player::grab_ledge(const AnimSet& anims, const TileFlags& tiles) {
    const std::int32_t a = column_ahead();
    const std::int32_t c = column();
    if (a < 0 || c < 0 || static_cast<std::uint32_t>(a) >= tiles.width || static_cast<std::uint32_t>(c) >= tiles.width) {
        return false;
    }
    const auto open = [&](std::int32_t col, std::int32_t row) { return tiles.inside(col, row) && !tiles.solid(col, row); };
    constexpr std::int32_t kReachAbove = 16;  // y may be this far above the ledge row's top
    constexpr std::int32_t kReachBelow = 50;  // ... or this far below it
    constexpr std::int32_t kHangDepth = 34;   // the hanging player's feet below the ledge top
    const std::int32_t l = y / kTileSize;
    for (std::int32_t r = l - 3; r <= l + 1; ++r) {
        if (!tiles.solid(a, r)) continue;
        if (!open(a, r - 1) || !open(c, r) || !open(c, r - 1) || !open(c, r + 2)) continue;
        if (y < r * kTileSize - kReachAbove || y > r * kTileSize + kReachBelow) continue;
        y = r * kTileSize + kHangDepth;
        set_action(anims, kHang);
        reset_fall();
        at_climb_top = false;
        return true;
    }
    return false;
}

bool Player::can_attach_climb(std::uint32_t state, std::int32_t y, const TileFlags& tiles, std::int32_t column,
                              std::int32_t dy) {
    if (dy == 0 || state == kLeap) return false;
    if (column < 0 || static_cast<std::uint32_t>(column) >= tiles.width) return false;
    const std::int32_t b = (y - 1) / kTileSize;
    const auto climbable = [&](std::int32_t row) {
        return tiles.inside(column, row) && tiles.has(column, row, tile_flag::kClimbable);
    };
    if (dy > 0) return climbable(b - 1) && climbable(b - 2);
    return climbable(b + 1) && climbable(b + 2);
}

void Player::attach_climb(const AnimSet& anims, std::int32_t column) {
    if (state == kLeap) return;
    // The hands on the climbable column, the body in the column before it.
    x = ps::moved(column * kTileSize, facing_right ? -10 : 26);
    set_action(anims, kClimbStill);
    reset_fall();
    at_climb_top = false;
}

bool Player::climb_up(const AnimSet& anims, const TileFlags& tiles) {
    if (state != kClimbStill) return false;
    if (at_climb_top) {
        at_climb_top = false;
        play(anims, kLeap);
        return true;
    }
    const std::int32_t a = column_ahead();
    const std::int32_t b = y - 1;
    constexpr std::int32_t kLowestClimbY = 47;  // three rows of body above the map's top row
    if (a < 0 || static_cast<std::uint32_t>(a) >= tiles.width || b <= kLowestClimbY) return false;
    const std::int32_t head_row = b / kTileSize - 3;
    if (!tiles.inside(a, head_row)) return false;
    constexpr std::int32_t kSolidOrClimbable = tile_flag::kSolid | tile_flag::kClimbable;
    if ((tiles.get(a, head_row) & kSolidOrClimbable) == tile_flag::kSolid) return false;
    set_action(anims, kClimbUp);
    return true;
}

bool Player::climb_down(const AnimSet& anims, const TileFlags& tiles) {
    if (state != kClimbStill) return false;
    const std::int32_t a = column_ahead();
    const std::int32_t below = body_row() + 1;
    if (tiles.inside(a, below) && tiles.has(a, below, tile_flag::kClimbable)) {
        set_action(anims, kClimbDown);
    } else {
        enter_fall(*this, anims);
    }
    return true;
}

}  // namespace stormrend_oathfall_pc
