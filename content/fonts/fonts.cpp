/*
 * Renders the base alphabet in three styles, at phone and HD size, as glyph pictures with drawing
 * offsets and advances. Each public function only fills in a Style and font metrics; build then
 * takes every base glyph, enlarges its mask for both resolutions, has style_at colour it, and
 * crops the blank rows. The same style_at serves both sizes, with its distances given in units of
 * one game pixel, so outline, shadow and highlight keep their proportions.
 */
#include "fonts/fonts.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/glyphs.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

struct Style {
    int zoom = 1;                 // letter size in cells of the base alphabet
    Ramp fill = kRampBone;
    float fill_top = 1.0f;        // ramp position (0..1) at the capital line ...
    float fill_bottom = 0.3f;     // ... and at the baseline
    std::uint8_t outline = kClear;
    std::uint8_t shadow = kClear;  // one game pixel down and to the right
    std::uint8_t highlight = kClear;  // top edge of every stroke
    int spacing = 1;              // game pixels between letters
};

// Ordered-dither thresholds. They lie strictly between 0 and 1, so a fraction of 0 lights no pixel
// with the next shade, and 0.5 lights eight of sixteen.
constexpr float kBayer[4][4] = {
    {0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
    {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
    {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
    {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16},
};

// One resolution of a styled glyph. `unit` is pixels per game pixel (1 phone, 4 HD).
// Returns an index image for the phone sheet or fills `hd` for the HD sheet.
struct Styled {
    IndexedImage lo;
    ArgbImage hi;
};

// Colours one enlarged mask into whichever of lo and hi is not null. The result is larger than the
// mask by the outline on all sides and the shadow at the right and bottom, so the lookups below
// also ask for cells outside the mask, which must read as 0.
void style_at(const IndexedImage& mask, int unit, const Style& st, IndexedImage* lo, ArgbImage* hi) {
    const int o = st.outline != kClear ? unit : 0;
    const int s = st.shadow != kClear ? unit : 0;
    const int w = mask.width + 2 * o + s, h = mask.height + 2 * o + s;
    auto in_mask = [&](int x, int y) { return mask.at(x - o, y - o) != 0; };
    auto near_mask = [&](int x, int y) {
        // Round pen for the HD outline, square for the phone one.
        for (int dy = -o; dy <= o; ++dy)
            for (int dx = -o; dx <= o; ++dx) {
                // At HD, o is 4 and the limit is 20: offset (4, 2) is still inside the pen, (4, 3)
                // with 25 is not.
                if (unit > 1 && dx * dx + dy * dy > o * o + o) continue;
                if (in_mask(x + dx, y + dy)) return true;
            }
        return false;
    };
    const float cap = static_cast<float>(kCapTop * mask.height) / kCellHeight;
    const float base = static_cast<float>(kBaseline * mask.height) / kCellHeight;
    if (lo) *lo = IndexedImage(w, h);
    if (hi) *hi = ArgbImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t solid = kClear;
            bool gradient = false;
            if (in_mask(x, y)) {
                // Looking a whole unit up makes the highlight one game pixel thick at both sizes.
                if (st.highlight != kClear && !in_mask(x, y - unit)) solid = st.highlight;
                else gradient = true;
            } else if (o > 0 && near_mask(x, y)) {
                // The order of the branches is the layering: letter over outline over shadow.
                solid = st.outline;
            } else if (s > 0 && (in_mask(x - s, y - s) || (o > 0 && near_mask(x - s, y - s)))) {
                solid = st.shadow;
            }
            if (gradient) {
                // The clamp gives accents above the capital line the top shade and descenders the
                // baseline shade.
                const float v = std::clamp((static_cast<float>(y - o) + 0.5f - cap) / (base - cap), 0.0f, 1.0f);
                const float t = st.fill_top + (st.fill_bottom - st.fill_top) * v;
                const float pos = t * static_cast<float>(st.fill.count - 1);
                const int b = static_cast<int>(std::floor(pos));
                const float frac = pos - static_cast<float>(b);
                // At the body font's baseline, 0.35 on three entries gives pos 0.7: eleven of
                // sixteen phone pixels take entry 1, while HD mixes 70 percent of it. At the end
                // of the ramp, Ramp::at clamps b + 1.
                if (lo) lo->set(x, y, st.fill.at(frac > kBayer[y & 3][x & 3] ? b + 1 : b));
                if (hi) hi->set(x, y, blend(st.fill.at(b), st.fill.at(b + 1), frac));
            } else if (solid != kClear) {
                if (lo) lo->set(x, y, solid);
                if (hi) hi->set(x, y, argb(solid));
            }
        }
}

FontArt build(const Style& st, int line_height, int default_advance, bool code_delta) {
    FontArt font;
    font.line_height = line_height;
    font.baseline = kBaseline * st.zoom;
    font.default_advance = default_advance;
    font.code_delta = code_delta;
    for (const auto& g : base_glyphs()) {
        const IndexedImage lo_mask = epx(g.mask, st.zoom);
        // Enlarged from the base glyph, not from lo_mask, so the HD curves do not inherit the
        // phone picture's steps.
        const IndexedImage hi_mask = epx(g.mask, st.zoom * kHdScale);
        IndexedImage lo;
        ArgbImage hi;
        style_at(lo_mask, 1, st, &lo, nullptr);
        style_at(hi_mask, kHdScale, st, nullptr, &hi);
        // Crop to the inked rows of the phone picture; the HD picture lies inside them.
        int top = lo.height, bottom = -1;
        for (int y = 0; y < lo.height; ++y)
            for (int x = 0; x < lo.width; ++x)
                if (lo.at(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int outline = st.outline != kClear ? 1 : 0;
        GlyphArt out;
        out.code = g.code;
        // Outline and shadow are left out of the advance, so they reach into the spacing: a body
        // letter 5 wide is drawn 6 wide with its shadow and advances 6.
        out.advance = g.mask.width * st.zoom + st.spacing;
        out.offset_x = -outline;
        if (bottom < 0) {  // a space: no picture, only an advance
            out.offset_y = 0;
            font.glyphs.push_back(std::move(out));
            continue;
        }
        // Image row 0 lies one outline above the cell. A title capital on cell row 3 has ink from
        // row 6 when doubled, its outline starts at image row 7 - 1 = 6, and the offset is 5.
        out.offset_y = top - outline;
        const int rows = bottom - top + 1;
        out.art.lo = IndexedImage(lo.width, rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < lo.width; ++x) out.art.lo.set(x, y, lo.at(x, top + y));
        out.art.hi = ArgbImage(lo.width * kHdScale, rows * kHdScale);
        for (int y = 0; y < rows * kHdScale; ++y)
            for (int x = 0; x < lo.width * kHdScale; ++x) out.art.hi.set(x, y, hi.at(x, top * kHdScale + y));
        font.glyphs.push_back(std::move(out));
    }
    return font;
}

}  // namespace

FontArt body_font() {
    Style st;
    st.fill = kRampBone;
    st.fill_top = 1.0f;
    st.fill_bottom = 0.35f;
    st.shadow = kNight1;
    return build(st, 14, 4, true);
}

FontArt value_font() {
    Style st;
    st.fill = kRampGold;
    st.fill_top = 1.0f;
    st.fill_bottom = 0.45f;
    st.shadow = kBronze0;
    return build(st, 14, 4, false);
}

FontArt title_font() {
    Style st;
    st.zoom = 2;
    st.fill = kRampGold;
    st.fill_top = 0.95f;
    st.fill_bottom = 0.2f;
    st.outline = kInk;
    // The fill starts at 0.95 * 4 = 3.8 on the gold ramp, so the full kGold4 still stands out
    // above it.
    st.highlight = kGold4;
    st.spacing = 2;
    return build(st, 28, 8, true);
}

}  // namespace stormrend_oathfall_pc::demo
