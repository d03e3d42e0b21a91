// The player: short replays on small maps, checking positions, states and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "actors/player.hpp"
#include "level/entities.hpp"
#include "level_writer.hpp"
#include "player_fixture.hpp"

namespace stormrend_oathfall_pc {
namespace {

using namespace player_fixture;
using namespace player_state;

// A shaft three tiles wide with a floor at the bottom (row 39).
TileFlags shaft() {
    // Rows 0 to 38 are open and the floor is row 39, so feet standing on it are at y 39 * 16 =
    // 624.
    std::vector<std::string> rows(39, "...");
    rows.push_back("###");
    return grid(rows);
}

// Records how far y moves on each tick of one fall and compares the start of that list with the
// expected steps. y is the height of the feet: a landed player's y is exactly the top of the tile
// that carries it.
TEST(PlayerFall, StillForSixTicksThenFourThenEightNeverMore) {
    TileFlags tiles = shaft();
    Player p = standing(24, 16, true);
    p.set_action(anims(), kFall);
    std::vector<std::int32_t> steps;
    // The limit of 200 ticks makes a fall that never lands fail the checks below instead of
    // looping forever.
    while (p.state == kFall && steps.size() < 200) {
        const std::int32_t before = p.y;
        run(p, tiles, 1);
        steps.push_back(p.y - before);
        // The speed is one tick ahead of the movement: the sixth tick still moves 0 but leaves
        // fall_speed at 4, which the seventh tick uses. In the same way the eleventh tick moves 4
        // and leaves 8.
        if (steps.size() == 6) {
            EXPECT_EQ(p.fall_speed, 4);
        }
        if (steps.size() == 11) {
            EXPECT_EQ(p.fall_speed, 8);
        }
    }
    // This has to be an ASSERT, because the next line copies the first 14 steps and would read
    // past the end of a shorter list.
    ASSERT_GE(steps.size(), 20u);
    const std::vector<std::int32_t> start(steps.begin(), steps.begin() + 14);
    EXPECT_EQ(start, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 8, 8, 8}));
    // Every step but the landing one (which snaps onto the tile's top) is at most 8.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_LE(steps[i], 8) << i;
    }
    EXPECT_EQ(p.state, kIdle);
    // The exact height shows the snap. From 16 the first eleven ticks add 20, giving 36, and the
    // remaining 588 is not a multiple of 8: the feet would go from 620 to 628, and landing puts
    // them on 624.
    EXPECT_EQ(p.y, 39 * 16);
    EXPECT_EQ(p.fall_speed, 0);
    EXPECT_EQ(p.fall_time, 0);
}

// Sets the combo fields by hand in the middle of a fall and checks that landing resets each of
// them. Without that reset, a combo begun in the air would carry on into the next ground swing.
TEST(PlayerFall, LandingClearsTheAttackState) {
    TileFlags tiles = shaft();
    // The feet start at 622 with a speed of 8, so a single tick takes them to 630, past the
    // floor's top at 624, and the landing happens in that tick.
    Player p = standing(24, 39 * 16 - 2, true);
    p.set_action(anims(), kFall);
    p.fall_speed = 8;
    p.combo_count = 2;
    p.swing_damage = 4;
    p.attack_queued = true;
    p.combo_finished = true;
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.y, 39 * 16);
    EXPECT_EQ(p.combo_count, 0);
    EXPECT_EQ(p.swing_damage, 0);
    EXPECT_FALSE(p.attack_queued);
    EXPECT_FALSE(p.combo_finished);
}

TEST(PlayerWalk, IdleInTheAirStandsUntilAWalkStepTestsTheGround) {
    TileFlags tiles = grid({"......", "......", "......", "......", "......", "......", "......", "######"});
    Player p = standing(40, 48, true);  // three rows above the floor, nothing underfoot
    // Idle does not look at the tile underfoot, so five ticks without input leave the player
    // standing on nothing. Code that puts a player in the air has to choose the fall state itself.
    run(p, tiles, 5);
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.y, 48);
    // One tick with input is enough: the walk step it starts tests the ground, finds none and
    // turns into a fall within the same tick.
    run(p, tiles, 1, 1);
    EXPECT_EQ(p.state, kFall);
    // The drop is 64 pixels: 20 in the first eleven ticks and 8 a tick after that, so 17 ticks in
    // all, well within 30.
    run(p, tiles, 30);
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.y, 7 * 16);
}

// Runs each start position for a few ticks with one held input. x 40 is in column 2, right beside
// the wall in column 3, so a step to the right is refused while the turn towards it still happens;
// the same start with input to the left moves.
TEST(PlayerWalk, WallsTurnButStopTheWalk) {
    // Floor on row 4; a wall in column 3 (rows 2 and 3), a hole in the floor under column 5.
    const std::vector<std::string> rows{"......", "......", "...#..", "...#..", "#####."};
    // The input is -1 for left, 0 for none and 1 for right. The fields ending in after hold the
    // expected result once the given number of ticks has run.
    struct Case {
        const char* name;
        std::int32_t x;
        bool facing_right;
        std::int32_t input;
        std::int32_t ticks;
        std::int32_t x_after;
        std::uint32_t state_after;
        bool facing_after;
    } const cases[] = {
        {"wall ahead after turning", 40, false, 1, 3, 40, kIdle, true},
        {"wall ahead already facing it", 40, true, 1, 3, 40, kIdle, true},
        {"free to the left", 40, true, -1, 5, 32, kWalk, false},
        {"released", 40, true, 0, 3, 40, kIdle, true},
        {"off the edge of the floor", 76, true, 1, 3, 80, kFall, true},
    };
    // The trace names the table row in a failure message, which matters because all rows share the
    // same checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileFlags tiles = grid(rows);
        Player p = standing(c.x, 64, c.facing_right);
        run(p, tiles, c.ticks, c.input);
        EXPECT_EQ(p.x, c.x_after);
        EXPECT_EQ(p.state, c.state_after);
        EXPECT_EQ(p.facing_right, c.facing_after);
        // This holds for the row that ends in a fall too: it walks from 76 to 80, the first pixel
        // of the hole's column, and the first ticks of a fall do not move y.
        EXPECT_EQ(p.y, 64);
    }
}

// The action's plays run out after 63 * 2 = 126 ticks, so 300 held ticks pass that point twice. A
// walk that ended with its action would drop out of the walk state or stop advancing.
TEST(PlayerWalk, ALongWalkOutlastsItsActionsPlays) {
    // The fixture's walk plays 63 times two ticks; held for 300 ticks it must keep going.
    TileFlags tiles = grid({std::string(50, '.'), std::string(50, '.'), std::string(50, '.'), std::string(50, '#')});
    // The map is 50 * 16 = 800 pixels wide, which leaves room to cover more than 500 pixels from x
    // 24 without meeting the edge.
    Player p = standing(24, 48, true);
    run(p, tiles, 300, 1);
    EXPECT_EQ(p.state, kWalk);
    // The state alone would not show a walk that animates on the spot, so the distance is checked
    // as well.
    EXPECT_GT(p.x, 24 + 500);
}

// Column 2 is a wall whose top is row 5; the player hangs from it out of column 1.
const std::vector<std::string> kLedgeRows{"....", "....", "....", "....", "....", "..##", "..##",
                                          "..##", "..##", "..##", "..##", "####"};

// The ledge row is 5, with its top at y 80. The table brackets the reach from both sides: 64 and
// 130 are grabbed, 63 and 131 are not. The player must also face the wall, and the places its body
// will hang in must be free.
TEST(PlayerLedge, GrabbedFromThreeRowsBelowOnlyNearTheRowsTop) {
    struct Case {
        std::int32_t y;
        bool facing_right;
        bool grabbed;
    } const cases[] = {
        {8 * 16, true, true},       // three rows below: y <= 5 * 16 + 50
        {8 * 16 + 2, true, true},
        {8 * 16 + 3, true, false},
        {8 * 16 + 15, true, false},
        {7 * 16, true, true},
        {4 * 16, true, true},       // 16 above the ledge row
        {4 * 16 - 1, true, false},
        {7 * 16, false, false},     // facing away from the wall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const TileFlags tiles = grid(kLedgeRows);
        Player p = standing(24, c.y, c.facing_right);
        // The grab is called directly, without a tick, from a jump with a fall speed and the
        // climb-top flag set. Both are given non-default values so that the checks below can see
        // the grab clear them.
        p.set_action(anims(), kJump);
        p.fall_speed = 4;
        p.at_climb_top = true;
        EXPECT_EQ(p.grab_ledge(anims(), tiles), c.grabbed);
        if (c.grabbed) {
            // Whatever height the grab came from, the feet end at 80 + 34 = 114. A grab from 64
            // therefore moves the player down and one from 130 moves it up.
            EXPECT_EQ(p.y, 5 * 16 + 34);
            EXPECT_EQ(p.state, kHang);
            EXPECT_EQ(p.fall_speed, 0);
            EXPECT_FALSE(p.at_climb_top);
        } else {
            // A refused grab must leave height and state as they were, since the jump goes on from
            // there.
            EXPECT_EQ(p.y, c.y);
            EXPECT_EQ(p.state, kJump);
        }
    }
    // No room for the hanging body: the tile two rows under the ledge row is solid.
    auto blocked = kLedgeRows;
    // Column 1 of row 7 is where the hanging feet would be (114 / 16 = 7). The same start at y 112
    // is grabbed in the table above, so this tile alone causes the refusal.
    blocked[7] = ".###";
    Player p = standing(24, 7 * 16, true);
    EXPECT_FALSE(p.grab_ledge(anims(), grid(blocked)));
    // The player's own column outside the map.
    Player outside = standing(-20, 7 * 16, true);
    // x 67 is column 4, one past the last column of this four-column map. The x given to standing
    // is replaced here, so the grab has to cope with a column that has no tiles.
    outside.x = 4 * 16 + 3;
    EXPECT_FALSE(outside.grab_ledge(anims(), grid(kLedgeRows)));
}

// Reaches the ledge through ordinary ticks, which shows that the falling state tries the grab by
// itself.
TEST(PlayerLedge, AFallCatchesTheLedgeOnceItMoves) {
    TileFlags tiles = grid(kLedgeRows);
    Player p = standing(24, 40, true);
    p.set_action(anims(), kFall);
    // Six still ticks and five of 4 pixels give 40 + 20 = 60, which is 4 short of the highest
    // grabbable position, 64. The twelfth tick moves 8 and brings the ledge into reach.
    run(p, tiles, 11);
    EXPECT_EQ(p.state, kFall);
    EXPECT_EQ(p.y, 60);
    run(p, tiles, 1);  // 68: the ledge row 5 is in reach
    EXPECT_EQ(p.state, kHang);
    EXPECT_EQ(p.y, 114);
    // Hanging has no time limit here: ten more ticks without input change nothing, and a jump is
    // what ends it.
    run(p, tiles, 10);
    EXPECT_EQ(p.state, kHang);
    EXPECT_TRUE(p.jump(anims()));
    EXPECT_EQ(p.state, kLeap);
}

// One-way platforms on rows 10 and 12, the floor on row 15.
TileFlags platforms() {
    // Ten open rows are indices 0 to 9, so the six rows pushed next become 10 to 15 and their
    // positions in the list below match the row numbers.
    std::vector<std::string> rows(10, "...");
    for (const char* r : {"===", "...", "===", "...", "...", "###"}) rows.push_back(r);
    return grid(rows);
}

// Follows one drop from platform to platform. drop_through records the row being left and sets
// dropping; while the feet are in that row its tile does not carry the player, and once they enter
// another row the flag clears and one-way tiles hold again.
TEST(PlayerDrop, ThroughOneRowOnlyThenTheNextPlatformHolds) {
    TileFlags tiles = platforms();
    Player p = standing(24, 156, true);
    p.set_action(anims(), kFall);
    p.fall_speed = 8;
    // The feet go from 156 to 164, inside row 10, and are put back on its top at 160.
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kIdle) << "a one-way platform carries the player";
    EXPECT_EQ(p.y, 160);
    ASSERT_TRUE(p.drop_through(anims(), tiles));
    EXPECT_EQ(p.state, kFall);
    EXPECT_TRUE(p.dropping);
    EXPECT_EQ(p.drop_row, 10);
    // The drop begins a fall from rest: six still ticks, then three of 4 pixels, make 160 + 12 =
    // 172. Row 10 covers 160 to 175, so the drop must still be in force or the platform would
    // catch the player again.
    run(p, tiles, 9);  // down to 172, still on row 10, which no longer carries it
    EXPECT_EQ(p.y, 172);
    EXPECT_TRUE(p.dropping);
    EXPECT_EQ(p.state, kFall);
    run(p, tiles, 1);  // 176: row 11
    EXPECT_FALSE(p.dropping);
    // The feet reach 196, inside row 12, whose top is 192. Had dropping stayed set for every
    // platform, the player would have gone on to the floor.
    run(p, tiles, 3);  // 180, 188, 196: row 12 holds again
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.y, 192);
}

// Checks the three conditions of a drop: the state is idle or walk, the tile under the feet
// exists, and it is one-way without being solid. A refusal must leave the dropping flag and the
// state alone.
TEST(PlayerDrop, OnlyFromIdleOrWalkOverAOneWayTile) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::uint32_t state;
        std::int32_t y;
        bool drops;
    } const cases[] = {
        {"solid ground", {"...", "...", "###"}, kIdle, 32, false},
        {"solid one-way", {"...", "...", "..."}, kIdle, 32, false},
        {"below the map", {"...", "...", "==="}, kIdle, 48, false},
        {"jumping", {"...", "...", "==="}, kJump, 32, false},
        {"walking", {"...", "...", "==="}, kWalk, 32, true},
        {"idle", {"...", "...", "==="}, kIdle, 32, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileFlags tiles = grid(c.rows);
        // Cell 7 is row 2, column 1 of a three-wide map (2 * 3 + 1), the tile under x 24. Its
        // flags are written straight into the grid because this case needs both properties on a
        // single tile.
        if (std::string(c.name) == "solid one-way") tiles.cells[7] = 0x2001;
        Player p = standing(24, c.y, true);
        p.set_action(anims(), c.state);
        EXPECT_EQ(p.drop_through(anims(), tiles), c.drops);
        EXPECT_EQ(p.dropping, c.drops);
        EXPECT_EQ(p.state, c.drops ? kFall : c.state);
    }
}

// Lists which states allow a jump and what each turns into. State and shown action are compared
// separately because they can differ: with weapon 1 the leap out of a hang keeps the state kLeap
// but plays action 39.
TEST(PlayerJump, StartsFromTheStatesThatAllowIt) {
    struct Case {
        std::uint32_t state;
        std::int32_t weapon;
        bool started;
        std::uint32_t state_after;
        std::uint32_t action_after;
    } const cases[] = {
        {kIdle, 0, true, kJump, kJump},
        {kWalk, 0, true, kJump, kJump},
        {kHoldBox, 0, true, kJump, kJump},
        {kJump, 0, true, kSecondJump, kSecondJump},
        {kHang, 0, true, kLeap, kLeap},
        {kHang, 1, true, kLeap, 39},
        {kSecondJump, 0, false, kSecondJump, kSecondJump},
        {kFall, 0, false, kFall, kFall},
        {kClimbStill, 0, false, kClimbStill, kClimbStill},
        {kBlockHold, 0, false, kBlockHold, kBlockHold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Player p = standing(24, 32, true);
        p.set_action(anims(), c.state);
        p.weapon = c.weapon;
        // Zero is a valid box index, not an empty value; the field is an optional, and holding
        // nothing is the absent value.
        p.held_box = 0;
        p.fall_speed = 8;
        p.fall_time = 120;
        EXPECT_EQ(p.jump(anims()), c.started);
        EXPECT_EQ(p.state, c.state_after);
        EXPECT_EQ(p.anim.action, c.action_after);
        // A jump that starts wipes the speed and time of the fall before it, so its rise begins
        // clean. A refused jump must not touch them, or pressing jump in a fall would slow it
        // down.
        EXPECT_EQ(p.fall_speed, c.started ? 0 : 8);
        EXPECT_EQ(p.fall_time, c.started ? 0 : 120);
        // The box is released by jumping out of the holding state. In the other states the index
        // set above stays, even where the jump starts.
        EXPECT_EQ(p.held_box.has_value(), c.state != kHoldBox);
    }
}

// Samples the whole arc tick by tick. No input is given, so the sideways movement comes from the
// jump itself in the direction faced: 14 pixels over seven ticks.
TEST(PlayerJump, RisesFallsAndLandsOnTheFloorItLeft) {
    TileFlags tiles = grid({"..........", "..........", "..........", "..........", "..........",
                            "..........", "..........", "..........", "..........", "..........",
                            "##########"});
    Player p = standing(40, 160, true);
    ASSERT_TRUE(p.jump(anims()));
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 7; ++i) {
        run(p, tiles, 1);
        heights.push_back(p.y);
    }
    // The rise is 16, 16 and 8, one tick is level at the peak 40 pixels up, and the way down
    // mirrors it. The seventh tick is back at 160, where the floor ends the jump.
    EXPECT_EQ(heights, (std::vector<std::int32_t>{144, 128, 120, 120, 128, 144, 160}));
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.x, 54);
}

// The floor covers columns 0 to 2, up to x 47. When the arc is back at 160 after seven ticks the
// player is at x 54, past that edge, so nothing stops it and the jump's own motion carries on
// below its start.
TEST(PlayerJump, OverAPitTheFinishedJumpBecomesAFall) {
    std::vector<std::string> rows(30, "..........");
    rows[10] = "###.......";
    TileFlags tiles = grid(rows);
    Player p = standing(40, 160, true);
    ASSERT_TRUE(p.jump(anims()));
    run(p, tiles, 10);
    EXPECT_EQ(p.state, kJump);
    // Two rows below the start the state is still the jump; the change to a fall comes when the
    // action has played out, not when the feet pass the height they left.
    EXPECT_EQ(p.y, 192);
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kFall);
    EXPECT_EQ(p.anim.action, kFall);
}

// Takes one player through the whole climb: caught by a wall out of a jump, up step by step, onto
// the top. A second player climbs down to the floor. Each climb call starts one step, and the
// ticks then play it back to the still state.
TEST(PlayerClimb, AttachClimbToTheTopLeapOffAndClimbBackDown) {
    // Column 4 is a climbable wall from row 4 into the floor (row 10).
    std::vector<std::string> rows(13, "..........");
    // The climbable tiles continue below the floor row to row 12. Catching a wall on the way up
    // needs two climbable rows below the body's row, and for feet at 160 these are rows 10 and 11.
    for (int r = 4; r <= 12; ++r) rows[static_cast<std::size_t>(r)][4] = 'X';
    for (int c : {0, 1, 2, 3, 5, 6, 7, 8, 9}) rows[10][static_cast<std::size_t>(c)] = '#';
    TileFlags tiles = grid(rows);
    Player p = standing(56, 160, true);
    ASSERT_TRUE(p.jump(anims()));
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kClimbStill);
    // The player is placed 10 pixels left of the wall's edge at 64, whatever x it arrived with,
    // and none of the jump's first 16-pixel rise is kept.
    EXPECT_EQ(p.x, 4 * 16 - 10);
    EXPECT_EQ(p.y, 160);

    // Each climb up is one cycle of the action: 16 pixels in three ticks.
    ASSERT_TRUE(p.climb_up(anims(), tiles));
    EXPECT_EQ(p.state, kClimbUp);
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kClimbUp);
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kClimbStill);
    EXPECT_EQ(p.y, 144);
    // From 144 to 48 are six steps of 16 pixels, 18 ticks at three each, so the limit of 20 is
    // enough. A new step is requested when the last one has ended.
    for (int i = 0; i < 20 && !p.at_climb_top; ++i) {
        if (p.state == kClimbStill) {
            ASSERT_TRUE(p.climb_up(anims(), tiles));
        }
        run(p, tiles, 1);
    }
    // The loop can also end by its limit, so the flag has to be asserted before the leap, which
    // depends on it.
    ASSERT_TRUE(p.at_climb_top);
    EXPECT_EQ(p.state, kClimbStill);
    EXPECT_EQ(p.y, 48);  // above the wall's top row, body clear of it

    // From the top the next climb is the leap onto the wall.
    ASSERT_TRUE(p.climb_up(anims(), tiles));
    EXPECT_EQ(p.state, kLeap);
    EXPECT_FALSE(p.at_climb_top);
    // The leap carries the player 24 pixels forward, from 54 to 78, into the wall's own column 4,
    // and down from 48 to the wall's top at 64.
    run(p, tiles, 5);
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.x, 54 + 24);
    EXPECT_EQ(p.y, 64);

    // Down again from a still position near the floor: the floor stops the climb.
    Player q = standing(54, 144, true);
    q.set_action(anims(), kClimbStill);
    // Clinging still does not allow a jump; the refusal leaves the state as it was, so the climb
    // down can start from it.
    EXPECT_FALSE(q.jump(anims()));
    ASSERT_TRUE(q.climb_down(anims(), tiles));
    EXPECT_EQ(q.state, kClimbDown);
    // Going down covers the same 16 pixels in two ticks. Because the feet arrive on the floor at
    // 160, the step ends in idle and not in the still climbing state.
    run(q, tiles, 2);
    EXPECT_EQ(q.state, kIdle);
    EXPECT_EQ(q.y, 160);
}

// Ties the end of a climbing step to the action's frames instead of a fixed count of ticks. Ending
// it as soon as frame 0 is seen would stop this step on its first tick.
TEST(PlayerClimb, AStepEndsOnlyAfterAWholeCycleOfTheAction) {
    // Climbing up with 80 ms frames: the first tick stays on frame 0 without ending the step.
    aw::AnimSetSource src = anim_source();
    // Frames refer to durations by index, so the new duration is registered first and the index it
    // returns is stored in each frame of the climb.
    const std::uint32_t slow = src.duration(80);
    for (auto& f : src.actions[kClimbUp].frames) f.duration_index = slow;
    const AnimSet set = load_anim_set(aw::write_anim_set(src));
    TileFlags tiles = grid(std::vector<std::string>(12, "..H."));
    // This player uses its own set, so it is spawned from that set and the same set goes to every
    // later call. Mixing in the shared one would bring back the shorter frames.
    Player p = Player::spawn(set, 24, 160, true, 0, 0);
    p.set_action(set, kClimbStill);
    ASSERT_TRUE(p.climb_up(set, tiles));
    std::vector<std::int32_t> ys;
    for (int i = 0; i < 6; ++i) {
        run(p, tiles, 1, 0, set);
        ys.push_back(p.y);
        EXPECT_EQ(p.state, i < 5 ? kClimbUp : kClimbStill) << i;
    }
    // A tick is 40 ms, so an 80 ms frame lasts two. The total is still 16 pixels, but the step
    // takes six ticks where the shared set needs three, and y moves when the frame changes, not on
    // each tick.
    EXPECT_EQ(ys, (std::vector<std::int32_t>{160, 152, 152, 144, 144, 144}));
}

// Collects the cases where climbing is refused, where it ends in a fall, and the rules of
// can_attach_climb, which takes state, y, map, column and vertical speed and needs no player
// object.
TEST(PlayerClimb, RefusalsAndLettingGo) {
    std::vector<std::string> rows(8, "....");
    rows[7] = "####";
    TileFlags tiles = grid(rows);
    Player p = standing(24, 80, true);
    EXPECT_FALSE(p.climb_up(anims(), tiles)) << "not on a climbable";
    EXPECT_FALSE(p.climb_down(anims(), tiles));
    p.set_action(anims(), kClimbStill);
    // Nothing climbable below: let go.
    EXPECT_TRUE(p.climb_down(anims(), tiles));
    // climb_down reports true here although no climbing step starts: letting go counts as an
    // accepted command.
    EXPECT_EQ(p.state, kFall);
    // Too close to the map's top.
    Player top = standing(24, 48, true);
    top.set_action(anims(), kClimbStill);
    EXPECT_FALSE(top.climb_up(anims(), tiles));
    // A plain solid tile three rows above the body.
    rows[2][2] = '#';
    TileFlags ceiling = grid(rows);
    Player under = standing(24, 96, true);
    under.set_action(anims(), kClimbStill);
    EXPECT_FALSE(under.climb_up(anims(), ceiling));
    // The same tile made climbable no longer blocks. The refused call left the player in the still
    // state, so it can be asked again without setting it up anew.
    rows[2][2] = 'X';
    EXPECT_TRUE(under.climb_up(anims(), grid(rows)));

    // No tile of this map is climbable, so attaching fails whatever the state.
    EXPECT_FALSE(Player::can_attach_climb(kJump, 80, tiles, 2, 0));
    rows = std::vector<std::string>(8, "..H.");
    const TileFlags ladder = grid(rows);
    // A positive speed means falling and a negative one rising; the sign decides which two rows
    // are tested. The refusals that follow vary one thing at a time: the state, a column without a
    // ladder, a column outside the map.
    EXPECT_TRUE(Player::can_attach_climb(kJump, 80, ladder, 2, 4));
    EXPECT_TRUE(Player::can_attach_climb(kJump, 80, ladder, 2, -4));
    EXPECT_FALSE(Player::can_attach_climb(kLeap, 80, ladder, 2, 4));
    EXPECT_FALSE(Player::can_attach_climb(kJump, 80, ladder, 1, 4));
    EXPECT_FALSE(Player::can_attach_climb(kJump, 80, ladder, 4, 4));
    // Feet at 128 put the body in row 7, the last of eight. Rising needs the two rows below it, 8
    // and 9, and rows that do not exist count as not climbable.
    EXPECT_FALSE(Player::can_attach_climb(kJump, 128, ladder, 2, -4)) << "rows below the map";
    // Both rows must be climbable: rows 3 and 2 falling, rows 5 and 6 rising (y 80: body row 4).
    for (std::size_t gap : {2u, 3u, 5u, 6u}) {
        SCOPED_TRACE(gap);
        // Copies the full ladder each time so that exactly one row is missing per pass.
        auto gapped = rows;
        gapped[gap] = "....";
        // Falling tests rows 2 and 3, so a gap there prevents the catch while a gap in row 5 or 6
        // goes unnoticed. For rising it is the reverse.
        EXPECT_EQ(Player::can_attach_climb(kJump, 80, grid(gapped), 2, 4), gap > 4);
        EXPECT_EQ(Player::can_attach_climb(kJump, 80, grid(gapped), 2, -4), gap < 4);
    }

    Player turning = standing(24, 80, true);
    // Turning on a climb applies to the still climbing state: in idle the call does nothing, and a
    // turn towards the side already faced does nothing either.
    turning.climb_turn(anims(), -1);
    EXPECT_EQ(turning.state, kIdle);
    turning.set_action(anims(), kClimbStill);
    turning.climb_turn(anims(), 1);
    EXPECT_EQ(turning.state, kClimbStill);
    turning.climb_turn(anims(), -1);
    EXPECT_EQ(turning.state, kClimbTurn);
    EXPECT_FALSE(turning.facing_right);
    // The turn plays out on a map without any climbable tile and still returns to clinging; it
    // does not test the wall again.
    TileFlags open = grid(std::vector<std::string>(8, "...."));
    run(turning, open, 2);
    EXPECT_EQ(turning.state, kClimbStill);
}

// Damage up to 50 is light and 51 is already heavy. For a light hit, side equal to the facing
// gives kHurt and unequal gives kHurtBehind, and the player does not turn. A heavy hit knocks back
// and sets the facing to side. Weapon 1 shifts the light actions by one, 5 to 6 and 100 to 101,
// but not the knock-back.
TEST(PlayerHurt, LightHitsKeepTheFacingHeavyOnesSetIt) {
    struct Case {
        std::int32_t damage;
        bool side;
        bool facing_right;
        std::int32_t weapon;
        std::uint32_t state;
        std::uint32_t action;
        bool facing_after;
    } const cases[] = {
        {50, true, true, 0, kHurt, 5, true},
        {50, false, true, 0, kHurtBehind, 100, true},
        {50, true, false, 0, kHurtBehind, 100, false},
        {50, false, false, 0, kHurt, 5, false},
        {50, true, true, 1, kHurt, 6, true},
        {50, false, true, 1, kHurtBehind, 101, true},
        {51, false, true, 0, kKnockedBack, 7, false},
        {51, true, false, 0, kKnockedBack, 7, true},
        {500, true, true, 1, kKnockedBack, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " " << c.side << " " << c.facing_right << " " << c.weapon);
        Player p = standing(80, 64, c.facing_right);
        p.weapon = c.weapon;
        // The return value is the action shown, which is not the state's own number in general.
        EXPECT_EQ(p.hurt_reaction(anims(), c.damage, c.side), c.action);
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(p.anim.action, c.action);
        EXPECT_EQ(p.facing_right, c.facing_after);
    }
}

// Moves that play out under their own motion: hurt and knock-back go backward; the kills and the
// finisher's results forward; all but the two grapples then return to idle.
TEST(PlayerMoves, PlayOutUnderTheirOwnMotionThenIdle) {
    // moved is measured along the facing: negative is backward. The check flips its sign for a
    // player facing left, so one table serves both directions.
    struct Case {
        std::uint32_t state;
        std::int32_t moved;
        bool returns;
    } const cases[] = {
        {kHurt, -8, true},           {kHurtBehind, -8, true},        {kKnockedBack, -16, true},
        {kGrabKill, 8, true},        {kStaggeredKill, 8, true},      {kHeavyKill, 8, true},
        {kGrappleTwoKill, 8, true},  {kGrappleTwoFail, 8, true},     {kGrappleThreeKill, 8, true},
        {kGrappleThreeFail, 8, true}, {kGrappleTwo, 8, false},       {kGrappleThree, 8, false},
    };
    TileFlags tiles = grid({"........", "........", "........", "########"});
    for (bool facing : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.state << (facing ? " right" : " left"));
            Player p = standing(64, 48, facing);
            p.set_action(anims(), c.state);
            // The input points against the facing. If it steered these moves, the distance or the
            // facing checked below would come out wrong.
            run(p, tiles, 3, facing ? -1 : 1);  // the input never steers these moves
            EXPECT_EQ(p.state, c.state);
            EXPECT_EQ(p.x, 64 + (facing ? c.moved : -c.moved));
            // The fourth tick ends the action. The two grapples stay in their state because they
            // do not finish on their own.
            run(p, tiles, 1);
            EXPECT_EQ(p.state, c.returns ? kIdle : c.state);
            EXPECT_EQ(p.facing_right, facing);
        }
    }
}

// Swings, knock-backs and pulls follow their motion only while the way is free, as a walk does.
TEST(PlayerMoves, SwingsAndKnockBacksStopAtWalls) {
    // Walls in columns 1 and 6 (rows 1 and 2), the floor on row 3.
    const std::vector<std::string> rows{"........", ".#....#.", ".#....#.", "########"};
    // The starts next to a wall are close enough that the full move would enter it. A swing moves
    // 8, so 92 would become 100, inside column 6, which begins at 96; a knock-back moves 16
    // backward, so 40 would become 24, inside column 1.
    struct Case {
        const char* name;
        std::int32_t x;
        bool facing_right;
        std::uint32_t state;
        std::int32_t x_after;
    } const cases[] = {
        {"swing into a wall", 92, true, 54, 92},
        {"swing in the open", 56, true, 54, 64},
        {"second weapon's finisher into a wall", 35, false, 77, 35},
        {"knocked back into a wall", 40, true, kKnockedBack, 40},
        {"knocked back in the open", 72, true, kKnockedBack, 56},
        {"hurt facing left with a wall behind", 92, false, kHurt, 92},
        {"hurt from behind in the open", 60, false, kHurtBehind, 68},
        {"pulling with a wall behind", 40, true, kPullBox, 40},
        {"pulling in the open", 72, true, kPullBox, 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileFlags tiles = grid(rows);
        Player p = standing(c.x, 48, c.facing_right);
        p.set_action(anims(), c.state);
        // Six ticks let each of these moves finish. Being blocked holds x but does not cut the
        // action short or keep it from ending in idle.
        run(p, tiles, 6);
        EXPECT_EQ(p.x, c.x_after);
        EXPECT_EQ(p.state, kIdle);
    }
}

TEST(PlayerMoves, ActionsThatEndInIdle) {
    TileFlags tiles = grid({"....", "....", "....", "####"});
    for (std::uint32_t s : {kLeverPull, kLeverPushBack, kBlockEnd, kCollect, kOrbCast, kBlockedHit}) {
        SCOPED_TRACE(s);
        Player p = standing(24, 48, true);
        p.set_action(anims(), s);
        // Right is held throughout. These states ignore it, and the tick that returns to idle does
        // not begin a walk either, so x is still 24 at the end.
        run(p, tiles, 1, 1);
        EXPECT_EQ(p.state, s);
        run(p, tiles, 1, 1);
        EXPECT_EQ(p.state, kIdle);
        EXPECT_EQ(p.x, 24);
    }
    // Holding a box and channelling only animate.
    for (std::uint32_t s : {kHoldBox, kChannel}) {
        Player p = standing(24, 48, true);
        p.set_action(anims(), s);
        // Ten ticks with input are far more than the two after which the states above ended, so
        // these two loop until something else ends them.
        run(p, tiles, 10, 1);
        EXPECT_EQ(p.state, s);
        EXPECT_EQ(p.x, 24);
    }
}

// start_block sets the blocking flag as well as the state, and the flag is then what the hold
// watches: while it is set, the hold repeats. Releasing means clearing the flag, and the end
// action starts once the current one has played out.
TEST(PlayerBlock, StartHoldAndEnd) {
    TileFlags tiles = grid({"....", "....", "....", "####"});
    Player p = standing(24, 48, true);
    p.weapon = 1;
    ASSERT_TRUE(p.start_block(anims()));
    EXPECT_EQ(p.state, kBlockStart);
    EXPECT_EQ(p.anim.action, 29u);
    EXPECT_TRUE(p.blocking);
    // A second start during the block is refused, both here and in the hold, so the start action
    // is not restarted.
    EXPECT_FALSE(p.start_block(anims()));
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kBlockHold);
    EXPECT_EQ(p.anim.action, 4u);
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kBlockHold) << "held on while blocking";
    EXPECT_FALSE(p.start_block(anims()));
    p.blocking = false;
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kBlockEnd);
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kIdle);

    // A block start released before it ends goes straight to the end.
    Player q = standing(24, 48, true);
    ASSERT_TRUE(q.start_block(anims()));
    // The flag is already clear when the start action ends, so the hold is skipped.
    q.blocking = false;
    run(q, tiles, 2);
    EXPECT_EQ(q.state, kBlockEnd);
    Player jumping = standing(24, 48, true);
    jumping.set_action(anims(), kJump);
    EXPECT_FALSE(jumping.start_block(anims()));
}

// Health at or below zero is acted on by the tick, and the result depends on what the player is
// doing: on the ground it dies at once, in the air it first falls, and a box move is played to its
// end. death_done follows later, when the death action has finished.
TEST(PlayerDeath, FallsFirstWaitsForABoxMoveThenDies) {
    std::vector<std::string> rows(12, "......");
    rows[11] = "######";
    {
        // Standing: death at once, and done when the action has played.
        TileFlags tiles = grid(rows);
        Player p = standing(24, 176, true);
        // The value is below zero on purpose: starting the death also brings health back to 0.
        p.health = -20;
        run(p, tiles, 1);
        EXPECT_EQ(p.state, kDeath);
        EXPECT_EQ(p.health, 0);
        EXPECT_FALSE(p.death_done);
        run(p, tiles, 1);
        EXPECT_TRUE(p.death_done);
        EXPECT_EQ(p.state, kDeath);
    }
    {
        // In the air: falls to the ground first.
        TileFlags tiles = grid(rows);
        Player p = standing(24, 64, true);
        p.health = 0;
        // A living player would stay idle in the air, as the walk tests show. With no health left,
        // the tick tests the ground and starts the fall.
        run(p, tiles, 1);
        EXPECT_EQ(p.state, kFall);
        // The death starts once the tile under the feet row is the floor, which may be a little
        // before the feet reach it.
        run(p, tiles, 30);
        EXPECT_EQ(p.state, kDeath);
        EXPECT_EQ(p.ground_row(), 11);
        // The resting height can vary a little, so it is sampled here and compared after ten more
        // ticks: a dying player must no longer move.
        const std::int32_t y = p.y;
        run(p, tiles, 10);
        EXPECT_EQ(p.y, y);
        EXPECT_TRUE(p.death_done);
    }
    for (std::uint32_t moving : {kPushBox, kPullBox}) {
        SCOPED_TRACE(moving);
        TileFlags tiles = grid(rows);
        Player p = standing(48, 176, true);
        p.set_action(anims(), moving);
        p.held_box = 0;
        p.health = 0;
        // Three ticks of the move pass with no health left and the state does not change. The
        // fourth ends the move and releases the box, and the fifth is the first that can start the
        // death.
        run(p, tiles, 3);
        EXPECT_EQ(p.state, moving);
        run(p, tiles, 1);
        EXPECT_EQ(p.state, kIdle) << "no box ahead: let go";
        EXPECT_FALSE(p.held_box.has_value());
        run(p, tiles, 1);
        EXPECT_EQ(p.state, kDeath);
    }
}

// Five calls in a row on one player show the order of the combo and that it starts over: after the
// finisher, 60 for weapon 0 or 77 for weapon 1, the next call gives the first swing again. No
// ticks run between the calls, so nothing else touches the combo.
TEST(PlayerAttack, GroundCombosByWeaponAndLevel) {
    struct Case {
        std::int32_t weapon;
        std::int32_t level;
        std::array<std::uint32_t, 5> actions;
        std::array<std::int32_t, 5> damages;
    } const cases[] = {
        {0, 0, {54, 55, 56, 60, 54}, {2, 2, 4, 4, 2}},
        {0, 3, {54, 55, 56, 60, 54}, {16, 16, 32, 32, 16}},
        {1, 0, {72, 73, 77, 72, 73}, {4, 10, 10, 4, 10}},
        {1, 3, {72, 73, 77, 72, 73}, {32, 80, 80, 32, 80}},
        {4, 0, {54, 55, 56, 60, 54}, {2, 2, 4, 4, 2}},  // modes beyond the table swing the blades
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " level " << c.level);
        Player p = standing(24, 48, true);
        p.weapon = c.weapon;
        (c.weapon == 1 ? p.weapon_level_1 : p.weapon_level_0) = c.level;
        for (std::size_t i = 0; i < 5; ++i) {
            // These fields are filled with leftovers of an earlier swing. A new swing must clear
            // them, or it would count as having hit already and chain without a new press.
            p.hit_done = true;
            p.attack_queued = true;
            p.swing_time = 200;
            p.start_ground_swing(anims());
            EXPECT_EQ(p.state, c.actions[i]) << i;
            EXPECT_EQ(p.anim.action, c.actions[i]) << i;
            // Level 3 multiplies the level 0 damage by eight: 2 becomes 16, 4 becomes 32 and 10
            // becomes 80.
            EXPECT_EQ(p.swing_damage, c.damages[i]) << i;
            EXPECT_FALSE(p.hit_done);
            EXPECT_FALSE(p.attack_queued);
            EXPECT_EQ(p.swing_time, 0);
            // The flag marks the finishing swing and clears again with the swing that follows it.
            EXPECT_EQ(p.combo_finished, c.actions[i] == 60 || c.actions[i] == 77);
        }
    }
}

// After the last swing of the air combo the next call plays the first action with the count at 0,
// and the call after it plays the first action again with the count at 1. That is why 67 appears
// twice in a row in the lists. For both weapons it is weapon_level_0 that unlocks the middle
// swing.
TEST(PlayerAttack, AirCombosAlternateBelowLevelThreeAndRunThreeFromIt) {
    struct Case {
        std::int32_t weapon;
        std::int32_t level_0;
        std::array<std::uint32_t, 6> actions;
        std::array<std::int32_t, 6> counts;
        std::array<std::int32_t, 6> damages;
    } const cases[] = {
        {0, 0, {67, 69, 67, 67, 69, 67}, {1, 2, 0, 1, 2, 0}, {2, 2, 2, 2, 2, 2}},
        {0, 3, {67, 68, 69, 67, 67, 68}, {1, 2, 3, 0, 1, 2}, {16, 16, 32, 16, 16, 16}},
        {1, 0, {83, 85, 83, 83, 85, 83}, {1, 2, 0, 1, 2, 0}, {4, 10, 4, 4, 10, 4}},
        {1, 3, {83, 84, 85, 83, 83, 84}, {1, 2, 3, 0, 1, 2}, {4, 10, 10, 4, 4, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " level " << c.level_0);
        Player p = standing(24, 48, true);
        p.weapon = c.weapon;
        p.weapon_level_0 = c.level_0;  // the second weapon's damage keeps its own level, 0
        for (std::size_t i = 0; i < 6; ++i) {
            p.start_air_swing(anims());
            EXPECT_EQ(p.state, c.actions[i]) << i;
            EXPECT_EQ(p.combo_count, c.counts[i]) << i;
            EXPECT_EQ(p.swing_damage, c.damages[i]) << i;
        }
    }
}

// A press during a swing does not start anything at once; it sets attack_queued, and the tick that
// ends the swing then starts the next one. Presses too early in the swing are dropped, not
// remembered.
TEST(PlayerAttack, SwingsQueueOnlyAfterTheirBufferAndChainWhenTheyEnd) {
    TileFlags tiles = grid({"..........", "..........", "..........", "##########"});
    Player p = standing(40, 48, true);
    ASSERT_TRUE(p.attack(anims()));
    EXPECT_EQ(p.state, 54u);
    // swing_time grows by 40 a tick, so three ticks give 120, below the 150 a press has to exceed,
    // and the fourth gives 160.
    run(p, tiles, 3);
    EXPECT_EQ(p.swing_time, 120);
    EXPECT_FALSE(p.attack(anims())) << "pressed within 150 ms";
    EXPECT_FALSE(p.attack_queued);
    run(p, tiles, 1);
    EXPECT_EQ(p.swing_time, 160);
    EXPECT_TRUE(p.attack(anims()));
    EXPECT_TRUE(p.attack_queued);
    EXPECT_EQ(p.state, 54u);
    // With the four ticks before, the swing lasts six. The queued swing starts in the same tick
    // that ends the first, so no idle tick lies between them and the combo count survives.
    run(p, tiles, 2);  // the swing ends: the queued one starts
    EXPECT_EQ(p.state, 55u);
    EXPECT_EQ(p.combo_count, 2);
    EXPECT_EQ(p.swing_time, 0);
    EXPECT_FALSE(p.attack_queued);
    EXPECT_EQ(p.x, 48) << "a ground swing carries the player forward";
    // The second swing moves the player another 8 pixels, from 48 to 56. With nothing queued at
    // its end, count and damage go back to 0.
    run(p, tiles, 6);  // ends with nothing queued: the combo is over
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.combo_count, 0);
    EXPECT_EQ(p.swing_damage, 0);
    EXPECT_EQ(p.x, 56);

    // Longer after an air combo that went past the weapon's combo length.
    struct Case {
        std::int32_t weapon;
        std::int32_t combo_count;
        std::int32_t swing_time;
        bool queued;
    } const cases[] = {
        {1, 3, 600, false}, {1, 3, 601, true}, {1, 2, 151, true}, {0, 3, 151, true}, {0, 4, 151, false},
        {0, 0, 150, false},
    };
    // Both limits are strict: 150 and 600 are refused, 151 and 601 accepted. The long wait applies
    // to a count of 3 with weapon 1 and of 4 with weapon 0, while one less needs just the short
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " " << c.combo_count << " " << c.swing_time);
        Player q = standing(40, 48, true);
        q.weapon = c.weapon;
        q.set_action(anims(), c.weapon == 1 ? 85u : 69u);
        q.combo_count = c.combo_count;
        q.swing_time = c.swing_time;
        EXPECT_EQ(q.attack(anims()), c.queued);
        EXPECT_EQ(q.attack_queued, c.queued);
    }
}

// An air swing takes over the movement for its duration, then hands back to the fall or ends on
// the floor, whichever comes first. Both ways must clear the combo.
TEST(PlayerAttack, AirSwingsFallOnOrLand) {
    std::vector<std::string> rows(20, "......");
    rows[19] = "######";
    TileFlags tiles = grid(rows);
    Player p = standing(40, 100, true);
    p.set_action(anims(), kFall);
    p.fall_speed = 4;
    p.fall_time = 80;
    ASSERT_TRUE(p.attack(anims()));
    EXPECT_EQ(p.state, 67u);
    run(p, tiles, 6);
    // The swing's own motion moves the player 16 pixels down in six ticks, and afterwards the fall
    // goes on at speed 4 instead of starting again from rest.
    EXPECT_EQ(p.y, 116);
    EXPECT_EQ(p.state, kFall);
    EXPECT_EQ(p.anim.action, 67u) << "the swing's last frame stays shown";
    EXPECT_EQ(p.fall_speed, 4);
    EXPECT_EQ(p.combo_count, 0);

    // Close above the floor the swing's own motion lands it.
    Player q = standing(40, 19 * 16 - 10, true);
    q.set_action(anims(), kFall);
    ASSERT_TRUE(q.attack(anims()));
    run(q, tiles, 3);
    EXPECT_EQ(q.state, kIdle);
    EXPECT_EQ(q.y, 19 * 16);
    EXPECT_EQ(q.swing_damage, 0);
    EXPECT_EQ(q.combo_count, 0);
}

// The weapon field picks the kind of attack: 2 channels, 3 casts an orb, and 0 and 1 swing, on the
// ground or in the air depending on the state. From any of the three climbing states the attack is
// the climbing one.
TEST(PlayerAttack, ClimbingMagicAndRefusals) {
    TileFlags tiles = grid({"....", "....", "....", "####"});
    for (std::uint32_t s : {kClimbStill, kClimbDown, kClimbUp}) {
        SCOPED_TRACE(s);
        Player p = standing(24, 48, true);
        p.set_action(anims(), s);
        p.weapon = 1;
        ASSERT_TRUE(p.attack(anims()));
        EXPECT_EQ(p.state, kClimbAttack);
        // The climbing attack switches the player to weapon 0, and the other weapon is not
        // restored when the attack ends.
        EXPECT_EQ(p.weapon, 0);
        run(p, tiles, 2);
        EXPECT_EQ(p.state, kClimbStill);
    }
    struct Case {
        std::uint32_t state;
        std::int32_t weapon;
        bool blocking;
        bool started;
        std::uint32_t state_after;
    } const cases[] = {
        {kIdle, 2, false, true, kChannel},    {kWalk, 3, false, true, kOrbCast},
        {kJump, 2, false, true, kChannel},    {kChannel, 2, false, false, kChannel},
        {kOrbCast, 3, false, false, kOrbCast}, {kChannel, 3, false, false, kChannel},
        {kIdle, 0, true, false, kIdle},       {kSecondJump, 0, false, false, kSecondJump},
        {kHang, 1, false, false, kHang},      {kJump, 1, false, true, 83},
        {kFall, 0, false, true, 67},          {kWalk, 1, false, true, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " weapon " << c.weapon);
        Player p = standing(24, 48, true);
        p.set_action(anims(), c.state);
        p.weapon = c.weapon;
        // The flag is set without entering a blocking state, which shows that it alone is enough
        // to refuse an attack from idle.
        p.blocking = c.blocking;
        EXPECT_EQ(p.attack(anims()), c.started);
        EXPECT_EQ(p.state, c.state_after);
    }
}

// Each tick moves the camera by the remaining distance times 40 / 256, limited to 40 pixels either
// way, and then keeps it inside the map. The steps run on one player, so each starts from the
// camera the previous one left.
TEST(PlayerCamera, ClosesOnItsTargetAtMostFortyPixelsATick) {
    Player p = standing(0, 0, true);
    struct Step {
        std::int32_t target_x;
        std::int32_t camera_x;
    } const steps[] = {
        {1000, 40},   // 40000 / 256 is limited to 40
        {100, 49},    // (100 - 40) * 40 / 256 = 9.375
        {49, 49},
        {-1000, 9},
        {-1000, 0},   // held at the map's edge
        {5000, 40},
    };
    for (const auto& s : steps) {
        p.update_camera(s.target_x, 0, 2000, 2000);
        EXPECT_EQ(p.camera_x, s.camera_x) << s.target_x;
        // The smoothed position is in 1/256 pixel but holds whole pixels after each tick, so the
        // fraction of a step is lost and not added to the next one.
        EXPECT_EQ(p.camera_smooth_x, s.camera_x * 256);
    }
    // Height is 320 pixels of view: a 400-pixel map lets the camera go down to 80.
    for (int i = 0; i < 5; ++i) p.update_camera(0, 1000, 2000, 400);
    // The limit is 400 - 320 = 80. At 40 pixels a tick it is reached in two ticks, and the rest
    // check that the camera stays there.
    EXPECT_EQ(p.camera_y, 80);
    // A map no wider than the view never scrolls.
    for (std::int32_t width : {16, 200, 240}) {
        // For widths below 240 the rightmost camera position, width minus view, would be negative.
        // It has to be taken as 0, even for targets far outside the map.
        Player q = standing(0, 0, true);
        for (std::int32_t target : {-500, 0, 100, 5000, 100000}) {
            for (int i = 0; i < 3; ++i) q.update_camera(target, 0, width, 2000);
            EXPECT_EQ(q.camera_x, 0) << width << " " << target;
        }
    }
}

// Checks the targets that the tick itself derives from position, facing and state. The map is 960
// pixels each way, so its edges do not limit the camera here.
TEST(PlayerCamera, FollowsFacingAndClimbingFromTheTick) {
    // Targets 6 pixels away move the camera 240/256 of a pixel, which the whole-pixel base drops;
    // 7 pixels move it one.
    TileFlags tiles = grid(std::vector<std::string>(60, std::string(60, '.')));
    Player p = standing(600, 500, true);
    // The camera starts exactly on the horizontal target and 7 pixels above the vertical one, so
    // the first tick shows no movement in x and the smallest one in y: 7 * 40 / 256 = 1.09, which
    // moves one pixel.
    p.camera_smooth_x = 540 * 256;
    p.camera_smooth_y = 307 * 256;
    p.set_action(anims(), kHang);
    run(p, tiles, 1);
    EXPECT_EQ(p.camera_x, 540);  // on 600 - 60
    EXPECT_EQ(p.camera_y, 308);  // closing on 500 - 186 = 314 from 7 away
    run(p, tiles, 1);
    EXPECT_EQ(p.camera_y, 308);  // 6 away: no move
    p.set_action(anims(), kHoldBox);
    p.facing_right = false;
    // Starts 6 pixels beyond the new target. Rounding down makes a negative step of -0.94 a full
    // pixel, whereas the same distance in the other direction above gave no movement at all.
    p.camera_smooth_y = 240 * 256;
    run(p, tiles, 1);
    EXPECT_EQ(p.camera_x, 521);  // closing on 420: -120 * 40 / 256 = -18.75, shifted down
    EXPECT_EQ(p.camera_y, 239);  // closing on 500 - 266 = 234: -6 * 40 / 256 = -0.94, shifted down
}

// A zone in view pushes an offset that is added to the smoothed camera, until the zone's line lies
// on the edge of the view. From a camera at 200, a line at x 300 needs +100 to be the left edge;
// reversed it becomes the right edge, 300 - 240 - 200 = -140.
TEST(PlayerCamera, ZonesPushSevenATickToTheirEdgeAndTheOffsetReturns) {
    // ticks_to_settle is the offset divided by 7 and rounded up: 100 takes 14 full ticks to reach
    // 98 and a fifteenth for the last 2 pixels.
    struct Case {
        const char* name;
        std::vector<CameraZone> zones;
        std::vector<CameraZone7> zones_7;
        std::int32_t offset_x;  // where the offsets settle
        std::int32_t offset_y;
        std::int32_t ticks_to_settle;
    } const cases[] = {
        {"horizontal", {{300, 400, false, false}}, {}, 100, 0, 15},
        {"horizontal reversed", {{300, 400, false, true}}, {}, -140, 0, 20},
        {"vertical", {{250, 500, true, false}}, {}, 0, 200, 29},
        {"vertical reversed", {{250, 500, true, true}}, {}, 0, -120, 18},
        {"out of view", {{100, 100, false, false}, {250, 700, true, false}}, {}, 0, 0, 0},
        {"object zone", {}, {{300, 400, 20, true, false}}, 100, 0, 15},
        {"object zone reversed", {}, {{300, 400, 20, true, true}}, -120, 0, 18},
        {"object zone disabled", {}, {{300, 400, 20, false, false}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p = standing(0, 0, true);
        p.camera_smooth_x = 200 * 256;
        p.camera_smooth_y = 300 * 256;
        p.set_camera_zones(c.zones);
        p.set_camera_zones_7(c.zones_7);
        // The target equals the smoothed position, so the base camera stands still and any change
        // comes from the offsets.
        const auto tick = [&] { p.update_camera(200, 300, 2000, 2000); };
        // Stops one tick before settling, because up to there each tick pushes a full 7 pixels
        // while the last one may be shorter.
        for (std::int32_t i = 1; i < c.ticks_to_settle; ++i) {
            tick();
            const std::int32_t pushed = 7 * i;
            if (c.offset_x != 0) {
                EXPECT_EQ(std::abs(p.camera_offset_x), pushed) << i;
            }
            if (c.offset_y != 0) {
                EXPECT_EQ(std::abs(p.camera_offset_y), pushed) << i;
            }
        }
        // The first of these completes the push and the others check that the offset neither
        // overshoots nor swings back while the zone is in view.
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_EQ(p.camera_offset_x, c.offset_x);
        EXPECT_EQ(p.camera_offset_y, c.offset_y);
        EXPECT_EQ(p.camera_x, 200 + c.offset_x);
        EXPECT_EQ(p.camera_y, 300 + c.offset_y);

        // Out of view again, the offsets go back to 0 by 7 a tick.
        p.set_camera_zones({});
        p.set_camera_zones_7({});
        const std::int32_t start_x = p.camera_offset_x, start_y = p.camera_offset_y;
        tick();
        // The expected value stops at 0, so an offset smaller than 7 must not cross to the other
        // side.
        EXPECT_EQ(p.camera_offset_x, start_x > 0 ? std::max(start_x - 7, 0) : std::min(start_x + 7, 0));
        EXPECT_EQ(p.camera_offset_y, start_y > 0 ? std::max(start_y - 7, 0) : std::min(start_y + 7, 0));
        // The largest offset, 200, needs 29 ticks to return, so 40 cover each case.
        for (int i = 0; i < 40; ++i) tick();
        EXPECT_EQ(p.camera_offset_x, 0);
        EXPECT_EQ(p.camera_offset_y, 0);
    }
}

// The same moves on a grid built from a level's entity list: a one-way run (type 0) and a
// climbable run (type 5) on a wall of the map.
TEST(PlayerLevel, PlatformsAndClimbableWallsFromTheEntityList) {
    // The wall fills column 6 from row 3 to row 10 and the floor is row 11, with its top at 176.
    std::vector<std::string> rows(12, "........");
    for (std::size_t r = 3; r <= 10; ++r) rows[r][6] = '#';
    rows[11] = "########";
    const auto map = aw::map_from_rows(rows, {{'.', 0}, {'#', 1}}, {1});
    // The one-way run covers four tiles from x 16 at y 96, which is row 6. The climbable run
    // starts at x 96, y 48 and goes eight tiles down, so it lies on the wall's rows 3 to 10.
    auto parsed = parse_level_entities(1, aw::write_level(map, {{0, {aw::tile_run(16, 96, 4)}, {}},
                                                                {5, {aw::tile_run(96, 48, 8)}, {}}}));
    // The parser can fail, and the result is dereferenced next, so the test must stop here with
    // the parser's error.
    ASSERT_TRUE(parsed) << parsed.error();
    TileFlags tiles = TileFlags::build(*parsed, {});

    Player p = standing(40, 16, true);
    p.set_action(anims(), kFall);
    // The 80 pixels down to the run take 19 ticks, and the drop from there to the floor is just as
    // long, so 40 ticks suffice for both.
    run(p, tiles, 40);
    EXPECT_EQ(p.state, kIdle);
    EXPECT_EQ(p.y, 96) << "caught by the one-way run";
    ASSERT_TRUE(p.drop_through(anims(), tiles));
    run(p, tiles, 40);
    EXPECT_EQ(p.y, 176);
    run(p, tiles, 30, 1);
    EXPECT_EQ(p.x, 80) << "stopped by the wall";
    EXPECT_EQ(p.state, kIdle);

    // Jumping at the wall: caught once two climbable rows lie under the feet.
    ASSERT_TRUE(p.jump(anims()));
    // Feet at 176 and 160 put the lower of the two tested rows on or below the floor row, which is
    // not climbable. After two ticks the feet are at 144, the tested rows are 9 and 10, and the
    // third tick attaches without moving higher.
    run(p, tiles, 2);
    EXPECT_EQ(p.state, kJump);
    run(p, tiles, 1);
    EXPECT_EQ(p.state, kClimbStill);
    EXPECT_EQ(p.x, 86);
    EXPECT_EQ(p.y, 144);
    // From 144 to 32 are seven steps of three ticks, 21 in all.
    for (int i = 0; i < 40 && !p.at_climb_top; ++i) {
        if (p.state == kClimbStill) {
            ASSERT_TRUE(p.climb_up(anims(), tiles));
        }
        run(p, tiles, 1);
    }
    ASSERT_TRUE(p.at_climb_top);
    EXPECT_EQ(p.y, 32);
    ASSERT_TRUE(p.climb_up(anims(), tiles));
    run(p, tiles, 5);
    EXPECT_EQ(p.state, kIdle);
    // The leap adds 24 to 86 and ends over column 6, whose top row 3 is at y 48.
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 48) << "standing on the wall's top";
}

// Malformed art and odd spawns: the player still steps, never reads outside its set, and ends
// standing or falling.
TEST(PlayerRobustness, ShortSetsAndSpawnsOutsideTheMap) {
    aw::AnimSetSource ten = anim_source();
    // Only actions 0 to 9 remain, so many of the states used below have no frames in this set, and
    // the empty set has none at all.
    ten.actions.resize(10);
    const AnimSet short_set = load_anim_set(aw::write_anim_set(ten));
    const AnimSet empty_set = load_anim_set({});
    const std::vector<std::string> rows{"........", "...##...", "........", "........", "########"};
    struct Spawn {
        const char* name;
        std::int32_t x, y;
    } const spawns[] = {
        {"inside a wall", 56, 32}, {"above nothing", 24, 16}, {"left of the map", -500, 40},
        {"below the map", 40, 5000}, {"above the map", 40, -3000}, {"far away", 1 << 30, 1 << 30},
        {"far above", 40, -(1 << 30)},
    };
    for (const AnimSet* set : {&anims(), &short_set, &empty_set}) {
        for (const auto& s : spawns) {
            SCOPED_TRACE(testing::Message() << s.name << " set of " << set->actions.size());
            TileFlags tiles = grid(rows);
            Player p = Player::spawn(*set, s.x, s.y, true, 0, 0);
            // Each call comes at its own prime interval, so over 400 ticks they meet in changing
            // combinations while the sequence stays the same on each run. At tick 0 the calls with
            // a modulus all happen together.
            for (std::int32_t i = 0; i < 400; ++i) {
                // Holds left, none and right in turn for 13 ticks each.
                const std::int32_t input = (i / 13) % 3 - 1;
                if (i % 17 == 0) p.jump(*set);
                if (i % 19 == 0) p.attack(*set);
                if (i % 23 == 0) p.drop_through(*set, tiles);
                if (i % 29 == 0) p.climb_up(*set, tiles);
                if (i % 31 == 0) p.climb_down(*set, tiles);
                if (i % 37 == 0) p.start_block(*set);
                if (i % 41 == 0) p.blocking = false;
                if (i % 43 == 0) p.hurt_reaction(*set, 60, i % 2 == 0);
                // Numbers up to 129 go beyond what the short sets contain. kDeath is left out
                // because dying has its own check after the player has come to rest.
                const auto any_action = static_cast<std::uint32_t>(i % 130);
                if (i % 47 == 0 && any_action != kDeath) p.set_action(*set, any_action);
                p.tick(*set, tiles, map_width(tiles), map_height(tiles), input);
                // Together with the next check this pins the camera to 0. The map is also just 80
                // pixels high, less than the view's 320.
                ASSERT_GE(p.camera_x, 0);
                ASSERT_LE(p.camera_x, 0);  // the map is 128 pixels wide
                ASSERT_GE(p.camera_y, 0);
                ASSERT_LE(p.camera_y, 0);
            }
            // Left alone it comes to rest: standing, or fallen onto whatever holds it.
            p.blocking = false;
            // The blocking flag has to be cleared before this, since a block hold goes on for as
            // long as it is set and would not count as rest.
            run(p, tiles, 300, 0, *set);
            // These are the states that do not end by themselves without input or a call from
            // outside.
            const bool resting = p.state == kIdle || p.state == kHang || p.state == kClimbStill ||
                                 p.state == kGrappleTwo || p.state == kGrappleThree || p.state == kHoldBox ||
                                 p.state == kChannel;
            // Far above the map a fall takes longer than this replay.
            EXPECT_TRUE(resting || (p.state == kFall && p.y < 0)) << p.state;
            // The far spawns start at 1 << 30, so this also shows that positions are brought back
            // into a range where further steps cannot overflow.
            EXPECT_LE(std::abs(p.x), 1 << 24);
            EXPECT_LE(std::abs(p.y), 1 << 24);
            // And it can still die.
            p.set_action(*set, kIdle);
            // Cleared so that the final check sees the death started here and not one left from
            // the replay.
            p.death_done = false;
            p.health = 0;
            run(p, tiles, 300, 0, *set);
            EXPECT_TRUE(p.death_done);
        }
    }
}

// Random small maps of every flag the player reads, random cuts of the set and random calls: the
// player never leaves the position range, the camera never leaves the map.
TEST(PlayerRobustness, RandomMapsSetsAndCalls) {
    // The seed is fixed, so a failing round can be repeated by running the test again. This
    // generator must not start from 0, because shifts and exclusive-ors of 0 stay 0 forever.
    std::uint32_t seed = 0x2545F491u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    // Zero is listed twice, so a tile without flags is drawn twice as often as any one of the
    // others.
    constexpr std::array<std::int16_t, 7> kFlags{0, 0, 0x0001, 0x2000, 0x0008, 0x0009, 0x0201};
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        // Adding 1 keeps both sizes from being 0: maps are 1 to 20 tiles wide and 1 to 24 high,
        // many of them smaller than the view.
        const std::uint32_t width = 1 + next() % 20, height = 1 + next() % 24;
        TileFlags tiles;
        tiles.width = width;
        tiles.height = height;
        // The cells are one flat list, row after row, and must number exactly width * height to
        // match the sizes set above.
        for (std::uint32_t i = 0; i < width * height; ++i) tiles.cells.push_back(kFlags[next() % kFlags.size()]);
        aw::AnimSetSource src = anim_source();
        // Cuts the set to between 0 and 119 actions, while set_action below asks for numbers up to
        // 129.
        src.actions.resize(next() % 120);
        const AnimSet set = load_anim_set(aw::write_anim_set(src));
        const auto coordinate = [&](std::uint32_t span) {
            // Gives -100 to span * 16 + 99, so spawns and zones can lie up to 100 pixels outside
            // the map on either side. The remainder is taken while the value is unsigned and the
            // 100 subtracted after the cast, which keeps the range exact.
            return static_cast<std::int32_t>(next() % (span * 16 + 200)) - 100;
        };
        Player p = Player::spawn(set, coordinate(width), coordinate(height), next() % 2 == 0, 0, 0);
        // Includes 4, for which the ground combo falls back to the first weapon's swings.
        p.weapon = static_cast<std::int32_t>(next() % 5);
        p.weapon_level_0 = static_cast<std::int32_t>(next() % 5);
        p.set_camera_zones({{coordinate(width), coordinate(height), next() % 2 == 0, next() % 2 == 0}});
        const std::int32_t w = map_width(tiles), h = map_height(tiles);
        for (int i = 0; i < 200; ++i) {
            // At most one call is made before each tick, and the value 11 makes none, so states
            // also get ticks in which they simply run on.
            switch (next() % 12) {
                case 0: p.jump(set); break;
                case 1: p.attack(set); break;
                case 2: p.drop_through(set, tiles); break;
                case 3: p.climb_up(set, tiles); break;
                case 4: p.climb_down(set, tiles); break;
                case 5: p.start_block(set); break;
                case 6: p.blocking = false; break;
                // Damage from 0 to 99 lies on both sides of the limit of 50, so light reactions
                // and knock-backs both occur.
                case 7: p.hurt_reaction(set, static_cast<std::int32_t>(next() % 100), next() % 2 == 0); break;
                case 8: p.set_action(set, next() % 130); break;
                case 9: p.climb_turn(set, static_cast<std::int32_t>(next() % 3) - 1); break;
                // Health is never refilled here, so players die in the middle of a round and the
                // remaining calls and ticks have to cope with a dying one.
                case 10: p.health -= static_cast<std::int32_t>(next() % 200); break;
                default: break;
            }
            p.tick(set, tiles, w, h, static_cast<std::int32_t>(next() % 3) - 1);
            ASSERT_LE(std::abs(p.x), 1 << 24);
            ASSERT_LE(std::abs(p.y), 1 << 24);
            ASSERT_GE(p.camera_x, 0);
            // The camera may go as far as the map size minus the 240 by 320 view; where the map is
            // smaller than that, it has to stay at 0.
            ASSERT_LE(p.camera_x, std::max(w - 240, 0));
            ASSERT_GE(p.camera_y, 0);
            ASSERT_LE(p.camera_y, std::max(h - 320, 0));
        }
    }
}

}  // namespace
}  // namespace stormrend_oathfall_pc
