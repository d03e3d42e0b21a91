// Level chunks: the bit reader that reads a whole level chunk, the tile-map section at its
// start, and the two routines that draw a level's tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/rp.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// Reads bytes as a bit stream: bits leave each byte from its least significant end, and an
// n-bit value is assembled with the first bit read as its bit 0. Past the end of the data every
// byte reads as 0, so reading never fails.
class BitReader {
public:
    explicit BitReader(ByteView data) : data_(data) {}

    // The next `count` bits (0 to 32; larger counts are cut to 32). read(0) consumes nothing.
    std::uint32_t read(std::uint32_t count);

    // Bytes fetched so far (counting fetches past the end) times 8, minus the unread bits of the
    // current byte: the position of the next bit.
    std::uint64_t bits_read() const { return std::uint64_t{position_} * 8u - bits_left_; }
    std::size_t position() const { return position_; }
    std::uint32_t bits_left() const { return bits_left_; }
    std::size_t size() const { return data_.size(); }

    // True when every bit from here on reads as 0: the data is used up and the current byte
    // has no set bits left.
    bool at_zero_tail() const { return position_ >= data_.size() && current_ == 0; }
    // Moves past `count` bits as if they had been read.
    void skip(std::uint64_t count);


private:
    ByteView data_;
    std::size_t position_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t bits_left_ = 0;
};

// A map tile is this many game pixels each way; a tile coordinate is a pixel coordinate divided
// by it, truncating toward zero.
inline constexpr std::int32_t kTileSize = 16;
constexpr std::int32_t tile_of(std::int32_t pixel) { return pixel / kTileSize; }

struct Level {
    std::vector<std::uint16_t> palette;  // tile ids, in stream order
    std::vector<std::uint16_t> tiles;    // width * height tile ids, row-major
    std::vector<bool> flags;             // one per palette entry
    std::uint32_t width = 0;             // tiles, 1 to 1024
    std::uint32_t height = 0;            // tiles, 1 to 1024
    std::uint32_t id = 0;                // resource id of the chunk
    std::uint32_t q = 0;                 // intro text index, 0 for none
    std::uint32_t hs = 0;                // shown by the level dump only
    bool facing_right = false;
    bool enemy_art_11 = false;
    bool enemy_art_12 = false;

    std::uint32_t pixel_width() const { return width * std::uint32_t{kTileSize}; }
    std::uint32_t pixel_height() const { return height * std::uint32_t{kTileSize}; }
    // Tile id at (column, row); the caller keeps both inside the map.
    std::uint16_t tile(std::uint32_t column, std::uint32_t row) const { return tiles[std::size_t{row} * width + column]; }
};

inline constexpr std::uint32_t kMaxLevelDimension = 1024;

[[nodiscard]] Result<Level> parse_level(std::uint32_t id, ByteView bytes);
// Reads the tile-map section from the reader's position; on success the reader is left at the
// first bit after it, where the entity list starts.
[[nodiscard]] Result<Level> parse_level_from_reader(std::uint32_t id, BitReader& reader);

// Level number 1 to 9 of the nine playable level chunks (19456 + 1024 * (n - 1)), else 0.
std::uint32_t level_index(std::uint32_t id);

// Fills the framebuffer with opaque black and draws the cells under the camera; camera_x and
// camera_y are the map point at the framebuffer's top-left corner, in game pixels.
void draw_view(const Level& level, const Image& tileset, Framebuffer& fb, std::int32_t camera_x,
               std::int32_t camera_y);
// The whole map at scale 1, transparent where no tile pixel is opaque.
Image draw_full(const Level& level, const Image& tileset);

}  // namespace stormrend_oathfall_pc
