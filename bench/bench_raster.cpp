// Full-frame drawing of sprite-sized regions (phone art at scale 1, HD art at scale 4, phone
// art enlarged into an HD frame) and bilinear output scaling side by side with pixman.
// After the runs it prints the ratios: pixman's time over ours (above 1 means we are faster).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "assets/sprite.hpp"
#include "raster/band_workers.hpp"
#include "raster/midp.hpp"
#include "raster/output.hpp"
#include "raster/scale.hpp"

using namespace stormrend_oathfall_pc;

namespace {

// A sheet of opaque pixels with about one in five transparent, like sprite art.
Image sheet(std::uint32_t w, std::uint32_t h, std::uint32_t scale) {
    std::mt19937 rng(7);
    std::vector<Pixel> px(static_cast<std::size_t>(w) * h);
    for (auto& p : px) p = (rng() % 5 == 0) ? 0x00000000u : (0xFF000000u | (rng() & 0xFFFFFFu));
    Image img = *Image::from_argb(w, h, std::move(px));
    img.scale = scale;
    return img;
}

Framebuffer random_frame(std::uint32_t w, std::uint32_t h) {
    std::mt19937 rng(3);
    Framebuffer fb = Framebuffer::create(w, h);
    for (auto& p : fb.pixels) p = rng() | 0xFF000000u;
    return fb;
}

// Covers the whole 240 x 320 game screen with 32 x 32 sprite frames taken from all over the
// sheet, cycling through the transforms the game uses (plain, mirrored, flipped).
void draw_full_frame(Framebuffer& fb, const Image& art) {
    const Graphics g = Graphics::for_framebuffer(fb);
    Frame f;
    f.width = 32;
    f.height = 32;
    int n = 0;
    for (int y = 0; y < 320; y += 32) {
        for (int x = 0; x < 240; x += 32) {
            f.src_x = (n * 37) % 224;
            f.src_y = (n * 53) % 224;
            static constexpr int kTransforms[] = {0, 2, 0, 1, 3, 0, 2, 5};
            draw_sprite_frame(g, fb, art, f, x, y, kTransforms[n % 8]);
            ++n;
        }
    }
}

void set_frame_counters(benchmark::State& state, const Framebuffer& fb) {
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * fb.pixels.size() / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void BM_DrawPhoneArtScale1(benchmark::State& state) {
    const Image art = sheet(256, 256, 1);
    Framebuffer fb = Framebuffer::game();
    for (auto _ : state) {
        draw_full_frame(fb, art);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    set_frame_counters(state, fb);
}
BENCHMARK(BM_DrawPhoneArtScale1)->Unit(benchmark::kMicrosecond);

void BM_DrawHdArtScale4(benchmark::State& state) {
    const Image art = sheet(1024, 1024, 4);
    Framebuffer fb = Framebuffer::game_scaled(4);
    for (auto _ : state) {
        draw_full_frame(fb, art);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    set_frame_counters(state, fb);
}
BENCHMARK(BM_DrawHdArtScale4)->Unit(benchmark::kMicrosecond);

void BM_DrawPhoneArtScale4(benchmark::State& state) {
    const Image art = sheet(256, 256, 1);
    Framebuffer fb = Framebuffer::game_scaled(4);
    for (auto _ : state) {
        draw_full_frame(fb, art);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    set_frame_counters(state, fb);
}
BENCHMARK(BM_DrawPhoneArtScale4)->Unit(benchmark::kMicrosecond);

void BM_DrawHdArtScale1(benchmark::State& state) {
    const Image art = sheet(1024, 1024, 4);
    Framebuffer fb = Framebuffer::game();
    for (auto _ : state) {
        draw_full_frame(fb, art);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    set_frame_counters(state, fb);
}
BENCHMARK(BM_DrawHdArtScale1)->Unit(benchmark::kMicrosecond);

void BM_BilinearOurs(benchmark::State& state) {
    const auto sw = static_cast<std::uint32_t>(state.range(0)), sh = static_cast<std::uint32_t>(state.range(1));
    const auto dw = static_cast<std::uint32_t>(state.range(2)), dh = static_cast<std::uint32_t>(state.range(3));
    const Framebuffer src = random_frame(sw, sh);
    for (auto _ : state) {
        Framebuffer out = scale_bilinear(src, dw, dh);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * dw * dh / 1e6,
                                                  benchmark::Counter::kIsRate);
}

// pixman with the same sampling (pixel centres, padded edges), into a fresh zeroed buffer
// each time like ours.
void BM_BilinearPixman(benchmark::State& state) {
    const auto sw = static_cast<std::uint32_t>(state.range(0)), sh = static_cast<std::uint32_t>(state.range(1));
    const auto dw = static_cast<std::uint32_t>(state.range(2)), dh = static_cast<std::uint32_t>(state.range(3));
    Framebuffer src = random_frame(sw, sh);
    auto* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(sw), static_cast<int>(sh),
                                       src.pixels.data(), static_cast<int>(sw * 4));
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(sw) / dw),
                                pixman_double_to_fixed(static_cast<double>(sh) / dh));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(dw) * dh, 0u);
        auto* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(dw), static_cast<int>(dh), out.data(),
                                           static_cast<int>(dw * 4));
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, static_cast<int>(dw),
                                 static_cast<int>(dh));
        pixman_image_unref(d);
        benchmark::DoNotOptimize(out.data());
    }
    pixman_image_unref(s);
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * dw * dh / 1e6,
                                                  benchmark::Counter::kIsRate);
}

#define SCALE_SIZES ->Args({240, 320, 810, 1080})->Args({960, 1280, 1440, 1920})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_BilinearOurs) SCALE_SIZES;
BENCHMARK(BM_BilinearPixman) SCALE_SIZES;

// A redraw with HD art done the simple way: a fresh frame, cleared, drawn full, scaled into a
// fresh 1440 x 1920 frame (then still to be copied into the window).
void BM_HdFrameFreshBuffers(benchmark::State& state) {
    const Image art = sheet(1024, 1024, 4);
    for (auto _ : state) {
        Framebuffer fb = Framebuffer::game_scaled(4);
        fb.clear(0xFF000000u);
        draw_full_frame(fb, art);
        Framebuffer out = scale_bilinear(fb, 1440, 1920);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_HdFrameFreshBuffers)->Unit(benchmark::kMillisecond);

// What the play window does per redraw with HD art in a 1440 x 1920 client area: its frame
// cleared and drawn full, then scaled straight into the window's surface; by one thread (one
// core) and by two.
void BM_HdFrameAsThePlayWindowShowsIt(benchmark::State& state) {
    set_band_threads(static_cast<unsigned>(state.range(0)));
    const Image art = sheet(1024, 1024, 4);
    Framebuffer fb = Framebuffer::game_scaled(4);
    std::vector<std::uint32_t> surface(std::size_t{1440} * 1920);
    for (auto _ : state) {
        fb.clear(0u);
        draw_full_frame(fb, art);
        present_centred(fb, surface, {1440, 1920});
        benchmark::DoNotOptimize(surface.data());
    }
    set_band_threads(0);
}
BENCHMARK(BM_HdFrameAsThePlayWindowShowsIt)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The scaling alone: a drawn HD frame into the 1440 x 1920 surface.
void BM_HdScaleIntoSurface(benchmark::State& state) {
    set_band_threads(static_cast<unsigned>(state.range(0)));
    const Framebuffer fb = random_frame(960, 1280);
    std::vector<std::uint32_t> surface(std::size_t{1440} * 1920);
    for (auto _ : state) {
        present_centred(fb, surface, {1440, 1920});
        benchmark::DoNotOptimize(surface.data());
    }
    set_band_threads(0);
}
BENCHMARK(BM_HdScaleIntoSurface)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same, and the surface then read whole as the window's upload reads it (a copy into a
// texture): where the scaled rows were left decides what that read costs.
void BM_HdScaleIntoSurfaceAndUpload(benchmark::State& state) {
    set_band_threads(static_cast<unsigned>(state.range(0)));
    const Framebuffer fb = random_frame(960, 1280);
    std::vector<std::uint32_t> surface(std::size_t{1440} * 1920), texture(surface.size());
    for (auto _ : state) {
        present_centred(fb, surface, {1440, 1920});
        std::memcpy(texture.data(), surface.data(), surface.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(texture.data());
    }
    set_band_threads(0);
}
BENCHMARK(BM_HdScaleIntoSurfaceAndUpload)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wall = 0;  // per iteration, display unit
        double cpu = 0;   // the benchmark thread's own
    };
    std::map<std::string, Times> times;  // run name -> times
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // With --benchmark_repetitions the median stands for the run.
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[r.run_name.str()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* args : {"240/320/810/1080", "960/1280/1440/1920"}) {
        const auto ours = reporter.times.find(std::string("BM_BilinearOurs/") + args);
        const auto theirs = reporter.times.find(std::string("BM_BilinearPixman/") + args);
        if (ours != reporter.times.end() && theirs != reporter.times.end()) {
            std::printf("bilinear %s: pixman/ours time ratio %.2f (above 1: ours is faster)\n", args,
                        theirs->second.cpu / ours->second.cpu);
        }
    }
    if (const auto fresh = reporter.times.find("BM_HdFrameFreshBuffers"); fresh != reporter.times.end()) {
        std::printf("HdFrameFreshBuffers: %.3f ms wall, %.3f ms cpu\n", fresh->second.wall, fresh->second.cpu);
    }
    // Wall time is what the tick sees; the benchmark thread's CPU time leaves out the waits for a
    // shared processor (figures on a loaded machine sit between the two).
    for (const char* name : {"BM_HdFrameAsThePlayWindowShowsIt", "BM_HdScaleIntoSurface", "BM_HdScaleIntoSurfaceAndUpload"}) {
        for (const char* threads : {"1", "2"}) {
            const auto hd = reporter.times.find(std::string(name) + "/threads:" + threads);
            if (hd == reporter.times.end()) continue;
            std::printf("%s, %s thread%s: %.3f ms wall = %.1f%% of the 40 ms tick (%.3f ms cpu on the caller)\n",
                        name + 3, threads, threads[0] == '1' ? "" : "s", hd->second.wall, hd->second.wall / 40.0 * 100.0,
                        hd->second.cpu);
        }
    }
    benchmark::Shutdown();
    return 0;
}
