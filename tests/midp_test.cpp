// Images, framebuffer and drawing primitives.
#include <gtest/gtest.h>

#include <random>

#include "raster/midp.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

// Source pixel of (column, row) in a test image: opaque and unique per position.
Pixel tag(std::uint32_t x, std::uint32_t y) { return 0xFF000000u | (y << 8) | x; }

Image tagged_image(std::uint32_t w, std::uint32_t h, std::uint32_t scale = 1) {
    std::vector<Pixel> px;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) px.push_back(tag(x, y));
    Image img = *Image::from_argb(w, h, std::move(px));
    img.scale = scale;
    return img;
}

Framebuffer small_fb(std::uint32_t w, std::uint32_t h, std::uint32_t scale = 1) {
    Framebuffer fb = Framebuffer::create(w, h);
    fb.scale = scale;
    return fb;
}

Graphics clip_all(const Framebuffer& fb) { return Graphics::for_framebuffer(fb); }

// Straightforward per-pixel drawing, step by step as the rules read, used to check the
// interval-cutting and fast paths of the real one.
void reference_draw_region(const Graphics& g, Framebuffer& fb, const Image& image, std::int64_t x_src,
                           std::int64_t y_src, std::int64_t width, std::int64_t height, int transform,
                           std::int64_t x_dest, std::int64_t y_dest, int anchor) {
    if (width <= 0 || height <= 0) return;
    const std::int64_t m = fb.scale, k = image.scale ? image.scale : 1;
    const bool swap = transform >= 4 && transform <= 7;
    const std::int64_t ew = swap ? height : width, eh = swap ? width : height;
    const std::int64_t dw = ew * m / k, dh = eh * m / k;
    if (dw <= 0 || dh <= 0) return;
    std::int64_t X0 = (x_dest + g.translate_x) * m, Y0 = (y_dest + g.translate_y) * m;
    if (anchor & 8) X0 -= dw;
    else if (anchor & 1) X0 -= dw / 2;
    if (anchor & 32) Y0 -= dh;
    else if (anchor & 2) Y0 -= dh / 2;
    std::int64_t v = 0, vacc = 0;
    for (std::int64_t i = 0; i < dh; ++i) {
        std::int64_t u = 0, uacc = 0;
        for (std::int64_t j = 0; j < dw; ++j) {
            std::int64_t rx, ry;
            const std::int64_t sw = width, sh = height;
            switch (transform) {
            case 1: rx = u; ry = sh - 1 - v; break;
            case 2: rx = sw - 1 - u; ry = v; break;
            case 3: rx = sw - 1 - u; ry = sh - 1 - v; break;
            case 4: rx = v; ry = u; break;
            case 5: rx = v; ry = sh - 1 - u; break;
            case 6: rx = sw - 1 - v; ry = u; break;
            case 7: rx = sw - 1 - v; ry = sh - 1 - u; break;
            default: rx = u; ry = v; break;
            }
            const std::int64_t sx = rx + x_src, sy = ry + y_src;
            const std::int64_t dx = X0 + j, dy = Y0 + i;
            if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height) {
                const Pixel p = image.pixels[static_cast<std::size_t>(sy * image.width + sx)];
                const bool in_clip = dx >= g.clip_x && dx < std::int64_t{g.clip_x} + g.clip_w && dy >= g.clip_y &&
                                     dy < std::int64_t{g.clip_y} + g.clip_h;
                if ((p >> 24) && in_clip && dx >= 0 && dy >= 0 && dx < fb.width && dy < fb.height) {
                    fb.pixels[static_cast<std::size_t>(dy * fb.width + dx)] = p;
                }
            }
            uacc += ew;
            while (uacc >= dw) {
                ++u;
                uacc -= dw;
            }
        }
        vacc += eh;
        while (vacc >= dh) {
            ++v;
            vacc -= dh;
        }
    }
}

// The transform table: (u, v) in the destination reads source (x, y) of a 3 x 2 region.
TEST(MidpDraw, TransformTableOnAsymmetricRegion) {
    struct Case {
        int transform;
        std::uint32_t dw, dh;
        std::vector<std::pair<int, int>> source_of;  // row-major over the destination
    };
    // The region is 3 wide, 2 high: source (x, y).
    const std::vector<Case> cases = {
        {0, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {1, 3, 2, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {2, 3, 2, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {3, 3, 2, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {4, 2, 3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {5, 2, 3, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}},
        {6, 2, 3, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
        {7, 2, 3, {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}},
        {9, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {-1, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    };
    // The region sits at (1, 1) of a larger image so that reading outside it would show.
    const Image img = tagged_image(6, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE("transform " + std::to_string(c.transform));
        Framebuffer fb = small_fb(6, 6);
        clip_all(fb).draw_region(fb, img, 1, 1, 3, 2, c.transform, 1, 2, kAnchorLeft | kAnchorTop);
        std::size_t n = 0;
        for (std::uint32_t y = 0; y < 6; ++y) {
            for (std::uint32_t x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x < 1 + c.dw && y >= 2 && y < 2 + c.dh;
                const Pixel got = fb.pixels[y * 6 + x];
                if (!inside) {
                    EXPECT_EQ(got, 0u) << x << "," << y;
                    continue;
                }
                const auto [sx, sy] = c.source_of[(y - 2) * c.dw + (x - 1)];
                EXPECT_EQ(got, tag(static_cast<std::uint32_t>(sx + 1), static_cast<std::uint32_t>(sy + 1)))
                    << "destination " << x - 1 << "," << y - 2;
                ++n;
            }
        }
        EXPECT_EQ(n, 6u);
    }
}

TEST(MidpDraw, AnchorsPlaceTheRegion) {
    struct Case {
        int anchor;
        int width;
        int left, top;  // expected top-left corner for a region drawn at (10, 10)
    };
    const std::vector<Case> cases = {
        {20, 4, 10, 10}, {0, 4, 10, 10},     {64, 4, 10, 10},        {8 | 32, 4, 6, 7},
        {1 | 2, 5, 8, 9}, {1 | 8, 4, 6, 10}, {2 | 32 | 16, 4, 10, 7}, {1 | 2, 4, 8, 9},
    };
    const Image img = tagged_image(8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor) + " width " + std::to_string(c.width));
        Framebuffer fb = small_fb(20, 20);
        clip_all(fb).draw_region(fb, img, 0, 0, c.width, 3, 0, 10, 10, c.anchor);
        std::uint32_t min_x = 99, min_y = 99, count = 0;
        for (std::uint32_t y = 0; y < 20; ++y)
            for (std::uint32_t x = 0; x < 20; ++x)
                if (fb.pixels[y * 20 + x]) {
                    min_x = std::min(min_x, x);
                    min_y = std::min(min_y, y);
                    ++count;
                }
        EXPECT_EQ(static_cast<int>(min_x), c.left);
        EXPECT_EQ(static_cast<int>(min_y), c.top);
        EXPECT_EQ(count, static_cast<std::uint32_t>(c.width * 3));
        EXPECT_EQ(fb.pixels[min_y * 20 + min_x], tag(0, 0));
    }
}

TEST(MidpDraw, ClipNegativeDestinationsAndNoWrap) {
    const Image img = tagged_image(4, 4);
    // Partly left of the framebuffer: drawn from the first visible column; row 0's hidden
    // pixels must not turn up at the end of the row above or the same row.
    Framebuffer fb = small_fb(5, 5);
    clip_all(fb).draw_region(fb, img, 0, 0, 4, 4, 0, -2, 1, 20);
    for (std::uint32_t y = 0; y < 5; ++y) {
        for (std::uint32_t x = 0; x < 5; ++x) {
            const Pixel want = (x < 2 && y >= 1) ? tag(x + 2, y - 1) : 0u;
            EXPECT_EQ(fb.pixels[y * 5 + x], want) << x << "," << y;
        }
    }
    // A clip rectangle that itself reaches into negative space still writes nothing there,
    // and a clip narrower than the framebuffer bounds every side.
    Framebuffer fb2 = small_fb(6, 6);
    Graphics g;
    g.clip_x = -10;
    g.clip_y = 2;
    g.clip_w = 13;  // up to x = 2
    g.clip_h = 2;   // rows 2 and 3
    g.draw_region(fb2, img, 0, 0, 4, 4, 0, -1, 1, 20);
    for (std::uint32_t y = 0; y < 6; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            const Pixel want = (x < 3 && y >= 2 && y < 4) ? tag(x + 1, y - 1) : 0u;
            EXPECT_EQ(fb2.pixels[y * 6 + x], want) << x << "," << y;
        }
    }
    // Translation moves the destination in game pixels.
    Framebuffer fb3 = small_fb(8, 8, 2);
    Graphics t = clip_all(fb3);
    t.translate_x = 1;
    t.translate_y = 2;
    t.draw_region(fb3, img, 0, 0, 1, 1, 0, 0, 0, 20);
    EXPECT_EQ(fb3.pixels[4 * 8 + 2], tag(0, 0));
    EXPECT_EQ(fb3.pixels[5 * 8 + 3], tag(0, 0));
    EXPECT_EQ(fb3.pixels[3 * 8 + 2], 0u);
}

TEST(MidpDraw, SourceOutsideImageAndAlpha) {
    std::vector<Pixel> px = {0x00FFFFFFu, 0x01123456u, 0xFFABCDEFu, 0x80000001u};
    const Image img = *Image::from_argb(2, 2, px);
    Framebuffer fb = small_fb(4, 4);
    fb.clear(0xFF777777u);
    // The region reaches one column and one row past the image: those pixels are skipped.
    clip_all(fb).draw_region(fb, img, 0, 0, 3, 3, 0, 0, 0, 20);
    EXPECT_EQ(fb.pixels[0], 0xFF777777u);  // alpha 0 leaves the destination
    EXPECT_EQ(fb.pixels[1], 0x01123456u);  // alpha 1 is written as it is
    EXPECT_EQ(fb.pixels[2], 0xFF777777u);
    EXPECT_EQ(fb.pixels[4], 0xFFABCDEFu);
    EXPECT_EQ(fb.pixels[5], 0x80000001u);
    EXPECT_EQ(fb.pixels[8], 0xFF777777u);
    // Negative source positions are outside too.
    Framebuffer fb2 = small_fb(4, 4);
    clip_all(fb2).draw_region(fb2, img, -1, -1, 2, 2, 0, 0, 0, 20);
    EXPECT_EQ(fb2.pixels[0], 0u);
    EXPECT_EQ(fb2.pixels[1], 0u);
    EXPECT_EQ(fb2.pixels[4], 0u);
    EXPECT_EQ(fb2.pixels[5], 0u);  // source (0, 0) has alpha 0
    // Empty and negative sizes draw nothing.
    Framebuffer fb3 = small_fb(4, 4);
    clip_all(fb3).draw_region(fb3, img, 0, 0, 0, 2, 0, 0, 0, 20);
    clip_all(fb3).draw_region(fb3, img, 0, 0, 2, -1, 0, 0, 0, 20);
    EXPECT_EQ(fb3.pixels, std::vector<Pixel>(16, 0u));
    // A hand-built image whose pixels do not cover its size draws nothing rather than read
    // past them.
    Image short_image;
    short_image.width = 4;
    short_image.height = 4;
    short_image.pixels = {0xFF000001u, 0xFF000002u};
    clip_all(fb3).draw_region(fb3, short_image, 0, 0, 4, 4, 0, 0, 0, 20);
    EXPECT_EQ(fb3.pixels, std::vector<Pixel>(16, 0u));
}

TEST(MidpDraw, ScaleFourAndOneSampling) {
    // An HD region of 8 x 8 into a scale-1 framebuffer covers 2 x 2, sampling every 4th pixel.
    const Image hd = tagged_image(8, 8, 4);
    Framebuffer fb = small_fb(4, 4, 1);
    clip_all(fb).draw_region(fb, hd, 0, 0, 8, 8, 0, 1, 1, 20);
    EXPECT_EQ(fb.pixels[1 * 4 + 1], tag(0, 0));
    EXPECT_EQ(fb.pixels[1 * 4 + 2], tag(4, 0));
    EXPECT_EQ(fb.pixels[2 * 4 + 1], tag(0, 4));
    EXPECT_EQ(fb.pixels[2 * 4 + 2], tag(4, 4));
    EXPECT_EQ(fb.pixels[3 * 4 + 3], 0u);
    // An HD region under 4 pixels vanishes at scale 1.
    Framebuffer fb2 = small_fb(4, 4, 1);
    clip_all(fb2).draw_region(fb2, hd, 0, 0, 3, 8, 0, 0, 0, 20);
    EXPECT_EQ(fb2.pixels, std::vector<Pixel>(16, 0u));
    // A phone region of 2 x 2 into a scale-4 framebuffer covers 8 x 8 in 4 x 4 blocks,
    // at the destination position times 4.
    const Image phone = tagged_image(2, 2, 1);
    Framebuffer fb3 = small_fb(12, 12, 4);
    clip_all(fb3).draw_region(fb3, phone, 0, 0, 2, 2, 0, 1, 0, 20);
    for (std::uint32_t y = 0; y < 12; ++y)
        for (std::uint32_t x = 0; x < 12; ++x) {
            const Pixel want = (x >= 4 && y < 8) ? tag((x - 4) / 4, y / 4) : 0u;
            EXPECT_EQ(fb3.pixels[y * 12 + x], want) << x << "," << y;
        }
    // HD into HD and scale 0 treated as 1.
    Image zero = tagged_image(3, 3, 0);
    Framebuffer fb4 = small_fb(3, 3, 1);
    clip_all(fb4).draw_region(fb4, zero, 0, 0, 3, 3, 0, 0, 0, 20);
    EXPECT_EQ(fb4.pixels[8], tag(2, 2));
}

// Every path of the fast drawing must match the per-pixel rules: random regions, transforms,
// anchors, scales, clips and positions, including regions reaching outside the image.
TEST(MidpDraw, MatchesPerPixelReferenceOnRandomDraws) {
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::uint32_t scales[][2] = {{1, 1}, {4, 4}, {4, 1}, {1, 4}, {3, 2}, {2, 3}, {1, 1}, {4, 4}, {5, 1}};
    for (int round = 0; round < 3000; ++round) {
        const auto [k, m] = std::pair{scales[round % 9][0], scales[round % 9][1]};
        std::vector<Pixel> px;
        const auto iw = static_cast<std::uint32_t>(pick(1, 12)), ih = static_cast<std::uint32_t>(pick(1, 12));
        for (std::uint32_t i = 0; i < iw * ih; ++i) px.push_back(pick(0, 4) == 0 ? 0x00FFFFFFu : 0xFF000000u | (i + 1));
        Image img = *Image::from_argb(iw, ih, px);
        img.scale = k;
        Framebuffer a = small_fb(static_cast<std::uint32_t>(pick(1, 30)), static_cast<std::uint32_t>(pick(1, 30)), m);
        a.clear(0xFF0000FFu);
        Framebuffer b = a;
        Graphics g;
        g.clip_x = pick(-5, 10);
        g.clip_y = pick(-5, 10);
        g.clip_w = pick(-2, 35);
        g.clip_h = pick(-2, 35);
        g.translate_x = pick(-3, 3);
        g.translate_y = pick(-3, 3);
        const int xs = pick(-3, 12), ys = pick(-3, 12), w = pick(-1, 14), h = pick(-1, 14);
        const int t = pick(0, 9), xd = pick(-8, 20), yd = pick(-8, 20);
        const int anchor = pick(0, 127);
        g.draw_region(a, img, xs, ys, w, h, t, xd, yd, anchor);
        reference_draw_region(g, b, img, xs, ys, w, h, t, xd, yd, anchor);
        ASSERT_EQ(a.pixels, b.pixels) << "round " << round << " k=" << k << " m=" << m << " t=" << t << " src=("
                                      << xs << "," << ys << " " << w << "x" << h << ") dest=(" << xd << "," << yd
                                      << ") anchor=" << anchor;
    }
}

// The inner copy of every drawing routine, forwards and backwards, against a plain reading of
// its rule on every code path: runs shorter and longer than a vector, pixels with alpha 0, 1
// and 255, and nothing written outside the run.
TEST(MidpDraw, OpaqueRunsOnEveryCodePath) {
    std::mt19937 rng(77);
    for (const CodePath path : testing_support::code_paths_here()) {
        const testing_support::CodePathLimit limit(path);
        for (std::size_t n = 0; n <= 70; ++n) {
            for (const bool reversed : {false, true}) {
                std::vector<Pixel> src(n + 32), dst(n + 32), want;
                for (auto& p : src) {
                    const unsigned kind = rng() % 4;
                    p = (rng() & 0x00FFFFFFu) | (kind == 0 ? 0u : kind == 1 ? 0x01000000u : 0xFF000000u);
                }
                for (auto& p : dst) p = rng();
                want = dst;
                // The run starts 16 pixels in, so that reading backwards stays inside src.
                const Pixel* from = reversed ? src.data() + 16 + n - 1 : src.data() + 16;
                for (std::size_t j = 0; j < n; ++j) {
                    const Pixel p = reversed ? from[-static_cast<std::ptrdiff_t>(j)] : from[j];
                    if (p >> 24) want[8 + j] = p;
                }
                if (reversed) copy_opaque_reversed(dst.data() + 8, from, n);
                else copy_opaque(dst.data() + 8, from, n);
                ASSERT_EQ(dst, want) << code_path_name(path) << " n=" << n << (reversed ? " reversed" : "");
            }
        }
    }
}

TEST(MidpDraw, ExtremeCoordinatesDoNotOverflow) {
    const Image img = tagged_image(4, 4);
    Framebuffer fb = small_fb(8, 8, 4);
    Graphics g = Graphics::unlimited();
    g.translate_x = INT32_MAX;
    g.draw_region(fb, img, 0, 0, INT32_MAX, INT32_MAX, 5, INT32_MAX, INT32_MIN, 1 | 2);
    g.fill_rect(fb, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_EQ(fb.pixels, std::vector<Pixel>(64, 0u));
    // A huge region starting inside the image draws just the image's visible part.
    Framebuffer fb2 = small_fb(8, 8, 1);
    Graphics::for_framebuffer(fb2).draw_region(fb2, img, 0, 0, INT32_MAX, INT32_MAX, 0, 0, 0, 20);
    EXPECT_EQ(fb2.pixels[3 * 8 + 3], tag(3, 3));
    EXPECT_EQ(fb2.pixels[4 * 8 + 4], 0u);
}

TEST(MidpFill, RectanglesAlphaAndScale) {
    Framebuffer fb = small_fb(8, 8, 2);
    Graphics g = clip_all(fb);
    g.color = 0x00FFFFFFu;
    g.fill_rect(fb, 0, 0, 4, 4);
    EXPECT_EQ(fb.pixels, std::vector<Pixel>(64, 0u));  // alpha 0 changes nothing
    g.color = 0x80102030u;
    g.translate_x = 1;
    g.clip_y = 1;
    g.fill_rect(fb, 0, -1, 2, 2);  // game x 1..2, y -1..0 -> fb x 2..5, rows 1 (clip) ..1
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
            const Pixel want = (y == 1 && x >= 2 && x < 6) ? 0x80102030u : 0u;
            EXPECT_EQ(fb.pixels[y * 8 + x], want) << x << "," << y;
        }
    g.fill_rect(fb, 0, 0, 0, 5);
    g.fill_rect(fb, 0, 0, 5, -1);
    EXPECT_EQ(fb.pixels[2 * 8 + 2], 0u);
}

TEST(MidpSprite, FramePlacementFlipsAndClipping) {
    // A frame of 10 x 20 at anchor offset (-5, -10), drawn at (100, 100).
    const Image sheet = tagged_image(16, 24);
    FrameGeometry f;
    f.anchor_x = -5;
    f.anchor_y = -10;
    f.src_x = 2;
    f.src_y = 3;
    f.width = 10;
    f.height = 20;
    for (int transform : {0, 2, 1, 3}) {
        SCOPED_TRACE("transform " + std::to_string(transform));
        Framebuffer fb = Framebuffer::game();
        draw_sprite_frame(Graphics::for_framebuffer(fb), fb, sheet, f, 100, 100, transform);
        std::uint32_t count = 0;
        for (std::uint32_t y = 0; y < 320; ++y)
            for (std::uint32_t x = 0; x < 240; ++x)
                if (fb.pixels[y * 240 + x]) {
                    EXPECT_TRUE(x >= 95 && x <= 104 && y >= 90 && y <= 109) << x << "," << y;
                    ++count;
                }
        EXPECT_EQ(count, 200u);
        const Pixel corner = fb.pixels[90 * 240 + 95];
        const std::uint32_t sx = (transform & 2) ? 11 : 2, sy = (transform & 1) ? 22 : 3;
        EXPECT_EQ(corner, tag(sx, sy));
    }
    // A frame reaching past the sheet shows only the part inside it, at the place the whole
    // frame would put it, for plain and mirrored draws alike.
    FrameGeometry g = f;
    g.anchor_x = 0;
    g.anchor_y = 0;
    g.src_x = -3;
    g.src_y = -2;
    g.width = 5;
    g.height = 4;
    Framebuffer fb = small_fb(20, 20);
    draw_sprite_frame(Graphics::for_framebuffer(fb), fb, sheet, g, 5, 5, 0);
    EXPECT_EQ(fb.pixels[7 * 20 + 8], tag(0, 0));
    EXPECT_EQ(fb.pixels[8 * 20 + 9], tag(1, 1));
    EXPECT_EQ(fb.pixels[7 * 20 + 10], 0u);
    EXPECT_EQ(fb.pixels[6 * 20 + 8], 0u);
    EXPECT_EQ(fb.pixels[7 * 20 + 7], 0u);
    Framebuffer mirrored = small_fb(20, 20);
    draw_sprite_frame(Graphics::for_framebuffer(mirrored), mirrored, sheet, g, 5, 5, 2);
    EXPECT_EQ(mirrored.pixels[7 * 20 + 1], tag(0, 0));
    EXPECT_EQ(mirrored.pixels[7 * 20 + 0], tag(1, 0));
    EXPECT_EQ(mirrored.pixels[7 * 20 + 2], 0u);
    FrameGeometry edge;
    edge.src_x = 14;
    edge.width = 4;
    edge.height = 1;
    Framebuffer far = small_fb(20, 2);
    draw_sprite_frame(Graphics::for_framebuffer(far), far, sheet, edge, 10, 0, 2);
    EXPECT_EQ(far.pixels[8], tag(15, 0));
    EXPECT_EQ(far.pixels[9], tag(14, 0));
    EXPECT_EQ(far.pixels[6], 0u);
    EXPECT_EQ(far.pixels[7], 0u);
    // Same frame from an HD sheet (4 times the pixels) into an HD framebuffer lands at the
    // same game position, copied 1 to 1.
    const Image hd = tagged_image(64, 96, 4);
    Framebuffer big = Framebuffer::game_scaled(4);
    draw_sprite_frame(Graphics::for_framebuffer(big), big, hd, f, 100, 100, 0);
    EXPECT_EQ(big.pixels[360u * 960 + 380], tag(8, 12));
    EXPECT_EQ(big.pixels[(360u + 79) * 960 + 380 + 39], tag(8 + 39, 12 + 79));
    EXPECT_EQ(big.pixels[360u * 960 + 379], 0u);
}

TEST(MidpImage, ConstructionAndConversion) {
    auto bad = Image::from_argb(2, 2, {1, 2, 3});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "image size mismatch: 3 pixels for 2x2");
    auto good = Image::from_argb(2, 1, {1, 2});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->scale, 1u);

    const Framebuffer g = Framebuffer::game();
    EXPECT_EQ(g.width, 240u);
    EXPECT_EQ(g.height, 320u);
    EXPECT_EQ(g.scale, 1u);
    EXPECT_EQ(g.pixels, std::vector<Pixel>(240 * 320, 0u));
    const Framebuffer hd = Framebuffer::game_scaled(4);
    EXPECT_EQ(hd.width, 960u);
    EXPECT_EQ(hd.height, 1280u);
    EXPECT_EQ(hd.scale, 4u);
    EXPECT_EQ(hd.pixels.size(), 960u * 1280u);

    Framebuffer fb = Framebuffer::create(2, 1);
    fb.clear(0x11223344u);
    fb.pixels[1] = 0xA0B0C0D0u;
    EXPECT_EQ(fb.to_rgba(), (std::vector<std::uint8_t>{0x22, 0x33, 0x44, 0x11, 0xB0, 0xC0, 0xD0, 0xA0}));
}

}  // namespace
}  // namespace stormrend_oathfall_pc
