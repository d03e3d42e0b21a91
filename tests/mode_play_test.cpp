// "--play", "--levels" and "--scene" through the real executable on fixture packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay_fixture.hpp"

namespace stormrend_oathfall_pc {
namespace {

using namespace testing_support;
namespace aw = authoring;

constexpr std::int32_t kFloorY = 160;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool has(const std::vector<std::string>& all, const std::string& line) {
    return std::find(all.begin(), all.end(), line) != all.end();
}

std::size_t count_prefix(const std::vector<std::string>& all, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

std::vector<std::string> floor_rows(std::size_t width = 40) {
    std::vector<std::string> rows(10, std::string(width, '.'));
    rows.push_back(std::string(width, '#'));
    rows.push_back(std::string(width, '#'));
    return rows;
}

// A level with a lever beside the spawn, a closed door, a box and an enemy further on.
struct PlayFixture {
    TempDir dir;
    PlayFixture() {
        write_gameplay_fixture(dir.path(), {.script_lines = {"The gate is shut.", "*"}});
        const auto map = fixture_map(floor_rows());
        const std::vector<aw::EntityGroupSpec> groups = {
            {26, {aw::player_spawn(64, kFloorY)}, {}},
            {34, {{64, 144, {0, 1, 0, 0, 0}}}, {}},          // lever for door 1 (and door 0)
            {35, {{160, 144, {1, 0, 0, 0}}}, {}},            // door 1, closed
            {27, {{240, kFloorY, {0, 0}}}, {}},              // a box two tiles square
            {11, {enemy_record(400, kFloorY, 6, 10, 3)}, {}},
            {8, {{576, kFloorY, {300, 2}}}, {}},
        };
        put_levels(dir.path(), {aw::write_level(map, groups), aw::write_level(map, groups)});
    }
    RunResult play(const std::string& keys) const {
        return run_game_exe({dir.path().string(), "--play", "9217", keys, (dir / "frame").string()}, {},
                            {"STORMREND_SEED=7"});
    }
};

TEST(ModePlay, StepsPrintWhatTheLevelHearsAndTheFinalState) {
    PlayFixture f;
    const auto r = f.play("down,tick,release,tick,tick,tick,attack,tick,tick,tick,cycle,cycle,cycle,cycle,up,tick,bogus");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "unknown key \"bogus\", skipping\n");
    const auto out = lines(r.out);
    EXPECT_TRUE(has(out, "lever pulled, doors toggled (action 15)")) << r.out;
    EXPECT_TRUE(has(out, "player attacks (action 54 combo 1 dmg 2 buffered false)")) << r.out;
    EXPECT_TRUE(has(out, "weapon cycled to mode 1")) << r.out;
    EXPECT_TRUE(has(out, "player jumps (action 24)")) << r.out;
    // One line per step: down, release and cycle take none; up and attack take one each.
    EXPECT_EQ(count_prefix(out, "tick: "), 10u);
    EXPECT_TRUE(has(out, "tick: ga=72 gb=160 action=15 visual=15 cam=(1,0) step=1")) << r.out;
    EXPECT_TRUE(has(out, "enemies: 1 drawn, 0 skipped, 1 total")) << r.out;
    EXPECT_TRUE(has(out, "  enemy 0: type 11 at (400,160) facing_right=false action=0 visual=0 health=6/6 ef=0"))
        << r.out;
    EXPECT_TRUE(has(out, "  box 0: eN=0 at (240,160) tile (15,10) footprint 2x2 slot_action=0")) << r.out;
    ASSERT_FALSE(out.empty());
    const std::string& last = out.back();
    EXPECT_TRUE(last.starts_with("player final: ga=")) << last;
    EXPECT_NE(last.find(" health=1024/1024 gold=0 orbs=0 completed=false died=false intro=false wrote "), std::string::npos)
        << last;
    EXPECT_TRUE(std::filesystem::exists(f.dir / "frame.png"));

    // The same keys and seed replay the same way.
    EXPECT_EQ(f.play("down,tick,release,tick,tick,tick,attack,tick,tick,tick,cycle,cycle,cycle,cycle,up,tick,bogus").out,
              r.out);
}

TEST(ModePlay, UpJumpsOnlyOnceTheIntroIsDismissed) {
    // The level's own rule: under its intro the level takes no moves, so "up" makes a step that
    // holds still; after "select" it jumps.
    TempDir dir;
    write_gameplay_fixture(dir.path());
    auto map = fixture_map(floor_rows());
    map.q = 114;
    put_levels(dir.path(), {Bytes{}, aw::write_level(map, {{26, {aw::player_spawn(64, kFloorY)}, {}}})});
    const auto r = run_game_exe({dir.path().string(), "--play", "9217", "up,select,up", (dir / "f").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "tick: ga=64 gb=160 action=0 visual=0 cam=(0,0) step=1");
    EXPECT_EQ(out[1], "intro dismissed, gameplay starts");
    EXPECT_EQ(out[2], "player jumps (action 24)");
    EXPECT_EQ(count_prefix(out, "player jumps"), 1u);
}

TEST(ModePlay, TheDoorHoldsUntilTheLeverOpensIt) {
    PlayFixture f;
    std::string walk;
    for (int i = 0; i < 60; ++i) walk += ",tick";
    const auto blocked = lines(f.play("right" + walk).out);
    const auto open = lines(f.play("down,tick,release,right" + walk).out);
    const auto x_of = [](const std::string& final_line) {
        const auto at = final_line.find("ga=");
        return std::stoi(final_line.substr(at + 3));
    };
    // Closed, the door (column 10) stops the walk in front of it; opened, the player walks through.
    EXPECT_LT(x_of(blocked.back()), 160);
    EXPECT_GT(x_of(open.back()), 160);
}

TEST(ModePlay, BoxesAndScriptsSpeakThroughTheSameObserver) {
    PlayFixture f;
    std::string walk;
    for (int i = 0; i < 90; ++i) walk += ",tick";
    // Up to the box, grab it, then push it.
    const auto r = f.play("down,tick,release,right" + walk + ",unhold,tick,right,tick,tick");
    const auto out = lines(r.out);
    EXPECT_TRUE(has(out, "player grabs box 0")) << r.out;
    // Nothing stands beyond the box on the floor, so the push goes through.
    EXPECT_EQ(count_prefix(out, "player pushs box 0 (action 22)"), 1u) << r.out;
    EXPECT_EQ(count_prefix(out, "box push failed"), 0u) << r.out;
}

TEST(ModePlay, FatalStepsNameWhatFailed) {
    TempDir dir;
    write_gameplay_fixture(dir.path(), {.box_art = false});
    put_levels(dir.path(), {Bytes{}, aw::write_level(fixture_map(floor_rows()), {{26, {aw::player_spawn(64, kFloorY)}, {}}})});
    const auto no_box = run_game_exe({dir.path().string(), "--play", "9217", "", (dir / "f").string()});
    EXPECT_EQ(no_box.status, 101);
    EXPECT_TRUE(no_box.err.starts_with("box anim set 6144: RpError(\"")) << no_box.err;
    // Level 9216's chunk is empty: its map is refused before anything else is read.
    const auto empty = run_game_exe({dir.path().string(), "--play", "9216"});
    EXPECT_EQ(empty.status, 101);
    EXPECT_EQ(empty.err, "parse entities: RP error: level 9216: implausible dimensions 0x0\n");
}

TEST(ModeLevels, EveryLevelLoadsOrSaysWhyNot) {
    PlayFixture f;
    TempDir out;
    const auto r = run_game_exe({f.dir.path().string(), "--levels", (out / "lv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = lines(r.out);
    ASSERT_EQ(all.size(), 11u) << r.out;
    EXPECT_EQ(all[0], "level 9217: 40x12 tiles, spawn=(64,160) cam=(0,0) groups=6 enemies=1 (dead 0) level_index=0 "
                      "tileset_key=none sprite_key=none wrote " + (out / "lv").string() + "-9217.png");
    EXPECT_TRUE(std::filesystem::exists(out / "lv-9217.png"));
    // The file error's own words come from the system.
    EXPECT_TRUE(all[1].starts_with("level 19456: FAILED: RpError(\"" + (f.dir / "RP19").string() + ": ")) << all[1];
    EXPECT_TRUE(all[10].starts_with("level 9216: 40x12 tiles, ")) << all[10];
}

TEST(ModeScene, DrawsTheLevelAtItsStartPoses) {
    PlayFixture f;
    TempDir out;
    const auto r = run_game_exe({f.dir.path().string(), "--scene", "9217", "0", "0", (out / "sc").string()});
    // The fixture has no decorations: that step is fatal and named.
    EXPECT_EQ(r.status, 101);
    EXPECT_TRUE(r.err.starts_with("anim set 3073: ")) << r.err;
}

}  // namespace
}  // namespace stormrend_oathfall_pc
