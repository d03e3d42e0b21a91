// Enemy records, the live enemy's tick (falling, patrolling, chasing, attacking), damage, the
// choice of actions while held, the level's generator and enemy drawing.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "actors/enemies.hpp"
#include "anim_writer.hpp"
#include "assets/png.hpp"
#include "pack_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

// Covers actions 0 to 27, the highest that the cases below ask for. Tests that want a missing
// action use 40 or 60.
constexpr std::uint32_t kActions = 28;
constexpr std::int32_t kFloorRow = 8;
constexpr std::int32_t kFloorY = kFloorRow * 16;  // feet on top of the floor

// An enemy set with every action a class names: three frames of 40 ms played once, except an
// endless two-frame idle, an endless walk that moves 4 pixels per cycle, and an endless fall.
aw::AnimSetSource enemy_source(std::uint32_t kind) {
    aw::AnimSetSource src;
    const std::uint32_t d40 = src.duration(40);
    src.tables = {{{{0, 0, 0, 0}}, {}}};
    for (std::uint32_t a = 0; a < kActions; ++a) {
        aw::AnimActionSource act;
        for (int f = 0; f < 3; ++f) act.frames.push_back({0, d40, 0, 0, 0, 0});
        src.actions.push_back(act);
    }
    src.actions[0] = {{{0, d40, 0, 0, 0, 0}, {0, d40, 0, 0, 0, 0}}, 63};
    // The 4 pixels sit on the second frame. A frame lasts as long as one 40 ms tick, so an enemy
    // that starts walking reaches that frame, and has moved, by the end of the same tick.
    src.actions[1] = {{{0, d40, 0, 0, 0, 0}, {0, d40, 0, 4, 0, 0}}, 63};
    src.actions[enemy_falling_action(kind)].loops = 63;
    return src;
}

// Encodes the source and loads it back, so the tests use a set that came through the real loader.
AnimSet enemy_set(std::uint32_t kind) { return load_anim_set(aw::write_anim_set(enemy_source(kind))); }

// 40 x 12 tiles with a solid floor row.
TileFlags floor_grid() {
    TileFlags t;
    t.width = 40;
    t.height = 12;
    t.cells.assign(std::size_t{t.width} * t.height, 0);
    // The rows below the floor stay empty, so a fall that missed row 8 would carry on through the
    // bottom of the map.
    for (std::int32_t c = 0; c < 40; ++c) t.cells[t.index(c, kFloorRow)] = tile_flag::kSolid;
    return t;
}

// Fields not set here keep Enemy's defaults. The tests rely on these giving an enemy that faces
// left, stands in action 0 and does not patrol.
Enemy record(std::uint32_t kind, std::int32_t x, std::int32_t y) {
    Enemy e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.health = 100;
    e.damage = 10;
    return e;
}

// Keeps the set beside the state it was made for, because tick, set_action and apply_damage take
// the set as an argument on each call.
struct Subject {
    AnimSet set;
    EnemyState enemy;
};

Subject make(const Enemy& r) {
    // Built from the record's own kind, so that the endless falling action is the one this class
    // uses. The 40 passed below becomes the enemy's height.
    AnimSet set = enemy_set(r.kind);
    EnemyState e = EnemyState::create(r, set, 40);
    return {std::move(set), std::move(e)};
}

}  // namespace

// Zero would stay zero under shifts and exclusive ors, so a zero state is replaced before drawing.
// The shifts are 13 left, 17 right and 5 left: 0x9E3779B9 becomes 0x710059B9, then 0x71006139,
// then 0x510C4619.
TEST(EnemyRandom, ZeroStateDrawsLikeTheGoldenRatioState) {
    std::uint32_t from_zero = 0;
    std::uint32_t from_golden = kXorshiftZeroState;
    // Worked out by hand from the three shifts.
    const std::uint32_t expected[] = {0x510C4619u, 0xE02E553Eu, 0x7BB98F3Au};
    for (std::uint32_t want : expected) {
        EXPECT_EQ(xorshift_next(from_zero), want);
        EXPECT_EQ(xorshift_next(from_golden), want);
    }
    EXPECT_EQ(from_zero, 0x7BB98F3Au);

    std::uint32_t state = 0;
    const XorshiftDraw draw = xorshift_draw(state);
    // The partial value is the one after two of the three shifts; the state has had all three.
    EXPECT_EQ(draw.partial, 0x71006139u);
    EXPECT_EQ(draw.state, 0x510C4619u);
    EXPECT_EQ(state, draw.state);
}

// Classes 11 and 12 use nine values per record and class 13 uses eleven, so the records of one
// group are found by stepping through its values by that length. The group of type 26 yields no
// enemy, which leaves 1 + 1 + 4 + 1 = 7.
TEST(EnemyRecords, FieldsAndArtComeFromThePayload) {
    LevelEntities level;
    level.level.enemy_art_12 = true;
    // v: respawns, delay, boss, health, orbs, damage, respawn point, facing, patrols[, big, no_fall]
    level.groups = {
        {11, {{16, 32}}, {2, 3, 1, 50, 7, 12, 4, 1, 1}},
        {26, {{0, 0}}, {}},
        {12, {{48, 64}}, {0, 0, 0, 20, 1, 5, 0, 0, 0}},
        {13, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {0, 0, 0, 10, 0, 1, 0, 0, 0, 1, 0,
                                                0, 0, 0, 10, 0, 1, 0, 0, 0, 1, 1,
                                                0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1,
                                                0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0}},
        {11, {{9, 9}}, {}},  // a later group of a type counts too; missing values read 0
    };
    const std::vector<Enemy> list = enemies(level);
    ASSERT_EQ(list.size(), 7u);

    const Enemy& a = list[0];
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(a.kind, 11u);
    EXPECT_EQ(std::pair(a.x, a.y), std::pair(16, 32));
    EXPECT_EQ(a.respawns, 2);
    // The payload gives the delay in seconds and the record keeps milliseconds.
    EXPECT_EQ(a.respawn_delay, 3000);
    EXPECT_TRUE(a.boss);
    EXPECT_EQ(a.health, 50);
    EXPECT_EQ(a.orbs, 7);
    EXPECT_EQ(a.damage, 12);
    EXPECT_EQ(a.respawn_point, 4);
    // The facing value is inverted: 1 means the enemy starts facing left and 0 means right.
    EXPECT_FALSE(a.start_facing_right);
    EXPECT_TRUE(a.patrols);
    // The patrol value also picks the start action, 1 for walking and 0 for standing.
    EXPECT_EQ(a.start_action, 1u);
    EXPECT_FALSE(a.big);

    EXPECT_TRUE(list[1].start_facing_right);
    EXPECT_FALSE(list[1].patrols);
    EXPECT_EQ(list[1].start_action, 0u);

    // One row per enemy in list order. Art ids are a pack number times 1024, so 4096 is chunk 0 of
    // pack 4, and the sprites are in the chunk after it. For class 13, no_fall makes the enemy big
    // even when its own big value is 0, and a big enemy has four times the payload's health: 10
    // becomes 40.
    struct Art {
        std::uint32_t anim;
        bool big, no_fall;
        std::int32_t health;
    } const art[] = {
        {4096, false, false, 50}, {16384, false, false, 20},  // class 12 with the level's art flag
        {13312, true, false, 40}, {14336, true, true, 40},     {14336, true, true, 40},
        {15360, false, false, 10}, {4096, false, false, 0},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].index, i);
        EXPECT_EQ(list[i].anim_id, art[i].anim);
        EXPECT_EQ(list[i].sprite_id, art[i].anim + 1);
        EXPECT_EQ(list[i].big, art[i].big);
        EXPECT_EQ(list[i].no_fall, art[i].no_fall);
        EXPECT_EQ(list[i].health, art[i].health);
    }

    // The two art flags are independent: setting the one for class 11 moves that class to 18432
    // and leaves class 12 at 16384 until its own flag is cleared.
    level.level.enemy_art_11 = true;
    EXPECT_EQ(enemies(level)[0].anim_id, 18432u);
    EXPECT_EQ(enemies(level)[1].anim_id, 16384u);
    level.level.enemy_art_12 = false;
    EXPECT_EQ(enemies(level)[1].anim_id, 17408u);
}

TEST(EnemyState, StartsFromItsRecord) {
    Enemy r = record(12, 70, kFloorY);
    r.start_action = 1;
    r.start_facing_right = true;
    r.respawns = 3;
    r.respawn_delay = 2000;
    const auto [set, e] = make(r);
    EXPECT_EQ(e.action, 1u);
    EXPECT_EQ(e.anim.action, 1u);
    EXPECT_EQ(e.anim.loops, 63);
    EXPECT_EQ(std::pair(e.x, e.y), std::pair(70, kFloorY));
    EXPECT_EQ(e.health, 100);
    EXPECT_EQ(e.health_max, 100);
    EXPECT_EQ(e.height, 40);
    EXPECT_EQ(e.respawns_left, 3);
    EXPECT_EQ(e.respawn_time, 2000);
    EXPECT_TRUE(e.facing_right);
    // An action class of -1 means the action belongs to none of the groups 0 to 3.
    EXPECT_EQ(e.action_class, -1);
    EXPECT_TRUE(e.alive());
}

TEST(EnemyTick, EveryFourthAttackIsTheStrongOneAndDamageFollowsTheClass) {
    struct Case {
        std::uint32_t kind;
        bool big;
        std::int32_t damage, light, strong;
    } const cases[] = {{11, false, 10, 20, 40}, {12, false, 7, 14, 28}, {13, false, 10, 20, 40}, {13, true, 10, 10, 20}};
    const TileFlags grid = floor_grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.big ? " big" : ""));
        Enemy r = record(c.kind, 100, kFloorY);
        r.big = c.big;
        r.damage = c.damage;
        auto [set, e] = make(r);
        std::uint32_t rng = 1;
        std::vector<std::pair<std::uint32_t, std::int32_t>> blows;
        for (int t = 0; t < 32; ++t) {
            const std::int32_t dealt = e.tick(set, grid, 110, kFloorY, rng);
            // The action is stored together with the damage, so a strong blow's damage dealt
            // during the light action would fail as well.
            if (dealt > 0) blows.emplace_back(e.action, dealt);
        }
        // Start, two frames, finish: one blow every four ticks, landing on the attack's third frame.
        const std::pair<std::uint32_t, std::int32_t> light{5, c.light}, strong{6, c.strong};
        EXPECT_EQ(blows, (std::vector{light, light, light, strong, light, light, light, strong}));
        EXPECT_EQ(e.attack_count, 8u);
        // The enemy began facing left with the player 10 pixels to its right. A waiting enemy
        // keeps its facing at that distance, but an attacking one turns.
        EXPECT_TRUE(e.facing_right);
        EXPECT_EQ(rng, 1u) << "attacking draws no random numbers";
    }
}

TEST(EnemyTick, PlayerInSightButTwentyPixelsAboveIsFacedAndWaitedFor) {
    const TileFlags grid = floor_grid();
    auto [set, e] = make(record(11, 100, kFloorY));
    ASSERT_FALSE(e.facing_right);
    std::uint32_t rng = 0;
    EXPECT_EQ(e.tick(set, grid, 120, kFloorY - 20, rng), 0);
    EXPECT_TRUE(e.facing_right);
    EXPECT_EQ(e.action, 0u);
    // The wait starts at 0 and loses 40 in this tick. A new pause is drawn once it has gone below
    // zero, so the random state is still untouched.
    EXPECT_EQ(e.wait_time, -40);
    EXPECT_EQ(e.attack_count, 0u);
    EXPECT_EQ(rng, 0u);

    // The wait is over: a random pause of 0 to 511 ms, one step, then the pause counts down.
    EXPECT_EQ(e.tick(set, grid, 120, kFloorY - 20, rng), 0);
    EXPECT_EQ(rng, 0x510C4619u);
    // The mask keeps the low nine bits, here 25. This tick draws the pause without spending any of
    // it; the next one takes 40 off, leaving -15.
    EXPECT_EQ(e.wait_time, 0x4619 & 511);
    EXPECT_EQ(e.action, 1u);
    EXPECT_EQ(e.x, 104);
    EXPECT_EQ(e.tick(set, grid, 120, kFloorY - 20, rng), 0);
    EXPECT_EQ(e.wait_time, (0x4619 & 511) - 40);
    EXPECT_EQ(e.action, 0u);
    EXPECT_EQ(e.attack_count, 0u);

    // Fifteen pixels above is close enough to attack.
    auto [set2, near] = make(record(11, 100, kFloorY));
    near.tick(set2, grid, 120, kFloorY - 15, rng);
    EXPECT_EQ(near.action, 5u);
    EXPECT_EQ(near.attack_count, 1u);

    // Within 16 pixels the enemy keeps its facing.
    auto [set3, close] = make(record(11, 100, kFloorY));
    // The player is exactly 16 pixels to the right, so turning needs a distance greater than 16.
    close.tick(set3, grid, 116, kFloorY - 20, rng);
    EXPECT_FALSE(close.facing_right);
    close.facing_right = true;
    close.tick(set3, grid, 84, kFloorY - 20, rng);
    EXPECT_TRUE(close.facing_right) << "16 pixels to the left is not enough to turn";
    // The tick before may have ended a wait and taken a step, so the position is put back to make
    // the next distance exactly 17.
    close.x = 100;
    close.tick(set3, grid, 83, kFloorY - 20, rng);
    EXPECT_FALSE(close.facing_right);
}

TEST(EnemyTick, PatrolTurnsBackBeyondSixtyFourPixelsFromHome) {
    const TileFlags grid = floor_grid();
    struct Case {
        std::int32_t offset;
        bool facing_before, facing_after;
        std::int32_t moved;
    } const cases[] = {
        {65, true, false, -4}, {64, true, true, 4}, {-65, false, true, 4}, {-64, false, false, -4}, {0, false, false, -4},
    };
    constexpr std::int32_t home = 320;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Enemy r = record(11, home, kFloorY);
        r.patrols = true;
        auto [set, e] = make(r);
        // Moves the live enemy alone. The record keeps x = 320, and that is the home the distance
        // is measured from.
        e.x = home + c.offset;
        e.facing_right = c.facing_before;
        std::uint32_t rng = 0;
        // The player stands 1000 pixels away, far enough that the enemy patrols and does not
        // chase.
        EXPECT_EQ(e.tick(set, grid, home + 1000, kFloorY, rng), 0);
        EXPECT_EQ(e.facing_right, c.facing_after);
        EXPECT_EQ(e.x, home + c.offset + c.moved);
        EXPECT_EQ(e.action, 1u);
    }

    // Left alone, a patrol stays around its home and reaches both ends.
    Enemy r = record(11, home, kFloorY);
    r.patrols = true;
    auto [set, e] = make(r);
    std::uint32_t rng = 0;
    std::int32_t lowest = home, highest = home;
    for (int t = 0; t < 400; ++t) {
        e.tick(set, grid, home + 1000, kFloorY, rng);
        lowest = std::min(lowest, e.x);
        highest = std::max(highest, e.x);
    }
    // At 64 pixels the enemy is not yet too far, so it walks 4 more and turns at 68.
    EXPECT_EQ(lowest, home - 68);
    EXPECT_EQ(highest, home + 68);

    // Without a patrol it just stands.
    auto [set2, idle] = make(record(11, home, kFloorY));
    idle.tick(set2, grid, home + 1000, kFloorY, rng);
    EXPECT_EQ(idle.action, 0u);
    EXPECT_EQ(idle.x, home);
}

TEST(EnemyTick, WalkingTurnsAtWallsAndAtAnotherEnemysHome) {
    struct Case {
        std::int32_t row_above_floor;  // 1 is the lowest body row
        std::uint16_t flag;
        bool turns;
    } const cases[] = {
        {1, tile_flag::kSolid, true},       {2, tile_flag::kSolid, true},      {3, tile_flag::kSolid, true},
        {4, tile_flag::kSolid, false},      {1, tile_flag::kEnemyHome, true},  {2, tile_flag::kEnemyHome, false},
        {1, tile_flag::kClimbable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row_above_floor << " " << c.flag);
        TileFlags grid = floor_grid();
        grid.cells[grid.index(7, kFloorRow - c.row_above_floor)] = static_cast<std::int16_t>(c.flag);
        Enemy r = record(11, 100, kFloorY);  // column 6, facing right toward column 7
        r.patrols = true;
        r.start_facing_right = true;
        auto [set, e] = make(r);
        std::uint32_t rng = 0;
        e.tick(set, grid, 1000, kFloorY, rng);
        EXPECT_EQ(e.facing_right, !c.turns);
        // Starting from 100, a turned enemy has already taken its 4-pixel step to the left in the
        // same tick.
        EXPECT_EQ(e.x, c.turns ? 96 : 104);
    }
}

// Follows a fall from row 3 to the floor while the player stays within reach the whole way, which
// shows both the speed steps and that contact hurts once per fall.
TEST(EnemyTick, FallingSpeedsUpHurtsOnceAndLandsOnTheTile) {
    const TileFlags grid = floor_grid();
    auto [set, e] = make(record(11, 100, 48));
    std::uint32_t rng = 0;
    // The first tick only starts the fall.
    EXPECT_EQ(e.tick(set, grid, 100, 90, rng), 0);
    EXPECT_EQ(e.action, 11u);
    EXPECT_EQ(e.y, 48);

    // 4 pixels a tick after 200 ms, 8 after 400 ms, until the feet reach the floor's row.
    const std::vector<std::int32_t> expected_y{48, 48, 48, 48, 48, 52, 56, 60, 64, 68,
                                               76, 84, 92, 100, 108, 116, 124, kFloorY};
    std::vector<std::int32_t> ys;
    std::int32_t total = 0, blows = 0;
    for (std::size_t t = 0; t < expected_y.size(); ++t) {
        // The player keeps right in the enemy's path.
        const std::int32_t dealt = e.tick(set, grid, 100, e.y + 4, rng);
        ys.push_back(e.y);
        total += dealt;
        blows += dealt > 0 ? 1 : 0;
    }
    // The first five ticks add up to 200 ms without movement. Five at 4 pixels reach 68, then
    // seven at 8 reach 124. The last step would give 132, inside the floor's row, so the feet are
    // set back to its top at 128.
    EXPECT_EQ(ys, expected_y);
    EXPECT_EQ(blows, 1);
    // Falling on the player deals a light blow's damage: twice 10 for this enemy, and the plain 10
    // for the big one further down.
    EXPECT_EQ(total, 20);
    EXPECT_EQ(e.action, 7u) << "landing";
    EXPECT_EQ(e.fall_speed, 0);
    EXPECT_EQ(e.fall_time, 0);

    // The next fall may hurt again.
    e.set_action(set, 0);
    e.y = 48;
    total = 0;
    for (int t = 0; t < 30 && total == 0; ++t) total += e.tick(set, grid, 100, e.y, rng);
    EXPECT_EQ(total, 20);

    // A big enemy's fall counts its damage once.
    Enemy big = record(13, 100, 48);
    big.big = true;
    auto [set13, b] = make(big);
    total = 0;
    for (int t = 0; t < 20; ++t) total += b.tick(set13, grid, 100, b.y, rng);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(b.action, 8u) << "class 13 lands with action 8";
}

TEST(EnemyTick, WhoMayStartToFall) {
    // Over a hole the enemy falls unless its action, its class or its record holds it up; if
    // not, with the player far away it stands.
    struct Case {
        std::uint32_t kind;
        std::uint32_t action;
        bool no_fall;
        bool falls;
    } const cases[] = {
        {11, 0, false, true},  {11, 3, false, false},  {11, 12, false, false}, {11, 21, false, false},
        {11, 22, false, true}, {11, 23, false, false}, {11, 24, false, false}, {11, 27, false, false},
        {12, 0, false, true},  {12, 14, false, false}, {12, 12, false, false},  // 12 holds class 12 down
        {13, 0, false, true},  {13, 18, false, false}, {13, 0, true, false},
    };
    TileFlags air = floor_grid();
    // The floor goes too, so nothing in the grid can hold the enemy up and the result depends on
    // action, class and record alone.
    for (auto& cell : air.cells) cell = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " action " << c.action);
        Enemy r = record(c.kind, 100, 48);
        r.no_fall = c.no_fall;
        auto [set, e] = make(r);
        e.set_action(set, c.action);
        std::uint32_t rng = 0;
        e.tick(set, air, 1000, 48, rng);
        // An enemy that does not fall has its action replaced by standing in the same tick, even
        // where that action had frames left to play.
        EXPECT_EQ(e.action, c.falls ? enemy_falling_action(c.kind) : 0u);
    }
}

// A hit kills when it is at least the remaining health: 5 against 5 kills, 5 against 6 leaves 1.
// Among survivors a heavy hit picks a different hurt action, except for class 13 in action 12,
// which goes to 13 either way. A killing hit plays the dying action whether it is heavy or not.
TEST(EnemyDamage, KillThresholdAndHurtActions) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t action_before;
        std::int32_t health, hit;
        bool heavy;
        bool killed;
        std::uint32_t action_after;
    } const cases[] = {
        {11, 0, 5, 5, false, true, 8},   {11, 0, 6, 5, false, false, 2},  {11, 0, 6, 5, true, false, 7},
        {12, 0, 5, 6, false, true, 7},   {12, 0, 6, 5, false, false, 2},  {12, 0, 6, 5, true, false, 9},
        {13, 0, 5, 5, true, true, 7},    {13, 0, 6, 5, false, false, 4},  {13, 0, 6, 5, true, false, 8},
        {13, 12, 6, 5, false, false, 13}, {13, 12, 6, 5, true, false, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " health " << c.health << " hit " << c.hit);
        Enemy r = record(c.kind, 100, kFloorY);
        r.health = c.health;
        auto [set, e] = make(r);
        e.set_action(set, c.action_before);
        e.stagger = 300;
        EXPECT_EQ(e.apply_damage(set, c.hit, c.heavy), c.killed);
        // Health is not held at zero: a hit of 6 against 5 leaves -1.
        EXPECT_EQ(e.health, c.health - c.hit);
        EXPECT_EQ(e.dying, c.killed);
        EXPECT_EQ(e.action, c.action_after);
        if (c.killed) {
            // Entering the dying action clears the stagger of 300 set above.
            EXPECT_EQ(e.stagger, 0);
            EXPECT_EQ(e.action_class, 1);
        }
    }
    // Death is never refused: a held class-11 enemy standing still goes straight into its dying
    // action instead of playing out its idle loops first.
    auto [set, held] = make(record(11, 100, kFloorY));
    // The hold is set by hand before the request, because it is a held enemy's set_action that
    // could refuse the new action.
    held.on_hold = true;
    held.set_action(set, 0);
    ASSERT_TRUE(held.apply_damage(set, 1000, false));
    EXPECT_EQ(held.action, 8u);
}

TEST(EnemyDamage, DyingPlaysOutThenTheEnemyIsDeadAndTakesNoMoreHits) {
    const TileFlags grid = floor_grid();
    auto [set, e] = make(record(12, 100, kFloorY));
    ASSERT_TRUE(e.apply_damage(set, 100, false));
    // The second hit comes while the enemy is dying. It reports no kill and takes nothing off, so
    // health stays at the 0 left by the first.
    EXPECT_FALSE(e.apply_damage(set, 10, false));
    EXPECT_EQ(e.health, 0);
    std::uint32_t rng = 0;
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(e.tick(set, grid, 100, kFloorY, rng), 0) << "a dying enemy does not attack";
        EXPECT_TRUE(e.dying);
    }
    // The dying action has three frames of one tick, so the third tick ends it and turns dying
    // into dead.
    e.tick(set, grid, 100, kFloorY, rng);
    EXPECT_FALSE(e.dying);
    EXPECT_TRUE(e.dead);
    EXPECT_FALSE(e.alive());
    // A copy from before the tick, to show that a dead enemy neither moves nor plays on.
    const EnemyState before = e;
    EXPECT_EQ(e.tick(set, grid, 100, kFloorY, rng), 0);
    EXPECT_EQ(e.x, before.x);
    EXPECT_EQ(e.anim.frame, before.anim.frame);
    EXPECT_FALSE(e.apply_damage(set, 10, false));
}

// A held enemy treats a request in one of three ways: it accepts it, stands instead, or keeps its
// current action and frame. Class 12 asked for 5 while in action 2 stands; asked while already
// standing, it goes on without restarting. The lists differ by class: 19 is refused by class 12
// but accepted by class 11.
TEST(EnemySetAction, HeldEnemiesRefuseOrStandInsteadOfMost) {
    struct Case {
        std::uint32_t kind;
        bool held;
        std::uint32_t current, requested;
        std::uint32_t after;
        bool restarted;
    } const cases[] = {
        {12, true, 0, 5, 0, false},    {12, true, 10, 1, 10, false}, {12, true, 12, 5, 12, false},
        {12, true, 0, 14, 14, true},   {12, true, 2, 5, 0, true},    {12, true, 2, 7, 7, true},
        {12, true, 0, 19, 0, false},   {13, true, 11, 5, 11, false}, {13, true, 12, 1, 12, false},
        {13, true, 4, 1, 0, true},     {13, true, 0, 18, 18, true},  {13, true, 0, 11, 11, true},
        {11, true, 0, 5, 0, false},    {11, true, 0, 27, 27, true},  {11, true, 2, 5, 0, true},
        {11, true, 0, 19, 19, true},   {11, true, 0, 26, 26, true},  {11, true, 0, 11, 11, true},
        {11, true, 0, 7, 7, true},     {12, false, 0, 5, 5, true},   {11, false, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ": " << c.current << " -> " << c.requested);
        auto [set, e] = make(record(c.kind, 100, kFloorY));
        // Set before the hold, since a held enemy could refuse the action the case starts from.
        e.set_action(set, c.current);
        // Moves on to the second frame, so a restart shows up as frame 0. Without this step a
        // refused request and a restarted action would look the same.
        e.anim.advance(set, 40);
        ASSERT_EQ(e.anim.frame, 1u);
        e.on_hold = c.held;
        e.set_action(set, c.requested);
        EXPECT_EQ(e.action, c.after);
        EXPECT_EQ(e.anim.action, c.after);
        EXPECT_EQ(e.anim.frame, c.restarted ? 0u : 1u);
    }
}

// Action numbers mean different things in different classes: 7 is a hurt action for class 11, in
// group 2, but the dying action for class 12, in group 1. In these cases the stagger is cleared
// exactly when the action is in group 1.
TEST(EnemySetAction, ActionClassAndStaggerReset) {
    struct Case {
        std::uint32_t kind, action;
        std::int32_t action_class;
        bool resets;
    } const cases[] = {
        {11, 2, 2, false},  {11, 7, 2, false},  {11, 3, 3, false},  {11, 11, 3, false}, {11, 21, 3, false},
        {11, 5, 0, false},  {11, 16, 0, false}, {11, 8, 1, true},   {11, 24, 1, true},  {11, 1, -1, false},
        {12, 7, 1, true},   {12, 13, 1, true},  {12, 2, -1, false}, {12, 5, -1, false}, {13, 16, 1, true},
        {13, 17, 1, true},  {13, 5, -1, false}, {13, 3, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " action " << c.action);
        auto [set, e] = make(record(c.kind, 100, kFloorY));
        e.stagger = 500;
        e.set_action(set, c.action);
        EXPECT_EQ(e.action_class, c.action_class);
        EXPECT_EQ(e.stagger, c.resets ? 0 : 500);
    }
}

TEST(EnemyTick, HeldEnemyStandsInsteadOfAttacking) {
    const TileFlags grid = floor_grid();
    auto [set, e] = make(record(12, 100, kFloorY));
    // Starts from walking, so ending in action 0 with x unchanged shows that the hold made the
    // enemy stand. The player is 5 pixels away, where an enemy that is not held would attack.
    e.set_action(set, 1);
    e.on_hold = true;
    std::uint32_t rng = 0;
    for (int t = 0; t < 8; ++t) EXPECT_EQ(e.tick(set, grid, 105, kFloorY, rng), 0);
    EXPECT_EQ(e.action, 0u);
    EXPECT_EQ(e.attack_count, 0u);
    EXPECT_EQ(e.x, 100);
}

// Action 14 ends when its frames run out or when the stun does, whichever is first. In both cases
// the enemy stands.
TEST(EnemyTick, StunHoldsTheAppearingActionAndStaggerDecays) {
    const TileFlags grid = floor_grid();
    auto [set, e] = make(record(12, 100, kFloorY));
    e.set_action(set, 14);
    e.stun_ticks = 12;
    std::uint32_t rng = 0;
    // The three-frame action ends on the third tick, before the stun would.
    e.tick(set, grid, 1000, kFloorY, rng);
    e.tick(set, grid, 1000, kFloorY, rng);
    EXPECT_EQ(e.action, 14u);
    EXPECT_EQ(e.stun_ticks, 10);
    e.tick(set, grid, 1000, kFloorY, rng);
    EXPECT_EQ(e.action, 0u);
    // The stun still had ticks left when the action ended; they are dropped and do not carry over
    // into standing.
    EXPECT_EQ(e.stun_ticks, 0);

    // A short stun ends first.
    e.set_action(set, 14);
    e.stun_ticks = 1;
    e.tick(set, grid, 1000, kFloorY, rng);
    EXPECT_EQ(e.action, 0u);

    e.health_max = 640;
    e.stagger = 1000;
    e.tick(set, grid, 1000, kFloorY, rng);
    EXPECT_EQ(e.stagger, 950);
}

// The positions reach the limits of the integer type, where a plain difference of two coordinates
// could overflow, and the empty set makes any unchecked lookup of an action or frame read out of
// range.
TEST(EnemyTick, MissingActionsAndFarPositionsStayInsideTheSetAndGrid) {
    const TileFlags grid = floor_grid();
    const AnimSet empty;
    const std::pair<std::int32_t, std::int32_t> places[] = {
        {100, kFloorY}, {100, 48}, {-100000, 50}, {50, 1000000000}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
        {INT_MAX, 48},  {-15, 48}, {-16, 48},
    };
    for (std::uint32_t kind : {11u, 12u, 13u}) {
        for (const auto& [x, y] : places) {
            SCOPED_TRACE(testing::Message() << kind << " at " << x << "," << y);
            Enemy r = record(kind, x, y);
            r.patrols = true;
            // With no actions at all: nothing plays, nothing is read, and death is immediate.
            EnemyState bare = EnemyState::create(r, empty, 0);
            std::uint32_t rng = 7;
            for (int t = 0; t < 60; ++t) EXPECT_GE(bare.tick(empty, grid, x, y, rng), 0);
            EXPECT_TRUE(bare.apply_damage(empty, 1000, false));
            bare.tick(empty, grid, x, y, rng);
            // The dying action has no frames to wait for, so the first tick after the kill
            // finishes it.
            EXPECT_TRUE(bare.dead);

            // With a full set and the player far off, it patrols; away from the map nothing falls,
            // as outside counts as ground.
            auto [set, e] = make(r);
            const auto outside = [&grid](std::int32_t ex, std::int32_t ey) {
                // Division rounds toward zero, so -15 to -1 would land in column or row 0, just
                // like 0 to 15. The grid test alone cannot tell the two apart, and from -16 on the
                // position counts as outside.
                return ex < -15 || ey < -15 || !grid.inside(ex / 16, ey / 16);
            };
            const std::uint32_t falling = enemy_falling_action(kind);
            for (int t = 0; t < 60; ++t) {
                // Taken before the tick, because the tick may move the enemy across the edge. One
                // that is already falling is left out, since it may keep falling after leaving the
                // map.
                const bool starts_outside = outside(e.x, e.y) && e.action != falling;
                e.tick(set, grid, 0, 0, rng);
                if (starts_outside) {
                    EXPECT_NE(e.action, falling);
                }
            }
        }
    }
}

namespace {

constexpr Pixel kRed = 0xFFFF0000u;
constexpr Pixel kBlue = 0xFF0000FFu;

// A 4 x 2 sheet, red on the left half and blue on the right.
Bytes two_colour_sheet() {
    std::vector<Pixel> argb{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
    // The encoder takes RGBA bytes while the rest of the test compares ARGB pixels, so the colours
    // are converted first.
    return encode_png_rgba(4, 2, argb_to_rgba(argb));
}

// Counts any non-zero pixel as painted, which works because the test colours are opaque and the
// framebuffers start at 0. The set is ordered by x and then y, so its first entry is the top pixel
// of the leftmost painted column.
std::set<std::pair<std::int32_t, std::int32_t>> painted(const Framebuffer& fb) {
    std::set<std::pair<std::int32_t, std::int32_t>> out;
    for (std::uint32_t y = 0; y < fb.height; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            if (fb.pixels[y * fb.width + x] != 0) out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        }
    }
    return out;
}

// Does no bounds check; the position has to lie inside the framebuffer.
Pixel at(const Framebuffer& fb, std::int32_t x, std::int32_t y) {
    return fb.pixels[static_cast<std::size_t>(y) * fb.width + static_cast<std::size_t>(x)];
}

}  // namespace

TEST(EnemyDraw, LivingEnemiesAtTheirShownFrameMirroredWhenFacingLeft) {
    testing_support::TempDir dir;
    // Class 12 art without the level flag: 17408 is pack 17, chunks 0 (set) and 1 (sprites), sheet in 2.
    testing_support::write_bytes(dir / "RP17", aw::write_pack({{aw::write_anim_set(enemy_source(12))},
                                                               {aw::write_sprite_def(2, {Frame{0, 0, 0, 0, 4, 2}})},
                                                               {two_colour_sheet(), kChunkFlagPng}}));
    Resources resources(dir.path());
    Enemy r = record(12, 20, 30);
    r.anim_id = 17408;
    r.sprite_id = 17409;
    auto [set, right] = make(r);
    right.facing_right = true;

    Framebuffer fb = Framebuffer::create(64, 64);
    const Graphics g = Graphics::for_framebuffer(fb);
    // The enemy at 20, 30 with the camera at 10, 5 lands at 10, 25. The sprite is 4 x 2, so its
    // last pixel is 13, 26.
    EnemyDrawCount count = draw_enemy_states(g, fb, resources, std::span(&right, 1), 10, 5);
    EXPECT_EQ(count.drawn, 1u);
    EXPECT_EQ(count.skipped, 0u);
    EXPECT_EQ(painted(fb).size(), 8u);
    EXPECT_EQ(at(fb, 10, 25), kRed);
    EXPECT_EQ(at(fb, 13, 26), kBlue);

    // Facing left, the same frame mirrored: the blue half comes first.
    EnemyState left = right;
    left.facing_right = false;
    Framebuffer fb_left = Framebuffer::create(64, 64);
    draw_enemy_states(g, fb_left, resources, std::span(&left, 1), 10, 5);
    const auto pixels = painted(fb_left);
    ASSERT_EQ(pixels.size(), 8u);
    // Checks the first painted pixel and not a fixed place, so the test depends on the order of
    // the colours and not on where the mirrored frame ends up.
    EXPECT_EQ(at(fb_left, pixels.begin()->first, pixels.begin()->second), kBlue);

    // Dead enemies are not drawn and not counted; missing art and frames the set lacks are skipped.
    EnemyState dead = right, no_art = right, no_action = right;
    dead.dead = true;
    // Points at chunk 0 of pack 5, which the directory does not hold. The live action of 40 set
    // next is beyond the 28 in the set.
    no_art.record.anim_id = 5120;
    no_action.anim.action = 40;
    const std::vector<EnemyState> crowd{dead, no_art, no_action};
    Framebuffer fb_crowd = Framebuffer::create(64, 64);
    count = draw_enemy_states(g, fb_crowd, resources, crowd, 10, 5);
    EXPECT_EQ(count.drawn, 0u);
    EXPECT_EQ(count.skipped, 2u);
    EXPECT_TRUE(painted(fb_crowd).empty());

    // Records are drawn at their start pose.
    Enemy patrol = r;
    patrol.start_action = 1;
    patrol.start_facing_right = true;
    Enemy missing = r;
    missing.start_action = 60;
    const std::vector<Enemy> records{patrol, missing};
    Framebuffer fb_records = Framebuffer::create(64, 64);
    count = draw_enemies(g, fb_records, resources, records, 10, 5);
    EXPECT_EQ(count.drawn, 1u);
    EXPECT_EQ(count.skipped, 1u);
    // Red at the left edge shows that the record's facing is used without any live state, and that
    // the walk's first frame adds no offset.
    EXPECT_EQ(at(fb_records, 10, 25), kRed);
}

TEST(EnemyDraw, MarkersAboveWeakenedAndOnStaggeredEnemies) {
    // A marker of a single pixel turns the set of painted pixels into the marker's exact position.
    const auto image = std::make_shared<const Image>(*Image::from_argb(1, 1, {kRed}));
    const SpriteSet marker{{Frame{0, 0, 0, 0, 1, 1}}, image};
    // The piece draws frame 0 shifted 1 right and 2 down; both shifts appear in the expected
    // positions.
    const std::vector<AnimFrame> pieces{{0, 1, 2, 0}};
    auto [set, base] = make(record(11, 20, 60));
    base.health_max = 100;
    base.height = 20;

    struct Case {
        std::int32_t health, stagger;
        bool dying;
        bool weakened, staggered;
    } const cases[] = {
        {49, 0, false, true, false}, {50, 0, false, false, false}, {0, 0, false, true, false},
        {-1, 0, false, false, false}, {49, 10, false, false, true}, {49, 10, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " " << c.stagger);
        EnemyState e = base;
        e.health = c.health;
        e.stagger = c.stagger;
        e.dying = c.dying;
        Framebuffer weak = Framebuffer::create(64, 96);
        Framebuffer stag = Framebuffer::create(64, 96);
        const Graphics g = Graphics::for_framebuffer(weak);
        draw_weakened_markers(g, weak, marker, pieces, std::span(&e, 1), 4, 8);
        draw_stagger_indicators(g, stag, marker, pieces, std::span(&e, 1), 4, 8);
        using Cells = std::set<std::pair<std::int32_t, std::int32_t>>;
        // Height 20 and a quarter of it above the feet.
        EXPECT_EQ(painted(weak), (c.weakened ? Cells{{17, 60 + 2 - 20 - 5 - 8}} : Cells{}));
        EXPECT_EQ(painted(stag), (c.staggered ? Cells{{17, 54}} : Cells{}));
    }
}
