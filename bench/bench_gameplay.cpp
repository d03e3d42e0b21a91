// One level step and one frame of the running level, the way the play window does them: the largest
// demo level with every enemy acting, drawn at scale 1 (enlarged six times to 1440 x 1920) and with
// HD art (960 x 1280, filtered to 1440 x 1920, by one thread and by two); and a crowded fixture
// level of 300 enemies and a full list of orbs. A step runs 25 times a second and should stay under
// 0.5 ms; an HD frame should stay under a twentieth of the 40 ms tick. A copy of the whole running
// level (what rewinding keeps every tick or few) is timed beside a copy that also duplicates the
// art and the map, which every copy shares instead. Rewinding is measured both ways it could be
// built, with HD art in use: a kept state before every step, or one every five steps and the steps
// between played again to show a frame; what ten seconds of kept states hold in memory is read from
// the allocator; and a quick load, which plays a level from its start, is timed over an hour of
// inputs. The figures are printed after the runs.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "raster/band_workers.hpp"
#include "raster/output.hpp"
#include "shell/game.hpp"
#include "shell/level_history.hpp"
#include "world/gameplay.hpp"

using namespace stormrend_oathfall_pc;
namespace ts = stormrend_oathfall_pc::testing_support;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

constexpr PixelSize kClient{1440, 1920};

// The demo pack directory, written once (or taken from STORMREND_BENCH_PACKS).
const std::filesystem::path& demo_dir() {
    static ts::TempDir made;
    static const std::filesystem::path dir = [] {
        if (const char* given = std::getenv("STORMREND_BENCH_PACKS")) return std::filesystem::path(given);
        const auto r = ts::run_program(STORMREND_MAKE_DEMO_PACKS, {made.path().string()});
        if (r.status != 0) std::fprintf(stderr, "make-demo-packs failed: %s\n", r.err.c_str());
        return made.path();
    }();
    return dir;
}

struct LoadedLevel {
    std::optional<Resources> resources;
    std::optional<Gameplay> run;
    std::optional<Font> font;
    std::uint32_t id = 0;
};

// The largest level of the game (by tiles) that loads, with its intro and scripts out of the way.
LoadedLevel largest_demo_level(bool hd) {
    LoadedLevel out;
    out.resources.emplace(demo_dir());
    if (hd) out.resources->enable_hd();
    std::uint64_t best = 0;
    std::vector<std::uint32_t> ids(ids::kLevelIds.begin(), ids::kLevelIds.end());
    for (const std::uint32_t id : ids) {
        auto run = Gameplay::load(*out.resources, id, false, 1);
        if (!run) continue;
        const Level& map = run->assets().entities.level;
        const std::uint64_t tiles = std::uint64_t{map.width} * map.height;
        if (tiles > best) {
            best = tiles;
            out.run = std::move(*run);
            out.id = id;
        }
    }
    if (out.run) {
        out.run->step({.key = LevelKey::Select});
        arrange(*out.run).script.triggers.clear();
    }
    if (auto font = out.resources->sprite_set(1031)) out.font = Font::from_sprite_set(std::move(*font));
    return out;
}

std::map<std::string, double> g_ms;       // name -> mean milliseconds per iteration
std::map<std::string, double> g_draw_ms;  // frame name -> of which drawing the level (the rest is scaling)

void record(benchmark::State& state, const std::string& name, double seconds) {
    const double ms = 1000.0 * seconds / static_cast<double>(state.iterations());
    g_ms[name] = ms;
    state.counters["ms"] = ms;
}

// Walks right and left and attacks now and then, so that the player and the enemies meet.
void step_with_input(Gameplay& run, std::uint64_t n) {
    const std::int32_t dir = (n / 50) % 2 == 0 ? 1 : -1;
    run.step({.dir = dir, .key = n % 9 == 0 ? LevelKey::Attack : LevelKey::None});
    if (run.view().dead) run.step({.key = LevelKey::Continue});
}

void BM_DemoLevelStep(benchmark::State& state) {
    LoadedLevel level = largest_demo_level(false);
    if (!level.run) {
        state.SkipWithError("no demo level loads");
        return;
    }
    std::uint64_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step_with_input(*level.run, n++);
    record(state, "step", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetLabel("level " + std::to_string(level.id) + ", " + std::to_string(level.run->view().enemies.size()) +
                   " enemies");
}
BENCHMARK(BM_DemoLevelStep);

void frame_bench(benchmark::State& state, bool hd, const std::string& name) {
    LoadedLevel level = largest_demo_level(hd);
    if (!level.run || !level.font) {
        state.SkipWithError("no demo level loads");
        return;
    }
    for (int i = 0; i < 30; ++i) step_with_input(*level.run, static_cast<std::uint64_t>(i));
    Framebuffer frame = level.resources->hd() ? Framebuffer::game_scaled(4) : Framebuffer::game();
    std::vector<std::uint32_t> surface(std::size_t{kClient.width} * kClient.height);
    std::chrono::steady_clock::duration drawing{};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        frame.clear(0);
        level.run->draw(frame, *level.resources, *level.font);
        drawing += std::chrono::steady_clock::now() - before;
        present_centred(frame, surface, kClient);
        benchmark::DoNotOptimize(surface.data());
    }
    record(state, name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const double draw_ms = 1000.0 * std::chrono::duration<double>(drawing).count() / static_cast<double>(state.iterations());
    state.counters["draw_ms"] = draw_ms;
    g_draw_ms[name] = draw_ms;
    state.SetLabel(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " -> 1440x1920");
}
void BM_DemoFrame(benchmark::State& state) { frame_bench(state, false, "frame"); }
// The HD frame by one thread (one core) and by two.
void BM_DemoFrameHd(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    set_band_threads(threads);
    frame_bench(state, true, threads == 1 ? "frame HD 1" : "frame HD 2");
    set_band_threads(0);
}
BENCHMARK(BM_DemoFrame);
BENCHMARK(BM_DemoFrameHd)->ArgName("threads")->Arg(1)->Arg(2);

// 300 enemies of two classes along a long floor and 19 orbs in flight.
void BM_CrowdedLevelStep(benchmark::State& state) {
    ts::TempDir dir;
    ts::write_gameplay_fixture(dir.path());
    std::vector<std::string> rows(10, std::string(400, '.'));
    rows.push_back(std::string(400, '#'));
    rows.push_back(std::string(400, '#'));
    std::vector<aw::EntityRecord> light, heavy;
    for (std::int32_t i = 0; i < 150; ++i) {
        light.push_back(ts::enemy_record(40 + 40 * i, 160, 30, 1, 3, 5, 1, i % 2 == 0, i % 3 == 0));
        heavy.push_back(ts::enemy_record(60 + 40 * i, 160, 60, 1, 3, 5, 1, i % 2 == 1, i % 3 == 1));
    }
    const std::vector<aw::EntityGroupSpec> groups = {{26, {aw::player_spawn(3000, 160)}, {}}, {11, light, {}}, {12, heavy, {}}};
    ts::put_levels(dir.path(), {Bytes{}, aw::write_level(ts::fixture_map(rows), groups)});
    Resources resources(dir.path());
    auto run = Gameplay::load(resources, 9217, false, 1);
    if (!run) {
        state.SkipWithError(run.error().message.c_str());
        return;
    }
    LevelState& level = arrange(*run);
    std::uint64_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (level.pickups.size() < kMaxPickups) level.pickups.spawn(level.player.x, level.player.y - 40, 0, 60, level.rng);
        step_with_input(*run, n++);
    }
    record(state, "crowd step", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetLabel(std::to_string(level.enemies.size()) + " enemies, " + std::to_string(level.pickups.size()) + " orbs");
}
BENCHMARK(BM_CrowdedLevelStep);

// A copy of the largest demo level, running for a second; beside it the same copy with its own
// duplicate of the assets (the map, the entity records and every animation and sprite set).
void copy_bench(benchmark::State& state, bool with_assets, const std::string& name) {
    LoadedLevel level = largest_demo_level(false);
    if (!level.run) {
        state.SkipWithError("no demo level loads");
        return;
    }
    for (int i = 0; i < 25; ++i) step_with_input(*level.run, static_cast<std::uint64_t>(i));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Gameplay copy = *level.run;
        if (with_assets) {
            LevelAssets assets = copy.assets();
            benchmark::DoNotOptimize(assets.entities.level.tiles.data());
        }
        benchmark::DoNotOptimize(copy.view().enemies.data());
    }
    record(state, name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetLabel("level " + std::to_string(level.id));
}
void BM_DemoLevelCopy(benchmark::State& state) { copy_bench(state, false, "copy"); }
void BM_DemoLevelCopyWithAssets(benchmark::State& state) { copy_bench(state, true, "copy+assets"); }
BENCHMARK(BM_DemoLevelCopy);
BENCHMARK(BM_DemoLevelCopyWithAssets);

// Bytes the allocator has handed out and not had back.
std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::map<std::string, double> g_memory_mb;   // ring name -> megabytes ten seconds of kept states hold
std::map<std::string, double> g_counted_mb;  // the same as the ring counts it against its budget

// A step of the largest demo level with HD art in use, keeping its state before the step every
// `every` steps as the shell does; the memory the full ring holds is measured once.
void keep_bench(benchmark::State& state, std::size_t every, const std::string& name) {
    LoadedLevel level = largest_demo_level(true);
    if (!level.run || !level.resources->hd()) {
        state.SkipWithError("no demo level loads with HD art");
        return;
    }
    const std::size_t before = heap_in_use();
    {
        LevelHistory ring(kRewindSteps / every);
        for (std::size_t i = 0; i < kRewindSteps; ++i) {
            if (i % every == 0) ring.keep(*level.run);
            step_with_input(*level.run, i);
        }
        g_memory_mb[name] = static_cast<double>(heap_in_use() - before) / (1024.0 * 1024.0);
        g_counted_mb[name] = static_cast<double>(ring.bytes()) / (1024.0 * 1024.0);
    }
    LevelHistory ring(kRewindSteps / every);
    std::uint64_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (n % every == 0) ring.keep(*level.run);
        step_with_input(*level.run, n++);
    }
    record(state, name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["ring_MB"] = g_memory_mb[name];
    state.SetLabel("level " + std::to_string(level.id) + ", HD art");
}
void BM_StepKeepingEveryStep(benchmark::State& state) { keep_bench(state, 1, "step+keep"); }
void BM_StepKeepingEveryFifth(benchmark::State& state) { keep_bench(state, 5, "step+keep/5"); }
BENCHMARK(BM_StepKeepingEveryStep);
BENCHMARK(BM_StepKeepingEveryFifth);

// One frame of rewinding when a state is kept every fifth step, at its worst: the kept state
// copied back and four steps played again.
void BM_RewindFrameFromEveryFifth(benchmark::State& state) {
    LoadedLevel level = largest_demo_level(true);
    if (!level.run) {
        state.SkipWithError("no demo level loads");
        return;
    }
    const Gameplay kept = *level.run;
    Gameplay shown = kept;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        shown = kept;
        for (std::uint64_t i = 0; i < 4; ++i) step_with_input(shown, i);
        benchmark::DoNotOptimize(shown.view().player.x);
    }
    record(state, "rewind frame/5", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_RewindFrameFromEveryFifth);

// A quick load of a level played for an hour: loaded from its start and stepped through 90,000
// inputs.
void BM_QuickLoadOfAnHour(benchmark::State& state) {
    LoadedLevel level = largest_demo_level(false);
    if (!level.run) {
        state.SkipWithError("no demo level loads");
        return;
    }
    constexpr std::uint64_t kHour = 25 * 60 * 60;
    std::uint64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto run = Gameplay::load(*level.resources, level.id, false, 1);
        if (!run) {
            state.SkipWithError("the level does not load again");
            return;
        }
        // The intro and every dialog are answered as a player would, so that the level plays.
        for (std::uint64_t i = 0; i < kHour; ++i) {
            if (i % 50 == 0) run->step({.key = LevelKey::Select});
            step_with_input(*run, i);
        }
        benchmark::DoNotOptimize(run->view().player.x);
        steps = run->view().steps;
    }
    record(state, "quick load 1 h", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetLabel(std::to_string(steps) + " of the steps moved the level");
}
BENCHMARK(BM_QuickLoadOfAnHour)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto show = [](const char* name, double budget_ms) {
        const auto found = g_ms.find(name);
        if (found == g_ms.end()) return;
        std::printf("%-11s %8.3f ms   budget %6.2f ms   %s", name, found->second, budget_ms,
                    found->second <= budget_ms ? "within" : "OVER");
        if (const auto draw = g_draw_ms.find(name); draw != g_draw_ms.end()) {
            std::printf("   (drawing %.3f ms, scaling %.3f ms)", draw->second, found->second - draw->second);
        }
        std::printf("\n");
    };
    show("step", 0.5);
    show("crowd step", 0.5);
    show("frame", 4.0);
    // A twentieth of the tick, on one core or two (wall time: on a loaded machine it waits for
    // a processor too).
    show("frame HD 1", 2.0);
    show("frame HD 2", 2.0);
    show("copy", 0.5);
    if (g_ms.contains("copy") && g_ms.contains("copy+assets") && g_ms.contains("step")) {
        std::printf("a level copy takes %.2f of a step's time; copying the assets too would take %.1f times as long\n",
                    g_ms["copy"] / g_ms["step"], g_ms["copy+assets"] / g_ms["copy"]);
    }
    // The rewind's goals: keeping states costs under 5% of a 40 ms tick, and ten seconds of them
    // hold at most 64 MB with HD art in use.
    constexpr double tick_ms = kTickMs;
    for (const auto& [name, every] : {std::pair{std::string("step+keep"), 1}, std::pair{std::string("step+keep/5"), 5}}) {
        if (!g_ms.contains(name) || !g_ms.contains("step")) continue;
        const double keep_ms = std::max(0.0, g_ms[name] - g_ms["step"]);
        std::printf("rewind, a state kept every %d step(s): %.4f ms a tick (%.4f%% of a tick, goal 5%%), 10 s held in "
                    "%.2f MB (counted %.2f; goal 64 MB)   %s\n",
                    every, keep_ms, 100.0 * keep_ms / tick_ms, g_memory_mb[name], g_counted_mb[name],
                    keep_ms <= 0.05 * tick_ms && g_memory_mb[name] <= 64.0 ? "within" : "OVER");
    }
    if (g_ms.contains("rewind frame/5")) {
        std::printf("a rewound frame from a state kept every fifth step costs up to %.4f ms (one copy back: %.4f ms)\n",
                    g_ms["rewind frame/5"], g_ms.contains("copy") ? g_ms["copy"] : 0.0);
    }
    if (g_ms.contains("quick load 1 h")) {
        std::printf("a quick load of a level played for an hour takes %.1f ms\n", g_ms["quick load 1 h"]);
    }
    return 0;
}
