// The camera: a smoothed base that closes on the target by 40/256 of the distance each tick (at
// most 40 pixels), held inside the map, plus the offsets that the level's camera zones push.
#include <algorithm>
#include <cstdint>

#include "actors/player.hpp"
#include "actors/player_steps.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::int64_t kSmoothFactor = 40;     // of 256 per tick
constexpr std::int64_t kMaxSmoothStep = 10240;  // 40 pixels in 24.8
constexpr std::int32_t kZoneStep = 7;
// How far the camera's target lies behind the player's feet, looking the way it faces.
constexpr std::int32_t kLeadFacingRight = 60;
constexpr std::int32_t kLeadFacingLeft = 180;

// One axis of the smoothing: returns the base and leaves the smoothed value on that whole pixel.
std::int32_t smooth_axis(std::int32_t& smooth, std::int32_t target, std::int32_t max_base) {
    const std::int64_t d =
        std::clamp((std::int64_t{target} - smooth / 256) * kSmoothFactor, -kMaxSmoothStep, kMaxSmoothStep);
    const std::int64_t moved = std::int64_t{smooth} + d;
    const std::int64_t base = std::clamp<std::int64_t>(moved >> 8, 0, max_base);
    smooth = static_cast<std::int32_t>(base * 256);
    return static_cast<std::int32_t>(base);
}

// The largest camera coordinate on an axis of `map_size` pixels shown `view` pixels at a time.
std::int32_t max_camera(std::int32_t map_size, std::int32_t view) {
    // Kept small enough that its 24.8 copy fits 32 bits whatever size the caller passes.
    constexpr std::int32_t kLargest = (std::int32_t{1} << 23) - 1;
    return std::clamp(map_size - view, 0, kLargest);
}

// A zone pushes its offset by `step` and then keeps its point inside the pushed view: on the
// view's near edge when pushing forward, at its far edge when pushing back.
void push_offset(std::int32_t& offset, std::int32_t point, std::int32_t base, std::int32_t view, bool reverse) {
    offset += reverse ? -kZoneStep : kZoneStep;
    const std::int64_t start = std::int64_t{base} + offset;
    if (point < start || point >= start + view) offset = reverse ? point - base - view : point - base;
}

void relax_offset(std::int32_t& offset) {
    if (offset > 0) offset = std::max(offset - kZoneStep, 0);
    if (offset < 0) offset = std::min(offset + kZoneStep, 0);
}

}  // namespace

std::pair<std::int32_t, std::int32_t> Player::camera_target(bool climbing_view) const {
    namespace ps = player_steps;
    return {x - (facing_right ? kLeadFacingRight : kLeadFacingLeft),
            y - (climbing_view ? ps::kViewRiseClimbing : ps::kViewRise)};
}

void Player::snap_camera(std::int32_t map_width, std::int32_t map_height) {
    const auto [target_x, target_y] = camera_target();
    camera_x = std::clamp(target_x, 0, max_camera(map_width, kScreenWidth));
    camera_y = std::clamp(target_y, 0, max_camera(map_height, kScreenHeight));
    camera_smooth_x = camera_x * 256;
    camera_smooth_y = camera_y * 256;
}

void Player::update_camera(std::int32_t target_x, std::int32_t target_y, std::int32_t map_width,
                           std::int32_t map_height) {
    const std::int32_t max_x = max_camera(map_width, kScreenWidth);
    const std::int32_t max_y = max_camera(map_height, kScreenHeight);
    const std::int32_t base_x = smooth_axis(camera_smooth_x, target_x, max_x);
    const std::int32_t base_y = smooth_axis(camera_smooth_y, target_y, max_y);

    const auto in_base_view = [&](std::int32_t px, std::int32_t py) {
        return px >= base_x && px - base_x < kScreenWidth && py >= base_y && py - base_y < kScreenHeight;
    };
    bool held_x = false;
    bool held_y = false;
    for (const CameraZone& zone : camera_zones) {
        if (!in_base_view(zone.x, zone.y)) continue;
        if (zone.vertical) {
            push_offset(camera_offset_y, zone.y, base_y, kScreenHeight, zone.reverse);
            held_y = true;
        } else {
            push_offset(camera_offset_x, zone.x, base_x, kScreenWidth, zone.reverse);
            held_x = true;
        }
    }
    for (const CameraZone7& zone : camera_zones_7) {
        if (!zone.enabled) continue;
        // A reversed zone is watched from the middle of its object.
        const std::int64_t px64 = std::int64_t{zone.x} + (zone.reverse ? zone.half_width : 0);
        if (px64 < base_x || px64 >= std::int64_t{base_x} + kScreenWidth) continue;
        const auto px = static_cast<std::int32_t>(px64);
        if (!in_base_view(px, zone.y)) continue;
        push_offset(camera_offset_x, px, base_x, kScreenWidth, zone.reverse);
        held_x = true;
    }
    if (!held_x) relax_offset(camera_offset_x);
    if (!held_y) relax_offset(camera_offset_y);

    camera_x = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{base_x} + camera_offset_x, 0, max_x));
    camera_y = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{base_y} + camera_offset_y, 0, max_y));
}

}  // namespace stormrend_oathfall_pc
