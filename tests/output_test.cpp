// How a drawn frame is shown in a client area: the size and filter chosen, centring, and the
// picture scaled straight into a surface's rows.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "raster/output.hpp"
#include "raster/scale.hpp"
#include "shell/key_bindings.hpp"

using namespace stormrend_oathfall_pc;

namespace {

Framebuffer patterned(std::uint32_t w, std::uint32_t h, std::uint32_t scale = 1) {
    Framebuffer fb = Framebuffer::create(w, h);
    fb.scale = scale;
    for (std::uint32_t i = 0; i < fb.pixels.size(); ++i) fb.pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
    return fb;
}

}  // namespace

TEST(OutputScaling, ScaleChoiceAndCentring) {
    const Framebuffer frame = patterned(240, 320);

    // Whole factors of a standard frame: nearest neighbour.
    auto at3 = scale_for_client(frame, {720, 960});
    ASSERT_TRUE(at3);
    EXPECT_EQ(at3->pixels, scale_nearest(frame, 3)->pixels);
    auto wide = scale_for_client(frame, {1000, 640});  // height limits: f = 2
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 480u);
    EXPECT_EQ(wide->pixels, scale_nearest(frame, 2)->pixels);

    // Fractional: bilinear to the rounded size. 1920x1080 gives f = 3.375, 810x1080.
    auto full = scale_for_client(frame, {1920, 1080});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width, 810u);
    EXPECT_EQ(full->height, 1080u);
    EXPECT_EQ(full->pixels, scale_bilinear(frame, 810, 1080).pixels);

    // HD frames are always filtered, even at whole factors.
    const Framebuffer hd = patterned(960, 1280, 4);
    auto hd1 = scale_for_client(hd, {960, 1280});
    ASSERT_TRUE(hd1);
    EXPECT_EQ(hd1->pixels, scale_bilinear(hd, 960, 1280).pixels);
    auto hd_small = scale_for_client(hd, {240, 320});
    ASSERT_TRUE(hd_small);
    EXPECT_EQ(hd_small->pixels, scale_bilinear(hd, 240, 320).pixels);

    // Smaller than the frame: f below 1 filters down; tiny windows still get a pixel.
    auto half = scale_for_client(frame, {120, 400});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, 120u);
    EXPECT_EQ(half->height, 160u);
    auto tiny = scale_for_client(frame, {1, 1});
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->width, 1u);
    EXPECT_EQ(tiny->height, 1u);
    EXPECT_FALSE(scale_for_client(frame, {0, 1080}));
    EXPECT_FALSE(scale_for_client(frame, {1920, 0}));

    // Centring: 555 black columns each side of the 810 wide image.
    std::vector<std::uint32_t> buffer(1920u * 1080u, 0xFFFFFFFFu);
    blit_centred(*full, buffer, {1920, 1080});
    for (std::uint32_t y : {0u, 539u, 1079u}) {
        for (std::uint32_t x : {0u, 554u, 1365u, 1919u}) EXPECT_EQ(buffer[y * 1920 + x], 0u) << x << "," << y;
        for (std::uint32_t x : {555u, 960u, 1364u}) {
            EXPECT_EQ(buffer[y * 1920 + x], full->pixels[y * 810 + (x - 555)] & 0x00FFFFFFu) << x << "," << y;
        }
    }
    // An image larger than the client area is cut off at the right and bottom.
    std::vector<std::uint32_t> small(100u * 50u, 0xFFFFFFFFu);
    blit_centred(frame, small, {100, 50});
    for (std::uint32_t y = 0; y < 50; ++y) {
        for (std::uint32_t x = 0; x < 100; ++x) {
            ASSERT_EQ(small[y * 100 + x], frame.pixels[y * 240 + x] & 0x00FFFFFFu);
        }
    }
}

TEST(OutputScaling, PresentingScalesStraightIntoTheSurface) {
    // What a redraw puts in the surface is what scaling and then centring would give, for
    // every way of scaling; the bars are cleared over whatever the surface held before.
    const Framebuffer phone = patterned(240, 320), hd = patterned(960, 1280, 4);
    struct Case {
        const Framebuffer* frame;
        PixelSize client;
    };
    const Case cases[] = {{&phone, {720, 960}},  {&phone, {1000, 640}}, {&phone, {1920, 1080}}, {&phone, {121, 97}},
                          {&phone, {1, 1}},      {&hd, {960, 1280}},    {&hd, {1440, 1920}},    {&hd, {1024, 768}},
                          {&hd, {333, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame->width) + " in " + std::to_string(c.client.width) + "x" +
                     std::to_string(c.client.height));
        const std::size_t n = std::size_t{c.client.width} * c.client.height;
        std::vector<std::uint32_t> expected(n, 0xFFFFFFFFu), got(n, 0x12345678u);
        const auto scaled = scale_for_client(*c.frame, c.client);
        ASSERT_TRUE(scaled);
        blit_centred(*scaled, expected, c.client);
        present_centred(*c.frame, got, c.client);
        ASSERT_EQ(got, expected);
    }
    // An empty client area shows nothing and touches nothing.
    std::vector<std::uint32_t> untouched(4, 7u);
    present_centred(phone, untouched, {0, 4});
    EXPECT_EQ(untouched, std::vector<std::uint32_t>(4, 7u));
}

TEST(OutputScaling, EachFilterChoice) {
    // Each choice against the window's own rule, at a whole factor and a fractional one.
    const Framebuffer frame = patterned(240, 320);
    struct Case {
        OutputFilter filter;
        PixelSize client;
        ScaledSize size;
    };
    for (const auto& c : std::vector<Case>{
             {OutputFilter::Auto, {720, 960}, {720, 960, 3, false}},
             {OutputFilter::Bilinear, {720, 960}, {720, 960, 0, false}},
             {OutputFilter::Nearest, {720, 960}, {720, 960, 3, true}},
             {OutputFilter::Auto, {1920, 1080}, {810, 1080, 0, false}},
             {OutputFilter::Nearest, {1920, 1080}, {810, 1080, 0, true}},
         }) {
        const auto size = scaled_size(frame, c.client, c.filter);
        ASSERT_TRUE(size);
        EXPECT_EQ(std::tie(size->width, size->height, size->whole, size->sharp),
                  std::tie(c.size.width, c.size.height, c.size.whole, c.size.sharp))
            << filter_name(c.filter) << " " << c.client.width;
    }
    // Bilinear at a whole factor really filters; nearest at a fractional one copies source pixels.
    const auto smooth = scale_for_client(frame, {720, 960}, OutputFilter::Bilinear);
    const auto sharp = scale_for_client(frame, {720, 960}, OutputFilter::Auto);
    ASSERT_TRUE(smooth && sharp);
    EXPECT_NE(smooth->pixels, sharp->pixels);
    const auto fractional = scale_for_client(frame, {1920, 1080}, OutputFilter::Nearest);
    ASSERT_TRUE(fractional);
    for (std::uint32_t y : {0u, 539u, 1079u}) {
        for (std::uint32_t x : {0u, 404u, 809u}) {
            const std::uint32_t sx = (2 * x + 1) * 240 / (2 * 810), sy = (2 * y + 1) * 320 / (2 * 1080);
            EXPECT_EQ(fractional->pixels[std::size_t{y} * 810 + x], frame.pixels[std::size_t{sy} * 240 + sx]) << x << "," << y;
        }
    }
    // The window shows the chosen filter's picture.
    std::vector<std::uint32_t> buffer(720 * 960);
    present_centred(frame, buffer, {720, 960}, OutputFilter::Bilinear);
    for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], smooth->pixels[i] & 0x00FFFFFFu) << i;
}
