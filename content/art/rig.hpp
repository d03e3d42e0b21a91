// Figures drawn from a skeleton. A pose is a handful of limb angles; the creature's own code
// turns the solved joints into parts (tapered capsules and polygons), and the parts are shaded
// like rounded carvings lit from the upper left, with an ink outline around the whole figure
// and a darker seam wherever a part passes in front of another. The parts are sampled once per
// game pixel for the phone frame and sixteen times as densely for the HD frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/paint.hpp"
#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// Direction by angle in degrees: 0 straight down, 90 forward (the way the figure faces, +x),
// 180 straight up, -90 backward.
Vec dir(float degrees);
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
Vec lerp(Vec a, Vec b, float t);
// `v` turned by `degrees` the way a forward roll turns the figure (clockwise on screen).
Vec rotated(Vec v, float degrees);

struct Part;
// Paints a point of a part by hand (faces, runes); `shade` is the lighting from 0 to 1.
using PartPainter = std::function<Paint(const Part& part, float x, float y, float shade)>;

struct Part {
    enum class Shape : std::uint8_t { capsule, polygon };
    Shape shape = Shape::capsule;
    Vec a, b;                  // capsule axis
    float ra = 1, rb = 1;      // radius at a and at b
    std::vector<Vec> poly;     // polygon corners
    Ramp ramp = kRampStone;
    float dark = 0.1f, light = 0.95f;  // shading range on the ramp
    // A band across the capsule (axis position t from a to b) in another ramp: belts, cuffs.
    float band_from = 2, band_to = 2;
    Ramp band_ramp = kRampBronze;
    bool glow = false;         // lit from within: no shading, no seam, no outline of its own
    PartPainter painter;       // optional
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds (filled in by the figure)

    float distance(float x, float y, float* along = nullptr) const;
};

// The parts of one picture, added from the back to the front.
class Figure {
public:
    Part& capsule(Vec a, Vec b, float ra, float rb, Ramp ramp);
    Part& disc(Vec c, float r, Ramp ramp) { return capsule(c, c, r, r, ramp); }
    Part& polygon(std::vector<Vec> corners, Ramp ramp);
    // A chain of capsules through the points, the radius running from r0 to r1.
    void chain(const std::vector<Vec>& points, float r0, float r1, Ramp ramp);

    // Turns every part about `pivot` (a forward roll for positive degrees).
    void rotate(Vec pivot, float degrees);
    // Moves every part.
    void shift(Vec by);

    bool empty() const { return parts_.empty(); }
    // The picture, anchored so that point (0, 0) of the figure's space is the sprite position,
    // trimmed to its pixels. `pal` colours the HD picture for a palette variant.
    Piece piece(const PaletteArray& pal = palette()) const;
    // The colour choice at a point (for scenes that mix a figure with other shapes).
    Paint paint(float x, float y) const;

private:
    std::vector<Part> parts_;  // back to front
};

// A two-legged skeleton seen from the side, facing +x. Angles are absolute, in degrees, as
// for dir(): a limb hanging straight down is 0, one held straight forward 90.
struct Limb {
    float upper = 0, lower = 0;
};

struct Pose {
    float x = 0, y = 0;     // hip moved from where it stands (pixels, y down)
    float lean = 0;         // torso: 0 upright, positive bent forward
    float head = 0;         // head tilt added to the lean (positive: looking down)
    Limb arm_front{15, 60}, arm_back{-10, 25};
    Limb leg_front{8, 0}, leg_back{-6, -2};
    float grip_front = 130, grip_back = 150;  // what each hand holds points this way
    float spin = 0;         // the whole figure rolled forward about its middle
    float sway = 0;         // cloth and hair thrown back (0 still, 1 flying)
};

struct Body {
    float hip_height = 21;  // hip above the feet when standing straight
    float torso = 13;       // hip to neck
    float head_r = 4.6f;    // head radius, its centre head_r + 1 above the neck
    float upper_arm = 8, forearm = 7.5f;
    float thigh = 10, shin = 9.5f;
    float foot = 3.5f;
    float shoulder_drop = 2;  // shoulders below the neck
};

struct Joints {
    Vec hip, neck, head;
    Vec shoulder_f, elbow_f, hand_f, grip_f;  // grip: unit vector the front hand's weapon points along
    Vec shoulder_b, elbow_b, hand_b, grip_b;
    Vec hip_f, knee_f, ankle_f, toe_f;
    Vec hip_b, knee_b, ankle_b, toe_b;
    float facing = 0;  // the torso's angle (lean plus spin), for parts that follow it
    float head_angle = 0;
    Vec pivot;         // where the spin turned the figure
};

// Joint positions of a pose, the feet standing at (0, 0). The spin turns every joint about the
// middle of the body.
Joints solve(const Body& body, const Pose& pose);

}  // namespace stormrend_oathfall_pc::demo
