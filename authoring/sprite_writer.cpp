/*
 * Packs sprite frames into definition chunks and palettes into keys with a checksum. A layout word
 * tells which of three field groups are absent and which of the remaining fields take one byte.
 * smallest_sprite_layout derives it from the frames, and write_sprite_def hands it to
 * write_sprite_def_with_layout, which gets the widths from sprite_field_widths and checks the
 * values against them while writing.
 */
#include "sprite_writer.hpp"

#include <stdexcept>
#include <string>

#include <zlib.h>

#include "pack_writer.hpp"

namespace stormrend_oathfall_pc::authoring {

namespace {

// This order is the field numbering that signed_byte_field, kGroupOf and the written chunk depend
// on, so they must change together.
std::int32_t field(const Frame& f, int i) {
    const std::int32_t values[10] = {f.anchor_x, f.anchor_y, f.src_x, f.src_y, f.width,
                                     f.height,   f.aux_x,    f.aux_y, f.aux_w, f.aux_h};
    return values[i];
}

bool signed_byte_field(int i) { return i == 0 || i == 1 || i == 6 || i == 7; }

bool fits_byte(int i, std::int32_t v) { return signed_byte_field(i) ? (v >= -128 && v <= 127) : (v >= 0 && v <= 255); }

constexpr int kGroupOf[10] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2};

}  // namespace

std::uint16_t smallest_sprite_layout(const std::vector<Frame>& frames) {
    std::uint32_t layout = 0;
    for (int g = 0; g < 3; ++g) {
        // With no frames at all, the three groups count as zero and the layout is 7.
        bool all_zero = true;
        for (const auto& f : frames) {
            for (int i = 0; i < 10; ++i) {
                if (kGroupOf[i] == g && field(f, i) != 0) all_zero = false;
            }
        }
        if (all_zero) layout |= 1u << g;
    }
    // Width bits start at 5 and go to present fields only. If group 0 is absent, field 2 gets bit
    // 5 and the last field bit 12; with every group present the last is bit 14.
    int bit = 5;
    for (int i = 0; i < 10; ++i) {
        if (layout & (1u << kGroupOf[i])) continue;
        bool narrow = true;
        for (const auto& f : frames) narrow = narrow && fits_byte(i, field(f, i));
        if (narrow) layout |= 1u << bit;
        ++bit;
    }
    return static_cast<std::uint16_t>(layout);
}

Bytes write_sprite_def(std::uint32_t image_chunk, const std::vector<Frame>& frames) {
    return write_sprite_def_with_layout(image_chunk, smallest_sprite_layout(frames), frames);
}

Bytes write_sprite_def_with_layout(std::uint32_t image_chunk, std::uint16_t layout,
                                   const std::vector<Frame>& frames) {
    if (image_chunk > 0xFFFF) throw std::length_error("sprite def: image chunk above 65535");
    if (frames.size() > 0xFFFF) throw std::length_error("sprite def: more than 65535 frames");
    const auto widths = sprite_field_widths(layout);
    std::size_t record = 0;
    for (auto w : widths) record += w;
    // The 4 covers the layout word and the frame count, which follow the length field. Ten frames
    // of 12 bytes make a body of 124.
    const std::size_t body = frames.size() * record + 4;
    if (body > 0xFFFF) throw std::length_error("sprite def: body longer than 65535 bytes");

    Bytes out;
    put_u16(out, image_chunk);
    put_u8(out, 0);
    put_u16(out, static_cast<std::uint32_t>(body));
    put_u16(out, layout);
    put_u16(out, static_cast<std::uint32_t>(frames.size()));
    // Stored field by field: field 0 of every frame, then field 1 of every frame, and so on.
    for (int i = 0; i < 10; ++i) {
        const auto w = widths[static_cast<std::size_t>(i)];
        for (const auto& f : frames) {
            const std::int32_t v = field(f, i);
            if (w == 0) {
                if (v != 0) throw std::length_error("sprite def: field " + std::to_string(i) + " is absent but not 0");
            } else if (w == 1) {
                if (!fits_byte(i, v)) throw std::length_error("sprite def: field " + std::to_string(i) + " does not fit 1 byte");
                // Negative values go out in two's complement: -3 becomes 0xFD.
                put_u8(out, static_cast<std::uint32_t>(v) & 0xFF);
            } else {
                // Two-byte values are signed for all fields, including those whose one-byte form
                // is unsigned.
                if (v < -32768 || v > 32767) throw std::length_error("sprite def: field " + std::to_string(i) + " does not fit 2 bytes");
                put_u16(out, static_cast<std::uint32_t>(v) & 0xFFFF);
            }
        }
    }
    return out;
}

Bytes write_palette_key(ByteView palette_rgb) {
    Bytes out(palette_rgb.begin(), palette_rgb.end());
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // Starting with the type makes this the checksum a PNG PLTE chunk with these colours carries.
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>("PLTE"), 4);
    crc = ::crc32(crc, palette_rgb.data(), static_cast<uInt>(palette_rgb.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring
