/*
 * Draws the frames of a floating caster and its spell effects in one of two looks. wisp_pieces()
 * walks the WispFrame values in order: those before kWfFxSpark get joint angles from pose_of() and
 * are drawn over the solved skeleton by caster(), the rest go to effect(). A look changes only
 * colours and horns, so both looks share their poses. Spark and bolt start from the staff tip of a
 * casting pose and follow when that pose is edited.
 */
#include "art/wisp.hpp"

#include <algorithm>
#include <cmath>

#include "art/effects.hpp"
#include "art/rig.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

struct Look {
    Ramp robe, trim, hands, orb, eyes;
    bool horns = false;
};

// Any value other than ember gets the storm colours, so a further look needs its own branch here.
Look look_of(WispLook l) {
    if (l == WispLook::ember) return {Ramp{kEmber0, 3}, Ramp{kGold1, 4}, Ramp{kStone2, 3}, kRampEmber, Ramp{kEmber3, 2}, true};
    return {Ramp{kNight1, 4}, Ramp{kStorm3, 3}, Ramp{kStone2, 3}, kRampBolt, Ramp{kBolt1, 2}, false};
}

const Body kWispBody{.hip_height = 20, .torso = 12, .head_r = 4.4f, .upper_arm = 7.5f, .forearm = 7.0f, .thigh = 8,
                     .shin = 8, .foot = 2, .shoulder_drop = 2};

constexpr float kStaffBack = 9, kStaffFront = 12;

// Centre of the orb, 1.5 past the end of the shaft and so 13.5 from the hand. caster() and
// effect() share it, which keeps effects attached to the drawn staff.
Vec staff_tip(const Joints& j) { return j.hand_f + j.grip_f * (kStaffFront + 1.5f); }

// Adds the parts from the far side to the near one: cloth, back arm, robe, hood, head, front arm,
// staff, front hand. A new part belongs at its depth in that order. Each returned Part is adjusted
// before the next is added, so no reference is held across another call.
Figure caster(const Pose& pose, const Look& look) {
    const Joints j = solve(kWispBody, pose);
    auto local = [&](Vec v) { return rotated(v, j.facing); };
    const float s = pose.sway;
    Figure f;

    // The wisp of cloth it floats on, trailing back to the ground.
    const Vec root = j.hip + local({0.0f, 6.0f});
    // The tip has a fixed y and is not rotated, so the cloth ends just above the anchor line
    // however the body leans or bobs. Sway 0.2 puts it 12 behind the hip, sway 1.0 puts it 16.
    const Vec tip{j.hip.x - 11.0f - 5.0f * s, -1.5f};
    const Vec mid = lerp(root, tip, 0.5f) + Vec{1.5f, 2.0f};
    f.chain({root, mid, lerp(mid, tip, 0.6f) + Vec{0, 0.8f}, tip}, 5.0f, 0.9f, look.robe);

    // Back sleeve: wide at the wrist.
    Part& bu = f.capsule(j.shoulder_b, j.elbow_b, 2.1f, 2.4f, look.robe);
    bu.light = 0.6f;
    Part& bf = f.capsule(j.elbow_b, j.hand_b, 2.4f, 3.2f, look.robe);
    bf.light = 0.6f;
    bf.band_from = 0.8f;
    bf.band_to = 1.0f;
    bf.band_ramp = look.trim;
    f.disc(j.hand_b + dir(pose.arm_back.lower) * 1.5f, 1.6f, look.hands).light = 0.7f;

    // Robe from the shoulders to a flared hem, trimmed.
    f.polygon({j.neck + local({-3.5f, 0.5f}), j.neck + local({3.2f, 0.5f}), j.hip + local({6.5f, 7.5f}),
               j.hip + local({2.5f, 9.5f}), j.hip + local({-3.0f, 9.0f}), j.hip + local({-7.0f - 2 * s, 7.0f})},
              look.robe);
    // Carries the same sway term as the rear hem corner above, so the trim stays on the robe's
    // edge; change both together.
    f.capsule(j.hip + local({-6.5f - 2 * s, 7.4f}), j.hip + local({6.2f, 7.8f}), 1.2f, 1.2f, look.trim);
    Part& sash = f.capsule(j.neck + local({1.5f, 1.5f}), j.hip + local({2.5f, 7.0f}), 1.1f, 1.1f, look.trim);
    sash.light = 0.8f;

    // Hood: a tall point behind, the face in shadow with two bright eyes.
    f.polygon({j.head + rotated({-2.0f, -3.8f}, j.head_angle), j.head + rotated({-5.5f - 2 * s, -9.0f + s}, j.head_angle),
               j.head + rotated({-4.5f, 1.5f}, j.head_angle)},
              look.robe);
    if (look.horns) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec base = j.head + rotated({side * 1.2f, -3.6f}, j.head_angle);
            f.chain({base, base + rotated({1.8f, -2.6f}, j.head_angle), base + rotated({1.0f, -5.6f}, j.head_angle)}, 1.5f,
                    0.7f, kRampBone);
        }
    }
    Part& head = f.disc(j.head, kWispBody.head_r, look.robe);
    // Captures copies, because the painter is stored in the returned figure and outlives j.
    head.painter = [c = j.head, angle = j.head_angle, look](const Part&, float x, float y, float) {
        // Moves the sample to the head's centre and undoes the tilt, so the limits below hold at
        // any head angle.
        const Vec l = rotated({x - c.x, y - c.y}, -angle);
        if (l.x < 0.4f || l.y < -2.4f) return Paint::none();
        // The eyes span x 2.4 to 3.8 and 0.9 to 2.1. A sample at (3, 0) is eye; one at (2.2, 0)
        // falls in the gap and turns black.
        if (std::abs(l.y + 0.3f) < 0.75f && (std::abs(l.x - 3.1f) < 0.7f || std::abs(l.x - 1.5f) < 0.6f))
            return Paint::along(look.eyes, 1.0f);
        return Paint::solid(kBlack);
    };

    // Front sleeve, the staff and its crown.
    f.capsule(j.shoulder_f, j.elbow_f, 2.2f, 2.5f, look.robe);
    Part& ff = f.capsule(j.elbow_f, j.hand_f, 2.5f, 3.3f, look.robe);
    ff.band_from = 0.8f;
    ff.band_to = 1.0f;
    ff.band_ramp = look.trim;
    f.capsule(j.hand_f - j.grip_f * kStaffBack, j.hand_f + j.grip_f * kStaffFront, 1.1f, 1.1f, kRampBronze);
    const Vec crown = staff_tip(j);
    const Vec perp{-j.grip_f.y, j.grip_f.x};
    // The crossbar sits 1.5 behind the crown, exactly at the shaft's end.
    f.capsule(crown - j.grip_f * 1.5f - perp * 2.3f, crown - j.grip_f * 1.5f + perp * 2.3f, 0.9f, 0.9f, look.trim);
    Part& orb = f.disc(crown, 2.1f, look.orb);
    orb.glow = true;
    orb.light = 0.8f;
    f.disc(j.hand_f + dir(pose.arm_front.lower) * 1.4f, 1.6f, look.hands);
    return f;
}

Pose caster_pose(float lean, Limb af, Limb ab, float grip, float y, float sway) {
    Pose p;
    p.lean = lean;
    p.arm_front = af;
    p.arm_back = ab;
    p.grip_front = grip;
    p.y = y;
    p.sway = sway;
    return p;
}

// caster_pose() does not set the head angle, so frames that tilt the head do it afterwards. Effect
// frames fall through to a default pose.
Pose pose_of(WispFrame f) {
    Pose p;
    switch (f) {
    case kWfIdle0: return caster_pose(2, {40, 120}, {20, 60}, 178, 0, 0.2f);
    case kWfIdle1: p = caster_pose(3, {38, 115}, {24, 66}, 176, -1.5f, 0.3f); return p;
    case kWfDrift0: case kWfDrift1: case kWfDrift2: case kWfDrift3: {
        // Relies on the four drift values being consecutive. kWfDrift3 gives k = 3: bob -0.5, sway
        // 0.99.
        const int k = static_cast<int>(f - kWfDrift0);
        const float bob[4] = {0, -1, -1.5f, -0.5f};
        return caster_pose(12, {50, 110}, {-20 - 5.0f * static_cast<float>(k % 2), 10}, 160, bob[k],
                           0.6f + 0.13f * static_cast<float>(k));
    }
    case kWfHurt: p = caster_pose(-16, {60, 100}, {-40, -20}, 200, 0, 0.1f); p.head = -20; return p;
    case kWfCast0: return caster_pose(-6, {170, 200}, {40, 80}, 225, -1, 0.3f);
    case kWfCast1: return caster_pose(16, {95, 95}, {-30, 0}, 100, 0, 0.6f);
    case kWfStorm0: p = caster_pose(-8, {165, 175}, {150, 170}, 180, -2, 0.2f); p.head = -20; return p;
    case kWfStorm1: return caster_pose(22, {80, 60}, {60, 80}, 60, 0, 0.7f);
    case kWfFall: return caster_pose(0, {150, 170}, {-150, -170}, 190, 0, 1.0f);
    case kWfDie0: p = caster_pose(-25, {80, 130}, {-70, -40}, 210, 0, 0.2f); p.head = -30; return p;
    case kWfDie1: p = caster_pose(40, {20, 10}, {10, 0}, 60, 4, 0.1f); p.head = 20; return p;
    case kWfFade: p = caster_pose(60, {10, 0}, {0, -10}, 40, 8, 0.0f); p.head = 30; return p;
    case kWfChannel0: p = caster_pose(0, {120, 140}, {110, 130}, 170, -2, 0.3f); p.head = -15; return p;
    case kWfChannel1: p = caster_pose(0, {128, 150}, {118, 140}, 175, -3, 0.4f); p.head = -18; return p;
    case kWfSpent: p = caster_pose(35, {10, 0}, {0, -10}, 125, 6, 0.0f); p.head = 20; return p;
    case kWfRise: return caster_pose(0, {10, 20}, {-10, 0}, 180, 10, 0.0f);
    default: break;
    }
    return p;
}

Piece effect(WispFrame f, const Look& look) {
    switch (f) {
    case kWfFxSpark: {
        // The spark leaps off the staff toward its mark, as far as the wisp's blows reach.
        const Vec tip = staff_tip(solve(kWispBody, pose_of(kWfCast1)));
        return spark_piece({tip.x + 8, tip.y + 4}, 8, 17, look.orb);
    }
    case kWfFxBolt: {
        const Vec from = staff_tip(solve(kWispBody, pose_of(kWfStorm1)));
        // The end point has a fixed y, so the bolt reaches down to just above the ground line
        // whatever the tip's height.
        return bolt_piece(from, {from.x + 14, -1}, 2.5f, 41, look.orb);
    }
    case kWfFxOrb: return glow_piece({2, -46}, 4.5f, look.orb);
    case kWfFxMist0: return smoke_piece({0, 0}, 18, 22, 12, look.robe);
    case kWfFxMist1: return smoke_piece({0, 0}, 14, 34, 19, look.robe);
    default: return Piece{};
    }
}

}  // namespace

std::vector<Piece> wisp_pieces(WispLook which) {
    const Look look = look_of(which);
    std::vector<Piece> out;
    for (std::uint32_t i = 0; i < kWispFrameCount; ++i) {
        const auto f = static_cast<WispFrame>(i);
        // Figure frames must stay before kWfFxSpark in the enum and effects after it. A piece's
        // index equals its frame value: 0 to 18 are figures, 19 to 23 effects.
        if (f >= kWfFxSpark) out.push_back(effect(f, look));
        else out.push_back(caster(pose_of(f), look).piece());
    }
    return out;
}

}  // namespace stormrend_oathfall_pc::demo
