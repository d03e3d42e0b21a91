// Drawing a running level: the map under the camera, decorations, doors, boxes, enemies and
// their marks, collectibles, the player, orbs, the HUD, the boss bar and finisher prompts, the
// dialog boxes and the upgrade panel, in that order.
#include <algorithm>

#include "world/gameplay.hpp"
#include "world/hud.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kDecorationAnimId = 3073;
constexpr std::uint32_t kDecorationSpriteId = 3076;
constexpr std::uint32_t kDecorationType = 23;

constexpr Pixel kPanelFill = 0xFF0D0E0Cu;
constexpr Pixel kPanelBorder = 0xFF412418u;
constexpr Pixel kPanelOuter = 0xFF5A3425u;
constexpr std::size_t kStrHealthUpgrade = 147;
constexpr std::size_t kStrMagicUpgrade = 148;
constexpr std::size_t kStrUpgradeGrowing = 151;
constexpr std::size_t kStrHealthUpgraded = 158;
constexpr std::size_t kStrMagicUpgraded = 189;
constexpr std::int32_t kUpgradeTextSwitch = 96;

// Inclusive bounds, in game pixels.
void fill_box(const Graphics& g, Framebuffer& fb, Pixel colour, std::int32_t x0, std::int32_t y0, std::int32_t x1,
              std::int32_t y1) {
    Graphics c = g;
    c.color = colour;
    c.fill_rect(fb, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void draw_pieces(const Graphics& g, Framebuffer& fb, const SpriteSet& sprites, const std::vector<AnimFrame>& pieces,
                 std::int32_t x, std::int32_t y) {
    draw_anim_frames(g, fb, sprites, pieces, x, y);
}

}  // namespace

void Gameplay::draw(Framebuffer& fb, Resources& resources, const Font& font) const {
    const std::optional<std::uint32_t> tileset_key =
        variant ? std::optional<std::uint32_t>(2068 + *variant) : std::nullopt;
    const std::optional<std::uint32_t> decoration_key =
        variant ? std::optional<std::uint32_t>(3084 + *variant) : std::nullopt;

    // 1. Tiles; without the tileset nothing of the level is drawn.
    auto tileset = resources.image(kTilesetId, tileset_key);
    if (!tileset) return;
    const std::int32_t cx = player.camera_x;
    const std::int32_t cy = player.camera_y;
    draw_view(assets_->entities.level, **tileset, fb, cx, cy);

    // 2. Everything else draws unclipped, in opaque black unless a layer says otherwise.
    const Graphics g = Graphics::unlimited();

    // 3. Static decorations.
    if (const EntityGroup* group = assets_->entities.group(kDecorationType)) {
        auto anims = resources.anim_set(kDecorationAnimId);
        auto sprites = resources.shared_sprite_set(kDecorationSpriteId, decoration_key);
        if (anims && sprites) {
            std::vector<std::int32_t> action_layers(group->extra_values.begin(), group->extra_values.end());
            draw_static_sprites(g, fb, **sprites, **anims, group->positions, action_layers, cx, cy);
        }
    }

    // Solid objects and doors, which would otherwise block the way unseen.
    const LevelAssets& art = *assets_;
    if (art.props) {
        for (const SolidProp& prop : props) {
            if (auto parts = frames_for_timeline_frame(art.props->anims, prop.slot.action, prop.slot.shown, 0)) {
                draw_pieces(g, fb, art.props->sprites, *parts, prop.x - cx, prop.y - cy);
            }
        }
    }
    if (art.doors) draw_doors(g, fb, *art.doors, doors, cx, cy);

    // 4-7. Boxes, enemies and their marks.
    for (const GameBox& box : boxes) box.draw(g, fb, art.box_anims, art.box_sprites, cx, cy);
    last_enemy_draw_ = draw_enemy_states(g, fb, resources, enemies, cx, cy);
    if (art.weak_marker) {
        draw_weakened_markers(g, fb, art.weak_marker->sprites,
                              art_pieces(*art.weak_marker, weak_marker.action, weak_marker.shown), enemies, cx, cy);
    }
    if (art.stagger_marker) {
        draw_stagger_indicators(g, fb, art.stagger_marker->sprites,
                                art_pieces(*art.stagger_marker, stagger_marker.action, stagger_marker.shown), enemies,
                                cx, cy);
    }

    // 8. Collectibles.
    if (art.collectibles) draw_collectibles(g, fb, art.collectibles->anims, art.collectibles->sprites, collectibles, cx, cy);

    // 9. The player: the parts of the action its state names, at the slot's shown frame.
    const std::int32_t transform = player.facing_right ? 0 : 2;
    if (auto parts = frames_for_timeline_frame(art.player_anims, player.state, player.anim.shown, transform)) {
        draw_pieces(g, fb, art.player_sprites, *parts, player.x - cx, player.y - cy);
    }

    // 10-12. Orbs, the HUD, the arena's kill counter.
    pickups.draw(g, fb, resources, cx, cy);
    draw_hud(g, fb, resources, font,
             HudValues{player.health, player.health_max, magic, magic_max, orb_count, hits, player.weapon});
    if (arena) font.draw(g, fb, "Kills: " + std::to_string(kills), 120, 306, 0);

    // 13. The boss bar, while the player faces the way the script latched it and stands on screen.
    const bool on_screen = player.x >= cx && player.x < cx + 240 && player.y >= cy && player.y < cy + 320;
    if (!qte && script.boss_bar_latched && script.boss_bar_facing_right == player.facing_right && on_screen &&
        art.prompt_marker) {
        const auto action = static_cast<std::uint32_t>(std::max(0, script.boss_bar_action));
        draw_pieces(g, fb, art.prompt_marker->sprites, art_pieces(*art.prompt_marker, action, prompt_marker.shown), 12,
                    295);
    }

    // 14. The finisher's prompt above the grabbed enemy.
    if (qte && qte->done >= 0 && qte->done < qte->needed && qte->enemy < enemies.size() && art.prompt_marker) {
        const EnemyState& enemy = enemies[qte->enemy];
        const std::int32_t h = enemy.height;
        draw_pieces(g, fb, art.prompt_marker->sprites, art_pieces(*art.prompt_marker, prompt_marker.action, prompt_marker.shown),
                    enemy.x - cx, enemy.y - h - (h >> 2) - cy);
    }

    // 15. The script's dialog, then the intro over it.
    if (script.text) draw_dialog_box(g, fb, font, *script.text);
    if (intro) draw_dialog_box(g, fb, font, *intro);

    // 16. The upgrade panel.
    if (upgrade_kind != kUpgradeNone) draw_upgrade_panel(g, fb, font);
}

void Gameplay::draw_upgrade_panel(const Graphics& g, Framebuffer& fb, const Font& font) const {
    const bool health = upgrade_kind == kUpgradeHealth;
    fill_box(g, fb, kPanelFill, 15, 80, 224, 265);
    fill_box(g, fb, kPanelBorder, 14, 79, 224, 79);
    fill_box(g, fb, kPanelBorder, 14, 265, 224, 265);
    fill_box(g, fb, kPanelBorder, 14, 79, 14, 265);
    fill_box(g, fb, kPanelBorder, 224, 79, 224, 265);
    fill_box(g, fb, kPanelOuter, 13, 78, 225, 78);
    fill_box(g, fb, kPanelOuter, 13, 266, 225, 266);
    fill_box(g, fb, kPanelOuter, 13, 78, 13, 266);
    fill_box(g, fb, kPanelOuter, 225, 78, 225, 266);
    const std::optional<SpriteSet>& corners = assets_->panel_corners;
    if (corners && corners->image && !corners->frames.empty()) {
        const Image& image = *corners->image;
        const auto& frames = corners->frames;
        draw_sprite_frame(g, fb, image, frames[0], 12, 78, 0);
        if (frames.size() >= 3) {
            draw_sprite_frame(g, fb, image, frames[2], 228, 78, 0);
            draw_sprite_frame(g, fb, image, frames[1], 12, 268, 0);
            if (frames.size() >= 4) draw_sprite_frame(g, fb, image, frames[3], 228, 268, 0);
        } else if (frames.size() == 2) {
            draw_sprite_frame(g, fb, image, frames[1], 12, 268, 0);
        }
    }
    if (const auto& art = assets_->upgrade_panel) {
        draw_pieces(g, fb, art->sprites, art_pieces(*art, health ? 0 : 1, upgrade_panel.shown), 120, 108);
    }
    const std::vector<std::string>& strings = this->strings();
    const auto text = [&](std::size_t index, std::int32_t y) {
        if (index < strings.size()) font.draw(g, fb, strings[index], 120, y, kAnchorHCenter);
    };
    text(health ? kStrHealthUpgrade : kStrMagicUpgrade, 186);
    text(upgrade_timer >= kUpgradeTextSwitch ? kStrUpgradeGrowing : (health ? kStrHealthUpgraded : kStrMagicUpgraded),
         238);
}

}  // namespace stormrend_oathfall_pc
