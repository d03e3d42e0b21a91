// Sprite definition chunks and palette keys.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "assets/rp.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// One frame of a sprite, in game pixels.
struct Frame {
    std::int32_t anchor_x = 0;
    std::int32_t anchor_y = 0;
    std::int32_t src_x = 0;
    std::int32_t src_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t aux_x = 0;
    std::int32_t aux_y = 0;
    std::int32_t aux_w = 0;
    std::int32_t aux_h = 0;

    bool operator==(const Frame&) const = default;
};

// The part of a frame that drawing uses.
constexpr FrameGeometry frame_geometry(const Frame& f) {
    return FrameGeometry{f.anchor_x, f.anchor_y, f.src_x, f.src_y, f.width, f.height};
}

// Draws a frame of a sprite definition (see the raster layer's draw_sprite_frame).
inline void draw_sprite_frame(const Graphics& g, Framebuffer& fb, const Image& image, const Frame& frame,
                              std::int32_t x, std::int32_t y, std::int32_t transform) {
    draw_sprite_frame(g, fb, image, frame_geometry(frame), x, y, transform);
}

struct SpriteDef {
    std::vector<Frame> frames;
    std::uint32_t image_chunk = 0;
    std::array<std::uint8_t, 10> field_widths{};  // 0, 1 or 2 bytes per field
};

// The ten field widths (0 = absent, 1 or 2 bytes) that a layout word gives.
std::array<std::uint8_t, 10> sprite_field_widths(std::uint32_t layout);

// Any image_chunk up to 65535 is kept as stored; sprite_sheet_id decides whether it can be used.
[[nodiscard]] Result<SpriteDef> parse_sprite_def(ByteView bytes);

// A copy of png_bytes whose PLTE data and CRC are replaced by the key. A PLTE chunk whose
// data and CRC do not lie inside png_bytes is refused ("PLTE chunk overruns PNG data: ...").
[[nodiscard]] Result<Bytes> apply_palette_key(ByteView png_bytes, ByteView key_bytes);

// Resource id of the sheet of a definition read from `def_id`, or an error when
// image_chunk cannot be addressed by a resource id (1024 and above).
[[nodiscard]] Result<std::uint32_t> sprite_sheet_id(std::uint32_t def_id, std::uint32_t image_chunk);

}  // namespace stormrend_oathfall_pc
