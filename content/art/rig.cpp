/*
 * Turns a pose into joint positions and a stack of capsules and polygons into a picture. Calling
 * code passes angles through solve, then adds parts at the joints it gets back, from the back to
 * the front. Each add, turn or move refreshes the part's bounding box, which both paint and piece
 * rely on. piece sizes the canvas from those boxes and has paint choose the colour of each sample,
 * using the distance function for coverage and shade_of for the lighting.
 */
#include "art/rig.hpp"

#include <algorithm>
#include <cmath>

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr float kRadians = 3.14159265f / 180.0f;

// Light from the upper left and from the viewer.
constexpr float kLightX = -0.45f, kLightY = -0.58f, kLightZ = 0.68f;

// Must run again after any change to a part's geometry, since paint skips points outside the box.
// A capsule takes its larger radius at both ends, so the box may be loose but never cuts the
// shape. A polygon without corners keeps the inverted limits, so paint passes over it.
void bound(Part& p) {
    if (p.shape == Part::Shape::capsule) {
        const float r = std::max(p.ra, p.rb);
        p.x0 = std::min(p.a.x, p.b.x) - r;
        p.x1 = std::max(p.a.x, p.b.x) + r;
        p.y0 = std::min(p.a.y, p.b.y) - r;
        p.y1 = std::max(p.a.y, p.b.y) + r;
        return;
    }
    p.x0 = p.y0 = 1e9f;
    p.x1 = p.y1 = -1e9f;
    for (const auto& v : p.poly) {
        p.x0 = std::min(p.x0, v.x);
        p.x1 = std::max(p.x1, v.x);
        p.y0 = std::min(p.y0, v.y);
        p.y1 = std::max(p.y1, v.y);
    }
}

float shade_of(const Part& p, float x, float y, float along) {
    if (p.shape == Part::Shape::polygon) {
        // Cloth and plates: lighter at the top, a lit rim on the upper-left edges.
        const float v = p.y1 > p.y0 ? (y - p.y0) / (p.y1 - p.y0) : 0.5f;
        const float rim = p.distance(x + 1.2f, y + 1.5f) > -0.2f ? 0.25f : 0.0f;
        return clamp01(0.75f - 0.45f * v + rim);
    }
    const Vec c = lerp(p.a, p.b, along);
    // The floor of 0.3 keeps the divisions below finite when a part tapers to nothing.
    const float r = std::max(p.ra + (p.rb - p.ra) * along, 0.3f);
    float nx = (x - c.x) / r, ny = (y - c.y) / r;
    const float len2 = nx * nx + ny * ny;
    // A point beyond the radius is pulled back to the rim, so the root below never sees a negative
    // height.
    if (len2 > 1) {
        const float len = std::sqrt(len2);
        nx /= len;
        ny /= len;
    }
    // Height of a unit sphere over the point, which completes the surface normal. On the axis the
    // normal faces the viewer and the shade is kLightZ, 0.68; towards the upper left it climbs to
    // about 1.
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    return clamp01(nx * kLightX + ny * kLightY + nz * kLightZ);
}

}  // namespace

Vec dir(float degrees) { return {std::sin(degrees * kRadians), std::cos(degrees * kRadians)}; }

Vec lerp(Vec a, Vec b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Turning dir(a) by d gives dir(a - d), because y points down: straight up, dir(180), turned by 90
// becomes dir(90), forward.
Vec rotated(Vec v, float degrees) {
    const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Negative inside, positive outside. For a capsule it is the distance to the nearest axis point
// less the radius interpolated there, and `along` receives that axis position from 0 to 1.
float Part::distance(float x, float y, float* along) const {
    if (shape == Shape::capsule) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        // A disc has both ends in one place, so its axis length is zero and t stays 0.
        float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        if (along) *along = t;
        const float px = a.x + t * dx - x, py = a.y + t * dy - y;
        return std::sqrt(px * px + py * py) - (ra + (rb - ra) * t);
    }
    if (along) *along = 0;
    float best = 1e9f;
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec p = poly[i], q = poly[j];
        // Even-odd test: each edge crossed to the right of the point flips the result, so corners
        // may run either way round. The first condition rules out level edges before the division.
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
        best = std::min(best, segment_distance(p, q, x, y));
    }
    return in ? -best : best;
}

// The returned reference points into the parts vector and may dangle once another part is added,
// so set its extra fields straight away. Changing its geometry through the reference leaves the
// bounds stale.
Part& Figure::capsule(Vec a, Vec b, float ra, float rb, Ramp ramp) {
    Part p;
    p.a = a;
    p.b = b;
    p.ra = ra;
    p.rb = rb;
    p.ramp = ramp;
    bound(p);
    parts_.push_back(std::move(p));
    return parts_.back();
}

Part& Figure::polygon(std::vector<Vec> corners, Ramp ramp) {
    Part p;
    p.shape = Part::Shape::polygon;
    p.poly = std::move(corners);
    p.ramp = ramp;
    bound(p);
    parts_.push_back(std::move(p));
    return parts_.back();
}

void Figure::chain(const std::vector<Vec>& points, float r0, float r1, Ramp ramp) {
    if (points.size() < 2) return;
    const float steps = static_cast<float>(points.size() - 1);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Neighbouring capsules share the radius at their common point, so no step shows. Three
        // points from 1.7 to 1 give 1.7 to 1.35, then 1.35 to 1.
        const float ta = static_cast<float>(i - 1) / steps, tb = static_cast<float>(i) / steps;
        capsule(points[i - 1], points[i], r0 + (r1 - r0) * ta, r0 + (r1 - r0) * tb, ramp);
    }
}

void Figure::rotate(Vec pivot, float degrees) {
    if (degrees == 0) return;
    auto turn = [&](Vec& v) { v = pivot + rotated(v - pivot, degrees); };
    for (auto& p : parts_) {
        turn(p.a);
        turn(p.b);
        for (auto& v : p.poly) turn(v);
        bound(p);
    }
}

void Figure::shift(Vec by) {
    for (auto& p : parts_) {
        p.a = p.a + by;
        p.b = p.b + by;
        for (auto& v : p.poly) v = v + by;
        bound(p);
    }
}

// Walks from the front part to the back. The first part that covers the point gives the colour,
// while the deepest cover by any solid part visited tells the figure's outline from an inner seam.
Paint Figure::paint(float x, float y) const {
    float solid_min = 1e9f;  // nearest-inside distance over the parts that take an outline
    const Part* top = nullptr;
    float top_d = 0, top_along = 0;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        const Part& p = *it;
        if (x < p.x0 || x > p.x1 || y < p.y0 || y > p.y1) continue;
        float along = 0;
        const float d = p.distance(x, y, &along);
        if (!p.glow) solid_min = std::min(solid_min, d);
        if (!top && d <= 0) {
            top = &p;
            top_d = d;
            top_along = along;
            // A glowing part takes no outline, and a solid one covering by a full pixel already
            // rules it out, so the parts behind can't change the result.
            if (p.glow || d <= -1) break;
        }
    }
    if (!top) return Paint::none();
    if (top->glow) {
        if (top->painter) {
            const Paint custom = top->painter(*top, x, y, 1.0f);
            if (!custom.transparent()) return custom;
        }
        return Paint::along(top->ramp, clamp01(top->light));
    }
    // Ink appears only where no solid part reaches a pixel deep. An arm's edge at -0.5 over a
    // torso at -3 gives -3, so it gets the seam below instead.
    if (solid_min > -1) return Paint::solid(kInk);
    // The default band limits of 2 lie beyond the axis range of 0 to 1, so a part has no band
    // until they are set.
    const bool band = top->shape == Part::Shape::capsule && top_along >= top->band_from && top_along <= top->band_to;
    const Ramp ramp = band ? top->band_ramp : top->ramp;
    if (top_d > -0.9f) return Paint::solid(ramp.at(0));
    const float shade = shade_of(*top, x, y, top_along);
    // Runs after outline and seam, so a painter can't overwrite them; a transparent answer falls
    // back to the ramp.
    if (top->painter) {
        const Paint custom = top->painter(*top, x, y, shade);
        if (!custom.transparent()) return custom;
    }
    return Paint::along(ramp, top->dark + (top->light - top->dark) * shade);
}

// Works outward from the hip, each joint hanging on the one before. Limb angles are absolute, so a
// change of lean moves the shoulders but doesn't turn the arms.
Joints solve(const Body& b, const Pose& p) {
    Joints j;
    j.hip = Vec{p.x, p.y - b.hip_height};
    j.neck = j.hip + dir(180 - p.lean) * b.torso;
    j.head = j.neck + dir(180 - p.lean - p.head) * (b.head_r + 1);
    const Vec down_torso = dir(-p.lean) * b.shoulder_drop;
    j.shoulder_f = j.neck + down_torso + Vec{0.6f, 0};
    j.shoulder_b = j.neck + down_torso + Vec{-0.6f, 0};
    j.elbow_f = j.shoulder_f + dir(p.arm_front.upper) * b.upper_arm;
    j.hand_f = j.elbow_f + dir(p.arm_front.lower) * b.forearm;
    j.elbow_b = j.shoulder_b + dir(p.arm_back.upper) * b.upper_arm;
    j.hand_b = j.elbow_b + dir(p.arm_back.lower) * b.forearm;
    j.grip_f = dir(p.grip_front);
    j.grip_b = dir(p.grip_back);
    j.hip_f = j.hip + Vec{1, 0};
    j.hip_b = j.hip + Vec{-1, 0};
    j.knee_f = j.hip_f + dir(p.leg_front.upper) * b.thigh;
    j.ankle_f = j.knee_f + dir(p.leg_front.lower) * b.shin;
    // The foot stands at a right angle to the shin, so a vertical shin points the toe forward.
    j.toe_f = j.ankle_f + dir(p.leg_front.lower + 90) * b.foot;
    j.knee_b = j.hip_b + dir(p.leg_back.upper) * b.thigh;
    j.ankle_b = j.knee_b + dir(p.leg_back.lower) * b.shin;
    j.toe_b = j.ankle_b + dir(p.leg_back.lower + 90) * b.foot;
    j.facing = p.lean + p.spin;
    j.head_angle = p.lean + p.head + p.spin;
    j.pivot = j.hip + Vec{0, -6};
    // The spin comes last, on finished joints. Grips are directions, so they turn without the
    // pivot.
    if (p.spin != 0) {
        Vec* points[] = {&j.hip,     &j.neck,    &j.head,    &j.shoulder_f, &j.elbow_f, &j.hand_f,
                         &j.shoulder_b, &j.elbow_b, &j.hand_b, &j.hip_f,     &j.knee_f,  &j.ankle_f,
                         &j.toe_f,   &j.hip_b,   &j.knee_b,  &j.ankle_b,    &j.toe_b};
        for (Vec* v : points) *v = j.pivot + rotated(*v - j.pivot, p.spin);
        j.grip_f = rotated(j.grip_f, p.spin);
        j.grip_b = rotated(j.grip_b, p.spin);
    }
    return j;
}

Piece Figure::piece(const PaletteArray& pal) const {
    if (parts_.empty()) return Piece{};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : parts_) {
        x0 = std::min(x0, p.x0);
        y0 = std::min(y0, p.y0);
        x1 = std::max(x1, p.x1);
        y1 = std::max(y1, p.y1);
    }
    // Leaves a margin around the bounds for cropped to trim. Bounds from -7.3 to 5.2 give an
    // origin of -9 and a width of 17.
    const int ox = static_cast<int>(std::floor(x0)) - 1, oy = static_cast<int>(std::floor(y0)) - 1;
    const int w = static_cast<int>(std::ceil(x1)) - ox + 2, h = static_cast<int>(std::ceil(y1)) - oy + 2;
    const auto fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    const Scene scene = [this, fx, fy](float x, float y) { return paint(x + fx, y + fy); };
    return cropped(piece_at(render(scene, w, h, pal), ox, oy));
}

}  // namespace stormrend_oathfall_pc::demo
