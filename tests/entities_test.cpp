// Entity lists behind the tile map, and the derivations built on them.
#include <gtest/gtest.h>

#include "level/entities.hpp"
#include "anim_writer.hpp"
#include "assets/png.hpp"
#include "pack_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"
#include "assets/resources.hpp"
#include "level_writer.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

// The size is what the tests care about: at 16 pixels a tile it fixes the row length that position
// deltas wrap at and how many bits each delta takes.
aw::MapSection plain_map(std::uint32_t width, std::uint32_t height) {
    aw::MapSection map;
    map.palette = {1};
    map.width = width;
    map.height = height;
    return map;
}

using Positions = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace

// A record's place is stored as a distance in pixels from the one before, counted in reading
// order, so x and y come from dividing the running sum by the map's pixel width. The delta field
// is wide enough for the map's pixel count: 1 x 1 tiles are 256 pixels, which needs 9 bits, and 10
// x 10 are 25600, which needs 15.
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
        // The running sums are 5, 5, w + 5, 4w + 7 and 5w - 1. A zero delta stacks two records on
        // one pixel, and the last sum is the final pixel of row 4, so it must not spill into row
        // 5. With w = 16 that is 79, or (15, 4).
        for (std::uint32_t delta : {5u, 0u, w, 3 * w + 2, w - 8}) out.write(delta, c.delta_bits);
        auto parsed = parse_level_entities(9217, out.bytes());
        ASSERT_TRUE(parsed) << parsed.error();
        ASSERT_EQ(parsed->groups.size(), 1u);
        const std::int32_t x_last = static_cast<std::int32_t>((7 + w - 8) % w);
        const std::int32_t y_last = static_cast<std::int32_t>(4 + (7 + w - 8) / w);
        EXPECT_EQ(parsed->groups[0].positions, (Positions{{5, 0}, {5, 0}, {5, 1}, {7, 4}, {x_last, y_last}}));
        // The 36 is the group count and the type at 10 bits each plus the 16-bit record count.
        // bits_read stops at the last field, while bits_total also counts the padding that fills
        // the last byte.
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
        // Writer and parser have separate width functions. Comparing them first names the type and
        // the fields that differ, where the round trip alone would show only garbled values.
        EXPECT_EQ(std::vector<std::uint32_t>(parsed_widths.begin(), parsed_widths.end()), widths);
        aw::EntityGroupSpec group{type, {}, {}};
        std::vector<std::uint32_t> expected;
        for (int r = 0; r < 2; ++r) {
            aw::EntityRecord record{16 * r, 8, {}};
            for (std::size_t f = 0; f < widths.size(); ++f) {
                // Only the first record carries the largest values: a 3-bit field gets 7. The
                // second alternates 0 and 1 by field index, so neighbouring fields differ and a
                // shifted read can show. The shift needs widths below 32.
                const std::uint32_t v = r == 0 ? (1u << widths[f]) - 1 : static_cast<std::uint32_t>(f % 2);
                record.values.push_back(v);
            }
            if (type != 6) expected.insert(expected.end(), record.values.begin(), record.values.end());
            group.records.push_back(record);
        }
        // For type 6, extra_values is compared with the group's own 80-value block, not with
        // record fields. The values run from 1023 down to 944, so the first fills its 10 bits and
        // no two are alike.
        if (type == 6) {
            for (std::uint32_t i = 0; i < 80; ++i) group.block.push_back(1023 - i);
            expected = group.block;
        }
        const aw::EntityGroupSpec sentinel{26, {{40, 50, {}}}, {}};
        auto parsed = parse_level_entities(1, aw::write_level(plain_map(4, 4), {group, sentinel}));
        ASSERT_TRUE(parsed) << parsed.error();
        // When the loop reaches type 26 both groups have the same type, yet two are still
        // expected: the parser keeps groups as listed and does not merge them.
        ASSERT_EQ(parsed->groups.size(), 2u);
        EXPECT_EQ(parsed->groups[0].type, type);
        EXPECT_EQ(parsed->groups[0].positions, (Positions{{0, 8}, {16, 8}}));
        EXPECT_EQ(parsed->groups[0].extra_values, expected);
        EXPECT_EQ(parsed->groups[1].type, 26u);
        EXPECT_EQ(parsed->groups[1].positions, (Positions{{40, 50}}));
    }
}

// The block belongs to the group, not to its records, so a count of zero must not skip it. If it
// did, the reader would take the first block value, 0, for the next group's type.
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
    // 33 is one row of 32 pixels plus 1, hence (1, 1).
    out.write(33, 11);  // 32 x 32 pixels: 11-bit deltas
    auto parsed = parse_level_entities(1, out.bytes());
    ASSERT_TRUE(parsed) << parsed.error();
    ASSERT_EQ(parsed->groups.size(), 2u);
    EXPECT_TRUE(parsed->groups[0].positions.empty());
    ASSERT_EQ(parsed->groups[0].extra_values.size(), 80u);
    EXPECT_EQ(parsed->groups[0].extra_values[79], 79u * 7 % 1024);
    EXPECT_EQ(parsed->groups[1].positions, (Positions{{1, 1}}));
    // Records are counted, block values are not.
    EXPECT_EQ(parsed->total_entities(), 1u);
}

TEST(Entities, LookupsTakeTheFirstGroupOfAType) {
    // Types 27 and 3 appear twice, so a lookup that took the last group or joined the two would be
    // noticed.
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
    // The total does span the repeated groups: 1 + 1 + 2 + 2 + 1 + 2 = 9.
    EXPECT_EQ(parsed->total_entities(), 9u);
    ASSERT_NE(parsed->group(27), nullptr);
    // The lookup hands back a pointer into groups, not a copy, so it is good only while the parsed
    // level lives and its list is not changed.
    EXPECT_EQ(parsed->group(27), &parsed->groups[0]);
    EXPECT_EQ(parsed->group(27)->positions, (Positions{{16, 32}}));
    EXPECT_EQ(parsed->group(12), nullptr);
    // The zone at (5, 5) sits in the second type 3 group and so is absent. The two payload values
    // become the two flags in order.
    EXPECT_EQ(camera_zones(*parsed), (std::vector<CameraZone>{{0, 0, true, false}, {100, 0, false, true}}));
    // Type 7 keeps its first payload value as a number, ahead of the two flags.
    EXPECT_EQ(camera_zones_7(*parsed),
              (std::vector<CameraZone7Record>{{32, 48, 17, true, false}, {40, 48, 63, false, true}}));
    auto none = parse_level_entities(1, aw::write_level(plain_map(8, 8), {}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(camera_zones(*none).empty());
    EXPECT_TRUE(camera_zones_7(*none).empty());
}

// A list cut short ends where the chunk does, whatever its counts promise: what is kept is the
// whole list's records up to the cut, each with its whole payload.
TEST(Entities, AListEndsWhereTheChunkDoes) {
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
    // Trying to read the group count moves the position to the end or past it, so bits_read can
    // exceed bits_total. A list that fits ends less than a byte short, which the two checks on the
    // whole list below pin down.
    EXPECT_GE(bare->bits_read, bare->bits_total);

    auto whole = parse_level_entities(1, full);
    ASSERT_TRUE(whole);
    EXPECT_LE(whole->bits_read, whole->bits_total);
    EXPECT_GT(whole->bits_read + 8, whole->bits_total);
    // Payloads lie end to end, nine values a record here, so index 13 is the second record's fifth
    // value.
    EXPECT_EQ(whole->groups[0].extra_values[13], 10u);
    // Cuts at each byte length from the bare map to one byte short of the full list, so the end
    // falls inside headers, positions and payloads alike.
    for (std::size_t len = map_only.bytes().size(); len < full.size(); ++len) {
        SCOPED_TRACE(len);
        auto cut = parse_level_entities(1, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len)));
        ASSERT_TRUE(cut) << cut.error();
        EXPECT_EQ(cut->bits_total, len * 8);
        // Asserted rather than expected, because the loop indexes the whole list with the cut
        // list's counters.
        ASSERT_LE(cut->groups.size(), whole->groups.size());
        for (std::size_t g = 0; g < cut->groups.size(); ++g) {
            const EntityGroup& part = cut->groups[g];
            const EntityGroup& all = whole->groups[g];
            EXPECT_EQ(part.type, all.type);
            ASSERT_LE(part.count(), all.count());
            // Even a record cut through has a full payload, so code that steps through
            // extra_values by the type's field count stays in bounds.
            EXPECT_EQ(part.extra_values.size(), part.count() * entity_payload_widths(part.type).size());
            // Only the very last record may have been cut through.
            const bool last_group = g + 1 == cut->groups.size();
            // The 1 is added on the left rather than taken from count(), which would wrap round if
            // the last group had no records.
            for (std::size_t i = 0; i + (last_group ? 1 : 0) < part.count(); ++i) {
                EXPECT_EQ(part.positions[i], all.positions[i]) << "group " << g << " record " << i;
            }
        }
    }

    // A count of 65535 records in a chunk that holds two: two are read (a third is begun by the
    // bits left in the last byte, at most), not 65535 made of zeros.
    aw::BitWriter promise;
    aw::write_map_section(promise, map);
    promise.write(3, 10);  // three groups promised
    promise.write(11, 10);
    promise.write(65535, 16);
    // Just two deltas follow the count, 16 and then 32 further, for x 16 and 48, and no payload.
    // Zero payloads are expected below, so a group's deltas must be stored together ahead of its
    // payloads: a payload read right after the first delta would pick up the bits of the 32.
    promise.write(16, 15);  // 8 x 8 tiles: 15-bit deltas
    promise.write(32, 15);
    auto few = parse_level_entities(1, promise.bytes());
    ASSERT_TRUE(few) << few.error();
    // The promised second and third groups never begin, so they leave no empty entries.
    ASSERT_EQ(few->groups.size(), 1u);
    const EntityGroup& enemies = few->groups[0];
    ASSERT_GE(enemies.count(), 2u);
    EXPECT_LE(enemies.count(), 3u);
    EXPECT_EQ(enemies.positions[0], std::make_pair(16, 0));
    EXPECT_EQ(enemies.positions[1], std::make_pair(48, 0));
    EXPECT_EQ(enemies.extra_values, std::vector<std::uint32_t>(enemies.count() * 9, 0u));
    EXPECT_EQ(few->total_entities(), enemies.count());
}

TEST(Entities, MapErrorsAreTheEntityListsErrors) {
    // One tile wider than the 1024 that the first test accepts. The map's refusal comes back as
    // the error of the whole parse, with the level id in its text.
    auto map = plain_map(1025, 1);
    auto parsed = parse_level_entities(20480, aw::write_level(map, {}));
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "level 20480: implausible dimensions 1025x1");
}

// The expected numbers imply a 240 x 320 view: a 1600 x 640 map stops the camera at 1360 and 320.
// Away from the edges the spawn sits 180 pixels into the view when facing right, 60 otherwise, and
// 266 down: x 500 gives 320 or 440, y 400 gives 134.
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
    // The case with the smallest int matters because taking 60 from it in 32 bits would be signed
    // overflow, which is undefined; the result must still clamp to 0.
    for (const auto& c : cases) {
        // No groups are filled in: the spawn point is passed by the caller, and from the level
        // only size and facing are set.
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
    // Types without a label give an empty text, up to 1023, the largest a 10-bit type field can
    // hold.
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
    // The same empty box answers a first frame without parts, a missing sprite frame, an action
    // without frames and, last, index 4, one past the four actions.
    EXPECT_EQ(action_bbox(set, sprites, 1), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 2), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 3), (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(action_bbox(set, sprites, 4), (std::pair<std::int32_t, std::int32_t>{0, 0}));
}

namespace {

Bytes tiny_sheet() {
    // Opaque white, and large enough for the 32 x 32 and 16 x 48 pieces that kSolidFrames
    // describes.
    const Bytes rgba(64 * 64 * 4, 0xFF);
    return encode_png_rgba(64, 64, rgba);
}

// Actions whose first frame shows one sprite frame at the entity's position; `loops` per action.
Bytes one_piece_actions(const std::vector<std::pair<std::uint32_t, std::int32_t>>& frame_and_loops) {
    aw::AnimSetSource src;
    src.durations = {40};
    for (const auto& [frame, loops] : frame_and_loops) {
        // Each action gets a table of its own, pushed first so that size() - 1 below is its index.
        src.tables.push_back({{{frame, 0, 0, 0}}, {}});
        src.actions.push_back({{{static_cast<std::uint32_t>(src.tables.size() - 1), 0, 0, 0, 0, 0}}, loops});
    }
    return aw::write_anim_set(src);
}

// Sprite frame 0 spans 32 x 32, frame 1 16 x 48, both drawn up from the position.
const std::vector<Frame> kSolidFrames{Frame{-16, -32, 0, 0, 32, 32}, Frame{0, -48, 0, 0, 16, 48}};

}  // namespace

TEST(Footprints, BoxesSolidObjectsAndDoorsInThatOrder) {
    testing_support::TempDir dir;
    // RP2: 2048 and 2049 animation sets, 2051 and 2052 sprite definitions, sheet in chunk 5.
    const Bytes solid_anim = one_piece_actions({{0, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 3}});
    const Bytes door_anim = one_piece_actions({{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}});
    // A resource id is the pack number times 1024 plus the chunk, so 2051 is RP2 chunk 3. Chunks
    // are numbered by their order here, so the empty third one has to stay: without it the
    // definitions would move down one and their sheet reference of 5 would miss.
    testing_support::write_bytes(dir / "RP2", aw::write_pack({{solid_anim}, {door_anim}, {}, {aw::write_sprite_def(5, kSolidFrames)},
                                                             {aw::write_sprite_def(5, kSolidFrames)}, {tiny_sheet(), 0xFD}}));
    // RP6: 6144 animation set, 6146 sprite definition, sheet in chunk 3.
    testing_support::write_bytes(dir / "RP6", aw::write_pack({{one_piece_actions({{0, 1}, {1, 1}})}, {},
                                                             {aw::write_sprite_def(3, kSolidFrames)}, {tiny_sheet(), 0xFD}}));
    // Doors are listed first and boxes last, so the order of the result cannot come from the order
    // of groups in the level.
    const std::vector<aw::EntityGroupSpec> groups{
        {35, {{160, 111, {0, 1, 0, 0}}, {176, 111, {0, 0, 1, 0}}}, {}},
        {7, {{48, 127, {0, 1, 0}}, {80, 127, {1, 1, 0}}, {112, 127, {2, 1, 0}}, {130, 127, {40, 1, 0}}}, {}},
        {27, {{100, 79, {1, 0}}}, {}},
        {27, {{40, 95, {0, 1}}}, {}},  // a second box group is never read
    };
    auto parsed = parse_level_entities(1, aw::write_level(plain_map(16, 10), groups));
    ASSERT_TRUE(parsed) << parsed.error();
    Resources resources(dir.path());
    auto footprints = load_footprints(resources, *parsed);
    ASSERT_TRUE(footprints) << footprints.error();
    // Columns are the position's x / 16: 48 gives 3, although the frame's left edge at 32 would
    // give 2. Type 7 covers the rows above its position: y 127 is row 7, so two rows are 5 and 6.
    // Doors include their own row: y 111 is row 6, so three rows are 4 to 6.
    const std::vector<Footprint> expected{
        {0, 27, 6, 1, 1, 3, 0x0201, 0},  // box with sprite frame 1, 16 x 48, not climbable
        {0, 27, 6, 4, 1, 1, 0x0001, 0},
        {0, 7, 3, 5, 2, 2, 0x0001, 0},   // action 0
        // record 1: action 2 does not loop; record 3: action 80 is beyond the set
        {2, 7, 7, 4, 1, 3, 0x0001, 0},   // action 4
        {0, 35, 10, 4, 1, 3, 0x0001, 0},  // closed door, action 4
        {1, 35, 11, 5, 2, 2, 0, 0x0001},  // open door, action 0
    };
    // One box yields two entries: rows 1 to 3, then row 4, the row of its position (79 / 16). For
    // the doors the same bit moves from the first mask when closed to the second when open.
    EXPECT_EQ(*footprints, expected);
}

// Here the first payload value is the action itself, not doubled as for the footprints: value 4
// reaches action 4, table 2 and sprite frame 1, whose width 16 gives 8. Width 33 halves to 16,
// rounded down. Records without a usable frame keep their place with a half width of 0.
TEST(Footprints, CameraZonesOfTypeSevenTakeHalfTheirFirstPartsWidth) {
    testing_support::TempDir dir;
    const auto map = plain_map(16, 10);
    const std::vector<aw::EntityGroupSpec> groups{
        {7, {{16, 20, {0, 1, 0}}, {32, 20, {4, 0, 1}}, {48, 20, {2, 1, 1}}, {64, 20, {40, 1, 0}}}, {}},
    };
    auto parsed = parse_level_entities(1, aw::write_level(map, groups));
    ASSERT_TRUE(parsed) << parsed.error();
    Resources resources(dir.path());
    // A missing pack empties the list without an error, unlike load_footprints, which reports it.
    EXPECT_TRUE(load_camera_zones_7(resources, *parsed).empty()) << "no sets, no zones";

    // Action 2 shows sprite frame 7, which the set does not have; action 40 does not exist.
    aw::AnimSetSource src;
    src.durations = {40};
    // Table 0 has a second part, 16 wide, that must not count: only the first decides.
    src.tables = {{{{0, 3, 0, 0}, {1, 0, 0, 0}}, {}}, {{{7, 0, 0, 0}}, {}}, {{{1, 0, 0, 0}}, {}}};
    for (std::uint32_t table : {0u, 0u, 1u, 0u, 2u}) src.actions.push_back({{{table, 0, 0, 0, 0, 0}}, 1});
    // The pack is written after the first lookup has failed, and the same Resources must now find
    // it, so a failure may not be remembered.
    testing_support::write_bytes(dir / "RP2", aw::write_pack({{aw::write_anim_set(src)}, {}, {},
                                                             {aw::write_sprite_def(4, {Frame{0, 0, 0, 0, 33, 8},
                                                                                       Frame{0, 0, 0, 0, 16, 8}})},
                                                             {tiny_sheet(), 0xFD}}));
    EXPECT_EQ(load_camera_zones_7(resources, *parsed), (std::vector<CameraZone7>{
                                                           {16, 20, 16, true, false},
                                                           {32, 20, 8, false, true},
                                                           {48, 20, 0, true, true},
                                                           {64, 20, 0, true, false},
                                                       }));
}

TEST(Footprints, MissingResourcesAreReportedInDebugForm) {
    testing_support::TempDir dir;
    const auto level_with = [](std::uint32_t type) {
        auto parsed = parse_level_entities(1, aw::write_level(plain_map(4, 4), {{type, {{16, 16, {}}}, {}}}));
        EXPECT_TRUE(parsed);
        return *parsed;
    };
    Resources resources(dir.path());
    // Nothing to build: no resources needed.
    auto none = load_footprints(resources, level_with(26));
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->empty());

    auto no_pack = load_footprints(resources, level_with(27));
    ASSERT_FALSE(no_pack);
    // Only the wrapper and the pack's name are pinned; the rest of the text is left free.
    EXPECT_TRUE(no_pack.error().message.starts_with("RpError(\"")) << no_pack.error();
    EXPECT_NE(no_pack.error().message.find("RP6: "), std::string::npos) << no_pack.error();

    // With chunk 0 alone the animation set is there, and the sprite definition in chunk 2 is the
    // next thing missed.
    testing_support::write_bytes(dir / "RP6", aw::write_pack({{one_piece_actions({{0, 1}})}}));
    EXPECT_EQ(load_footprints(resources, level_with(27)).error().message, "RpError(\"resource 6146 (RP6 chunk 2) missing\")");
    // Doors take their animation set from chunk 1, so this pack fails them there, before a missing
    // sprite definition is reported.
    testing_support::write_bytes(dir / "RP2", aw::write_pack({{one_piece_actions({{0, 1}})}}));
    EXPECT_EQ(load_footprints(resources, level_with(35)).error().message, "RpError(\"resource 2049 (RP2 chunk 1) missing\")");
}
