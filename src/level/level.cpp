#include "level/level.hpp"

#include <algorithm>
#include <bit>
#include <string>

namespace stormrend_oathfall_pc {

std::uint32_t BitReader::read(std::uint32_t count) {
    count = std::min<std::uint32_t>(count, 32);
    std::uint32_t value = 0;
    std::uint32_t got = 0;
    while (got < count) {
        if (bits_left_ == 0) {
            current_ = position_ < data_.size() ? data_[position_] : 0u;
            ++position_;
            bits_left_ = 8;
        }
        const std::uint32_t take = std::min(bits_left_, count - got);
        const std::uint32_t bits = current_ & ((1u << take) - 1u);
        // got + take never exceeds 32, so the shifted bits stay inside the value.
        value |= bits << got;
        current_ >>= take;
        bits_left_ -= take;
        got += take;
    }
    return value;
}

void BitReader::skip(std::uint64_t count) {
    if (count <= bits_left_) {
        read(static_cast<std::uint32_t>(count));
        return;
    }
    count -= bits_left_;
    current_ = 0;
    bits_left_ = 0;
    position_ += static_cast<std::size_t>(count / 8);
    read(static_cast<std::uint32_t>(count % 8));
}

Result<Level> parse_level(std::uint32_t id, ByteView bytes) {
    BitReader reader(bytes);
    return parse_level_from_reader(id, reader);
}

Result<Level> parse_level_from_reader(std::uint32_t id, BitReader& reader) {
    Level level;
    level.id = id;
    reader.read(11);
    level.q = reader.read(10);
    // The stream stores "starts facing left"; we keep the opposite.
    level.facing_right = reader.read(1) == 0;
    level.enemy_art_11 = reader.read(1) != 0;
    level.enemy_art_12 = reader.read(1) != 0;
    reader.read(1);
    level.hs = reader.read(16);
    reader.read(1);
    const std::uint32_t count = reader.read(16);
    const std::uint32_t entry_bits = reader.read(4);
    level.palette.resize(count);
    for (auto& entry : level.palette) entry = static_cast<std::uint16_t>(reader.read(entry_bits));

    // One palette entry needs no index at all; otherwise just enough bits for count - 1.
    const std::uint32_t index_bits = count <= 1 ? 0u : static_cast<std::uint32_t>(std::bit_width(count - 1));

    level.width = reader.read(16);
    level.height = reader.read(16);
    if (level.width == 0 || level.height == 0 || level.width > kMaxLevelDimension ||
        level.height > kMaxLevelDimension) {
        return rp_error("level " + std::to_string(id) + ": implausible dimensions " + std::to_string(level.width) +
                        "x" + std::to_string(level.height));
    }

    const std::size_t cells = std::size_t{level.width} * level.height;
    level.tiles.resize(cells);
    if (index_bits == 0) {
        // Every index is 0: the single entry, or tile 0 for an empty palette.
        std::fill(level.tiles.begin(), level.tiles.end(), count == 0 ? std::uint16_t{0} : level.palette[0]);
    } else {
        for (std::size_t cell = 0; cell < cells; ++cell) {
            if (reader.at_zero_tail()) {
                // A chunk cut short: every index left reads as 0.
                std::fill(level.tiles.begin() + static_cast<std::ptrdiff_t>(cell), level.tiles.end(), level.palette[0]);
                reader.skip(std::uint64_t{cells - cell} * index_bits);
                break;
            }
            const std::uint32_t index = reader.read(index_bits);
            level.tiles[cell] = index < count ? level.palette[index] : std::uint16_t{0};
        }
    }

    reader.read(8);
    level.flags.resize(count);
    for (std::size_t i = 0; i < count; ++i) level.flags[i] = reader.read(1) != 0;
    return level;
}

std::uint32_t level_index(std::uint32_t id) {
    constexpr std::uint32_t first = 19456;
    if (id < first || (id - first) % 1024u != 0) return 0;
    const std::uint32_t n = (id - first) / 1024u + 1u;
    return n <= 9 ? n : 0u;
}

namespace {

// Where tile squares sit in a tileset image of any scale.
struct TileSheet {
    const Image& image;
    std::int64_t scale;     // image pixels per game pixel
    std::int64_t square;    // image pixels per tile edge
    std::int64_t per_row;   // tiles per sheet row, at least 1
    bool readable;          // the pixel vector covers width * height

    explicit TileSheet(const Image& tileset)
        : image(tileset),
          scale(tileset.scale == 0 ? 1 : tileset.scale),
          square(kTileSize * scale),
          per_row(std::max<std::int64_t>(1, std::int64_t{tileset.width} / square)),
          readable(tileset.pixels.size() >= std::size_t{tileset.width} * tileset.height) {}

    std::int64_t origin_x(std::uint16_t tile) const { return (tile % per_row) * square; }
    std::int64_t origin_y(std::uint16_t tile) const { return (tile / per_row) * square; }

    // The pixel at (x, y), or transparent for a point outside the sheet: a tile id beyond the
    // sheet simply draws nothing.
    Pixel at(std::int64_t x, std::int64_t y) const {
        if (!readable || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
        return image.pixels[static_cast<std::size_t>(y * image.width + x)];
    }
};

constexpr bool opaque(Pixel p) { return p >= 0x01000000u; }

}  // namespace

void draw_view(const Level& level, const Image& tileset, Framebuffer& fb, std::int32_t camera_x,
               std::int32_t camera_y) {
    std::fill(fb.pixels.begin(), fb.pixels.end(), Pixel{0xFF000000u});
    const std::int64_t m = fb.scale;
    if (m <= 0) return;
    if (fb.pixels.size() < std::size_t{fb.width} * fb.height) return;
    const TileSheet sheet(tileset);

    // The screen's view plus a tile less one pixel, so that a partly visible cell at the far
    // edges counts.
    const std::int64_t cx = camera_x;
    const std::int64_t cy = camera_y;
    const std::int64_t col_begin = std::max<std::int64_t>(0, cx / kTileSize);
    const std::int64_t col_end = std::min<std::int64_t>(level.width, (cx + kScreenWidth + kTileSize - 1) / kTileSize);
    const std::int64_t row_begin = std::max<std::int64_t>(0, cy / kTileSize);
    const std::int64_t row_end = std::min<std::int64_t>(level.height, (cy + kScreenHeight + kTileSize - 1) / kTileSize);
    const std::int64_t cell = kTileSize * m;
    const std::int64_t fb_w = fb.width;
    const std::int64_t fb_h = fb.height;

    // Every cell maps its destination pixels to the same source offsets; work them out once.
    std::vector<std::int64_t> source_offset(static_cast<std::size_t>(cell));
    for (std::int64_t d = 0; d < cell; ++d) source_offset[static_cast<std::size_t>(d)] = d * sheet.square / cell;
    const bool one_to_one = sheet.square == cell;
    const std::int64_t sheet_w = tileset.width;
    const std::int64_t sheet_h = tileset.height;

    for (std::int64_t row = row_begin; row < row_end; ++row) {
        for (std::int64_t col = col_begin; col < col_end; ++col) {
            const std::uint16_t tile = level.tiles[static_cast<std::size_t>(row * level.width + col)];
            const std::int64_t ox = sheet.origin_x(tile);
            const std::int64_t oy = sheet.origin_y(tile);
            const std::int64_t x0 = (col * kTileSize - cx) * m;
            const std::int64_t y0 = (row * kTileSize - cy) * m;
            const std::int64_t dy_begin = std::max<std::int64_t>(0, -y0);
            const std::int64_t dy_end = std::min(cell, fb_h - y0);
            const std::int64_t dx_begin = std::max<std::int64_t>(0, -x0);
            const std::int64_t dx_end = std::min(cell, fb_w - x0);
            if (!sheet.readable || dx_begin >= dx_end) continue;
            // A square that lies partly outside the sheet draws only the part inside it.
            const bool square_inside = ox + sheet.square <= sheet_w;
            for (std::int64_t dy = dy_begin; dy < dy_end; ++dy) {
                const std::int64_t sy = oy + source_offset[static_cast<std::size_t>(dy)];
                if (sy >= sheet_h) break;
                const Pixel* sheet_row = tileset.pixels.data() + sy * sheet_w;
                Pixel* out = fb.pixels.data() + (y0 + dy) * fb_w + x0;
                if (square_inside && one_to_one) {
                    // The common case (HD sheet in an HD frame, phone sheet in a phone frame): a
                    // straight row, kept where the sheet is transparent.
                    copy_opaque(out + dx_begin, sheet_row + ox + dx_begin, static_cast<std::size_t>(dx_end - dx_begin));
                } else if (square_inside) {
                    const Pixel* src = sheet_row + ox;
                    for (std::int64_t dx = dx_begin; dx < dx_end; ++dx) {
                        const Pixel p = src[source_offset[static_cast<std::size_t>(dx)]];
                        if (opaque(p)) out[dx] = p;
                    }
                } else {
                    for (std::int64_t dx = dx_begin; dx < dx_end; ++dx) {
                        const std::int64_t sx = ox + source_offset[static_cast<std::size_t>(dx)];
                        if (sx >= sheet_w) break;
                        const Pixel p = sheet_row[sx];
                        if (opaque(p)) out[dx] = p;
                    }
                }
            }
        }
    }
}

Image draw_full(const Level& level, const Image& tileset) {
    Image out;
    out.width = level.pixel_width();
    out.height = level.pixel_height();
    out.scale = 1;
    out.pixels.assign(std::size_t{out.width} * out.height, Pixel{0});
    const TileSheet sheet(tileset);
    for (std::uint32_t row = 0; row < level.height; ++row) {
        for (std::uint32_t col = 0; col < level.width; ++col) {
            const std::uint16_t tile = level.tile(col, row);
            const std::int64_t ox = sheet.origin_x(tile);
            const std::int64_t oy = sheet.origin_y(tile);
            for (std::int64_t py = 0; py < kTileSize; ++py) {
                Pixel* dest = out.pixels.data() + (std::size_t{row} * kTileSize + static_cast<std::size_t>(py)) * out.width +
                              std::size_t{col} * kTileSize;
                // HD sheets are sampled down by taking every scale-th pixel.
                for (std::int64_t px = 0; px < kTileSize; ++px) {
                    const Pixel p = sheet.at(ox + sheet.scale * px, oy + sheet.scale * py);
                    if (opaque(p)) dest[px] = p;
                }
            }
        }
    }
    return out;
}

}  // namespace stormrend_oathfall_pc
