// The heads-up display: frame and weapon icon, bars, orb counter and the bottom strip.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "anim_writer.hpp"
#include "code_font.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"
#include "world/hud.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;
namespace ts = stormrend_oathfall_pc::testing_support;

namespace {

// The colour draw() clears to before the HUD is drawn; finding it at a pixel shows that the HUD
// wrote nothing there.
constexpr Pixel kUntouched = 0xFF123456u;
constexpr Pixel kFrameInk = 0xFF00FF00u;
constexpr Pixel kOutline = 0xFF424242u;
constexpr Pixel kBlack = 0xFF000000u;
// The top byte of both fills is zero, unlike the other colours here, and the tests compare whole
// Pixel values, so it has to match too.
constexpr Pixel kHealthFill = 0x0048FF00u;
constexpr Pixel kMagicFill = 0x000196FFu;
constexpr Pixel kWhite = 0xFFFFFFFFu;
// Icon frames 5 to 8 take the colours of columns 8, 12, 16 and 20 of the sheet.
constexpr Pixel kIconInk[4] = {0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFFFF00FFu};

// RP1 with the HUD's animation set (1025) and `sprite_frames` frames of its sprite set (1036).
// Action 4 shows frame 0 (an 8 x 8 green block) at (2, 1) with its anchor (1, 2); actions 0 to 3
// show icon frame 5 at (100, 100), which a correct HUD never draws.
void write_hud_art(const ts::TempDir& dir, std::size_t sprite_frames) {
    aw::AnimSetSource src;
    src.durations = {40};
    // Table 0 places frame 0 at (2, 1) and table 1 places frame 5 at (100, 100). Below, action 4
    // uses table 0 and the other four use table 1, so drawing the wrong action leaves a mark at
    // (100, 100).
    src.tables = {{{{0, 2, 1, 0}}, {}}, {{{5, 100, 100, 0}}, {}}};
    for (std::uint32_t a = 0; a < 5; ++a) src.actions.push_back({{{a == 4 ? 0u : 1u, 0, 0, 0, 0, 0}}, 1});
    std::vector<std::uint32_t> sheet(32 * 8, 0);
    for (std::uint32_t y = 0; y < 8; ++y) {
        // Columns 8 to 23 hold four icon colours, four columns each: x = 21 gives (21 - 8) / 4 =
        // 3. Columns 24 to 31 stay zero.
        for (std::uint32_t x = 0; x < 24; ++x) sheet[y * 32 + x] = x < 8 ? kFrameInk : kIconInk[(x - 8) / 4];
    }
    std::vector<Frame> frames;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(sprite_frames); ++i) {
        // The anchor is added to the position, so frame 0 lands at (2 + 1, 1 + 2) = (3, 3). Icon
        // frame 8 is cut from column 8 + 4 * 3 = 20.
        frames.push_back(i < 5 ? ts::frame(1, 2, 0, 0, 8, 8) : ts::frame(0, 0, 8 + 4 * (i - 5), 0, 4, 4));
    }
    // Set 1025 goes at index 1 and set 1036 at index 12; the sheet follows at 13, and the
    // remaining chunks stay empty.
    std::vector<aw::PackChunk> chunks(14);
    chunks[1] = {aw::write_anim_set(src)};
    chunks[12] = {aw::write_sprite_def(13, frames), 0xFE};
    chunks[13] = {aw::write_png_argb(32, 8, sheet), 0xFD};
    ts::write_bytes(dir / "RP1", aw::write_pack(chunks));
}

// Fills in the two bars only; weapon, orbs and hits keep their HudValues defaults until a test
// sets them.
HudValues values(std::int32_t health, std::int32_t health_max, std::int32_t magic, std::int32_t magic_max) {
    HudValues v;
    v.health = health;
    v.health_max = health_max;
    v.magic = magic;
    v.magic_max = magic_max;
    return v;
}

struct Drawn {
    Framebuffer fb;
    // The colour of game pixel (x, y) when its whole s x s block has it, else nothing.
    std::optional<Pixel> at(std::int32_t x, std::int32_t y) const {
        // The framebuffer is s times larger each way, so at scale 4 game pixel (3, 3) starts at
        // row 12, column 12. Coordinates are not checked and must lie inside the picture.
        const std::uint32_t s = fb.scale;
        const Pixel first = fb.pixels[std::size_t(y) * s * fb.width + std::size_t(x) * s];
        for (std::uint32_t dy = 0; dy < s; ++dy) {
            for (std::uint32_t dx = 0; dx < s; ++dx) {
                // A block of mixed colours gives nothing, which equals no colour, so a shape that
                // is off by part of a game pixel fails the comparison.
                if (fb.pixels[(std::size_t(y) * s + dy) * fb.width + std::size_t(x) * s + dx] != first) return std::nullopt;
            }
        }
        return first;
    }
};

Drawn draw(Resources& resources, const HudValues& v, std::uint32_t scale) {
    // Built once and shared by all draws, since the tests call this function many times.
    static const Font font = ts::code_font();
    Drawn d{Framebuffer::game_scaled(scale)};
    d.fb.clear(kUntouched);
    draw_hud(Graphics::for_framebuffer(d.fb), d.fb, resources, font, v);
    return d;
}

}  // namespace

TEST(Hud, BarsAtEveryScale) {
    ts::TempDir dir;  // no art: the bars do not need it
    Resources resources(dir.path());
    struct Span {
        std::int32_t from, to;  // x, inclusive
        Pixel color;
    };
    // 1024 points make a bar 24 pixels long, x 42 to 65, and fractions are dropped: 42 points give
    // 0.98, so 0 pixels, and 1216 give 28.5, so 28. A magic bar with no filled pixel is white
    // throughout, while an empty health bar is black.
    struct Case {
        const char* name;
        HudValues v;
        std::vector<Span> health_rows;  // rows 14 and 15
        std::vector<Span> magic_rows;   // rows 17 and 18
        std::int32_t health_end;        // last x of the outline's rows 13 and 16
    } const cases[] = {
        {"full health, empty magic", values(1024, 1024, 0, 1024),
         {{41, 41, kUntouched}, {42, 65, kHealthFill}, {66, 66, kUntouched}},
         {{42, 65, kWhite}, {66, 66, kUntouched}}, 65},
        {"no health, magic 42 rounds to nothing", values(0, 1024, 42, 1024),
         {{42, 65, kBlack}, {66, 66, kUntouched}}, {{42, 65, kWhite}}, 65},
        {"half of each", values(512, 1024, 512, 1024),
         {{42, 53, kHealthFill}, {54, 65, kBlack}}, {{42, 53, kMagicFill}, {54, 65, kBlack}}, 65},
        {"one upgrade: 1216 is 28 pixels", values(1216, 1216, 1216, 1216),
         {{42, 69, kHealthFill}, {70, 70, kUntouched}}, {{42, 69, kMagicFill}, {70, 70, kUntouched}}, 69},
    };
    for (std::uint32_t scale : {1u, 4u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            const Drawn d = draw(resources, c.v, scale);
            for (std::int32_t row : {14, 15}) {
                for (const auto& span : c.health_rows) {
                    for (std::int32_t x = span.from; x <= span.to; ++x) EXPECT_EQ(d.at(x, row), span.color) << x << "," << row;
                }
            }
            for (std::int32_t row : {17, 18}) {
                for (const auto& span : c.magic_rows) {
                    for (std::int32_t x = span.from; x <= span.to; ++x) EXPECT_EQ(d.at(x, row), span.color) << x << "," << row;
                }
            }
            // Row 16 is shared by both bars and row 19 closes the magic bar. One end serves all
            // three rows because each case gives health and magic the same maximum; a case with
            // different maxima would need a second end.
            for (std::int32_t row : {13, 16, 19}) {
                for (std::int32_t x = 42; x <= c.health_end; ++x) EXPECT_EQ(d.at(x, row), kOutline) << x << "," << row;
                EXPECT_EQ(d.at(c.health_end + 1, row), kUntouched) << row;
                EXPECT_EQ(d.at(41, row), kUntouched) << row;
            }
            // Rows 12 and 20 lie just outside the outline.
            EXPECT_EQ(d.at(42, 12), kUntouched);
            EXPECT_EQ(d.at(42, 20), kUntouched);
        }
    }
}

TEST(Hud, BottomStripLabelsAndHitCounter) {
    ts::TempDir dir;
    Resources resources(dir.path());
    const Font font = ts::code_font();
    // One hit shows no counter, two is the first count that does, and 13 checks centring with two
    // digits.
    for (std::int32_t hits : {1, 2, 13}) {
        SCOPED_TRACE(hits);
        HudValues v = values(1024, 1024, 0, 1024);
        v.hits = hits;
        const Drawn d = draw(resources, v, 1);
        for (std::int32_t x = 0; x < 240; ++x) {
            ASSERT_EQ(d.at(x, 306), 0x0095583Cu) << x;
            ASSERT_EQ(d.at(x, 307), 0x00412416u) << x;
        }
        // The same labels drawn on their own over black.
        Framebuffer expected = Framebuffer::game();
        // Clearing to black makes the comparison below cover the strip's background as well as its
        // text.
        expected.clear(kBlack);
        const Graphics g = Graphics::for_framebuffer(expected);
        font.draw(g, expected, "Weapon", 0, 308, kAnchorLeft);
        font.draw(g, expected, "Menu", 240 - font.width("Menu"), 308, kAnchorLeft);
        if (hits >= 2) {
            const std::string counter = std::to_string(hits) + " Hits";
            font.draw(g, expected, counter, 120 - font.width(counter) / 2, 308, kAnchorLeft);
        }
        // Rows 308 to 319 in full. Indexing the raw pixels by 240 works only because this test
        // draws at scale 1.
        for (std::size_t i = 308 * 240; i < 320 * 240; ++i) {
            ASSERT_EQ(d.fb.pixels[i], expected.pixels[i]) << "x " << i % 240 << " y " << i / 240;
        }
        // "2 Hits" is 38 wide, so it starts at 101; its "2" is two rows tall.
        if (hits == 2) {
            EXPECT_EQ(d.at(100, 308), kBlack);
            EXPECT_EQ(d.at(101, 308), ts::kCodeFontInk);
        } else if (hits == 1) {
            EXPECT_EQ(d.at(101, 308), kBlack);
        }
        // Fixed points that do not depend on the expected picture: if the font drew nothing in
        // both, the comparison above would still pass.
        EXPECT_EQ(d.at(0, 308), ts::kCodeFontInk);
        EXPECT_EQ(d.at(239, 319), kBlack);
    }
}

TEST(Hud, OrbCounterIsCentredOn58) {
    ts::TempDir dir;
    Resources resources(dir.path());
    HudValues v = values(0, 0, 0, 0);
    // A negative count is printed with its sign, not clamped to zero. The text starts at 58 - 12 /
    // 2 = 52.
    v.orbs = -5;
    const Drawn d = draw(resources, v, 1);
    // "-5" is 12 wide: "-" (4 rows) at 52, "5" (5 rows) at 58.
    EXPECT_EQ(d.at(51, 24), kUntouched);
    EXPECT_EQ(d.at(52, 24), ts::kCodeFontInk);
    // The differing glyph heights show which character stands where: row 28 is blank under the "-"
    // but inked in the "5".
    EXPECT_EQ(d.at(52, 28), kUntouched);
    EXPECT_EQ(d.at(58, 28), ts::kCodeFontInk);
    EXPECT_EQ(d.at(63, 24), kUntouched);
}

TEST(Hud, FrameAndWeaponIcon) {
    ts::TempDir nine, eight;
    write_hud_art(nine, 9);
    write_hud_art(eight, 8);
    Resources with_icon_8(nine.path());
    Resources without_icon_8(eight.path());
    for (std::uint32_t scale : {1u, 4u}) {
        SCOPED_TRACE(scale);
        HudValues v = values(1024, 1024, 0, 1024);
        // The icon frame is 5 plus the weapon number, so weapon 3 needs frame 8, the last of the
        // nine.
        v.weapon = 3;
        const Drawn d = draw(with_icon_8, v, scale);
        // Frame 0 at (2, 1) with its anchor (1, 2): x 3 to 10, y 3 to 10.
        EXPECT_EQ(d.at(3, 3), kFrameInk);
        EXPECT_EQ(d.at(10, 10), kFrameInk);
        EXPECT_EQ(d.at(11, 3), kUntouched);
        EXPECT_EQ(d.at(100, 100), kUntouched) << "only action 4 is the frame";
        // Icon frame 8, 4 x 4 at (6, 17).
        EXPECT_EQ(d.at(6, 17), kIconInk[3]);
        EXPECT_EQ(d.at(9, 20), kIconInk[3]);
        EXPECT_EQ(d.at(10, 17), kUntouched);
        EXPECT_EQ(d.at(6, 21), kUntouched);

        // Both sheets contain the fourth icon's colour; only the frame count differs, so the
        // missing frame alone must keep the icon away.
        EXPECT_EQ(draw(without_icon_8, v, scale).at(6, 17), kUntouched) << "a set of 8 frames has no icon 8";
        v.weapon = 2;
        // Weapon 2 uses frame 7, the last of eight, which shows that the smaller set does load.
        EXPECT_EQ(draw(without_icon_8, v, scale).at(6, 17), kIconInk[2]);
        v.weapon = 0;
        EXPECT_EQ(draw(with_icon_8, v, scale).at(6, 17), kIconInk[0]);
        // 5 - 6 = -1 is the first index below the set; weapons -1 to -5 would still point at
        // frames 4 to 0.
        v.weapon = -6;
        EXPECT_EQ(draw(with_icon_8, v, scale).at(6, 17), kUntouched);
    }
}
