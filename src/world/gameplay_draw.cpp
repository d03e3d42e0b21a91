// Drawing a running level: the map under the camera, decorations, doors, boxes, enemies and
// their marks, collectibles, the player, orbs, the HUD, the boss bar and finisher prompts, the
// dialog boxes and the upgrade panel, in that order.
#include <algorithm>

#include "assets/resource_ids.hpp"
#include "world/gameplay.hpp"
#include "world/hud.hpp"

namespace stormrend_oathfall_pc {

namespace {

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

// What every layer draws with: unclipped graphics over the frame, the registry for the art that
// is looked up by id, the main font, and the camera.
struct Gameplay::Canvas {
    Graphics g;
    Framebuffer& fb;
    Resources& resources;
    const Font& font;
    std::int32_t cx;
    std::int32_t cy;
};

void Gameplay::draw(Framebuffer& fb, Resources& resources, const Font& font) const {
    // Without the tileset nothing of the level is drawn.
    if (!draw_map(fb, resources)) return;
    // Everything else draws unclipped, in opaque black unless a layer says otherwise.
    const Canvas c{Graphics::unlimited(), fb, resources, font, player.camera_x, player.camera_y};
    draw_decorations(c);
    draw_props_and_doors(c);
    draw_boxes_and_enemies(c);
    if (const auto& art = assets_->collectibles) {
        draw_collectibles(c.g, fb, art->anims, art->sprites, collectibles, c.cx, c.cy);
    }
    draw_player(c);
    pickups.draw(c.g, fb, resources, c.cx, c.cy);
    draw_hud(c.g, fb, resources, font,
             HudValues{player.health, player.health_max, magic, magic_max, orb_count, hits, player.weapon});
    if (arena) font.draw(c.g, fb, "Kills: " + std::to_string(kills), 120, 306, 0);
    draw_boss_bar(c);
    draw_finisher_prompt(c);
    // The script's dialog, then the intro over it.
    if (script.text) draw_dialog_box(c.g, fb, font, *script.text);
    if (intro) draw_dialog_box(c.g, fb, font, *intro);
    if (upgrade_kind != kUpgradeNone) draw_upgrade_panel(c.g, fb, font);
}

bool Gameplay::draw_map(Framebuffer& fb, Resources& resources) const {
    const std::optional<std::uint32_t> key =
        variant ? std::optional<std::uint32_t>(ids::kTilesetKeyBase + *variant) : std::nullopt;
    auto tileset = resources.image(ids::kTileset, key);
    if (!tileset) return false;
    draw_view(assets_->entities.level, **tileset, fb, player.camera_x, player.camera_y);
    return true;
}

void Gameplay::draw_decorations(const Canvas& c) const {
    const EntityGroup* group = assets_->entities.group(kDecorationType);
    if (!group) return;
    const std::optional<std::uint32_t> key =
        variant ? std::optional<std::uint32_t>(ids::kDecorKeyBase + *variant) : std::nullopt;
    auto anims = c.resources.anim_set(ids::kDecorAnim);
    auto sprites = c.resources.shared_sprite_set(ids::kDecorDef, key);
    if (!anims || !sprites) return;
    std::vector<std::int32_t> action_layers(group->extra_values.begin(), group->extra_values.end());
    draw_static_sprites(c.g, c.fb, **sprites, **anims, group->positions, action_layers, c.cx, c.cy);
}

// Solid objects and doors, which would otherwise block the way unseen.
void Gameplay::draw_props_and_doors(const Canvas& c) const {
    const LevelAssets& art = *assets_;
    if (art.props) {
        for (const SolidProp& prop : props) {
            if (auto parts = frames_for_timeline_frame(art.props->anims, prop.slot.action, prop.slot.shown, 0)) {
                draw_pieces(c.g, c.fb, art.props->sprites, *parts, prop.x - c.cx, prop.y - c.cy);
            }
        }
    }
    if (art.doors) draw_doors(c.g, c.fb, *art.doors, doors, c.cx, c.cy);
}

// Boxes, then the enemies with the marks over the weakened and the staggered.
void Gameplay::draw_boxes_and_enemies(const Canvas& c) const {
    const LevelAssets& art = *assets_;
    for (const GameBox& box : boxes) box.draw(c.g, c.fb, art.box_anims, art.box_sprites, c.cx, c.cy);
    last_enemy_draw_ = draw_enemy_states(c.g, c.fb, c.resources, enemies, c.cx, c.cy);
    if (art.weak_marker) {
        draw_weakened_markers(c.g, c.fb, art.weak_marker->sprites,
                              art_pieces(*art.weak_marker, weak_marker.action, weak_marker.shown), enemies, c.cx, c.cy);
    }
    if (art.stagger_marker) {
        draw_stagger_indicators(c.g, c.fb, art.stagger_marker->sprites,
                                art_pieces(*art.stagger_marker, stagger_marker.action, stagger_marker.shown), enemies,
                                c.cx, c.cy);
    }
}

// The parts of the action the player's state names, at the slot's shown frame, mirrored when it
// faces left.
void Gameplay::draw_player(const Canvas& c) const {
    const std::int32_t transform = player.facing_right ? 0 : 2;
    if (auto parts = frames_for_timeline_frame(assets_->player_anims, player.state, player.anim.shown, transform)) {
        draw_pieces(c.g, c.fb, assets_->player_sprites, *parts, player.x - c.cx, player.y - c.cy);
    }
}

// The boss bar, while the player faces the way the script latched it and stands on screen.
void Gameplay::draw_boss_bar(const Canvas& c) const {
    const auto& art = assets_->prompt_marker;
    const bool on_screen =
        player.x >= c.cx && player.x < c.cx + kScreenWidth && player.y >= c.cy && player.y < c.cy + kScreenHeight;
    if (qte || !script.boss_bar_latched || script.boss_bar_facing_right != player.facing_right || !on_screen || !art) {
        return;
    }
    const auto action = static_cast<std::uint32_t>(std::max(0, script.boss_bar_action));
    draw_pieces(c.g, c.fb, art->sprites, art_pieces(*art, action, prompt_marker.shown), 12, 295);
}

// The finisher's prompt above the grabbed enemy.
void Gameplay::draw_finisher_prompt(const Canvas& c) const {
    const auto& art = assets_->prompt_marker;
    if (!qte || qte->done < 0 || qte->done >= qte->needed || qte->enemy >= enemies.size() || !art) return;
    const EnemyState& enemy = enemies[qte->enemy];
    const std::int32_t h = enemy.height;
    draw_pieces(c.g, c.fb, art->sprites, art_pieces(*art, prompt_marker.action, prompt_marker.shown), enemy.x - c.cx,
                enemy.y - h - (h >> 2) - c.cy);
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
        draw_pieces(g, fb, art->sprites, art_pieces(*art, health ? overlay_action::kUpgradeHealth : overlay_action::kUpgradeMagic, upgrade_panel.shown), 120, 108);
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
