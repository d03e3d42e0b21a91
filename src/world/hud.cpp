/*
 * Paints the heads-up display over a finished scene from a plain set of values, keeping no state
 * between calls. Later parts cover earlier ones, so the order of drawing is part of the result:
 * frame and icon, bars, orb count, bottom strip. Flat areas go through put_block, while sprites
 * and text use the shared drawing routines. If the animation or sprite set cannot be had, the
 * frame and icon are left out and the rest is still drawn.
 */
#include "world/hud.hpp"

#include <algorithm>
#include <string>

#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Fills game pixels x0..x1, y0..y1 (inclusive) as fill_rect does (s x s blocks, translated,
// clipped), but writes the colour whatever its alpha: three HUD colours carry an alpha of 0 and
// still show.
void put_block(const Graphics& g, Framebuffer& fb, std::int32_t x0, std::int32_t x1, std::int32_t y0,
               std::int32_t y1, Pixel color) {
    // Ends are inclusive, so an end below its start means an empty block, as for a bar of length
    // 0.
    if (x1 < x0 || y1 < y0) return;
    const std::int64_t s = fb.scale;
    // The translation is in game pixels and is scaled; the clip is already in buffer pixels and is
    // not. At scale 3 with no translation, column 42 covers buffer columns 126 to 128. The 64-bit
    // sums keep large coordinates from overflowing.
    const std::int64_t left = std::max<std::int64_t>({(std::int64_t{x0} + g.translate_x) * s, g.clip_x, 0});
    const std::int64_t top = std::max<std::int64_t>({(std::int64_t{y0} + g.translate_y) * s, g.clip_y, 0});
    // Adding 1 before scaling takes in the whole last game pixel and makes the bound exclusive.
    const std::int64_t right = std::min<std::int64_t>(
        {(std::int64_t{x1} + 1 + g.translate_x) * s, std::int64_t{g.clip_x} + g.clip_w, std::int64_t{fb.width}});
    const std::int64_t bottom = std::min<std::int64_t>(
        {(std::int64_t{y1} + 1 + g.translate_y) * s, std::int64_t{g.clip_y} + g.clip_h, std::int64_t{fb.height}});
    // Nothing is left after clipping; without this test std::fill could get a reversed range.
    if (left >= right || top >= bottom) return;
    for (std::int64_t y = top; y < bottom; ++y) {
        auto row = fb.pixels.begin() + static_cast<std::ptrdiff_t>(y * fb.width);
        std::fill(row + left, row + right, color);
    }
}

// A bar value in pixels: value x 6 / 256, rounded toward minus infinity.
std::int32_t bar_length(std::int32_t value) { return static_cast<std::int32_t>((std::int64_t{value} * 6) >> 8); }

void draw_frame_and_icon(const Graphics& g, Framebuffer& fb, Resources& resources, std::int32_t weapon) {
    constexpr std::uint32_t kFrameAction = 4;
    constexpr std::int64_t kFirstIconFrame = 5;
    constexpr std::int32_t kIconX = 6, kIconY = 17;
    auto anims = resources.anim_set(ids::kHudAnim);
    auto sprites = resources.shared_sprite_set(ids::kHud);
    if (!anims || !sprites) return;
    const SpriteSet& set = **sprites;
    // The frame's parts are placed in screen coordinates.
    if (auto parts = frames_for_timeline_frame(**anims, kFrameAction, 0, 0)) draw_anim_frames(g, fb, set, *parts, 0, 0);
    // Weapon 2 picks sprite frame 7. The sum is 64-bit and is checked against the frame count, so
    // a weapon with no frame draws no icon.
    const std::int64_t icon = kFirstIconFrame + weapon;
    if (icon >= 0 && static_cast<std::uint64_t>(icon) < set.frames.size() && set.image) {
        draw_sprite_frame(g, fb, *set.image, set.frames[static_cast<std::size_t>(icon)], kIconX, kIconY, 0);
    }
}

void draw_bars(const Graphics& g, Framebuffer& fb, const HudValues& v) {
    constexpr std::int32_t kBarX = 42;
    constexpr Pixel kOutline = 0xFF424242u, kBackground = 0xFF000000u;
    constexpr Pixel kHealth = 0x0048FF00u, kMagic = 0x000196FFu, kMagicEmpty = 0xFFFFFFFFu;
    // A maximum of 2560 gives 60 pixels (15360 / 256), so that bar runs from column 42 to 101.
    const std::int32_t health_len = bar_length(v.health_max);
    const std::int32_t magic_len = bar_length(v.magic_max);
    // The fills are not limited to the maximum here, so the caller must keep each value at or
    // below its own maximum for the fill to stay inside its box.
    const std::int32_t health = bar_length(v.health);
    const std::int32_t magic = bar_length(v.magic);
    const std::int32_t health_end = kBarX - 1 + health_len;
    const std::int32_t magic_end = kBarX - 1 + magic_len;

    // Outlines: the health bar's box over rows 13 to 16, the magic bar's rows 17 and 19.
    put_block(g, fb, kBarX, health_end, 13, 13, kOutline);
    put_block(g, fb, kBarX, health_end, 16, 16, kOutline);
    put_block(g, fb, kBarX, kBarX, 13, 16, kOutline);
    put_block(g, fb, health_end, health_end, 13, 16, kOutline);
    put_block(g, fb, kBarX, magic_end, 17, 17, kOutline);
    put_block(g, fb, kBarX, magic_end, 19, 19, kOutline);

    // Backgrounds come before the fills, so the part a fill does not reach stays black.
    if (health_len > 0) put_block(g, fb, kBarX, health_end, 14, 15, kBackground);
    if (magic_len > 0) put_block(g, fb, kBarX, magic_end, 17, 18, kBackground);

    if (health > 0) put_block(g, fb, kBarX, kBarX - 1 + health, 14, 15, kHealth);
    // The test is on the length in pixels, not on the value: magic of 42 gives 252 / 256, which is
    // 0, and counts as empty, while 43 gives the first pixel.
    if (magic > 0) {
        put_block(g, fb, kBarX, kBarX - 1 + magic, 17, 18, kMagic);
    } else if (magic_len > 0) {
        put_block(g, fb, kBarX, magic_end, 17, 18, kMagicEmpty);  // an empty magic bar shows white
    }
}

void draw_bottom_strip(const Graphics& g, Framebuffer& fb, const Font& font, std::int32_t hits) {
    constexpr std::int32_t kStripTop = 306, kLabelY = 308;
    // The black ground goes first, because the next two lines are drawn over its top two rows.
    put_block(g, fb, 0, kScreenWidth - 1, kStripTop, kScreenHeight - 1, 0xFF000000u);
    put_block(g, fb, 0, kScreenWidth - 1, kStripTop, kStripTop, 0x0095583Cu);
    put_block(g, fb, 0, kScreenWidth - 1, kStripTop + 1, kStripTop + 1, 0x00412416u);
    font.draw(g, fb, "Weapon", 0, kLabelY, kAnchorLeft);
    // The text is anchored at its left, so its width is subtracted to make it end at the right
    // edge of the screen.
    font.draw(g, fb, "Menu", kScreenWidth - font.width("Menu"), kLabelY, kAnchorLeft);
    // A single hit is not a combo, so the counter appears from 2 on.
    if (hits >= 2) {
        const std::string counter = std::to_string(hits) + " Hits";
        // Half the width is taken off to centre the text on column 120: a 40-pixel counter starts
        // at 100.
        font.draw(g, fb, counter, 120 - font.width(counter) / 2, kLabelY, kAnchorLeft);
    }
}

}  // namespace

void draw_hud(const Graphics& g, Framebuffer& fb, Resources& resources, const Font& font, const HudValues& values) {
    constexpr std::int32_t kOrbX = 58, kOrbY = 24;
    draw_frame_and_icon(g, fb, resources, values.weapon);
    draw_bars(g, fb, values);
    font.draw(g, fb, std::to_string(values.orbs), kOrbX, kOrbY, kAnchorHCenter);
    draw_bottom_strip(g, fb, font, values.hits);
}

}  // namespace stormrend_oathfall_pc
