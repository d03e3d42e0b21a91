// The enemies: class 11 in packs 4 and 18, class 12 in packs 16 and 17, class 13 in packs 13 to
// 15. Each class has one animation set layout; its looks share it.
//
// Actions the scripted sequences of the levels can use (their motion is not applied there):
//   class 11: 12 taunt, 13 crouch and spring up, 14 bow, 15 lunge, 16 overhead chop, 17 cackle,
//             18 step back, 19 step forward, 20 point ahead, 21 leap on the spot, 23 look
//             around, 24 sink to the knees (stays), 26 rise from the knees.
//   class 12: 10 channel a storm (1.6 s), 12 sink down spent (1.6 s), 13 fade into smoke.
//   class 13: 11 roar, 12 kneel stunned (2.4 s), 13 flinch while kneeling, 16 collapse into a
//             heap (stays), 17 crumble (dust over the heap).
#include "art/brute.hpp"
#include "art/thrall.hpp"
#include "art/wisp.hpp"
#include "packs/actions.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr std::uint32_t kThrallActions = 28;
constexpr std::int32_t kThrallStep = 2;  // walking speed, pixels per tick

Bytes thrall_anims() {
    ActorAnims a;
    auto t = [&](std::initializer_list<std::uint32_t> frames) { return a.table(std::vector<std::uint32_t>(frames)); };
    auto at = [&](std::uint32_t frame, std::int32_t x, std::int32_t y) {
        return a.table(std::vector<authoring::AnimPieceSource>{{frame, x, y, 0}});
    };
    const auto idle0 = t({kTfIdle0}), idle1 = t({kTfIdle1});
    a.add(0, hold({{idle0, 400}, {idle1, 400}}), kEndless);

    std::vector<std::uint32_t> forward, backward;
    for (std::uint32_t k = 0; k < 8; ++k) {
        forward.insert(forward.end(), 2, t({kTfWalk0 + k}));
        backward.insert(backward.end(), 2, t({kTfWalk7 - k}));
    }
    std::vector<std::uint32_t> strides;
    for (int s = 0; s < 4; ++s) strides.insert(strides.end(), forward.begin(), forward.end());
    a.add(1, cycle(strides, {kThrallStep, 0}), kEndless);

    // Blows rock a foe where it stands: one that slid back would leave the reach of the next
    // swing.
    a.add(2, ticks(spread({{t({kTfHurt}), 4}, {idle0, 2}}), {}), 1);
    // Attacks: the blow lands from frame 2 on, after a wind-up the player can read.
    a.add(5, steps({{t({kTfSwing0}), 160},
                    {t({kTfSwing0}), 160},
                    {t({kTfSwing1, kTfFxSwing}), 80, 2},
                    {t({kTfSwing1}), 80},
                    {t({kTfSwing2}), 200},
                    {idle0, 40}}),
          1);
    const auto chop = steps({{t({kTfChop0}), 240},
                             {t({kTfChop0}), 200},
                             {t({kTfChop1, kTfFxChop, kTfFxDust}), 80, 3},
                             {t({kTfChop1}), 160},
                             {t({kTfChop1}), 160},
                             {idle0, 40}});
    a.add(6, chop, 1);
    a.add(16, chop, 1);
    // Heavy hit and landing share action 7.
    a.add(7, ticks(spread({{t({kTfStagger, kTfFxDust}), 5}, {t({kTfCrouch}), 3}, {idle0, 2}}), {}), 1);
    a.add(8, ticks(spread({{t({kTfDie0}), 6}, {t({kTfDie1}), 8}, {t({kTfDie2}), 12}}), moves({-2, -2, -1, -1}, {})), 1);
    a.add(11, hold({{t({kTfFall}), 1000}}), kEndless);
    // Appearing: out of a plume of dark smoke, within the 1.6 s the game holds it.
    a.add(27, hold({{t({kTfEmerge, kTfFxMist0}), 200},
                    {t({kTfEmerge, kTfFxMist1}), 200},
                    {t({kTfCrouch, kTfFxMist1}), 240},
                    {t({kTfCrouch}), 240},
                    {idle0, 200}}),
          1);

    // Scripted sequences.
    a.add(12, hold({{idle0, 200}, {t({kTfTaunt}), 800}, {idle0, 200}}), 1);
    a.add(13, hold({{t({kTfCrouch}), 500}, {at(kTfIdle1, 0, -4), 120}, {idle1, 200}}), 1);
    a.add(14, hold({{t({kTfBow}), 1200}, {idle0, 200}}), 1);
    a.add(15, steps({{idle0, 80}, {t({kTfCrouch}), 160}, {t({kTfLunge, kTfFxSwing}), 240, 6}, {t({kTfLunge}), 160, 4}, {idle0, 120}}),
          1);
    a.add(17, hold({{t({kTfCackle}), 250}, {idle1, 250}, {t({kTfCackle}), 250}, {idle1, 250}}), 1);
    a.add(18, ticks(backward, moves(share(-16, 14), {})), 1);
    a.add(19, ticks(forward, moves(share(16, 14), {})), 1);
    a.add(20, hold({{t({kTfPoint}), 1000}}), 1);
    a.add(21, hold({{t({kTfCrouch}), 200}, {at(kTfFall, 0, -10), 160}, {at(kTfFall, 0, -14), 160}, {at(kTfFall, 0, -6), 120},
                    {t({kTfCrouch, kTfFxDust}), 200}}),
          1);
    a.add(23, hold({{t({kTfLook}), 600}, {idle0, 300}, {t({kTfLook}), 300}}), 1);
    a.add(24, hold({{t({kTfKneel}), 1600}}), 1);
    a.add(26, hold({{t({kTfKneel}), 300}, {t({kTfCrouch}), 300}, {idle0, 200}}), 1);
    return a.write(kThrallActions, idle0);
}

constexpr std::uint32_t kWispActions = 15;
constexpr std::int32_t kWispStep = 2;

Bytes wisp_anims() {
    ActorAnims a;
    auto t = [&](std::initializer_list<std::uint32_t> frames) { return a.table(std::vector<std::uint32_t>(frames)); };
    const auto idle0 = t({kWfIdle0}), idle1 = t({kWfIdle1});
    a.add(0, hold({{idle0, 300}, {idle1, 300}}), kEndless);
    std::vector<std::uint32_t> drift;
    for (int s = 0; s < 4; ++s)
        for (std::uint32_t k = 0; k < 4; ++k) drift.insert(drift.end(), 3, t({kWfDrift0 + k}));
    a.add(1, cycle(drift, {kWispStep, 0}), kEndless);
    a.add(2, ticks(spread({{t({kWfHurt}), 4}, {idle0, 2}}), {}), 1);
    a.add(5, steps({{t({kWfCast0}), 200},
                    {t({kWfCast0}), 160},
                    {t({kWfCast1, kWfFxSpark}), 80, 1},
                    {t({kWfCast1, kWfFxSpark}), 80},
                    {t({kWfCast1}), 120},
                    {idle0, 40}}),
          1);
    a.add(6, steps({{t({kWfStorm0}), 240},
                    {t({kWfStorm0}), 200},
                    {t({kWfStorm1, kWfFxBolt}), 120},
                    {t({kWfStorm1, kWfFxBolt}), 80},
                    {t({kWfStorm1}), 160},
                    {idle0, 40}}),
          1);
    a.add(7, ticks(spread({{t({kWfDie0}), 8}, {t({kWfDie1}), 8}, {t({kWfFade, kWfFxMist0}), 10}}), moves({-2, -1, -1}, {})), 1);
    a.add(8, hold({{t({kWfFall}), 1000}}), kEndless);
    // Heavy hit and landing share action 9.
    a.add(9, ticks(spread({{t({kWfHurt}), 5}, {t({kWfSpent}), 3}, {idle0, 2}}), {}), 1);
    a.add(10, hold({{t({kWfChannel0, kWfFxOrb}), 200}, {t({kWfChannel1, kWfFxOrb}), 200}}), 4);
    a.add(12, hold({{t({kWfSpent}), 1600}}), 1);
    a.add(13, hold({{t({kWfDie1}), 200}, {t({kWfFade}), 300}, {t({kWfFade, kWfFxMist1}), 300}}), 1);
    // Appearing: out of its own smoke, within the 480 ms the game holds it.
    a.add(14, hold({{t({kWfRise, kWfFxMist1}), 160}, {t({kWfRise, kWfFxMist0}), 160}, {idle0, 120}}), 1);
    return a.write(kWispActions, idle0);
}

constexpr std::uint32_t kBruteActions = 19;
constexpr std::int32_t kBruteStep = 1;
// The colossus never leaves its place: it strides on the spot.
constexpr std::int32_t kColossusStep = 0;

// The brutes' frames are anchored at the corner of their box; every piece is moved so that the
// feet stand on the position.
Bytes brute_anims(BruteBox box, std::int32_t step) {
    ActorAnims a;
    const std::int32_t dx = -box.width / 2, dy = -box.height;
    auto t = [&](std::initializer_list<std::uint32_t> frames) { return a.table(std::vector<std::uint32_t>(frames), dx, dy); };
    auto lifted = [&](std::uint32_t frame, std::int32_t up) { return a.table(std::vector<std::uint32_t>{frame}, dx, dy - up); };
    const auto idle = t({kBfIdle});
    a.add(0, hold({{idle, 600}, {lifted(kBfIdle, 1), 600}}), kEndless);
    const auto walk = spread({{t({kBfStride0}), 5}, {idle, 3}, {t({kBfStride1}), 5}, {idle, 3}});
    std::vector<std::uint32_t> strides;
    for (int s = 0; s < 4; ++s) strides.insert(strides.end(), walk.begin(), walk.end());
    a.add(1, cycle(strides, {step, 0}), kEndless);
    a.add(4, ticks(spread({{t({kBfHurt}), 4}, {idle, 2}}), {}), 1);
    a.add(5, steps({{t({kBfWindup}), 240},
                    {t({kBfWindup}), 200},
                    {t({kBfSlam, kBfFxShock}), 120, 2},
                    {t({kBfSlam, kBfFxShock, kBfFxDust}), 120},
                    {t({kBfSlam}), 160},
                    {idle, 40}}),
          1);
    a.add(6, steps({{t({kBfWindup}), 240},
                    {t({kBfWindup}), 200},
                    {t({kBfSlam, kBfFxShock}), 120, 2},
                    {t({kBfSlam, kBfFxDust}), 120},
                    {t({kBfWindup}), 200},
                    {t({kBfSlam, kBfFxShock}), 120, 2},
                    {t({kBfSlam, kBfFxDust}), 160},
                    {idle, 40}}),
          1);
    a.add(7, ticks(spread({{t({kBfHurt}), 5}, {t({kBfKneel}), 8}, {t({kBfHeap, kBfFxDust}), 4}, {t({kBfHeap}), 12}}),
                   moves({-1, -1}, {})),
          1);
    // Heavy hit and landing share action 8.
    a.add(8, ticks(spread({{t({kBfKneel, kBfFxDust}), 4}, {t({kBfHurt}), 3}, {idle, 3}}), {}), 1);
    a.add(10, hold({{t({kBfWindup}), 1000}}), kEndless);
    a.add(11, hold({{t({kBfWindup}), 800}, {idle, 200}}), 1);
    a.add(12, hold({{t({kBfKneel}), 600}, {lifted(kBfKneel, 1), 600}}), 2);
    a.add(13, ticks(spread({{t({kBfHurt}), 3}, {t({kBfKneel}), 5}}), {}), 1);
    a.add(16, ticks(spread({{t({kBfKneel}), 6}, {t({kBfHeap, kBfFxDust}), 4}, {t({kBfHeap}), 10}}), {}), 1);
    a.add(17, hold({{t({kBfHeap, kBfFxDust}), 400}, {t({kBfHeap, kBfFxRubble}), 400}, {t({kBfHeap}), 400}}), 1);
    // Appearing: rising out of rubble, within the 480 ms the game holds it.
    a.add(18, hold({{t({kBfHeap, kBfFxRubble}), 120}, {t({kBfKneel, kBfFxRubble}), 160}, {idle, 160}}), 1);
    return a.write(kBruteActions, idle);
}

}  // namespace

void build_wisp_packs(PackSet& packs) {
    const Bytes anims = wisp_anims();
    packs.put(ids::kWispAnim, anims, kFlagAnimSet);
    actor_sprites(packs, ids::kWispDef, ids::kWispSheet, wisp_pieces(WispLook::storm), 200);
    packs.put(ids::kSeerAnim, anims, kFlagAnimSet);
    actor_sprites(packs, ids::kSeerDef, ids::kSeerSheet, wisp_pieces(WispLook::ember), 200);
}

void build_golem_packs(PackSet& packs) {
    packs.put(ids::kColossusAnim, brute_anims(brute_box(BruteLook::bronze), kColossusStep), kFlagAnimSet);
    actor_sprites(packs, ids::kColossusDef, ids::kColossusSheet, brute_pieces(BruteLook::bronze), 240);
    packs.put(ids::kCairnAnim, brute_anims(brute_box(BruteLook::cairn), kBruteStep), kFlagAnimSet);
    actor_sprites(packs, ids::kCairnDef, ids::kCairnSheet, brute_pieces(BruteLook::cairn), 200);
}

Bytes stone_brute_anims() { return brute_anims(brute_box(BruteLook::stone), kBruteStep); }

void build_thrall_packs(PackSet& packs) {
    const Bytes anims = thrall_anims();
    packs.put(ids::kThrallAnim, anims, kFlagAnimSet);
    actor_sprites(packs, ids::kThrallDef, ids::kThrallSheet, thrall_pieces(ThrallLook::marsh), 200);
    packs.put(ids::kRaiderAnim, anims, kFlagAnimSet);
    actor_sprites(packs, ids::kRaiderDef, ids::kRaiderSheet, thrall_pieces(ThrallLook::ash), 200);
}

}  // namespace stormrend_oathfall_pc::demo
