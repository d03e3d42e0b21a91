// Entity lists behind the tile map, and the derivations built on them.
#include <gtest/gtest.h>

#include "actors/entities.hpp"
#include "anim_writer.hpp"
#include "assets/resources.hpp"
#include "level_writer.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

aw::MapSection plain_map(std::uint32_t width, std::uint32_t height) {
    aw::MapSection map;
    map.palette = {1};
    map.width = width;
    map.height = height;
    return map;
}

using Positions = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace

TEST(Entities, PositionsAccumulateDeltasOfTheMapsWidth) {
    struct Case {
        std::uint32_t width, height, delta_bits;
    } const cases[] = {{1, 1, 9}, {10, 10, 15}, {1024, 1024, 29}, {3, 1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(position_delta_bits(c.width, c.height), c.delta_bits);
        const std::uint32_t w = c.width * 16;
        // Written by hand so that the delta width is the one of the case, not the writer's.
        aw::BitWriter out;
        aw::write_map_section(out, plain_map(c.width, c.height));
        const std::uint64_t map_bits = out.bit_count();
        out.write(1, 10);   // one group
        out.write(26, 10);  // type without payload
        out.write(5, 16);
        for (std::uint32_t delta : {5u, 0u, w, 3 * w + 2, w - 8}) out.write(delta, c.delta_bits);
        auto parsed = parse_level_entities(9217, out.bytes());
        ASSERT_TRUE(parsed) << parsed.error();
        ASSERT_EQ(parsed->groups.size(), 1u);
        const std::int32_t x_last = static_cast<std::int32_t>((7 + w - 8) % w);
        const std::int32_t y_last = static_cast<std::int32_t>(4 + (7 + w - 8) / w);
        EXPECT_EQ(parsed->groups[0].positions, (Positions{{5, 0}, {5, 0}, {5, 1}, {7, 4}, {x_last, y_last}}));
        EXPECT_EQ(parsed->bits_read, map_bits + 36 + 5 * c.delta_bits);
        EXPECT_EQ(parsed->bits_total, out.bytes().size() * 8);
    }
}

TEST(Entities, EveryTypesPayloadRoundTripsThroughTheWriter) {
    // Two records of every type with each field at its largest value, then a sentinel group
    // that only lands in place when every width before it was right.
    for (std::uint32_t type = 0; type <= 40; ++type) {
        SCOPED_TRACE(type);
        const auto widths = aw::entity_field_widths(type);
        const auto parsed_widths = entity_payload_widths(type);
        EXPECT_EQ(std::vector<std::uint32_t>(parsed_widths.begin(), parsed_widths.end()), widths);
        aw::EntityGroupSpec group{type, {}, {}};
        std::vector<std::uint32_t> expected;
        for (int r = 0; r < 2; ++r) {
            aw::EntityRecord record{16 * r, 8, {}};
            for (std::size_t f = 0; f < widths.size(); ++f) {
                const std::uint32_t v = r == 0 ? (1u << widths[f]) - 1 : static_cast<std::uint32_t>(f % 2);
                record.values.push_back(v);
            }
            if (type != 6) expected.insert(expected.end(), record.values.begin(), record.values.end());
            group.records.push_back(record);
        }
        if (type == 6) {
            for (std::uint32_t i = 0; i < 80; ++i) group.block.push_back(1023 - i);
            expected = group.block;
        }
        const aw::EntityGroupSpec sentinel{26, {{40, 50, {}}}, {}};
        auto parsed = parse_level_entities(1, aw::write_level(plain_map(4, 4), {group, sentinel}));
        ASSERT_TRUE(parsed) << parsed.error();
        ASSERT_EQ(parsed->groups.size(), 2u);
        EXPECT_EQ(parsed->groups[0].type, type);
        EXPECT_EQ(parsed->groups[0].positions, (Positions{{0, 8}, {16, 8}}));
        EXPECT_EQ(parsed->groups[0].extra_values, expected);
        EXPECT_EQ(parsed->groups[1].type, 26u);
        EXPECT_EQ(parsed->groups[1].positions, (Positions{{40, 50}}));
    }
}

TEST(Entities, TypeSixReadsItsBlockEvenWithoutRecords) {
    aw::BitWriter out;
    const auto map = plain_map(2, 2);
    aw::write_map_section(out, map);
    out.write(2, 10);
    out.write(6, 10);
    out.write(0, 16);
    for (std::uint32_t i = 0; i < 80; ++i) out.write(i * 7 % 1024, 10);
    out.write(26, 10);
    out.write(1, 16);
    out.write(33, 11);  // 32 x 32 pixels: 11-bit deltas
    auto parsed = parse_level_entities(1, out.bytes());
    ASSERT_TRUE(parsed) << parsed.error();
    ASSERT_EQ(parsed->groups.size(), 2u);
    EXPECT_TRUE(parsed->groups[0].positions.empty());
    ASSERT_EQ(parsed->groups[0].extra_values.size(), 80u);
    EXPECT_EQ(parsed->groups[0].extra_values[79], 79u * 7 % 1024);
    EXPECT_EQ(parsed->groups[1].positions, (Positions{{1, 1}}));
    EXPECT_EQ(parsed->total_entities(), 1u);
}

TEST(Entities, LookupsTakeTheFirstGroupOfAType) {
    const std::vector<aw::EntityGroupSpec> groups{
        {27, {{16, 32, {1, 0}}}, {}},
        {26, {{20, 20, {}}}, {}},
        {27, {{48, 32, {2, 1}}, {64, 32, {3, 1}}}, {}},
        {3, {{0, 0, {1, 0}}, {100, 0, {0, 1}}}, {}},
        {3, {{5, 5, {1, 1}}}, {}},
        {7, {{32, 48, {17, 1, 0}}, {40, 48, {63, 0, 1}}}, {}},
    };
    auto parsed = parse_level_entities(1, aw::write_level(plain_map(8, 8), groups));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->total_entities(), 9u);
    ASSERT_NE(parsed->group(27), nullptr);
    EXPECT_EQ(parsed->group(27), &parsed->groups[0]);
    EXPECT_EQ(parsed->group(27)->positions, (Positions{{16, 32}}));
    EXPECT_EQ(parsed->group(12), nullptr);
    EXPECT_EQ(camera_zones(*parsed), (std::vector<CameraZone>{{0, 0, true, false}, {100, 0, false, true}}));
    EXPECT_EQ(camera_zones_7(*parsed),
              (std::vector<CameraZone7Record>{{32, 48, 17, true, false}, {40, 48, 63, false, true}}));
    auto none = parse_level_entities(1, aw::write_level(plain_map(8, 8), {}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(camera_zones(*none).empty());
    EXPECT_TRUE(camera_zones_7(*none).empty());
}

TEST(Entities, TruncatedChunksReadAsZeros) {
    const std::vector<aw::EntityGroupSpec> groups{
        {11, {{16, 32, {1, 2, 1, 300, 400, 5, 6, 1, 0}}, {48, 32, {7, 8, 0, 9, 10, 11, 12, 0, 1}}}, {}},
        {26, {{20, 20, {}}}, {}},
    };
    const auto map = plain_map(8, 8);
    const Bytes full = aw::write_level(map, groups);
    aw::BitWriter map_only;
    aw::write_map_section(map_only, map);

    // Ending right after the map: no groups at all.
    auto bare = parse_level_entities(1, map_only.bytes());
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_TRUE(bare->groups.empty());
    EXPECT_GE(bare->bits_read, map_only.bit_count() + 10);
    EXPECT_GE(bare->bits_read, bare->bits_total);

    // Any cut is the same as zero bytes from there on.
    for (std::size_t len = 0; len <= full.size(); ++len) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
        Bytes padded = cut;
        padded.resize(full.size() + 400, 0);
        auto a = parse_level_entities(1, cut);
        auto b = parse_level_entities(1, padded);
        ASSERT_EQ(a.has_value(), b.has_value()) << len;
        if (!a) {
            EXPECT_EQ(a.error(), b.error());
            continue;
        }
        EXPECT_EQ(a->bits_read, b->bits_read) << len;
        EXPECT_EQ(a->bits_total, len * 8);
        ASSERT_EQ(a->groups.size(), b->groups.size()) << len;
        for (std::size_t g = 0; g < a->groups.size(); ++g) {
            EXPECT_EQ(a->groups[g].positions, b->groups[g].positions);
            EXPECT_EQ(a->groups[g].extra_values, b->groups[g].extra_values);
        }
    }
    auto whole = parse_level_entities(1, full);
    ASSERT_TRUE(whole);
    EXPECT_LE(whole->bits_read, whole->bits_total);
    EXPECT_GT(whole->bits_read + 8, whole->bits_total);
    EXPECT_EQ(whole->groups[0].extra_values[13], 10u);
}

TEST(Entities, MapErrorsAreTheEntityListsErrors) {
    auto map = plain_map(1025, 1);
    auto parsed = parse_level_entities(20480, aw::write_level(map, {}));
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "level 20480: implausible dimensions 1025x1");
}

TEST(Entities, StartCameraPlacesTheSpawnAndClampsToTheMap) {
    struct Case {
        std::uint32_t width, height;
        bool facing_right;
        std::int32_t x, y;
        std::pair<std::int32_t, std::int32_t> camera;
    } const cases[] = {
        {20, 25, false, 30, 100, {0, 0}},
        {100, 40, true, 1590, 630, {1360, 320}},
        {100, 40, false, 500, 400, {440, 134}},
        {100, 40, true, 500, 400, {320, 134}},
        {10, 10, true, 150, 150, {0, 0}},  // map smaller than the view
        {100, 40, false, -2147483647 - 1, 2147483647, {0, 320}},
    };
    for (const auto& c : cases) {
        LevelEntities e;
        e.level.width = c.width;
        e.level.height = c.height;
        e.level.facing_right = c.facing_right;
        EXPECT_EQ(start_camera(e, c.x, c.y), c.camera) << c.x << "," << c.y;
    }
}

TEST(Entities, LabelsOfTheListing) {
    EXPECT_EQ(entity_type_label(26), "player spawn");
    EXPECT_EQ(entity_type_label(6), "enemy action tables (aY/aZ, 40 entries each)");
    EXPECT_EQ(entity_type_label(31), "tile-property marker (ORs a flag into iW)");
    EXPECT_EQ(entity_type_label(35), "sprite object + tile flags");
    EXPECT_EQ(entity_type_label(36), "sprite object (own sprite set)");
    for (std::uint32_t unlabelled : {1u, 2u, 4u, 15u, 16u, 19u, 20u, 24u, 28u, 33u, 37u, 1023u}) {
        EXPECT_TRUE(entity_type_label(unlabelled).empty()) << unlabelled;
    }
}

TEST(ActionBbox, SpansThePartsOfTheFirstFrame) {
    aw::AnimSetSource src;
    src.durations = {40};
    src.tables = {
        {{{0, -5, -20, 0}, {1, 4, 0, 2}, {9, 300, 300, 0}}, {}},  // frame 9 is not in the sprite set
        {{}, {}},                                                 // no parts at all
        {{{7, 0, 0, 0}}, {}},                                     // only a missing frame
    };
    src.actions = {
        {{{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}, 1},
        {{{1, 0, 0, 0, 0, 0}}, 1},
        {{{2, 0, 0, 0, 0, 0}}, 1},
        {{}, 1},  // no frames
    };
    const AnimSet set = load_anim_set(aw::write_anim_set(src));
    SpriteSet sprites;
    sprites.frames = {
        Frame{-3, -2, 0, 0, 10, 20},
        Frame{0, -10, 0, 0, 6, 10},
    };
    // Part 0 spans x -8..2, y -22..-2; part 1 is mirrored by its own transform to x -4, spanning
    // x -4..2, y -10..0.
    EXPECT_EQ(action_bbox(set, sprites, 0), (std::pair<std::int32_t, std::int32_t>{10, 22}));
    EXPECT_EQ(action_bbox(set, sprites, 1), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 2), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 3), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 4), (std::pair<std::int32_t, std::int32_t>{0, 0}));
}
