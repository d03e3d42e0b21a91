/*
 * Draws the player's animation frames, one Piece for each PlayerFrame in enum order. For a body
 * frame, pose_of gives the angles and offsets, gear_of gives what is carried, and warden solves
 * the joints and stacks the parts from back to front. Frames from kPfFxSlashFlat on skip all that
 * and come from effect, which calls the drawing functions of the effects. Poses made with stand
 * are moved onto the ground line, y = 0, while climbing, hanging and airborne poses place
 * themselves by hand. Angles count as in dir(): 0 is down, 90 forward and 180 up.
 */
#include "art/player.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/effects.hpp"
#include "art/rig.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// blades puts one in each hand, hammer uses the front hand alone, and sheathed leaves the hands
// empty and shows two hilts behind the shoulder.
enum class Gear { blades, hammer, sheathed };

// The warden's colours.
constexpr Ramp kSkin{kBone0, 2};
constexpr Ramp kHair{kStorm2, 3};
constexpr Ramp kTunic = kRampStorm;
constexpr Ramp kCloth{kNight1, 5};
constexpr Ramp kLeather = kRampBronze;
constexpr Ramp kScarf = kRampRune;
constexpr Ramp kSteel{kStorm3, 3};
constexpr Ramp kTrim{kGold0, 3};

// Shared by warden and grounded, so the joints measured for the ground line are the ones that get
// drawn.
const Body kBody{};

// Dims a part in place and hands back the same reference, so a call can wrap the one that adds the
// part. The default lowers light by 0.25 and dark by 0.075; dark stops at 0, light has no floor.
// The limbs on the far side use it to read as behind the body.
Part& darker(Part& p, float by = 0.25f) {
    p.light -= by;
    p.dark = std::max(0.0f, p.dark - by * 0.3f);
    return p;
}

// g is the direction of the weapon and should have length 1, since the numbers here are pixels
// along it. With a length of 12 the edge runs from 2 to 14 beyond the hand.
void blade(Figure& f, Vec hand, Vec g, float length, bool back) {
    const Vec perp{-g.y, g.x};
    Part& edge = f.capsule(hand + g * 2.0f, hand + g * (2.0f + length), 1.55f, 1.05f, kSteel);
    edge.dark = 0.3f;
    if (back) darker(edge, 0.15f);
    // The handle runs through the fist, from 2.4 behind the hand to 1.2 ahead of it.
    f.capsule(hand - g * 2.4f, hand + g * 1.2f, 1.1f, 1.1f, kLeather);
    // The guard comes last so that it covers the joint between handle and edge.
    f.capsule(hand + g * 1.7f - perp * 2.4f, hand + g * 1.7f + perp * 2.4f, 1.2f, 1.2f, kTrim);
}

// With the hand at (0, 0) and g = (0, 1), the shaft runs from y = -4 to 10 and the head spans x
// from -5 to 5 and y from 6.8 to 13.2.
void hammer(Figure& f, Vec hand, Vec g) {
    const Vec perp{-g.y, g.x};
    f.capsule(hand - g * 4.0f, hand + g * 10.0f, 1.35f, 1.35f, kLeather);
    const Vec c = hand + g * 10.0f;
    Part& head = f.polygon({c - perp * 5.0f - g * 3.2f, c + perp * 5.0f - g * 3.2f, c + perp * 5.0f + g * 3.2f,
                            c - perp * 5.0f + g * 3.2f},
                           kRampStone);
    head.dark = 0.15f;
    // Added after the head, on the same centre c, so that it lies on top of the stone.
    Part& rune = f.capsule(c - perp * 3.2f, c + perp * 3.2f, 0.75f, 0.75f, kRampRune);
    rune.glow = true;
    rune.light = 0.85f;
}

// The figure of a pose: parts from the back to the front.
Figure warden(const Pose& pose, Gear gear) {
    // Each Part& that f returns below is finished before the next part is added. Keep to that
    // order unless Figure is known to hold its parts at fixed addresses.
    const Joints j = solve(kBody, pose);
    // Turns an offset given for an upright body by the facing of the solved pose, so that clothing
    // and hilts stay attached when the body leans or spins.
    auto local = [&](Vec v) { return rotated(v, j.facing); };
    Figure f;

    // Scarf and hair streaming behind.
    const float wind = -55.0f - 45.0f * pose.sway + pose.spin;
    // At sway 0 the wind angle is -55, back and down; at sway 1 it is -100, back and slightly up.
    // The spin is added so that the cloth turns with the body.
    const Vec scarf0 = j.neck + local({-2.0f, 1.0f});
    std::vector<Vec> scarf{scarf0};
    // Four links of 3.6 pixels bend by 7 and -6 degrees in turn, which makes the ripple. Full sway
    // halves the bends, so a fast scarf is straighter.
    for (int i = 1; i <= 4; ++i)
        scarf.push_back(scarf.back() + dir(wind + (i % 2 ? 7.0f : -6.0f) * (1 - pose.sway * 0.5f)) * 3.6f);
    f.chain(scarf, 1.9f, 1.1f, kScarf);
    // The hair hangs from the head, so its root turns with head_angle and not with the body's
    // facing.
    const Vec tail0 = j.head + rotated({-3.6f, -1.2f}, j.head_angle);
    f.chain({tail0, tail0 + dir(wind - 25) * 2.4f, tail0 + dir(wind - 10) * 4.6f}, 2.3f, 1.3f, kHair);

    // Back arm and its blade.
    if (gear == Gear::blades) blade(f, j.hand_b, j.grip_b, 11.0f, true);
    // The arm and the hand go over the blade just added, so the hand hides part of its handle.
    darker(f.capsule(j.shoulder_b, j.elbow_b, 2.3f, 2.0f, kTunic));
    Part& fore_b = darker(f.capsule(j.elbow_b, j.hand_b, 2.0f, 1.7f, kTunic));
    // The band is the bracer: it colours the forearm from 0.3 of the way from elbow to hand up to
    // the hand.
    fore_b.band_from = 0.3f;
    fore_b.band_to = 1.0f;
    fore_b.band_ramp = kLeather;
    darker(f.disc(j.hand_b, 1.8f, kSkin), 0.15f);

    // Back leg.
    darker(f.capsule(j.hip_b, j.knee_b, 2.8f, 2.4f, kCloth));
    // The band on the shin is the upper part of the boot and meets the leather foot at the ankle.
    Part& shin_b = darker(f.capsule(j.knee_b, j.ankle_b, 2.4f, 2.0f, kCloth));
    shin_b.band_from = 0.3f;
    shin_b.band_to = 1.0f;
    shin_b.band_ramp = kLeather;
    darker(f.capsule(j.ankle_b, j.toe_b, 1.8f, 1.4f, kLeather));

    // Sheathed blades: two hilts over the shoulder.
    if (gear == Gear::sheathed) {
        // Added before the torso, which then covers the lower ends of the hilts.
        const Vec base = j.neck + local({-2.5f, 3.5f});
        for (float a : {-152.0f, -168.0f}) {
            // Both angles point up and backward for an upright body, 16 degrees apart, so the two
            // hilts fan out from one base.
            const Vec g = rotated(dir(a), j.facing);
            f.capsule(base, base + g * 7.0f, 1.1f, 1.1f, kLeather);
            f.capsule(base + g * 2.0f + Vec{-g.y, g.x} * 1.8f, base + g * 2.0f - Vec{-g.y, g.x} * 1.8f, 1.0f, 1.0f, kTrim);
        }
    }

    // Coat tail, torso and belt.
    f.polygon({j.hip + local({-3.0f, -2.0f}), j.hip + local({-4.5f - 2.5f * pose.sway, 8.0f - 2.5f * pose.sway}),
               j.hip + local({0.5f, 6.5f}), j.hip + local({2.5f, -1.0f})},
              Ramp{kStorm0, 3});
    // Covers the roots of the parts behind it: the back arm and leg, the hilts and the coat tail.
    Part& torso = f.capsule(j.hip, j.neck, 4.4f, 5.1f, kTunic);
    // The belt: a band close to the hip, as the capsule starts there and ends at the neck.
    torso.band_from = 0.04f;
    torso.band_to = 0.2f;
    torso.band_ramp = kLeather;
    torso.dark = 0.15f;
    torso.light = 0.85f;

    // Front leg.
    f.capsule(j.hip_f, j.knee_f, 2.9f, 2.4f, kCloth);
    Part& shin_f = f.capsule(j.knee_f, j.ankle_f, 2.4f, 2.0f, kCloth);
    shin_f.band_from = 0.3f;
    shin_f.band_to = 1.0f;
    shin_f.band_ramp = kLeather;
    f.capsule(j.ankle_f, j.toe_f, 1.8f, 1.4f, kLeather);

    // Head: silver hair above a teal band, the face turned forward.
    Part& head = f.disc(j.head, kBody.head_r, kSkin);
    // c and angle are copied because the painter is stored in the figure, which outlives the local
    // joints.
    head.painter = [c = j.head, angle = j.head_angle](const Part&, float x, float y, float shade) {
        // Turning the point back by the head's angle gives head coordinates, with x toward the
        // face and y down, so the features tilt with the head.
        const Vec l = rotated({x - c.x, y - c.y}, -angle);
        // The order of the tests matters. The eye comes first, then the band, because the hair
        // test also takes in everything above y = -1.6 and would cover the band. Offset (2, 0) is
        // eye, (2, -2) is band and (-2, 0) is hair.
        if (l.x > 1.4f && l.x < 2.9f && l.y > -0.9f && l.y < 0.5f) return Paint::solid(kInk);
        if (l.y > -2.6f && l.y < -1.6f && l.x > -3.8f) return Paint::along(kScarf, 0.3f + 0.7f * shade);
        if (l.y < -1.6f || l.x < -1.4f) return Paint::along(kHair, 0.1f + 0.9f * shade);
        return Paint::none();
    };
    // The collar is added after head and torso to hide the seam between them.
    f.capsule(j.neck + local({-2.4f, 0.4f}), j.neck + local({1.8f, 0.8f}), 2.3f, 2.1f, kScarf);

    // Front arm with its pauldron and bracer, the weapon under the fist.
    Part& upper = f.capsule(j.shoulder_f, j.elbow_f, 2.6f, 2.1f, kTunic);
    // The pauldron is the first 28 percent of the upper arm, counted from the shoulder.
    upper.band_from = 0.0f;
    upper.band_to = 0.28f;
    upper.band_ramp = kTrim;
    f.capsule(j.elbow_f, j.hand_f, 2.1f, 1.8f, kLeather);
    if (gear == Gear::blades) blade(f, j.hand_f, j.grip_f, 12.0f, false);
    if (gear == Gear::hammer) hammer(f, j.hand_f, j.grip_f);
    // The fist goes on last so that it closes over the grip of either weapon.
    f.disc(j.hand_f, 1.9f, kSkin);
    return f;
}

// The pose moved up or down so that its lowest point rests on the ground line.
Pose grounded(Pose p) {
    // The pose is solved as it stands, with any y it already has, so grounding a grounded pose
    // again changes nothing.
    const Joints j = solve(kBody, p);
    float low = -1e9f;
    // y grows downward, so the lowest point is the largest y plus radius. The radii repeat those
    // warden draws with, such as 1.8 and 1.4 for the foot, and have to change with them. Weapons,
    // elbows and shoulders are not measured, so a blade may reach below the line.
    for (const auto& [v, r] : {std::pair{j.ankle_f, 1.8f}, {j.ankle_b, 1.8f}, {j.toe_f, 1.4f}, {j.toe_b, 1.4f},
                               {j.knee_f, 2.4f}, {j.knee_b, 2.4f}, {j.hip, 4.4f}, {j.head, kBody.head_r},
                               {j.hand_f, 1.9f}, {j.hand_b, 1.8f}})
        low = std::max(low, v.y + r);
    // If the lowest edge is at y = 22, the whole pose moves up by 22 and that edge lands on 0.
    p.y -= low;
    return p;
}

// Limbs come in the order front arm, back arm, front leg, back leg, then the two grips. Fields not
// set here, such as spin, sway, head and the offsets, keep the defaults of Pose.
Pose make(float lean, Limb af, Limb ab, Limb lf, Limb lb, float gf = 130, float gb = 150) {
    Pose p;
    p.lean = lean;
    p.arm_front = af;
    p.arm_back = ab;
    p.leg_front = lf;
    p.leg_back = lb;
    p.grip_front = gf;
    p.grip_back = gb;
    return p;
}

// The grounding sees just these arguments. A caller that changes spin or a limb afterwards has to
// call grounded again, as the death frames do.
Pose stand(float lean, Limb af, Limb ab, Limb lf, Limb lb, float gf = 130, float gb = 150) {
    return grounded(make(lean, af, ab, lf, lb, gf, gb));
}

// Replaces y outright, so it is for poses that should not rest on the ground line.
Pose airborne(Pose p, float y) {
    p.y = y;
    return p;
}

Pose walk(int k) {
    // One leg's angles over the stride; the other leg is half a stride behind.
    static constexpr Limb kStride[8] = {{26, 12}, {16, 4}, {3, -3}, {-12, -14}, {-24, -30}, {-12, -58}, {12, -30}, {28, -4}};
    // k = 0 pairs {26, 12} in front with {-24, -30} behind, and k = 4 swaps them. k must not be
    // negative, as it indexes the table.
    const Limb front = kStride[k % 8], back = kStride[(k + 4) % 8];
    // One full wave over the eight frames: 0 at k = 0, 1 at k = 2 and -1 at k = 6.
    const float swing = std::sin(static_cast<float>(k) * 3.14159265f / 4.0f);
    // The arms swing against each other: the front upper arm goes from -4 at k = 2 to 40 at k = 6
    // while the back one goes from 16 to -32.
    Pose p = make(8, {18 - 22 * swing, 70 - 15 * swing}, {-8 + 24 * swing, 30 + 20 * swing}, front, back, 168 - 8 * swing,
                  -35 + 15 * swing);
    p.sway = 0.45f;
    // Grounding each step by itself makes the body rise and fall with the angles of the legs, so
    // no separate bob is needed.
    p = grounded(p);
    return p;
}

// Turns a frame into its pose by a table of angles. Neighbouring frames of one action are meant to
// be played in turn, so a change to one should be compared with the next.
Pose pose_of(PlayerFrame f) {
    Pose p;
    switch (f) {
    case kPfIdle0: return stand(4, {22, 80}, {-18, 25}, {12, 3}, {-10, -5}, 172, -40);
    case kPfIdle1: return stand(6, {24, 74}, {-16, 20}, {12, 2}, {-10, -6}, 168, -44);
    // walk gets the distance from kPfWalk0, so these eight values have to stay consecutive in the
    // enum.
    case kPfWalk0: case kPfWalk1: case kPfWalk2: case kPfWalk3:
    case kPfWalk4: case kPfWalk5: case kPfWalk6: case kPfWalk7: return walk(static_cast<int>(f - kPfWalk0));
    case kPfJumpCrouch: return stand(18, {10, 40}, {-30, -10}, {60, -10}, {-15, -60}, 110, -60);
    // The frames in the air choose y by hand. Grounding them would pull the lowest toe down to the
    // line and lose the lift of the tucked legs.
    case kPfJumpRise:
        p = airborne(make(6, {150, 165}, {-40, -10}, {55, 5}, {-10, -45}, 170, -80), 0);
        p.sway = 0.8f;
        return p;
    case kPfJumpPeak:
        p = airborne(make(10, {110, 120}, {-60, -30}, {75, 20}, {30, -40}, 140, -100), -2);
        p.sway = 0.5f;
        return p;
    case kPfJumpFall:
        p = airborne(make(0, {125, 150}, {-115, -140}, {25, 5}, {-12, -25}, 165, -150), 0);
        p.sway = 1.0f;
        return p;
    case kPfRoll0: case kPfRoll1: case kPfRoll2: case kPfRoll3:
        p = airborne(make(20, {80, 120}, {60, 100}, {95, 10}, {70, -5}, 150, 160), -4);
        // One tucked pose turned by 0, 90, 180 and 270 degrees; a further quarter turn would be
        // the first frame again, so the roll can loop.
        p.spin = 90.0f * static_cast<float>(f - kPfRoll0);
        p.sway = 0.6f;
        return p;
    case kPfFall0:
        p = make(-4, {120, 140}, {-125, -145}, {12, -8}, {-18, -32}, 160, -160);
        p.sway = 1.0f;
        return p;
    case kPfFall1:
        p = make(-2, {110, 130}, {-135, -155}, {18, -2}, {-12, -40}, 150, -170);
        p.sway = 0.9f;
        return p;
    case kPfBlockStart: return stand(0, {45, 110}, {40, 100}, {18, 4}, {-16, -8}, 160, 150);
    case kPfBlock: return stand(-4, {55, 150}, {45, 140}, {24, 6}, {-20, -12}, 178, 160);
    case kPfBlockStartH: return stand(0, {40, 100}, {30, 90}, {18, 4}, {-16, -8}, 170, 150);
    case kPfBlockH: return stand(-4, {55, 130}, {50, 120}, {24, 6}, {-20, -12}, 182, 150);
    // The hurt frames have one pose for both weapons, and gear_of alone puts the hammer into the H
    // ones.
    case kPfHurt0: case kPfHurtH0:
        p = stand(-16, {60, 100}, {-50, -20}, {22, 10}, {-8, -6}, 120, -30);
        // Set after the grounding, which is fine here because the feet and not the head are the
        // lowest points.
        p.head = -15;
        return p;
    case kPfHurt1: case kPfHurtH1:
        p = stand(-8, {40, 90}, {-35, -5}, {16, 6}, {-10, -8}, 125, -35);
        p.head = -5;
        return p;
    case kPfHurtBehind: case kPfHurtBehindH:
        p = stand(26, {-30, 10}, {-50, -30}, {30, 10}, {-22, -20}, 60, -50);
        p.head = 15;
        return p;
    case kPfKnock0:
        p = airborne(make(-30, {70, 110}, {-80, -40}, {55, 30}, {30, 0}, 130, -60), -4);
        p.spin = -15;
        p.sway = 0.2f;
        return p;
    case kPfKnock1: return stand(20, {30, 60}, {-20, 0}, {70, -20}, {-10, -80}, 100, -40);
    case kPfKnock2: return stand(12, {25, 70}, {-20, 15}, {30, -5}, {-15, -35}, 120, -40);
    case kPfGrab0: return stand(10, {-30, 20}, {80, 95}, {25, 8}, {-18, -10}, 95, 150);
    case kPfGrab1: return stand(18, {85, 90}, {70, 80}, {32, 12}, {-22, -18}, 92, 150);
    case kPfGrab2: return stand(6, {-15, 35}, {95, 100}, {18, 5}, {-14, -10}, 140, 150);
    // From here to kPfCollect1 the grips are 0. gear_of has these frames sheathed, and warden
    // reads a grip just when it draws a weapon.
    case kPfLeverReach: return stand(6, {150, 165}, {140, 155}, {10, 0}, {-10, -6}, 0, 0);
    case kPfLeverPull: return stand(20, {70, 20}, {60, 10}, {45, -10}, {-15, -40}, 0, 0);
    case kPfLeverPush: return stand(16, {85, 88}, {78, 85}, {22, 2}, {-24, -14}, 0, 0);
    case kPfBoxHold: return stand(12, {80, 92}, {74, 86}, {16, 0}, {-20, -10}, 0, 0);
    case kPfPush0: return stand(26, {78, 85}, {72, 80}, {28, 6}, {-30, -22}, 0, 0);
    case kPfPush1: return stand(28, {80, 86}, {74, 82}, {12, -8}, {-36, -30}, 0, 0);
    case kPfPull0: return stand(-16, {86, 92}, {80, 90}, {32, 18}, {-4, -12}, 0, 0);
    case kPfPull1: return stand(-20, {88, 94}, {82, 92}, {20, 8}, {-16, -26}, 0, 0);
    case kPfCollect0: return stand(35, {40, 15}, {-20, 10}, {80, -5}, {15, -85}, 0, 0);
    case kPfCollect1: return stand(0, {165, 175}, {-20, 10}, {10, 0}, {-8, -4}, 0, 0);
    // On a wall to the right (its face 10 pixels ahead), hands and a foot on it.
    case kPfClimb:
        // Not grounded: x brings the body toward the wall, and the feet are free of the ground
        // line.
        p = make(0, {150, 172}, {160, 178}, {55, -4}, {-5, -15}, 0, 0);
        p.x = 2.5f;
        p.y = -1;
        return p;
    case kPfClimb0: case kPfClimb1: case kPfClimb2: case kPfClimb3: {
        const int k = static_cast<int>(f - kPfClimb0);
        // s picks which side reaches higher and runs -1, 1, 1, -1 over the frames. With s = 1 the
        // front arm is at {162, 178} and the back arm at {138, 166}; s = -1 swaps them.
        const float s = (k == 1 || k == 2) ? 1.0f : -1.0f;
        p = make(0, {150 + 12 * s, 172 + 6 * s}, {150 - 12 * s, 172 - 6 * s}, {50 + 15 * s, -4 + 8 * s},
                 {50 - 15 * s, -4 - 8 * s}, 0, 0);
        p.x = 2.5f;
        // y alternates between -1 and -2, out of step with s, so the four frames all differ.
        p.y = -1 + (k % 2 ? -1.0f : 0.0f);
        return p;
    }
    // The back arm and both legs repeat kPfClimb and keep the hold while the front arm strikes.
    // gear_of does not list these two frames, so they carry the blades.
    case kPfClimbAttack0:
        p = make(-8, {-40, 60}, {160, 178}, {55, -4}, {-5, -15}, 200, 0);
        p.x = 2;
        return p;
    case kPfClimbAttack1:
        p = make(10, {100, 70}, {160, 178}, {55, -4}, {-5, -15}, 60, 0);
        p.x = 2;
        return p;
    // Hanging from a ledge whose top edge is 34 pixels above the position and 13 ahead.
    case kPfHang0: case kPfHang1:
        // Just the legs differ between the two frames, so the hands stay still on the ledge. The
        // offsets below fit these arm angles to that point, so a change to either needs the other
        // adjusted.
        p = make(0, {159, 159}, {155, 162}, {f == kPfHang0 ? 4.0f : 10.0f, -4}, {-8, f == kPfHang0 ? -10.0f : -2.0f}, 0, 0);
        p.x = 7;
        p.y = 12;
        p.sway = 0.2f;
        return p;
    // The leap goes from the ledge offsets (6, 4) to (0, -2) in the next frame and ends in a
    // grounded crouch.
    case kPfLeap0:
        p = make(4, {120, 200}, {115, 205}, {40, -20}, {10, -30}, 0, 0);
        p.x = 6;
        p.y = 4;
        return p;
    case kPfLeap1:
        p = make(20, {60, 0}, {55, -5}, {95, 5}, {-10, -60}, 0, 0);
        p.x = 0;
        p.y = -2;
        return p;
    case kPfLeap2: return stand(14, {30, 60}, {-10, 20}, {55, -10}, {-15, -50}, 0, 0);
    case kPfClimbTurn:
        p = make(-6, {-150, -170}, {100, 140}, {-50, 0}, {10, -10}, 0, 0);
        p.x = -3;
        return p;
    case kPfDeath0: p = stand(-22, {70, 120}, {-70, -40}, {20, 10}, {-12, -8}, 150, -60); p.head = -20; return p;
    case kPfDeath1: return stand(25, {30, 10}, {-10, 20}, {80, -10}, {10, -90}, 40, -10);
    // The turn of 35 degrees moves the lowest point, so the pose has to be grounded after spin is
    // set.
    case kPfDeath2: p = grounded(make(40, {60, 40}, {20, 10}, {70, 0}, {30, -40}, 60, 20)); p.spin = 35; return grounded(p);
    // Turned by 90 degrees the body lies flat, and grounding then rests its lowest measured part
    // on the line instead of the feet.
    case kPfDeath3: p = make(0, {150, 170}, {120, 150}, {-5, -10}, {5, 0}, 170, 150); p.spin = 90; return grounded(p);
    // Ground swings: a horizontal cut with the front blade, a rising cut with the back one, a
    // crossing chop with both, and the finishing lunge.
    case kPfSlashA0: return stand(-6, {-35, 15}, {20, 60}, {18, 4}, {-16, -8}, -70, 120);
    // The middle frame of the cut has arm and blade nearly level, close to 90. The first frame
    // holds them back and the last carries them on upward.
    case kPfSlashA1: return stand(12, {88, 92}, {-20, 10}, {34, 10}, {-24, -16}, 96, -40);
    case kPfSlashA2: return stand(8, {115, 150}, {-30, 0}, {30, 8}, {-22, -14}, 140, -40);
    case kPfSlashB0: return stand(4, {20, 70}, {10, -20}, {20, 4}, {-18, -10}, 130, 20);
    case kPfSlashB1: return stand(10, {10, 40}, {130, 160}, {30, 8}, {-22, -16}, 120, 175);
    case kPfSlashB2: return stand(6, {15, 60}, {160, 175}, {26, 6}, {-20, -12}, 125, 200);
    // Angles may pass 180: 210 points the same way as -150, up and behind, so the next frame's 50
    // reads as a chop over the head.
    case kPfSlashC0: return stand(-4, {165, 190}, {155, 185}, {18, 4}, {-16, -8}, 210, 200);
    case kPfSlashC1: return stand(22, {70, 40}, {60, 30}, {40, 0}, {-24, -30}, 50, 40);
    case kPfSlashC2: return stand(18, {50, 20}, {45, 15}, {36, -4}, {-22, -26}, 30, 25);
    case kPfSlashD0: return stand(20, {-60, -20}, {-50, -10}, {70, -10}, {-10, -70}, -100, -90);
    case kPfSlashD1: return stand(16, {95, 95}, {80, 75}, {50, 18}, {-40, -40}, 95, 80);
    case kPfSlashD2: return stand(10, {130, 170}, {-100, -120}, {45, 14}, {-36, -34}, 160, -130);
    // Hammer swings: overhead smash, sideways sweep, and the leaping finisher.
    case kPfHammerA0: return stand(-10, {170, 200}, {-20, 10}, {16, 4}, {-14, -8}, 215, 0);
    // The back grip is 0 in the hammer frames, since the hammer is drawn from the front hand alone
    // and nothing reads the other grip.
    case kPfHammerA1: return stand(24, {85, 60}, {40, 20}, {42, 6}, {-24, -30}, 70, 0);
    case kPfHammerA2: return stand(20, {70, 40}, {30, 15}, {40, 4}, {-22, -28}, 45, 0);
    case kPfHammerB0: return stand(-4, {-70, -40}, {-30, 0}, {18, 4}, {-18, -10}, -95, 0);
    case kPfHammerB1: return stand(12, {92, 95}, {40, 60}, {34, 10}, {-24, -16}, 95, 0);
    case kPfHammerB2: return stand(6, {130, 160}, {20, 50}, {30, 8}, {-22, -14}, 160, 0);
    // -190 is the same direction as 170, almost straight up, and is written as a continuation of
    // the arm's -150 and -170.
    case kPfHammerC0: return stand(16, {-150, -170}, {-30, 0}, {70, -10}, {-10, -70}, -190, 0);
    case kPfHammerC1: return stand(-6, {175, 185}, {150, 170}, {25, 10}, {-18, -15}, 190, 0);
    case kPfHammerC2: return stand(30, {60, 20}, {45, 10}, {55, -5}, {-25, -40}, 15, 0);
    // Air swings: legs tucked.
    case kPfAirA0: p = make(0, {-40, 10}, {20, 60}, {70, 10}, {20, -30}, -80, 120); p.y = -2; return p;
    // The small negative y in the air swings lifts the pose by that many pixels. They are built
    // with make, so the tucked legs are not pulled to the ground.
    case kPfAirA1: p = make(10, {90, 95}, {-30, 0}, {60, 5}, {10, -35}, 97, -50); p.y = -2; return p;
    case kPfAirB0: p = make(0, {20, 60}, {0, -30}, {70, 10}, {20, -30}, 120, 10); p.y = -2; return p;
    case kPfAirB1: p = make(-6, {20, 60}, {150, 170}, {60, 0}, {10, -40}, 120, 185); p.y = -2; return p;
    case kPfAirC0: p = make(10, {170, 200}, {160, 195}, {80, 20}, {40, -20}, 220, 210); p.y = -3; return p;
    case kPfAirC1: p = make(24, {60, 20}, {50, 10}, {50, 0}, {0, -50}, 20, 10); p.y = -1; return p;
    case kPfAirHA0: p = make(-8, {-70, -40}, {-30, 0}, {70, 10}, {20, -30}, -95, 0); p.y = -2; return p;
    case kPfAirHA1: p = make(10, {92, 95}, {40, 60}, {60, 5}, {10, -35}, 95, 0); p.y = -2; return p;
    case kPfAirHB0: p = make(0, {30, 20}, {10, -20}, {70, 10}, {20, -30}, 20, 0); p.y = -2; return p;
    case kPfAirHB1: p = make(-8, {150, 175}, {60, 90}, {60, 0}, {10, -40}, 178, 0); p.y = -2; return p;
    case kPfAirHC0: p = make(-10, {170, 200}, {-20, 10}, {80, 20}, {40, -20}, 215, 0); p.y = -3; return p;
    case kPfAirHC1: p = make(26, {70, 30}, {40, 20}, {50, 0}, {0, -50}, 20, 0); p.y = -1; return p;
    // Finishers: a grapple held with the prompts, the tall grapple of the brutes, the stab and
    // the plunge.
    case kPfGrapple0: return stand(16, {80, 100}, {75, 95}, {30, 10}, {-26, -20}, 120, 130);
    // The two grapple frames differ by a few degrees, so alternating them shows strain without
    // moving the hold much.
    case kPfGrapple1: return stand(20, {86, 94}, {70, 90}, {26, 4}, {-30, -26}, 110, 125);
    case kPfGrappleHigh0: return stand(10, {120, 140}, {115, 135}, {30, 10}, {-26, -20}, 160, 160);
    case kPfGrappleHigh1: return stand(14, {130, 150}, {110, 128}, {26, 4}, {-30, -26}, 170, 150);
    case kPfStab0: return stand(4, {-40, 30}, {-30, 40}, {22, 6}, {-18, -10}, 90, 95);
    case kPfStab1: return stand(18, {92, 90}, {86, 88}, {36, 12}, {-26, -20}, 90, 88);
    // The blades point straight up, 12 pixels higher than the pose would sit by itself; the next
    // frame is grounded with both pointing almost straight down.
    case kPfPlunge0: p = make(10, {170, 185}, {165, 180}, {80, 10}, {40, -40}, 180, 180); p.y = -12; return p;
    case kPfPlunge1: return stand(30, {100, 60}, {95, 55}, {70, -20}, {-10, -80}, 2, 5);
    // The arms and blades mirror each other, front positive and back negative. 250 is the
    // direction of -110, and -250 that of 110.
    case kPfFlourish0: return stand(0, {100, 170}, {-100, -170}, {16, 4}, {-16, -6}, 250, -250);
    case kPfFlourish1: return stand(0, {60, 10}, {-60, -10}, {16, 4}, {-16, -6}, 100, -100);
    // Magic: both palms forward for the channel; the orb gathered and thrown up.
    case kPfChannel: return stand(10, {88, 90}, {82, 86}, {26, 8}, {-22, -14}, 0, 0);
    case kPfCast0: return stand(4, {45, 150}, {40, 145}, {16, 4}, {-14, -8}, 0, 0);
    case kPfCast1: return stand(-4, {160, 170}, {150, 165}, {18, 4}, {-16, -10}, 0, 0);
    // Both parries reuse the arms and grips of their block frame and lean back by 10 degrees
    // instead of 4, so block and parry should be changed together.
    case kPfParry: return stand(-10, {55, 150}, {45, 140}, {28, 10}, {-14, -8}, 178, 160);
    case kPfParryH: return stand(-10, {55, 130}, {50, 120}, {28, 10}, {-14, -8}, 182, 150);
    case kPfKneel: return stand(8, {40, 60}, {-10, 20}, {80, -5}, {5, -90}, 100, -20);
    case kPfSalute: return stand(0, {170, 178}, {-15, 20}, {10, 2}, {-10, -5}, 180, -40);
    // A frame without a case gets the default Pose, neither grounded nor offset.
    default: break;
    }
    return p;
}

// Frames that are not listed carry the blades, so a new frame with the hammer or with empty hands
// has to be added here as well as in pose_of.
Gear gear_of(PlayerFrame f) {
    switch (f) {
    case kPfBlockStartH: case kPfBlockH: case kPfHurtH0: case kPfHurtH1: case kPfHurtBehindH:
    case kPfHammerA0: case kPfHammerA1: case kPfHammerA2: case kPfHammerB0: case kPfHammerB1: case kPfHammerB2:
    case kPfHammerC0: case kPfHammerC1: case kPfHammerC2: case kPfAirHA0: case kPfAirHA1: case kPfAirHB0:
    case kPfAirHB1: case kPfAirHC0: case kPfAirHC1: case kPfParryH:
        return Gear::hammer;
    // These actions need both hands free, for levers, boxes, walls, ledges and magic.
    case kPfLeverReach: case kPfLeverPull: case kPfLeverPush: case kPfBoxHold: case kPfPush0: case kPfPush1:
    case kPfPull0: case kPfPull1: case kPfCollect0: case kPfCollect1: case kPfClimb: case kPfClimb0: case kPfClimb1:
    case kPfClimb2: case kPfClimb3: case kPfHang0: case kPfHang1: case kPfLeap0: case kPfLeap1: case kPfLeap2:
    case kPfClimbTurn: case kPfChannel: case kPfCast0: case kPfCast1:
        return Gear::sheathed;
    default:
        return Gear::blades;
    }
}

// Positions are relative to the actor's feet, with negative y upward, and are set by hand to fit
// the body frames. If a swing's pose moves, its arc here does not follow.
Piece effect(PlayerFrame f) {
    switch (f) {
    // From 200 down to 100 the arc runs backward through the angles: from above and slightly
    // behind, over the top, to just above level in front.
    case kPfFxSlashFlat: return arc_piece({2, -30}, 17, 200, 100, 5);
    case kPfFxSlashRise: return arc_piece({2, -28}, 16, 30, 175, 5);
    case kPfFxSlashDown: return arc_piece({3, -30}, 17, 185, 45, 6);
    // A sweep of 345 degrees, almost a full circle. Writing it as -170 to 175 keeps it the long
    // way round, since the sweep is a plain difference.
    case kPfFxSlashCircle: return arc_piece({2, -24}, 19, -170, 175, 4);
    case kPfFxSweep: return arc_piece({2, -28}, 22, -60, 95, 6, kRampBolt, kRampGold);
    case kPfFxSmash: return shock_piece({20, 0}, 11, 3.5f);
    // The three bolts leave from one point and differ in end, spread or seed, so showing them in
    // turn makes the lightning flicker.
    case kPfFxBolt0: return bolt_piece({14, -27}, {44, -24}, 3.0f, 11);
    case kPfFxBolt1: return bolt_piece({14, -27}, {46, -28}, 3.5f, 23);
    case kPfFxBolt2: return bolt_piece({14, -27}, {42, -21}, 3.0f, 37);
    case kPfFxOrb0: return glow_piece({2, -48}, 3.5f, kRampRune);
    // Compared with the frame before, the orb grows from 3.5 to 5.5 and sits 4 pixels higher.
    case kPfFxOrb1: return glow_piece({3, -52}, 5.5f, kRampRune);
    case kPfFxSpark: return spark_piece({11, -33}, 6, 5);
    case kPfFxDust: return dust_piece({0, 0}, 16, 9);
    // An empty piece still fills its place in the list, so the frames after it keep their numbers.
    default: return Piece{};
    }
}

}  // namespace

// Element i of the result is frame i of PlayerFrame, so the loop adds exactly one piece for each
// value.
std::vector<Piece> player_pieces() {
    std::vector<Piece> out;
    out.reserve(kPlayerFrameCount);
    for (std::uint32_t i = 0; i < kPlayerFrameCount; ++i) {
        const auto f = static_cast<PlayerFrame>(i);
        // This comparison splits the enum in two: effect frames have to come after every body
        // frame, or they would be drawn as a warden in some pose.
        if (f >= kPfFxSlashFlat) out.push_back(effect(f));
        else out.push_back(warden(pose_of(f), gear_of(f)).piece());
    }
    return out;
}

}  // namespace stormrend_oathfall_pc::demo
