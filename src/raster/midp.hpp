// Images, the framebuffer and the drawing primitives (regions with eight transforms and
// anchors, filled rectangles, clipping, translation) the whole game draws with. This layer
// depends on nothing above it: images come in as pixels, frames as their geometry.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace stormrend_oathfall_pc {

using Pixel = std::uint32_t;  // 0xAARRGGBB; alpha is on (non-zero) or off, never blended

struct Image {
    std::vector<Pixel> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t scale = 1;  // image pixels per game pixel; 0 draws as 1

    // Fails with "image size mismatch: <n> pixels for <w>x<h>" unless there are width x height.
    [[nodiscard]] static Result<Image> from_argb(std::uint32_t width, std::uint32_t height,
                                                      std::vector<Pixel> pixels);
};
using SharedImage = std::shared_ptr<const Image>;

// Copies the n pixels of src whose alpha is not 0 to dst, leaving the others' places as they
// are: the inner step of every drawing routine. The reversed form reads src, src - 1, ...,
// src - (n - 1) (a mirrored row). Runs the widest code path the processor has.
void copy_opaque(Pixel* dst, const Pixel* src, std::size_t n);
void copy_opaque_reversed(Pixel* dst, const Pixel* src, std::size_t n);

// 0xAARRGGBB pixels as the R, G, B, A bytes that PNG stores.
std::vector<std::uint8_t> argb_to_rgba(std::span<const Pixel> pixels);

// The phone's screen, which every frame of the game is drawn for, in game pixels.
inline constexpr std::int32_t kScreenWidth = 240;
inline constexpr std::int32_t kScreenHeight = 320;

struct Framebuffer {
    std::vector<Pixel> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t scale = 1;  // framebuffer pixels per game pixel

    static Framebuffer create(std::uint32_t width, std::uint32_t height);  // all pixels 0, scale 1
    static Framebuffer game();                        // 240 x 320, scale 1
    static Framebuffer game_scaled(std::uint32_t s);  // 240s x 320s, scale s
    void clear(Pixel color);
    std::vector<std::uint8_t> to_rgba() const;
};

// Anchor bits.
inline constexpr int kAnchorHCenter = 1;
inline constexpr int kAnchorVCenter = 2;
inline constexpr int kAnchorLeft = 4;
inline constexpr int kAnchorRight = 8;
inline constexpr int kAnchorTop = 16;
inline constexpr int kAnchorBottom = 32;
inline constexpr int kAnchorBaseline = 64;

struct Graphics {
    std::int32_t clip_x = 0;
    std::int32_t clip_y = 0;
    std::int32_t clip_w = 0;
    std::int32_t clip_h = 0;
    std::int32_t translate_x = 0;
    std::int32_t translate_y = 0;
    Pixel color = 0xFF000000u;

    // Clip (0, 0, width, height) of the framebuffer, no translation, opaque black.
    static Graphics for_framebuffer(const Framebuffer& fb);
    // The effectively unlimited clip of the diagnostic renderings.
    static Graphics unlimited();

    void draw_region(Framebuffer& fb, const Image& image, std::int32_t x_src, std::int32_t y_src,
                     std::int32_t width, std::int32_t height, std::int32_t transform,
                     std::int32_t x_dest, std::int32_t y_dest, std::int32_t anchor) const;
    void fill_rect(Framebuffer& fb, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) const;
};

// What draw_sprite_frame needs of a sprite's frame, in game pixels: the offset of its
// top-left corner from the sprite's position, and its rectangle in the sheet.
struct FrameGeometry {
    std::int32_t anchor_x = 0;
    std::int32_t anchor_y = 0;
    std::int32_t src_x = 0;
    std::int32_t src_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

void draw_sprite_frame(const Graphics& g, Framebuffer& fb, const Image& image, const FrameGeometry& frame,
                       std::int32_t x, std::int32_t y, std::int32_t transform);

}  // namespace stormrend_oathfall_pc
