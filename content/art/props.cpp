/*
 * Paints boxes, doors, scenery, pickups, orbs and a ring of dizzy stars from formulas instead of
 * stored images. Each scene is a function from a point to a paint; it tests its layers from front
 * to back and returns at the first hit, so the order of the tests is the order of overlap. The
 * builders at the end choose a scene for each kind, turn it into a piece and append it, and that
 * append order fixes each piece's index. Box and door builders take a palette, which may come from
 * prop_palette; the other builders work without one.
 */
#include "art/props.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "art/effects.hpp"
#include "art/rig.hpp"
#include "art/shapes.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr float kTile = 16;

// A picture whose frame is exactly its canvas (transparent margins count), placed with its
// top-left corner at (ax, ay).
Piece exact(const Scene& scene, int w, int h, int ax, int ay, const PaletteArray& pal) {
    return piece_at(render(scene, w, h, pal), ax, ay);
}

// Lit from the upper left: lighter near the top and left edges of a box.
float edge_light(float x, float y, float x0, float y0, float x1, float y1) {
    // Compares the distance to the nearer of the left and top edges with the distance to the
    // nearer of the right and bottom ones. In a 16 by 16 box, (3, 8) gives 3 against 8 and is
    // lightened by 0.25, while (12, 8) gives 8 against 4 and is darkened by 0.2. Ties count as
    // dark.
    const float l = std::min(x - x0, y - y0), d = std::min(x1 - x, y1 - y);
    return l < d ? 0.25f : -0.2f;
}

// ---- Boxes ----

Scene crate(float w, float h, bool net) {
    // The layers run from the outline through net, brackets, frame and brace to the boards. The
    // net comes before the brackets, so rope crosses over them wherever the two meet.
    return [=](float x, float y) {
        const float edge = std::min(std::min(x, w - x), std::min(y, h - y));
        if (edge < 1) return Paint::solid(kInk);
        // The noise changes five times faster across than down, which stretches the grain into
        // upright streaks.
        const float grain = fbm(x * 0.9f, y * 0.18f, 61, 2) - 0.5f;
        // Climbing net of rope across the front.
        if (net && edge > 3.5f) {
            // The two remainders repeat every 7 units along the two diagonals, and min(a, 7 - a)
            // is the distance to the nearest rope line from either side. fmod keeps the sign of
            // its first argument, so the added 100 keeps x - y positive for crates up to 100
            // pixels tall.
            const float a = std::fmod(x + y + 100, 7.0f), b = std::fmod(x - y + 100, 7.0f);
            if (std::min(a, 7 - a) < 0.55f || std::min(b, 7 - b) < 0.55f) return Paint::along(kRampBone, 0.1f + 0.35f * (1 - y / h));
            if (std::min(a, 7 - a) < 1.0f || std::min(b, 7 - b) < 1.0f) return Paint::solid(kInk);
        }
        // Iron corner brackets with a rivet.
        const float cx = std::min(x, w - x), cy = std::min(y, h - y);
        if (cx < 5.5f && cy < 5.5f) {
            if (std::hypot(cx - 3, cy - 3) < 1.1f) return Paint::along(kRampGold, 0.95f);
            if (cx > 4.8f || cy > 4.8f) return Paint::solid(kInk);
            return Paint::along(kRampGold, 0.35f + edge_light(x, y, 0, 0, w, h));
        }
        if (edge < 3.5f) return Paint::along(kRampBronze, 0.55f + edge_light(x, y, 0, 0, w, h) + grain * 0.3f);
        if (edge < 4.2f) return Paint::solid(kBronze0);
        // The diagonal brace.
        const float brace = segment_distance({3.5f, h - 3.5f}, {w - 3.5f, 3.5f}, x, y);
        if (brace < 1.1f) return Paint::along(kRampBronze, 0.8f + grain * 0.3f);
        if (brace < 1.8f) return Paint::solid(kBronze0);
        // Boards.
        const float board = std::fmod(y - 4.2f, 5.0f);
        if (board < 0.8f) return Paint::solid(kBronze0);
        const int row = static_cast<int>((y - 4.2f) / 5.0f);
        return Paint::along(kRampBronze, 0.4f + 0.15f * static_cast<float>(row % 2) + grain * 0.4f - 0.2f * (board / 5.0f));
    };
}

Scene stone_block(float w, float h) {
    return [=](float x, float y) {
        // Signed distance to the block's outline: positive outside, negative inside. The edge
        // tests below reuse it at shifted points.
        auto d = [=](float px, float py) { return rounded_box(px, py, 0, 0, w, h, 2.5f); };
        if (d(x, y) > 0) return Paint::none();
        if (d(x, y) > -1) return Paint::solid(kInk);
        // Moss along the top edge.
        if (y < 3.5f + 1.5f * fbm(x * 0.5f, 0, 71, 2)) return Paint::along(kRampMoss, 0.3f + 0.5f * fbm(x * 0.8f, y, 72, 2));
        const float crack = polyline_distance({{4, 4}, {7, 8}, {6, 11}, {9, 14}}, x, y);
        if (crack < 0.5f) return Paint::solid(kStone0);
        // A bevel made by shifting the sample. If the point 1.1 pixels up and to the left falls in
        // the outline or outside, this pixel lies just inside the top or left edge and is lit; the
        // next test does the same towards the lower right for the shadow.
        if (d(x - 1.1f, y - 1.1f) > -1) return Paint::solid(kStone4);
        if (d(x + 1.1f, y + 1.1f) > -1) return Paint::solid(kStone1);
        return Paint::along(kRampStone, 0.55f + (fbm(x * 0.4f, y * 0.4f, 73, 3) - 0.5f) * 0.6f);
    };
}

// ---- Doors ----

// Stone posts at both sides and a lintel along the top.
Paint door_frame(float x, float y, float w, float post, float lintel) {
    // The callers ask for the frame first and draw their moving part only where this returns
    // transparent, so the door stays behind the posts and lintel. The posts own the corners, since
    // the lintel's x range runs between them.
    const bool left = x < post, right = x > w - post;
    if (!left && !right && y >= lintel) return Paint::none();
    // Posts run down into the floor (no edge at the bottom); the lintel has one.
    const float x0 = left ? 0 : right ? w - post : post, x1 = left ? post : right ? w : w - post;
    // The huge lower limit keeps the bottom edge test from firing on a post.
    const float y1 = (left || right) ? 1e4f : lintel;
    if (x - x0 < 0.9f || x1 - x < 0.9f || y < 0.9f || y1 - y < 0.9f) return Paint::solid(kInk);
    if ((left || right) && std::fmod(y, 8.0f) < 0.7f) return Paint::solid(kStone0);
    return Paint::along(kRampStone,
                        0.5f + edge_light(x, y, x0, 0, x1, std::min(y1, 1e3f)) + (fbm(x * 0.5f, y * 0.5f, 81, 2) - 0.5f) * 0.4f);
}

Scene portcullis(float w, float h, float open) {
    // The height of the points: h when closed and 9 when fully open, so a 4 pixel stub stays
    // visible below the 5 pixel lintel.
    const float bottom = 9 + (h - 9) * (1 - open);
    return [=](float x, float y) {
        const Paint frame = door_frame(x, y, w, 2.5f, 5);
        if (!frame.transparent()) return frame;
        if (y > bottom) return Paint::none();
        // Bars pointed at the bottom, crossbars every 8 pixels up from the points.
        for (float bx : {5.5f, 8.0f, 10.5f}) {
            const float dx = std::abs(x - bx);
            const float tip = bottom - y;
            // The bar widens by 0.3 per pixel from its point and reaches 1.2 at a height of 3,
            // where the constant width takes over without a step.
            const float half = tip < 3 ? 0.3f + tip * 0.3f : 1.2f;
            if (dx < half) return Paint::along(kRampStorm, 0.45f + (bx - x) * 0.2f);
            if (dx < half + 0.6f) return Paint::solid(kInk);
        }
        // Seen from the points, the remainder is zero at heights 1, 9, 17 and so on. The test for
        // more than 4 drops the one at 1, so the lowest crossbar covers heights 9 to 10.6, with
        // its first half pixel in ink.
        const float cross = std::fmod(bottom - y + 100 - 5, 8.0f);
        if (bottom - y > 4 && cross < 1.6f) return cross < 0.5f ? Paint::solid(kInk) : Paint::along(kRampStorm, 0.6f);
        return Paint::none();
    };
}

Scene gate(float w, float h, float open) {
    // Width of each leaf, from 13 when closed to 3 when open. With w = 32 the posts leave 26
    // pixels, so two closed leaves meet exactly in the middle.
    const float leaf = 13 * (1 - open) + 3 * open;
    return [=](float x, float y) {
        const Paint frame = door_frame(x, y, w, 3, 4);
        if (!frame.transparent()) return frame;
        const float left = x - 3, right = (w - 3) - x;
        // Distance from the hinge side of whichever leaf covers x, or -1 in the gap between them.
        // Measuring from the hinge lets both leaves share the code below as mirror images.
        const float in = left < leaf ? left : right < leaf ? right : -1;
        if (in < 0) return Paint::none();
        if (in < 0.8f || in > leaf - 0.8f || y > h - 1) return Paint::solid(kInk);
        // Iron bands across the planks.
        for (float band : {11.0f, 36.0f})
            if (std::abs(y - band) < 1.6f) return std::abs(y - band) > 1.0f ? Paint::solid(kInk) : Paint::along(kRampStorm, 0.5f);
        const float plank = std::fmod(in, 4.0f);
        if (plank < 0.6f) return Paint::solid(kBronze0);
        return Paint::along(kRampBronze, 0.5f + (fbm(x * 0.3f, y * 0.9f, 83, 2) - 0.5f) * 0.5f - open * 0.2f);
    };
}

Scene slab(float w, float h, float open) {
    // The slab sinks as it opens: its top goes from 3, right under the lintel, to h - 2, which
    // leaves a 2 pixel strip showing above the floor.
    const float top = 3 + (h - 5) * open;
    return [=](float x, float y) {
        const Paint frame = door_frame(x, y, w, 2, 3);
        if (!frame.transparent()) return frame;
        if (y < top) return Paint::none();
        if (y - top < 0.9f) return Paint::solid(kInk);
        // The sealing rune rides down with the slab.
        const float rx = x - w / 2, ry = y - (top + 13);
        // The shape joins a diamond of radius 3.5 with an upright bar 14 pixels long. Taking the
        // absolute value of the distance draws its outline instead of filling it.
        const float rune = std::min(std::abs(rx) + std::abs(ry) - 3.5f, std::max(std::abs(rx) - 0.5f, std::abs(ry) - 7.0f));
        if (std::abs(rune) < 0.7f) return Paint::along(kRampRune, 0.9f - open * 0.5f);
        // The noise is sampled relative to the slab's top so that the stone's texture moves with
        // it instead of sliding across its face.
        return Paint::along(kRampStone, 0.45f + (fbm(x * 0.5f, (y - top) * 0.5f, 85, 2) - 0.5f) * 0.5f);
    };
}

Scene drawbridge(float w, float h, float open) {
    // The deck fills the whole gap between the posts at open = 0 and shrinks towards the left
    // post. With w = 48 it is 40 pixels long when closed and 20 at half open.
    const float span = (w - 8) * (1 - open);
    return [=](float x, float y) {
        const bool post = x < 4 || x > w - 4;
        if (post) {
            const float x0 = x < 4 ? 0 : w - 4, x1 = x0 + 4;
            if (x - x0 < 0.9f || x1 - x < 0.9f || y < 0.9f) return Paint::solid(kInk);
            return Paint::along(kRampStone, 0.5f + edge_light(x, y, x0, 0, x1, h));
        }
        // The chain from the left post's top to the deck's far end.
        const float chain = segment_distance({3, 2}, {4 + std::max(span, 2.0f) * 0.8f, 6}, x, y);
        if (span > 2 && chain < 0.7f) return Paint::along(kRampStorm, 0.6f);
        const float u = x - 4;
        if (u > span || y < 6 || y > 12) return Paint::none();
        if (y < 6.9f || y > 11.1f || u > span - 0.9f) return Paint::solid(kInk);
        if (std::fmod(u, 5.0f) < 0.6f) return Paint::solid(kBronze0);
        return Paint::along(kRampBronze, 0.6f + (y < 8 ? 0.2f : 0.0f) + (fbm(x * 0.3f, y, 87, 2) - 0.5f) * 0.4f);
    };
}

// ---- Solid objects ----

Scene pillar(float w, float h) {
    return [=](float x, float y) {
        const bool cap = y < 6, base = y > h - 6;
        // Cap and base take the full width and the shaft is set in by 2 on each side. The inked
        // lines at 6 and h - 6 separate the three parts.
        const float inset = (cap || base) ? 0 : 2;
        if (x < inset || x > w - inset) return Paint::none();
        if (x - inset < 0.9f || w - inset - x < 0.9f || y < 0.9f || std::abs(y - 6) < 0.5f || std::abs(y - (h - 6)) < 0.5f)
            return Paint::solid(kInk);
        if (!cap && !base) {
            // Flutes.
            const float flute = std::fmod(x - 2, 3.0f);
            if (flute < 0.6f) return Paint::solid(kStone1);
            if (base && fbm(x * 0.7f, y * 0.7f, 91, 2) > 0.55f) return Paint::along(kRampMoss, 0.4f);
            if (y > h - 16 && fbm(x * 0.6f, y * 0.3f, 92, 2) > 0.6f) return Paint::along(kRampMoss, 0.5f);
        }
        return Paint::along(kRampStone, 0.55f + (x < w / 2 ? 0.2f : -0.15f) + (fbm(x * 0.4f, y * 0.2f, 93, 2) - 0.5f) * 0.4f);
    };
}

Scene broken_column(float w, float h) {
    return [=](float x, float y) {
        const bool base = y > h - 6;
        const float inset = base ? 0 : 2;
        if (x < inset || x > w - inset) return Paint::none();
        // The cast cuts x into steps of about 1.4 pixels with one hashed height each, which makes
        // the break jagged, and the right half sits 3 lower. The inset test above has already
        // rejected negative x, which must not reach the unsigned cast.
        const float top = 3 + 5 * hash01(static_cast<std::uint32_t>(x * 0.7f), 5) + (x > w / 2 ? 3.0f : 0.0f);
        if (y < top) return Paint::none();
        if (y - top < 0.9f || x - inset < 0.9f || w - inset - x < 0.9f || std::abs(y - (h - 6)) < 0.5f) return Paint::solid(kInk);
        if (!base && std::fmod(x - 2, 3.0f) < 0.6f) return Paint::solid(kStone1);
        if (y - top < 2.5f) return Paint::along(kRampStone, 0.85f);
        return Paint::along(kRampStone, 0.5f + (x < w / 2 ? 0.2f : -0.15f) + (fbm(x * 0.4f, y * 0.2f, 94, 2) - 0.5f) * 0.4f);
    };
}

Scene obelisk(float w, float h, float glow) {
    return [=](float x, float y) {
        // The half width grows from 0 to 5.5 over the top 8 pixels and then slowly to 7.5 at the
        // bottom. Both formulas give 5.5 at y = 8, so the outline has no step, and a 16 pixel wide
        // canvas just holds the foot.
        const float half = y < 8 ? (y / 8) * 5.5f : 5.5f + (y - 8) / (h - 8) * 2.0f;
        const float dx = std::abs(x - w / 2);
        if (dx > half || y < 0.5f) return Paint::none();
        if (half - dx < 0.9f || y > h - 0.9f) return Paint::solid(kInk);
        // A column of runes down the face.
        const float ry = std::fmod(y - 12, 9.0f);
        if (y > 11 && y < h - 6) {
            const float rx = x - w / 2, cy = ry - 4.5f;
            // Each glyph is a diamond outline of radius 3 crossed by an upright stroke, repeated
            // every 9 pixels. The limit on cy ends the stroke near the diamond's tips, which keeps
            // neighbouring glyphs apart.
            const float glyph = std::min(std::abs(std::abs(rx) + std::abs(cy) - 3.0f), std::abs(rx) + 0.0f);
            if (glyph < 0.6f && std::abs(cy) < 3.2f) return Paint::along(kRampRune, 0.3f + 0.7f * glow);
        }
        return Paint::along(kRampStone, 0.45f + (x < w / 2 ? 0.25f : -0.1f) + (fbm(x * 0.5f, y * 0.3f, 95, 2) - 0.5f) * 0.3f);
    };
}

Scene brazier(float w, float h, int flame) {
    return [=](float x, float y) {
        // Bowl and legs.
        const float cx = w / 2;
        // The bowl narrows from a half width of 7 at its rim to 4.3 at y = 11.5. It comes before
        // the flames, so it hides their lowest pixel row.
        if (y > 7 && y < 11.5f && std::abs(x - cx) < 7 - (y - 7) * 0.6f) {
            if (y < 7.9f || y > 10.6f || std::abs(x - cx) > 6.1f - (y - 7) * 0.6f) return Paint::solid(kInk);
            return Paint::along(kRampGold, 0.6f - (y - 7) * 0.1f + (x < cx ? 0.2f : -0.1f));
        }
        if (y >= 11.5f && (std::abs(x - cx + 3.5f) < 1.0f || std::abs(x - cx - 3.5f) < 1.0f || std::abs(x - cx) < 0.8f))
            return Paint::along(kRampStorm, 0.3f);
        if (y >= h - 1.2f && std::abs(x - cx) < 6) return Paint::solid(kInk);
        // Flames: three tongues that sway from frame to frame.
        if (y <= 8) {
            const float sway = static_cast<float>(flame - 1) * 0.8f;
            for (int k = 0; k < 3; ++k) {
                // The sway fades to nothing at y = 8, so the tongues bend at the tips while their
                // roots stay in the bowl. Frames 0, 1 and 2 lean left, stand straight and lean
                // right.
                const float fx = cx + static_cast<float>(k - 1) * 2.6f + sway * (1 - y / 8);
                // The tips sit at 1.0, 2.3 and 3.6, and each frame passes these heights on to the
                // next tongue. For flame = 1 the tongues start at 2.3, 3.6 and 1.0. The top stays
                // well above 8, so the divisions by 8 - top cannot hit zero.
                const float top = 1.0f + static_cast<float>((k + flame) % 3) * 1.3f;
                if (y < top) continue;
                const float halfw = 2.2f * (y - top) / (8 - top) + 0.3f;
                const float d = std::abs(x - fx);
                if (d < halfw) return Paint::along(kRampEmber, 0.45f + 0.55f * (1 - d / halfw) * ((y - top) / (8 - top)) + 0.2f);
            }
        }
        return Paint::none();
    };
}

Scene rubble(float w, float h) {
    struct Rock {
        float x, y, r;
    };
    // Positions are fixed pixels and do not scale with w or h. The rightmost rock ends at x =
    // 45.5, so another prop size needs new entries here.
    static const Rock rocks[] = {{6, 11, 5},  {14, 10, 6}, {23, 11, 5.5f}, {31, 10, 6}, {40, 11, 5.5f},
                                 {10, 5, 4.5f}, {20, 4.5f, 4.5f}, {29, 5, 4.5f}, {37, 5.5f, 4}};
    return [=](float x, float y) {
        if (y > h - 0.2f || x < 0 || x > w) return Paint::none();
        // Runs from the last entry to the first, so the upper rocks lie over the lower row. The
        // index is unsigned, and testing before the decrement lets the loop end at 0 without
        // wrapping.
        for (std::size_t i = std::size(rocks); i-- > 0;) {
            const Rock& r = rocks[i];
            const float d = std::hypot(x - r.x, y - r.y) - r.r;
            if (d > 0) continue;
            if (d > -0.9f) return Paint::solid(kInk);
            // Shade rises towards the upper left of each rock and is scaled by its radius, so big
            // and small rocks are lit alike. With r = 5, a point 3 left of and 3 above the centre
            // gets 0.55 + 6 / 15 = 0.95.
            const float lit = clamp01(0.55f + ((r.x - x) + (r.y - y)) / (r.r * 3));
            return Paint::along(kRampStone, lit + (fbm(x * 0.5f, y * 0.5f, 97 + static_cast<std::uint32_t>(i), 2) - 0.5f) * 0.3f);
        }
        return Paint::none();
    };
}

// A stone statue of a warden leaning on a sword, on a pedestal.
Scene statue(float w, float h) {
    Pose p;
    p.lean = 0;
    p.arm_front = {30, 120};
    p.arm_back = {20, 110};
    p.leg_front = {6, 0};
    p.leg_back = {-6, 0};
    // A little under life size so that the figure and its pedestal fit three tiles.
    const Body body{.hip_height = 18, .torso = 11, .head_r = 4.2f, .upper_arm = 7, .forearm = 6.5f, .thigh = 8.5f, .shin = 8,
                    .foot = 3, .shoulder_drop = 2};
    const Joints j = solve(body, p);
    // The returned scene runs after this function has ended, so it shares ownership of the figure.
    // Capturing the local reference f by reference would leave it dangling.
    auto figure = std::make_shared<Figure>();
    Figure& f = *figure;
    const Ramp stone = kRampStone;
    f.polygon({j.neck + Vec{-2, 0}, j.neck + Vec{-7, 6}, j.hip + Vec{-8, 19}, j.hip + Vec{2, 19}, j.hip + Vec{4, 2}}, Ramp{kStone0, 3});
    f.capsule(j.hip_b, j.knee_b, 2.8f, 2.4f, stone).light = 0.6f;
    f.capsule(j.knee_b, j.ankle_b, 2.4f, 2.0f, stone).light = 0.6f;
    f.capsule(j.shoulder_b, j.elbow_b, 2.3f, 2.0f, stone).light = 0.6f;
    f.capsule(j.elbow_b, j.hand_b, 2.0f, 1.8f, stone).light = 0.6f;
    f.capsule(j.hip, j.neck, 4.4f, 5.2f, stone);
    f.capsule(j.hip_f, j.knee_f, 2.9f, 2.4f, stone);
    f.capsule(j.knee_f, j.ankle_f, 2.4f, 2.0f, stone);
    f.disc(j.head, body.head_r, stone);
    // The sword stands point down in front, both hands on the pommel.
    const Vec pommel = lerp(j.hand_f, j.hand_b, 0.5f);
    f.capsule(pommel, Vec{pommel.x, -1.5f}, 1.5f, 0.9f, Ramp{kStone2, 3});
    f.capsule(pommel + Vec{-2.6f, 2.5f}, pommel + Vec{2.6f, 2.5f}, 1.2f, 1.2f, Ramp{kStone2, 3});
    f.capsule(j.shoulder_f, j.elbow_f, 2.5f, 2.1f, stone);
    f.capsule(j.elbow_f, j.hand_f, 2.1f, 1.8f, stone);
    f.disc(j.hand_f, 1.9f, stone);
    const float base_top = h - 7;
    return [=](float x, float y) {
        if (y >= base_top) {
            if (y - base_top < 0.9f || x < 0.9f || x > w - 0.9f || y > h - 0.9f) return Paint::solid(kInk);
            if (std::abs(y - (base_top + 3.5f)) < 0.5f) return Paint::solid(kStone1);
            return Paint::along(kRampStone, 0.5f + edge_light(x, y, 0, base_top, w, h));
        }
        // Moves the origin to the middle of the pedestal's top, where the figure's feet stand.
        // Heights above the feet are negative, which is why the sword's point is at -1.5.
        const Paint fig = figure->paint(x - w / 2, y - base_top);
        if (fig.transparent()) return fig;
        // Weathered: patches of moss on the stone.
        if (fig.ramp.first == kRampStone.first && fig.ramp.count > 1 && fbm(x * 0.5f, y * 0.5f, 99, 2) > 0.68f)
            return Paint::along(kRampMoss, 0.45f);
        return fig;
    };
}

// ---- Collectibles and orbs ----

Scene flask(Ramp liquid) {
    return [=](float x, float y) {
        // Round body at (0, 2), neck up to -6, a cork on top.
        const float body = std::hypot(x, y - 2) - 5;
        const float neck = std::max(std::abs(x) - 1.6f, std::max(-6.5f - y, y + 2.5f));
        const float cork = std::max(std::abs(x) - 1.9f, std::max(-8.5f - y, y + 6.0f));
        // The parts are joined into one distance before the ink test, so the outline goes round
        // the whole flask and draws no lines where body, neck and cork meet.
        const float d = std::min(body, std::min(neck, cork));
        if (d > 0) return Paint::none();
        if (d > -0.9f) return Paint::solid(kInk);
        if (cork <= 0) return Paint::along(kRampBronze, 0.6f);
        if (std::hypot(x + 2, y) < 1.2f) return Paint::solid(kBolt2);  // the glass's shine
        if (y > 0.5f) return Paint::along(liquid, clamp01(0.95f - (y - 0.5f) * 0.12f + (x < 0 ? 0.1f : -0.1f)));
        return Paint::along(Ramp{kStorm2, 3}, 0.5f);
    };
}

Scene cache() {
    return [](float x, float y) {
        // An urn: a round body, a lid, and the gold glow of the orbs inside.
        const float body = std::hypot(x / 6.0f, (y - 2.5f) / 4.8f) - 1;
        const float lid = std::max(std::abs(x) - 4.2f, std::abs(y + 2.6f) - 1.1f);
        const float orb = std::hypot(x, y + 5.2f) - 2.4f;
        const float foot = std::max(std::abs(x) - 3, std::abs(y - 7) - 0.9f);
        // The body's distance is a ratio, not pixels; the factor 4.5 brings it close to pixel
        // scale so that its outline comes out about as thick as the others.
        const float d = std::min(std::min(body * 4.5f, lid), std::min(orb, foot));
        if (d > 0) return Paint::none();
        // Must come before the ink test: the inner part of the orb then covers the outline where
        // it overlaps the lid.
        if (orb <= -0.6f) return Paint::along(kRampGold, 1.0f - std::hypot(x + 0.8f, y + 6) * 0.2f);
        if (d > -0.8f) return Paint::solid(kInk);
        if (lid <= 0) return Paint::along(kRampGold, 0.55f);
        if (std::abs(y - 2) < 0.6f) return Paint::along(kRampGold, 0.7f);
        return Paint::along(kRampBronze, clamp01(0.75f - x * 0.06f - (y - 2) * 0.06f));
    };
}

Scene shard() {
    return [](float x, float y) {
        const float d = std::abs(x) / 4.5f + std::abs(y) / 7.0f - 1;
        if (d > 0) return Paint::none();
        if (d > -0.2f) return Paint::solid(kInk);
        // The upper right and lower left quarters are darker by 0.25, which gives the diamond four
        // cut faces.
        const float facet = (x < 0) != (y < 0) ? 0.25f : 0.0f;
        if (std::abs(x - y * 0.3f) < 0.5f && y < 0) return Paint::solid(kBolt2);
        return Paint::along(kRampRune, clamp01(0.85f - facet - (x + y) * 0.04f));
    };
}

Piece orb(Ramp ramp, float r, float bright) {
    const Scene scene = [=](float x, float y) {
        const float d = std::hypot(x, y) / r;
        if (d > 1) return Paint::none();
        // The bright core appears above a brightness of 0.8, so of the four sizes made in
        // orb_pieces just the largest gets it.
        if (d < 0.35f && bright > 0.8f) return Paint::solid(kBolt2);
        return Paint::along(ramp, clamp01(bright * (1.1f - 0.7f * d) + (-x - y) / (r * 6)));
    };
    return scene_piece(scene, -r, -r, r, r);
}

}  // namespace

std::vector<Piece> box_pieces(const PaletteArray& pal) {
    std::vector<Piece> out;
    for (int k = 0; k < kBoxKinds; ++k) {
        const int w = kBoxSizes[k].w * 16, h = kBoxSizes[k].h * 16;
        const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
        const Scene s = k == 1 ? stone_block(fw, fh) : crate(fw, fh, k == 2);
        // The piece reaches from -h up to 0, so its origin is the box's lower left corner.
        out.push_back(exact(s, w, h, 0, -h, pal));
    }
    // The dust pieces follow in a second loop, so box k is at index k and its dust at kBoxKinds +
    // k. Each cloud is centred under its box, 6 pixels wider, and has its own seed.
    for (int k = 0; k < kBoxKinds; ++k) {
        const float w = static_cast<float>(kBoxSizes[k].w) * kTile;
        out.push_back(dust_piece({w / 2, 0}, w + 6, 31 + static_cast<std::uint32_t>(k), pal));
    }
    return out;
}

std::vector<Piece> door_pieces(const PaletteArray& pal) {
    std::vector<Piece> out;
    for (int k = 0; k < kDoorKinds; ++k) {
        const int w = kDoorSizes[k].w * 16, h = kDoorSizes[k].h * 16;
        const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
        for (int state = 0; state < kDoorStates; ++state) {
            // Spreads the states evenly from 0 to 1, both included, so kDoorStates must be at
            // least 2. Door k in a given state ends up at index k * kDoorStates + state.
            const float open = static_cast<float>(state) / (kDoorStates - 1);
            Scene s;
            switch (k) {
            case 0: s = portcullis(fw, fh, open); break;
            case 1: s = gate(fw, fh, open); break;
            case 2: s = slab(fw, fh, open); break;
            default: s = drawbridge(fw, fh, open); break;
            }
            // The piece ends 16 pixels below its origin, which puts the origin at the top left of
            // the door's lowest tile. A door 48 pixels tall reaches from -32 to 16.
            out.push_back(exact(s, w, h, 0, 16 - h, pal));
        }
    }
    return out;
}

std::vector<Piece> prop_pieces() {
    std::vector<Piece> out;
    for (int k = 0; k < kPropKinds; ++k) {
        const int w = kPropSizes[k].w * 16, h = kPropSizes[k].h * 16;
        const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
        Scene s;
        switch (k) {
        case 0: s = pillar(fw, fh); break;
        case 1: s = statue(fw, fh); break;
        case 2: s = broken_column(fw, fh); break;
        case 3: s = obelisk(fw, fh, 0.2f); break;
        case 4: s = brazier(fw, fh, 0); break;
        default: s = rubble(fw, fh); break;
        }
        out.push_back(exact(s, w, h, 0, -h, palette()));
    }
    // These four extra pieces come after the kPropKinds base props: the obelisk at full glow, then
    // three brazier frames. Their sizes are written out here, so a change to kPropSizes must be
    // repeated by hand.
    out.push_back(exact(obelisk(16, 48, 1.0f), 16, 48, 0, -48, palette()));
    for (int flame = 0; flame < 3; ++flame) out.push_back(exact(brazier(16, 16, flame), 16, 16, 0, -16, palette()));
    return out;
}

std::vector<Piece> collectible_pieces() {
    // The flasks start at -9 instead of -8 because the cork reaches up to -8.5 and would be cut
    // off.
    return {
        scene_piece(cache(), -8, -8, 8, 8),
        scene_piece(flask(Ramp{kCrimson0, 2}), -8, -9, 8, 8),
        scene_piece(flask(Ramp{kRune1, 3}), -8, -9, 8, 8),
        scene_piece(shard(), -8, -8, 8, 8),
    };
}

std::vector<Piece> orb_pieces() {
    const Ramp ramps[4] = {kRampGold, Ramp{kCrimson0, 2}, kRampRune, kRampBolt};
    std::vector<Piece> out;
    // Four pieces for each colour, from large and bright to small and dim, so the index is 4 *
    // colour + step.
    for (const Ramp ramp : ramps) {
        out.push_back(orb(ramp, 3.2f, 1.0f));
        out.push_back(orb(ramp, 2.6f, 0.75f));
        out.push_back(orb(ramp, 2.0f, 0.55f));
        out.push_back(orb(ramp, 1.4f, 0.4f));
    }
    return out;
}

std::vector<Piece> stagger_pieces() {
    std::vector<Piece> out;
    constexpr float kCentreY = -50, kRx = 9, kRy = 3.5f;
    for (int f = 0; f < 8; ++f) {
        // Each frame turns the ring by 15 degrees. Eight frames make 120 degrees, exactly the
        // spacing of the three stars, so the last frame leads back into the first without a jump.
        const float turn = static_cast<float>(f) * 3.14159265f / 12.0f;
        const Scene scene = [turn](float x, float y) {
            for (int k = 0; k < 3; ++k) {
                const float a = turn + static_cast<float>(k) * 2.0943951f;
                const float sx = std::cos(a) * kRx, sy = kCentreY + std::sin(a) * kRy;
                // A positive sine puts the star on the lower, nearer half of the ellipse, where it
                // is drawn larger and brighter than at the back.
                const float front = std::sin(a) > 0 ? 1.0f : 0.55f;
                const float dx = std::abs(x - sx), dy = std::abs(y - sy);
                // A four-pointed star.
                const float star = std::min(dx * 2.2f + dy, dx + dy * 2.2f);
                if (star < 1.0f) return Paint::solid(front > 0.9f ? kBolt2 : kBolt0);
                if (star < 2.8f * front) return Paint::along(kRampGold, 0.95f * front);
                if (star < 2.8f * front + 0.9f) return Paint::solid(kInk);
            }
            return Paint::none();
        };
        out.push_back(scene_piece(scene, -kRx - 4, kCentreY - kRy - 4, kRx + 4, kCentreY + kRy + 4));
    }
    return out;
}

PaletteArray prop_palette(int variant) {
    // Works on a copy of the base palette and overwrites runs of entries. Variants other than 1
    // and 2 return the base colours unchanged.
    PaletteArray pal = palette();
    auto set = [&pal](std::uint8_t first, std::initializer_list<Rgb> colours) {
        // Writes the colours to consecutive entries from first on, so a list longer than its ramp
        // would spill into whatever entries follow.
        for (const Rgb c : colours) pal[first++] = c;
    };
    if (variant == 1) {
        // Weathered: grey wood, pewter fittings, cold slate, frost instead of moss.
        set(kBronze0, {{48, 46, 52}, {96, 98, 108}, {140, 144, 156}});
        set(kGold0, {{70, 74, 84}, {110, 116, 128}, {150, 158, 170}, {190, 198, 210}, {226, 232, 240}});
        set(kStone0, {{34, 40, 52}, {52, 62, 78}, {78, 90, 108}, {110, 124, 142}, {150, 164, 182}});
        set(kMoss0, {{40, 60, 72}, {70, 100, 112}, {120, 150, 160}, {180, 208, 214}});
    } else if (variant == 2) {
        // Scorched: charred wood, copper fittings, basalt, embers instead of moss and runes.
        set(kBronze0, {{40, 18, 14}, {86, 36, 24}, {130, 60, 36}});
        set(kGold0, {{96, 40, 20}, {150, 66, 30}, {196, 98, 48}, {230, 140, 80}, {250, 190, 130}});
        set(kStone0, {{34, 22, 24}, {58, 34, 32}, {86, 50, 40}, {120, 70, 48}, {156, 98, 64}});
        set(kMoss0, {{88, 24, 22}, {148, 42, 30}, {204, 80, 38}, {244, 134, 54}});
        set(kRune0, {{88, 24, 22}, {204, 80, 38}, {244, 134, 54}, {255, 198, 112}});
    }
    return pal;
}

}  // namespace stormrend_oathfall_pc::demo
