// Pack 28: the player's animation set (28672) and sprite set (28673, sheet 28674).
//
// Root motion the levels are built around (pixels; x forward, y down):
//   walk 9          4 per tick, endlessly (63 plays of a 3.84 s stride loop)
//   jump 24         rises 52 in 9 ticks, hangs a tick, then falls back to the start height
//                   by tick 20 and 96 below it by tick 32; 3 forward on each of those ticks
//   second jump 25  rises 40 in 7 ticks, then falls 136; 3 forward per tick
//   leap 38, 39     32 up and 16 forward over 10 ticks: from a hang (feet 34 below the ledge
//                   top) onto the ledge
//   climb 34, 35    16 down / up per 8-tick cycle, 2 per tick
//   pull 23         16 backward over 10 ticks (a box's one-tile move takes as long)
//   knock back 7    16 backward; hurt 5, 6 and from behind 100, 101: in place
#include "art/player.hpp"
#include "packs/actions.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// Actions 0 to 117 are the player's; the highest the game names is 117.
constexpr std::uint32_t kPlayerActions = 118;

constexpr std::int32_t kWalkStep = 4;
constexpr std::uint32_t kWalkStrides = 6;  // strides in one loop of the walk

class PlayerAnims {
public:
    Bytes build();

private:
    std::uint32_t t(std::initializer_list<std::uint32_t> frames) { return a_.table(std::vector<std::uint32_t>(frames)); }
    void movement();
    void climbing();
    void combat();
    void finishers();
    void chores();

    ActorAnims a_;
};

void PlayerAnims::movement() {
    a_.add(0, hold({{t({kPfIdle0}), 640}, {t({kPfIdle1}), 640}}), kEndless);

    std::vector<std::uint32_t> stride;
    for (std::uint32_t s = 0; s < kWalkStrides; ++s)
        for (std::uint32_t k = 0; k < 8; ++k) stride.insert(stride.end(), 2, t({kPfWalk0 + k}));
    a_.add(9, cycle(stride, {kWalkStep, 0}), kEndless);

    // Jump: 9 ticks up, one at the top, 22 down; 3 forward on every moving tick.
    const std::vector<std::int32_t> jump_dy = {-10, -9, -8, -7, -6, -5, -4, -2, -1, 0, 1, 2, 3, 4, 5, 6,
                                               7,   8,  8,  8,  8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 8, 8};
    const std::vector<std::uint32_t> jump_poses =
        spread({{t({kPfJumpCrouch}), 1}, {t({kPfJumpRise}), 6}, {t({kPfJumpPeak}), 7}, {t({kPfJumpFall}), 20}});
    a_.add(24, ticks(jump_poses, moves(std::vector<std::int32_t>(jump_dy.size(), 3), jump_dy)), 1);

    const std::vector<std::int32_t> second_dy = {-9, -8, -7, -6, -5, -3, -2, 0, 1, 2, 3, 4, 6, 8,
                                                 8,  8,  8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 8, 8};
    const std::vector<std::uint32_t> second_poses = spread({{t({kPfRoll0}), 2},
                                                            {t({kPfRoll1}), 2},
                                                            {t({kPfRoll2}), 2},
                                                            {t({kPfRoll3}), 2},
                                                            {t({kPfJumpPeak}), 4},
                                                            {t({kPfJumpFall}), 18}});
    a_.add(25, ticks(second_poses, moves(std::vector<std::int32_t>(second_dy.size(), 3), second_dy)), 1);

    a_.add(26, hold({{t({kPfFall0}), 160}, {t({kPfFall1}), 160}}), kEndless);
}

void PlayerAnims::climbing() {
    a_.add(33, hold({{t({kPfClimb}), 1000}}), kEndless);
    const auto c0 = t({kPfClimb0}), c1 = t({kPfClimb1}), c2 = t({kPfClimb2}), c3 = t({kPfClimb3});
    a_.add(34, cycle(spread({{c3, 2}, {c2, 2}, {c1, 2}, {c0, 2}}), {0, 2}), kEndless);
    a_.add(35, cycle(spread({{c0, 2}, {c1, 2}, {c2, 2}, {c3, 2}}), {0, -2}), kEndless);
    a_.add(36, ticks(spread({{t({kPfClimbAttack0}), 2}, {t({kPfClimbAttack1, kPfFxSlashDown}), 3}, {t({kPfClimbAttack1}), 2},
                             {t({kPfClimb}), 1}}),
                     {}),
           1);
    a_.add(37, hold({{t({kPfHang0}), 600}, {t({kPfHang1}), 600}}), kEndless);
    // Leap from a hang onto the ledge: 32 up, 16 forward.
    const auto leap = ticks(spread({{t({kPfLeap0}), 3}, {t({kPfLeap1}), 4}, {t({kPfLeap2}), 3}, {t({kPfIdle0}), 2}}),
                            moves({0, 0, 0, 1, 2, 3, 3, 3, 2, 2}, {-4, -5, -5, -5, -4, -4, -3, -2}));
    a_.add(38, leap, 1);
    a_.add(39, leap, 1);
    a_.add(44, ticks(spread({{t({kPfClimbTurn}), 4}, {t({kPfClimb}), 1}}), {}), 1);
}

void PlayerAnims::combat() {
    // Block: start, hold (played again while the key is held), end; the hammer variants.
    a_.add(27, ticks(spread({{t({kPfBlockStart}), 3}}), {}), 1);
    a_.add(29, ticks(spread({{t({kPfBlockStartH}), 3}}), {}), 1);
    a_.add(3, hold({{t({kPfBlock}), 160}}), 1);
    a_.add(4, hold({{t({kPfBlockH}), 160}}), 1);
    a_.add(28, ticks(spread({{t({kPfBlockStart}), 3}}), {}), 1);
    a_.add(97, ticks(spread({{t({kPfParry, kPfFxSpark}), 3}, {t({kPfParry}), 3}}), {}), 1);
    a_.add(98, ticks(spread({{t({kPfParryH, kPfFxSpark}), 3}, {t({kPfParryH}), 3}}), {}), 1);

    // Hurt: a light hit makes her flinch where she stands (she stays in reach of the foe, and
    // the foe in hers); a heavy hit knocks her back 16.
    a_.add(5, ticks(spread({{t({kPfHurt0}), 3}, {t({kPfHurt1}), 4}}), {}), 1);
    a_.add(6, ticks(spread({{t({kPfHurtH0}), 3}, {t({kPfHurtH1}), 4}}), {}), 1);
    a_.add(100, ticks(spread({{t({kPfHurtBehind}), 5}, {t({kPfIdle0}), 2}}), {}), 1);
    a_.add(101, ticks(spread({{t({kPfHurtBehindH}), 5}, {t({kPfIdle0}), 2}}), {}), 1);
    a_.add(7, ticks(spread({{t({kPfKnock0}), 5}, {t({kPfKnock1, kPfFxDust}), 5}, {t({kPfKnock2}), 4}}),
                    moves({-4, -3, -3, -2, -2, -1, -1}, {})),
           1);
    a_.add(52, ticks(spread({{t({kPfDeath0}), 5}, {t({kPfDeath1}), 6}, {t({kPfDeath2}), 5}, {t({kPfDeath3}), 9}}),
                     moves({-2, -2, -1, -1}, {})),
           1);

    // Ground swings: two ticks of wind-up, the cut from frame 2 on (when the game tests the
    // hit). The feet stay planted: a swing that carried her forward would take her past a foe
    // standing close, and a foe in reach when the swing starts is still in reach when it cuts.
    auto swing = [&](std::uint32_t action, PlayerFrame wind, PlayerFrame cut, PlayerFrame follow, PlayerFrame fx) {
        a_.add(action, ticks(spread({{t({wind}), 2}, {t({cut, fx}), 2}, {t({follow, fx}), 1}, {t({follow}), 3}}), {}),
               1);
    };
    swing(54, kPfSlashA0, kPfSlashA1, kPfSlashA2, kPfFxSlashFlat);
    swing(55, kPfSlashB0, kPfSlashB1, kPfSlashB2, kPfFxSlashRise);
    swing(56, kPfSlashC0, kPfSlashC1, kPfSlashC2, kPfFxSlashDown);
    swing(72, kPfHammerA0, kPfHammerA1, kPfHammerA2, kPfFxSmash);
    swing(73, kPfHammerB0, kPfHammerB1, kPfHammerB2, kPfFxSweep);
    // The finishers wind up longer; they lunge in the pose, not over the ground.
    a_.add(60, steps({{t({kPfSlashD0}), 80},
                      {t({kPfSlashD0}), 40},
                      {t({kPfSlashD1, kPfFxSlashCircle}), 80},
                      {t({kPfSlashD2, kPfFxSlashCircle}), 80},
                      {t({kPfSlashD2}), 80},
                      {t({kPfSlashD2}), 40}}),
           1);
    a_.add(77, steps({{t({kPfHammerC0}), 80},
                      {t({kPfHammerC1}), 80},
                      {t({kPfHammerC2, kPfFxSmash}), 80},
                      {t({kPfHammerC2, kPfFxSmash, kPfFxDust}), 80},
                      {t({kPfHammerC2}), 40},
                      {t({kPfHammerC2}), 40}}),
           1);

    // Air swings: the cut from frame 2 on, drifting forward and sinking a pixel a tick so
    // that a swing close to the ground lands.
    auto air = [&](std::uint32_t action, PlayerFrame wind, PlayerFrame cut, PlayerFrame fx) {
        a_.add(action, ticks(spread({{t({wind}), 2}, {t({cut, fx}), 2}, {t({cut}), 3}}), moves({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1})),
               1);
    };
    air(67, kPfAirA0, kPfAirA1, kPfFxSlashFlat);
    air(68, kPfAirB0, kPfAirB1, kPfFxSlashRise);
    air(69, kPfAirC0, kPfAirC1, kPfFxSlashDown);
    air(83, kPfAirHA0, kPfAirHA1, kPfFxSweep);
    air(84, kPfAirHB0, kPfAirHB1, kPfFxSlashRise);
    air(85, kPfAirHC0, kPfAirHC1, kPfFxSlashDown);

    // Magic: the channel crackles while it is held; the orb is raised and thrown.
    a_.add(94, hold({{t({kPfChannel, kPfFxBolt0}), 80}, {t({kPfChannel, kPfFxBolt1}), 80}, {t({kPfChannel, kPfFxBolt2}), 80}}),
           kEndless);
    a_.add(95, ticks(spread({{t({kPfCast0, kPfFxOrb0}), 4}, {t({kPfCast1, kPfFxOrb1}), 4}, {t({kPfCast1}), 2}}), {}), 1);
}

void PlayerAnims::finishers() {
    // 12: the quick kill of a weakened thrall.
    a_.add(12, ticks(spread({{t({kPfGrab0}), 4}, {t({kPfGrab1, kPfFxSpark}), 6}, {t({kPfGrab2}), 6}, {t({kPfIdle0}), 4}}),
                     moves({0, 0, 0, 0, 1, 1, 1, 1}, {})),
           1);
    // 88 and 91: holding a wisp (two prompts) or a brute (three) while the keys are asked for.
    a_.add(88, hold({{t({kPfGrapple0}), 200}, {t({kPfGrapple1}), 200}}), 4);
    a_.add(91, hold({{t({kPfGrappleHigh0}), 200}, {t({kPfGrappleHigh1}), 200}}), 6);
    // 89 and 92: the kill after every prompt was answered; 90 and 93: thrown off.
    a_.add(89, ticks(spread({{t({kPfStab0}), 4}, {t({kPfStab1, kPfFxSpark}), 6}, {t({kPfStab1}), 3}, {t({kPfIdle0}), 3}}), {}), 1);
    a_.add(92, ticks(spread({{t({kPfPlunge0}), 5}, {t({kPfPlunge1, kPfFxSpark}), 6}, {t({kPfPlunge1}), 3}, {t({kPfKnock2}), 3}}), {}),
           1);
    const auto thrown = ticks(spread({{t({kPfKnock0}), 5}, {t({kPfKnock1, kPfFxDust}), 5}, {t({kPfKnock2}), 4}}),
                              moves({-4, -3, -3, -2, -2, -1, -1}, {}));
    a_.add(90, thrown, 1);
    a_.add(93, thrown, 1);
    // 113: the plunge into a kneeling brute; 117: the cross cut of a spent wisp; 114: a
    // flourish of both blades.
    a_.add(113, ticks(spread({{t({kPfJumpCrouch}), 3},
                              {t({kPfPlunge0}), 4},
                              {t({kPfPlunge1, kPfFxSlashDown}), 6},
                              {t({kPfPlunge1}), 4},
                              {t({kPfKnock2}), 3}}),
                      {}),
           1);
    a_.add(117, ticks(spread({{t({kPfSlashC0}), 3},
                              {t({kPfSlashC1, kPfFxSlashDown}), 4},
                              {t({kPfSlashA1, kPfFxSlashFlat}), 4},
                              {t({kPfSlashA2}), 4}}),
                      moves({0, 0, 0, 1, 1, 1, 1}, {})),
           1);
    a_.add(114, ticks(spread({{t({kPfFlourish0, kPfFxSlashCircle}), 4},
                              {t({kPfFlourish1}), 4},
                              {t({kPfFlourish0, kPfFxSlashCircle}), 4},
                              {t({kPfIdle0}), 3}}),
                      {}),
           1);
}

void PlayerAnims::chores() {
    a_.add(15, ticks(spread({{t({kPfLeverReach}), 5}, {t({kPfLeverPull}), 7}, {t({kPfIdle0}), 2}}), {}), 1);
    a_.add(17, ticks(spread({{t({kPfLeverPush}), 8}, {t({kPfIdle0}), 4}}), {}), 1);
    a_.add(21, hold({{t({kPfBoxHold}), 1000}}), kEndless);
    a_.add(22, ticks(spread({{t({kPfPush0}), 3}, {t({kPfPush1}), 3}, {t({kPfPush0}), 2}, {t({kPfPush1}), 2}}), {}), 1);
    // Pulling walks the player back one tile in step with the box.
    a_.add(23, ticks(spread({{t({kPfPull0}), 3}, {t({kPfPull1}), 3}, {t({kPfPull0}), 3}, {t({kPfPull1}), 3}}),
                     moves(share(-16, 10), {})),
           1);
    a_.add(31, ticks(spread({{t({kPfCollect0}), 5}, {t({kPfCollect1}), 7}}), {}), 1);

    // Poses for scripted sequences (the motion of a sequence is not applied): 40 stand,
    // 42 kneel, 43 raise a blade, 45 a walk cycle on the spot.
    a_.add(40, hold({{t({kPfIdle0}), 600}, {t({kPfIdle1}), 600}}), 1);
    a_.add(42, hold({{t({kPfKneel}), 1600}}), 1);
    a_.add(43, hold({{t({kPfIdle0}), 200}, {t({kPfSalute}), 1200}}), 1);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;
    for (std::uint32_t k = 0; k < 8; ++k) walk.push_back({t({kPfWalk0 + k}), 80});
    a_.add(45, hold(walk), 1);
}

Bytes PlayerAnims::build() {
    movement();
    climbing();
    combat();
    finishers();
    chores();
    return a_.write(kPlayerActions, t({kPfIdle0}));
}

}  // namespace

void build_player_pack(PackSet& packs) {
    actor_sprites(packs, ids::kPlayerDef, ids::kPlayerSheet, player_pieces(), 256);
    packs.put(ids::kPlayerAnim, PlayerAnims().build(), kFlagAnimSet);
}

}  // namespace stormrend_oathfall_pc::demo
