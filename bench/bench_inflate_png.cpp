// Our inflate and PNG reader side by side with zlib, libdeflate and libpng on the same inputs.
// Each pair of benchmarks reports bytes per second; the summary at the end prints our speed
// divided by the peer's.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "assets/inflate.hpp"
#include "assets/png.hpp"

using namespace stormrend_oathfall_pc;

namespace {

// Builds words, spaces, line breaks and now and then a number from a generator with a fixed seed,
// so every run compresses the same bytes and figures from different runs can be compared.
Bytes text_like(std::size_t size) {
    std::mt19937 rng(11);
    static const char* words[] = {"ember", "oath", "the", "a", "of", "hollow", "gate", "warden", "shade", "and",
                                  "rift", "spire", "night", "blade", "cinder", "vault", "to", "in", "grim", "ward"};
    Bytes out;
    while (out.size() < size) {
        const char* w = words[rng() % 20];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        out.push_back(rng() % 13 == 0 ? '\n' : ' ');
        // About one word in fifty is followed by a number of up to five digits. No space comes
        // after it, so it runs into the next word and breaks up the repeats a little.
        if (rng() % 50 == 0) {
            std::string n = std::to_string(rng() % 100000);
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    // The last word or number may overshoot; cutting here gives exactly the length asked for.
    out.resize(size);
    return out;
}

// A sheet of sprite cells: transparent background, flat-coloured shapes with outlines, a little
// shading noise. Palette indexes 0..63.
std::vector<std::uint8_t> sprite_indexes(std::uint32_t w, std::uint32_t h) {
    // A fixed seed again: the order of the calls to rng decides the picture, so adding or moving
    // one changes every sheet and the sizes of the streams made from it.
    std::mt19937 rng(5);
    std::vector<std::uint8_t> px(std::size_t{w} * h, 0);
    // Both sizes in use come out as 8 by 8 cells: 1024 / 128 and 256 / 32.
    const std::uint32_t cell = w >= 1024 ? 128 : 32;
    for (std::uint32_t cy = 0; cy < h / cell; ++cy) {
        for (std::uint32_t cx = 0; cx < w / cell; ++cx) {
            const int shapes = 2 + static_cast<int>(rng() % 4);
            for (int s = 0; s < shapes; ++s) {
                // With 32-pixel cells the radius is 3 to 12 and the centre lies 12 to 19 pixels
                // into the cell, so a shape spans at most pixels 0 to 31 and stays in its own
                // cell. With 128-pixel cells the radius is 3 to 44 and the centre 48 to 79.
                const int r = 3 + static_cast<int>(rng() % (cell / 3));
                const int mx = static_cast<int>(cx * cell + cell / 2 + rng() % (cell / 4)) - static_cast<int>(cell / 8);
                const int my = static_cast<int>(cy * cell + cell / 2 + rng() % (cell / 4)) - static_cast<int>(cell / 8);
                // Base colours are 1, 5, 9 and so on up to 57. The gap of four leaves room for the
                // highlight, one above, without meeting another base colour, and 0 is left to the
                // background.
                const auto colour = static_cast<std::uint8_t>(1 + (rng() % 15) * 4);
                for (int y = my - r; y <= my + r; ++y) {
                    for (int x = mx - r; x <= mx + r; ++x) {
                        if (x < 0 || y < 0 || x >= static_cast<int>(w) || y >= static_cast<int>(h)) continue;
                        const int d = (x - mx) * (x - mx) + (y - my) * (y - my);
                        if (d > r * r) continue;
                        std::uint8_t v = colour;
                        if (d > (r - 1) * (r - 1)) v = 63;                 // outline
                        else if (x < mx && y < my) v = static_cast<std::uint8_t>(colour + 1);  // highlight
                        if (rng() % 23 == 0) v = static_cast<std::uint8_t>(v + 2);         // dithering
                        px[std::size_t{static_cast<std::uint32_t>(y)} * w + static_cast<std::uint32_t>(x)] = v;
                    }
                }
            }
        }
    }
    return px;
}

// Makes a zlib stream, header and checksum included, which is the form that both the inflate
// inputs and the IDAT chunks need.
Bytes zlib_compress(const Bytes& raw, int level) {
    // compressBound is the worst case for this length. compress2 takes size as the room available
    // and overwrites it with the bytes written, which the resize then trims to.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
    out.resize(size);
    return out;
}

// PNG stores its integers with the high byte first, whatever the order of the machine.
void be32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Appends one PNG chunk: length, four-letter type, data, checksum. The type must have at least
// four characters, as exactly four are copied.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(out, static_cast<std::uint32_t>(::crc32(0, out.data() + at, static_cast<uInt>(out.size() - at))));
}

// PNG's Paeth predictor: picks whichever of left (a), above (b) and upper left (c) is nearest to a
// + b - c. For a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b
// wins. Ties must go to a, then b, then c, as a decoder undoes the filter by the same order.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// A PNG as a typical encoder writes it: palette rows unfiltered, RGBA rows with the filter of
// least absolute sum, IDAT cut into 8 KiB chunks.
Bytes make_png(std::uint32_t w, std::uint32_t h, bool palette, int level) {
    auto idx = sprite_indexes(w, h);
    std::array<std::uint32_t, 64> colours{};
    std::mt19937 rng(9);
    for (auto& c : colours) c = rng() | 0xFF000000u;
    // Index 0 is the background, fully transparent; the other entries were made opaque just above.
    colours[0] = 0;
    // Filters look back one whole pixel, not one byte, so bpp is also the distance to the left
    // neighbour.
    const std::size_t bpp = palette ? 1 : 4, stride = w * bpp;
    Bytes raw;
    // The row above the first one counts as zeros, as the PNG filters define it.
    Bytes prev(stride, 0), row(stride);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t k = idx[std::size_t{y} * w + x];
            if (palette) {
                row[x] = k;
            } else {
                std::uint32_t c = colours[k];
                // Smooth shading, as upscaled art has.
                const auto shade = static_cast<std::uint8_t>((x + y) / 16);
                // Bytes go out as red, green, blue, alpha, the order PNG wants. Only red is
                // shaded, it wraps past 255, and the background stays unshaded so that it remains
                // uniform.
                row[4 * x] = static_cast<std::uint8_t>(((c >> 16) & 0xFF) + (k ? shade : 0));
                row[4 * x + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
                row[4 * x + 2] = static_cast<std::uint8_t>(c & 0xFF);
                row[4 * x + 3] = static_cast<std::uint8_t>(c >> 24);
            }
        }
        int best_type = 0;
        Bytes best;
        long best_sum = -1;
        // Palette rows try type 0 alone; RGBA rows try all five filters and keep the best.
        for (int type = 0; type <= (palette ? 0 : 4); ++type) {
            Bytes f(stride);
            long sum = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
                // Types 0 to 4 are none, left, above, average and Paeth. They predict from
                // unfiltered bytes, and the average is taken in int, so a + b does not wrap.
                const int pred = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : paeth(a, b, c);
                f[i] = static_cast<std::uint8_t>(row[i] - pred);
                // A difference is weighed as a signed byte: 250 stands for -6 and adds 6, not 250.
                sum += f[i] < 128 ? f[i] : 256 - f[i];
            }
            // A negative best_sum means nothing has been tried yet. On a tie the lower filter type
            // stays.
            if (best_sum < 0 || sum < best_sum) best_sum = sum, best = f, best_type = type;
        }
        // Each row in the stream starts with its filter type, so a row takes stride + 1 bytes.
        raw.push_back(static_cast<std::uint8_t>(best_type));
        raw.insert(raw.end(), best.begin(), best.end());
        prev = row;
    }
    const Bytes z = zlib_compress(raw, level);
    Bytes out{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    // Eight bits per sample, then colour type 3 (palette) or 6 (RGBA); the zeros are the standard
    // compression and filter methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(palette ? 3 : 6), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (palette) {
        Bytes plte, trns;
        // PLTE holds three bytes per colour and tRNS one alpha byte for each entry in the same
        // order. Both have to come before the first IDAT, with PLTE first.
        for (auto c : colours) {
            plte.insert(plte.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
            trns.push_back(static_cast<std::uint8_t>(c >> 24));
        }
        chunk(out, "PLTE", plte);
        chunk(out, "tRNS", trns);
    }
    // One zlib stream is cut without regard to its blocks, so a reader has to carry on across
    // chunk borders; the last chunk may be shorter.
    for (std::size_t at = 0; at < z.size(); at += 8192) {
        chunk(out, "IDAT", Bytes(z.begin() + static_cast<long>(at), z.begin() + static_cast<long>(std::min(z.size(), at + 8192))));
    }
    chunk(out, "IEND", {});
    return out;
}

// raw is what stream must inflate to; its size serves both as the check and as the unit of speed.
struct InflateInput {
    std::string name;
    Bytes raw;
    Bytes stream;
};

std::vector<InflateInput>& inflate_inputs() {
    // Built once, on the first call, and kept until exit, so the index given at registration names
    // the same input in the runs.
    static std::vector<InflateInput> inputs = [] {
        std::vector<InflateInput> v;
        const Bytes text = text_like(1 << 20);
        auto sprite = sprite_indexes(1024, 1024);
        Bytes sheet;
        for (std::uint32_t y = 0; y < 1024; ++y) {
            // A zero before each row imitates the filter byte of an unfiltered PNG row, giving
            // 1024 x 1025 bytes.
            sheet.push_back(0);
            sheet.insert(sheet.end(), sprite.begin() + y * 1024, sprite.begin() + (y + 1) * 1024);
        }
        for (int level : {1, 6, 9}) {
            v.push_back({"text/L" + std::to_string(level), text, zlib_compress(text, level)});
            v.push_back({"sprite/L" + std::to_string(level), sheet, zlib_compress(sheet, level)});
        }
        return v;
    }();
    return inputs;
}

void BM_Inflate_Ours(benchmark::State& state) {
    const auto& in = inflate_inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto out = inflate(in.stream);
        // Lengths only are compared: this sits inside the timed loop, where comparing the contents
        // would count as well.
        if (!out || out->size() != in.raw.size()) state.SkipWithError("wrong output");
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(in.name);
    // Speed is counted in bytes produced, not bytes read, so the compression levels can be set
    // against each other.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.raw.size()));
}

void BM_Inflate_Zlib(benchmark::State& state) {
    const auto& in = inflate_inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        // The same contract as ours: the caller gets a fresh buffer with the bytes.
        Bytes out(in.raw.size());
        // Set again in every pass, since uncompress reads it as the room available and writes back
        // the length produced.
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, in.stream.data(), static_cast<uLong>(in.stream.size())) != Z_OK) {
            state.SkipWithError("zlib failed");
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(in.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.raw.size()));
}

void BM_Inflate_Libdeflate(benchmark::State& state) {
    const auto& in = inflate_inputs()[static_cast<std::size_t>(state.range(0))];
    // Allocated once outside the loop and reused, so its setup is not part of the timing; it must
    // be freed after the last pass.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        Bytes out(in.raw.size());
        // With no pointer for the actual length, libdeflate reports success only if the output
        // fills the buffer exactly, so no separate size check is needed.
        if (libdeflate_zlib_decompress(d, in.stream.data(), in.stream.size(), out.data(), out.size(), nullptr) !=
            LIBDEFLATE_SUCCESS) {
            state.SkipWithError("libdeflate failed");
        }
        benchmark::DoNotOptimize(out);
    }
    libdeflate_free_decompressor(d);
    state.SetLabel(in.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.raw.size()));
}

struct PngInput {
    std::string name;
    Bytes file;
    std::size_t pixels;
};

std::vector<PngInput>& png_inputs() {
    static std::vector<PngInput> inputs = [] {
        std::vector<PngInput> v;
        for (std::uint32_t size : {256u, 1024u}) {
            for (bool palette : {true, false}) {
                for (int level : {1, 6, 9}) {
                    // Two sizes, two pixel kinds and three levels make twelve files, with names
                    // such as palette/256/L6.
                    v.push_back({std::string(palette ? "palette" : "rgba") + "/" + std::to_string(size) + "/L" +
                                     std::to_string(level),
                                 make_png(size, size, palette, level), std::size_t{size} * size});
                }
            }
        }
        return v;
    }();
    return inputs;
}

void BM_Png_Ours(benchmark::State& state) {
    const auto& in = png_inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto image = decode_png(in.file);
        if (!image) state.SkipWithError(image.error().message.c_str());
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(in.name);
    // Four bytes per pixel for palette files too, so the rate measures decoded pixels and not the
    // size of the file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.pixels * 4));
}

void BM_Png_Libpng(benchmark::State& state) {
    const auto& in = png_inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // Reads the header and fills in width and height; the format may only be chosen after this
        // and before the read is finished.
        if (!png_image_begin_read_from_memory(&image, in.file.data(), in.file.size())) state.SkipWithError("libpng");
        image.format = PNG_FORMAT_BGRA;  // the same 0xAARRGGBB words as ours
        std::vector<std::uint32_t> pixels(std::size_t{image.width} * image.height);
        // A stride of 0 means rows packed without gaps. No background colour is needed because the
        // format keeps alpha, and no colour map because it is not a mapped format.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("libpng");
        benchmark::DoNotOptimize(pixels);
    }
    state.SetLabel(in.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.pixels * 4));
}

// Asking for the lists builds every input here, before anything is timed. The names must keep the
// form kind/who/input, which the reporter takes apart to pair the sides.
void register_all() {
    for (std::size_t k = 0; k < inflate_inputs().size(); ++k) {
        const std::string n = inflate_inputs()[k].name;
        benchmark::RegisterBenchmark(("inflate/ours/" + n).c_str(), BM_Inflate_Ours)->Arg(static_cast<long>(k));
        benchmark::RegisterBenchmark(("inflate/zlib/" + n).c_str(), BM_Inflate_Zlib)->Arg(static_cast<long>(k));
        benchmark::RegisterBenchmark(("inflate/libdeflate/" + n).c_str(), BM_Inflate_Libdeflate)->Arg(static_cast<long>(k));
    }
    for (std::size_t k = 0; k < png_inputs().size(); ++k) {
        const std::string n = png_inputs()[k].name;
        benchmark::RegisterBenchmark(("png/ours/" + n).c_str(), BM_Png_Ours)->Arg(static_cast<long>(k));
        benchmark::RegisterBenchmark(("png/libpng/" + n).c_str(), BM_Png_Libpng)->Arg(static_cast<long>(k));
    }
}

// Collects bytes per second of every run and prints our rate over each peer's per input. With
// repetitions (best with --benchmark_enable_random_interleaving, which runs ours and the peers'
// in turn, so that a busy moment of a shared machine does not fall on one side only) each
// side's median is compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips the mean, median and deviation rows that repetitions add, which would
            // otherwise be counted as further runs.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.run_name.function_name;  // kind/who/input
            // For inflate/zlib/text/L6 the slashes found are at 7 and 12, so kind is inflate, who
            // is zlib and input becomes inflate/text/L6, the key all sides share.
            const auto a = name.find('/'), b = name.find('/', a + 1);
            const std::string kind = name.substr(0, a), who = name.substr(a + 1, b - a - 1);
            const std::string input = kind + "/" + name.substr(b + 1);
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) rates_[input][who].push_back(it->second.value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %10s %10s\n", "input", "ours MB/s", "vs zlib", "vs other");
        std::map<std::string, std::pair<double, int>> mean;  // geometric means per kind and peer
        for (auto& [input, runs] : rates_) {
            std::map<std::string, double> by;
            for (auto& [who, rates] : runs) {
                // Sorted for the median: the middle value, or the mean of the middle two when the
                // number of runs is even. An entry exists only once a rate was added, so n is at
                // least 1.
                std::sort(rates.begin(), rates.end());
                const std::size_t n = rates.size();
                by[who] = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
            }
            auto ours = by.find("ours");
            // Without a run of ours, as when a filter leaves it out, there is nothing to divide
            // and the input gets no row.
            if (ours == by.end()) continue;
            double vs_zlib = 0, vs_other = 0;
            for (const auto& [who, rate] : by) {
                if (who == "ours") continue;
                // Above 1 means ours is faster.
                const double ratio = ours->second / rate;
                (who == "zlib" ? vs_zlib : vs_other) = ratio;
                auto& m = mean[input.substr(0, input.find('/')) + " vs " + who];
                // Summing logarithms gives the geometric mean at the end: ratios of 2 and 0.5
                // average to 1, where a plain mean would say 1.25.
                m.first += std::log(ratio);
                m.second += 1;
            }
            std::printf("%-28s %12.1f %10s %10.2f\n", input.c_str(), ours->second / 1e6,
                        vs_zlib > 0 ? std::to_string(vs_zlib).substr(0, 4).c_str() : "-", vs_other);
        }
        for (const auto& [what, m] : mean) {
            std::printf("ratio %-24s %.2fx (geometric mean of %d inputs)\n", what.c_str(), std::exp(m.first / m.second), m.second);
        }
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> rates_;  // per input, per side
};

}  // namespace

// Registration has to come before the run, and the reporter is passed in so that its Finalize
// prints the ratios after the last benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
