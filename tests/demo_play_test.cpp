// The demo actors measured through the level step on small levels of their own: combat (the
// player faces one foe of each class on flat ground, from 0 to 48 pixels away, with the blades
// and the hammer, and swings: a swing at a foe in reach lands, and swinging never carries the
// player past the foe) and how high a ledge a jump reaches, which the levels' tests are built on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "demo_pack_dir.hpp"
#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "world/gameplay.hpp"
#include "level/tile_flags.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

using testing_support::TempDir;

struct Foe {
    const char* name;
    std::uint32_t kind;
    bool big;
};
const Foe kFoes[] = {{"thrall (11)", 11, false}, {"wisp (12)", 12, false}, {"golem (13)", 13, false},
                     {"big brute (13)", 13, true}};

constexpr std::int32_t kPlayerX = 200;
constexpr std::int32_t kFloorRow = 10;
constexpr std::int32_t kFloorY = kFloorRow * 16;

struct HitCounter : GameplayObserver {
    int hits = 0;
    void event(std::string_view line) override {
        if (line.starts_with("player hits enemy")) ++hits;
    }
};

// The demo packs (art, timelines, texts) with level 9217 replaced by a level of the test's own.
class FixtureLevel {
public:
    FixtureLevel(const std::vector<std::string>& rows, const std::vector<authoring::EntityGroupSpec>& groups) {
        const auto& demo = testing_support::demo_pack_dir().path();
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            if (entry.is_regular_file() && entry.path().filename() != "RP9") {
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
            }
        }
        const Bytes level = authoring::write_level(testing_support::fixture_map(rows), groups);
        testing_support::put_levels(dir_.path(), {level, level});
        resources_.emplace(dir_.path());
        auto loaded = Gameplay::load(*resources_, 9217, false, 1);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
        if (!loaded) return;
        run_.emplace(std::move(*loaded));
    }
    Gameplay* run() { return run_ ? &*run_ : nullptr; }

private:
    TempDir dir_;
    std::optional<Resources> resources_;
    std::optional<Gameplay> run_;
};

authoring::EntityGroupSpec group(std::uint32_t type, std::vector<authoring::EntityRecord> records) {
    authoring::EntityGroupSpec g;
    g.type = type;
    g.records = std::move(records);
    return g;
}

// A flat hall: the player at kPlayerX facing right, one foe `distance` pixels ahead facing her,
// too tough to fall, and a full magic bar (the hammer spends it).
class Duel {
public:
    Duel(const Foe& foe, std::int32_t distance, std::int32_t weapon) : level_(rows(), groups(foe, distance)) {
        Gameplay* run = level_.run();
        if (!run) return;
        arrange(*run).magic = run->view().magic_max;
        for (int k = 0; k < 4 && run->view().player.weapon != weapon; ++k) run->step({0, false, LevelKey::Cycle});
    }

    // Swings for `steps` steps, pressing attack on every step when `mash`, else once.
    struct Outcome {
        int swings = 0;      // swings that reached their striking frame
        int landed = 0;
        int cut_short = 0;   // swings that a blow ended before they struck
        std::int32_t least_ahead = 1 << 20;  // how far ahead the foe was at the nearest strike
    };
    Outcome swing(int steps, bool mash) {
        Outcome out;
        if (!level_.run()) return out;
        Gameplay& g = *level_.run();
        const LevelState& now = g.view();
        HitCounter counter;
        g.set_observer(&counter);
        for (int s = 0; s < steps; ++s) {
            const bool was_swinging = is_swing(now.player.state);
            const bool was_done = now.player.hit_done;
            const int hits_before = counter.hits;
            g.step({0, false, mash || s == 0 ? LevelKey::Attack : LevelKey::None});
            if (is_swing(now.player.state) && now.player.hit_done && !was_done) {
                ++out.swings;
                if (counter.hits > hits_before) ++out.landed;
                out.least_ahead = std::min(out.least_ahead, now.enemies.front().x - now.player.x);
            } else if (was_swinging && !was_done && !is_swing(now.player.state)) {
                ++out.cut_short;
            }
        }
        g.set_observer(nullptr);
        return out;
    }

private:
    static bool is_swing(std::uint32_t state) {
        switch (state) {
            case 54: case 55: case 56: case 60: case 72: case 73: case 77: return true;
            default: return false;
        }
    }
    static std::vector<std::string> rows() {
        std::vector<std::string> r(12, std::string(40, '.'));
        for (std::size_t k = kFloorRow; k < r.size(); ++k) r[k] = std::string(40, '#');
        return r;
    }
    static std::vector<authoring::EntityGroupSpec> groups(const Foe& foe, std::int32_t distance) {
        auto record = testing_support::enemy_record(kPlayerX + distance, kFloorY, 2000, 10, 0);
        if (foe.kind == 13) record.values.insert(record.values.end(), {foe.big ? 1u : 0u, 0u});
        return {group(foe.kind, {record}), group(26, {{kPlayerX, kFloorY, {}}})};
    }
    FixtureLevel level_;
};

// The table the swings are tuned by: for each foe, weapon and distance, whether one swing lands
// ("+" or "-") and how many of the swings struck in four seconds of pressing attack on every
// step landed; "<" marks a run in which the player ended up past the foe. It is printed so
// that a change of the art shows what it does to it.
TEST(DemoCombat, ASwingAtAFoeInReachLandsAndKeepsThePlayerBeforeIt) {
    ASSERT_EQ(testing_support::demo_pack_dir().error, "");
    const std::vector<std::int32_t> distances = {0, 4, 8, 12, 16, 20, 24, 28, 32, 33, 36, 40, 44, 48};
    std::printf("%-16s %-6s", "foe", "weapon");
    for (const std::int32_t d : distances) std::printf(" %7d", d);
    std::printf("\n");
    for (const Foe& foe : kFoes) {
        for (std::int32_t weapon : {0, 1}) {
            std::printf("%-16s %-6d", foe.name, weapon);
            for (const std::int32_t d : distances) {
                SCOPED_TRACE(std::string(foe.name) + ", weapon " + std::to_string(weapon) + ", " + std::to_string(d) +
                             " pixels");
                Duel one(foe, d, weapon);
                const auto first = one.swing(12, false);
                Duel many(foe, d, weapon);
                const auto all = many.swing(100, true);
                std::printf(" %s%d/%-2d%s", first.landed ? "+" : "-", all.landed, all.swings,
                            all.least_ahead < 0 ? "<" : " ");
                const bool in_reach = d <= 32;
                EXPECT_EQ(first.swings, 1);
                EXPECT_EQ(first.landed, in_reach ? 1 : 0);
                EXPECT_GE(all.swings, 8) << "pressing attack for four seconds should swing again and again";
                EXPECT_EQ(all.landed, in_reach ? all.swings : 0);
                EXPECT_GE(all.least_ahead, 0) << "the swings carried the player past the foe";
            }
            std::printf("\n");
        }
    }
}

// The highest wall (in tiles above where the player stands) she gets on top of from flat ground:
// walking at it holding right and jumping at any moment, catching its edge and climbing over,
// with or without a second jump at any moment of the first. The ground she starts on is `base`
// tiles high (a crate's top, say), the wall stands 88 pixels ahead.
int highest_wall(int base, bool second_jump) {
    int best = 0;
    for (int h = base + 3; h <= base + 12; ++h) {
        std::vector<std::string> rows(30, std::string(60, '.'));
        for (int r = 20; r < 30; ++r) rows[static_cast<std::size_t>(r)] = std::string(60, '#');
        for (int r = 20 - base; r < 20; ++r) rows[static_cast<std::size_t>(r)].replace(0, 26, 26, '#');
        for (int r = 20 - h; r < 20; ++r) rows[static_cast<std::size_t>(r)].replace(26, 34, 34, '#');
        FixtureLevel level(rows, {group(26, {{20 * 16 + 8, (20 - base) * 16, {}}})});
        if (!level.run()) return -1;
        bool reached = false;
        for (int walk = 8; walk <= 22 && !reached; ++walk) {
            for (int second = second_jump ? 1 : 0; second <= (second_jump ? 14 : 0) && !reached; ++second) {
                Gameplay run = *level.run();
                for (int t = 0; t < walk; ++t) run.step({1, false, LevelKey::None});
                run.step({1, false, LevelKey::Jump});
                for (int t = 1; t < 70; ++t) {
                    // A hang ends with Up: the leap onto the ledge.
                    const bool up = t == second || run.view().player.state == player_state::kHang;
                    run.step({1, false, up ? LevelKey::Jump : LevelKey::None});
                }
                reached = run.view().player.y == (20 - h) * 16 && run.view().player.x >= 26 * 16;
            }
        }
        if (!reached) break;
        best = h - base;
    }
    return best;
}

// What the levels' height tests stand on: one jump (and a caught edge) gets the player onto 6
// tiles, a second jump onto 8 and never 9; standing on a crate (two tiles) she gets onto 10.
TEST(DemoReach, OneJumpSixTilesASecondJumpEightACrateTwoMore) {
    ASSERT_EQ(testing_support::demo_pack_dir().error, "");
    EXPECT_EQ(highest_wall(0, false), 6);
    EXPECT_EQ(highest_wall(0, true), 8);
    EXPECT_EQ(highest_wall(2, true), 8);
}

// The crate lesson of the third level cannot be skipped: the step out of the first room is
// higher than any jump from its floor reaches, and within reach from the top of the room's crate.
TEST(DemoReach, TheBellsFirstStepTakesTheCrateAndASecondJump) {
    ASSERT_EQ(testing_support::demo_pack_dir().error, "");
    Resources resources(testing_support::demo_pack_dir().path());
    auto loaded = Gameplay::load(resources, 20480, false);
    ASSERT_TRUE(loaded) << loaded.error().message;
    const LevelState& bell = loaded->view();
    const TileFlags& tiles = bell.tile_flags;
    const std::int32_t floor = bell.player.y / 16;
    // The room's crate: the box standing on its floor; its cells are solid too, so the walk to
    // the step passes over them.
    const GameBox* crate = nullptr;
    for (const GameBox& box : bell.boxes) {
        if (box.y == bell.player.y && box.tile_x > bell.player.x / 16) crate = &box;
    }
    ASSERT_NE(crate, nullptr) << "no crate on the first room's floor";
    const auto width = static_cast<std::int32_t>(tiles.width);
    std::int32_t step = crate->tile_x + crate->width;
    while (step < width && !tiles.solid(step, floor - 1)) ++step;
    ASSERT_LT(step, width);
    std::int32_t top = floor - 1;
    while (top > 0 && tiles.solid(step, top - 1)) --top;
    const std::int32_t height = floor - top;
    EXPECT_GT(height, highest_wall(0, true)) << "a jump from the floor reaches the step";
    EXPECT_LE(height, crate->height + highest_wall(crate->height, true)) << "the crate does not help up the step";
    EXPECT_GT(height, crate->height + highest_wall(crate->height, false)) << "the second jump is not needed";
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
