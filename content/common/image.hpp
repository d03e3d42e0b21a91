// Pixel buffers the demo art is drawn into: palette-index images for the phone sheets and
// 0xAARRGGBB images for the HD sheets (alpha is on or off, as the game draws it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/palette.hpp"

namespace stormrend_oathfall_pc::demo {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indexes, 0 transparent

    IndexedImage() = default;
    IndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint8_t at(int x, int y) const { return inside(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0; }
    void set(int x, int y, std::uint8_t v) {
        if (inside(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = v;
    }
    // Copies the opaque pixels of src with its top-left corner at (x, y).
    void blit(const IndexedImage& src, int x, int y);
};

struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, alpha 0 or 255

    ArgbImage() = default;
    ArgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t at(int x, int y) const { return inside(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0; }
    void set(int x, int y, std::uint32_t v) {
        if (inside(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = v;
    }
    void blit(const ArgbImage& src, int x, int y);
};

// Parses a text grid: one string per row, each character looked up in `legend` as pairs of
// (character, palette index); '.' and ' ' are transparent. Rows may differ in length.
IndexedImage from_grid(const std::vector<std::string_view>& rows, std::string_view legend);

// Edge-aware 2x enlargement (the classic EPX rule): diagonals come out as smooth steps
// instead of blocks, which is how the HD versions of small pixel art are drawn.
IndexedImage epx2(const IndexedImage& src);
// epx2 applied until the image is `factor` (1, 2, 4 or 8) times the size.
IndexedImage epx(const IndexedImage& src, int factor);

// Palette colours of an index image.
ArgbImage to_argb(const IndexedImage& src, const PaletteArray& pal);

// Mirror left-right.
IndexedImage mirrored(const IndexedImage& src);

}  // namespace stormrend_oathfall_pc::demo
