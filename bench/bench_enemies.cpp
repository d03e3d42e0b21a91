// The enemies' and orbs' share of a level step: a crowded level of 300 enemies of all three
// classes (standing, patrolling, chasing, attacking, falling) and a full list of 19 orbs. The
// step runs 25 times a second; this share should stay far below a millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/enemies.hpp"
#include "anim_writer.hpp"
#include "world/pickups.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

constexpr std::int32_t kWidthTiles = 300;
constexpr std::int32_t kHeightTiles = 20;
constexpr std::int32_t kFloorRow = 16;

// Every action the classes name, four frames of 80 ms; walks move 3 pixels per frame.
AnimSet class_set() {
    aw::AnimSetSource src;
    const std::uint32_t d80 = src.duration(80);
    src.tables = {{{{0, 0, 0, 0}}, {}}};
    for (std::uint32_t a = 0; a < 28; ++a) {
        aw::AnimActionSource act;
        act.loops = a <= 1 ? 63 : 1;
        for (std::int32_t f = 0; f < 4; ++f) act.frames.push_back({0, d80, 0, a == 1 ? 3 * f : 0, 0, 0});
        src.actions.push_back(act);
    }
    return load_anim_set(aw::write_anim_set(src));
}

// A floor with gaps to fall through, and pillars to turn at.
TileFlags level_grid() {
    TileFlags t;
    t.width = kWidthTiles;
    t.height = kHeightTiles;
    t.cells.assign(static_cast<std::size_t>(kWidthTiles) * kHeightTiles, 0);
    for (std::int32_t c = 0; c < kWidthTiles; ++c) {
        t.cells[t.index(c, kHeightTiles - 1)] = tile_flag::kSolid;
        if (c % 23 != 0) t.cells[t.index(c, kFloorRow)] = tile_flag::kSolid;
        if (c % 37 == 0) t.cells[t.index(c, kFloorRow - 1)] = tile_flag::kSolid;
    }
    return t;
}

struct Level {
    AnimSet anims = class_set();
    TileFlags tiles = level_grid();
    std::vector<EnemyState> enemies;
    std::vector<PickupTarget> targets;
    Pickups pickups;
    std::vector<PickupEvent> events;
    std::uint32_t rng = 1;
    std::int32_t player_x = 0;
    std::int32_t player_y = kFloorRow * 16;
    std::int32_t step = 0;

    Level() {
        for (std::uint32_t i = 0; i < 300; ++i) {
            Enemy r;
            r.index = i;
            r.kind = 11 + i % 3;
            r.x = static_cast<std::int32_t>(16 + i * 15 % (kWidthTiles * 16 - 32));
            // Some start above the floor and fall.
            r.y = (i % 5 == 0) ? (kFloorRow - 4) * 16 : kFloorRow * 16;
            r.health = 200;
            r.damage = 5;
            r.patrols = i % 2 == 0;
            r.start_action = r.patrols ? 1 : 0;
            r.start_facing_right = i % 4 < 2;
            enemies.push_back(EnemyState::create(r, anims, 40));
        }
        targets.resize(enemies.size());
        events.reserve(kMaxPickups);
    }

    // The player sweeps the level so that enemies along the way chase and attack.
    void tick() {
        player_x = (player_x + 6) % (kWidthTiles * 16);
        for (auto& e : enemies) e.tick(anims, tiles, player_x, player_y, rng);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            targets[i] = {enemies[i].x, enemies[i].y, enemies[i].alive()};
        }
        if (++step % 8 == 0) {
            // Keep the orb list full: some fly to enemies, the rest to the player.
            pickups.spawn(player_x + 40, player_y - 20, step % 16 == 0 ? pickup_type::kDamage : pickup_type::kOrb, 30,
                          rng);
            for (std::size_t i = 0; i < pickups.items.size(); ++i) {
                if (pickups.items[i].type == pickup_type::kDamage) {
                    pickups.items[i].has_target = true;
                    pickups.items[i].target = i * 13 % enemies.size();
                }
            }
        }
        pickups.update(player_x, player_y, targets, events);
        for (const PickupEvent& ev : events) {
            if (ev.hit_enemy && ev.enemy < enemies.size()) enemies[ev.enemy].apply_damage(anims, ev.value, false);
        }
        // The dead come back home at once, as a respawning level would have them, so the crowd stays.
        for (auto& e : enemies) {
            if (!e.dead) continue;
            e.dead = false;
            e.x = e.record.x;
            e.y = e.record.y;
            e.health = e.health_max;
            e.set_action(anims, enemy_appearing_action(e.record.kind));
            e.stun_ticks = 12;
        }
    }
};

void BM_EnemiesAndOrbsStep(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 200; ++i) level.tick();  // past the first falls
    for (auto _ : state) {
        level.tick();
        benchmark::DoNotOptimize(level.rng);
    }
    state.counters["orbs"] = static_cast<double>(level.pickups.size());
}
BENCHMARK(BM_EnemiesAndOrbsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
