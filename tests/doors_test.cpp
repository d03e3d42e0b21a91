// Doors and the three mechanisms that open and close them.
#include <gtest/gtest.h>

#include <vector>

#include "anim_writer.hpp"
#include "level_writer.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"
#include "world/doors.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;
namespace ts = stormrend_oathfall_pc::testing_support;

namespace {

// Both inks are opaque and non-zero, so a pixel that still reads 0 in a fresh framebuffer cannot
// be mistaken for door art.
constexpr Pixel kOpenInk = 0xFFFF0000u;
constexpr Pixel kClosedInk = 0xFF0000FFu;

// Writes the groups out as a level and parses them back, so the tests work on records in the form
// the parser gives. ASSERT_TRUE needs a void function, so a parse failure is recorded with
// EXPECT_TRUE and an empty LevelEntities is returned; the calling test then carries on with a
// level that has no records.
LevelEntities level_with(std::uint32_t width, std::uint32_t height, const std::vector<aw::EntityGroupSpec>& groups) {
    aw::MapSection map;
    map.palette = {1};
    map.width = width;
    map.height = height;
    auto parsed = parse_level_entities(1, aw::write_level(map, groups));
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : LevelEntities{};
}

// The footprint list is empty, so closed doors do not mark their tiles here. A test that needs
// them solid from the start builds its grid with load_footprints instead.
TileFlags grid_of(const LevelEntities& entities) { return TileFlags::build(entities, {}); }

bool solid_at(const TileFlags& tiles, std::int32_t c, std::int32_t r) {
    return (tiles.get(c, r) & tile_flag::kSolid) != 0;
}

// Door art in RP2: eight actions (door animations 0 and 1), each one sprite frame at the door's
// position. Open actions (4a) show frame 0, a 16 x 40 red block drawn up from the position; the
// closed ones (4a + 2) frame 1, the same in blue.
void write_door_art(const ts::TempDir& dir, bool with_sprites = true) {
    aw::AnimSetSource src;
    src.durations = {40};
    // Table 0 draws sprite frame 0 and table 1 draws sprite frame 1, both without an offset; the
    // upward shift of 40 pixels is in the sprite frames.
    src.tables = {{{{0, 0, 0, 0}}, {}}, {{{1, 0, 0, 0}}, {}}};
    // The remainder picks actions 2 and 6, the closed states of animations 0 and 1. The other six
    // actions use table 0, so the odd ones show the red block too.
    for (std::uint32_t a = 0; a < 8; ++a) src.actions.push_back({{{a % 4 == 2 ? 1u : 0u, 0, 0, 0, 0, 0}}, 1});
    std::vector<std::uint32_t> sheet(32 * 40);
    for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = i % 32 < 16 ? kOpenInk : kClosedInk;
    // A chunk's place fixes its resource id, which is the pack number times 1024 plus the chunk
    // number. Chunk 1 of RP2 is 2049, the animations, and chunk 4 is 2052, the sprites, so the
    // empty chunks must stay to keep the others in place.
    std::vector<aw::PackChunk> chunks{{}, {aw::write_anim_set(src)}};
    if (with_sprites) {
        chunks.push_back({});
        chunks.push_back({});
        // The 5 names the sheet's chunk, which is the PNG pushed right after this one. Both frames
        // are 16 x 40; they differ in the source column, 0 for the red half and 16 for the blue.
        chunks.push_back({aw::write_sprite_def(5, {ts::frame(0, -40, 0, 0, 16, 40), ts::frame(0, -40, 16, 0, 16, 40)})});
        chunks.push_back({aw::write_png_argb(32, 40, sheet), 0xFD});
    }
    ts::write_bytes(dir / "RP2", aw::write_pack(chunks));
}

// Leaves the animation slot and the size in tiles at Door's defaults; a test that needs a larger
// door sets tiles_w and tiles_h itself.
Door door(std::int32_t id, std::int32_t tile_x, std::int32_t tile_y, bool open) {
    Door d;
    d.id = id;
    d.tile_x = tile_x;
    d.tile_y = tile_y;
    d.open = open;
    return d;
}

}  // namespace

// A door record's payload is id, animation and open state. The record's y lies in the door's
// bottom row, so the top row is found by counting up from there by the height of the art in whole
// tiles.
TEST(DoorsLoad, DoorsStandOnTheirRecordsRowAndStartOnTheirStatesAction) {
    ts::TempDir dir;
    write_door_art(dir);
    // Door 0: animation 1, closed, 40 pixels tall at y 160. Door 1: open. Door 2: animation 2,
    // whose actions 8 and 10 the set lacks.
    const auto entities = level_with(16, 16, {{35, {{32, 160, {3, 1, 0}}, {80, 175, {5, 0, 1}}, {128, 191, {1, 2, 1}}}, {}}});
    Resources resources(dir.path());
    auto loaded = load_doors(resources, entities, std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_TRUE(loaded->art.has_value());
    ASSERT_EQ(loaded->doors.size(), 3u);

    const Door& closed = loaded->doors[0];
    EXPECT_EQ(closed.id, 3);
    EXPECT_EQ(closed.anim, 1);
    EXPECT_FALSE(closed.open);
    EXPECT_EQ(closed.tile_x, 2);
    EXPECT_EQ(closed.tiles_w, 1);
    EXPECT_EQ(closed.tiles_h, 2);
    // The record's y of 160 is in row 10 and the art's 40 pixels make two whole tiles, so the top
    // row is 10 - 2 + 1 = 9.
    EXPECT_EQ(closed.tile_y, 9) << "rows 9 and 10";
    ASSERT_TRUE(closed.has_slot);
    // Animation 1 closed is action 4 * 1 + 2 = 6; once toggled open below, the same door moves to
    // action 4.
    EXPECT_EQ(closed.slot.action, 6u);
    EXPECT_EQ(closed.slot.loops, 1);

    const Door& open = loaded->doors[1];
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.tile_y, 9);
    ASSERT_TRUE(open.has_slot);
    EXPECT_EQ(open.slot.action, 0u);

    EXPECT_FALSE(loaded->doors[2].has_slot);
    EXPECT_EQ(loaded->doors[2].tiles_h, 1) << "no art still covers one tile";
    EXPECT_EQ(loaded->doors[2].tile_y, 11);

    // The footprints make the closed door solid; opening it frees exactly rows 9 and 10.
    auto footprints = load_footprints(resources, entities);
    ASSERT_TRUE(footprints) << footprints.error();
    TileFlags tiles = TileFlags::build(entities, *footprints);
    for (std::int32_t r = 8; r <= 11; ++r) EXPECT_EQ(solid_at(tiles, 2, r), r == 9 || r == 10) << r;
    // The count of 1 matters: with 4, the three padding zeros would be looked up as door ids as
    // well. The animation set is passed so that the door's slot follows its new state.
    toggle_doors_by_id(loaded->doors, tiles, {3, 0, 0, 0}, 1, &loaded->art->anims);
    for (std::int32_t r = 8; r <= 11; ++r) EXPECT_FALSE(solid_at(tiles, 2, r)) << r;
    EXPECT_TRUE(loaded->doors[0].open);
    EXPECT_EQ(loaded->doors[0].slot.action, 4u);
    EXPECT_TRUE(loaded->doors[1].open) << "id 5 is not toggled";
}

TEST(DoorsLoad, ResourcesAreReadOnlyForALevelWithDoors) {
    ts::TempDir dir;
    Resources resources(dir.path());
    // No packs at all: a level without doors still loads.
    auto none = load_doors(resources, level_with(4, 4, {{26, {{16, 16, {}}}, {}}}), std::nullopt);
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->doors.empty());
    EXPECT_FALSE(none->art.has_value());
    // Shows that the early return comes before any pack is opened, not merely that a missing pack
    // is tolerated.
    EXPECT_EQ(resources.cached_packs(), 0u);

    const auto with_door = level_with(4, 4, {{35, {{16, 31, {0, 0, 0}}}, {}}});
    auto no_pack = load_doors(resources, with_door, std::nullopt);
    ASSERT_FALSE(no_pack);
    EXPECT_TRUE(no_pack.error().message.starts_with("door anim 2049: RP error: ")) << no_pack.error();

    write_door_art(dir, false);
    // Uses the same Resources whose lookup of RP2 has just failed. The error now names the
    // sprites, so the pack written in between was found and its animations loaded.
    auto no_sprites = load_doors(resources, with_door, std::nullopt);
    ASSERT_FALSE(no_sprites);
    EXPECT_EQ(no_sprites.error().message, "door sprite 2052: RP error: resource 2052 (RP2 chunk 4) missing");

    write_door_art(dir);
    // The earlier Resources has already read RP2 in its form without sprites, so the full pack is
    // loaded through a new one.
    Resources fresh(dir.path());
    EXPECT_FALSE(load_doors(fresh, with_door, 7u)) << "a palette key that is not there fails the sprites too";
    EXPECT_TRUE(load_doors(fresh, with_door, std::nullopt));
}

TEST(DoorsLoad, MechanismsTakeTheirPayloadValues) {
    const auto entities = level_with(16, 16, {
        {9, {{33, 48, {2, 5}}}, {}},
        {28, {{64, 16, {3, 1, 6, 2}}}, {}},
        {34, {{100, 200, {1, 2, 0, 7, 3}}}, {}},
    });
    const auto levers = load_levers(entities);
    ASSERT_EQ(levers.size(), 1u);
    // Pixel positions become tiles by whole division: 100 / 16 is 6 and 200 / 16 is 12.
    EXPECT_EQ(levers[0].tile_x, 6);
    EXPECT_EQ(levers[0].tile_y, 12);
    // The ids are the payload's second to fifth values; the leading 1 is not among them, and the 0
    // is kept as an id.
    EXPECT_EQ(levers[0].ids, (std::array<std::int32_t, 4>{2, 0, 7, 3}));
    EXPECT_FALSE(levers[0].pulled);
    const auto switches = load_switches(entities);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].tile_x, 2);
    EXPECT_EQ(switches[0].tile_y, 3);
    EXPECT_EQ(switches[0].length, 2);
    EXPECT_EQ(switches[0].id, 5);
    const auto triggers = load_rect_triggers(entities);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].tile_x, 4);
    EXPECT_EQ(triggers[0].tile_y, 1);
    EXPECT_EQ(triggers[0].tiles_w, 3);
    EXPECT_EQ(triggers[0].tiles_h, 1);
    EXPECT_EQ(triggers[0].id, 6);
    EXPECT_EQ(triggers[0].max_uses, 2);
    EXPECT_EQ(triggers[0].uses, 0);
    EXPECT_EQ(triggers[0].cooldown, 0);

    const auto empty = level_with(4, 4, {});
    EXPECT_TRUE(load_levers(empty).empty());
    EXPECT_TRUE(load_switches(empty).empty());
    EXPECT_TRUE(load_rect_triggers(empty).empty());
}

TEST(DoorsToggle, ClosingSetsAndOpeningClearsTheSolidFlagInsideTheMap) {
    TileFlags tiles{std::vector<std::int16_t>(4 * 4, 0), 4, 4};
    // Gives one cell inside the door a different flag, to prove that toggling changes the solid
    // bit alone and does not overwrite the cell.
    tiles.cells[tiles.index(3, 3)] = 0x0100;
    std::vector<Door> doors{door(1, 2, 2, true), door(2, 0, 0, true)};
    // From tile 2, five tiles would reach column and row 6 of a 4 x 4 grid. The toggle has to clip
    // to columns and rows 2 and 3, or it would write past the cells.
    doors[0].tiles_w = 5;  // runs past the right and bottom edges
    doors[0].tiles_h = 5;
    toggle_doors_by_id(doors, tiles, {1, 0, 0, 0}, 1);
    EXPECT_FALSE(doors[0].open);
    EXPECT_TRUE(doors[1].open);
    for (std::int32_t r = 0; r < 4; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) EXPECT_EQ(solid_at(tiles, c, r), c >= 2 && r >= 2) << c << "," << r;
    }
    EXPECT_EQ(tiles.get(3, 3), 0x0101) << "other flags stay";
    toggle_doors_by_id(doors, tiles, {1, 0, 0, 0}, 1);
    EXPECT_EQ(tiles.get(3, 3), 0x0100);
    EXPECT_EQ(tiles.get(2, 2), 0);
    // Only the first n ids count.
    toggle_doors_by_id(doors, tiles, {9, 2, 0, 0}, 1);
    EXPECT_TRUE(doors[1].open);
    // With all four ids counted, the 2 in second place is reached. The 9 and the zeros match no
    // door in this list and change nothing.
    toggle_doors_by_id(doors, tiles, {9, 2, 0, 0}, 4);
    EXPECT_FALSE(doors[1].open);
    EXPECT_TRUE(solid_at(tiles, 0, 0));
}

TEST(DoorsLever, PullingTwiceTogglesBackWithActions15Then17) {
    TileFlags tiles{std::vector<std::int16_t>(8 * 8, 0), 8, 8};
    std::vector<Door> doors{door(2, 1, 1, false), door(0, 3, 1, true), door(1, 5, 1, true)};
    std::vector<Lever> levers{{4, 6, {2, 0, 0, 0}, false}};
    // The lever's reach is measured from the middle of its tile, 4 * 16 + 8 = 72 across, and from
    // its top edge, 6 * 16 = 96 down.
    const std::int32_t lever_x = 4 * 16 + 8;

    // Out of reach: 17 pixels aside, or 33 above.
    EXPECT_FALSE(check_lever(levers, doors, tiles, lever_x + 17, 96, nullptr));
    EXPECT_FALSE(check_lever(levers, doors, tiles, lever_x, 96 - 33, nullptr));
    EXPECT_FALSE(levers[0].pulled);

    // Exactly 16 pixels aside and 32 below still counts as in reach, so both limits are inclusive.
    auto first = check_lever(levers, doors, tiles, lever_x - 16, 96 + 32);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, lever_x);
    // The action follows the state before the pull: 15 for a lever not yet pulled, 17 for one
    // being put back.
    EXPECT_EQ(first->action, 15u);
    EXPECT_TRUE(levers[0].pulled);
    // Ids (2, 0, 0, 0) toggle door 2 and every door with id 0, not door 1.
    EXPECT_TRUE(doors[0].open);
    EXPECT_FALSE(doors[1].open);
    EXPECT_TRUE(doors[2].open);
    EXPECT_FALSE(solid_at(tiles, 1, 1));
    EXPECT_TRUE(solid_at(tiles, 3, 1));

    auto second = check_lever(levers, doors, tiles, lever_x + 3, 96);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->action, 17u);
    EXPECT_FALSE(levers[0].pulled);
    EXPECT_FALSE(doors[0].open);
    EXPECT_TRUE(doors[1].open);
    // The grid began without solid tiles although door 2 was closed, so this second pull is the
    // first to mark its tile.
    EXPECT_TRUE(solid_at(tiles, 1, 1));
    EXPECT_FALSE(solid_at(tiles, 3, 1));
}

// A switch's length counts the tiles below its top one: the record at row 2 with length 2 covers
// rows 2 to 4, and the one at row 5 with length 1 covers rows 5 and 6.
TEST(DoorsSwitch, ARunFiresOnceFromAnyTileAndIsUsedUp) {
    // A switch over three tiles (rows 2 to 4 of column 1) and a bare run in column 3.
    const auto entities = level_with(6, 8, {{9, {{16, 32, {2, 4}}, {48, 80, {1, 4}}}, {}}});
    TileFlags tiles = grid_of(entities);
    auto switches = load_switches(entities);
    // The grid was built before this erase, so column 3 keeps its switch flags while no record
    // matches them.
    switches.erase(switches.begin() + 1);  // the run in column 3 loses its record
    std::vector<Door> doors{door(4, 0, 0, false)};

    EXPECT_FALSE(check_switch(switches, doors, tiles, 1, 5)) << "below the run";
    EXPECT_FALSE(check_switch(switches, doors, tiles, 3, 6)) << "a run without a record";
    // A failed lookup must leave the run's flags alone; they are cleared when a switch fires.
    EXPECT_TRUE(tiles.has(3, 5, tile_flag::kSwitch));
    EXPECT_TRUE(tiles.has(3, 6, tile_flag::kSwitch));
    EXPECT_FALSE(check_switch(switches, doors, tiles, -1, 2)) << "outside the map";

    EXPECT_TRUE(check_switch(switches, doors, tiles, 1, 4)) << "the lowest tile finds the top";
    EXPECT_TRUE(doors[0].open);
    for (std::int32_t r = 2; r <= 4; ++r) EXPECT_FALSE(tiles.has(1, r, tile_flag::kSwitch)) << r;
    for (std::int32_t r = 2; r <= 4; ++r) EXPECT_FALSE(check_switch(switches, doors, tiles, 1, r)) << r;
    // A second firing would have closed the door again, so an open door confirms that it was
    // toggled once.
    EXPECT_TRUE(doors[0].open);
}

// Width and height count the tiles beyond the first: the record at tile 2, 2 with size 2 by 1
// covers three columns and two rows. The probe at 4, 3 is its far corner.
TEST(DoorsRectTrigger, FiresAtMostMaxUsesTimesTwoSecondsApart) {
    // Trigger 0: columns 2 to 4, rows 2 and 3, two uses. Trigger 1: never usable.
    const auto entities = level_with(8, 8, {{28, {{32, 32, {2, 1, 3, 2}}, {80, 96, {0, 0, 1, 0}}}, {}}});
    TileFlags tiles = grid_of(entities);
    auto triggers = load_rect_triggers(entities);
    std::vector<Door> doors{door(3, 6, 0, false)};

    std::vector<int> fired;
    for (int tick = 0; tick < 200; ++tick) {
        if (auto id = check_rect_trigger(triggers, doors, tiles, 4, 3)) {
            EXPECT_EQ(*id, 3);
            fired.push_back(tick);
        }
    }
    // A firing sets the cooldown to 2000, and later calls take off 40 before testing, so it
    // reaches 0 on the fiftieth call after. Tick 100 would be next, but both uses are spent.
    EXPECT_EQ(fired, (std::vector<int>{0, 50})) << "2000 ms is 50 ticks";
    EXPECT_EQ(triggers[0].uses, 2);
    EXPECT_FALSE(doors[0].open) << "toggled twice";
    EXPECT_FALSE(check_rect_trigger(triggers, doors, tiles, 5, 2)) << "the flag of column 5 was never set";
    EXPECT_FALSE(check_rect_trigger(triggers, doors, tiles, 5, 6)) << "max_uses 0";
    EXPECT_EQ(triggers[1].uses, 0);
}

TEST(DoorsRectTrigger, AFiringTriggerHoldsBackTheCooldownsAfterIt) {
    TileFlags tiles{std::vector<std::int16_t>(4 * 4, tile_flag::kTrigger), 4, 4};
    std::vector<RectTrigger> triggers{{0, 0, 3, 3, 1, 5, 0, 0}, {0, 0, 3, 3, 2, 5, 0, 1000}};
    std::vector<Door> doors;
    // The triggers overlap, and the first ready one fires and ends the call. The second is not
    // reached, so its cooldown stays at 1000 for this tick. No door has to match for the id to be
    // returned.
    EXPECT_EQ(check_rect_trigger(triggers, doors, tiles, 1, 1), 1);
    EXPECT_EQ(triggers[1].cooldown, 1000);
    // Outside the map only the cooldowns run.
    EXPECT_FALSE(check_rect_trigger(triggers, doors, tiles, 9, 9));
    EXPECT_EQ(triggers[0].cooldown, 1960);
    EXPECT_EQ(triggers[1].cooldown, 960);
    // The first is cooling, so the second is tested next, and is cooling too.
    EXPECT_FALSE(check_rect_trigger(triggers, doors, tiles, 1, 1));
    // The call inside the map takes 40 off both before finding neither ready, so 960 becomes 920.
    EXPECT_EQ(triggers[1].cooldown, 920);
}

TEST(DoorsDraw, EachDoorShowsItsStatesArtAtItsRecord) {
    ts::TempDir dir;
    write_door_art(dir);
    // The door without art comes first in the list, so the second door appears only if drawing
    // skips a door and carries on.
    const auto entities = level_with(16, 16, {{35, {{128, 100, {1, 2, 0}}, {32, 160, {3, 1, 0}}}, {}}});
    Resources resources(dir.path());
    auto loaded = load_doors(resources, entities, std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error();
    const auto draw = [&](std::int32_t camera_x) {
        Framebuffer fb = Framebuffer::game();
        draw_doors(Graphics::for_framebuffer(fb), fb, *loaded->art, loaded->doors, camera_x, 20);
        return fb;
    };
    Framebuffer closed = draw(10);
    EXPECT_EQ(closed.pixels[100 * 240 + 22], kClosedInk);   // top-left of the art: (32, 120) - camera
    // The block's last pixel: 22 + 15 = 37 across and 100 + 39 = 139 down. The next two checks
    // look just below and just left of it.
    EXPECT_EQ(closed.pixels[139 * 240 + 37], kClosedInk);
    EXPECT_EQ(closed.pixels[140 * 240 + 22], 0u);
    EXPECT_EQ(closed.pixels[100 * 240 + 21], 0u);
    for (std::uint32_t y = 0; y < 320; ++y) {
        for (std::uint32_t x = 100; x < 240; ++x) ASSERT_EQ(closed.pixels[y * 240 + x], 0u) << "the door without art";
    }

    TileFlags tiles = grid_of(entities);
    // Without the animation set the door would open in the grid, but its slot would have nothing
    // to change to the open action with.
    toggle_doors_by_id(loaded->doors, tiles, {3, 0, 0, 0}, 1, &loaded->art->anims);
    EXPECT_EQ(draw(10).pixels[100 * 240 + 22], kOpenInk);
}
