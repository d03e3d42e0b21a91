// The one palette every demo sheet is drawn in: storm skies, slate, bronze, gold and ember.
// Phone sheets store exactly these entries (index 0 is the transparent one); HD sheets blend
// between neighbouring entries of a ramp, so both resolutions share one look.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace stormrend_oathfall_pc::demo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Palette indexes, grouped in ramps from dark to light.
enum Pal : std::uint8_t {
    kClear = 0,
    kBlack,
    kInk,
    kNight0, kNight1, kNight2, kNight3, kNight4,                 // indigo sky
    kStorm0, kStorm1, kStorm2, kStorm3, kStorm4, kStorm5,       // blue-grey cloud
    kBolt0, kBolt1, kBolt2,                                     // lightning
    kStone0, kStone1, kStone2, kStone3, kStone4,                // warm grey stone
    kBone0, kBone1, kBone2,                                     // parchment
    kGold0, kGold1, kGold2, kGold3, kGold4,
    kEmber0, kEmber1, kEmber2, kEmber3, kEmber4,
    kMoss0, kMoss1, kMoss2, kMoss3,
    kRune0, kRune1, kRune2, kRune3,                             // teal rune light
    kBronze0, kBronze1, kBronze2,                               // the HUD strip's browns
    kCrimson0, kCrimson1,
    kPaletteSize
};

using PaletteArray = std::array<Rgb, kPaletteSize>;

const PaletteArray& palette();

// A ramp: consecutive palette entries that shading moves along.
struct Ramp {
    std::uint8_t first = 0;
    std::uint8_t count = 1;
    std::uint8_t at(int i) const { return static_cast<std::uint8_t>(first + (i < 0 ? 0 : i >= count ? count - 1 : i)); }
};

inline constexpr Ramp kRampNight{kBlack, 7};   // black, ink, night 0..4
inline constexpr Ramp kRampStorm{kStorm0, 6};
inline constexpr Ramp kRampBolt{kBolt0, 3};
inline constexpr Ramp kRampStone{kStone0, 5};
inline constexpr Ramp kRampBone{kBone0, 3};
inline constexpr Ramp kRampGold{kGold0, 5};
inline constexpr Ramp kRampEmber{kEmber0, 5};
inline constexpr Ramp kRampMoss{kMoss0, 4};
inline constexpr Ramp kRampRune{kRune0, 4};
inline constexpr Ramp kRampBronze{kBronze0, 3};

// 0xAARRGGBB of an opaque palette entry (index 0 gives 0).
std::uint32_t argb(std::uint8_t index);
// Linear blend of two entries, t in [0, 1], opaque.
std::uint32_t blend(std::uint8_t a, std::uint8_t b, float t);
// The same with another palette (colour variants).
std::uint32_t blend(const PaletteArray& pal, std::uint8_t a, std::uint8_t b, float t);

}  // namespace stormrend_oathfall_pc::demo
