/*
 * Draws the world decorations from formulas and packs them into sheets. A picture is a function
 * from a point to a Paint, with the origin at the top left and y growing downwards; it tests its
 * parts from front to back, returns at the first hit and ends in a transparent Paint, so the order
 * of the tests is the drawing order. The table in decor_defs() ties an id to a size, an anchor and
 * such a function. decoration_sheet() renders that table once, crops and places the pictures, and
 * packs one set per world variant, while decor_anchor() looks up the same table by index. The
 * pictures keep no state between calls.
 */
#include "art/decorations.hpp"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr float kPi = 3.14159265f;

using Anchor = DecorAnchor;

// One row of the picture table. The scene draws inside width by height, and the anchor decides
// which point of that box is put at the decoration's position.
struct DecorDef {
    decor::Id id;
    int width, height;
    Anchor anchor;
    Scene scene;
};

// The position is passed on unclamped and is not a 0 to 1 fraction: callers use values from about
// 0 up to about 4, higher being lighter.
Paint shade(Ramp r, float pos) { return Paint{r, pos}; }

// Gives the squared distance scaled by the radii, not a length: 0 at the centre, 1 on the rim,
// more outside. Halfway to the rim it is 0.25, so thresholds such as e > 0.8 mark a thinner band
// than they seem to.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// The lower edges belong to the rectangle and the upper ones do not, so rectangles that share an
// edge neither overlap nor leave a gap.
bool in_rect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// A flame standing on (cx, base) and `height` tall: hot and pale in the core, red at the rim.
Paint flame(float x, float y, float cx, float base, float height, float width) {
    if (y > base || y < base - height) return Paint::none();
    // 0 at the base and 1 at the tip; the height must not be zero.
    const float t = (base - y) / height;
    // The sine starts at 0.12 of a half turn so that the foot is already open, and reaches zero at
    // the tip. With width 2.8 the half width at the base is about 2.8 * 0.37 + 0.2 = 1.2. The
    // extra 0.2 is dropped above t = 0.8 to let the tip close to a point.
    const float half = width * std::sin(kPi * (0.12f + t * 0.88f)) * (1 - t * 0.55f) + (t > 0.8f ? 0 : 0.2f);
    // The sideways sway is multiplied by t, so the base stays on cx while the upper part bends.
    const float dx = std::fabs(x - cx - std::sin(t * 5) * 0.4f * t);
    if (dx >= half) return Paint::none();
    const float core = 1 - dx / half;
    // On the centre line at the base this gives 1.2 + 2.6 = 3.8; at the rim it is 1.2, and the
    // whole flame cools by 0.8 towards the tip.
    return shade(kRampEmber, 1.2f + core * 2.6f - t * 0.8f);
}

// A stone surface lit from the top left: `d` is a signed distance (negative inside).
template <typename D>
Paint carved(const D& d, float x, float y, Ramp ramp, float base, std::uint8_t outline = kInk) {
    // The shape is sampled up to three times per point, so d must also be defined outside the
    // picture's box.
    const float here = d(x, y);
    if (here > 0) return Paint::none();
    if (here > -0.9f) return Paint::solid(outline);
    // A probe 1.2 up and to the left that lands outside the shape, or in its outline, means this
    // point is near a lit edge. On a straight left side the outline takes the first 0.9 units and
    // the highlight the next 1.2. This test comes before the shadow test, so a part thin enough to
    // pass both is drawn lit.
    if (d(x - 1.2f, y - 1.2f) > -0.9f) return shade(ramp, base + 1.2f);
    if (d(x + 1.2f, y + 1.2f) > -0.9f) return shade(ramp, base - 0.9f);
    // Subtracting 0.5 centres the noise, so the grain both lightens and darkens the base tone.
    return shade(ramp, base + (fbm(x * 0.4f, y * 0.4f, 17, 3) - 0.5f) * 0.8f);
}

// The list holds finished paints, so every argument has been computed before the first visible one
// is picked. Returns a transparent paint when none is visible.
Paint first_of(std::initializer_list<Paint> paints) {
    for (const Paint& p : paints)
        if (!p.transparent()) return p;
    return Paint::none();
}

Paint torch(float x, float y) {
    if (const Paint f = flame(x, y, 4, 9.5f, 9, 2.8f); !f.transparent()) return f;
    if (in_rect(x, y, 1.5f, 9.5f, 6.5f, 11.5f)) return shade(kRampStorm, y < 10.5f ? 3.5f : 1.5f);
    if (in_rect(x, y, 3.2f, 11.5f, 4.8f, 16)) return shade(kRampBronze, x < 4 ? 1.8f : 0.8f);
    return Paint::none();
}

Paint banner(float x, float y) {
    if (y < 1.6f) return in_rect(x, y, 0, 0, 12, 1.6f) ? shade(kRampBronze, y < 0.8f ? 2.0f : 1.0f) : Paint::none();
    if (x < 1.5f || x >= 10.5f) return Paint::none();
    // The lower edge is highest in the middle, 20 at x = 6, and drops to about 24 at the sides,
    // which cuts a notch into the cloth.
    const float bottom = 20 + std::fabs(x - 6) * 0.9f;
    if (y > bottom) return Paint::none();
    const std::vector<Vec> bolt = {{7.5f, 4}, {4.5f, 9}, {7, 9}, {4.5f, 15}};
    // The bolt is tested before the gold border and the cloth, so it lies on top of both.
    if (polyline_distance(bolt, x, y) < 0.8f) return shade(kRampGold, 3.2f);
    if (x < 2.3f || x > 9.7f) return Paint::solid(kGold2);
    const float fold = std::sin(x * 1.3f) * 0.4f;
    return shade(Ramp{kCrimson0, 2}, 0.6f + fold - y * 0.015f);
}

Paint waystone(float x, float y) {
    const std::vector<Vec> glyph = {{7, 6}, {5, 10}, {8, 10}, {6, 15}};
    const float g = polyline_distance(glyph, x, y);
    auto d = [](float px, float py) {
        // The half width shrinks with height, from 5.4 at y = 22 to 4.6 at y = 6, so the stone
        // tapers upwards.
        const float half = 5.5f - (24 - py) * 0.05f;
        const float side = std::fabs(px - 7) - half;
        // Only the part above y = 6 is limited by the rounded cap; the 1.3 flattens it a little.
        // Below that, -99 takes the cap out of the max() that follows.
        const float top = py < 6 ? std::sqrt((px - 7) * (px - 7) + (py - 6) * (py - 6) * 1.3f) - half : -99.0f;
        // The largest of the distances is the intersection of the limits: sides, cap, foot at 22
        // and top at 1.5.
        return std::max({side, top, py - 22.0f, 1.5f - py});
    };
    // The bright line may run up to the edge of the stone, but the dimmer halo after it stays 0.9
    // inside, so it does not cover the outline.
    if (d(x, y) <= 0 && g < 0.7f) return shade(kRampRune, 3.0f);
    if (d(x, y) <= -0.9f && g < 1.7f) return shade(kRampRune, 1.5f);
    if (const Paint p = carved(d, x, y, kRampStone, 2.3f); !p.transparent()) return p;
    // Tested after the stone, so the moss shows only beside and below its foot.
    if (y >= 21 && ellipse(x, y, 7, 23, 7, 2.2f) < 1) return shade(kRampMoss, 1.5f + (x < 7 ? 0.6f : 0.0f));
    return Paint::none();
}

Paint lever(float x, float y) {
    if (in_rect(x, y, 1.5f, 12, 10.5f, 16)) return shade(kRampStone, y < 13 ? 3.4f : 2.0f - (x - 1.5f) * 0.05f);
    // The knob's centre has x + y = 11.5, so this diagonal splits it into a light upper left and a
    // dark lower right.
    if (ellipse(x, y, 9, 2.5f, 2, 2) < 1) return shade(Ramp{kCrimson0, 2}, x + y < 11 ? 1.0f : 0.2f);
    if (segment_distance({5.5f, 12.5f}, {9, 3}, x, y) < 1.0f) return shade(kRampStorm, 3.2f);
    return Paint::none();
}

Paint plate(float x, float y) {
    if (!in_rect(x, y, 1, 0, 15, 4)) return Paint::none();
    if (y < 1) return Paint::solid(kStorm4);
    if (in_rect(x, y, 6, 1.5f, 10, 3)) return shade(kRampRune, 2.6f);
    return shade(kRampStorm, y < 2.5f ? 2.4f : 1.2f);
}

Paint sign(float x, float y, int dir) {
    // dir: 1 right, -1 left, 0 up.
    if (in_rect(x, y, 6, 7, 8, 18)) return shade(kRampBronze, x < 7 ? 1.6f : 0.7f);
    std::vector<Vec> board;
    std::vector<Vec> arrow;
    if (dir == 0) {
        board = {{2, 4}, {7, 0}, {12, 4}, {12, 9}, {2, 9}};
        arrow = {{7, 8}, {7, 2.5f}};
    } else {
        const float s = static_cast<float>(dir);
        // Mirrors an x about 7, the middle of the 14 wide picture: with dir = -1 the board's point
        // at 13.5 moves to 0.5. The post is already centred there and is not mirrored, so its
        // light side stays on the left.
        auto fx = [s](float v) { return 7 + (v - 7) * s; };
        board = {{fx(1), 2}, {fx(10), 2}, {fx(13.5f), 5.5f}, {fx(10), 9}, {fx(1), 9}};
        arrow = {{fx(3), 5.5f}, {fx(10.5f), 5.5f}};
    }
    if (!inside_polygon(board, x, y)) return Paint::none();
    if (polyline_distance(arrow, x, y) < 0.8f) return Paint::solid(kBone1);
    if (dir == 0 && std::fabs(x - 7) < 3.2f - (y - 2.5f) * 1.0f && y < 5.5f && y > 2.5f) return Paint::solid(kBone1);
    if (dir != 0) {
        const float tip = dir > 0 ? 11.5f : 2.5f;
        const float back = std::fabs(x - tip);
        if (back < 3 && std::fabs(y - 5.5f) < 3 - back && ((dir > 0) ? x <= tip : x >= tip)) return Paint::solid(kBone1);
    }
    return shade(kRampBronze, 1.8f - y * 0.1f);
}

Paint bones(float x, float y) {
    if (ellipse(x, y, 4, 3, 2.6f, 2.3f) < 1) {
        if (ellipse(x, y, 3.2f, 2.8f, 0.6f, 0.6f) < 1 || ellipse(x, y, 5, 2.8f, 0.6f, 0.6f) < 1) return Paint::solid(kInk);
        return shade(kRampBone, 1.6f - y * 0.2f);
    }
    if (segment_distance({6, 5}, {13, 3.5f}, x, y) < 0.7f || segment_distance({8, 2}, {12, 5.5f}, x, y) < 0.6f)
        return shade(kRampBone, 0.8f);
    return Paint::none();
}

Paint crystals(float x, float y) {
    // A row holds the x of the foot, the y of the tip, the lean per unit of height and the half
    // width. All shards stand on y = 12, and an earlier row hides a later one.
    const float shards[3][4] = {{4, 4, -0.3f, 2.2f}, {7.5f, 0.5f, 0.05f, 2.8f}, {11, 5, 0.35f, 2.0f}};
    for (const auto& s : shards) {
        if (y < s[1] || y > 12) continue;
        const float t = (y - s[1]) / (12 - s[1]);
        // The first shard leans left: at its foot the centre is x = 4, at its tip, 8 higher, it is
        // 4 - 8 * 0.3 = 1.6.
        const float cx = s[0] + (12 - y) * s[2];
        // The width grows from nothing at the tip and is full from t = 0.4 down, which makes a
        // point on a straight shaft.
        const float half = s[3] * std::min(1.0f, t * 2.5f);
        const float dx = x - cx;
        if (std::fabs(dx) < half) return shade(kRampRune, dx < 0 ? 3.0f - t : 1.3f);
    }
    return Paint::none();
}

Paint broken_pillar(float x, float y) {
    auto d = [](float px, float py) {
        // The break line wanders between 4 and 7 and lies 2 lower to the right of x = 7, so the
        // top looks snapped off.
        const float top = 4 + std::fabs(std::sin(px * 1.7f)) * 3 + (px > 7 ? 2 : 0);
        const float body = std::max(std::fabs(px - 6) - 4.2f, top - py);
        const float base = std::max(std::fabs(px - 6) - 5.5f, 17 - py);
        // The smaller distance joins shaft and base into one shape, so carved() draws a single
        // outline around both.
        return std::min(std::max(body, py - 20.0f), std::max(base, py - 20.0f));
    };
    if (const Paint p = carved(d, x, y, kRampStone, 2.2f); !p.transparent()) {
        // The crack is coloured only where carved() has already found stone, so it cannot stick
        // out of the pillar.
        if (std::fabs(x - 4.5f) < 0.4f && y > 8 && y < 17) return Paint::solid(kStone1);
        return p;
    }
    return Paint::none();
}

// Drawn in an 18 by 36 box. The table also uses it for the 32 by 48 statue by scaling the point
// back into this box: x = 31 becomes 31 * 18 / 32 = 17.4. The two factors differ, so that figure
// is broader as well as taller, and a change here shows in both.
Paint statue(float x, float y) {
    if (in_rect(x, y, 1, 31, 17, 36)) return shade(kRampStone, y < 32 ? 3.6f : 2.0f);
    if (segment_distance({13, 12}, {13, 30}, x, y) < 0.9f) return shade(kRampStorm, x < 13 ? 4.4f : 2.5f);
    // The shaft was tested first, so the gold is seen only at its two sides.
    if (in_rect(x, y, 11.5f, 16, 14.5f, 17.2f)) return Paint::solid(kGold2);
    auto d = [](float px, float py) {
        const float head = std::sqrt((px - 9) * (px - 9) + (py - 7) * (py - 7)) - 4.2f;
        // The robe widens from 3.5 at y = 9 to about 8.3 at y = 31, where it meets the plinth.
        const float half = 3.5f + (py - 9) * 0.22f;
        const float body = std::max({std::fabs(px - 9) - half, 9 - py, py - 31});
        return std::min(head, body);
    };
    return carved(d, x, y, kRampStone, 2.0f);
}

Paint tuft(float x, float y) {
    for (int k = 0; k < 5; ++k) {
        const float bx = 1.5f + static_cast<float>(k) * 2.2f;
        // The remainder makes the blade heights uneven but fixed: 3, 4, 5, 3 and 4.
        const float h = 3 + static_cast<float>((k * 7) % 3);
        const float t = (6 - y) / h;
        if (t < 0 || t > 1) continue;
        // The middle blade stands upright and the others lean away from it, the outer ones by 1
        // unit at the tip and by nothing at the foot.
        const float lean = (static_cast<float>(k) - 2) * 0.5f * t;
        if (std::fabs(x - bx - lean) < 0.9f * (1 - t) + 0.2f) return shade(kRampMoss, 1.0f + t * 2.0f);
    }
    return Paint::none();
}

Paint bush(float x, float y) {
    const float blobs[4][4] = {{5, 6, 4.5f, 4}, {10, 4.5f, 5, 4.5f}, {14, 6.5f, 3.8f, 3.5f}, {9, 8, 7, 2.5f}};
    for (const auto& b : blobs) {
        const float e = ellipse(x, y, b[0], b[1], b[2], b[3]);
        if (e < 1) {
            const float leaf = fbm(x * 0.8f, y * 0.8f, 31, 2);
            // y - b[1] + b[3] is the depth below the top of this blob, and each unit darkens it by
            // 0.25. In the first blob, whose top is at y = 2, the centre at y = 6 loses 1. The
            // last term darkens the rim by up to 0.5.
            return shade(kRampMoss, 2.4f - (y - b[1] + b[3]) * 0.25f + (leaf - 0.5f) * 1.4f - e * 0.5f);
        }
    }
    return Paint::none();
}

Paint dead_tree(float x, float y) {
    struct Limb {
        Vec a, b;
        float w;
    };
    // The first limb that contains the point wins, so the trunk covers the joints of the branches
    // that start in it. w is a distance from the centre line, half the thickness.
    static const Limb limbs[] = {
        {{16, 48}, {16, 22}, 2.6f}, {{16, 30}, {7, 18}, 1.4f}, {{16, 26}, {26, 14}, 1.4f}, {{16, 22}, {13, 8}, 1.3f},
        {{7, 18}, {3, 14}, 0.8f},   {{7, 18}, {8, 10}, 0.7f},  {{26, 14}, {29, 8}, 0.8f},  {{13, 8}, {11, 2}, 0.7f},
        {{13, 8}, {17, 3}, 0.6f},   {{22, 18}, {24, 23}, 0.6f}, {{16, 46}, {11, 48}, 1.4f}, {{16, 46}, {21, 48}, 1.4f},
    };
    for (const auto& l : limbs) {
        const float d = segment_distance(l.a, l.b, x, y);
        // The split is at the middle x of the limb: an upright one gets a light left side, while a
        // sloping one is light along the half that reaches left.
        if (d < l.w) return shade(kRampStone, x < (l.a.x + l.b.x) / 2 ? 1.8f : 0.6f);
    }
    return Paint::none();
}

Paint mushrooms(float x, float y) {
    const float caps[3][3] = {{3, 3.5f, 2.6f}, {7, 2, 2.2f}, {8.5f, 5, 1.4f}};
    for (const auto& c : caps) {
        // The cap is the upper half of an ellipse centred 1.2 below c[1]; the cut at that height
        // gives it a flat underside, where the stem begins.
        if (y < c[1] + 1.2f && ellipse(x, y, c[0], c[1] + 1.2f, c[2], 1.8f) < 1) {
            if (ellipse(x, y, c[0] - 0.8f, c[1], 0.5f, 0.5f) < 1) return Paint::solid(kBone2);
            return shade(kRampEmber, 2.4f - (y - c[1]) * 0.6f);
        }
        if (std::fabs(x - c[0]) < 0.7f && y >= c[1] + 1.2f && y < 8) return shade(kRampBone, 1.0f);
    }
    return Paint::none();
}

Paint rock(float x, float y) {
    const float e = ellipse(x, y, 6, 6, 5.6f, 5);
    // The ellipse would reach down to y = 11, and the cut at 8 gives the rock a flat foot.
    if (y > 8 || e >= 1) return Paint::none();
    if (e > 0.8f) return Paint::solid(kStone0);
    return shade(kRampStone, 2.6f - (x + y) * 0.15f);
}

Paint roots(float x, float y) {
    for (int k = 0; k < 4; ++k) {
        const float cx = 1.5f + static_cast<float>(k) * 2.4f + std::sin(y * 0.5f + static_cast<float>(k)) * 1.0f;
        const float len = 9 + static_cast<float>((k * 5) % 7);
        // Testing y < len first keeps the taper positive: the half width falls from 1.05 at the
        // top to 0.25 at the end. The lengths from left to right are 9, 14, 12 and 10.
        if (y < len && std::fabs(x - cx) < 0.8f * (1 - y / len) + 0.25f) return shade(kRampBronze, 0.6f + (k & 1) * 0.4f);
    }
    return Paint::none();
}

Paint cobweb(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The web hangs from the origin, so within the picture the angle runs from 0 to a quarter
    // turn, and five threads an eighth of a half turn apart fill it from edge to edge.
    const float a = std::atan2(y, x);
    if (r > 12) return Paint::none();
    for (int k = 0; k <= 4; ++k)
        if (std::fabs(a - static_cast<float>(k) * kPi / 8) * r < 0.35f) return Paint::solid(kBone0);
    // The wave is zero on the threads and bends the ring by 0.5 between them, outwards in one gap
    // and inwards in the next, so the rings meet the threads at their nominal radius.
    for (float ring : {4.0f, 7.5f, 11.0f})
        if (std::fabs(r - ring - std::sin(a * 8) * 0.5f) < 0.3f) return Paint::solid(kStorm4);
    return Paint::none();
}

Paint lantern(float x, float y) {
    if (y < 9) {
        const float v = std::fmod(y, 3.0f);
        // Links are 3 units long and alternate: even ones show as an open ring with two sides and
        // a top bar, odd ones edge on as a thin line.
        const bool ring = (static_cast<int>(y / 3) & 1) == 0;
        if (ring ? (std::fabs(std::fabs(x - 4) - 0.9f) < 0.45f && v > 0.3f) || (v < 0.5f && std::fabs(x - 4) < 1.0f)
                 : std::fabs(x - 4) < 0.4f)
            return shade(kRampStorm, 2.5f);
        return Paint::none();
    }
    if (in_rect(x, y, 1, 9, 7, 10.5f) || in_rect(x, y, 1, 19, 7, 20.5f)) return shade(kRampStorm, 1.5f);
    if (in_rect(x, y, 1.5f, 10.5f, 6.5f, 19)) {
        if (std::fabs(x - 4) < 0.4f) return Paint::solid(kStorm1);
        return shade(kRampGold, 4.0f - std::fabs(x - 4) * 0.6f - std::fabs(y - 15) * 0.15f);
    }
    return Paint::none();
}

Paint candles(float x, float y) {
    const float c[3][2] = {{2.5f, 4}, {6, 2.5f}, {9, 4.8f}};
    for (const auto& k : c) {
        // The flame's base is the top of the candle, k[1], so moving a candle moves its flame. The
        // middle one, 2.5 tall on 2.5, just reaches the top of the picture.
        if (const Paint f = flame(x, y, k[0], k[1], 2.5f, 0.9f); !f.transparent()) return f;
        if (std::fabs(x - k[0]) < 1.1f && y >= k[1] && y < 8) return shade(kRampBone, x < k[0] ? 2.0f : 1.0f);
    }
    return Paint::none();
}

Paint grave(float x, float y) {
    auto d = [](float px, float py) {
        // Above y = 5 a half circle of radius 4.8 rounds the top. It is as wide as the slab, so
        // the sides run into it without a step; below, -99 switches it off.
        const float body = std::max(std::fabs(px - 6) - 4.8f, py < 5 ? std::sqrt((px - 6) * (px - 6) + (py - 5) * (py - 5)) - 4.8f : -99.0f);
        return std::max(body, py - 14.0f);
    };
    // The engraved cross needs a depth of more than 1, which keeps it clear of the 0.9 wide
    // outline.
    if (d(x, y) < -1 && ((std::fabs(x - 6) < 0.5f && y > 3 && y < 10) || (std::fabs(y - 5.5f) < 0.5f && std::fabs(x - 6) < 2.2f)))
        return Paint::solid(kStone0);
    return carved(d, x, y, kRampStone, 1.9f);
}

Paint bell(float x, float y) {
    if (in_rect(x, y, 3, 0, 23, 2.5f)) return shade(kRampBronze, y < 1 ? 2.0f : 0.8f);
    if (in_rect(x, y, 12, 2.5f, 14, 4.5f)) return shade(kRampBronze, 1.0f);
    // The bell body covers only y 4 to 22, so here just the clapper below the rim can be hit.
    if (y < 4 || y > 22) return ellipse(x, y, 13, 22.5f, 1.8f, 1.6f) < 1 ? shade(kRampStorm, 1.5f) : Paint::none();
    const float t = (y - 4) / 18;
    // The fifth power matters only near the rim: the half width is 5 at the top, about 6.9 halfway
    // down and 12.5 at the bottom, which gives the flare.
    const float half = 5 + t * 3.5f + std::pow(t, 5.0f) * 4;
    const float dx = x - 13;
    if (std::fabs(dx) >= half) return Paint::none();
    const float u = dx / half;
    // The cosine peaks at u = -0.35, left of the middle, with 2.4 + 1.4 - 0.6 = 3.2. It falls to
    // about 2.5 at the left edge and 1.0 at the right, so the bell looks round.
    float pos = 2.4f + std::cos((u + 0.35f) * 1.6f) * 1.4f - 0.6f;
    if (y > 19.5f) pos -= 1.0f;
    if (std::fabs(y - 8) < 0.5f || std::fabs(y - 17) < 0.5f) pos -= 1.2f;
    return shade(kRampGold, pos);
}

Paint anchor(float x, float y) {
    // Only the sign of x0 counts: negative picks the light tone, otherwise the tone darkens with
    // d. Callers pass whichever offset suits the part, a vertical one for the stock and the arms,
    // and -1 for the flukes to keep them light.
    auto metal = [](float d, float x0) { return shade(kRampStorm, x0 < 0 ? 3.0f : 1.6f - d * 0.3f); };
    const float ring = std::fabs(std::sqrt((x - 9) * (x - 9) + (y - 3) * (y - 3)) - 2.2f);
    if (ring < 0.8f) return metal(ring, x - 9);
    if (in_rect(x, y, 8, 5, 10.2f, 19)) return metal(0, x - 9);
    if (in_rect(x, y, 4, 7, 14, 8.6f)) return metal(0, y - 7.6f);
    const std::vector<Vec> arm = {{2, 12}, {4, 17}, {9, 20}, {14, 17}, {16, 12}};
    const float d = polyline_distance(arm, x, y);
    if (d < 1.1f) return metal(d, y - 17);
    if (ellipse(x, y, 2, 11.5f, 1.6f, 1.6f) < 1 || ellipse(x, y, 16, 11.5f, 1.6f, 1.6f) < 1) return metal(0, -1);
    return Paint::none();
}

Paint exit_arch(float x, float y) {
    const float cx = 18;
    // Signed distance to the opening: a half circle of radius 11 above y = 18 and straight sides
    // below. Both formulas agree at y = 18, so the edge has no step; the outer edge does the same
    // with 17.5.
    const float inner = y < 18 ? std::sqrt((x - cx) * (x - cx) + (y - 18) * (y - 18)) - 11 : std::fabs(x - cx) - 11;
    const float outer = y < 18 ? std::sqrt((x - cx) * (x - cx) + (y - 18) * (y - 18)) - 17.5f : std::fabs(x - cx) - 17.5f;
    if (outer > 0 || y > 52) return Paint::none();
    if (inner < 0 && y < 49) {
        // The storm held inside the gate: a swirl of light.
        const float a = std::atan2(y - 30, x - cx), r = std::sqrt((x - cx) * (x - cx) + (y - 30) * (y - 30));
        // Three arms, twisted by the distance from the centre and scaled to 0 to 1. The factor of
        // the angle has to be a whole number, or a seam would show on the left where atan2 jumps
        // by a full turn.
        const float swirl = std::sin(a * 3 + r * 0.5f) * 0.5f + 0.5f;
        const float glow = std::max(0.0f, 1 - r / 20);
        return shade(kRampRune, 0.4f + swirl * 1.2f + glow * 1.6f);
    }
    if (inner > -0.8f && inner < 0.6f) return Paint::solid(kInk);
    if (y >= 49) return shade(kRampStone, y < 50 ? 3.5f : 1.8f);
    // Voussoirs: radial joints in the arch, courses in the jambs.
    const bool joint = y < 18 ? std::fmod(std::atan2(y - 18, x - cx) * 7 / kPi + 14, 1.0f) < 0.08f : std::fmod(y, 6.0f) < 0.7f;
    // In the arch the angle is scaled to -7 to 0, one unit per stone, and the added 14 keeps fmod
    // from seeing a negative number. Joints take 0.08 of a stone, so they widen outwards. An odd
    // count of stones puts a whole one at the top, where the keystone is lit next.
    if (joint) return Paint::solid(kStone0);
    if (y < 4 && std::fabs(x - cx) < 3) return shade(kRampRune, 2.6f);
    return shade(kRampStone, 2.4f - (inner - 3) * 0.08f + (x < cx ? 0.3f : -0.3f));
}

Paint brambles(float x, float y) {
    for (int k = 0; k < 3; ++k) {
        const float phase = static_cast<float>(k) * 2.1f;
        // The phase shifts each stem's wave so that the three cross; all of them stay between y =
        // 2 and y = 7.
        const float cy = 4.5f + std::sin(x * 0.7f + phase) * 2.5f;
        const float d = std::fabs(y - cy);
        if (d < 0.7f) return shade(kRampBronze, 0.5f + (k == 1 ? 0.4f : 0.0f));
        // Thorns: short spikes above the stem every few pixels.
        const float u = std::fmod(x + phase * 3, 3.0f);
        // A thorn sits in the middle of each 3 unit step and narrows to nothing 2 above the stem's
        // centre line. Its lowest 0.7 is hidden by the stem tested before it.
        if (y < cy && cy - y < 2 && std::fabs(u - 1.5f) < (2 - (cy - y)) * 0.3f) return Paint::solid(kBone0);
    }
    if (ellipse(x, y, 6, 3, 0.9f, 0.9f) < 1 || ellipse(x, y, 15, 5, 0.9f, 0.9f) < 1) return Paint::solid(kCrimson1);
    return Paint::none();
}

Paint reeds(float x, float y) {
    for (int k = 0; k < 4; ++k) {
        const float bx = 2 + static_cast<float>(k) * 2.7f;
        const float top = 2 + static_cast<float>((k * 5) % 4) * 1.5f;
        const float lean = (18 - y) * (static_cast<float>(k) - 1.5f) * 0.08f;
        if (y > top && std::fabs(x - bx - lean) < 0.5f) return shade(kRampMoss, 1.2f + (k & 1) * 0.6f);
        // Only the first and third reed carry a head. Its centre repeats the lean formula for y =
        // top + 2 so that it stays on the stem; the two must change together.
        if (k % 2 == 0 && ellipse(x, y, bx + (18 - top - 2) * (static_cast<float>(k) - 1.5f) * 0.08f, top + 2, 1.0f, 2.2f) < 1)
            return shade(kRampBronze, 1.2f);
    }
    return Paint::none();
}

Paint chain(float x, float y) {
    // A link fills 8 units, and open and edge-on links take turns, so the pattern repeats every
    // 16.
    const float v = std::fmod(y, 8.0f);
    if (static_cast<int>(y / 8) % 2 == 0) {
        const float r = ellipse(x, v, 3, 4, 2.2f, 3.8f);
        if (r < 1 && r > 0.3f) return shade(kRampStorm, 3.0f - (x - 3) * 0.5f);
    } else if (std::fabs(x - 3) < 0.7f) {
        return shade(kRampStorm, 2.4f);
    }
    return Paint::none();
}

Paint lightning_rod(float x, float y) {
    if (y < 5 && std::fabs(x - 4) < (5 - y) * 0.4f + 0.2f) return shade(kRampGold, 3.5f);
    if (std::fabs(x - 4) < 0.8f && y >= 5) return shade(kRampStorm, x < 4 ? 3.6f : 2.0f);
    if ((std::fabs(y - 14) < 0.6f || std::fabs(y - 24) < 0.6f) && std::fabs(x - 4) < 3.5f) return shade(kRampStorm, 2.4f);
    if (y > 40 && std::fabs(x - 4) < 3.5f) return shade(kRampStone, 2.0f);
    return Paint::none();
}

Paint books(float x, float y) {
    // A row holds x0, y0, x1, y1 and an index into kRamps stored as a float, which has to stay
    // between 0 and 2. The books touch at their edges without overlapping.
    const float stack[3][5] = {{1, 5, 10, 8, 0}, {2, 2.5f, 9, 5, 1}, {3.5f, 0, 8.5f, 2.5f, 2}};
    static constexpr Ramp kRamps[] = {kRampEmber, kRampRune, kRampMoss};
    for (const auto& b : stack)
        if (in_rect(x, y, b[0], b[1], b[2], b[3])) {
            if (x > b[2] - 1.2f) return Paint::solid(kBone1);
            return shade(kRamps[static_cast<int>(b[4])], y - b[1] < 0.8f ? 2.6f : 1.4f);
        }
    return Paint::none();
}

Paint lectern(float x, float y) {
    const std::vector<Vec> top = {{1, 5}, {11, 2}, {11, 4.5f}, {1, 7.5f}};
    // The line runs parallel to the sloping upper edge, 1.5 below it, so the pale strip keeps the
    // same thickness along the whole desk.
    if (inside_polygon(top, x, y)) return y < 3.5f + (11 - x) * 0.3f ? Paint::solid(kBone2) : shade(kRampBronze, 1.6f);
    if (in_rect(x, y, 5, 6, 7, 16)) return shade(kRampBronze, x < 6 ? 1.8f : 0.8f);
    if (in_rect(x, y, 2, 16, 10, 18)) return shade(kRampBronze, 1.2f);
    return Paint::none();
}

Paint brazier(float x, float y) {
    if (const Paint f = flame(x, y, 7, 7, 7, 3.4f); !f.transparent()) return f;
    // The bowl begins half a unit above the flame's base at y = 7, and since the flame is tested
    // first it seems to rise from inside.
    if (y >= 6.5f && y < 10 && std::fabs(x - 7) < 6 - (y - 6.5f) * 0.6f) return shade(kRampStorm, y < 7.5f ? 3.6f : 1.8f);
    if (segment_distance({7, 10}, {3, 16}, x, y) < 0.7f || segment_distance({7, 10}, {11, 16}, x, y) < 0.7f ||
        segment_distance({7, 10}, {7, 16}, x, y) < 0.6f)
        return shade(kRampStorm, 1.4f);
    return Paint::none();
}

Paint barrel(float x, float y) {
    // The half width is 4.6 in the middle and 1.2 less at both ends, which gives the bulge.
    const float half = 4.6f - std::pow((y - 6.5f) / 6.5f, 2.0f) * 1.2f;
    const float dx = x - 5;
    if (std::fabs(dx) >= half || y < 0 || y >= 13) return Paint::none();
    if (std::fabs(y - 2.5f) < 0.6f || std::fabs(y - 10.5f) < 0.6f) return shade(kRampStorm, 2.0f);
    // dx can be as low as -4.6, and adding 10, a multiple of 2.5, keeps fmod positive without
    // moving the seams at -2.5, 0 and 2.5.
    if (std::fabs(std::fmod(dx + 10, 2.5f)) < 0.3f) return Paint::solid(kBronze0);
    return shade(kRampBronze, 1.6f - dx * 0.2f);
}

Paint crate(float x, float y, float x0, float y0, float s) {
    if (!in_rect(x, y, x0, y0, x0 + s, y0 + s)) return Paint::none();
    const float u = x - x0, v = y - y0;
    if (u < 0.8f || v < 0.8f || u > s - 0.8f || v > s - 0.8f) return Paint::solid(kBronze0);
    if (std::fabs(u - v) < 0.8f) return shade(kRampBronze, 0.9f);
    return shade(kRampBronze, 1.5f + (std::fmod(v, 3.0f) < 0.5f ? -0.5f : 0.0f));
}

Paint crates(float x, float y) { return first_of({crate(x, y, 5, 0, 8), crate(x, y, 0, 8, 8), crate(x, y, 9, 8, 8)}); }

Paint flag(float x, float y) {
    if (x < 2.6f && x >= 1) return shade(kRampStorm, x < 1.8f ? 3.5f : 1.8f);
    if (y < 1.5f && ellipse(x, y, 1.8f, 0.8f, 1.5f, 1.2f) < 1) return Paint::solid(kGold3);
    // The same shift is applied to the upper edge, the lower edge and the stripe, so the cloth
    // ripples but stays 9 tall. The shading uses the cosine of the same angle and so follows the
    // slope of the wave.
    const float w = std::sin(x * 0.6f) * 1.2f;
    if (x >= 2.6f && x < 15 && y > 2 + w && y < 11 + w) {
        if (std::fabs(y - 6.5f - w) < 0.8f) return Paint::solid(kGold2);
        return shade(Ramp{kCrimson0, 2}, 0.7f + std::cos(x * 0.6f) * 0.4f);
    }
    return Paint::none();
}

Paint altar(float x, float y) {
    const float orb = ellipse(x, y, 15, 5, 4.5f, 4.5f);
    if (orb < 1) return shade(kRampBolt, 2.2f - orb * 1.6f - (x + y - 20) * 0.04f);
    // Reuses the scaled value from the orb: 1.6 lies at about 1.26 times the radius, so the glow
    // is a ring some 1.2 wide that also falls on the altar's top.
    if (orb < 1.6f) return shade(kRampRune, 1.4f);
    if (in_rect(x, y, 4, 10, 26, 13)) return shade(kRampGold, y < 11 ? 3.6f : 2.0f);
    if (in_rect(x, y, 6, 13, 24, 19)) return shade(kRampStone, 2.2f - (x - 6) * 0.04f);
    if (in_rect(x, y, 2, 19, 28, 22)) return shade(kRampStone, y < 20 ? 3.3f : 1.6f);
    return Paint::none();
}

Paint rubble(float x, float y) {
    const float r[4][4] = {{3, 4, 3, 2}, {8, 3.5f, 2.5f, 2.5f}, {12.5f, 4.5f, 2.2f, 1.6f}, {15.5f, 5, 1.8f, 1.1f}};
    for (const auto& k : r) {
        const float e = ellipse(x, y, k[0], k[1] + 0.5f, k[2], k[3]);
        if (e < 1) return e > 0.7f ? Paint::solid(kStone0) : shade(kRampStone, 2.4f - (y - k[1]) * 0.4f);
    }
    return Paint::none();
}

Paint puddle(float x, float y) {
    const float e = ellipse(x, y, 7, 1.5f, 6.5f, 1.4f);
    if (e >= 1) return Paint::none();
    return shade(kRampRune, e < 0.3f ? 2.6f : 1.2f);
}

Paint hanging_vines(float x, float y) {
    for (int k = 0; k < 3; ++k) {
        const float cx = 2 + static_cast<float>(k) * 4 + std::sin(y * 0.35f + static_cast<float>(k)) * 1.2f;
        const float len = 14 + static_cast<float>((k * 4) % 9);
        if (y > len) continue;
        if (std::fabs(x - cx) < 0.6f) return shade(kRampMoss, 1.2f);
        // Adding k staggers the leaves between the vines. A leaf comes every 4 units, and the
        // parity of that step puts it on the right or left in turn.
        const float v = std::fmod(y + static_cast<float>(k), 4.0f);
        const float side = (static_cast<int>((y + static_cast<float>(k)) / 4) & 1) ? 1.2f : -1.2f;
        if (ellipse(x, v, cx + side, 2, 1.3f, 0.9f) < 1) return shade(kRampMoss, 2.4f - v * 0.3f);
    }
    return Paint::none();
}

Paint cart(float x, float y) {
    // The wheels are tested before the body and so stand in front of it.
    for (float wx : {6.0f, 20.0f}) {
        const float e = ellipse(x, y, wx, 13, 2.8f, 2.8f);
        if (e < 1) return e < 0.2f ? Paint::solid(kStorm4) : shade(kRampStorm, 1.2f);
    }
    const std::vector<Vec> body = {{0, 2}, {26, 2}, {23, 11}, {3, 11}};
    if (!inside_polygon(body, x, y)) return Paint::none();
    if (y < 3.2f || std::fabs(x - 13) < 0.6f) return shade(kRampStorm, 3.0f);
    if (std::fmod(x, 5.0f) < 0.6f && y > 4) return Paint::solid(kBronze0);
    return shade(kRampBronze, 1.6f - y * 0.08f);
}

// The table is built on the first call and shared afterwards. The position of a row must equal its
// id, because decor_anchor() indexes by id without comparing it; decoration_sheet() is where the
// order is checked. A new picture needs its id and its row in the same place.
const std::vector<DecorDef>& decor_defs() {
    using namespace decor;
    static const std::vector<DecorDef> defs = {
        {kTorch, 8, 16, Anchor::wall, torch},
        {kBanner, 12, 26, Anchor::hanging, banner},
        {kWaystone, 14, 25, Anchor::ground, waystone},
        {kLever, 12, 16, Anchor::ground, lever},
        {kPlate, 16, 4, Anchor::ground, plate},
        {kSignRight, 14, 18, Anchor::ground, [](float x, float y) { return sign(x, y, 1); }},
        {kSignUp, 14, 18, Anchor::ground, [](float x, float y) { return sign(x, y, 0); }},
        {kBones, 14, 6, Anchor::ground, bones},
        {kCrystals, 14, 12, Anchor::ground, crystals},
        {kBrokenPillar, 12, 20, Anchor::ground, broken_pillar},
        {kStatue, 18, 36, Anchor::ground, statue},
        {kTuft, 12, 6, Anchor::ground, tuft},
        {kBush, 19, 11, Anchor::ground, bush},
        {kDeadTree, 32, 48, Anchor::ground, dead_tree},
        {kMushrooms, 10, 8, Anchor::ground, mushrooms},
        {kRock, 12, 8, Anchor::ground, rock},
        {kRoots, 10, 16, Anchor::hanging, roots},
        {kCobweb, 12, 12, Anchor::corner, cobweb},
        {kLantern, 8, 21, Anchor::hanging, lantern},
        {kCandles, 12, 8, Anchor::ground, candles},
        {kGrave, 12, 14, Anchor::ground, grave},
        {kBell, 26, 25, Anchor::hanging, bell},
        {kAnchor, 18, 22, Anchor::ground, anchor},
        {kExitArch, 36, 52, Anchor::ground, exit_arch},
        {kBrambles, 22, 9, Anchor::ground, brambles},
        {kReeds, 12, 18, Anchor::ground, reeds},
        {kChain, 6, 32, Anchor::hanging, chain},
        {kLightningRod, 8, 44, Anchor::ground, lightning_rod},
        {kBooks, 12, 8, Anchor::ground, books},
        {kLectern, 12, 18, Anchor::ground, lectern},
        {kBrazier, 14, 16, Anchor::ground, brazier},
        {kBarrel, 10, 13, Anchor::ground, barrel},
        {kCrates, 17, 16, Anchor::ground, crates},
        {kFlag, 16, 32, Anchor::ground, flag},
        {kAltar, 30, 22, Anchor::ground, altar},
        {kRubble, 18, 7, Anchor::ground, rubble},
        {kPuddle, 14, 3, Anchor::ground, puddle},
        {kHangingVines, 12, 22, Anchor::hanging, hanging_vines},
        {kSignLeft, 14, 18, Anchor::ground, [](float x, float y) { return sign(x, y, -1); }},
        {kCart, 26, 16, Anchor::ground, cart},
        {kWardenStatue, 32, 48, Anchor::ground, [](float x, float y) { return statue(x * 18 / 32, y * 36 / 48); }},
    };
    return defs;
}

}  // namespace

DecorAnchor decor_anchor(std::uint32_t id) {
    const auto& defs = decor_defs();
    // An id past the end throws instead of reading outside the table.
    if (id >= defs.size()) throw std::out_of_range("no decoration " + std::to_string(id));
    return defs[id].anchor;
}

// Both checks throw std::logic_error, so a table that does not match the ids stops the build of
// the sheets instead of giving a decoration the wrong picture.
DecorationSheet decoration_sheet() {
    const auto& defs = decor_defs();
    if (defs.size() != decor::kCount) throw std::logic_error("decorations: one picture per id");
    std::array<std::vector<Piece>, kWorldVariants> pieces;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        const DecorDef& d = defs[k];
        if (d.id != k) throw std::logic_error("decorations: pictures out of order");
        const WorldArt art = render_world(d.scene, d.width, d.height);
        // The offset of the picture's top left corner from the decoration's position. By default
        // the picture is centred sideways and hangs down from it. The division drops the fraction:
        // the 19 wide bush gets -9.
        int ax = -d.width / 2, ay = 0;
        switch (d.anchor) {
            // The bottom edge comes to lie on the position, so the 48 tall tree starts at -48.
            case Anchor::ground: ay = -d.height; break;
            case Anchor::hanging: break;
            case Anchor::wall: ay = -d.height / 2; break;
            case Anchor::corner: ax = 0; break;
        }
        // The variants share the low-resolution picture and differ only in the high-resolution
        // one, so the first is copied into each piece.
        for (int v = 0; v < kWorldVariants; ++v)
            pieces[static_cast<std::size_t>(v)].push_back(
                cropped(piece_at(Art{art.lo, art.hi[static_cast<std::size_t>(v)]}, ax, ay)));
    }
    DecorationSheet sheet;
    for (int v = 0; v < kWorldVariants; ++v) {
        Sheet packed = pack_sheet(pieces[static_cast<std::size_t>(v)], 192);
        // The low-resolution sheet and the frames are taken from the first variant and serve all
        // of them, so every variant has to crop and pack to the same layout. A crop that depended
        // on the variant's own pixels would make the frames point to the wrong places in the other
        // sheets.
        if (v == 0) {
            sheet.lo = std::move(packed.lo);
            sheet.frames = std::move(packed.frames);
        }
        sheet.hi[static_cast<std::size_t>(v)] = std::move(packed.hi);
    }
    return sheet;
}

}  // namespace stormrend_oathfall_pc::demo
