// Writing a screenshot: our filtered, deflated PNG beside libpng's (zlib's default level) on
// the same picture, and our deflate beside zlib's levels 1 and 6 on the same filtered rows.
// Each run reports bytes per second and the output size; the summary prints our speed and
// size over the peer's.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "assets/deflate.hpp"
#include "assets/inflate.hpp"
#include "assets/png.hpp"

using namespace stormrend_oathfall_pc;

namespace {

// A picture like an HD game frame: a smooth sky, textured tiles repeated along the ground,
// shaded round figures with soft edges, a HUD strip of flat colours. RGBA, opaque.
Bytes hd_like_frame(std::uint32_t w, std::uint32_t h) {
    // A fixed seed makes every run compress the same picture, so output sizes can be compared
    // between runs.
    std::mt19937 rng(9);
    Bytes tile(64 * 64 * 3);
    // Noise over 24 levels, 90 to 113, gives the texture some grain while keeping its range
    // narrow.
    for (auto& b : tile) b = static_cast<std::uint8_t>(90 + rng() % 24);
    Bytes px(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t{y} * w + x) * 4];
            // The sky fills the top three fifths, rows 0 to 767 at a height of 1280. Integer
            // division makes it rise in small steps: red climbs from 20 to 55, one level about
            // every 21 rows.
            if (y < h * 3 / 5) {
                p[0] = static_cast<std::uint8_t>(20 + y * 60 / h);
                p[1] = static_cast<std::uint8_t>(30 + y * 90 / h);
                p[2] = static_cast<std::uint8_t>(80 + y * 120 / h + (x * 7 / w));
            } else {
                // The tile repeats every 64 pixels both ways. In RGBA that is 256 bytes along a
                // row, well inside deflate's 32 KB window, while 64 rows at width 960 span about
                // 245 KB and lie beyond it.
                const std::uint8_t* t = &tile[((y % 64) * 64 + x % 64) * 3];
                // Tile values start at 90, so taking off 40 leaves at least 50 and cannot wrap.
                p[0] = t[0], p[1] = static_cast<std::uint8_t>(t[1] - 20), p[2] = static_cast<std::uint8_t>(t[2] - 40);
            }
            // Drawn over the sky colour already set for these rows: the left third is light, the
            // rest dark.
            if (y < 40) p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x < w / 3 ? 200 : 30);
            p[3] = 255;
        }
    }
    // Figures are painted over the finished background. Their centres lie 80 rows above the ground
    // line, at row 688 for a height of 1280, with radii of 40 to 79; a centre may fall near a side
    // edge, hence the clipping below.
    for (int figure = 0; figure < 6; ++figure) {
        const int cx = static_cast<int>(rng() % w), cy = static_cast<int>(h * 3 / 5 - 80), r = 40 + static_cast<int>(rng() % 40);
        for (int y = cy - r; y < cy + r; ++y) {
            for (int x = cx - r; x < cx + r; ++x) {
                if (x < 0 || y < 0 || x >= static_cast<int>(w) || y >= static_cast<int>(h)) continue;
                // Distance from the centre in radii: above 1 is outside the disc. The shade falls
                // from 1.0 at the centre to 0.4 at the rim, so red goes from 220 through 154
                // halfway out to 88. Alpha keeps its 255.
                const double d = std::hypot(x - cx, y - cy) / r;
                if (d > 1) continue;
                std::uint8_t* p = &px[(std::size_t(y) * w + static_cast<std::size_t>(x)) * 4];
                const double shade = 1.0 - 0.6 * d;
                p[0] = static_cast<std::uint8_t>(220 * shade), p[1] = static_cast<std::uint8_t>(120 * shade),
                p[2] = static_cast<std::uint8_t>(60 * shade);
            }
        }
    }
    return px;
}

struct Input {
    std::uint32_t width, height;
    Bytes rgba;
    Bytes rows;  // the filtered rows our writer deflates
};

// Built once, on the first call, and shared by all four benchmarks. They fetch it before their
// timing loops, so drawing the picture and recovering the rows are not measured.
const Input& input() {
    static const Input in = [] {
        Input i{960, 1280, hd_like_frame(960, 1280), {}};
        // The filtered rows, taken back out of our own file.
        const Bytes file = encode_png_rgba(i.width, i.height, i.rgba, PngPacking::Compressed);
        // Skips the 8-byte signature and the 25-byte IHDR chunk (length 4, type 4, data 13,
        // checksum 4), which leads to offset 33. This relies on the encoder putting the image data
        // next, in a single IDAT chunk.
        std::size_t at = 8 + 25, n = 0;
        // Reads the chunk length, big-endian. The compressed data starts 8 bytes after it begins,
        // past the length and the type.
        for (int k = 0; k < 4; ++k) n = (n << 8) | file[at + static_cast<std::size_t>(k)];
        i.rows = *inflate(ByteView(file).subspan(at + 8, n));
        return i;
    }();
    return in;
}

void BM_Png_Ours(benchmark::State& state) {
    const Input& in = input();
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes file = encode_png_rgba(in.width, in.height, in.rgba, PngPacking::Compressed);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    // Throughput counts the raw pixels, 960 * 1280 * 4 = 4915200 bytes a pass, and not the file
    // size. The libpng run counts the same bytes, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.rgba.size()));
    state.counters["out_bytes"] = static_cast<double>(size);
}

void BM_Png_Libpng(benchmark::State& state) {
    const Input& in = input();
    std::size_t size = 0;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = in.width;
        image.height = in.height;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t bytes = 0;
        // With a null buffer libpng reports the size it needs in bytes; the second call fills the
        // buffer and sets bytes to the length written. Both calls and the allocation are inside
        // the timed loop. The row stride of 0 means tightly packed rows.
        png_image_write_to_memory(&image, nullptr, &bytes, 0, in.rgba.data(), 0, nullptr);
        Bytes file(bytes);
        png_image_write_to_memory(&image, file.data(), &bytes, 0, in.rgba.data(), 0, nullptr);
        size = bytes;
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.rgba.size()));
    state.counters["out_bytes"] = static_cast<double>(size);
}

void BM_Deflate_Ours(benchmark::State& state) {
    const Input& in = input();
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes out = zlib_compress(in.rows);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the filtered rows, the input that the zlib run counts too, so these rates are
    // comparable with each other but measure a different stage from the png pair.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.rows.size()));
    state.counters["out_bytes"] = static_cast<double>(size);
}

void BM_Deflate_Zlib(benchmark::State& state) {
    const Input& in = input();
    const int level = static_cast<int>(state.range(0));
    std::size_t size = 0;
    // Allocated once at the worst-case size, outside the timed loop.
    Bytes out(::compressBound(static_cast<uLong>(in.rows.size())));
    for (auto _ : state) {
        // compress2 reads n as the room available and overwrites it with the output length, so it
        // has to start from the full buffer size on each pass.
        uLongf n = static_cast<uLongf>(out.size());
        ::compress2(out.data(), &n, in.rows.data(), static_cast<uLong>(in.rows.size()), level);
        size = n;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.rows.size()));
    state.counters["out_bytes"] = static_cast<double>(size);
}

// Prints our speed and output size over each peer's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The library can call this several times, so figures gather in results_ until Finalize. A
    // repeated run of the same name replaces the earlier figures.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out failed runs and aggregates such as means, which would overwrite the
            // figures of a real run.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();  // kind/who[/level]
            const auto slash = name.find('/');
            // The library fills in this counter from SetBytesProcessed; out_bytes is set by the
            // benchmarks themselves.
            auto rate = run.counters.find("bytes_per_second");
            auto size = run.counters.find("out_bytes");
            if (rate == run.counters.end() || size == run.counters.end()) continue;
            // Splits at the first slash only, so deflate/zlib/6 is filed under deflate as zlib/6
            // and each level keeps its own row.
            results_[name.substr(0, slash)][name.substr(slash + 1)] = {rate->second.value, size->second.value};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %10s %12s %10s %10s\n", "run", "MB/s", "out bytes", "speed", "size");
        for (const auto& [kind, by] : results_) {
            // Looked up before the rows are printed, because the map is sorted and libpng comes
            // ahead of ours. A kind without our run, for example after filtering by name, has
            // nothing to compare with and is left out.
            auto ours = by.find("ours");
            if (ours == by.end()) continue;
            for (const auto& [who, r] : by) {
                std::printf("%-22s %10.1f %12.0f", (kind + "/" + who).c_str(), r.first / 1e6, r.second);
                if (who == "ours") {
                    std::printf("\n");
                } else {
                    // At 300 MB/s and 1900000 bytes against a peer's 150 MB/s and 2000000 bytes
                    // this prints 2.00x and 0.95x: a higher speed is better, a lower size is
                    // better.
                    std::printf(" %9.2fx %9.2fx  (ours over this one)\n", ours->second.first / r.first,
                                ours->second.second / r.second);
                }
            }
        }
    }

private:
    // Kind, then who, to bytes per second and output bytes.
    std::map<std::string, std::map<std::string, std::pair<double, double>>> results_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The reporter depends on these names: the part before the slash groups the runs, and "ours"
    // marks the one the others are measured against.
    benchmark::RegisterBenchmark("png/ours", BM_Png_Ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("png/libpng", BM_Png_Libpng)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("deflate/ours", BM_Deflate_Ours)->Unit(benchmark::kMillisecond);
    // Each Arg becomes the compression level and is added to the name, giving deflate/zlib/1 and
    // deflate/zlib/6.
    benchmark::RegisterBenchmark("deflate/zlib", BM_Deflate_Zlib)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
