// The running level: loading and its failures, the gate, the order of the level step where it
// decides an outcome, respawns, checkpoints, scripts, weapon modes and the drawing layers, on
// small fixture levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {
namespace {

using namespace testing_support;
namespace aw = authoring;

// Records every event line.
struct Recorder : GameplayObserver {
    // Lines are kept in the order they were reported, each copied out of its string_view, so they
    // can be searched after the call that reported them has returned.
    std::vector<std::string> lines;
    void event(std::string_view line) override { lines.emplace_back(line); }
    // Matches a whole line, so a test that uses it also pins the numbers in the text. heard_prefix
    // serves lines whose tail depends on the run.
    bool heard(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool heard_prefix(std::string_view prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
};

// A flat floor: rows 0 to 9 air, rows 10 and 11 ground, 30 tiles wide.
std::vector<std::string> flat_rows(std::size_t width = 30) {
    // Twelve rows make a map 192 pixels high at 16 pixels a tile. The width counts characters, so
    // 30 gives 480 pixels.
    std::vector<std::string> rows(10, std::string(width, '.'));
    rows.push_back(std::string(width, '#'));
    rows.push_back(std::string(width, '#'));
    return rows;
}
// Row 10 times 16 pixels: the top edge of the first ground row. A y of 160 therefore divides to
// row 10, while the body stands in row 9 above it.
constexpr std::int32_t kFloorY = 160;  // the feet of something standing on the floor

// A level on disk together with the resources opened on it. Members are destroyed in reverse
// order, so the resources go before the directory they were opened on.
struct Level {
    TempDir dir;
    // Optional because the resources can be opened only after the constructor body has written the
    // fixture and the level files.
    std::optional<Resources> resources;

    // The value q goes into the map as the index of the intro string; 0 leaves the level without
    // an intro. The options choose what the fixture contains, such as art left out or script lines
    // added.
    explicit Level(const std::vector<aw::EntityGroupSpec>& groups, const std::vector<std::string>& rows = flat_rows(),
                   GameplayFixtureOptions options = {}, std::uint32_t q = 0) {
        write_gameplay_fixture(dir.path(), options);
        auto map = fixture_map(rows);
        map.q = q;
        // The same level is stored twice, as 9216 and as 9217, so one fixture serves both the
        // arena runs, which load 9216, and the ordinary ones.
        put_levels(dir.path(), {aw::write_level(map, groups), aw::write_level(map, groups)});
        resources.emplace(dir.path());
    }

    // Each call builds a fresh run, so cases in a loop do not inherit state from one another. The
    // last argument is fixed at 1; the seed test leaves it out and gets the generator's value from
    // the environment instead.
    Gameplay load(std::uint32_t id = 9217, bool arena = false) {
        auto run = Gameplay::load(*resources, id, arena, 1);
        EXPECT_TRUE(run.has_value()) << (run ? "" : run.error().step + ": " + run.error().message);
        // EXPECT_TRUE lets the function go on, and the fatal ASSERT forms cannot be used in a
        // function that returns a value. Aborting keeps the empty result from being dereferenced,
        // at the price of ending the whole test program. Tests that expect a failure call
        // Gameplay::load themselves.
        if (!run) std::abort();
        return std::move(*run);
    }
};

// The three parts of a group are its type, its placed records and a list of values for the group
// as a whole. The spawn uses the second; the cutscene tables of type 6 use the third.
aw::EntityGroupSpec spawn_at(std::int32_t x, std::int32_t y = kFloorY) { return {26, {aw::player_spawn(x, y)}, {}}; }

constexpr LevelInput kAttack{.key = LevelKey::Attack};
constexpr LevelInput kSelect{.key = LevelKey::Select};

// Holds one direction without pressing a key; 0 stands still and 1 walks right.
void steps(Gameplay& run, int count, std::int32_t dir = 0) {
    for (int i = 0; i < count; ++i) run.step({.dir = dir});
}

// ---------------------------------------------------------------------------------------------
// Loading

TEST(GameplayLoad, FailuresNameTheStepAndKeepTheTextOfTheError) {
    // An empty message means that the exact text is not pinned, and just the start of the error is
    // checked.
    struct Case {
        const char* name;
        std::vector<aw::EntityGroupSpec> groups;
        GameplayFixtureOptions options;
        std::uint32_t id;
        std::string step;
        std::string message;
    };
    // The third case has a valid spawn in its second group and still fails: the first group of
    // type 26 decides, and an empty one is not skipped.
    const std::vector<Case> cases = {
        {"missing chunk", {spawn_at(40)}, {}, 9300, "level chunk", "RpError(\"resource 9300 (RP9 chunk 84) missing\")"},
        {"no spawn group", {}, {}, 9217, "spawn", "no player spawn (type 26)"},
        {"first spawn group empty", {{26, {}, {}}, spawn_at(40)}, {}, 9217, "spawn", "no player spawn (type 26)"},
        {"no box art", {spawn_at(40)}, {.box_art = false}, 9217, "box anim set 6144", ""},
    };
    for (const auto& c : cases) {
        Level level(c.groups, flat_rows(), c.options);
        // Calls the loader directly, since Level::load would abort on the very failure that is
        // wanted here.
        auto run = Gameplay::load(*level.resources, c.id, false);
        ASSERT_FALSE(run.has_value()) << c.name;
        EXPECT_EQ(run.error().step, c.step) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(run.error().message, c.message) << c.name;
        } else {
            EXPECT_TRUE(run.error().message.starts_with("RpError(\"")) << c.name << ": " << run.error().message;
        }
    }

    // A map that does not parse gives the display form.
    TempDir dir;
    // The directory is filled by hand because Level would store a well-formed map under both ids.
    write_gameplay_fixture(dir.path());
    aw::MapSection wide;
    wide.palette = {1};
    wide.width = 1025;
    wide.height = 1;
    // The first entry is 9216 and stays empty; the malformed map has to be second to be found as
    // 9217.
    put_levels(dir.path(), {Bytes{}, aw::write_level(wide, {})});
    Resources resources(dir.path());
    auto run = Gameplay::load(resources, 9217, false);
    ASSERT_FALSE(run.has_value());
    EXPECT_EQ(run.error().step, "parse entities");
    EXPECT_EQ(run.error().message, "RP error: level 9217: implausible dimensions 1025x1");
}

TEST(GameplayLoad, BuildsTheRunFromTheRecords) {
    // Eighty values hold two tables of 40: the player's actions from index 0 and the enemy's from
    // index 40. That is why 24 and 5 come out as the first entries of two separate tables.
    std::vector<std::uint32_t> cutscene(80, 0);
    cutscene[0] = 24;
    cutscene[40] = 5;
    // One length and 15 points of three values each: 1 + 15 * 3 = 46. Point n starts at index 1 +
    // 3n. All 15 points are kept after loading, even though the length here is 2.
    std::vector<std::uint32_t> respawn(46, 0);
    respawn[0] = 2;                   // length
    respawn[1] = 12, respawn[2] = 9;  // point 0 at tile (12, 9)
    aw::EntityRecord brute = enemy_record(160, kFloorY, 40);
    brute.values = {0, 1, 0, 40, 3, 10, 0, 1, 0, 0, 1};  // class 13 art 14336, absent from the fixture
    Level level({spawn_at(40),
                 {13, {brute}, {}},
                 {11, {enemy_record(200, kFloorY, 7, 10, 3, 0, 1, true, false, true)}, {}},
                 {8, {{48, 144, {300, 2}}, {64, 144, {300, 2}}}, {}},
                 {6, {}, cutscene},
                 {14, {{96, 144, respawn}}, {}}},
                flat_rows(), {.script_lines = {"line one", "line two"}}, 299);
    Gameplay run = level.load();

    // The class-13 enemy has no art in the fixture: it is left out and the next one is enemy 0.
    ASSERT_EQ(run.view().enemies.size(), 1u);
    // The index counts the enemies that were kept, not the records in the file. The boss index
    // below follows the same numbering and is 0 although its record came second.
    EXPECT_EQ(run.view().enemies[0].record.kind, 11u);
    EXPECT_EQ(run.view().enemies[0].health, 7);
    EXPECT_EQ(run.view().boss, std::optional<std::size_t>(0));
    ASSERT_EQ(run.view().script.triggers.size(), 2u);
    EXPECT_EQ(run.view().script.triggers[1].start, 300u);
    EXPECT_EQ(run.view().script.triggers[1].count, 2u);
    // Trigger positions are pixels in the record and tiles in the run: 64 / 16 = 4 and 144 / 16 =
    // 9.
    EXPECT_EQ(run.view().script.triggers[1].tile_x, 4);
    EXPECT_EQ(run.view().script.triggers[1].tile_y, 9);
    EXPECT_EQ(run.view().cutscene_player[0], 24u);
    EXPECT_EQ(run.view().cutscene_enemy[0], 5u);
    EXPECT_EQ(run.view().cutscene_player[1], 0u);
    ASSERT_EQ(run.assets().respawn_triggers.size(), 1u);
    EXPECT_EQ(run.assets().respawn_triggers[0].length, 2u);
    EXPECT_EQ(run.assets().respawn_triggers[0].points.size(), 15u);
    // Points go the other way, from tiles to pixels: 12 * 16 = 192 and 9 * 16 = 144.
    EXPECT_EQ(run.assets().respawn_triggers[0].points[0].x, 192);
    EXPECT_EQ(run.assets().respawn_triggers[0].points[0].y, 144);
    EXPECT_EQ(run.assets().respawn_triggers[0].tile_x, 6);
    // The fixture's own strings end at index 299 and the script lines follow from 300, so this
    // intro is the last string before them.
    EXPECT_EQ(run.view().intro_index, std::optional<std::uint32_t>(299));
    EXPECT_EQ(run.view().intro, std::optional<std::string>("EN text 299"));
    // Until a checkpoint is touched, the spawn point is the place to come back to.
    EXPECT_EQ(run.view().checkpoint_x, 40);
    EXPECT_EQ(run.view().checkpoint_y, kFloorY);
    EXPECT_EQ(run.view().player.x, 40);
    EXPECT_EQ(run.view().player.health, 1024);
    EXPECT_EQ(run.view().magic, 0);
    EXPECT_EQ(run.view().magic_max, 1024);
    EXPECT_EQ(run.view().level_number, 0u);
    EXPECT_FALSE(run.view().variant.has_value());
}

TEST(GameplayLoad, IntroFollowsTheStringTable) {
    Level level({spawn_at(40)}, flat_rows(), {}, 500);
    Gameplay run = level.load();
    // Index 500 lies beyond the fixture's table of 300: the index is kept, the text is not.
    EXPECT_EQ(run.view().intro_index, std::optional<std::uint32_t>(500));
    EXPECT_FALSE(run.view().intro.has_value());
    // 501 entries make index 500 the last valid one. The run looks its kept index up again on each
    // change of table, so the text appears now and goes again with the short table below.
    std::vector<std::string> longer(501, "x");
    longer[500] = "Welcome";
    run.set_strings(longer);
    EXPECT_EQ(run.view().intro, std::optional<std::string>("Welcome"));
    EXPECT_EQ(run.view().script.strings().size(), 501u);
    run.set_strings({"short"});
    EXPECT_FALSE(run.view().intro.has_value());

    Level plain({spawn_at(40)});
    // The default q of 0 means no intro at all, which differs from an index whose text is missing.
    EXPECT_FALSE(plain.load().view().intro_index.has_value());
}

// Numbers 3, 8 and 9 give variant 2, and 5 and 6 give variant 1. Number 4 has none although its
// neighbours do, so the mapping cannot be treated as a range.
TEST(GameplayLoad, PaletteVariantsAndLevelNumbers) {
    EXPECT_FALSE(palette_variant(0).has_value());
    EXPECT_EQ(palette_variant(3), std::optional<std::uint32_t>(2));
    EXPECT_EQ(palette_variant(5), std::optional<std::uint32_t>(1));
    EXPECT_EQ(palette_variant(6), std::optional<std::uint32_t>(1));
    EXPECT_EQ(palette_variant(8), std::optional<std::uint32_t>(2));
    EXPECT_EQ(palette_variant(9), std::optional<std::uint32_t>(2));
    EXPECT_FALSE(palette_variant(4).has_value());
    Level level({spawn_at(40)});
    const Gameplay arena = level.load(9216, true);
    EXPECT_TRUE(arena.view().arena);
    // The arena on 9216 is level 0, and so is the ordinary run on 9217 in the test above.
    EXPECT_EQ(arena.view().level_number, 0u);
}

TEST(GameplaySeed, FixedSeedsParseAndReachTheGenerator) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seed;
    };
    // 4294967295 is the largest 32-bit value and is accepted; one more is refused rather than
    // wrapped to 0. The text must be digits from start to end, so a sign, a leading space, a
    // trailing letter or a bare "0x" gives no seed. The prefix and the hex digits may be in either
    // case.
    for (const Case& c : {Case{"123", 123u}, Case{"0x1F", 31u}, Case{"0XfFfFfFfF", 0xFFFFFFFFu}, Case{"4294967295", 0xFFFFFFFFu},
                          Case{"4294967296", std::nullopt}, Case{"", std::nullopt}, Case{"0x", std::nullopt},
                          Case{"-1", std::nullopt}, Case{"12a", std::nullopt}, Case{" 7", std::nullopt}}) {
        EXPECT_EQ(parse_seed(c.text), c.seed) << c.text;
    }
    Level level({spawn_at(40)});
    ::setenv("STORMREND_SEED", "0xBEEF", 1);
    // The variable has to be set while the level loads. It is removed again before the first
    // ASSERT, which could otherwise leave the test early and let the seed reach the tests after
    // it.
    auto first = Gameplay::load(*level.resources, 9217, false);
    ::unsetenv("STORMREND_SEED");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->view().rng, 0xBEEFu);
}

// ---------------------------------------------------------------------------------------------
// The gate

TEST(GameplayGate, NothingMovesWhileSomethingElseHasTheScreen) {
    // The enemy stands 80 pixels from the player, and the steps below hold a direction, so both
    // sides have a reason to move if the gate lets a step through.
    Level level({spawn_at(40), {11, {enemy_record(120, kFloorY, 10, 10, 3, 0, 1, true, true)}, {}}});
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // run handed to them.
        void (*set)(Gameplay&);
    };
    const Case cases[] = {
        {"intro", [](Gameplay& r) { arrange(r).intro = "Hello"; }},
        {"dialog", [](Gameplay& r) {
             // The dialog is opened by hand, without a trigger, so the test depends on the gate
             // alone.
             arrange(r).script.active = true;
             arrange(r).script.text = "Hi";
         }},
    };
    for (const Case& c : cases) {
        Gameplay run = level.load();
        c.set(run);
        const auto enemy_x = run.view().enemies[0].x;
        steps(run, 10, 1);
        EXPECT_EQ(run.view().player.x, 40) << c.name;
        EXPECT_EQ(run.view().enemies[0].x, enemy_x) << c.name;
        // The step counter stays at 0 too: a gated call does not count as a step of the level.
        EXPECT_EQ(run.view().steps, 0u) << c.name;
    }
    // An upgrade suspends the step too; only its bars grow.
    Gameplay run = level.load();
    arrange(run).health_upgrades = 1;
    // The flag chooses the bar: true for health, false for magic.
    GameplayTestAccess::start_upgrade(run, true);
    steps(run, 3, 1);
    EXPECT_EQ(run.view().player.x, 40);
    EXPECT_EQ(run.view().steps, 0u);
    // Three gated calls add 3 each: 1024 + 3 * 3 = 1033.
    EXPECT_EQ(run.view().player.health_max, 1033);
}

TEST(GameplayGate, AnUpgradeGrowsTheMaximumInStepsOfThree) {
    Level level({spawn_at(40)});
    Gameplay run = level.load();
    // Starting below the maximum shows that the health fills up while the maximum grows.
    arrange(run).player.health = 700;
    arrange(run).health_upgrades = 1;
    GameplayTestAccess::start_upgrade(run, true);
    // One upgrade adds 192 to the starting 1024.
    EXPECT_EQ(run.view().upgrade_target, 1216);
    std::int32_t last_health = run.view().player.health;
    int count = 0;
    // The bound of 100 turns an upgrade that does not end into a failed count instead of a hang.
    while (run.view().upgrade_kind != kUpgradeNone && count < 100) {
        run.step({});
        EXPECT_GE(run.view().player.health, last_health);
        last_health = run.view().player.health;
        ++count;
    }
    // The distance of 192 at 3 a step takes 64 steps.
    EXPECT_EQ(count, 64);
    EXPECT_EQ(run.view().player.health_max, 1216);
    // A 64th of the maximum a step fills the bar from 700 before the maximum stops growing.
    EXPECT_EQ(run.view().player.health, 1216);

    // A magic upgrade ends with a full bar.
    arrange(run).magic_upgrades = 1;
    GameplayTestAccess::start_upgrade(run, false);
    // The magic bar has the same 192 to grow and takes the same 64 steps, though its fill starts
    // from 0 here.
    for (int i = 0; i < 64; ++i) run.step({});
    EXPECT_EQ(run.view().upgrade_kind, kUpgradeNone);
    EXPECT_EQ(run.view().magic_max, 1216);
    EXPECT_EQ(run.view().magic, 1216);
}

// ---------------------------------------------------------------------------------------------
// Combat inside one step

TEST(GameplayCombat, SwingsHitWhatIsInFrontAndClose) {
    // The cases sit on both sides of each limit: 32 pixels ahead hits and 33 misses, 15 pixels of
    // height difference hits and 16 misses. An enemy at the player's own x counts as in front, but
    // one pixel behind does not.
    struct Case {
        std::int32_t dx;  // enemy x - player x
        std::int32_t dy;  // enemy y - player y
        bool facing_right;
        bool hit;
    };
    const Case cases[] = {{32, 15, true, true},  {33, 0, true, false},  {0, 0, true, true},   {20, 16, true, false},
                          {-1, 0, true, false},  {-32, 0, false, true}, {-32, 15, false, true}, {5, 0, false, false}};
    for (const Case& c : cases) {
        const std::int32_t px = 160;
        // Damage 0 for the enemy, so its own attacks cannot cost the player health during the five
        // steps.
        Level level({spawn_at(px), {11, {enemy_record(px + c.dx, kFloorY + c.dy, 50, 0)}, {}}},
                    flat_rows(), {});
        Gameplay run = level.load();
        arrange(run).player.facing_right = c.facing_right;
        Recorder heard;
        run.set_observer(&heard);
        run.step(kAttack);
        steps(run, 4);
        // One attack press followed by idle steps must count once, even though the swing lasts
        // several steps: 50 - 2 = 48, not less.
        EXPECT_EQ(run.view().hits, c.hit ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(run.view().enemies[0].health, c.hit ? 48 : 50) << c.dx << "," << c.dy;
        EXPECT_EQ(heard.heard("player hits enemy 0 for 2 (health 48)"), c.hit) << c.dx << "," << c.dy;
    }
}

TEST(GameplayCombat, OneSwingCountsEveryHitAndDropsOrbsForTheKilled) {
    // Enemies are numbered across the groups: 0 and 1 come from the first, 2 from the second. They
    // stand 10, 20 and 30 pixels ahead, all within the reach of 32. With 2 damage a swing, the two
    // that have 2 health die and the middle one lives.
    Level level({spawn_at(100),
                 {11, {enemy_record(110, kFloorY, 2, 0, 5), enemy_record(120, kFloorY, 50, 0, 5)}, {}},
                 {12, {enemy_record(130, kFloorY, 2, 0, 4)}, {}}});
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    run.step(kAttack);
    EXPECT_TRUE(heard.heard("player attacks (action 54 combo 1 dmg 2 buffered false)"));
    steps(run, 2);
    EXPECT_EQ(run.view().hits, 3);
    EXPECT_EQ(run.view().kills, 2);
    EXPECT_TRUE(heard.heard("player hits enemy 0 for 2 (health 0) - DIED"));
    EXPECT_TRUE(heard.heard("player hits enemy 2 for 2 (health 0) - DIED"));
    // Plain orbs for class 11, magic orbs for class 12, worth what the records say.
    std::int32_t plain = 0, magic = 0;
    // Values are added up rather than orbs counted, as a record's worth may be split over several
    // orbs.
    for (const Pickup& p : run.view().pickups.items) {
        if (p.type == pickup_type::kOrb) plain += p.value;
        if (p.type == pickup_type::kMagic) magic += p.value;
        EXPECT_LT(p.y, kFloorY - 5);
    }
    // Just one enemy's 5 appears: the survivor with the same value dropped nothing. For class 12
    // the record's 4 becomes 4 * 8 = 32 of magic.
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(magic, 4 * 8);
    // The hit counter fades 2000 ms after the last hit.
    steps(run, 49);
    EXPECT_EQ(run.view().hits, 3);
    // The 50th idle step uses up the 2000 ms, which makes a step 40 ms long; after 49 steps it is
    // 1960 ms and the count still stands.
    steps(run, 1);
    EXPECT_EQ(run.view().hits, 0);
}

// Two enemies side by side attacking in step; returns the run after their blows landed.
struct TwoAttackers {
    // Both stand to the right of the player, at 20 and 25 pixels, with the same damage of 10, so
    // their attacks run in step and land together on the third step.
    Level level{{spawn_at(100), {11, {enemy_record(120, kFloorY, 50, 10), enemy_record(125, kFloorY, 50, 10)}, {}}}};
};

TEST(GameplayCombat, BlowsOfOneStepAddUpAndHurtOnce) {
    TwoAttackers fixture;
    Gameplay run = fixture.level.load();
    arrange(run).player.facing_right = true;
    Recorder heard;
    run.set_observer(&heard);
    steps(run, 3);
    // Each deals twice its damage with its first attack; both come off health in one step.
    EXPECT_EQ(run.view().player.health, 1024 - 40);
    // The reported health is a running total in enemy order: 1024 - 20 = 1004 for enemy 0, then
    // 1004 - 20 = 984 for enemy 1.
    EXPECT_TRUE(heard.heard("enemy 0 hits player for 20 (player health 1004/1024)"));
    EXPECT_TRUE(heard.heard("enemy 1 hits player for 20 (player health 984/1024)"));
    // One light hurt reaction: the blows come from the front (the enemies face left, the player right).
    EXPECT_EQ(run.view().player.state, player_state::kHurt);
}

TEST(GameplayCombat, ABlockTurnsThePlayerAndCostsNothing) {
    TwoAttackers fixture;
    Gameplay run = fixture.level.load();
    // The player starts with his back to the enemies, so the turn to the right checked below can
    // be put down to the block.
    arrange(run).player.facing_right = false;
    Recorder heard;
    run.set_observer(&heard);
    // Down has two uses: here, beside class 11, it raises the block, while in the finisher test
    // the same input beside a class 12 enemy starts the finisher.
    run.step({.down = true});
    EXPECT_TRUE(heard.heard("player blocks"));
    EXPECT_TRUE(run.view().player.blocking);
    // The key has to stay down until the blows land on the third step, since a step without it
    // drops the block.
    for (int i = 0; i < 2; ++i) run.step({.down = true});
    EXPECT_EQ(run.view().player.health, 1024);
    EXPECT_TRUE(heard.heard("enemy 0 hit blocked (player health 1024/1024)"));
    EXPECT_TRUE(run.view().player.facing_right);
    EXPECT_EQ(run.view().player.state, player_state::kBlockedHit);
    // Attacking from the block is refused; letting go of the key ends it.
    run.step({.down = true, .key = LevelKey::Attack});
    EXPECT_TRUE(heard.heard("blocked stance, attack ignored"));
    run.step({});
    EXPECT_TRUE(heard.heard("player stops blocking"));
    EXPECT_FALSE(run.view().player.blocking);
}

TEST(GameplayCombat, HitsWhileJumpingCostHealthWithoutAHurtReaction) {
    TwoAttackers fixture;
    Gameplay run = fixture.level.load();
    arrange(run).player.facing_right = true;
    // Two steps bring the enemies to the point where the next one lands their blows. The jump is
    // set after that, so the player is in it at that moment.
    steps(run, 2);
    arrange(run).player.set_action(run.assets().player_anims, player_state::kJump);
    arrange(run).player.y = kFloorY;  // still on the floor as the blows land
    run.step({});
    EXPECT_EQ(run.view().player.health, 1024 - 40);
    // The full 40 comes off, but neither of the two hurt states may replace the jump.
    EXPECT_NE(run.view().player.state, player_state::kHurt);
    EXPECT_NE(run.view().player.state, player_state::kHurtBehind);
}

// ---------------------------------------------------------------------------------------------
// Respawns, checkpoints, death

TEST(GameplayRespawn, DeadEnemiesReturnWhenTheirTimeHasComeAndThePlayerIsAway) {
    // The record allows one respawn after a delay of 1, which lasts 25 steps of 40 ms.
    Level level({spawn_at(40), {11, {enemy_record(200, kFloorY, 6, 0, 3, 1, 1)}, {}}});
    Gameplay run = level.load();
    // The flag is set directly, so the wait starts without a death animation before it. The
    // reference is used before the run steps; later lines fetch the enemy again.
    EnemyState& enemy = arrange(run).enemies[0];
    enemy.dead = true;
    // Moved off its home so that the return to x 200 can be told from staying where it fell.
    enemy.x = 300;
    steps(run, 24);
    EXPECT_TRUE(run.view().enemies[0].dead);
    steps(run, 1);
    EXPECT_FALSE(run.view().enemies[0].dead);
    EXPECT_EQ(run.view().enemies[0].x, 200);
    EXPECT_EQ(run.view().enemies[0].respawns_left, 0);
    EXPECT_EQ(run.view().enemies[0].action, 27u);
    // The home is marked on the tile the body stands in: column 200 / 16 = 12 and row 160 / 16 - 1
    // = 9, one above the ground.
    EXPECT_TRUE(run.view().tile_flags.has(200 / 16, kFloorY / 16 - 1, tile_flag::kEnemyHome));

    // Its one life is used up: killed again, it stays dead.
    arrange(run).enemies[0].dead = true;
    // Sixty steps are more than twice the delay, enough for a second return to show if one were
    // granted.
    steps(run, 60);
    EXPECT_TRUE(run.view().enemies[0].dead);
}

TEST(GameplayRespawn, WhatKeepsAnEnemyWaiting) {
    struct Case {
        const char* name;
        std::int32_t player_x;
        std::size_t pickups;
        bool back;
    };
    // The cases pair each limit with the nearest value past it. The home is at x 200, so a player
    // at 232 is 32 pixels away and blocks the return, while 33 pixels let it happen. Ten pickups
    // in play block it as well, and nine do not.
    for (const Case& c : {Case{"player at 32 px", 232, 0, false}, Case{"player at 33 px", 233, 0, true},
                          Case{"ten orbs in play", 40, 10, false}, Case{"nine orbs in play", 40, 9, true}}) {
        Level level({spawn_at(40), {11, {enemy_record(200, kFloorY, 6, 0, 3, 1, 1)}, {}}});
        Gameplay run = level.load();
        arrange(run).enemies[0].dead = true;
        // What is left of the wait equals one step, so a single step decides the case.
        arrange(run).enemies[0].respawn_time = 40;
        arrange(run).player.x = c.player_x;
        // The pickups are default-made and placed out of reach, because their number is what is
        // tested.
        arrange(run).pickups.items.resize(c.pickups);
        for (auto& p : arrange(run).pickups.items) p.x = p.y = -5000;  // far from everything
        run.step({});
        EXPECT_EQ(!run.view().enemies[0].dead, c.back) << c.name;
    }
}

TEST(GameplayRespawn, ArenaEnemiesComeBackAgainAndAgain) {
    // The record grants no respawns, which in an ordinary level would leave the enemy dead. The
    // arena flag set at loading makes it return regardless of that count.
    Level level({spawn_at(40), {11, {enemy_record(200, kFloorY, 6, 0, 0, 0, 1)}, {}}});
    Gameplay run = level.load(9216, true);
    for (int round = 0; round < 3; ++round) {
        const AnimSet& set = run.anims_of(0);
        // The kill goes through apply_damage and not through the flag, so each round includes the
        // enemy's own death. The 100 is far above its health of 6.
        ASSERT_TRUE(arrange(run).enemies[0].apply_damage(set, 100, false)) << round;
        // Sixty steps have to cover both the dying and the 25 steps of delay.
        steps(run, 60);
        EXPECT_FALSE(run.view().enemies[0].dead) << round;
        EXPECT_EQ(run.view().enemies[0].x, 200) << round;
    }
}

TEST(GameplayRespawn, ARespawnTriggerGivesNewHomesAndFiresOnce) {
    std::vector<std::uint32_t> trigger(46, 0);
    trigger[0] = 1;
    trigger[1] = 25, trigger[2] = 10;  // point 0: tile (25, 10), far off screen
    trigger[4] = 12, trigger[5] = 10;  // point 1: tile (12, 10), on screen
    // The last argument of each enemy record picks its point in the trigger: 0 for the first
    // enemy, 1 for the second.
    Level level({spawn_at(40),
                 {11, {enemy_record(100, kFloorY, 6, 0, 3, 1, 1, true, false, false, 0),
                       enemy_record(140, kFloorY, 6, 0, 3, 1, 1, true, false, false, 1)}, {}},
                 {14, {{48, kFloorY, trigger}}, {}}},
                flat_rows(40));
    Gameplay run = level.load();
    EXPECT_TRUE(run.view().tile_flags.has(3, 10, tile_flag::kRespawn));
    // The first enemy's lives are used up beforehand, so the 1 seen below must have been given
    // back by the trigger.
    arrange(run).enemies[0].respawns_left = 0;
    // Pixel 56 lies in column 3, the same as the trigger at 48, since 56 / 16 and 48 / 16 both
    // give 3.
    arrange(run).player.x = 56;
    run.step({});
    EXPECT_EQ(run.view().enemies[0].respawns_left, 1);
    // Point 0 in pixels: 25 * 16 = 400. The record holds the home and x the current place, so the
    // two can differ, as they do for the second enemy.
    EXPECT_EQ(run.view().enemies[0].record.x, 400);
    EXPECT_EQ(run.view().enemies[0].x, 400);  // moved: its new home lies off screen
    EXPECT_EQ(run.view().enemies[1].record.x, 192);
    EXPECT_NE(run.view().enemies[1].x, 192);  // on screen: only its home changes
    EXPECT_FALSE(run.view().tile_flags.has(3, 10, tile_flag::kRespawn));
    // Firing clears the mark on the row below as well, so no tile of this column can set the
    // trigger off again.
    EXPECT_FALSE(run.view().tile_flags.has(3, 11, tile_flag::kRespawn));
}

TEST(GameplayRespawn, CheckpointsAndComingBackAfterDeath) {
    Level level({spawn_at(40), {25, {{128, kFloorY, {}}}, {}}}, flat_rows(60));
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    // Two pixels past the checkpoint but in the same column, 8. The stored x is then the record's
    // 128 and not the player's 130, while the direction is taken from the player.
    arrange(run).player.x = 130;
    arrange(run).player.facing_right = false;
    run.step({});
    EXPECT_EQ(run.view().checkpoint_x, 128);
    EXPECT_EQ(run.view().checkpoint_y, kFloorY);
    EXPECT_FALSE(run.view().checkpoint_facing_right);

    arrange(run).player.x = 700;
    // Zero health does not end the run at once: the death action has to finish first. The loop
    // waits for that, and its bound of 20 keeps it finite.
    arrange(run).player.health = 0;
    for (int i = 0; i < 20 && !run.view().dead; ++i) run.step({});
    ASSERT_TRUE(run.view().dead);
    EXPECT_TRUE(heard.heard("YOU ARE DEAD (action 52 finished)"));
    // A low value shows that coming back refills the magic as well as the health.
    arrange(run).magic = 5;
    run.step({.key = LevelKey::Continue});
    EXPECT_FALSE(run.view().dead);
    EXPECT_EQ(run.view().player.x, 128);
    EXPECT_EQ(run.view().player.health, 1024);
    EXPECT_EQ(run.view().magic, 1024);
    EXPECT_EQ(run.view().player.state, 0u);
    EXPECT_EQ(run.view().player.camera_x, 0);  // 128 - 180 clamps to the map's edge
    EXPECT_EQ(run.view().player.camera_y, 0);
    EXPECT_EQ(run.view().player.camera_smooth_x, 0);
}

// ---------------------------------------------------------------------------------------------
// Scripts

TEST(GameplayScript, ATriggerTellsItsLinesAndTheLastEndsTheLevel) {
    // Two tiles carry the same script. Telling it from one must use up both, or a player walking
    // on from column 2 to column 3 would hear it again.
    Level level({spawn_at(40), {8, {{40, kFloorY, {300, 3}}, {56, kFloorY, {300, 3}}}, {}}}, flat_rows(),
                {.script_lines = {"Welcome, traveller.", "^5Take this blade.", "*"}});
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    run.step({});
    EXPECT_TRUE(heard.heard("script dialog: Welcome, traveller."));
    EXPECT_TRUE(run.view().script.triggers.empty());  // both tiles of the script are used up
    steps(run, 5, 1);
    // Five steps to the right while a dialog is open change nothing; the select key is what moves
    // the script on.
    EXPECT_EQ(run.view().player.x, 40);  // the dialog holds the level
    run.step(kSelect);
    // The leading "^5" is a command: it is cut from the text that is shown and switches the weapon
    // to mode 1.
    EXPECT_TRUE(heard.heard("script dialog: Take this blade."));
    EXPECT_TRUE(heard.heard("script weapon switch: mode 1"));
    EXPECT_EQ(run.view().player.weapon, 1);
    run.step(kSelect);
    // The line "*" shows no text. It completes the level and closes the script in the same step.
    EXPECT_TRUE(heard.heard("LEVEL COMPLETE: next level index 1"));
    EXPECT_TRUE(run.view().complete);
    EXPECT_EQ(run.view().next_level, 1u);
    EXPECT_FALSE(run.view().script.active);
}

TEST(GameplayScript, ASequencePlaysThePlayersActionsThenTheScriptGoesOn) {
    std::vector<std::uint32_t> tables(80, 0);
    // Player actions are played in order up to the first 0, so these two entries are the whole
    // sequence.
    tables[0] = 31;  // two frames
    tables[1] = 97;  // two frames
    Level level({spawn_at(40), {8, {{40, kFloorY, {300, 3}}}, {}}, {6, {}, tables}}, flat_rows(),
                {.script_lines = {"Watch.", "!", "Done."}});
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    run.step({});
    run.step(kSelect);  // "!" starts the sequence; the dialog text stays
    EXPECT_TRUE(run.view().cutscene_active);
    EXPECT_EQ(run.view().player.state, 31u);
    run.step(kSelect);  // refused while the sequence plays
    EXPECT_EQ(run.view().script.current, 301u);
    int guard = 0;
    while (run.view().cutscene_active && guard++ < 20) run.step({});
    EXPECT_FALSE(run.view().cutscene_active);
    // The position stays on the last action played, index 1, and does not move on to the closing
    // 0.
    EXPECT_EQ(run.view().cutscene_player_step, 1u);
    // No key was pressed for this line: the end of the sequence moves the script on by itself.
    EXPECT_TRUE(heard.heard("script dialog: Done."));

    // A sequence whose first entry is 0 ends at once.
    Level empty({spawn_at(40), {8, {{40, kFloorY, {300, 3}}}, {}}}, flat_rows(), {.script_lines = {"a", "!", "b"}});
    Gameplay other = empty.load();
    Recorder heard2;
    other.set_observer(&heard2);
    other.step({});
    // One press passes through the "!" and arrives at the line after it.
    other.step(kSelect);
    EXPECT_FALSE(other.view().cutscene_active);
    EXPECT_TRUE(heard2.heard("script dialog: b"));
}

// ---------------------------------------------------------------------------------------------
// Weapon modes

TEST(GameplayWeapons, MagicGatesAndCosts) {
    struct Case {
        const char* name;
        std::int32_t weapon;
        std::int32_t level;
        std::int32_t magic;
        std::uint32_t state_after;
        std::int32_t weapon_after;
        std::int32_t magic_after;
    };
    // Each mode has its own answer to too little magic. Mode 1 falls back to weapon 0 without a
    // swing, mode 2 does nothing and stays selected, and mode 3 drops to weapon 0 and makes the
    // ordinary attack, 54. Mode 2 needs more than 4 at level 0 and more than 20 at level 4, yet a
    // cast step costs 12 at both: 21 - 12 = 9. Mode 3 needs more than the 256 it spends: 257 - 256
    // = 1.
    const Case cases[] = {
        {"mode 1 without magic", 1, 0, 0, 0, 0, 0},
        {"mode 1 with magic", 1, 0, 5, 72, 1, 5},
        {"mode 2 at 4", 2, 0, 4, 0, 2, 4},
        {"mode 2 at 5", 2, 0, 5, 94, 2, 0},  // the cast step spends 12, not below 0
        {"mode 2 level 4 at 20", 2, 4, 20, 0, 2, 20},
        {"mode 2 level 4 at 21", 2, 4, 21, 94, 2, 9},
        {"mode 3 at 256", 3, 0, 256, 54, 0, 256},
        {"mode 3 at 257", 3, 0, 257, 95, 0, 1},
    };
    Level level({spawn_at(40)});
    for (const Case& c : cases) {
        Gameplay run = level.load();
        arrange(run).player.weapon = c.weapon;
        arrange(run).player.weapon_level_2 = c.level;
        arrange(run).magic = c.magic;
        run.step(kAttack);
        EXPECT_EQ(run.view().player.state, c.state_after) << c.name;
        EXPECT_EQ(run.view().player.weapon, c.weapon_after) << c.name;
        EXPECT_EQ(run.view().magic, c.magic_after) << c.name;
    }
}

TEST(GameplayWeapons, TheChannelNeedsTheKeyEveryStepAndStaggers) {
    Level level({spawn_at(100), {11, {enemy_record(120, kFloorY, 50, 0)}, {}}});
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    arrange(run).player.weapon = 2;
    arrange(run).player.facing_right = true;
    // Enough for several cast steps, so the channel below ends because the key is let go and not
    // because the magic runs out.
    arrange(run).magic = 100;
    run.step(kAttack);
    EXPECT_TRUE(heard.heard("mode 2 cast: action 94 (channel)"));
    EXPECT_EQ(run.view().magic, 88);
    EXPECT_GT(run.view().enemies[0].stagger, 0);
    run.step(kAttack);
    // The second step costs another 12: 100 - 12 = 88, then 76.
    EXPECT_EQ(run.view().magic, 76);
    run.step({});
    EXPECT_TRUE(heard.heard("mode 2 cast ended (released)"));
    // Letting go also gives up the mode, so the next attack would be an ordinary one.
    EXPECT_EQ(run.view().player.weapon, 0);
    EXPECT_EQ(run.view().player.state, 0u);
}

TEST(GameplayWeapons, DamageOrbsSeekTheEnemiesOnScreen) {
    // With 2000 health neither enemy can die from the cast, so all the damage can be read from
    // their health afterwards.
    Level level({spawn_at(100), {11, {enemy_record(150, kFloorY, 2000, 0), enemy_record(190, kFloorY, 2000, 0)}, {}}});
    Gameplay run = level.load();
    Recorder heard;
    run.set_observer(&heard);
    arrange(run).player.weapon = 3;
    arrange(run).magic = 600;
    run.step(kAttack);
    ASSERT_TRUE(heard.heard_prefix("mode 3 cast: action 95, "));
    // The cast spends 256 at once, 600 - 256 = 344, and the weapon returns to 0 in the same step
    // although the orbs are still on their way.
    EXPECT_EQ(run.view().magic, 344);
    EXPECT_EQ(run.view().player.weapon, 0);
    std::size_t to_first = 0, to_second = 0;
    for (const Pickup& p : run.view().pickups.items) {
        ASSERT_EQ(p.type, pickup_type::kDamage);
        ASSERT_TRUE(p.has_target);
        (p.target == 0 ? to_first : to_second) += 1;
    }
    // Targets are dealt in turn from the first enemy, so with an odd number of orbs it gets one
    // more: five would split 3 and 2. The difference below is unsigned, and a larger second count
    // would wrap to a huge value and fail as well.
    EXPECT_GE(to_first, to_second);
    EXPECT_LE(to_first - to_second, 1u);
    std::int32_t dealt = 0;
    // Steps until the last orb is gone, with a limit of 100. The damage is added up after that,
    // because orbs still in flight have dealt nothing yet.
    for (int i = 0; i < 100 && !run.view().pickups.items.empty(); ++i) run.step({});
    for (const auto& e : run.view().enemies) dealt += 2000 - e.health;
    // The total is fixed at 128, however many orbs there are and however they are shared out.
    EXPECT_EQ(dealt, 128);
    EXPECT_TRUE(heard.heard_prefix("damage orb hits enemy "));
}

TEST(GameplayWeapons, TheFinisherAsksForKeysAndKillsOnSuccess) {
    for (const bool succeed : {true, false}) {
        Level level({spawn_at(100), {12, {enemy_record(120, kFloorY, 40, 0, 4)}, {}}});
        Gameplay run = level.load();
        Recorder heard;
        run.set_observer(&heard);
        run.step({.down = true});
        // Fatal on purpose: the lines below read through the optional.
        ASSERT_TRUE(run.view().qte.has_value()) << succeed;
        EXPECT_EQ(run.view().qte->needed, 2);
        // Starting the finisher moves the player from x 100 onto the enemy's own position.
        EXPECT_EQ(run.view().player.x, 120);
        EXPECT_EQ(run.view().player.state, player_state::kGrappleTwo);
        // The prompts in their order: up, left, attack, right, down.
        const LevelKey keys[5] = {LevelKey::Jump, LevelKey::Left, LevelKey::Attack, LevelKey::Right, LevelKey::Down};
        std::int32_t previous = run.view().qte->prompt;
        for (int press = 0; press < 2; ++press) {
            // The prompt is an index into the table of keys and has to be read again before each
            // press, because it changes after each correct one.
            const LevelKey want = keys[run.view().qte->prompt];
            // The wrong key must differ from the wanted one: jump serves for every prompt except
            // jump itself, which gets left.
            run.step({.key = succeed ? want : (want == LevelKey::Jump ? LevelKey::Left : LevelKey::Jump)});
            if (!succeed) break;
            EXPECT_NE(run.view().qte->prompt, previous);  // a prompt never repeats
            previous = run.view().qte->prompt;
        }
        // The count goes up to the needed 2 on success. A single wrong key makes it -1 and ends
        // the attempt, which is why the loop above stops after one press.
        EXPECT_EQ(run.view().qte->done, succeed ? 2 : -1);
        // The prompt state outlives its result by some steps; the player's final action is checked
        // once it has gone.
        for (int i = 0; i < 10 && run.view().qte; ++i) run.step({});
        EXPECT_FALSE(run.view().qte.has_value());
        EXPECT_EQ(run.view().player.state, succeed ? player_state::kGrappleTwoKill : player_state::kGrappleTwoFail);
        // The death animation may still be running at this point, so dying counts as well as dead.
        EXPECT_EQ(run.view().enemies[0].dying || run.view().enemies[0].dead, succeed);
        EXPECT_EQ(run.view().kills, 0);  // a finisher kill is not counted
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

Pixel at(const Framebuffer& fb, std::int32_t x, std::int32_t y) {
    // Pixels are stored row by row. The casts make the index unsigned before it is used, and no
    // range is checked, so callers must stay inside the frame.
    return fb.pixels[static_cast<std::size_t>(y) * fb.width + static_cast<std::size_t>(x)];
}

TEST(GameplayDraw, WithoutTheTilesetNothingIsDrawn) {
    Level level({spawn_at(40)}, flat_rows(), {.tileset = false});
    Gameplay run = level.load();
    Framebuffer fb = Framebuffer::game();
    Font font = Font::from_sprite_set(*level.resources->sprite_set(1031));
    run.draw(fb, *level.resources, font);
    // A level without a tileset still loads and runs; drawing it leaves every pixel at 0, the
    // player and the bars included.
    EXPECT_TRUE(std::all_of(fb.pixels.begin(), fb.pixels.end(), [](Pixel p) { return p == 0; }));
}

TEST(GameplayDraw, ThePlayerStandsWhereTheCameraSaysAndFacesItsWay) {
    // Forty rows of air: with no ground tiles, the sampled pixels can be compared with the
    // player's block alone.
    std::vector<std::string> rows(40, std::string(30, '.'));
    Level level({spawn_at(30, 300)}, rows);
    Gameplay run = level.load();
    // With the camera at 0, map pixels and screen pixels are the same numbers.
    arrange(run).player.camera_x = 0;
    arrange(run).player.camera_y = 0;
    Font font = Font::from_sprite_set(*level.resources->sprite_set(1031));
    const Pixel body = 0xFF1E2828u;  // sprite frame 0 of the fixture's player
    for (const bool right : {true, false}) {
        arrange(run).player.facing_right = right;
        Framebuffer fb = Framebuffer::game();
        run.draw(fb, *level.resources, font);
        // The 16 x 32 block stands on (30, 300) 12 pixels left of its feet, from x 18 to 33;
        // facing left it is mirrored about the feet, to x 26 to 41.
        EXPECT_EQ(at(fb, 30, 299), body) << right;
        EXPECT_EQ(at(fb, 30, 268), body) << right;
        // Column 18 is covered only when facing right and column 41 only when facing left, since
        // 30 - 12 = 18 and its mirror image is 30 + 12 - 1 = 41. Column 30 lies in both ranges and
        // would not reveal a missing flip.
        EXPECT_EQ(at(fb, 18, 290) == body, right) << right;
        EXPECT_EQ(at(fb, 41, 290) == body, !right) << right;
    }
    // A blocked hit with the second weapon plays action 98 but is drawn with the parts of 97.
    arrange(run).player.weapon = 1;
    arrange(run).player.facing_right = true;
    // State and animation are set separately, because in this case the action being played is not
    // the number the state alone would give.
    arrange(run).player.state = player_state::kBlockedHit;
    arrange(run).player.anim.start(run.assets().player_anims, 98);
    Framebuffer fb = Framebuffer::game();
    run.draw(fb, *level.resources, font);
    EXPECT_EQ(at(fb, 30, 290), body);
}

TEST(GameplayDraw, DoorsAndSolidObjectsAreSeenWhereTheyBlock) {
    // A solid object (number 1) at column 6 and an open door at column 12.
    Level level({spawn_at(40), {7, {{96, kFloorY, {1, 0, 0}}, {160, kFloorY, {0, 0, 0}}}, {}},
                 {35, {{192, 144, {1, 0, 1, 0}}}, {}}});
    Gameplay run = level.load();
    // Only the record whose action plays makes an object, solid on the row above the floor.
    ASSERT_EQ(run.view().props.size(), 1u);
    // Column 96 / 16 = 6, and row 9 because the record's y of 160 is where the object stands. The
    // second record, at column 10, leaves its tile free.
    EXPECT_TRUE(run.view().tile_flags.solid(6, 9));
    EXPECT_FALSE(run.view().tile_flags.solid(10, 9));
    // The open door rests at the end of its opening action.
    ASSERT_EQ(run.view().doors.size(), 1u);
    EXPECT_TRUE(run.view().doors[0].open);
    // No loop has been counted, so the door has not played its action round and round.
    EXPECT_EQ(run.view().doors[0].slot.loops, 0);
    Font font = Font::from_sprite_set(*level.resources->sprite_set(1031));
    arrange(run).player.camera_x = 0;
    arrange(run).player.camera_y = 0;
    Framebuffer fb = Framebuffer::game();
    run.draw(fb, *level.resources, font);
    EXPECT_EQ(at(fb, 100, 150), 0xFFFA2828u);  // the object's block, from (96, 144) to (127, 159)
    // Column 164 is inside the place where the second record would have drawn its block.
    EXPECT_NE(at(fb, 164, 150), 0xFFFA2828u);
    steps(run, 30, 1);
    // The object begins at x 96, and the player has to stop more than 8 pixels short of it.
    EXPECT_LT(run.view().player.x, 96 - 8);  // the object stops the walk
}

TEST(GameplayDraw, HudArenaCounterAndUpgradePanel) {
    Level level({spawn_at(40)});
    Font font = Font::from_sprite_set(*level.resources->sprite_set(1031));
    // Counts pixels of the text colour in the small box where the arena's kill counter appears.
    // The comparison adds 1 for each match.
    const auto text_pixels = [](const Framebuffer& fb) {
        std::size_t n = 0;
        for (std::int32_t y = 306; y < 316; ++y) {
            for (std::int32_t x = 118; x < 170; ++x) n += at(fb, x, y) == 0xFFE6E6E6u;
        }
        return n;
    };
    Gameplay plain = level.load();
    Framebuffer fb = Framebuffer::game();
    plain.draw(fb, *level.resources, font);
    EXPECT_EQ(at(fb, 50, 14), 0x0048FF00u);  // the full health bar
    EXPECT_EQ(text_pixels(fb), 0u);
    Gameplay arena = level.load(9216, true);
    Framebuffer arena_fb = Framebuffer::game();
    arena.draw(arena_fb, *level.resources, font);
    // The bound is loose so that the test does not depend on the exact shape of the letters.
    EXPECT_GT(text_pixels(arena_fb), 10u);  // "Kills: 0"

    // Two corner frames: only the two left corners are drawn.
    Gameplay run = level.load();
    // The assets are copied, changed and put back whole, which gives this run a corner set of two
    // frames without touching the fixture.
    LevelAssets with_corners = run.assets();
    with_corners.panel_corners = *level.resources->sprite_set(28673);
    GameplayTestAccess::replace_assets(run, std::move(with_corners));
    // Setting the kind is enough to have the panel drawn; no step is taken, so no bar grows.
    arrange(run).upgrade_kind = kUpgradeHealth;
    Framebuffer panel = Framebuffer::game();
    run.draw(panel, *level.resources, font);
    EXPECT_EQ(at(panel, 100, 150), 0xFF0D0E0Cu);
    EXPECT_EQ(at(panel, 14, 150), 0xFF412418u);
    // Columns 13 and 14 differ in colour, so the two checks fix the panel's edge to the exact
    // pixel.
    EXPECT_EQ(at(panel, 13, 150), 0xFF5A3425u);
    // The sample lies 3 pixels inside the corner sprite, clear of its outline.
    EXPECT_EQ(at(panel, 12 + 3, 78 + 3), 0xFF1E2828u);   // frame 0 at (12, 78)
    EXPECT_EQ(at(panel, 12 + 3, 268 + 3), 0xFF28E628u);  // frame 1 at (12, 268)
    EXPECT_NE(at(panel, 230, 80), 0xFF1E2828u);          // nothing at (228, 78)
}

}  // namespace
}  // namespace stormrend_oathfall_pc
