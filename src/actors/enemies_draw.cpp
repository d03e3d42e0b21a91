// Drawing enemies and the markers above them.
#include "actors/enemies.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::int32_t kFacingRightTransform = 0;
constexpr std::int32_t kFacingLeftTransform = 2;  // mirrored horizontally

// The pieces of one pose drawn at (x, y) in level pixels. False when the art or the frame could
// not be had (an action or frame the set lacks draws nothing).
bool draw_pose(const Graphics& g, Framebuffer& fb, Resources& resources, const Enemy& record, std::uint32_t action,
               std::uint32_t frame, bool facing_right, std::int32_t x, std::int32_t y, std::int32_t camera_x,
               std::int32_t camera_y) {
    auto anims = resources.anim_set(record.anim_id);
    if (!anims) return false;
    auto sprites = resources.shared_sprite_set(record.sprite_id);
    if (!sprites) return false;
    const auto pieces = frames_for_timeline_frame(**anims, action, frame,
                                                  facing_right ? kFacingRightTransform : kFacingLeftTransform);
    if (!pieces) return false;
    draw_anim_frames(g, fb, **sprites, *pieces, x - camera_x, y - camera_y);
    return true;
}

}  // namespace

EnemyDrawCount draw_enemy_states(const Graphics& g, Framebuffer& fb, Resources& resources,
                                 std::span<const EnemyState> enemies, std::int32_t camera_x, std::int32_t camera_y) {
    EnemyDrawCount count;
    for (const EnemyState& e : enemies) {
        if (e.dead) continue;
        if (draw_pose(g, fb, resources, e.record, e.anim.action, e.anim.shown, e.facing_right, e.x, e.y, camera_x,
                      camera_y)) {
            ++count.drawn;
        } else {
            ++count.skipped;
        }
    }
    return count;
}

EnemyDrawCount draw_enemies(const Graphics& g, Framebuffer& fb, Resources& resources, std::span<const Enemy> enemies,
                            std::int32_t camera_x, std::int32_t camera_y) {
    EnemyDrawCount count;
    for (const Enemy& e : enemies) {
        if (draw_pose(g, fb, resources, e, e.start_action, 0, e.start_facing_right, e.x, e.y, camera_x, camera_y)) {
            ++count.drawn;
        } else {
            ++count.skipped;
        }
    }
    return count;
}

void draw_weakened_markers(const Graphics& g, Framebuffer& fb, const SpriteSet& marker_sprites,
                           const std::vector<AnimFrame>& marker_pieces, std::span<const EnemyState> enemies,
                           std::int32_t camera_x, std::int32_t camera_y) {
    for (const EnemyState& e : enemies) {
        if (e.dying || e.dead) continue;
        // Below half health, and not while the stagger indicator has the spot above it.
        if (e.health < 0 || e.health >= e.health_max / 2 || e.stagger > 0) continue;
        // Above the head, a quarter of the height higher again.
        const std::int64_t above = std::int64_t{e.height} + e.height / 4;
        const auto y = static_cast<std::int32_t>(std::int64_t{e.y} - above - camera_y);
        draw_anim_frames(g, fb, marker_sprites, marker_pieces, e.x - camera_x, y);
    }
}

void draw_stagger_indicators(const Graphics& g, Framebuffer& fb, const SpriteSet& marker_sprites,
                             const std::vector<AnimFrame>& marker_pieces, std::span<const EnemyState> enemies,
                             std::int32_t camera_x, std::int32_t camera_y) {
    for (const EnemyState& e : enemies) {
        if (e.dying || e.dead || e.stagger <= 0) continue;
        draw_anim_frames(g, fb, marker_sprites, marker_pieces, e.x - camera_x, e.y - camera_y);
    }
}

}  // namespace stormrend_oathfall_pc
