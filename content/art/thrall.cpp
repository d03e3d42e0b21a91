/*
 * Builds the complete list of pictures for one look of a hunched, hooded husk with a bladed
 * weapon. For each frame number, pose_of gives the limb angles, mostly set on the ground by
 * on_ground, and husk solves them and stacks the parts from back to front before the figure is
 * rendered. Frames from kTfFxSwing on skip the skeleton and come from effect. The look supplies
 * the colours, weapon, mask and hunch, and the one body is shared by posing and drawing, so the
 * feet that on_ground measures are the feet that husk draws.
 */
#include "art/thrall.hpp"

#include <algorithm>
#include <cmath>

#include "art/effects.hpp"
#include "art/rig.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

struct Look {
    Ramp skin, cloak, rags, wrap, blade;
    Ramp eyes;
    bool mask = false;     // bone mask with horns instead of a shadowed face
    bool glaive = false;   // a long glaive instead of the sickle
    // Only the idle, walking and pointing poses read this; the others carry a fixed lean.
    float hunch = 22;      // how far the husk bends forward
};

// The values fill Look by position, so a field added or moved there must be matched in both lists.
Look look_of(ThrallLook l) {
    if (l == ThrallLook::ash)
        return {Ramp{kStone1, 4}, Ramp{kCrimson0, 2}, Ramp{kEmber0, 3}, kRampBronze, Ramp{kStorm2, 4}, kRampEmber, true, true, 12};
    return {Ramp{kStone1, 4}, kRampMoss, Ramp{kMoss0, 3}, kRampBronze, Ramp{kStorm1, 4}, kRampEmber, false, false, 22};
}

const Body kThrallBody{.hip_height = 19, .torso = 12, .head_r = 4.2f, .upper_arm = 8.5f, .forearm = 8.5f, .thigh = 9.5f,
                       .shin = 9.0f, .foot = 3.0f, .shoulder_drop = 2};

// `g` must be a unit vector, as the lengths here are pixels along it. The glaive's shaft runs from
// 7 behind the hand to 12 ahead, and its blade tip reaches 21.
void weapon(Figure& f, const Look& look, Vec hand, Vec g) {
    const Vec perp{-g.y, g.x};
    if (look.glaive) {
        f.capsule(hand - g * 7.0f, hand + g * 12.0f, 1.1f, 1.1f, look.wrap);
        const Vec base = hand + g * 12.0f;
        Part& b = f.polygon({base - perp * 1.8f, base + perp * 2.6f + g * 3.0f, base + g * 9.0f, base - perp * 1.2f + g * 3.0f},
                            look.blade);
        b.dark = 0.3f;
        return;
    }
    f.capsule(hand - g * 2.0f, hand + g * 6.0f, 1.1f, 1.1f, look.wrap);
    // The hooked blade curls forward from the end of the haft.
    std::vector<Vec> hook{hand + g * 5.5f};
    // The direction turns before each step, so the four segments lie 38, 76, 114 and 152 degrees
    // round from the haft. The hook starts at 5.5, short of the haft's end at 6, so the two
    // overlap without a gap.
    Vec d = g;
    for (int k = 0; k < 4; ++k) {
        d = rotated(d, -38.0f);
        hook.push_back(hook.back() + d * 2.6f);
    }
    f.chain(hook, 1.7f, 0.9f, look.blade);
}

// The order of the calls is the depth order, so moving one changes what covers what. Offsets given
// through `local` are written for an upright torso and turned by its lean and spin.
Figure husk(const Pose& pose, const Look& look) {
    const Joints j = solve(kThrallBody, pose);
    auto local = [&](Vec v) { return rotated(v, j.facing); };
    Figure f;

    // Tattered cloak down the back to the knees.
    const float s = pose.sway;
    // Sway pushes the hem back and partly up: at 0.4 the outer corner goes from (-6.5, 9.5) to
    // (-7.7, 9.1).
    f.polygon({j.neck + local({-1.0f, -0.5f}), j.neck + local({-5.5f, 2.5f}), j.hip + local({-6.5f - 3 * s, 9.5f - s}),
               j.hip + local({-4.0f - 2 * s, 12.0f}), j.hip + local({-2.5f - s, 9.5f}), j.hip + local({-0.5f, 12.0f}),
               j.hip + local({1.5f, 8.5f}), j.hip + local({2.5f, 2.0f})},
              look.rags);

    // Back arm and leg: bony grey limbs, the shins wrapped.
    Part& ua = f.capsule(j.shoulder_b, j.elbow_b, 1.9f, 1.6f, look.skin);
    // Less light than the default 0.95 sinks the far limbs behind the near ones. Each reference is
    // used before the next part is added, which may move the stored parts.
    ua.light = 0.6f;
    Part& fa = f.capsule(j.elbow_b, j.hand_b, 1.6f, 1.5f, look.skin);
    fa.light = 0.6f;
    Part& claw = f.disc(j.hand_b, 1.9f, look.skin);
    claw.light = 0.6f;
    Part& th = f.capsule(j.hip_b, j.knee_b, 2.2f, 1.8f, look.skin);
    th.light = 0.55f;
    Part& sh = f.capsule(j.knee_b, j.ankle_b, 1.8f, 1.6f, look.skin);
    sh.light = 0.55f;
    sh.band_from = 0.2f;
    sh.band_to = 0.8f;
    sh.band_ramp = look.rags;
    Part& ft = f.capsule(j.ankle_b, j.toe_b, 1.5f, 1.1f, look.skin);
    ft.light = 0.55f;

    // Body: rags belted with rope.
    Part& torso = f.capsule(j.hip, j.neck, 3.6f, 4.6f, look.cloak);
    // Measured from the hip, where this capsule starts: on a torso of 12 the belt lies about 1.4
    // to 2.9 pixels up.
    torso.band_from = 0.12f;
    torso.band_to = 0.24f;
    torso.band_ramp = look.wrap;

    // Front leg.
    f.capsule(j.hip_f, j.knee_f, 2.3f, 1.9f, look.skin);
    Part& shin = f.capsule(j.knee_f, j.ankle_f, 1.9f, 1.6f, look.skin);
    shin.band_from = 0.2f;
    shin.band_to = 0.8f;
    shin.band_ramp = look.rags;
    f.capsule(j.ankle_f, j.toe_f, 1.6f, 1.2f, look.skin);

    // The hood's peak falls back behind the head.
    f.polygon({j.head + rotated({-1.5f, -4.2f}, j.head_angle), j.head + rotated({-7.5f - 2 * s, 0.5f - s}, j.head_angle),
               j.head + rotated({-2.5f, 3.0f}, j.head_angle)},
              look.cloak);
    // Added before the head, so the disc hides the roots of the horns.
    if (look.mask) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec root = j.head + rotated({0.5f + side * 1.5f, -3.2f}, j.head_angle);
            f.chain({root, root + rotated({-1.5f, -2.5f}, j.head_angle), root + rotated({-4.0f, -3.5f}, j.head_angle)}, 1.7f,
                    1.0f, kRampBone);
        }
    }
    Part& head = f.disc(j.head, kThrallBody.head_r, look.cloak);
    // Captures copies because the painter runs when the figure is rendered, after this function
    // and its joints are gone.
    head.painter = [c = j.head, angle = j.head_angle, look](const Part&, float x, float y, float shade) {
        // Undoes the head's angle, so the face tests below work in an upright head with +x
        // forward.
        const Vec l = rotated({x - c.x, y - c.y}, -angle);
        const bool face = l.x > 0.6f && l.y > -2.2f;
        // Outside the face opening the transparent answer lets the hood keep its normal cloak
        // shading.
        if (!face) return Paint::none();
        const bool eye = std::abs(l.y + 0.2f) < 0.8f && (std::abs(l.x - 3.0f) < 0.7f || std::abs(l.x - 1.6f) < 0.6f);
        if (look.mask) {
            if (eye) return Paint::solid(kInk);
            return Paint::along(kRampBone, 0.2f + 0.8f * shade);
        }
        // Stays between 0.85 and 1 on the ramp, so the eyes remain bright on the unlit side.
        if (eye) return Paint::along(look.eyes, 0.85f + 0.15f * shade);
        return Paint::solid(kBlack);
    };

    // Front arm and the weapon.
    f.capsule(j.shoulder_f, j.elbow_f, 2.2f, 1.7f, look.skin);
    f.capsule(j.elbow_f, j.hand_f, 1.7f, 1.5f, look.skin);
    // Drawn between forearm and hand, so the fist closes over the haft.
    weapon(f, look, j.hand_f, j.grip_f);
    f.disc(j.hand_f, 1.9f, look.skin);
    return f;
}

// Leaves position, head tilt, spin and sway at their defaults for the caller to set.
Pose husk_pose(float lean, Limb af, Limb ab, Limb lf, Limb lb, float grip) {
    Pose p;
    p.lean = lean;
    p.arm_front = af;
    p.arm_back = ab;
    p.leg_front = lf;
    p.leg_back = lb;
    p.grip_front = grip;
    return p;
}

Pose on_ground(Pose p) {
    const Joints j = solve(kThrallBody, p);
    float low = -1e9f;
    for (const auto& [v, r] : {std::pair{j.ankle_f, 1.6f}, {j.ankle_b, 1.6f}, {j.toe_f, 1.2f}, {j.toe_b, 1.1f},
                               {j.knee_f, 1.9f}, {j.knee_b, 1.8f}, {j.hip, 3.6f}, {j.head, kThrallBody.head_r}})
        low = std::max(low, v.y + r);
    p.y -= low;
    return p;
}

// Head tilt and sway are added after `stand`, so they play no part in the grounding.
Pose pose_of(ThrallFrame f, float hunch) {
    auto stand = [&](float lean, Limb af, Limb ab, Limb lf, Limb lb, float grip) {
        return on_ground(husk_pose(lean, af, ab, lf, lb, grip));
    };
    Pose p;
    switch (f) {
    case kTfIdle0: p = stand(hunch, {12, 45}, {10, 35}, {22, -2}, {-10, -22}, 205); p.head = -14; return p;
    case kTfIdle1: p = stand(hunch + 3, {10, 40}, {8, 30}, {22, -4}, {-10, -24}, 200); p.head = -10; return p;
    case kTfWalk0: case kTfWalk1: case kTfWalk2: case kTfWalk3:
    case kTfWalk4: case kTfWalk5: case kTfWalk6: case kTfWalk7: {
        // One leg's angles over a full stride. The back leg reads the same table four steps later,
        // half a cycle: at k = 2 the front leg has {4, -10} and the back leg {14, -34}.
        static constexpr Limb kStride[8] = {{28, 6}, {18, 0}, {4, -10}, {-10, -22}, {-20, -36}, {-6, -60}, {14, -34}, {30, -8}};
        // Needs the eight walking frames to be numbered in a row.
        const int k = static_cast<int>(f - kTfWalk0);
        // One full sine wave over the eight frames, moving the arms in opposition: at k = 2 swing
        // is 1, so the upper arms stand at 6 in front and 26 behind.
        const float swing = std::sin(static_cast<float>(k) * 3.14159265f / 4.0f);
        p = stand(hunch + 4, {14 - 8 * swing, 45}, {10 + 16 * swing, 35}, kStride[k], kStride[(k + 4) % 8], 205);
        p.head = -14;
        p.sway = 0.4f;
        return p;
    }
    case kTfHurt: p = stand(-6, {60, 110}, {-40, 0}, {25, 10}, {-12, -10}, 160); p.head = -25; return p;
    case kTfStagger: p = stand(40, {40, 20}, {20, 10}, {60, -20}, {-10, -60}, 100); p.head = -20; return p;
    case kTfSwing0: p = stand(10, {-70, -30}, {40, 70}, {20, 0}, {-14, -20}, -100); p.head = -10; return p;
    case kTfSwing1: p = stand(32, {92, 105}, {-20, 10}, {42, 10}, {-28, -30}, 125); p.head = -20; return p;
    case kTfSwing2: p = stand(26, {60, 35}, {-10, 20}, {36, 6}, {-24, -26}, 40); p.head = -16; return p;
    case kTfChop0: p = stand(-2, {172, 195}, {60, 90}, {20, 0}, {-16, -20}, 230); p.head = -25; return p;
    case kTfChop1: p = stand(40, {70, 35}, {30, 20}, {46, 6}, {-28, -34}, 15); p.head = -10; return p;
    // Not set on the ground, so the hip stays at standing height whatever the legs do.
    case kTfFall: p = husk_pose(0, {150, 170}, {-150, -170}, {20, -10}, {-20, -40}, 170); p.sway = 1; return p;
    case kTfDie0: p = stand(-28, {80, 130}, {-70, -40}, {25, 10}, {-10, -10}, 170); p.head = -30; return p;
    case kTfDie1: p = stand(30, {40, 10}, {20, 0}, {80, -10}, {10, -90}, 60); p.head = 20; return p;
    // The spin has to be set before grounding, because lying on its back the figure rests on other
    // joints than its feet.
    case kTfDie2: p = husk_pose(0, {160, 170}, {150, 170}, {10, 0}, {-5, -10}, 190); p.spin = -88; return on_ground(p);
    case kTfEmerge: p = stand(60, {40, 0}, {30, -10}, {80, -30}, {20, -95}, 80); p.head = -20; return p;
    case kTfTaunt: p = stand(4, {160, 178}, {-40, 0}, {24, 0}, {-16, -14}, 195); p.head = -30; return p;
    case kTfBow: p = stand(62, {10, 5}, {0, -5}, {24, -4}, {-16, -24}, 120); p.head = 15; return p;
    case kTfCackle: p = stand(16, {40, 110}, {30, 100}, {20, 0}, {-12, -20}, 160); p.head = -35; return p;
    case kTfPoint: p = stand(hunch, {20, 60}, {92, 92}, {22, -2}, {-10, -22}, 140); p.head = -12; return p;
    case kTfLook: p = stand(8, {25, 70}, {5, 30}, {18, 0}, {-12, -18}, 150); p.head = -30; return p;
    case kTfKneel: p = stand(30, {30, 0}, {40, 10}, {80, -5}, {5, -92}, 80); p.head = 10; return p;
    case kTfLunge: p = stand(42, {100, 100}, {-30, -10}, {60, 10}, {-40, -40}, 100); p.head = -20; return p;
    case kTfCrouch: p = stand(45, {30, 60}, {10, 40}, {75, -25}, {5, -80}, 130); p.head = -25; return p;
    default: break;
    }
    return p;
}

// A frame without a case still gets an empty piece, which keeps the numbering of the list intact.
Piece effect(ThrallFrame f, const Look& look) {
    switch (f) {
    case kTfFxSwing: return arc_piece({10, -24}, 25, 210, 110, 5, kRampBone, look.cloak);
    case kTfFxChop: return arc_piece({10, -26}, 25, 190, 60, 6, kRampBone, look.cloak);
    case kTfFxDust: return dust_piece({0, 0}, 18, 4);
    case kTfFxMist0: return smoke_piece({0, 0}, 20, 18, 3, Ramp{kNight0, 5});
    case kTfFxMist1: return smoke_piece({0, 0}, 22, 32, 8, Ramp{kNight0, 5});
    default: return Piece{};
    }
}

}  // namespace

// A frame's number is its index in the result, so each pass adds exactly one piece. The comparison
// below needs all effect frames to be numbered after the body frames.
std::vector<Piece> thrall_pieces(ThrallLook which) {
    const Look look = look_of(which);
    std::vector<Piece> out;
    for (std::uint32_t i = 0; i < kThrallFrameCount; ++i) {
        const auto f = static_cast<ThrallFrame>(i);
        if (f >= kTfFxSwing) out.push_back(effect(f, look));
        else out.push_back(husk(pose_of(f, look.hunch), look).piece());
    }
    return out;
}

}  // namespace stormrend_oathfall_pc::demo
