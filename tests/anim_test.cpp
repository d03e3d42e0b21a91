/*
 * Checks how animation chunks are decoded into packed 32-bit words, and how those words are played
 * back and drawn. Most sets are described as source structs, turned into bytes by the writer and
 * read back by the loader, so these tests depend on both agreeing on the format; others are raw
 * bytes or words put together by hand. Playback goes through a slot, which must be started on an
 * action before it is advanced and which carries its frame, loop count and position from one call
 * to the next. Lookups turn an action and frame into transformed pieces, and the drawing test
 * follows those pieces to single pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "anim_writer.hpp"
#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {
namespace {

using authoring::AnimActionSource;
using authoring::AnimFrameTableSource;
using authoring::AnimPieceSource;
using authoring::AnimSetSource;
using authoring::AnimTimelineFrameSource;
using authoring::write_anim_set;

// Builds the expected word for one piece: frame in the top 10 bits, then x and y in 10 bits each,
// then a 2-bit transform. Frame and transform are not masked, so they must be in range already or
// they would spill into neighbouring fields.
std::uint32_t piece_word(std::uint32_t frame, std::int32_t x, std::int32_t y, std::uint32_t transform) {
    // The cast and mask keep a negative offset in its own field as 10-bit two's complement: -200
    // becomes 824 and -128 becomes 896.
    return frame << 22 | (static_cast<std::uint32_t>(x) & 1023u) << 12 | (static_cast<std::uint32_t>(y) & 1023u) << 2 |
           transform;
}

// An empty chunk loads as a set without actions, and lookups then report the action as out of
// range, even though frame and table are missing too.
TEST(AnimLoad, EmptyChunkHasNoActionsAndEveryQueryFails) {
    const AnimSet set = load_anim_set({});
    EXPECT_TRUE(set.actions.empty());
    EXPECT_TRUE(set.durations.empty());
    auto r = frames_for_timeline_frame(set, 0, 0, 0);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "anim action 0 out of range");
    EXPECT_EQ(frames_for_action_transform(set, 3, 0).error().message, "anim action 3 out of range");
}

TEST(AnimLoad, ChunkCutAfterActionCountsReadsZeros) {
    // Header byte, two actions of 3 and 2 frames, then nothing.
    const Bytes bytes{0x00, 0x00, 0x02, 0x03, 0x02};
    const AnimSet set = load_anim_set(bytes);
    ASSERT_EQ(set.actions.size(), 2u);
    EXPECT_EQ(set.action_frame_count(0), 3u);
    EXPECT_EQ(set.action_frame_count(1), 2u);
    // The first frame of an action is the sum of the frame counts before it, so action 1 starts at
    // 3.
    EXPECT_EQ(set.action_first(1), 3u);
    EXPECT_EQ(set.action_loops(1), 0);
    // The tables are still sized from the counts that were read, 3 + 2 = 5 entries, so action
    // words never point outside them even when the data ends early.
    EXPECT_EQ(set.timing, std::vector<std::uint32_t>(5, 0));
    EXPECT_EQ(set.motion, std::vector<std::uint32_t>(5, 0));
    EXPECT_TRUE(set.frame_tables.empty());
    EXPECT_TRUE(set.pieces.empty());
    EXPECT_TRUE(set.durations.empty());
    // 5 bytes read, then 2 loop counts, 5 V, 15 motion fields and the two 16-bit counts, all past the end.
    EXPECT_EQ(set.consumed, 5u + 2 + 5 + 15 + 2 + 2);
    // The zeroed motion word names table 0, and no table was loaded, so the lookup gets past the
    // action and frame checks and fails on the table.
    EXPECT_EQ(frames_for_timeline_frame(set, 1, 1, 0).error().message, "anim frame-table 0 out of range");
}

TEST(AnimLoad, LoopCountKeepsLowSixBits) {
    // One action of one frame whose loop byte is 0xFF (-1).
    const AnimSet set = load_anim_set(Bytes{0x00, 0x00, 0x01, 0x01, 0xFF});
    EXPECT_EQ(set.action_loops(0), 63);
    AnimSlot slot;
    slot.start(set, 0);
    // Starting the slot copies the masked count, so a loop byte of -1 means 63 plays here and not
    // an endless one.
    EXPECT_EQ(slot.loops, 63);
}

TEST(AnimLoad, WriterRoundTripsEveryFieldIncludingEscapes) {
    AnimSetSource src;
    // The values sit at or near the ends of their fields, so a sign error or a lost high bit
    // changes a word compared below. 300 and 65535 also need more than one byte.
    src.durations = {40, 300, 65535};
    AnimFrameTableSource t0;
    // Four transforms of 3 make the byte 255, which must travel as an escaped U value.
    t0.pieces = {{300, -200, -128, 3}, {1, 5, 7, 3}, {1023, 511, -512, 3}, {0, 127, -127, 3}, {2, 0, 1, 1}};
    t0.extras = {{-1024, 1023, 1023}, {5, -6, 7}};
    AnimFrameTableSource t1;
    t1.pieces = {{4, 1, 2, 2}};
    src.tables = {t0, t1};
    AnimActionSource walk;
    // 63 is the largest loop count that fits in six bits.
    walk.loops = 63;
    walk.frames = {{0, 0, 3, 0, 0, 0}, {1, 2, 1, -300, 128, 1}};
    AnimActionSource idle;
    idle.loops = 0;
    // 300 frames do not fit in a one-byte count, and they put the last entry at index 2 + 299 =
    // 301.
    idle.frames.assign(300, AnimTimelineFrameSource{1, 1, 0, 0, 0, 0});
    src.actions = {walk, idle};

    const Bytes bytes = write_anim_set(src);
    const AnimSet set = load_anim_set(bytes);
    // The loader must stop exactly at the last byte; one field read too wide or too narrow would
    // shift this count.
    EXPECT_EQ(set.consumed, bytes.size());
    ASSERT_EQ(set.actions.size(), 2u);
    // An action word holds the first frame from bit 16, the loop count from bit 10 and the frame
    // count below. The second action therefore starts at 2, after the two walk frames.
    EXPECT_EQ(set.actions[0], 63u << 10 | 2u);
    EXPECT_EQ(set.actions[1], 2u << 16 | 300u);
    ASSERT_EQ(set.timing.size(), 302u);
    EXPECT_EQ(set.timing[0], 3u << 6);
    // Timing keeps the priority above bit 6 and the duration index below it: priority 1 with index
    // 2.
    EXPECT_EQ(set.timing[1], 1u << 6 | 2u);
    EXPECT_EQ(set.motion[0], 0u);
    // Motion has the layout of a piece word, with the frame table in place of the sprite frame and
    // the interpolation in the low bits. -300 is stored as 724.
    EXPECT_EQ(set.motion[1], 1u << 22 | (static_cast<std::uint32_t>(-300) & 1023u) << 12 | 128u << 2 | 1u);
    EXPECT_EQ(set.timing[301], 1u);
    EXPECT_EQ(set.motion[301], 1u << 22);
    // A table word holds the first piece from bit 16, the number of extras from bit 8 and the
    // number of pieces below. Table 1 starts at piece 5 because table 0 owns the five before it.
    EXPECT_EQ(set.frame_tables, (std::vector<std::uint32_t>{2u << 8 | 5u, 5u << 16 | 1u}));
    EXPECT_EQ(set.pieces, (std::vector<std::uint32_t>{piece_word(300, -200, -128, 3), piece_word(1, 5, 7, 3),
                                                      piece_word(1023, 511, -512, 3), piece_word(0, 127, -127, 3),
                                                      piece_word(2, 0, 1, 1), piece_word(4, 1, 2, 2)}));
    // Extras use 11 bits for each of the first two values and 10 for the third, so -1024 is stored
    // as 1024 and -6 as 2042.
    EXPECT_EQ(set.extras, (std::vector<std::uint32_t>{1024u << 21 | 1023u << 10 | 1023u,
                                                      5u << 21 | (2048u - 6u) << 10 | 7u}));
    EXPECT_EQ(set.durations, src.durations);
}

TEST(AnimLoad, WriterRejectsValuesItCannotStore) {
    AnimSetSource src;
    src.durations = {40};
    // 512 is one past the largest signed 10-bit offset. Stored anyway, it would read back as -512.
    src.tables.push_back({{{0, 512, 0, 0}}, {}});
    src.actions.push_back({{{0, 0, 0, 0, 0, 0}}, 1});
    EXPECT_THROW(write_anim_set(src), std::out_of_range);
    src.tables[0].pieces[0].x = 511;
    EXPECT_NO_THROW(write_anim_set(src));
    src.actions[0].frames[0].duration_index = 1;  // beyond the table
    EXPECT_THROW(write_anim_set(src), std::out_of_range);
}

// A one-table set with an action per entry of `actions`; each frame given as
// (duration ms, priority, x, y, interpolation).
struct FrameSpec {
    std::uint32_t ms;
    std::uint32_t priority;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t interpolation;
};

// Sends the specs through the writer and the loader, so slots run on words as a real chunk would
// give them. Every frame uses table 0 with its single piece, which leaves timing and motion as the
// only things that differ.
AnimSet make_set(const std::vector<std::pair<std::vector<FrameSpec>, std::int32_t>>& actions) {
    AnimSetSource src;
    src.tables.push_back({{{0, 0, 0, 0}}, {}});
    for (const auto& [frames, loops] : actions) {
        AnimActionSource a;
        a.loops = loops;
        for (const auto& f : frames) {
            // The frame stores an index into the durations table, not the milliseconds, so the
            // duration has to be registered in the source before it is written.
            a.frames.push_back({0, src.duration(f.ms), f.priority, f.x, f.y, f.interpolation});
        }
        src.actions.push_back(a);
    }
    return load_anim_set(write_anim_set(src));
}

// One call to advance and the state expected after it. The movement is what this call alone
// returns, not the total since the start.
struct Step {
    std::int32_t dt;
    std::int32_t dx;
    std::int32_t dy;
    std::uint32_t frame;
    // The frame to draw, which can differ from the current one: when a step passes several frames,
    // the highest priority among them wins.
    std::uint32_t shown;
    std::int32_t loops;
};

// The steps run in order on one slot, so each row starts from the state the row before it left.
struct AdvanceCase {
    const char* name;
    std::vector<FrameSpec> frames;
    std::int32_t loops;
    std::vector<Step> steps;
};

// Frame offsets count from where the current play began. With offsets 2, 5 and 9, the steps give
// 5, then 9 - 5 = 4, then 2 as the next play starts from the 9 already reached. Interpolated
// positions round down: 40 of 100 ms towards 8 is 3, 80 ms is 6, and the next frame brings the
// remaining 2.
TEST(AnimSlotAdvance, WorkedExamples) {
    const std::vector<AdvanceCase> cases = {
        {"two-frame loop finishing on frame n-2",
         {{40, 0, 0, 0, 0}, {40, 0, 4, 0, 0}},
         2,
         {{40, 4, 0, 1, 1, 2},
          {40, 0, 0, 0, 0, 1},
          {40, 4, 0, 1, 1, 1},
          {40, -4, 0, 0, 1, 0},
          {40, 0, 0, 0, 1, 0},
          {40, 0, 0, 0, 1, 0}}},
        {"interpolation 3 of 8",
         {{100, 0, 0, 0, 1}, {100, 0, 8, 0, 0}},
         5,
         {{40, 3, 0, 0, 0, 5}, {40, 3, 0, 0, 0, 5}, {40, 2, 0, 1, 1, 5}}},
        {"priorities 0, 3, 1 passed in one step",
         {{10, 0, 0, 0, 0}, {10, 3, 0, 0, 0}, {10, 1, 0, 0, 0}, {100, 0, 0, 0, 0}},
         1,
         {{40, 0, 0, 3, 1, 1}, {40, 0, 0, 3, 3, 1}}},
        {"equal priority later wins", {{10, 2, 0, 0, 0}, {10, 2, 0, 0, 0}, {100, 2, 0, 0, 0}}, 1, {{25, 0, 0, 2, 2, 1}}},
        {"loop count 0 never moves",
         {{40, 0, 0, 0, 0}, {40, 0, 9, 9, 0}},
         0,
         {{40, 0, 0, 0, 0, 0}, {400, 0, 0, 0, 0, 0}}},
        {"walk cycle adds up to the last offset per play",
         {{40, 0, 2, 0, 0}, {40, 0, 5, 1, 0}, {40, 0, 9, 1, 0}},
         63,
         {{40, 5, 1, 1, 1, 63}, {40, 4, 0, 2, 2, 63}, {40, 2, 0, 0, 0, 62}, {40, 3, 1, 1, 1, 62}}},
        {"interpolation on the last frame aims at the wrapped position",
         {{40, 0, 2, 0, 0}, {80, 0, 8, 0, 1}},
         3,
         {{40, 8, 0, 1, 1, 3}, {40, 1, 0, 1, 1, 3}, {40, 1, 0, 0, 0, 2}, {40, 6, 0, 1, 1, 2}}},
        {"one-frame action stops on its only frame",
         {{40, 0, 6, -2, 0}},
         2,
         {{40, 12, -4, 0, 0, 1}, {40, 0, 0, 0, 0, 0}, {40, 0, 0, 0, 0, 0}}},
        {"a step over a whole play and more", {{40, 0, 0, 0, 0}, {40, 0, 4, 0, 0}}, 5, {{120, 8, 0, 1, 1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimSet set = make_set({{c.frames, c.loops}});
        AnimSlot slot;
        slot.start(set, 0);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = c.steps[i];
            const auto [dx, dy] = slot.advance(set, s.dt);
            EXPECT_EQ(dx, s.dx);
            EXPECT_EQ(dy, s.dy);
            EXPECT_EQ(slot.frame, s.frame);
            EXPECT_EQ(slot.shown, s.shown);
            EXPECT_EQ(slot.loops, s.loops);
        }
    }
}

// Indexes and tables that do not match must neither read out of bounds nor loop forever.
TEST(AnimSlotAdvance, StaysInsideTablesForBadIndexes) {
    AnimSet set = make_set({{{{40, 0, 0, 0, 0}, {40, 0, 4, 0, 0}}, 2}, {{{40, 0, 0, 0, 0}}, 1}});
    {
        // Durations missing: every frame lasts no time, so a counted action runs out at once.
        AnimSet cut = set;
        cut.durations.clear();
        AnimSlot slot;
        slot.start(cut, 0);
        EXPECT_EQ(slot.advance(cut, 40), std::make_pair(0, 0));
        EXPECT_EQ(slot.loops, 0);
        // An endless play of zero-length frames holds on its first frame instead of spinning.
        slot.start(cut, 0);
        // Loaded counts lie between 0 and 63, so an endless play has to be set on the slot itself.
        slot.loops = -1;
        EXPECT_EQ(slot.advance(cut, 40), std::make_pair(4, 0));
        EXPECT_EQ(slot.frame, 0u);
    }
    {
        // A frame beyond the action continues from its last frame.
        AnimSlot slot;
        slot.start(set, 0);
        // The action has two frames, so frame 7 counts as frame 1. 40 ms finish that one, which
        // wraps to frame 0 and uses up one of the two loops.
        slot.frame = 7;
        slot.advance(set, 40);
        EXPECT_EQ(slot.frame, 0u);
        EXPECT_EQ(slot.loops, 1);
    }
    {
        AnimSlot slot;
        slot.start(set, 9);
        EXPECT_EQ(slot.loops, 0);
        // A count of 0 would already stop the slot, so it is raised to show that the unknown
        // action alone prevents movement and leaves the count untouched.
        slot.loops = 3;
        EXPECT_EQ(slot.advance(set, 40), std::make_pair(0, 0));
        EXPECT_EQ(slot.loops, 3);
    }
    {
        // Tables shorter than the action words promise (a set assembled by hand) read as zeros.
        AnimSet broken = set;
        broken.timing.resize(1);
        broken.motion.resize(1);
        AnimSlot slot;
        slot.start(broken, 0);
        // Two plays of two 40 ms frames take 160 ms, so ten steps are more than enough to run out.
        for (int i = 0; i < 10; ++i) slot.advance(broken, 40);
        EXPECT_EQ(slot.loops, 0);
    }
}

// Bit 2 of a transform negates x and bit 1 negates y, for the piece's own transform and again for
// the requested one.
TEST(AnimFrames, TransformsCombineAndNegateOffsets) {
    AnimSetSource src;
    src.durations = {40};
    src.tables.push_back({{{7, 5, 3, 2}, {8, -4, 6, 1}, {9, 1, 1, 0}}, {}});
    src.tables.push_back({{{2, 10, 20, 3}}, {}});
    src.actions.push_back({{{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}, 1});
    const AnimSet set = load_anim_set(write_anim_set(src));

    auto plain = frames_for_timeline_frame(set, 0, 0, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, (std::vector<AnimFrame>{{7, -5, 3, 2}, {8, -4, -6, 1}, {9, 1, 1, 0}}));
    auto mirrored = frames_for_action_transform(set, 0, 2);
    ASSERT_TRUE(mirrored);
    // The two transforms combine by exclusive or: piece 7 has 2 and is asked for 2, so they cancel
    // to 0 and x is 5 again.
    EXPECT_EQ(*mirrored, (std::vector<AnimFrame>{{7, 5, 3, 0}, {8, 4, -6, 3}, {9, -1, 1, 2}}));
    auto flipped = frames_for_timeline_frame(set, 0, 1, 1);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(*flipped, (std::vector<AnimFrame>{{2, -10, 20, 2}}));
    // Transforms 4 to 7 keep their rotation bit and combine only in the low two bits.
    EXPECT_EQ((*frames_for_timeline_frame(set, 0, 1, 4))[0], (AnimFrame{2, -10, -20, 7}));

    auto beyond = frames_for_timeline_frame(set, 0, 2, 0);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().message, "anim frame 2 of action 0 out of range");
}

TEST(AnimFrames, TableRunningPastThePiecesYieldsWhatExists) {
    AnimSet set;
    set.actions = {2u};
    set.timing = {0, 0};
    set.motion = {0, 1u << 22};
    // The first table claims five pieces from index 1, but only indexes 1 and 2 exist; the second
    // starts at 9, past them all. A short table gives a shorter list, not an error.
    set.frame_tables = {1u << 16 | 5u, 9u << 16 | 1u};
    set.pieces = {piece_word(1, 0, 0, 0), piece_word(2, 0, 0, 0), piece_word(3, 0, 0, 0)};
    auto some = frames_for_timeline_frame(set, 0, 0, 0);
    ASSERT_TRUE(some);
    EXPECT_EQ(*some, (std::vector<AnimFrame>{{2, 0, 0, 0}, {3, 0, 0, 0}}));
    auto none = frames_for_timeline_frame(set, 0, 1, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(AnimDraw, StaticSpritesByLayerWithCameraAndSkips) {
    // Sheet: red at (0, 0), blue at (1, 0); sprite frames 0 and 1 are those single pixels.
    constexpr Pixel kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
    auto sheet = Image::from_argb(2, 1, {kRed, kBlue});
    ASSERT_TRUE(sheet);
    SpriteSet sprites{{Frame{0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, Frame{0, 0, 1, 0, 1, 1, 0, 0, 0, 0}},
                      std::make_shared<const Image>(std::move(*sheet))};
    AnimSetSource src;
    src.durations = {40};
    src.tables.push_back({{{0, 0, 0, 0}}, {}});
    src.tables.push_back({{{1, 0, 0, 0}, {7, 1, 0, 0}}, {}});  // frame 7 is not in the sprite set
    // Mirrored piece: x offset negated, and the mirrored 1-pixel frame lies left of that: 20 - 3 - 1.
    src.tables.push_back({{{0, 3, 4, 2}}, {}});
    // Action t shows table t, so the action numbers used below are table numbers as well.
    for (std::uint32_t t = 0; t < 3; ++t) src.actions.push_back({{{t, 0, 0, 0, 0, 0}}, 1});
    const AnimSet set = load_anim_set(write_anim_set(src));

    const std::vector<std::pair<std::int32_t, std::int32_t>> positions = {
        {110, 60}, {110, 60}, {120, 60}, {130, 60}, {140, 60}, {150, 60}, {160, 60}};
    // (action, layer): blue over red because its layer is higher although it comes first;
    // layers 8 and -1 and an unknown action draw nothing; the last position has no pair.
    const std::vector<std::int32_t> action_layers = {1, 7, 0, 0, 2, 3, 0, 8, 0, -1, 99, 0};
    Framebuffer fb = Framebuffer::game();
    // The camera position is subtracted from each sprite position: 110 - 100 and 60 - 50 put the
    // first two sprites at (10, 10).
    draw_static_sprites(Graphics::for_framebuffer(fb), fb, sprites, set, positions, action_layers, 100, 50);

    std::vector<std::pair<std::pair<int, int>, Pixel>> drawn;
    // The whole framebuffer is scanned row by row, so a stray pixel anywhere fails the test and
    // the expected list is ordered by y first.
    for (std::uint32_t y = 0; y < fb.height; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            if (const Pixel p = fb.pixels[y * fb.width + x]) drawn.push_back({{static_cast<int>(x), static_cast<int>(y)}, p});
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::pair<std::pair<int, int>, Pixel>>{{{10, 10}, kBlue}, {{16, 14}, kRed}}));
}

}  // namespace
}  // namespace stormrend_oathfall_pc
