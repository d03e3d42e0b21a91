// The actors of the demo packs read back through the game's own loaders: every animation set
// has every action the game plays, every frame names sprite frames that exist, the root motion
// is what the levels are built around, and the props' first frames give their sizes in tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "demo_pack_dir.hpp"
#include "level/entities.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

// Loads the demo packs' animation and sprite sets and checks them against the numbers that the
// game's rules and levels rely on. The fixture first requires that the packs were made without
// error; each test then reads its sets through resources() and anims(). Timing is checked in two
// ways: action_ms() adds up the stored durations, while play() steps an AnimSlot by kTick
// milliseconds and records the movement of each tick. Positions are in pixels with y growing
// downward, so a rise is negative, and a tile is 16 pixels.
constexpr std::int32_t kTick = 40;

// Includes the last number: upto(3) gives 0, 1, 2, 3.
std::vector<std::uint32_t> upto(std::uint32_t last) {
    std::vector<std::uint32_t> out(last + 1);
    std::iota(out.begin(), out.end(), 0u);
    return out;
}

struct ActorArt {
    const char* name;
    std::uint32_t anim;
    std::uint32_t sprites;
    // In ascending order, because the test takes back() as the highest action the set must hold.
    std::vector<std::uint32_t> actions;  // every action the game may play
};

const std::vector<ActorArt>& actors() {
    static const std::vector<ActorArt> list = {
        {"player", 28672, 28673, upto(117)},
        {"marsh thrall", 4096, 4097, upto(27)},
        {"ash raider", 18432, 18433, upto(27)},
        {"storm wisp", 17408, 17409, upto(14)},
        {"ember seer", 16384, 16385, upto(14)},
        {"stone brute", 13312, 13313, upto(18)},
        {"bronze colossus", 14336, 14337, upto(18)},
        {"cairn golem", 15360, 15361, upto(18)},
        {"boxes", 6144, 6146, upto(8)},
        {"doors", 2049, 2052, upto(15)},
        {"solid objects", 2048, 2051, upto(11)},
        {"collectibles", 5120, 5123, upto(3)},
        {"stagger mark", 7168, 7169, {31}},
        {"marks and prompts", 1027, 1040, upto(10)},
        {"upgrade art", 1026, 1038, {0, 1}},
        {"HUD plate", 1025, 1036, {4}},
    };
    return list;
}

class DemoActors : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(testing_support::demo_pack_dir().error, ""); }

    static Resources resources() { return Resources(testing_support::demo_pack_dir().path()); }

    // A missing chunk is recorded as a failure and gives an empty set, so the calling test goes on
    // and its own checks have to cope with that.
    static AnimSet anims(std::uint32_t id) {
        auto res = resources();
        auto bytes = res.chunk(id);
        EXPECT_TRUE(bytes.has_value()) << id;
        return bytes ? load_anim_set(*bytes) : AnimSet{};
    }
};

// The length of one pass through the action, in milliseconds; loops are not counted, so callers
// that want the whole time multiply by action_loops().
std::int64_t action_ms(const AnimSet& set, std::uint32_t action) {
    std::int64_t sum = 0;
    const auto first = set.action_first(action);
    for (std::uint32_t k = 0; k < set.action_frame_count(action); ++k) {
        // The low six bits of a timing entry choose the duration, so the index runs from 0 to 63;
        // the higher bits must be masked off before the lookup.
        const auto index = set.timing.at(first + k) & 63u;
        sum += set.durations.at(index);
    }
    return sum;
}

// One play of an action as the game runs it: the movement of every tick until it stops (or
// `limit` ticks).
struct Played {
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::vector<std::uint32_t> frames;  // the slot's frame after each tick
    bool finished = false;
    std::int32_t x() const {
        std::int32_t s = 0;
        for (auto m : moves) s += m.first;
        return s;
    }
    std::int32_t y() const {
        std::int32_t s = 0;
        for (auto m : moves) s += m.second;
        return s;
    }
};

// Ends when the slot's loops reach 0 or after limit ticks, which is what stops an endless action.
// The tick that finishes the action is recorded too, so moves.back() is the movement of that last
// tick. Finishing exactly on the last allowed tick still counts as finished.
Played play(const AnimSet& set, std::uint32_t action, int limit) {
    AnimSlot slot;
    slot.start(set, action);
    Played out;
    for (int i = 0; i < limit && slot.loops != 0; ++i) {
        out.moves.push_back(slot.advance(set, kTick));
        out.frames.push_back(slot.frame);
    }
    out.finished = slot.loops == 0;
    return out;
}

TEST_F(DemoActors, EveryActionTheGamePlaysDrawsFramesOfItsSpriteSet) {
    auto res = resources();
    for (const auto& actor : actors()) {
        SCOPED_TRACE(actor.name);
        const AnimSet set = anims(actor.anim);
        auto sprites = res.sprite_set(actor.sprites);
        ASSERT_TRUE(sprites.has_value()) << sprites.error().display();
        ASSERT_GE(set.actions.size(), actor.actions.back() + 1);
        for (auto a : actor.actions) {
            // Without this check an action with no frames would skip the loop below and pass
            // unseen.
            const auto n = set.action_frame_count(a);
            ASSERT_GT(n, 0u) << "action " << a;
            EXPECT_GT(action_ms(set, a), 0) << "action " << a << " takes no time";
            for (std::uint32_t k = 0; k < n; ++k) {
                auto pieces = frames_for_timeline_frame(set, a, k, 0);
                ASSERT_TRUE(pieces.has_value()) << "action " << a << " frame " << k << ": " << pieces.error().display();
                EXPECT_FALSE(pieces->empty()) << "action " << a << " frame " << k << " draws nothing";
                for (const auto& p : *pieces) {
                    // Has to stop the test on failure, because the next check uses the same number
                    // as an index.
                    ASSERT_LT(p.frame, sprites->frames.size()) << "action " << a << " frame " << k;
                    EXPECT_GT(sprites->frames[p.frame].width * sprites->frames[p.frame].height, 0)
                        << "action " << a << " frame " << k << " sprite " << p.frame;
                }
            }
        }
    }
}

TEST_F(DemoActors, PlayerWalksFourPixelsEveryTickForMinutes) {
    const AnimSet set = anims(28672);
    EXPECT_EQ(set.action_loops(9), 63);
    EXPECT_GE(action_ms(set, 9), 1000);
    // 3000 ticks of 40 ms are 120 seconds. If the loop value 63 were counted down, a cycle of 1000
    // ms would stop after 63 seconds, so a walk still running here shows that 63 means without
    // end.
    const auto walk = play(set, 9, 3000);
    EXPECT_FALSE(walk.finished) << "a walk of two minutes stopped";
    // Each tick is checked rather than the sum, as a fast tick and a slow one could cancel out.
    for (std::size_t i = 0; i < walk.moves.size(); ++i) {
        ASSERT_EQ(walk.moves[i].first, 4) << "tick " << i;
        ASSERT_EQ(walk.moves[i].second, 0) << "tick " << i;
    }
}

TEST_F(DemoActors, PlayerJumpsRiseFallAndDriftForward) {
    const AnimSet set = anims(28672);
    struct Case {
        std::uint32_t action;
        std::int32_t rise;
    };
    for (const Case c : {Case{24, 52}, Case{25, 40}}) {
        SCOPED_TRACE(c.action);
        const auto jump = play(set, c.action, 200);
        ASSERT_TRUE(jump.finished);
        std::int32_t y = 0, top = 0, x = 0;
        // Ticks are numbered from 1 here, so that 0 can mean "not reached yet".
        int peak_tick = 0, back_tick = 0, x_at_start_height = 0;
        for (std::size_t i = 0; i < jump.moves.size(); ++i) {
            const auto [dx, dy] = jump.moves[i];
            x += dx;
            y += dy;
            // Ticks without any movement are let through; while the player moves at all, it must
            // drift by exactly 3.
            if (dx != 0 || dy != 0) {
                EXPECT_EQ(dx, 3) << "tick " << i + 1;
            }
            // The strict comparison keeps the first tick at the top, even if the jump hangs there
            // for several.
            if (y < top) {
                top = y;
                peak_tick = static_cast<int>(i + 1);
            }
            // The first tick back at or below the starting height. The test of top is needed
            // because y is also 0 before the jump leaves the ground.
            if (back_tick == 0 && top < 0 && y >= 0) {
                back_tick = static_cast<int>(i + 1);
                x_at_start_height = x;
            }
        }
        EXPECT_EQ(top, -c.rise);
        if (c.action == 24) {
            // Ticks 7 to 10 put the top of the jump 280 to 400 ms after its start.
            EXPECT_GE(peak_tick, 7);
            EXPECT_LE(peak_tick, 10);
            // About four tiles at equal height.
            EXPECT_GE(x_at_start_height, 56);
            // 56 to 72 pixels are 3.5 to 4.5 tiles. At 3 pixels on every tick, that means coming
            // back to the starting height between tick 19 (57) and tick 24 (72).
            EXPECT_LE(x_at_start_height, 72);
        }
        // 96 pixels are six tiles below the start.
        EXPECT_GE(y, 96) << "the jump must carry on falling well below its start";
        EXPECT_EQ(jump.moves.back(), std::make_pair(0, 0)) << "the last tick must not pull the player back";
    }
}

TEST_F(DemoActors, PlayerLeapsFromAHangOntoTheLedgeAndClimbsATileACycle) {
    const AnimSet set = anims(28672);
    for (std::uint32_t leap : {38u, 39u}) {
        const auto run = play(set, leap, 100);
        ASSERT_TRUE(run.finished);
        // Two tiles up in all; the checks below allow 16 to 20 pixels forward.
        EXPECT_EQ(run.y(), -32) << leap;
        EXPECT_GE(run.x(), 16) << leap;
        EXPECT_LE(run.x(), 20) << leap;
        for (auto m : run.moves) EXPECT_GE(m.first, 0) << "a leap never moves backward";
    }
    // The climb rule: a cycle is done when the frame comes back to 0.
    for (const auto& [action, step] : {std::pair{34u, 16}, std::pair{35u, -16}}) {
        AnimSlot slot;
        slot.start(set, action);
        // The slot is not restarted between cycles, so a movement lost or carried over at the wrap
        // would show in the second or third one.
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::int32_t y = 0;
            for (int tick = 0; tick < 100; ++tick) {
                const auto f0 = slot.frame;
                const auto [dx, dy] = slot.advance(set, kTick);
                EXPECT_EQ(dx, 0);
                y += dy;
                // The frame is still 0 on the first ticks of a cycle, so it must have left 0
                // before a return counts. The movement of the wrapping tick has already been added
                // and belongs to the cycle that ends.
                if (f0 != 0 && slot.frame == 0) break;
            }
            EXPECT_EQ(y, step) << "action " << action << " cycle " << cycle;
        }
    }
}

TEST_F(DemoActors, PlayerMovesAndTimingsOfTheOtherActions) {
    const AnimSet set = anims(28672);
    // (action, total x when finished, slack)
    struct Moved {
        std::uint32_t action;
        std::int32_t x;
        std::int32_t slack;
    };
    // With a slack of 0 the totals must match exactly: 7 and 23 end one tile back, the others
    // where they began.
    for (const Moved m : {Moved{7, -16, 0}, Moved{23, -16, 0}, Moved{5, 0, 0}, Moved{6, 0, 0}, Moved{100, 0, 0}, Moved{101, 0, 0}}) {
        const auto run = play(set, m.action, 200);
        ASSERT_TRUE(run.finished) << m.action;
        EXPECT_NEAR(run.x(), m.x, m.slack) << m.action;
        EXPECT_EQ(run.y(), 0) << m.action;
    }
    // Swings: 200 to 400 ms, a strike from frame 2 on. Ground swings keep the feet planted; air
    // swings drift forward a little.
    for (std::uint32_t a : {54u, 55u, 56u, 60u, 72u, 73u, 77u, 67u, 68u, 69u, 83u, 84u, 85u}) {
        // 200 to 400 ms are 5 to 10 ticks.
        EXPECT_GE(action_ms(set, a), 200) << a;
        EXPECT_LE(action_ms(set, a), 400) << a;
        // Frames count from 0, so a strike on frame 2 needs at least three of them.
        EXPECT_GE(set.action_frame_count(a), 3u) << a;
        const auto run = play(set, a, 100);
        EXPECT_TRUE(run.finished) << a;
        // Of the actions listed, 54, 55, 56, 60, 72, 73 and 77 are ground swings; 67, 68, 69, 83,
        // 84 and 85 are air swings. A swing added to the list must fit these ranges or it is held
        // to the wrong limit.
        const bool ground = a < 67 || (a >= 72 && a <= 77);
        EXPECT_GE(run.x(), 0) << a;
        // Together with the check above, a limit of 0 makes the total of a ground swing exactly 0.
        EXPECT_LE(run.x(), ground ? 0 : 10) << a;
    }
    EXPECT_NEAR(action_ms(set, 52), 1000, 100);
    EXPECT_TRUE(play(set, 52, 100).finished);
    // The game draws a weapon variant with the frames of the state's own action: the two
    // must have as many frames.
    for (const auto& [plain, variant] :
         {std::pair{3u, 4u}, std::pair{5u, 6u}, std::pair{27u, 29u}, std::pair{38u, 39u}, std::pair{97u, 98u}, std::pair{100u, 101u}})
        EXPECT_EQ(set.action_frame_count(plain), set.action_frame_count(variant)) << plain << " and " << variant;
    // Holding the prompts long enough for two and three keys.
    EXPECT_GE(action_ms(set, 88) * set.action_loops(88), 1200);
    // One pass times its loops gives the whole time; 1200 ms for two keys and 1800 for three both
    // come to 600 ms a key.
    EXPECT_GE(action_ms(set, 91) * set.action_loops(91), 1800);
}

TEST_F(DemoActors, EnemiesWalkStrikeFallAndComeBackAsTheirClassNeeds) {
    // What one class of enemy asks of all its animation sets: the falling, dying, appearing and
    // hurt actions are given by number, as they differ between classes, while walking (1) and
    // attacks (5 and 6) are the same for the three.
    struct EnemyClass {
        const char* name;
        std::vector<std::uint32_t> anims;
        std::uint32_t falling, dying, appearing;
        std::int64_t stun_ms;  // how long the game holds the appearing action
        std::vector<std::uint32_t> hurts;
    };
    const EnemyClass classes[] = {
        {"class 11", {4096, 18432}, 11, 8, 27, 40 * kTick, {2, 7}},
        {"class 12", {17408, 16384}, 8, 7, 14, 12 * kTick, {2, 9}},
        {"class 13", {13312, 14336, 15360}, 10, 7, 18, 12 * kTick, {4, 8, 13}},
    };
    for (const auto& c : classes)
        for (auto id : c.anims) {
            SCOPED_TRACE(std::string(c.name) + " set " + std::to_string(id));
            const AnimSet set = anims(id);
            // Walking: the same step forward on every tick, for minutes; the colossus strides on
            // the spot (it never leaves its place).
            const auto walk = play(set, 1, 2000);
            // 2000 ticks are 80 seconds of walking.
            EXPECT_FALSE(walk.finished);
            ASSERT_FALSE(walk.moves.empty());
            if (id == 14336) {
                EXPECT_EQ(walk.moves.front().first, 0);
            } else {
                EXPECT_GT(walk.moves.front().first, 0);
            }
            for (auto m : walk.moves) ASSERT_EQ(m, walk.moves.front());
            // Attacks land from frame 2 on, after a wind-up, and end.
            for (std::uint32_t attack : {5u, 6u}) {
                EXPECT_GE(set.action_frame_count(attack), 3u) << attack;
                const auto run = play(set, attack, 200);
                EXPECT_TRUE(run.finished) << attack;
                const auto first = set.action_first(attack);
                // The wind-up is the time of frames 0 and 1, before the strike can land on frame
                // 2. It must last 200 ms, or five ticks.
                const std::int64_t windup = set.durations.at(set.timing.at(first) & 63u) + set.durations.at(set.timing.at(first + 1) & 63u);
                EXPECT_GE(windup, 200) << "attack " << attack << " gives no time to react";
            }
            // The same endless value as the player's walk, since the length of a fall is not known
            // beforehand.
            EXPECT_EQ(set.action_loops(c.falling), 63);
            // The action has to fit into the time it is held: 40 ticks are 1600 ms for class 11,
            // 12 ticks are 480 ms for the other two.
            EXPECT_LE(action_ms(set, c.appearing), c.stun_ms);
            EXPECT_TRUE(play(set, c.appearing, 200).finished);
            EXPECT_TRUE(play(set, c.dying, 200).finished);
            EXPECT_NEAR(action_ms(set, c.dying), 1000, 250);
            // A blow rocks a foe in place: sliding back would carry it out of the next swing's
            // reach.
            for (auto h : c.hurts) {
                const auto run = play(set, h, 200);
                EXPECT_TRUE(run.finished) << h;
                // Only the total counts, so a foe may rock back and forth as long as it ends where
                // it stood.
                EXPECT_EQ(run.x(), 0) << "hurt " << h << " moves the foe";
            }
        }
}

TEST_F(DemoActors, BoxesDoorsAndSolidObjectsMeasureWholeTiles) {
    auto res = resources();
    struct Sized {
        const char* what;
        std::uint32_t anim, sprites, action;
        std::int32_t w, h;  // tiles
    };
    const Sized sized[] = {
        {"crate", 6144, 6146, 0, 2, 2},       {"stone block", 6144, 6146, 1, 1, 1}, {"tall crate", 6144, 6146, 2, 2, 3},
        {"portcullis", 2049, 2052, 0, 1, 3},  {"gate", 2049, 2052, 4, 2, 3},        {"slab", 2049, 2052, 8, 1, 2},
        {"drawbridge", 2049, 2052, 12, 3, 1}, {"pillar", 2048, 2051, 0, 1, 4},      {"statue", 2048, 2051, 2, 2, 3},
        {"broken column", 2048, 2051, 4, 1, 2}, {"obelisk", 2048, 2051, 6, 1, 3},   {"brazier", 2048, 2051, 8, 1, 1},
        {"rubble", 2048, 2051, 10, 3, 1},
    };
    for (const auto& s : sized) {
        const AnimSet set = anims(s.anim);
        auto sprites = res.sprite_set(s.sprites);
        ASSERT_TRUE(sprites.has_value());
        // The box of the action must be the size in tiles times 16, with no slack: the tall crate,
        // 2 by 3, must measure 32 by 48.
        EXPECT_EQ(action_bbox(set, *sprites, s.action), std::make_pair(16 * s.w, 16 * s.h)) << s.what;
    }
    // Solid objects count only when their action loops; boxes slide a tile in 400 ms and two in 800.
    const AnimSet props = anims(2048);
    // Object k stands on action 2k, the same even numbers as the six solid objects in the table
    // above.
    for (std::uint32_t k = 0; k < 6; ++k) EXPECT_GT(props.action_loops(2 * k), 0) << "object " << k;
    const AnimSet boxes = anims(6144);
    // For box b, action b + 3 is the slide of one tile and b + 6 the slide of two: the tall crate,
    // box 2, uses 5 and 8.
    for (std::uint32_t b = 0; b < 3; ++b) {
        EXPECT_EQ(action_ms(boxes, b + 3), 400) << b;
        EXPECT_EQ(action_ms(boxes, b + 6), 800) << b;
    }
    // A door's opening action ends open and its closing action ends closed: the frame shown once
    // they have played is the one the still actions show.
    const AnimSet doors = anims(2049);
    // Door a owns the actions 4a to 4a + 3, in pairs of a moving action and the still one it must
    // end on. For door 2, action 8 must end as 9 looks, and 10 as 11.
    for (std::uint32_t a = 0; a < 4; ++a)
        for (const auto& [moving, still] : {std::pair{4 * a, 4 * a + 1}, std::pair{4 * a + 2, 4 * a + 3}}) {
            AnimSlot slot;
            slot.start(doors, moving);
            for (int i = 0; i < 100 && slot.loops != 0; ++i) slot.advance(doors, kTick);
            EXPECT_EQ(slot.loops, 0);
            // The drawn pieces are compared, not frame numbers, so the two actions may have
            // timelines of their own as long as the picture is the same.
            EXPECT_EQ(frames_for_timeline_frame(doors, moving, slot.shown, 0).value(), frames_for_timeline_frame(doors, still, 0, 0).value())
                << "door " << a << " action " << moving;
        }
}

TEST_F(DemoActors, PaletteVariantsHaveTheirOwnHdSheets) {
    auto res = resources();
    // HD is switched on before any set is loaded, on an object made for this test.
    ASSERT_TRUE(res.enable_hd());
    for (const auto& [def, keys] : {std::pair{6146u, std::vector<std::uint32_t>{6151, 6152}}, std::pair{2052u, std::vector<std::uint32_t>{2063, 2064}}})
        for (auto key : keys) {
            auto set = res.sprite_set(def, key);
            ASSERT_TRUE(set.has_value()) << def << " with key " << key << ": " << set.error().display();
            // A set that loads without error but at another scale still fails here.
            EXPECT_EQ(set->image->scale, 4u) << def << " with key " << key << " has no HD sheet of four times the size";
        }
}

TEST_F(DemoActors, OrbsAndCollectiblesSitOnTheirPositions) {
    auto res = resources();
    auto orbs = res.sprite_set(1034);
    ASSERT_TRUE(orbs.has_value());
    ASSERT_EQ(orbs->frames.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const auto& f = orbs->frames[i];
        // The anchor is the offset of the frame's left edge from the position, so adding half the
        // width gives the centre. Dividing by 2.0 keeps the half pixel of odd widths: width 7 at
        // anchor -4 gives -0.5, which is within the slack.
        EXPECT_NEAR(f.anchor_x + f.width / 2.0, 0, 1) << "orb frame " << i;
        EXPECT_NEAR(f.anchor_y + f.height / 2.0, 0, 1) << "orb frame " << i;
        // The trail fades: each frame no larger than the one before.
        if (i % 4 != 0) {
            EXPECT_LE(f.width, orbs->frames[i - 1].width) << i;
        }
    }
    // Collectibles are taken inside the 16 by 16 box around their position: the art stays in it.
    const AnimSet set = anims(5120);
    auto sprites = res.sprite_set(5123);
    ASSERT_TRUE(sprites.has_value());
    for (std::uint32_t type = 0; type < 4; ++type) {
        auto pieces = frames_for_timeline_frame(set, type, 0, 0);
        ASSERT_TRUE(pieces.has_value());
        for (const auto& p : *pieces) {
            const auto& f = sprites->frames.at(p.frame);
            // A piece's own offset and its frame's anchor add up to the drawn edge. The box
            // reaches from -8 to 8; one pixel more is allowed on each side, and two at the top.
            EXPECT_GE(p.x + f.anchor_x, -9) << type;
            EXPECT_LE(p.x + f.anchor_x + f.width, 9) << type;
            EXPECT_GE(p.y + f.anchor_y, -10) << type;
            EXPECT_LE(p.y + f.anchor_y + f.height, 9) << type;
        }
    }
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
