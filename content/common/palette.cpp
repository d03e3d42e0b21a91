/*
 * Holds the fixed colour table and turns palette indexes into 32-bit ARGB values, either one entry
 * as it stands or a mix of two. argb and the three-argument blend read the shared table, while the
 * four-argument blend works on whatever table the caller passes in.
 */
#include "common/palette.hpp"

#include <cmath>

namespace stormrend_oathfall_pc::demo {

const PaletteArray& palette() {
    // The rows must follow the order of Pal, because a colour is found only by its position. An
    // enum entry added without a row here would leave the end of the table zero, which is black.
    static const PaletteArray colours = {{
        {0, 0, 0},                                                                // clear
        {0, 0, 0},        {12, 11, 20},                                           // black, ink
        {22, 20, 42},     {34, 31, 64},    {50, 45, 92},    {72, 64, 124},  {100, 90, 158},
        {38, 46, 64},     {56, 68, 90},    {80, 94, 118},   {110, 124, 148}, {148, 162, 184}, {196, 206, 222},
        {150, 208, 250},  {214, 240, 255}, {255, 255, 255},
        {44, 38, 40},     {68, 60, 58},    {96, 86, 80},    {130, 118, 106}, {166, 154, 136},
        {204, 190, 158},  {230, 220, 194}, {248, 242, 226},
        {90, 58, 22},     {146, 98, 32},   {202, 150, 50},  {242, 204, 98},  {255, 238, 168},
        {88, 24, 22},     {148, 42, 30},   {204, 80, 38},   {244, 134, 54},  {255, 198, 112},
        {22, 38, 30},     {36, 62, 44},    {58, 94, 60},    {94, 130, 76},
        {18, 66, 76},     {28, 116, 124},  {58, 178, 178},  {140, 228, 218},
        {65, 36, 22},     {149, 88, 60},   {192, 132, 92},
        {116, 22, 40},    {176, 42, 62},
    }};
    return colours;
}

std::uint32_t argb(std::uint8_t index) {
    // Clear comes out with alpha 0, which keeps it distinct from kBlack: same RGB, but 0xFF000000.
    if (index == kClear || index >= kPaletteSize) return 0;
    const Rgb c = palette()[index];
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

std::uint32_t blend(std::uint8_t a, std::uint8_t b, float t) { return blend(palette(), a, b, t); }

std::uint32_t blend(const PaletteArray& pal, std::uint8_t a, std::uint8_t b, float t) {
    // An index past the end falls back to entry 0, which is mixed here as an opaque colour, not as
    // transparency.
    const Rgb ca = pal[a < kPaletteSize ? a : 0];
    const Rgb cb = pal[b < kPaletteSize ? b : 0];
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint32_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return 0xFF000000u | (mix(ca.r, cb.r) << 16) | (mix(ca.g, cb.g) << 8) | mix(ca.b, cb.b);
}

}  // namespace stormrend_oathfall_pc::demo
