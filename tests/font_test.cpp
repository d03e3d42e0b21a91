/*
 * Checks how a bitmap font becomes a glyph table, is measured and is drawn, and that fonts from
 * the builder survive the trip through the readers. Lookup and width tests hand
 * Font::from_sprite_set bare frames without an image, which is enough for them. The drawing and
 * builder tests start from glyph rows, let build_font make a definition and a PNG sheet, and read
 * both back into a Font. Drawing is judged by listing the inked pixels of a framebuffer, so
 * one-pixel glyphs show exactly where the pen went.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/font.hpp"
#include "font_builder.hpp"

namespace stormrend_oathfall_pc {
namespace {

using authoring::build_font;
using authoring::BuiltFont;
using authoring::FontBuildOptions;
using authoring::FontMetrics;
using authoring::glyph_from_rows;
using authoring::GlyphSource;

constexpr std::uint32_t kInk = 0xFFFF0000u;

// Definition and sheet back through the real readers, as the game gets them from a pack.
Font load_built(const BuiltFont& built) {
    auto def = parse_sprite_def(built.definition);
    EXPECT_TRUE(def) << def.error();
    auto image = image_from_png(built.sheet_png);
    EXPECT_TRUE(image) << image.error();
    return Font::from_sprite_set(SpriteSet{def->frames, std::make_shared<const Image>(std::move(*image))});
}

// Frame as it stands after loading: code in aux_x, advance in aux_w. aux_h is a font metric whose
// meaning depends on the frame's index: height in frame 0, baseline in 1, default advance in 2.
Frame code_frame(std::int32_t code, std::int32_t advance, std::int32_t metric = 0) {
    Frame f;
    f.aux_x = code;
    f.aux_w = advance;
    f.aux_h = metric;
    return f;
}

// In delta form aux_x still holds the drawing offset, and the code is a running sum of anchor_x *
// 256 + (anchor_y & 255). Loading moves the sum into aux_x and the offsets into the anchors. The
// marker is 255 in aux_h of frame 3.
TEST(FontCodes, DeltaFormIsConvertedOnlyWithTheMarker) {
    std::vector<Frame> frames(5);
    const std::int32_t anchors[5][2] = {{0, 65}, {0, 1}, {0, 1}, {1, 0}, {0, 300}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].anchor_x = anchors[i][0];
        frames[i].anchor_y = anchors[i][1];
        frames[i].aux_x = static_cast<std::int32_t>(i) - 2;  // the real drawing offsets
        frames[i].aux_y = static_cast<std::int32_t>(i) * 3;
        frames[i].aux_w = 7;
    }
    frames[3].aux_h = 255;
    const Font font = Font::from_sprite_set(SpriteSet{frames, nullptr});
    // The fourth frame adds 256 for 323, the fifth 300 & 255 = 44 for 367: the low part is a byte,
    // and what exceeds it is dropped, not carried.
    const std::int32_t codes[5] = {65, 66, 67, 67 + 256, 67 + 256 + (300 & 255)};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const Frame& f = font.sprites.frames[i];
        EXPECT_EQ(f.aux_x, codes[i]);
        EXPECT_EQ(f.anchor_x, static_cast<std::int32_t>(i) - 2);
        EXPECT_EQ(f.anchor_y, static_cast<std::int32_t>(i) * 3);
        EXPECT_EQ(f.aux_y, static_cast<std::int32_t>(i) * 3);
        EXPECT_EQ(font.glyph(static_cast<std::uint32_t>(codes[i])), &f);
    }

    // Without the marker, or with too few frames to carry it, the frames stay as they are.
    auto unmarked = frames;
    unmarked[3].aux_h = 254;
    EXPECT_EQ(Font::from_sprite_set(SpriteSet{unmarked, nullptr}).sprites.frames, unmarked);
    std::vector<Frame> three(frames.begin(), frames.begin() + 3);
    three[2].aux_h = 255;
    EXPECT_EQ(Font::from_sprite_set(SpriteSet{three, nullptr}).sprites.frames, three);
}

// The table must be sorted by code for this. Of the three frames with code 20, at indexes 1 to 3,
// the last wins.
TEST(FontCodes, BinarySearchFindsTheLastOfEqualCodes) {
    const std::vector<Frame> frames = {code_frame(10, 1), code_frame(20, 2), code_frame(20, 3), code_frame(20, 4),
                                       code_frame(30, 5), code_frame(40, 6)};
    const Font font = Font::from_sprite_set(SpriteSet{frames, nullptr});
    ASSERT_NE(font.glyph(20), nullptr);
    EXPECT_EQ(font.glyph(20), &font.sprites.frames[3]);
    for (std::uint32_t code : {10u, 30u, 40u}) {
        ASSERT_NE(font.glyph(code), nullptr) << code;
        EXPECT_EQ(static_cast<std::uint32_t>(font.glyph(code)->aux_x), code);
    }
    // Gaps, both ends and the largest value. The last would be -1 as a signed code and must still
    // find nothing.
    for (std::uint32_t code : {0u, 15u, 35u, 41u, 0xFFFFFFFFu}) EXPECT_EQ(font.glyph(code), nullptr) << code;

    const Font empty = Font::from_sprite_set(SpriteSet{});
    EXPECT_EQ(empty.glyph(0), nullptr);
    // With no frame 2 there is no default advance, so unknown characters count 0.
    EXPECT_EQ(empty.width("abc"), 0);
}

TEST(FontMeasure, AdvancesAndDefaultAdvance) {
    std::vector<Frame> frames = {code_frame('A', 5, 12), code_frame('B', 6, 9), code_frame('C', 7, 4)};
    const Font font = Font::from_sprite_set(SpriteSet{frames, nullptr});
    EXPECT_EQ(font.width("xyz"), 12);  // three characters without glyphs, 4 each
    EXPECT_EQ(font.width("ABC"), 18);
    EXPECT_EQ(font.width("A\nB"), 15);  // a line break is just a character without a glyph
    EXPECT_EQ(font.width(""), 0);
    // Dropping the third frame takes the default advance with it, since that lives in its aux_h;
    // known glyphs keep theirs.
    frames.pop_back();
    const Font two = Font::from_sprite_set(SpriteSet{frames, nullptr});
    EXPECT_EQ(two.width("xyz"), 0);
    EXPECT_EQ(two.width("AB"), 11);
}

TEST(FontMeasure, Utf8DecodingCoversAllPlanesAndRepairsBadBytes) {
    EXPECT_EQ(utf8_code_points("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<std::uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
    // A stray byte and a sequence cut off by the end each become one U+FFFD, and decoding goes on
    // with the next character.
    EXPECT_EQ(utf8_code_points("a\xFF" "b\xE2\x82"), (std::vector<std::uint32_t>{'a', 0xFFFD, 'b', 0xFFFD}));
    EXPECT_TRUE(utf8_code_points("").empty());
}

// Pixels of the framebuffer that hold ink, as (x, y) pairs in reading order.
std::vector<std::pair<int, int>> inked(const Framebuffer& fb) {
    std::vector<std::pair<int, int>> out;
    for (std::uint32_t y = 0; y < fb.height; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            if (fb.pixels[y * fb.width + x] != 0) out.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return out;
}

// 1x1 glyphs so that every drawn glyph is one pixel at pen + offset.
BuiltFont dot_font(bool deltas) {
    std::vector<GlyphSource> glyphs;
    // B is handed over before A, while glyph lookup needs ascending codes, so the table has to be
    // sorted on the way.
    glyphs.push_back(glyph_from_rows('B', {"#"}, kInk, 11));
    glyphs.push_back(glyph_from_rows('A', {"#"}, kInk, 10));
    GlyphSource smile = glyph_from_rows(0x1F600, {"#"}, kInk, 10);
    smile.offset_x = 2;
    smile.offset_y = 3;
    glyphs.push_back(smile);
    glyphs.push_back(glyph_from_rows(' ', {}, kInk, 4));
    FontBuildOptions options;
    options.code_deltas = deltas;
    if (!deltas) {
        // The plain form holds 16-bit codes only; keep the two letters.
        glyphs.pop_back();
        // The space went with pop_back(); index 2 is now the last glyph, the one beyond 16 bits.
        glyphs.erase(glyphs.begin() + 2);
    }
    return build_font(glyphs, FontMetrics{12, 9, 5}, options);
}

struct AnchorCase {
    const char* name;
    std::string text;
    std::int32_t anchor;
    std::vector<std::pair<int, int>> pixels;
};

// With the pen at (200, 100) and metrics 12, 9 and 5, right alignment subtracts the width, 200 -
// 30 = 170; centring subtracts half, 31 / 2 = 15, giving 185, and beats right when both are set.
// Bottom gives 100 - 12 = 88, baseline 100 - 9 = 91. A glyph's offset moves its pixel but not the
// pen, so after the glyph at 210 + 2 the next A is at 220.
TEST(FontDraw, AnchorsPlaceThePen) {
    const Font font = load_built(dot_font(true));
    ASSERT_EQ(font.width("AAA"), 30);
    ASSERT_EQ(font.width("AAB"), 31);
    const std::vector<AnchorCase> cases = {
        {"top left", "AB", kAnchorTop | kAnchorLeft, {{200, 100}, {210, 100}}},
        {"right", "AAA", kAnchorRight, {{170, 100}, {180, 100}, {190, 100}}},
        {"centre rounds half the width down", "AAB", kAnchorHCenter, {{185, 100}, {195, 100}, {205, 100}}},
        {"right and centre centre", "AAB", kAnchorHCenter | kAnchorRight, {{185, 100}, {195, 100}, {205, 100}}},
        {"bottom", "A", kAnchorBottom, {{200, 88}}},
        {"baseline", "A", kAnchorBaseline, {{200, 91}}},
        {"baseline wins over bottom", "A", kAnchorBaseline | kAnchorBottom, {{200, 91}}},
        {"glyph offset and characters beyond the BMP", "A\xF0\x9F\x98\x80" "A", 0, {{200, 100}, {220, 100}, {212, 103}}},
        {"missing glyph advances by the default", "AxA", 0, {{200, 100}, {215, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Framebuffer fb = Framebuffer::game();
        font.draw(Graphics::for_framebuffer(fb), fb, c.text, 200, 100, c.anchor);
        auto expected = c.pixels;
        // inked() reports row by row, so the expected pixels are ordered by y, then x.
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
        EXPECT_EQ(inked(fb), expected);
    }
}

// Baseline needs frame 1, so here it moves nothing, yet it still overrides bottom: both together
// stay at 50, while bottom alone gives 50 - 6 = 44.
TEST(FontDraw, VerticalAnchorsNeedTheirMetricFrames) {
    // A font of one 1x1 glyph whose frame 0 says height 6.
    const auto built = build_font({glyph_from_rows('A', {"#"}, kInk, 3)}, FontMetrics{6, 4, 2});
    auto def = parse_sprite_def(built.definition);
    ASSERT_TRUE(def);
    // The builder pads to three frames for the metrics; keep only the glyph to get a one-frame font.
    auto frames = def->frames;
    ASSERT_EQ(frames.size(), 3u);
    Frame only = frames[2];
    // The height is read from frame 0, which this glyph is about to become.
    only.aux_h = frames[0].aux_h;
    auto image = image_from_png(built.sheet_png);
    ASSERT_TRUE(image);
    const Font one = Font::from_sprite_set(SpriteSet{{only}, std::make_shared<const Image>(std::move(*image))});
    for (auto [anchor, y] : std::vector<std::pair<std::int32_t, int>>{
             {kAnchorBaseline | kAnchorBottom, 50}, {kAnchorBaseline, 50}, {kAnchorBottom, 44}, {0, 50}}) {
        SCOPED_TRACE(anchor);
        Framebuffer fb = Framebuffer::game();
        one.draw(Graphics::for_framebuffer(fb), fb, "A", 20, 50, anchor);
        EXPECT_EQ(inked(fb), (std::vector<std::pair<int, int>>{{20, y}}));
    }
}

TEST(FontBuilder, PlainAndDeltaFormsLoadToTheSameTable) {
    const Font plain = load_built(dot_font(false));
    const Font delta = load_built(dot_font(true));
    for (std::uint32_t code : {static_cast<std::uint32_t>('A'), static_cast<std::uint32_t>('B')}) {
        ASSERT_NE(plain.glyph(code), nullptr);
        ASSERT_NE(delta.glyph(code), nullptr);
        EXPECT_EQ(plain.advance(code), delta.advance(code));
    }
    ASSERT_NE(delta.glyph(0x1F600), nullptr);
    EXPECT_EQ(delta.glyph(0x1F600)->anchor_x, 2);
    EXPECT_EQ(delta.glyph(0x1F600)->anchor_y, 3);
    EXPECT_EQ(delta.glyph(0xF600), nullptr);  // the full scalar value, not its low 16 bits
    EXPECT_EQ(delta.advance(' '), 4);
    EXPECT_EQ(delta.advance('z'), 5);
    EXPECT_EQ(plain.advance('z'), 5);
    // Codes the plain form's 16-bit field cannot hold are refused rather than cut.
    EXPECT_THROW(build_font({glyph_from_rows(40000, {"#"}, kInk)}, FontMetrics{}), std::invalid_argument);
}

TEST(FontBuilder, SheetHoldsEveryGlyphBitmapAndAnHdCopy) {
    std::vector<GlyphSource> glyphs;
    for (std::uint32_t c = 'a'; c <= 'z'; ++c) {
        // The code goes into the colour, so a glyph cut from another's place on the sheet is
        // caught by its pixels. The middle row's length varies from 1 to 3.
        glyphs.push_back(glyph_from_rows(c, {"#.#", std::string(c % 3 + 1, '#'), ".#"}, 0xFF000000u | c, 4));
    }
    FontBuildOptions options;
    // 26 glyphs of width 3 need 78 pixels, so a sheet of 16 has to be packed in several rows.
    options.sheet_width = 16;
    const BuiltFont built = build_font(glyphs, FontMetrics{3, 2, 4}, options);
    const Font font = load_built(built);
    const SharedImage& sheet = font.sprites.image;
    ASSERT_TRUE(sheet);
    EXPECT_LE(sheet->width, 16u);
    for (const auto& g : glyphs) {
        const Frame* f = font.glyph(g.code);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->width, static_cast<std::int32_t>(g.width));
        for (std::uint32_t y = 0; y < g.height; ++y) {
            for (std::uint32_t x = 0; x < g.width; ++x) {
                const auto sx = static_cast<std::uint32_t>(f->src_x) + x, sy = static_cast<std::uint32_t>(f->src_y) + y;
                const Pixel got = sheet->pixels[sy * sheet->width + sx];
                const Pixel want = g.pixels[y * g.width + x];
                // Where alpha is 0 the colour underneath is not compared.
                EXPECT_EQ(got >> 24 != 0 ? got : 0u, want) << "glyph " << g.code << " at " << x << "," << y;
            }
        }
    }
    auto hd = image_from_png(built.hd_sheet_png());
    ASSERT_TRUE(hd);
    EXPECT_EQ(hd->width, 4 * sheet->width);
    EXPECT_EQ(hd->height, 4 * sheet->height);
    // HD pixel (9, 7) lies in the 4 x 4 block that repeats sheet pixel (2, 1).
    EXPECT_EQ(hd->pixels[(4 * 1 + 3) * hd->width + 4 * 2 + 1], sheet->pixels[1 * sheet->width + 2]);
}

}  // namespace
}  // namespace stormrend_oathfall_pc
