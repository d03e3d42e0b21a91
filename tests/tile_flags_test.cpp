// Building the tile flag grid from the map, the marker records and the footprints, and the
// queries on it.
#include <gtest/gtest.h>

#include <set>

#include "level/tile_flags.hpp"

using namespace stormrend_oathfall_pc;

namespace {

using Cells = std::set<std::pair<std::int32_t, std::int32_t>>;

// An 8 x 6 map with nothing solid.
LevelEntities empty_level() {
    LevelEntities e;
    e.level.width = 8;
    e.level.height = 6;
    e.level.palette = {0};
    e.level.flags = {false};
    // One tile for each of the 8 * 6 = 48 cells, row by row. Their value 0 is the palette's only
    // entry, and that is not flagged.
    e.level.tiles.assign(48, 0);
    return e;
}

EntityGroup make_group(std::uint32_t type, std::vector<std::pair<std::int32_t, std::int32_t>> tiles,
                       std::vector<std::uint32_t> values) {
    EntityGroup g;
    g.type = type;
    // Records sit anywhere inside their tile; the grid only looks at the tile.
    for (auto [c, r] : tiles) g.positions.emplace_back(c * 16 + 5, r * 16 + 15);
    // The values of all records lie in one flat list, in record order. How many belong to each
    // record depends on the type, so the caller must supply them in that stride.
    g.extra_values = std::move(values);
    return g;
}

Cells cells_with(const TileFlags& grid, std::int32_t flag) {
    Cells out;
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(grid.height); ++r) {
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(grid.width); ++c) {
            // A mask of several bits matches a cell that has at least one of them, which lets
            // 0xFFFF ask whether a cell has a flag at all.
            if (grid.get(c, r) & flag) out.insert({c, r});
        }
    }
    return out;
}

// Both ends are included, so from 2 to 5 makes four cells.
Cells row_run(std::int32_t row, std::int32_t from, std::int32_t to) {
    Cells out;
    for (std::int32_t c = from; c <= to; ++c) out.insert({c, row});
    return out;
}

Cells column_run(std::int32_t column, std::int32_t from, std::int32_t to) {
    Cells out;
    for (std::int32_t r = from; r <= to; ++r) out.insert({column, r});
    return out;
}

Cells join(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST(TileFlags, SolidCellsComeFromTheFlagsOfTheirPaletteEntries) {
    LevelEntities e = empty_level();
    e.level.width = 3;
    e.level.height = 2;
    e.level.palette = {4, 9, 2, 0};
    // Tiles hold palette values, not indexes, and flags run parallel to the palette. Tile 9 is
    // found at entry 1, whose flag is true, so both cells holding 9 become solid; tile 4 is entry
    // 0 and stays open.
    e.level.flags = {false, true, false, true};
    // The last cell's index lay beyond the palette and so became tile 0, which entry 3 flags.
    e.level.tiles = {4, 9, 2, 9, 4, 0};
    const TileFlags grid = TileFlags::build(e, {});
    EXPECT_EQ(grid.cells, (std::vector<std::int16_t>{0, 1, 0, 1, 0, 1}));

    e.level.flags = {true, false, false, false};
    EXPECT_EQ(TileFlags::build(e, {}).cells, (std::vector<std::int16_t>{1, 0, 0, 0, 1, 0}));
}

TEST(TileFlags, EveryShapeOfTheBuildingTable) {
    struct Case {
        const char* name;
        std::vector<EntityGroup> groups;
        std::int32_t flag;
        Cells cells;
    };
    // For the plain runs (types 0, 5, 9, 10, 18 and 29) a value n means n further tiles, so 3
    // marks four. Type 14 stores the count itself, and 0 marks nothing. Type 28 stores further
    // columns, then further rows: 2, 1 makes 3 x 2. Type 22 stores a flag and then its arms up,
    // down, left and right: 1, 2, 1, 3 around (3, 2) covers rows 1 to 4 and columns 2 to 6.
    const Case cases[] = {
        {"type 0, value 0: one tile", {make_group(0, {{2, 3}}, {0})}, 0x2000, {{2, 3}}},
        {"type 0, value 3: four tiles", {make_group(0, {{2, 3}}, {3})}, 0x2000, row_run(3, 2, 5)},
        {"type 0 run clipped at the right edge", {make_group(0, {{5, 1}}, {9})}, 0x2000, row_run(1, 5, 7)},
        {"type 0 run on a row below the map", {make_group(0, {{1, 6}}, {3})}, 0x2000, {}},
        {"type 10 run", {make_group(10, {{0, 0}, {6, 5}}, {1, 4})}, 0x0040, join(row_run(0, 0, 1), row_run(5, 6, 7))},
        {"type 18 run", {make_group(18, {{3, 2}}, {2})}, 0x0010, row_run(2, 3, 5)},
        {"type 29 run", {make_group(29, {{7, 4}}, {0})}, 0x4000, {{7, 4}}},
        {"type 5 vertical run", {make_group(5, {{4, 1}}, {2})}, 0x0008, column_run(4, 1, 3)},
        {"type 5 run clipped at the bottom", {make_group(5, {{4, 3}}, {20})}, 0x0008, column_run(4, 3, 5)},
        {"type 9 runs take the first of two values",
         {make_group(9, {{1, 0}, {6, 2}}, {2, 5, 0, 1})},
         0x0100,
         join(column_run(1, 0, 2), {{6, 2}})},
        {"type 14 value 0 marks nothing", {make_group(14, {{2, 2}}, std::vector<std::uint32_t>(46, 0))}, 0x0004, {}},
        {"type 14 value 2 marks two tiles",
         {make_group(14, {{2, 2}, {5, 0}}, [] {
              // Each type 14 record owns 46 values, so the second record's count is at index 46.
              // The rest are 7 and not 0, so that a wrong stride or a read of another value would
              // mark different tiles.
              std::vector<std::uint32_t> v(92, 7);
              v[0] = 2;
              v[46] = 1;
              return v;
          }())},
         0x0004,
         join(column_run(2, 2, 3), {{5, 0}})},
        {"type 28 rectangle", {make_group(28, {{1, 1}}, {2, 1, 5, 9})}, 0x0020,
         join(row_run(1, 1, 3), row_run(2, 1, 3))},
        {"type 28 rectangle clipped", {make_group(28, {{6, 4}}, {5, 5, 0, 0})}, 0x0020,
         join(row_run(4, 6, 7), row_run(5, 6, 7))},
        {"type 22 cross",
         {make_group(22, {{3, 2}}, {1, 1, 2, 1, 3})},
         0x0001,
         join(column_run(3, 1, 4), row_run(2, 2, 6))},
        {"type 22 cross with flag 0", {make_group(22, {{3, 2}}, {0, 1, 2, 1, 3})}, 0xFFFF, {}},
        {"type 22 cross arms clipped on every side",
         {make_group(22, {{1, 1}}, {1, 5, 9, 4, 20})},
         0x0001,
         join(column_run(1, 0, 5), row_run(1, 0, 7))},
        {"type 22 cross centred below the map keeps its upper arm",
         {make_group(22, {{2, 7}}, {1, 3, 1, 1, 1})},
         0x0001,
         column_run(2, 4, 5)},
        {"type 8 tile", {make_group(8, {{0, 5}}, {1023, 7})}, 0x0080, {{0, 5}}},
        {"type 25 tile", {make_group(25, {{7, 0}}, {})}, 0x0400, {{7, 0}}},
        {"type 30 value 1", {make_group(30, {{1, 1}}, {1})}, 0x0800, {{1, 1}}},
        {"type 30 value 0", {make_group(30, {{2, 2}}, {0})}, 0x1000, {{2, 2}}},
        {"type 31 solid", {make_group(31, {{4, 4}, {5, 5}}, {1, 0})}, 0x0001, {{4, 4}}},
        {"types without a shape", {make_group(3, {{1, 1}}, {1, 1}), make_group(26, {{2, 2}}, {}),
                                   make_group(11, {{3, 3}}, std::vector<std::uint32_t>(9, 1023))},
         0xFFFF, {}},
        {"every group of a type applies", {make_group(25, {{1, 1}}, {}), make_group(25, {{2, 1}}, {})}, 0x0400,
         {{1, 1}, {2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEntities e = empty_level();
        e.groups = c.groups;
        const TileFlags grid = TileFlags::build(e, {});
        // In the rows with mask 0xFFFF and no cells, this alone shows that the grid stayed empty.
        EXPECT_EQ(cells_with(grid, c.flag), c.cells);
        // Nothing but the case's flag is set anywhere.
        for (auto v : grid.cells) EXPECT_EQ(v & ~c.flag, 0);
    }
}

// A footprint names a record index and a type, then a rectangle (column, row, width, height) in
// map tiles, then the flags to set and the flags to clear. The rectangle does not start from the
// record's own tile: the box record sits at (1, 3), while its body starts at (1, 1).
TEST(TileFlags, FootprintsSetAndClearTheirRecordsRectangles) {
    LevelEntities e = empty_level();
    e.level.palette = {0, 5};
    e.level.flags = {false, true};
    e.level.tiles.assign(48, 0);
    for (int c = 0; c < 8; ++c) e.level.tiles[4 * 8 + c] = 5;  // a solid floor on row 4
    // The order matters. Groups apply one after another, each with its own footprints, so the type
    // 31 group can make (5, 4) solid again after the door has cleared it. Applying all footprints
    // last would leave that cell open.
    e.groups = {
        make_group(27, {{1, 3}}, {0, 1}),
        make_group(35, {{4, 3}, {6, 1}}, {0, 0, 1, 0, 0, 0, 0, 0}),
        make_group(31, {{5, 4}}, {1}),  // after the door: solid again
        make_group(7, {{0, 0}}, {0, 1, 0}),
    };
    const std::vector<Footprint> footprints{
        {0, 27, 1, 1, 1, 2, 0x0209, 0},  // the box body: solid, box and climbable
        {0, 27, 1, 3, 1, 1, 0x0001, 0},  // the tile it stands on
        {0, 35, 3, 4, 3, 1, 0, 0x0001},  // an open door clears part of the floor
        {1, 35, 6, 0, 1, 2, 0x0001, 0},  // a closed door
        {5, 35, 0, 0, 8, 6, 0x0800, 0},  // no record 5: never applied
        {0, 12, 0, 0, 8, 6, 0x1000, 0},  // not a footprint type: never applied
        {0, 7, 7, 5, 4, 4, 0x0001, 0},   // clipped at the corner
        {0, 7, 7, 5, 1, 1, 0x4000, 0x0001},  // the same record's later footprint clears again
    };
    const TileFlags grid = TileFlags::build(e, footprints);
    EXPECT_EQ(cells_with(grid, 0x0200), column_run(1, 1, 2));
    // 0x0209 is 0x0200 + 0x0008 + 0x0001, so a single footprint marks the same two cells in all
    // three flags.
    EXPECT_EQ(cells_with(grid, 0x0008), column_run(1, 1, 2));
    // The floor loses (3, 4) and (4, 4) to the open door; (5, 4) comes back with the later type 31.
    EXPECT_EQ(cells_with(grid, 0x0001),
              join(join(Cells{{0, 4}, {1, 4}, {2, 4}, {5, 4}, {6, 4}, {7, 4}}, column_run(1, 1, 3)),
                   column_run(6, 0, 1)));
    // The two type 7 footprints meet at (7, 5): the first sets 0x0001 there, the second clears it
    // and sets 0x4000. That is why (7, 5) is missing from the solid cells above.
    EXPECT_EQ(cells_with(grid, 0x4000), (Cells{{7, 5}}));
    // 0x1800 joins the flags of the two footprints that must not apply, 0x0800 and 0x1000.
    EXPECT_TRUE(cells_with(grid, 0x1800).empty());
}

TEST(TileFlags, OutsideTheMapEveryQueryAnswersSolid) {
    LevelEntities e = empty_level();
    e.groups = {make_group(0, {{2, 3}}, {0}), make_group(31, {{4, 3}}, {1})};
    const TileFlags grid = TileFlags::build(e, {});
    // These are the four cells just past the edges, then the extreme integers, where computing a
    // cell index before the range check would overflow. The smallest integer is written as a
    // subtraction because 2147483648 does not fit an int.
    const std::pair<std::int32_t, std::int32_t> outside[] = {
        {-1, 0}, {0, -1}, {8, 0}, {0, 6}, {-2147483647 - 1, 3}, {3, 2147483647}};
    for (auto [c, r] : outside) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        // 0x41 is 0x40 + 0x01, so outside cells answer to these two flags and not, for example, to
        // 0x2000.
        EXPECT_EQ(grid.get(c, r), 0x41);
        EXPECT_TRUE(grid.solid(c, r));
        EXPECT_TRUE(grid.has(c, r, 0x40));
        EXPECT_FALSE(grid.has(c, r, 0x2000));
        // Dropping through the very row that is asked about makes no difference outside the map.
        EXPECT_TRUE(grid.landing_solid(c, r, true, r));
    }
    // The one-way platform has its flag but is not solid; only landing_solid treats it as ground.
    EXPECT_EQ(grid.get(2, 3), 0x2000);
    EXPECT_FALSE(grid.solid(2, 3));
    EXPECT_TRUE(grid.solid(4, 3));
    EXPECT_EQ(grid.get(7, 5), 0);
    EXPECT_FALSE(grid.has(7, 5, 0xFFFF));
}

TEST(TileFlags, OneWayPlatformsCarryEverythingButWhatDropsThroughThem) {
    LevelEntities e = empty_level();
    e.groups = {make_group(0, {{2, 3}}, {0}), make_group(31, {{4, 3}}, {1})};
    const TileFlags grid = TileFlags::build(e, {});
    // The third argument says whether the body is dropping, the fourth which row it drops through.
    // The platform at (2, 3) gives way only when both apply: dropping, and through row 3. With row
    // 2 or 4 it still carries.
    EXPECT_TRUE(grid.landing_solid(2, 3, false, 3));
    EXPECT_FALSE(grid.landing_solid(2, 3, true, 3));
    EXPECT_TRUE(grid.landing_solid(2, 3, true, 2));
    EXPECT_TRUE(grid.landing_solid(2, 3, true, 4));
    EXPECT_TRUE(grid.landing_solid(4, 3, true, 3)) << "solid ground is never dropped through";
    // An empty cell carries nothing, even when the body is not dropping.
    EXPECT_FALSE(grid.landing_solid(3, 3, false, 0));
}
