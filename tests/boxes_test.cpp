// Pushable boxes: loading, grabbing, pushing and pulling with their tile flags, and the glide.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "actors/boxes.hpp"
#include "anim_writer.hpp"
#include "assets/png.hpp"
#include "assets/resource_ids.hpp"
#include "level/entities.hpp"
#include "level_writer.hpp"
#include "pack_writer.hpp"
#include "player_fixture.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

namespace aw = stormrend_oathfall_pc::authoring;
using player_fixture::anims;
using player_fixture::standing;
using namespace player_state;

// Box art: action 0 shows a 2 x 2 tile box, 1 a 2 x 1, 2 a 1 x 1. Moving one tile (base + 3)
// takes 250 ms (six whole ticks), moving two tiles (base + 6) 400 ms.
Bytes box_anim_chunk() {
    aw::AnimSetSource src;
    // The second number in each action's frame below picks one of these durations, so 1 means 250
    // ms and 2 means 400 ms. At 40 ms a tick that gives 250 / 40 = 6 whole ticks and 400 / 40 =
    // 10.
    src.durations = {40, 250, 400};
    for (std::uint32_t f : {0u, 1u, 2u}) src.tables.push_back({{{f, 0, 0, 0}}, {}});
    // The three loops must stay in this order, because a move is found by adding to the base
    // action. Actions 0 to 2 loop at rest, 3 to 5 play once for a one-tile move and 6 to 8 play
    // once for two tiles.
    for (std::uint32_t t : {0u, 1u, 2u}) src.actions.push_back({{{t, 0, 0, 0, 0, 0}}, player_fixture::kLooping});
    for (std::uint32_t t : {0u, 1u, 2u}) src.actions.push_back({{{t, 1, 0, 0, 0, 0}}, 1});
    for (std::uint32_t t : {0u, 1u, 2u}) src.actions.push_back({{{t, 2, 0, 0, 0, 0}}, 1});
    return aw::write_anim_set(src);
}

// The negative second value equals the frame's height, so art is drawn upward from a box's y,
// which is its bottom edge. The last two values are the size in pixels: 32 x 32 is the 2 x 2 tile
// box.
const std::vector<Frame> kBoxFrames{Frame{0, -32, 0, 0, 32, 32}, Frame{0, -16, 0, 0, 32, 16}, Frame{0, -16, 0, 0, 16, 16}};

Bytes white_sheet() {
    // Every byte is 0xFF, so every pixel of a drawn frame is opaque white and differs from the
    // zero background that BoxesDraw scans for.
    const Bytes rgba(64 * 64 * 4, 0xFF);
    return encode_png_rgba(64, 64, rgba);
}

void write_box_pack(const testing_support::TempDir& dir) {
    // Position in this list is the chunk number: animations are chunk 0, the sprite definition
    // chunk 2 and the sheet chunk 3. The empty chunk 1 keeps the later ones in place; the
    // missing-art test names chunk 2 in its expected error.
    testing_support::write_bytes(dir / "RP6", aw::write_pack({{box_anim_chunk()}, {}, {aw::write_sprite_def(3, kBoxFrames)},
                                                             {white_sheet(), 0xFD}}));
}

// A level 12 x 6 with a floor on row 5 and extra solid tiles; `boxes` are (x, y, action, climbable).
LevelEntities level_with(const std::vector<aw::EntityRecord>& boxes, const std::vector<std::pair<int, int>>& walls = {}) {
    std::vector<std::string> rows{"............", "............", "............", "............", "............",
                                  "############"};
    // Walls are given as (column, row), while the strings are indexed by row first. {7, 4}
    // therefore puts a solid tile in column 7 just above the floor.
    for (auto [c, r] : walls) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
    const auto map = aw::map_from_rows(rows, {{'.', 0}, {'#', 1}}, {1});
    std::vector<aw::EntityGroupSpec> groups{{26, {aw::player_spawn(8, 80)}, {}}};
    // With no boxes the group is left out altogether rather than written empty, which is the case
    // the no-group load test needs.
    if (!boxes.empty()) groups.push_back({27, boxes, {}});
    auto parsed = parse_level_entities(1, aw::write_level(map, groups));
    EXPECT_TRUE(parsed) << parsed.error();
    return *parsed;
}

// A complete box scene for one test. `dir` must stay declared before `resources`, which is built
// from its path; members are also destroyed in reverse order, so the directory outlives the loader
// that reads from it.
struct World {
    testing_support::TempDir dir;
    Resources resources{dir.path()};
    LevelEntities entities;
    TileFlags tiles;
    std::vector<GameBox> boxes;
    AnimSet box_anims;

    explicit World(const std::vector<aw::EntityRecord>& records, const std::vector<std::pair<int, int>>& walls = {}) {
        // The pack has to be on disk before the first load below. Footprints come next because the
        // tile flags are built from them, and only then do the flags cover the cells the boxes
        // stand on.
        write_box_pack(dir);
        entities = level_with(records, walls);
        auto footprints = load_footprints(resources, entities);
        EXPECT_TRUE(footprints) << footprints.error();
        tiles = TileFlags::build(entities, *footprints);
        auto loaded = load_boxes(resources, entities, std::nullopt);
        EXPECT_TRUE(loaded) << loaded.error();
        boxes = std::move(*loaded);
        box_anims = **resources.anim_set(ids::kBoxAnim);
    }
};

using Cells = std::set<std::pair<std::int32_t, std::int32_t>>;

// Collects the (column, row) of every cell with the flag bit set, whatever other bits it has.
// Comparing whole sets catches flags left behind on old cells as well as flags missing from new
// ones.
Cells cells_with(const TileFlags& t, std::int32_t flag) {
    Cells out;
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(t.height); ++r) {
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(t.width); ++c) {
            if (t.get(c, r) & flag) out.insert({c, r});
        }
    }
    return out;
}

// Computes the cells a box should cover from its own fields, independently of the tile flags.
// tile_y is the row beneath the box and is excluded: tile (4, 5) with size 2 x 2 gives columns 4-5
// and rows 3-4.
Cells box_cells(const GameBox& b) {
    Cells out;
    for (std::int32_t c = b.tile_x; c < b.tile_x + b.width; ++c) {
        for (std::int32_t r = b.tile_y - b.height; r < b.tile_y; ++r) out.insert({c, r});
    }
    return out;
}

TEST(BoxesLoad, RecordsOfTheFirstGroupWithTheirSizes) {
    testing_support::TempDir dir;
    write_box_pack(dir);
    const auto map = aw::map_from_rows({"........", "........", "........", "########"}, {{'.', 0}, {'#', 1}}, {1});
    // Positions are in pixels and need not be aligned: x = 70 falls in column 70 / 16 = 4 and x =
    // 100 in column 6. The second group of the same kind holds a fourth box that must not be
    // loaded, hence the expected size of 3.
    auto parsed = parse_level_entities(
        1, aw::write_level(map, {{27, {{16, 48, {0, 0}}, {70, 48, {1, 1}}, {100, 48, {5, 0}}}, {}},
                                 {27, {{40, 20, {2, 0}}}, {}}}));
    ASSERT_TRUE(parsed);
    Resources resources(dir.path());
    auto boxes = load_boxes(resources, *parsed, std::nullopt);
    ASSERT_TRUE(boxes) << boxes.error();
    ASSERT_EQ(boxes->size(), 3u);
    const GameBox& a = (*boxes)[0];
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(a.base_action, 0u);
    EXPECT_FALSE(a.climbable);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(16, 48));
    EXPECT_EQ(std::make_pair(a.tile_x, a.tile_y), std::make_pair(1, 3));
    EXPECT_EQ(std::make_pair(a.width, a.height), std::make_pair(2, 2));
    EXPECT_EQ(a.anim.action, 0u);
    EXPECT_EQ(a.anim.loops, player_fixture::kLooping);
    EXPECT_EQ(a.velocity, 0);
    const GameBox& b = (*boxes)[1];
    EXPECT_EQ(b.index, 1u);
    EXPECT_TRUE(b.climbable);
    EXPECT_EQ(std::make_pair(b.tile_x, b.tile_y), std::make_pair(4, 3));
    EXPECT_EQ(std::make_pair(b.width, b.height), std::make_pair(2, 1));
    const GameBox& c = (*boxes)[2];
    EXPECT_EQ(c.base_action, 5u);  // a one-tile move action as its base: 1 x 1 from sprite frame 2
    EXPECT_EQ(std::make_pair(c.tile_x, c.tile_y), std::make_pair(6, 3));
    EXPECT_EQ(std::make_pair(c.width, c.height), std::make_pair(1, 1));
}

TEST(BoxesLoad, NoGroupNeedsNoArtAndMissingArtIsReportedInDebugForm) {
    testing_support::TempDir dir;
    Resources resources(dir.path());
    auto none = load_boxes(resources, level_with({}), std::nullopt);
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->empty());

    // The directory still holds no pack, but now the level has a box, so the same loader has to
    // fail where it succeeded a moment ago.
    const LevelEntities one = level_with({{16, 80, {0, 0}}});
    auto no_pack = load_boxes(resources, one, std::nullopt);
    ASSERT_FALSE(no_pack);
    EXPECT_TRUE(no_pack.error().message.starts_with("RpError(\"")) << no_pack.error();
    EXPECT_NE(no_pack.error().message.find("RP6: "), std::string::npos) << no_pack.error();

    // With the animations present, loading gets past chunk 0 and stops at the sprite definition.
    // The id in the message is 6 * 1024 + 2 = 6146.
    testing_support::TempDir only_anims;
    testing_support::write_bytes(only_anims / "RP6", aw::write_pack({{box_anim_chunk()}}));
    Resources partial(only_anims.path());
    EXPECT_EQ(load_boxes(partial, one, std::nullopt).error().message, "RpError(\"resource 6146 (RP6 chunk 2) missing\")");
}

TEST(BoxesGrab, TheBoxBesideThePlayerInTheInputsDirection) {
    // A 1 x 1 box up at column 7 row 2; a 2 x 2 at columns 4-5 rows 3-4; a 2 x 1 at columns 10-11
    // row 4.
    World w({{112, 48, {2, 0}}, {64, 80, {0, 0}}, {160, 80, {1, 0}}});
    struct Case {
        const char* name;
        // A grab also lines the player up 10 pixels from the box's near edge. At 56 the box ahead
        // starts at 64, so x becomes 54; from the right its edge is at 96, so 100 becomes 106; at
        // 150 before the edge at 160 nothing changes.
        std::int32_t x;
        std::uint32_t state;
        std::int32_t input;
        bool grabbed;
        std::int32_t x_after;
        // Index of the expected box, read only when a grab is expected; the zeros in the refused
        // cases carry no meaning.
        std::size_t box;
    } const cases[] = {
        {"from the left", 56, kIdle, 1, true, 54, 1},
        {"walking in from the right", 100, kWalk, -1, true, 106, 1},
        {"the last box", 150, kIdle, 1, true, 150, 2},
        {"a box level with the head", 100, kIdle, 1, true, 102, 0},
        {"no input", 56, kIdle, 0, false, 56, 0},
        {"away from it", 56, kIdle, -1, false, 56, 0},
        {"jumping", 56, kJump, 1, false, 56, 0},
        {"falling", 56, kFall, 1, false, 56, 0},
        {"a column short", 40, kIdle, 1, false, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p = standing(c.x, 80, true);
        // The state before the call decides whether a grab is possible: idle and walking allow it,
        // jumping and falling refuse it even with the box in the next column.
        p.set_action(anims(), c.state);
        EXPECT_EQ(check_grab(w.boxes, w.tiles, p, anims(), c.input), c.grabbed);
        EXPECT_EQ(p.x, c.x_after);
        // A refused grab must leave the player as it was, so state and x are checked in those
        // cases too.
        EXPECT_EQ(p.state, c.grabbed ? kHoldBox : c.state);
        EXPECT_EQ(p.held_box.has_value(), c.grabbed);
        if (c.grabbed) {
            EXPECT_EQ(*p.held_box, c.box);
        }
    }
}

TEST(BoxesPush, TwoTilesOneOrNoneByTheRoomAhead) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> walls;
        bool facing_right;
        // The player stands in the column next to the box on the side it pushes from: 3 when
        // pushing right against columns 4-5, 6 when pushing left.
        std::int32_t player_column;
        bool moved;
        // Moving right, the box first needs column 6 and then 7. A wall at (7, 4) still allows one
        // tile, ending at tile 5 with action 0 + 3; a wall at (6, 3) stops it, since the box's
        // upper row counts as well.
        std::int32_t tile_x;
        std::uint32_t action;
    } const cases[] = {
        {"free floor", {}, true, 3, true, 6, 6},
        {"wall behind the first free column", {{7, 4}}, true, 3, true, 5, 3},
        {"wall in the adjacent column", {{6, 3}}, true, 3, false, 4, 0},
        {"leftward, free", {}, false, 6, true, 2, 6},
        {"leftward, wall behind the first free column", {{2, 4}}, false, 6, true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w({{64, 80, {0, 0}}}, c.walls);
        // Taken before the push, to compare against when the box stays put and to find the cells
        // it has vacated when it moves.
        const Cells before = cells_with(w.tiles, tile_flag::kBox);
        EXPECT_EQ(try_push(w.boxes, 0, w.tiles, c.facing_right, kPushBox, c.player_column, 4, w.box_anims), c.moved);
        const GameBox& box = w.boxes[0];
        EXPECT_EQ(box.tile_x, c.tile_x);
        EXPECT_EQ(box.anim.action, c.action);
        // After a one-tile move the old and new places overlap: columns 4-5 become 5-6. Old flags
        // must be cleared before new ones are set, or column 5 would lose its flag.
        EXPECT_EQ(cells_with(w.tiles, tile_flag::kBox), box_cells(box));
        if (!c.moved) {
            EXPECT_EQ(cells_with(w.tiles, tile_flag::kBox), before);
        }
        // The box's old tiles are no longer solid, its new ones are.
        for (const auto& cell : box_cells(box)) {
            EXPECT_TRUE(w.tiles.solid(cell.first, cell.second));
        }
        // Only cells outside the new place have to be open again. After a one-tile push to the
        // right that is column 4 alone.
        for (const auto& cell : before) {
            if (!box_cells(box).contains(cell)) {
                EXPECT_FALSE(w.tiles.solid(cell.first, cell.second));
            }
        }
    }
}

TEST(BoxesPull, NeedsRoomForThePlayerThreeRowsHigh) {
    // A box one tile high at columns 4-5 on row 4; the player pulls from column 3 (facing right),
    // so the box comes left into column 3 and the player backs into column 2.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> walls;
        bool moved;
    } const cases[] = {
        {"free", {}, true},
        {"a wall three rows up behind the player", {{2, 2}}, false},
        {"a wall four rows up behind the player", {{2, 1}}, true},
        {"a wall two columns behind the player", {{1, 3}}, false},
        {"a wall three columns behind the player", {{0, 4}}, true},
        {"a wall in the player's own column", {{3, 2}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the player in column 3 and its feet on row 4, the walls that stop the pull lie in
        // columns 1 to 3 and rows 2 to 4. Row 1 and column 0 are outside that area, so walls there
        // do not matter.
        World w({{64, 80, {1, 0}}}, c.walls);
        EXPECT_EQ(try_push(w.boxes, 0, w.tiles, true, kPullBox, 3, 4, w.box_anims), c.moved);
        // A pull moves the box a single tile even when there is room for more, unlike a push over
        // free floor.
        EXPECT_EQ(w.boxes[0].tile_x, c.moved ? 3 : 4);
        EXPECT_EQ(cells_with(w.tiles, tile_flag::kBox), box_cells(w.boxes[0]));
    }
    // The player's next column must be open on its own row too: pulling at the map's edge fails.
    World edge({{16, 80, {1, 0}}});
    EXPECT_FALSE(try_push(edge.boxes, 0, edge.tiles, true, kPullBox, 0, 4, edge.box_anims));
    // Index 3 is past the end of the one-box list, and the call has to return false without
    // touching any box.
    EXPECT_FALSE(try_push(edge.boxes, 3, edge.tiles, true, kPushBox, 0, 4, edge.box_anims)) << "no such box";
}

TEST(BoxesGlide, FourHundredMillisecondsOverThirtyTwoPixels) {
    World w({{64, 80, {0, 0}}});
    GameBox& box = w.boxes[0];
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, true, kPushBox, 3, 4, w.box_anims));
    EXPECT_EQ(box.target_x, 96);
    // Speed is in 1/256 pixel per tick: 32 * 256 / 10 = 819, with the remainder of 2 dropped.
    // Those lost units are why the box is not quite there after ten ticks.
    EXPECT_EQ(box.velocity, 819);
    EXPECT_EQ(box.x, 64) << "the tiles move at once, the picture glides";
    for (int i = 1; i <= 10; ++i) {
        box.advance(w.box_anims);
        EXPECT_EQ(box.x, 64 + (819 * i >> 8)) << i;
    }
    // Ten ticks cover 8190 of the 8192 units, which rounds down to 31 pixels, so x is 95 and the
    // box must still be moving.
    EXPECT_EQ(box.x, 95);
    EXPECT_NE(box.velocity, 0);
    EXPECT_EQ(box.anim.action, 0u) << "the move action has ended: back to the box's own";
    // A full eleventh step would overshoot by 817 units. The position is set to the target
    // exactly, so no fraction is carried into the next move.
    box.advance(w.box_anims);
    EXPECT_EQ(box.x, 96);
    EXPECT_EQ(box.x_fixed, 96 * 256);
    EXPECT_EQ(box.velocity, 0);

    // Back left two tiles: the same speed the other way, truncated toward zero.
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, false, kPushBox, 8, 4, w.box_anims));
    EXPECT_EQ(box.tile_x, 4);
    EXPECT_EQ(box.velocity, -(32 * 256 / 10));
    EXPECT_EQ(box.anim.action, 6u);
    // Leftward, the tenth tick reaches 16386 units, which is already pixel 64. Eleven ticks
    // therefore also check that a box at rest does not drift.
    for (int i = 0; i < 11; ++i) box.advance(w.box_anims);
    EXPECT_EQ(box.x, 64);
    EXPECT_EQ(box.velocity, 0);
}

TEST(BoxesPush, ClimbableFlagsStayOnTheBoxsColumns) {
    World w({{64, 80, {0, 1}}});
    GameBox& box = w.boxes[0];
    EXPECT_EQ(cells_with(w.tiles, tile_flag::kClimbable), box_cells(box));
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, true, kPushBox, 3, 4, w.box_anims));
    EXPECT_EQ(box.tile_x, 6);
    EXPECT_EQ(cells_with(w.tiles, tile_flag::kClimbable), box_cells(box));
    // The pull moves the box from columns 6-7 to 5-6, so column 6 is in both places and must keep
    // its climbable flag. The pushes around it move two tiles and share no column with the old
    // place.
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, true, kPullBox, 5, 4, w.box_anims));
    EXPECT_EQ(box.tile_x, 5);
    EXPECT_EQ(cells_with(w.tiles, tile_flag::kClimbable), box_cells(box));
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, true, kPushBox, 4, 4, w.box_anims));
    EXPECT_EQ(box.tile_x, 7);
    EXPECT_EQ(cells_with(w.tiles, tile_flag::kClimbable), box_cells(box));
    EXPECT_EQ(cells_with(w.tiles, tile_flag::kBox), box_cells(box));
}

// The player's side of a move: the push leaves it standing and, with the box gone from the
// column ahead, it lets go; the pull walks it back with the box, which it then holds again.
TEST(BoxesPush, PlayerLetsGoAfterAPushAndHoldsOnAfterAPull) {
    World w({{64, 80, {0, 0}}});
    // Advances the player and the boxes together, one tick each per round. 192 x 96 is the 12 x 6
    // tile level in pixels.
    const auto step = [&](Player& p, std::int32_t ticks) {
        for (int i = 0; i < ticks; ++i) {
            p.tick(anims(), w.tiles, 192, 96, 0);
            for (auto& b : w.boxes) b.advance(w.box_anims);
        }
    };
    Player pull = standing(56, 80, true);
    ASSERT_TRUE(check_grab(w.boxes, w.tiles, pull, anims(), 1));
    pull.set_action(anims(), kPullBox);
    // The order is grab, player action, then box move. try_push is given the player's column, row
    // and state but not the player itself, so it can start only the box; the player's own action
    // has to be set separately.
    ASSERT_TRUE(try_push(w.boxes, *pull.held_box, w.tiles, pull.facing_right, pull.state, pull.column(),
                         pull.body_row(), w.box_anims));
    step(pull, 4);
    EXPECT_EQ(pull.x, 54 - 16);
    EXPECT_EQ(pull.state, kHoldBox);
    EXPECT_EQ(pull.held_box, std::optional<std::size_t>{0});
    // Four of the six ticks have passed: 64 * 256 - 4 * 682 = 13656 units, or pixel 53. The player
    // has finished its 16-pixel step back while the box is still gliding.
    EXPECT_EQ(w.boxes[0].x, 53) << "one tile in 240 ms: six ticks at -682";
    step(pull, 2);
    // Six ticks leave 12292 units, 4 above the target, but that is already pixel 48 and the glide
    // ends. Leftward moves arrive this way, whereas a rightward one rounds down to a pixel short
    // and needs another tick.
    EXPECT_EQ(w.boxes[0].x, 48);
    EXPECT_EQ(w.boxes[0].velocity, 0);
    EXPECT_EQ(pull.state, kHoldBox);

    pull.set_action(anims(), kPushBox);
    // The player is at 38, in column 2, with the box at tile 3. The push takes the box to tile 5,
    // leaving column 3 empty, so there is nothing left to hold.
    ASSERT_TRUE(try_push(w.boxes, 0, w.tiles, true, kPushBox, pull.column(), pull.body_row(), w.box_anims));
    EXPECT_EQ(w.boxes[0].tile_x, 5);
    step(pull, 4);
    EXPECT_EQ(pull.x, 38);
    EXPECT_EQ(pull.state, kIdle);
    EXPECT_FALSE(pull.held_box.has_value());
}

TEST(BoxesDraw, TheShownFrameAtThePositionLessTheCamera) {
    World w({{64, 80, {0, 0}}});
    auto sprites = w.resources.shared_sprite_set(ids::kBoxDef);
    ASSERT_TRUE(sprites);
    Framebuffer fb = Framebuffer::game();
    w.boxes[0].draw(Graphics::for_framebuffer(fb), fb, w.box_anims, **sprites, 10, 20);
    // Starting values lie outside the screen on the opposite sides, so the first drawn pixel
    // replaces all four. If nothing is drawn they stay and the checks fail.
    std::int32_t left = 1000, top = 1000, right = -1, bottom = -1;
    for (std::uint32_t y = 0; y < fb.height; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            if (fb.pixels[y * fb.width + x] == 0) continue;
            left = std::min(left, static_cast<std::int32_t>(x));
            right = std::max(right, static_cast<std::int32_t>(x));
            top = std::min(top, static_cast<std::int32_t>(y));
            bottom = std::max(bottom, static_cast<std::int32_t>(y));
        }
    }
    // x is 64 - 10 = 54, and 32 pixels end at 85. The bottom edge is 80 - 20 = 60, so the art
    // fills rows 28 to 59.
    EXPECT_EQ(left, 54);
    EXPECT_EQ(right, 85);
    EXPECT_EQ(top, 28);
    EXPECT_EQ(bottom, 59);

    // An action the set lacks draws nothing and advancing it does nothing.
    GameBox odd = w.boxes[0];
    // The set has actions 0 to 8 only. Both the base and the running action are changed, so
    // falling back to the base cannot bring a valid one back.
    odd.base_action = 40;
    odd.anim.start(w.box_anims, 40);
    odd.advance(w.box_anims);
    Framebuffer empty = Framebuffer::game();
    odd.draw(Graphics::for_framebuffer(empty), empty, w.box_anims, **sprites, 10, 20);
    EXPECT_EQ(std::count(empty.pixels.begin(), empty.pixels.end(), 0u), static_cast<std::ptrdiff_t>(empty.pixels.size()));
}

// Random grids, box sizes (empty ones too) and calls, with a short and a missing move action:
// every started move glides to its target within its length, and nothing reads outside the grid.
TEST(BoxesRobustness, RandomGridsSizesAndMoves) {
    // The seed must not be zero, since these shifts and XORs would then return zero for ever.
    // Being fixed, it makes each run repeat the same rounds. Use at most one draw per argument
    // list, because C++ does not fix the order in which arguments are evaluated.
    std::uint32_t seed = 0x9E3779B9u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    const AnimSet full = load_anim_set(box_anim_chunk());
    const AnimSet empty = load_anim_set({});
    int moves = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t width = 1 + next() % 16, height = 1 + next() % 8;
        TileFlags tiles;
        tiles.width = width;
        tiles.height = height;
        for (std::uint32_t i = 0; i < width * height; ++i) tiles.cells.push_back(next() % 4 == 0 ? 1 : 0);
        const AnimSet& anims_for_boxes = next() % 4 == 0 ? empty : full;
        std::vector<GameBox> boxes(1 + next() % 3);
        for (auto& b : boxes) {
            b.base_action = next() % 3;
            // Columns run from -2 to width + 1, so boxes may start partly or wholly off the grid
            // on either side. Pixel positions are derived from the tiles, because a glide is
            // measured between the two.
            b.tile_x = static_cast<std::int32_t>(next() % (width + 4)) - 2;
            b.tile_y = static_cast<std::int32_t>(next() % (height + 2));
            b.x = b.tile_x * 16;
            b.y = b.tile_y * 16;
            b.width = static_cast<std::int32_t>(next() % 4);
            b.height = static_cast<std::int32_t>(next() % 4);
            b.climbable = next() % 2 == 0;
            b.anim.start(anims_for_boxes, b.base_action);
        }
        for (int i = 0; i < 20; ++i) {
            // May equal the number of boxes, which names none. try_push has to refuse that value,
            // since boxes[held] is read after a success.
            const std::size_t held = next() % (boxes.size() + 1);
            const std::uint32_t state = next() % 2 == 0 ? kPushBox : kPullBox;
            const auto column = static_cast<std::int32_t>(next() % (width + 4)) - 2;
            const auto row = static_cast<std::int32_t>(next() % (height + 4)) - 2;
            if (try_push(boxes, held, tiles, next() % 2 == 0, state, column, row, anims_for_boxes)) {
                ++moves;
                GameBox& b = boxes[held];
                EXPECT_EQ(b.target_x, b.tile_x * 16);
                // The longest move takes 11 ticks, so 12 is enough for all and also bounds the
                // loop if a box never stops. Finishing each glide here means the next move starts
                // from an aligned position.
                for (int t = 0; t < 12 && b.velocity != 0; ++t) b.advance(anims_for_boxes);
                EXPECT_EQ(b.velocity, 0);
                EXPECT_EQ(b.x, b.target_x);
            }
            // Turns the tile into the player's position, at the middle of the column and the
            // bottom of the row: column 3, row 4 gives (56, 80). The result is ignored; the call
            // only has to cope with places outside the grid.
            Player p = standing(column * 16 + 8, row * 16 + 16, true);
            check_grab(boxes, tiles, p, anims(), static_cast<std::int32_t>(next() % 3) - 1);
        }
    }
    // Most checks above run only after a successful move, so without this count the test could
    // pass having checked almost nothing.
    EXPECT_GT(moves, 100) << "the rounds must exercise the moves";
}

}  // namespace
}  // namespace stormrend_oathfall_pc
