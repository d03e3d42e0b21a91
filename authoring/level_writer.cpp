/*
 * Builds a level chunk as one continuous bit stream. The map_from_ functions turn text or tile ids
 * into a MapSection with a palette and per-cell indices, the two text forms ending in
 * map_from_tiles. write_level then passes a single BitWriter through the map section and the
 * entity list, with no byte alignment between them. The entity list needs the same map as the
 * section before it, because the width of its position deltas follows from the map size. Values
 * are checked as they are written, and BitWriter::write throws on one that does not fit.
 */
#include "level_writer.hpp"

#include <bit>
#include <sstream>
#include <stdexcept>

namespace stormrend_oathfall_pc::authoring {

namespace {

[[noreturn]] void invalid(const std::string& what) { throw std::invalid_argument("level writer: " + what); }

// Bits needed to hold the value: 0 needs 0, 3 needs 2 and 4 needs 3.
std::uint32_t bits_for(std::uint64_t value) { return static_cast<std::uint32_t>(std::bit_width(value)); }

}  // namespace

void BitWriter::write_truncated(std::uint32_t value, std::uint32_t count) {
    if (count > 32) invalid("a field is at most 32 bits");
    for (std::uint32_t i = 0; i < count; ++i) {
        // A new zero byte starts on every eighth bit, so unused high bits of the last byte stay 0.
        // Writing 5 in 3 bits and then 1 in 1 bit gives 1 + 4 + 8 = 0x0D.
        if (bits_ % 8 == 0) bytes_.push_back(0);
        if ((value >> i) & 1u) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (bits_ % 8)));
        ++bits_;
    }
}

void BitWriter::write(std::uint32_t value, std::uint32_t count) {
    // Shifting a 32-bit value by 32 is undefined, so a full-width count skips the test. Counts
    // above 32 are refused by write_truncated.
    if (count < 32 && (value >> count) != 0) {
        invalid("value " + std::to_string(value) + " does not fit in " + std::to_string(count) + " bits");
    }
    write_truncated(value, count);
}

MapSection map_from_tiles(std::uint32_t width, std::uint32_t height, const std::vector<std::uint16_t>& tiles,
                          const std::set<std::uint16_t>& solid_tiles) {
    if (tiles.size() != std::size_t{width} * height) invalid("tile count does not match width x height");
    MapSection map;
    map.width = width;
    map.height = height;
    std::map<std::uint16_t, std::uint32_t> entry_of;
    map.cells.reserve(tiles.size());
    for (const auto tile : tiles) {
        // The palette size is the index a new tile would get; for a known tile emplace changes
        // nothing and returns the old one. Tiles 7, 7, 3 give palette 7, 3 and cells 0, 0, 1.
        auto [it, added] = entry_of.emplace(tile, static_cast<std::uint32_t>(map.palette.size()));
        if (added) {
            map.palette.push_back(tile);
            // Palette and flags grow together, so an entry's flag sits at the same index.
            map.flags.push_back(solid_tiles.contains(tile));
        }
        map.cells.push_back(it->second);
    }
    return map;
}

MapSection map_from_tile_grid(const std::string& grid, const std::set<std::uint16_t>& solid_tiles) {
    std::istringstream lines(grid);
    std::string line;
    std::vector<std::uint16_t> tiles;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::uint32_t count = 0;
        std::string field;
        while (fields >> field) {
            std::size_t used = 0;
            unsigned long id = 0;
            try {
                id = std::stoul(field, &used, 10);
            } catch (const std::exception&) {
                // A field is never empty here, so 0 cannot equal its size and the test below
                // reports the error with the field's text.
                used = 0;
            }
            // stoul stops at the first character it cannot use: for "12a" it returns 12 with two
            // characters used, and the size comparison rejects it.
            if (used != field.size() || id > 0xFFFF) invalid("'" + field + "' is not a tile id");
            tiles.push_back(static_cast<std::uint16_t>(id));
            ++count;
        }
        if (count == 0) continue;
        // The first row with tiles sets the width. Blank lines do not count, so the row number in
        // the message is zero-based among the rows kept.
        if (height > 0 && count != width) invalid("row " + std::to_string(height) + " has a different length");
        width = count;
        ++height;
    }
    return map_from_tiles(width, height, tiles, solid_tiles);
}

MapSection map_from_rows(const std::vector<std::string>& rows, const std::map<char, std::uint16_t>& legend,
                         const std::set<std::uint16_t>& solid_tiles) {
    std::vector<std::uint16_t> tiles;
    // No rows at all give a 0 x 0 map rather than an error.
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != width) invalid("row " + std::to_string(r) + " has a different length");
        for (const char c : rows[r]) {
            auto it = legend.find(c);
            if (it == legend.end()) invalid(std::string("no tile for '") + c + "'");
            tiles.push_back(it->second);
        }
    }
    return map_from_tiles(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows.size()), tiles,
                          solid_tiles);
}

// Drives both the number and the size of the payload fields in write_entity_list, so a changed
// width here changes the stream for that type. Types without payload return an empty list, and a
// record of such a type may then carry no values.
std::vector<std::uint32_t> entity_field_widths(std::uint32_t type) {
    switch (type) {
        case 0: case 5: case 10: case 18: case 29: return {10};         // run length - 1
        case 3: return {1, 1};                                           // vertical, reverse
        case 4: return {3, 10};                                          // collectible
        case 7: return {6, 1, 1};                                        // animation, enabled, reverse
        case 8: return {10, 3};                                          // script trigger
        case 9: return {10, 3};                                          // switch: run length - 1, ...
        case 11: case 12: return {3, 10, 1, 16, 16, 10, 10, 1, 1};       // enemy
        case 13: return {3, 10, 1, 16, 16, 10, 10, 1, 1, 1, 1};          // enemy of class 3
        case 14: {                                                       // respawn: length, 15 triples
            std::vector<std::uint32_t> w{10};
            // One 10-bit field and 15 triples make 46 fields, 10 + 15 * 21 = 325 bits per record.
            for (int i = 0; i < 15; ++i) w.insert(w.end(), {10, 10, 1});
            return w;
        }
        case 17: case 21: case 36: return {6};
        case 22: return {1, 10, 10, 10, 10};                             // flag, up, down, left, right
        case 23: return {8, 3};                                          // action, layer
        case 27: return {3, 1};                                          // box animation, climbable
        case 28: return {10, 10, 3, 10};                                 // columns - 1, rows - 1, ...
        case 30: case 31: return {1};
        case 32: return {6, 1};
        case 33: return {6, 10, 3};
        case 34: return {1, 3, 3, 3, 3};                                 // lever
        case 35: return {3, 10, 1, 1};                                   // door
        default: return {};
    }
}

void write_map_section(BitWriter& out, const MapSection& map) {
    if (map.palette.size() > 0xFFFF) invalid("more than 65535 palette entries");
    const auto count = static_cast<std::uint32_t>(map.palette.size());
    std::uint32_t largest = 0;
    for (const auto id : map.palette) largest = std::max<std::uint32_t>(largest, id);
    // A given entry_bits replaces the computed width. If it is too small for an id, writing the
    // palette throws; the limit of 15 keeps ids above 32767 out.
    const std::uint32_t entry_bits = map.entry_bits.value_or(bits_for(largest));
    if (entry_bits > 15) invalid("palette entries are at most 15 bits");

    out.write(0, 11);
    out.write(map.q, 10);
    // Stored inverted: facing right is 0.
    out.write(map.facing_right ? 0u : 1u, 1);
    out.write(map.enemy_art_11 ? 1u : 0u, 1);
    out.write(map.enemy_art_12 ? 1u : 0u, 1);
    out.write(0, 1);
    out.write(map.hs, 16);
    out.write(0, 1);
    out.write(count, 16);
    out.write(entry_bits, 4);
    for (const auto id : map.palette) out.write(id, entry_bits);
    out.write(map.width, 16);
    out.write(map.height, 16);
    // Five entries use indices 0 to 4 and so take 3 bits each. With one entry or none, every cell
    // could only be 0, and no cell data is written.
    const std::uint32_t index_bits = count <= 1 ? 0u : bits_for(count - 1);
    if (index_bits > 0) {
        const std::uint64_t cells = std::uint64_t{map.width} * map.height;
        for (std::uint64_t i = 0; i < cells; ++i) out.write(i < map.cells.size() ? map.cells[i] : 0u, index_bits);
    }
    out.write(0, 8);
    for (std::size_t j = 0; j < count; ++j) out.write(j < map.flags.size() && map.flags[j] ? 1u : 0u, 1);
}

void write_entity_list(BitWriter& out, const MapSection& map, const std::vector<EntityGroupSpec>& groups) {
    if (groups.size() > 1023) invalid("more than 1023 groups");
    const std::uint64_t map_w = std::uint64_t{map.width} * 16;
    const std::uint64_t map_h = std::uint64_t{map.height} * 16;
    // Wide enough for any distance within the map: 4 x 3 tiles are 64 x 48 pixels, 3072 positions,
    // so 12 bits.
    const std::uint32_t delta_bits = bits_for(map_w * map_h);
    out.write(static_cast<std::uint32_t>(groups.size()), 10);
    for (const auto& group : groups) {
        const std::string where = "type " + std::to_string(group.type);
        if (group.records.size() > 0xFFFF) invalid(where + ": more than 65535 records");
        out.write(group.type, 10);
        out.write(static_cast<std::uint32_t>(group.records.size()), 16);
        // Deltas start again from 0 in each group, so groups may overlap in position.
        std::uint64_t previous = 0;
        for (const auto& record : group.records) {
            // An x at or past the map width would alias a pixel of the next row: on a map 64 wide,
            // (64, 0) and (0, 1) give the same number.
            if (record.x < 0 || record.y < 0 || std::uint64_t(record.x) >= map_w) {
                invalid(where + ": position (" + std::to_string(record.x) + "," + std::to_string(record.y) +
                        ") outside the map's columns");
            }
            const std::uint64_t at = std::uint64_t(record.y) * map_w + std::uint64_t(record.x);
            // On a map 64 pixels wide, records at (0, 16) and (48, 16) lie at 1024 and 1072 and
            // are stored as 1024 and 48. Two records at the same place are allowed and give a
            // delta of 0.
            if (at < previous) invalid(where + ": records must be in row-major order");
            const std::uint64_t delta = at - previous;
            if (delta >> delta_bits) invalid(where + ": a gap between records too large for one delta");
            out.write(static_cast<std::uint32_t>(delta), delta_bits);
            previous = at;
        }
        // The block is written once per group after all positions, 800 bits whatever the number of
        // records, and the records' own values are not used.
        if (group.type == 6) {
            if (group.block.size() > 80) invalid("type 6: the block has 80 values");
            for (std::size_t i = 0; i < 80; ++i) out.write(i < group.block.size() ? group.block[i] : 0u, 10);
            continue;
        }
        const auto widths = entity_field_widths(group.type);
        // Payloads follow only after all positions of the group, in the same record order.
        for (const auto& record : group.records) {
            if (record.values.size() > widths.size()) {
                invalid(where + ": " + std::to_string(record.values.size()) + " values for " +
                        std::to_string(widths.size()) + " fields");
            }
            for (std::size_t f = 0; f < widths.size(); ++f) {
                out.write(f < record.values.size() ? record.values[f] : 0u, widths[f]);
            }
        }
    }
}

Bytes write_level(const MapSection& map, const std::vector<EntityGroupSpec>& groups) {
    BitWriter out;
    write_map_section(out, map);
    write_entity_list(out, map, groups);
    return out.bytes();
}

// Carries a position only. It belongs in a group of type 26, which has no payload fields.
EntityRecord player_spawn(std::int32_t x, std::int32_t y) { return {x, y, {}}; }

// The length is stored minus one, so 3 tiles become 2. The field has 10 bits, which makes 1024
// tiles the longest run; a longer one throws when the list is written.
EntityRecord tile_run(std::int32_t x, std::int32_t y, std::uint32_t tiles) {
    if (tiles == 0) invalid("a run covers at least one tile");
    return {x, y, {tiles - 1}};
}

}  // namespace stormrend_oathfall_pc::authoring
