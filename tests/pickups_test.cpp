// Orbs: how a spawn is chunked and placed, how they fly, arrive and leave the list, how they are
// drawn; and the collectibles placed in a level.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "actors/enemies.hpp"
#include "anim_writer.hpp"
#include "assets/png.hpp"
#include "pack_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"
#include "world/collectibles.hpp"
#include "world/pickups.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

// Keeps the list order, so comparisons also pin down which place each pickup holds, not just which
// ones are left.
std::vector<std::int32_t> values(const Pickups& p) {
    std::vector<std::int32_t> out;
    for (const Pickup& item : p.items) out.push_back(item.value);
    return out;
}

// A pickup at rest whose whole trail lies on its own position. The type is left at its default,
// which the drawing test shows to be an orb.
Pickup still_at(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t age = 0) {
    Pickup p;
    p.x = x;
    p.y = y;
    p.trail.fill({x, y});
    p.value = value;
    p.age = age;
    return p;
}

// Builds the long runs of equal chunks in the tables below.
std::vector<std::int32_t> repeat(std::int32_t value, std::size_t n) { return std::vector<std::int32_t>(n, value); }

// The first list is taken by value, so the caller's copy stays unchanged.
std::vector<std::int32_t> join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// A total is split by its size. Up to 60, chunks are 6 while at least 25 remain and 3 after that,
// so 30 becomes one 6 and eight 3s. From 61 they are larger, and a remainder too small for a chunk
// becomes the last one: 61 = 18 + 18 + 18 + 7. Health and magic count eightfold before the split.
// The nineteenth pickup takes all that is left, and with a full list the amount is added to the
// last entry.
TEST(PickupSpawn, TotalsComeInChunksAndTheListStopsAtNineteen) {
    struct Case {
        std::size_t existing;
        std::int32_t type, value;
        std::vector<std::int32_t> expected;
        // Steps the generator is expected to take: one for each pickup created, none when the
        // value is 0 or is merged into a full list.
        std::uint32_t draws;
    } const cases[] = {
        {0, pickup_type::kOrb, 3, {3}, 1},
        {0, pickup_type::kOrb, 30, join({6}, repeat(3, 8)), 9},  // 30 is not below 25
        {0, pickup_type::kOrb, 60, join(repeat(6, 6), repeat(3, 8)), 14},
        {0, pickup_type::kOrb, 61, {18, 18, 18, 7}, 4},           // 61 and up: chunks of 9 and 18
        {0, pickup_type::kHealth, 10, {18, 18, 18, 18, 8}, 5},    // worth 80
        {0, pickup_type::kMagic, 8, {18, 18, 18, 9, 1}, 5},       // worth 64
        {0, pickup_type::kDamage, 5, {3, 2}, 2},
        {0, pickup_type::kOrb, 0, {}, 0},
        {18, pickup_type::kOrb, 100, join(repeat(1, 18), {100}), 1},
        {19, pickup_type::kOrb, 5, join(repeat(1, 18), {6}), 0},
        {19, pickup_type::kHealth, 1, join(repeat(1, 18), {9}), 0},
        {17, pickup_type::kOrb, 30, join(repeat(1, 17), {6, 24}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.existing << " existing, type " << c.type << " value " << c.value);
        Pickups p;
        for (std::size_t i = 0; i < c.existing; ++i) p.items.push_back(still_at(0, 0, 1));
        // A second generator with the same seed is advanced by hand. Equal states at the end prove
        // the number of draws, which matters because anything drawn later from the same state
        // would otherwise change.
        std::uint32_t rng = 99;
        std::uint32_t expected_rng = 99;
        for (std::uint32_t i = 0; i < c.draws; ++i) xorshift_next(expected_rng);
        p.spawn(50, 60, c.type, c.value, rng);
        EXPECT_EQ(values(p), c.expected);
        EXPECT_EQ(rng, expected_rng);
        EXPECT_LE(p.size(), kMaxPickups);
        // Starts after the existing entries. A merge leaves the type of the last entry alone:
        // health 1 added to a full list raises an orb from 1 to 9.
        for (std::size_t i = c.existing; i < p.size(); ++i) EXPECT_EQ(p.items[i].type, c.type);
    }
}

TEST(PickupSpawn, PlacesAndLaunchesFromTheGeneratorsBits) {
    // From state 12345 the three draws give (partial, state): the low bits of the partial value
    // pick the offset and speed, bits 7 and 8 of the state the sides, bits 3 to 5 the rise.
    Pickups p;
    std::uint32_t rng = 12345;
    // A total of 9 is below 25 and so makes three chunks of 3, one for each row of the table.
    p.spawn(100, 200, pickup_type::kOrb, 9, rng);
    ASSERT_EQ(p.size(), 3u);
    struct Expect {
        std::int32_t x, y, vx, vy;
    } const expected[] = {{92, 185, -512, 1792}, {109, 202, 1792, 1280}, {100, 193, 0, 1024}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Pickup& o = p.items[i];
        EXPECT_EQ(o.x, expected[i].x);
        EXPECT_EQ(o.y, expected[i].y);
        EXPECT_EQ(o.vx, expected[i].vx);
        EXPECT_EQ(o.vy, expected[i].vy);
        // The whole trail starts at the spawn point, so a new pickup shows no tail from some other
        // place.
        for (const auto& t : o.trail) EXPECT_EQ(t, std::pair(o.x, o.y));
        EXPECT_EQ(o.value, 3);
        EXPECT_EQ(o.age, 0);
        EXPECT_FALSE(o.has_target);
    }
    // The end state fixes both the generator's formula and the count of three draws. Changing
    // either one breaks this number and the table above.
    EXPECT_EQ(rng, 0xA7E08FA0u);
}

// Speeds are in 1/256 pixel per update. Below 3584 an axis gains 360 toward the target; from 3584
// on, the horizontal speed drops to a quarter and the vertical one to seven eighths. The limit is
// tested before the gain, so 3583 still grows to 3943.
TEST(PickupUpdate, SteeringTowardTheTarget) {
    // The player stands at (100, 200): orbs aim 8 to 24 pixels above the feet.
    struct Case {
        std::int32_t x, y, vx, vy;
        // The position moves by the new speed divided by 256 and rounded down, so negative speeds
        // go one pixel further: -3943 moves 16 pixels left, from 200 to 184, while 3943 moves 15
        // right. Even -2 moves a pixel, as the row ending at x 99 shows.
        std::int32_t vx_after, vy_after, x_after, y_after;
    } const cases[] = {
        {200, 150, -3583, 3583, -3943, 3943, 184, 165},
        {200, 150, -3584, 3584, -896, 3136, 196, 162},   // at full speed: slow down instead
        {0, 150, 3583, 0, 3943, 360, 15, 151},
        {0, 150, 3584, 0, 896, 360, 3, 151},
        {100, 190, -5, -100, -2, -87, 99, 189},          // on target: both speeds decay
        {300, 195, 0, -3583, -360, -3943, 298, 179},
        {300, 195, 0, -3584, -360, -3136, 298, 182},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " v " << c.vx << "," << c.vy);
        Pickups p;
        // Only the speeds vary here. The age stays 0, so the pickup in the row that starts on
        // target is not collected before its speed can be checked.
        Pickup o = still_at(c.x, c.y, 1);
        o.vx = c.vx;
        o.vy = c.vy;
        p.items.push_back(o);
        EXPECT_TRUE(p.update(100, 200, {}).empty());
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p.items[0].vx, c.vx_after);
        EXPECT_EQ(p.items[0].vy, c.vy_after);
        EXPECT_EQ(p.items[0].x, c.x_after);
        EXPECT_EQ(p.items[0].y, c.y_after);
    }
}

// The collecting box reaches 16 pixels to each side of the player and from the feet to 32 above,
// edges included. Age must exceed 75 and grows by 40 per update spent outside the box; inside it
// stands still, which is why the first row stays at 75.
TEST(PickupUpdate, ArrivalCountsOnlyAfterSeventyFiveMillisecondsAway) {
    struct Case {
        std::int32_t dx, dy, age;
        bool collected;
        std::int32_t age_after;
    } const cases[] = {
        {0, -10, 75, false, 75},  {0, -10, 76, true, 0},   {16, 0, 100, true, 0},  {-16, -32, 100, true, 0},
        {17, -10, 100, false, 140}, {0, 1, 100, false, 140}, {0, -33, 0, false, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " age " << c.age);
        Pickups p;
        // The offsets are relative to a player at (100, 200), so a dy of -10 means ten pixels
        // above the feet.
        Pickup o = still_at(100 + c.dx, 200 + c.dy, 7, c.age);
        o.type = pickup_type::kHealth;
        p.items.push_back(o);
        const auto events = p.update(100, 200, {});
        if (c.collected) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_FALSE(events[0].hit_enemy);
            EXPECT_EQ(events[0].type, pickup_type::kHealth);
            EXPECT_EQ(events[0].value, 7);
            EXPECT_TRUE(p.items.empty());
        } else {
            EXPECT_TRUE(events.empty());
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p.items[0].age, c.age_after);
        }
    }

    // Spawned right at the player, orbs launched sideways fly off first and are collected later.
    Pickups p;
    // A fixed seed makes the flight repeatable. A total of 6 gives two orbs of 3.
    std::uint32_t rng = 12345;
    p.spawn(100, 200, pickup_type::kOrb, 6, rng);
    std::int32_t collected = 0;
    int first_tick = -1;
    // The limit of 200 updates ends the test with a failure, not a hang, if an orb never arrives.
    for (int t = 0; t < 200 && !p.items.empty(); ++t) {
        for (const PickupEvent& e : p.update(100, 200, {})) {
            collected += e.value;
            if (first_tick < 0) first_tick = t;
        }
    }
    EXPECT_EQ(collected, 6);
    // Age goes 0, 40, 80, and 80 is the first value above 75, so the third update, with index 2,
    // is the earliest that can collect.
    EXPECT_GE(first_tick, 2) << "two ticks away at least";
}

// Removal copies the last entry into the free place instead of shifting the rest, so list order is
// not kept. The loop must look at the same index again, or the entry moved there would miss its
// update.
TEST(PickupUpdate, ARemovedPickupsPlaceGoesToTheLastWhichIsExaminedNext) {
    // C++ has no arrays of length zero, so an empty span is taken over an array of one.
    const PickupTarget none[1] = {};
    {
        Pickups p;
        // Entry 3 lands in place 0 when 1 is removed and has arrived too. Had the loop stepped on,
        // it would still be in the list.
        p.items = {still_at(100, 190, 1, 100), still_at(500, 500, 2), still_at(100, 190, 3, 100)};
        const auto events = p.update(100, 200, std::span(none, 0));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].value, 1);
        EXPECT_EQ(events[1].value, 3);
        EXPECT_EQ(values(p), (std::vector<std::int32_t>{2}));
    }
    {
        Pickups p;
        // Entry 4 fills place 0, giving 4, 2, 3.
        p.items = {still_at(100, 190, 1, 100), still_at(500, 500, 2), still_at(600, 600, 3), still_at(700, 700, 4)};
        const auto events = p.update(100, 200, {});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(values(p), (std::vector<std::int32_t>{4, 2, 3}));
        // Each survivor moved once: the one that took the free place too.
        for (const Pickup& o : p.items) EXPECT_EQ(o.age, 40);
    }
}

TEST(PickupUpdate, TrailKeepsTheLastFourPositionsNewestFirst) {
    Pickups p;
    Pickup o = still_at(0, 0, 1);
    // Four different points, so a wrong shift direction or a lost entry would show. The oldest,
    // (-3, -3), is the one that drops out.
    o.trail = {{{0, 0}, {-1, -1}, {-2, -2}, {-3, -3}}};
    o.vx = 1024;
    o.vy = 0;
    p.items.push_back(o);
    // The player is far away on both axes, so both speeds grow and nothing is collected.
    p.update(1000, 1000, {});
    // vx grows by 360 to 1384 (5 pixels), vy by 360 (1 pixel).
    const std::array<std::pair<std::int32_t, std::int32_t>, 4> expected{{{5, 1}, {0, 0}, {-1, -1}, {-2, -2}}};
    EXPECT_EQ(p.items[0].trail, expected);
}

// Orbs with a target steer toward the enemy at that index, the others toward the player. An index
// beyond the list also means flying to the player, yet the event still reports an enemy hit with
// that index, so whoever handles events must check it against the enemy list.
TEST(PickupUpdate, DamageOrbsFlyToTheirEnemyOrElseToThePlayer) {
    const std::vector<PickupTarget> enemies{{300, 200, true}, {40, 200, true}};
    Pickups p;
    Pickup to_first = still_at(200, 190, 12);
    to_first.type = pickup_type::kDamage;
    to_first.has_target = true;
    to_first.target = 0;
    Pickup to_missing = still_at(100, 190, 13, 100);
    to_missing.type = pickup_type::kDamage;
    to_missing.has_target = true;
    // The list has two enemies, so index 5 is out of range. At age 100 and already beside the
    // player, this orb arrives in the first update.
    to_missing.target = 5;
    Pickup untargeted = still_at(200, 190, 14);
    untargeted.type = pickup_type::kDamage;
    p.items = {to_first, to_missing, untargeted};
    // Counts by type alone, with or without a target.
    EXPECT_EQ(p.damage_orb_count(), 3u);

    // The player at (100, 200): the orb beyond the enemies has reached it and reports its index.
    auto events = p.update(100, 200, enemies);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].hit_enemy);
    EXPECT_EQ(events[0].enemy, 5u);
    EXPECT_EQ(events[0].value, 13);
    ASSERT_EQ(p.size(), 2u);
    // Removing the second orb moved the untargeted one into place 1. Both remaining orbs began at
    // x 200, between the enemy at 300 and the player at 100, so the sign of the speed tells whom
    // each one follows.
    EXPECT_EQ(p.items[0].vx, 360) << "toward the enemy on the right";
    EXPECT_EQ(p.items[1].vx, -360) << "toward the player on the left";

    // The untargeted one is collected by the player (and does nothing), the other reaches its enemy.
    std::vector<PickupEvent> later;
    // Events from all updates are gathered in order, because the two orbs may arrive in different
    // ones.
    for (int t = 0; t < 200 && !p.items.empty(); ++t) {
        for (const auto& e : p.update(100, 200, enemies)) later.push_back(e);
    }
    ASSERT_EQ(later.size(), 2u);
    EXPECT_FALSE(later[0].hit_enemy);
    EXPECT_EQ(later[0].type, pickup_type::kDamage);
    EXPECT_EQ(later[0].value, 14);
    EXPECT_TRUE(later[1].hit_enemy);
    EXPECT_EQ(later[1].enemy, 0u);
    EXPECT_EQ(later[1].value, 12);
    EXPECT_EQ(p.damage_orb_count(), 0u);
}

namespace {

// Sheet of eight 1x1 frames, one colour each; sprite frame f is column f.
constexpr Pixel kColours[8] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u,
                               0xFF000005u, 0xFF000006u, 0xFF000007u, 0xFF000008u};

// Encoded as a real PNG so that the sheet goes through the resource loading path when it is drawn.
Bytes strip_sheet() {
    std::vector<Pixel> argb(std::begin(kColours), std::end(kColours));
    return encode_png_rgba(8, 1, argb_to_rgba(argb));
}

// Frame f has no anchor offset and shows column f. With n below 8, the higher frame numbers are
// missing from the set although the sheet has their colours.
std::vector<Frame> strip_frames(std::int32_t n) {
    std::vector<Frame> out;
    for (std::int32_t f = 0; f < n; ++f) out.push_back(Frame{0, 0, f, 0, 1, 1});
    return out;
}

using PixelMap = std::set<std::tuple<std::int32_t, std::int32_t, Pixel>>;

// Collects each nonzero pixel with its place, so comparing sets catches stray pixels as well as
// missing ones.
PixelMap painted(const Framebuffer& fb) {
    PixelMap out;
    for (std::uint32_t y = 0; y < fb.height; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            const Pixel p = fb.pixels[y * fb.width + x];
            if (p != 0) out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), p});
        }
    }
    return out;
}

}  // namespace

TEST(PickupDraw, TrailFramesFromSpriteSet1034) {
    testing_support::TempDir dir;
    Resources resources(dir.path());
    Pickups p;
    Pickup orb = still_at(0, 0, 1);
    // Newest position first. The points are two pixels apart, so each trail frame can be matched
    // to its place.
    orb.trail = {{{20, 10}, {18, 10}, {16, 10}, {14, 10}}};
    Pickup health = orb;
    health.type = pickup_type::kHealth;
    health.trail = {{{20, 20}, {18, 20}, {16, 20}, {14, 20}}};
    Pickup damage = orb;
    damage.type = pickup_type::kDamage;
    damage.trail = {{{20, 30}, {18, 30}, {16, 30}, {14, 30}}};
    Pickup broken = damage;
    // No type has the number -1. Such a pickup must be skipped without reading a frame outside the
    // set.
    broken.type = -1;
    p.items = {orb, health, damage, broken};

    Framebuffer fb = Framebuffer::create(32, 40);
    const Graphics g = Graphics::for_framebuffer(fb);
    p.draw(g, fb, resources, 4, 2);
    EXPECT_TRUE(painted(fb).empty()) << "nothing without the sprite set";

    // 1034 is chunk 10 of pack 1; the sheet follows in chunk 11. Six frames: the health orb's
    // last two trail frames are missing.
    std::vector<aw::PackChunk> chunks(10);
    chunks.push_back({aw::write_sprite_def(11, strip_frames(6))});
    chunks.push_back({strip_sheet(), kChunkFlagPng});
    testing_support::write_bytes(dir / "RP1", aw::write_pack(chunks));
    // A new Resources object, so the result does not depend on what the first one kept from its
    // failed lookup.
    Resources fresh(dir.path());
    p.draw(g, fb, fresh, 4, 2);
    // The camera at (4, 2) is subtracted, so the orb's newest point (20, 10) lands on (16, 8).
    // Orbs use frames 0 to 3 and health starts at 4. The damage orb leaves no pixel because its
    // frames lie beyond the six in the set.
    const PixelMap expected{
        {16, 8, kColours[0]}, {14, 8, kColours[1]}, {12, 8, kColours[2]}, {10, 8, kColours[3]},
        {16, 18, kColours[4]}, {14, 18, kColours[5]},
    };
    EXPECT_EQ(painted(fb), expected);
}

// ---------------------------------------------------------------------------------------------
// Collectibles

TEST(Collectibles, LoadedFromTheFirstTypeFourGroup) {
    LevelEntities level;
    // The values come in pairs of type and value, one pair per position: 3 and 5 belong to (16,
    // 32). The third position has a type but no value, which then reads as 0. A second group of
    // type 4 is ignored.
    level.groups = {
        {26, {{0, 0}}, {}},
        {4, {{16, 32}, {48, 64}, {80, 96}}, {3, 5, 0, 1023, 7}},  // the last record's value is missing
        {4, {{1, 1}}, {2, 2}},
    };
    const auto list = load_collectibles(level);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::tuple(list[0].x, list[0].y, list[0].type, list[0].value), std::tuple(16, 32, 3, 5));
    EXPECT_EQ(std::tuple(list[1].x, list[1].y, list[1].type, list[1].value), std::tuple(48, 64, 0, 1023));
    EXPECT_EQ(std::tuple(list[2].x, list[2].y, list[2].type, list[2].value), std::tuple(80, 96, 7, 0));
    for (const auto& c : list) EXPECT_FALSE(c.taken);

    // Leaves just the group of type 26. A level without collectibles gives an empty list, not an
    // error.
    level.groups.erase(level.groups.begin() + 1, level.groups.end());
    EXPECT_TRUE(load_collectibles(level).empty());
}

// Each limit is tested with a touching value and one that just meets. At px 117 the player's left
// edge is 107, inside the item's right edge of 108; at 118 the edges are equal, which does not
// count. Vertically, py 141 puts the head at 107 and touches, while 142 puts it at 108 and does
// not.
TEST(Collectibles, TouchingNeedsTheBoxesToOverlapNotJustMeet) {
    // The item at (100, 100) spans 92 to 108 both ways; the player 20 wide and 34 tall above its feet.
    struct Case {
        std::int32_t px, py;
        bool touches;
    } const cases[] = {
        {100, 100, true}, {117, 100, true},  {118, 100, false}, {83, 100, true},  {82, 100, false},
        {100, 93, true},  {100, 92, false},  {100, 141, true},  {100, 142, false}, {117, 141, true},
    };
    const std::vector<Collectible> one{{100, 100, 0, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        const auto hit = touched_collectible(one, c.px, c.py);
        EXPECT_EQ(hit.has_value(), c.touches);
        if (hit) {
            EXPECT_EQ(*hit, 0u);
        }
    }

    // The first one in order that is not taken yet.
    std::vector<Collectible> many{{100, 100, 0, 5, true}, {300, 100, 0, 5, false}, {104, 100, 1, 2, false},
                                  {100, 100, 2, 2, false}};
    // The result is an index into the list. Entry 0 is taken and entry 1 is far off, so 2 comes
    // first, and 3 once that is marked.
    EXPECT_EQ(touched_collectible(many, 100, 100), std::optional<std::size_t>(2));
    many[2].taken = true;
    EXPECT_EQ(touched_collectible(many, 100, 100), std::optional<std::size_t>(3));
    // Edge arithmetic in 32 bits would overflow here, for example INT32_MAX + 10. The expected
    // answer is simply no hit.
    EXPECT_EQ(touched_collectible(many, INT32_MAX, INT32_MIN), std::nullopt);
}

// The two flags are independent, and the value tells the two kinds of upgrade apart. The orb items
// carry the same values, 4 and 0, and must stay untaken, so the type has to be tested as well. The
// list is rebuilt for each case because marking changes it in place.
TEST(Collectibles, SavedProgressMarksUpgradesTaken) {
    struct Case {
        bool health, magic;
        std::vector<bool> taken;
    } const cases[] = {
        {false, false, {false, false, false, false}},
        {true, false, {true, false, false, false}},
        {false, true, {false, true, false, false}},
        {true, true, {true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << c.magic);
        // A health upgrade (value above 0), a magic one (value 0), and two orb items.
        std::vector<Collectible> list{{0, 0, kUpgradeCollectible, 4, false},
                                      {0, 0, kUpgradeCollectible, 0, false},
                                      {0, 0, 0, 4, false},
                                      {0, 0, 2, 0, false}};
        mark_taken_upgrades(list, c.health, c.magic);
        std::vector<bool> taken;
        for (const auto& item : list) taken.push_back(item.taken);
        EXPECT_EQ(taken, c.taken);
    }
}

TEST(Collectibles, DrawnFromTheActionOfTheirType) {
    // Action 0 shows frame 0; action 1 shows frame 1 and frame 7, which the sprite set lacks.
    aw::AnimSetSource src;
    // The first entry of table 1 shifts its frame by (2, 1), so the expected pixel shows whether
    // offsets inside an animation are applied.
    src.durations = {40};
    src.tables = {{{{0, 0, 0, 0}}, {}}, {{{1, 2, 1, 0}, {7, 0, 0, 0}}, {}}};
    src.actions = {{{{0, 0, 0, 0, 0, 0}}, 1}, {{{1, 0, 0, 0, 0, 0}}, 1}};
    const AnimSet anims = load_anim_set(aw::write_anim_set(src));
    const auto image = std::make_shared<const Image>(*Image::from_argb(8, 1, std::vector<Pixel>(std::begin(kColours), std::end(kColours))));
    // Two frames over an image of eight columns: frame 7 is missing from the set even though the
    // image has a column for it.
    const SpriteSet sprites{strip_frames(2), image};
    // Two entries should show. The third is taken, and the types 5 and -1 have no action, so these
    // must be skipped.
    const std::vector<Collectible> list{
        {10, 10, 0, 5, false}, {20, 10, 1, 5, false}, {30, 10, 1, 5, true}, {40, 10, 5, 5, false}, {50, 10, -1, 0, false},
    };
    Framebuffer fb = Framebuffer::create(64, 16);
    draw_collectibles(Graphics::for_framebuffer(fb), fb, anims, sprites, list, 2, 1);
    // The camera at (2, 1) is subtracted: (10, 10) becomes (8, 9). The second item goes to (18, 9)
    // and its frame offset brings it back to (20, 10).
    const PixelMap expected{{8, 9, kColours[0]}, {20, 10, kColours[1]}};
    EXPECT_EQ(painted(fb), expected);
}
