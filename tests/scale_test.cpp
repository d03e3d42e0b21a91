// Output scaling filters, checked against a direct per-pixel reading of the rules and
// against pixman's bilinear filter.
#include <gtest/gtest.h>
#include <pixman.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "assets/code_paths.hpp"
#include "raster/band_workers.hpp"
#include "raster/scale.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using testing_support::code_paths_here;
using testing_support::CodePathLimit;

Framebuffer random_fb(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Framebuffer fb = Framebuffer::create(w, h);
    for (auto& p : fb.pixels) p = rng();
    return fb;
}

// Every target pixel computed on its own from the four weighted source pixels.
Framebuffer reference_bilinear(const Framebuffer& src, std::uint32_t dw, std::uint32_t dh) {
    Framebuffer out = Framebuffer::create(dw, dh);
    const std::uint32_t sw = src.width, sh = src.height;
    if (!sw || !sh || !dw || !dh) return out;
    auto tap = [](std::uint32_t s_size, std::uint32_t d_size, std::uint32_t x, std::uint32_t& i0, std::uint32_t& i1,
                  std::int64_t& w) {
        double s = s_size * (x + 0.5) / d_size - 0.5;
        if (s < 0) s = 0;
        if (s > s_size - 1.0) s = s_size - 1.0;
        i0 = static_cast<std::uint32_t>(std::floor(s));
        i1 = std::min(i0 + 1, s_size - 1);
        w = std::lround((s - i0) * 256);
    };
    for (std::uint32_t y = 0; y < dh; ++y) {
        for (std::uint32_t x = 0; x < dw; ++x) {
            std::uint32_t x0, x1, y0, y1;
            std::int64_t wx, wy;
            tap(sw, dw, x, x0, x1, wx);
            tap(sh, dh, y, y0, y1, wy);
            const Pixel a = src.pixels[y0 * sw + x0], b = src.pixels[y0 * sw + x1];
            const Pixel c = src.pixels[y1 * sw + x0], d = src.pixels[y1 * sw + x1];
            const std::int64_t wa = (256 - wx) * (256 - wy), wb = wx * (256 - wy), wc = (256 - wx) * wy, wd = wx * wy;
            Pixel r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto ch = [&](Pixel p) { return static_cast<std::int64_t>((p >> shift) & 255); };
                const std::int64_t v = (ch(a) * wa + ch(b) * wb + ch(c) * wc + ch(d) * wd + 32768) / 65536;
                r |= static_cast<Pixel>(v) << shift;
            }
            out.pixels[y * dw + x] = r;
        }
    }
    return out;
}

Framebuffer pixman_bilinear(const Framebuffer& src, std::uint32_t dw, std::uint32_t dh) {
    Framebuffer out = Framebuffer::create(dw, dh);
    auto* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(src.width), static_cast<int>(src.height),
                                       const_cast<std::uint32_t*>(src.pixels.data()),
                                       static_cast<int>(src.width * 4));
    auto* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(dw), static_cast<int>(dh), out.pixels.data(),
                                       static_cast<int>(dw * 4));
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(src.width) / dw),
                                pixman_double_to_fixed(static_cast<double>(src.height) / dh));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, static_cast<int>(dw),
                             static_cast<int>(dh));
    pixman_image_unref(s);
    pixman_image_unref(d);
    return out;
}

int max_channel_difference(const Framebuffer& a, const Framebuffer& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int x = static_cast<int>((a.pixels[i] >> shift) & 255), y = static_cast<int>((b.pixels[i] >> shift) & 255);
            worst = std::max(worst, std::abs(x - y));
        }
    }
    return worst;
}

TEST(ScaleNearest, CopiesBlocksAndRefusesZero) {
    const Framebuffer src = random_fb(3, 2, 1);
    auto same = scale_nearest(src, 1);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixels, src.pixels);
    EXPECT_EQ(same->width, 3u);
    auto big = scale_nearest(src, 3);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 9u);
    EXPECT_EQ(big->height, 6u);
    EXPECT_EQ(big->scale, 1u);
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 9; ++x) EXPECT_EQ(big->pixels[y * 9 + x], src.pixels[(y / 3) * 3 + x / 3]);
    auto zero = scale_nearest(src, 0);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().message, "scale factor must be >= 1");
    auto huge = scale_nearest(Framebuffer::game(), 100000);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message, "scaled frame too large: 24000000x32000000");
    auto empty = scale_nearest(Framebuffer::create(0, 0), 4);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->pixels.empty());
    // The source keeps its own scale field; the result has 1.
    Framebuffer hd = Framebuffer::game_scaled(1);
    hd.scale = 4;
    EXPECT_EQ(scale_nearest(hd, 2)->scale, 1u);
}

TEST(ScaleBilinear, IdentityUniformAndEmpty) {
    const Framebuffer src = random_fb(37, 23, 2);
    const Framebuffer same = scale_bilinear(src, 37, 23);
    EXPECT_EQ(same.pixels, src.pixels);
    // Weights add up to one: a uniform image stays uniform at any size; so does a 1 x 1.
    Framebuffer flat = Framebuffer::create(5, 7);
    flat.clear(0x80FF01FEu);
    for (auto [w, h] : {std::pair{13u, 3u}, {2u, 19u}, {1u, 1u}}) {
        const Framebuffer r = scale_bilinear(flat, w, h);
        EXPECT_EQ(r.pixels, std::vector<Pixel>(w * h, 0x80FF01FEu));
    }
    const Framebuffer one = scale_bilinear(random_fb(1, 1, 3), 9, 4);
    EXPECT_EQ(one.pixels, std::vector<Pixel>(36, random_fb(1, 1, 3).pixels[0]));
    // Any zero size gives zero pixels of the target size.
    EXPECT_EQ(scale_bilinear(Framebuffer::create(0, 4), 3, 2).pixels, std::vector<Pixel>(6, 0u));
    EXPECT_TRUE(scale_bilinear(src, 0, 5).pixels.empty());
    EXPECT_EQ(scale_bilinear(src, 0, 5).height, 5u);
}

TEST(ScaleBilinear, EdgesClampToFirstAndLastColumn) {
    // Columns of one colour each: the 810 x 1080 enlargement's first column is source
    // column 0 and its last is column 239, in every row.
    Framebuffer src = Framebuffer::create(240, 320);
    for (std::uint32_t y = 0; y < 320; ++y)
        for (std::uint32_t x = 0; x < 240; ++x) src.pixels[y * 240 + x] = 0xFF000000u | (x * 0x010101u);
    const Framebuffer r = scale_bilinear(src, 810, 1080);
    for (std::uint32_t y = 0; y < 1080; y += 7) {
        EXPECT_EQ(r.pixels[y * 810], src.pixels[0]);
        EXPECT_EQ(r.pixels[y * 810 + 809], src.pixels[239]);
    }
}

TEST(ScaleBilinear, MatchesPerPixelReference) {
    // Enlargements that the block kernels take (whole blocks and a tail), ratios too close to 1
    // for them, reductions, the same size, and sources narrower than a block.
    const std::pair<std::uint32_t, std::uint32_t> sizes[][2] = {
        {{24, 32}, {81, 108}}, {{24, 32}, {96, 128}}, {{96, 128}, {144, 192}}, {{17, 9}, {5, 30}},
        {{40, 40}, {13, 7}},   {{3, 50}, {64, 2}},    {{1, 9}, {7, 20}},       {{33, 21}, {33, 60}},
        {{2, 5}, {7, 3}},      {{2, 2}, {1, 9}},      {{40, 10}, {48, 12}},    {{33, 21}, {33, 21}},
        {{64, 40}, {96, 60}},  {{15, 4}, {23, 6}},    {{100, 3}, {250, 5}},
    };
    for (const CodePath path : code_paths_here()) {
        SCOPED_TRACE(std::string(code_path_name(path)));
        const CodePathLimit limit(path);
        std::uint32_t seed = 10;
        for (const auto& s : sizes) {
            const Framebuffer src = random_fb(s[0].first, s[0].second, seed++);
            const Framebuffer got = scale_bilinear(src, s[1].first, s[1].second);
            const Framebuffer want = reference_bilinear(src, s[1].first, s[1].second);
            EXPECT_EQ(got.pixels, want.pixels) << s[0].first << "x" << s[0].second << " -> " << s[1].first << "x"
                                               << s[1].second;
        }
    }
}

// pixman samples the same centres and pads the edges the same way; with ratios that its
// 16.16 fixed point holds exactly, the two differ only in weight precision and rounding.
TEST(ScaleInto, SameResultsInRowsOfALargerBufferWithAMask) {
    // Written into the middle of a wider, taller buffer: the result masked, and nothing
    // outside its rows touched.
    const Framebuffer src = random_fb(23, 17, 11);
    constexpr Pixel kMask = 0x00FFFFFFu, kUntouched = 0xA5A5A5A5u;
    auto check = [&](const Framebuffer& want, auto&& scale_into) {
        const std::size_t stride = want.width + 7, rows = want.height + 3;
        std::vector<Pixel> buffer(stride * rows, kUntouched);
        scale_into(PixelRows{buffer.data() + stride + 5, stride});
        for (std::size_t y = 0; y < rows; ++y) {
            for (std::size_t x = 0; x < stride; ++x) {
                const bool inside = y >= 1 && y < 1 + want.height && x >= 5 && x < 5 + want.width;
                const Pixel expected = inside ? want.pixels[(y - 1) * want.width + (x - 5)] & kMask : kUntouched;
                ASSERT_EQ(buffer[y * stride + x], expected) << x << "," << y;
            }
        }
    };
    // The last is large enough to be shared out in bands, by one thread or several, and to be
    // written past the caches on the wider paths (from a row start that is not on a cache line).
    for (const auto& [w, h] : {std::pair{23u, 17u}, {60u, 41u}, {9u, 30u}, {1u, 1u}, {100u, 3u}, {1500u, 701u}}) {
        const Framebuffer want = reference_bilinear(src, w, h);
        for (const CodePath path : code_paths_here()) {
            const CodePathLimit limit(path);
            for (const unsigned threads : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + std::string(code_path_name(path)) +
                             ", threads " + std::to_string(threads));
                set_band_threads(threads);
                check(want, [&](PixelRows rows) { scale_bilinear_into(src, w, h, rows, kMask); });
            }
        }
    }
    set_band_threads(0);
    for (std::uint32_t k : {1u, 3u}) {
        SCOPED_TRACE("k " + std::to_string(k));
        check(*scale_nearest(src, k), [&](PixelRows rows) { scale_nearest_into(src, k, rows, kMask); });
    }
}

// Every band is done exactly once, whatever the number of threads, also when two callers
// share the helpers at the same time; the caller gets back only when all are done.
TEST(BandWorkers, EveryBandOnceAndAllDoneOnReturn) {
    for (const unsigned threads : {1u, 2u, 4u}) {
        set_band_threads(threads);
        for (const std::uint32_t count : {0u, 1u, 2u, 7u, 100u}) {
            std::vector<std::atomic<int>> first(count), second(count);
            const auto run = [count](std::vector<std::atomic<int>>& done) {
                run_bands(count, [&](std::uint32_t band) {
                    std::this_thread::sleep_for(std::chrono::microseconds(band % 3 * 50));
                    done[band].fetch_add(1);
                });
                for (std::uint32_t b = 0; b < count; ++b) EXPECT_EQ(done[b].load(), 1) << "band " << b;
            };
            std::thread other([&] { run(second); });
            run(first);
            other.join();
        }
    }
    set_band_threads(0);
}

TEST(ScaleBilinear, AgreesWithPixmanWithinOneUnit) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[][2] = {
        {{60, 80}, {120, 160}}, {{60, 80}, {240, 320}}, {{64, 32}, {32, 16}}, {{50, 30}, {50, 120}},
    };
    std::uint32_t seed = 40;
    for (const auto& s : sizes) {
        const Framebuffer src = random_fb(s[0].first, s[0].second, seed++);
        const Framebuffer ours = scale_bilinear(src, s[1].first, s[1].second);
        const Framebuffer theirs = pixman_bilinear(src, s[1].first, s[1].second);
        EXPECT_LE(max_channel_difference(ours, theirs), 1)
            << s[0].first << "x" << s[0].second << " -> " << s[1].first << "x" << s[1].second;
    }
}

}  // namespace
}  // namespace stormrend_oathfall_pc
