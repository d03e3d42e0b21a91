#include "assets/sprite.hpp"

#include <string>

#include "assets/png.hpp"

namespace stormrend_oathfall_pc {

namespace {

std::uint32_t be16(ByteView b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 8) | b[at + 1];
}

// Fields 0, 1, 6 and 7 are offsets and may be negative even when stored in one byte;
// the others (sheet rectangle, aux size) are sizes and positions that are not.
constexpr bool kSignedByteField[10] = {true, true, false, false, false, false, true, true, false, false};

std::int32_t read_field(ByteView b, std::size_t at, std::uint8_t width, int field) {
    if (width == 1) {
        const std::uint8_t v = b[at];
        return kSignedByteField[field] ? static_cast<std::int32_t>(static_cast<std::int8_t>(v))
                                       : static_cast<std::int32_t>(v);
    }
    return static_cast<std::int32_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>(be16(b, at))));
}

void set_field(Frame& f, int field, std::int32_t v) {
    switch (field) {
    case 0: f.anchor_x = v; break;
    case 1: f.anchor_y = v; break;
    case 2: f.src_x = v; break;
    case 3: f.src_y = v; break;
    case 4: f.width = v; break;
    case 5: f.height = v; break;
    case 6: f.aux_x = v; break;
    case 7: f.aux_y = v; break;
    case 8: f.aux_w = v; break;
    default: f.aux_h = v; break;
    }
}

}  // namespace

std::array<std::uint8_t, 10> sprite_field_widths(std::uint32_t layout) {
    std::array<std::uint8_t, 10> widths{};
    // Bits 0..2 drop the groups (fields 0-1, 2-5, 6-9); the present fields then take one
    // width bit each from bit 5 upward, in field order.
    constexpr int kGroupOf[10] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    int bit = 5;
    for (int f = 0; f < 10; ++f) {
        if (layout & (1u << kGroupOf[f])) continue;
        widths[static_cast<std::size_t>(f)] = (layout & (1u << bit)) ? 1 : 2;
        ++bit;
    }
    return widths;
}

Result<SpriteDef> parse_sprite_def(ByteView bytes) {
    const std::size_t length = bytes.size();
    if (length <= 8) return rp_error("sprite def too short");
    const std::size_t body = be16(bytes, 3);
    if (length != body + 5) {
        return rp_error("sprite def length mismatch: readShort+5=" + std::to_string(body + 5) +
                        " chunk=" + std::to_string(length));
    }
    const std::uint32_t layout = be16(bytes, 5);
    const std::size_t count = be16(bytes, 7);

    SpriteDef def;
    def.image_chunk = be16(bytes, 0);
    def.field_widths = sprite_field_widths(layout);
    std::size_t record = 0;
    for (auto w : def.field_widths) record += w;
    // body >= 4 holds here because length > 8.
    if (count * record != body - 4) {
        return rp_error("sprite def frame-data mismatch: widths sum " + std::to_string(count * record) +
                        " != " + std::to_string(body - 4));
    }

    // Field-major: all frames' field 0, then all frames' field 1, and so on.
    def.frames.resize(count);
    std::size_t at = 9;
    for (int f = 0; f < 10; ++f) {
        const std::uint8_t w = def.field_widths[static_cast<std::size_t>(f)];
        if (w == 0) continue;
        for (std::size_t i = 0; i < count; ++i) {
            set_field(def.frames[i], f, read_field(bytes, at, w, f));
            at += w;
        }
    }
    return def;
}

Result<Bytes> apply_palette_key(ByteView png_bytes, ByteView key_bytes) {
    const auto plte = png_plte(png_bytes);
    if (!plte) return rp_error("PNG has no PLTE");
    const auto [offset, plte_length] = *plte;
    const std::size_t key_length = key_bytes.size();
    // Compared without forming plte_length + 4 so that a huge stored length cannot wrap.
    if (key_length < 4 || key_length - 4 != plte_length) {
        return rp_error("palette key length " + std::to_string(key_length) + " != PLTE " +
                        std::to_string(plte_length) + " + 4");
    }
    // The chunk walk trusts the stored PLTE length; on cut-short data the new palette and
    // its CRC would land past the end, so such a sheet cannot be keyed.
    if (offset > png_bytes.size() || png_bytes.size() - offset < key_length) {
        return rp_error("PLTE chunk overruns PNG data: " + std::to_string(key_length) +
                        " bytes at offset " + std::to_string(offset) + " of " +
                        std::to_string(png_bytes.size()));
    }
    static constexpr std::uint8_t kPlteType[4] = {'P', 'L', 'T', 'E'};
    std::uint32_t crc = crc32(ByteView(kPlteType, 4));
    crc = crc32(key_bytes.first(plte_length), crc);
    const std::size_t c = plte_length;
    const std::uint32_t stored = (static_cast<std::uint32_t>(key_bytes[c]) << 24) |
                                 (static_cast<std::uint32_t>(key_bytes[c + 1]) << 16) |
                                 (static_cast<std::uint32_t>(key_bytes[c + 2]) << 8) | key_bytes[c + 3];
    if (crc != stored) return rp_error("palette key CRC mismatch");

    Bytes out(png_bytes.begin(), png_bytes.end());
    std::copy(key_bytes.begin(), key_bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
}

Result<std::uint32_t> sprite_sheet_id(std::uint32_t def_id, std::uint32_t image_chunk) {
    // A chunk index of 1024 or more would spill into the pack number of the id and name a
    // sheet in some other pack; refuse it rather than fetch the wrong art.
    if (image_chunk >= 1024) {
        return rp_error("sprite def image chunk " + std::to_string(image_chunk) +
                        " cannot be addressed (chunk indexes of a resource id end at 1023)");
    }
    return (def_id & 0xFFFFFC00u) | image_chunk;
}

}  // namespace stormrend_oathfall_pc
