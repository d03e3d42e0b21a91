#include "art/brute.hpp"

#include <cmath>

#include "art/effects.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr int kW = 40, kH = 48;

// The colours and size of one look. The scene is drawn in the brute's 40 by 48 box and scaled.
struct Style {
    Ramp stone = kRampStone;
    Ramp moss = kRampMoss;
    Ramp rune = kRampRune;
    float moss_amount = 0.42f;  // the noise level above which an upward face is mossy (1 for none)
    float scale = 1;
    bool horns = false;
};

Style style_of(BruteLook look) {
    switch (look) {
    case BruteLook::bronze: return {Ramp{kBronze0, 3}, Ramp{kRune0, 3}, Ramp{kEmber2, 3}, 0.62f, 1.2f, true};
    case BruteLook::cairn: return {Ramp{kStorm0, 5}, kRampMoss, kRampRune, 0.3f, 0.8f, false};
    case BruteLook::stone: break;
    }
    return {};
}

struct Pose {
    float lean = 0;                   // torso shift to the right
    float bob = 0;                    // whole body down
    Vec l_foot{13, 47}, r_foot{27, 47};
    Vec l_hand{6, 34}, r_hand{34, 34};
    float glow = 0.5f;                // rune brightness
};

float capsule(Vec a, Vec b, float r, float x, float y) { return segment_distance(a, b, x, y) - r; }

Scene brute_scene(Pose p, Style st) {
    const float ink = 1.0f / st.scale;  // one output pixel in the box's units
    return [p, st, ink](float x, float y) {
        x /= st.scale;
        y /= st.scale;
        const float b = p.bob, l = p.lean;
        auto body_at = [&](float px, float py) {
            const Vec hl{16 + l * 0.5f, 33 + b}, hr{24 + l * 0.5f, 33 + b};
            const Vec sl{10 + l, 19 + b}, sr{30 + l, 19 + b};
            const Vec hd{20 + l * 1.2f, 11 + b};
            float d = std::min(capsule(sl, p.l_hand, 3.4f, px, py), std::hypot(px - p.l_hand.x, py - p.l_hand.y) - 4.6f);
            d = std::min(d, std::min(capsule(sr, p.r_hand, 3.4f, px, py), std::hypot(px - p.r_hand.x, py - p.r_hand.y) - 4.6f));
            d = std::min(d, std::hypot((px - hd.x) * 1.1f, py - hd.y) - 5.0f);
            d = std::min(d, std::hypot((px - 20 - l * 0.8f) / 12.5f, (py - 24 - b) / 10.5f) * 10.5f - 10.5f);
            d = std::min(d, capsule(hl, p.l_foot, 3.6f, px, py));
            return std::min(d, capsule(hr, p.r_foot, 3.6f, px, py));
        };
        const Vec hip_l{16 + l * 0.5f, 33 + b}, hip_r{24 + l * 0.5f, 33 + b};
        const Vec sh_l{10 + l, 19 + b}, sh_r{30 + l, 19 + b};
        const Vec head{20 + l * 1.2f, 11 + b};
        // Parts from front to back: hands/arms, head, torso, legs.
        const float arm_l = std::min(capsule(sh_l, p.l_hand, 3.4f, x, y), std::hypot(x - p.l_hand.x, y - p.l_hand.y) - 4.6f);
        const float arm_r = std::min(capsule(sh_r, p.r_hand, 3.4f, x, y), std::hypot(x - p.r_hand.x, y - p.r_hand.y) - 4.6f);
        const float head_d = std::hypot((x - head.x) * 1.1f, y - head.y) - 5.0f;
        const float torso = std::hypot((x - 20 - l * 0.8f) / 12.5f, (y - 24 - b) / 10.5f) * 10.5f - 10.5f;
        const float leg_l = capsule(hip_l, p.l_foot, 3.6f, x, y);
        const float leg_r = capsule(hip_r, p.r_foot, 3.6f, x, y);
        // Horns sweep up and back from the head.
        float horn = 1e9f;
        if (st.horns)
            for (float side : {-1.0f, 1.0f}) {
                const Vec root{head.x + side * 3.5f, head.y - 3.0f};
                horn = std::min(horn, capsule(root, {root.x + side * 3.0f, root.y - 4.5f}, 1.3f, x, y));
                horn = std::min(horn, capsule({root.x + side * 3.0f, root.y - 4.5f}, {root.x + side * 1.5f, root.y - 8.0f}, 0.8f, x, y));
            }
        const float parts[5] = {std::min(arm_l, arm_r), std::min(head_d, horn), torso, leg_l, leg_r};
        const float body = std::min(std::min(parts[0], parts[1]), std::min(parts[2], std::min(parts[3], parts[4])));
        if (body > 0) return Paint::none();
        if (body > -ink) return Paint::solid(kInk);
        // Which part is on top decides the shading; a dark seam separates the parts.
        int top = 4;
        for (int i = 0; i < 5; ++i)
            if (parts[i] <= 0) {
                top = i;
                break;
            }
        if (parts[top] > -0.9f * ink) return Paint::solid(st.stone.at(0));
        if (top == 1 && horn <= 0) return Paint::along(kRampBone, clamp01(0.3f + (head.x - x) * 0.1f + (head.y - y) * 0.08f));
        // Eyes and the chest rune.
        if (top == 1 && y > head.y - 1 && y < head.y + 1.2f && std::abs(std::abs(x - head.x) - 2.2f) < 0.9f)
            return Paint::solid(p.glow > 0.6f ? st.rune.at(3) : st.rune.at(2));
        if (top == 2) {
            const float rx = x - 20 - l * 0.8f, ry = y - 23 - b;
            const float rune = std::min(std::abs(rx) + std::abs(ry) - 3.5f, std::max(std::abs(rx) - 0.6f, std::abs(ry) - 6.0f));
            if (std::abs(rune) < 0.7f) return Paint::along(st.rune, 0.4f + p.glow * 0.6f);
        }
        // Moss on the upward faces, stone elsewhere: light from the upper left, cracked texture.
        if (body_at(x, y - 1.8f) > 0 && fbm(x * 0.45f, y * 0.45f, 43, 2) > st.moss_amount)
            return Paint::along(st.moss, clamp01(0.35f + (20 - x) / 40.0f));
        const float nx = -1, ny = -1.2f;
        const float edge = std::min(parts[top] + 3, 0.0f);
        const float light = clamp01(0.55f + (edge * 0.0f) + ((x - 20) * nx + (y - 24) * ny) / 60.0f);
        const float grain = fbm(x * 0.35f, y * 0.35f, 41, 3);
        if (std::abs(grain - 0.5f) < 0.02f) return Paint::solid(st.stone.at(0));
        return Paint::along(st.stone, clamp01(light * 0.8f + (grain - 0.5f) * 0.5f + 0.1f));
    };
}


std::vector<Pose> poses() {
    std::vector<Pose> poses(8);
    poses[1].l_foot = {9, 47};
    poses[1].r_foot = {30, 46};
    poses[1].bob = 1;
    poses[1].l_hand = {9, 35};
    poses[1].r_hand = {31, 33};
    poses[2].l_foot = {16, 46};
    poses[2].r_foot = {25, 47};
    poses[2].l_hand = {4, 33};
    poses[2].r_hand = {36, 35};
    poses[3].l_hand = {12, 8};
    poses[3].r_hand = {28, 7};
    poses[3].lean = -2;
    poses[3].glow = 1;
    poses[4].l_hand = {17, 41};
    poses[4].r_hand = {27, 41};
    poses[4].lean = 2;
    poses[4].bob = 3;
    poses[4].glow = 1;
    poses[5].lean = -3;
    poses[5].l_hand = {4, 28};
    poses[5].r_hand = {33, 27};
    poses[5].glow = 0;
    // Kneeling, stunned: the body sunk onto short legs, fists on the ground.
    poses[6].bob = 7;
    poses[6].lean = 1;
    poses[6].l_foot = {9, 47};
    poses[6].r_foot = {31, 47};
    poses[6].l_hand = {7, 44};
    poses[6].r_hand = {33, 43};
    poses[6].glow = 0.2f;
    // A heap of stone, the light gone out.
    poses[7].bob = 13;
    poses[7].lean = 4;
    poses[7].l_foot = {6, 47};
    poses[7].r_foot = {34, 47};
    poses[7].l_hand = {2, 46};
    poses[7].r_hand = {38, 46};
    poses[7].glow = 0;
    return poses;
}

std::vector<Piece> pieces_of(const Style& st, const PaletteArray& pal) {
    const int w = static_cast<int>(std::lround(kW * st.scale)), h = static_cast<int>(std::lround(kH * st.scale));
    std::vector<Piece> out;
    // Anchored at the top-left corner of the box the creature stands in (its feet at the middle of
    // the bottom edge), trimmed to the pixels drawn; the animation set places the box.
    for (const auto& p : poses()) out.push_back(cropped(piece_at(render(brute_scene(p, st), w, h, pal), 0, 0)));
    // Effects are drawn around the feet; moved to the same corner.
    const float s = st.scale;
    Piece effects[] = {shock_piece({18 * s, 0}, 21 * s, 3.5f * s, st.rune, pal), dust_piece({2 * s, 0}, 30 * s, 21, pal),
                       smoke_piece({0, 0}, 18 * s, 26 * s, 29, st.stone, pal)};
    for (auto& e : effects) {
        e.anchor_x += w / 2;
        e.anchor_y += h;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

BruteBox brute_box(BruteLook look) {
    const Style st = style_of(look);
    return {static_cast<int>(std::lround(kW * st.scale)), static_cast<int>(std::lround(kH * st.scale))};
}

std::vector<Piece> brute_pieces(const PaletteArray& pal) { return pieces_of(style_of(BruteLook::stone), pal); }

std::vector<Piece> brute_pieces(BruteLook look) { return pieces_of(style_of(look), palette()); }

PaletteArray ember_palette() {
    PaletteArray pal{};
    for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = palette()[i];
    // Stone becomes scorched basalt, the rune light becomes fire.
    const Rgb basalt[5] = {{34, 22, 24}, {58, 34, 32}, {86, 50, 40}, {120, 70, 48}, {156, 98, 64}};
    for (int i = 0; i < 5; ++i) pal[kStone0 + i] = basalt[i];
    for (int i = 0; i < 4; ++i) pal[kRune0 + i] = palette()[kEmber1 + i];
    return pal;
}

}  // namespace stormrend_oathfall_pc::demo
