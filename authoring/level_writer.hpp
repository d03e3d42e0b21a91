// Writer for level chunks: the tile-map section and the entity list behind it, as one bit stream
// (least significant bit first, like the game reads it).
//
// A typical level:
//     auto map = authoring::map_from_rows({"....", "#..#", "####"}, {{'.', 0}, {'#', 3}}, {3});
//     map.facing_right = true;
//     std::vector<authoring::EntityGroupSpec> groups{
//         {26, {{32, 31, {}}}},                     // player spawn
//         {0, {{0, 16, {2}}, {48, 16, {0}}}},       // one-way platforms, 3 tiles and 1 tile
//     };
//     Bytes chunk = authoring::write_level(map, groups);
// Malformed input (a value too wide for its field, records out of order, ...) throws
// std::invalid_argument naming the problem.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

// Appends values least significant bit first.
class BitWriter {
public:
    // Writes the low `count` bits of value (0 to 32); wider values throw.
    void write(std::uint32_t value, std::uint32_t count);
    // As write, but silently keeps only the low bits (for streams that test the reader).
    void write_truncated(std::uint32_t value, std::uint32_t count);
    std::uint64_t bit_count() const { return bits_; }
    // The bytes written so far, the last one padded with zero bits.
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::uint64_t bits_ = 0;
};

struct MapSection {
    std::uint32_t q = 0;          // intro text index (10 bits)
    std::uint32_t hs = 0;         // 16 bits
    bool facing_right = true;
    bool enemy_art_11 = false;
    bool enemy_art_12 = false;
    std::vector<std::uint16_t> palette;  // tile id of each entry
    std::vector<bool> flags;             // solid flag of each entry; missing ones are 0
    std::uint32_t width = 0;             // tiles
    std::uint32_t height = 0;            // tiles
    std::vector<std::uint32_t> cells;    // palette index of every cell, row-major; missing ones are 0
    // Bits of one palette entry; by default just enough for the largest entry (0 when all are 0).
    std::optional<std::uint32_t> entry_bits;
};

// A map from tile ids, row-major; the palette holds the distinct ids in first-seen order and an
// entry is flagged (solid) when its id is in `solid_tiles`.
MapSection map_from_tiles(std::uint32_t width, std::uint32_t height, const std::vector<std::uint16_t>& tiles,
                          const std::set<std::uint16_t>& solid_tiles);
// A text grid of decimal tile ids, one row per line, separated by white space; blank lines
// are ignored and every row must have the same length.
MapSection map_from_tile_grid(const std::string& grid, const std::set<std::uint16_t>& solid_tiles);
// Rows of characters, each character standing for the tile id the legend gives it.
MapSection map_from_rows(const std::vector<std::string>& rows, const std::map<char, std::uint16_t>& legend,
                         const std::set<std::uint16_t>& solid_tiles);

// One entity: its position in level pixels and its payload values in the type's field order
// (missing trailing values are written as 0).
struct EntityRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<std::uint32_t> values;
};

struct EntityGroupSpec {
    std::uint32_t type = 0;
    std::vector<EntityRecord> records;  // in row-major order of their positions
    // Type 6 only: the 80 ten-bit values of its block (missing ones are 0).
    std::vector<std::uint32_t> block;
};

// Payload field widths per record of each entity type, for callers that build records.
std::vector<std::uint32_t> entity_field_widths(std::uint32_t type);

void write_map_section(BitWriter& out, const MapSection& map);
void write_entity_list(BitWriter& out, const MapSection& map, const std::vector<EntityGroupSpec>& groups);
// The whole chunk: map section, then the entity list.
Bytes write_level(const MapSection& map, const std::vector<EntityGroupSpec>& groups);

// Helpers for the common records (positions in level pixels).
EntityRecord player_spawn(std::int32_t x, std::int32_t y);
// Horizontal runs of 0x2000 (type 0), 0x0040 (10), 0x0010 (18), 0x4000 (29); vertical runs of
// 0x0008 (5): `tiles` long, at least 1.
EntityRecord tile_run(std::int32_t x, std::int32_t y, std::uint32_t tiles);

}  // namespace stormrend_oathfall_pc::authoring
