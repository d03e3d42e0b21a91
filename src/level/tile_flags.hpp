// The level's collision and property grid: one 16-bit flag set per map tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "level/entities.hpp"

namespace stormrend_oathfall_pc {

namespace tile_flag {
inline constexpr std::uint16_t kSolid = 0x0001;
inline constexpr std::uint16_t kEnemyHome = 0x0002;
inline constexpr std::uint16_t kRespawn = 0x0004;
inline constexpr std::uint16_t kClimbable = 0x0008;
inline constexpr std::uint16_t kType18 = 0x0010;
inline constexpr std::uint16_t kTrigger = 0x0020;
inline constexpr std::uint16_t kType10 = 0x0040;
inline constexpr std::uint16_t kScript = 0x0080;
inline constexpr std::uint16_t kSwitch = 0x0100;
inline constexpr std::uint16_t kBox = 0x0200;
inline constexpr std::uint16_t kCheckpoint = 0x0400;
inline constexpr std::uint16_t kType30On = 0x0800;
inline constexpr std::uint16_t kType30Off = 0x1000;
inline constexpr std::uint16_t kOneWay = 0x2000;
inline constexpr std::uint16_t kType29 = 0x4000;
// What every query answers for a tile outside the map: solid, plus 0x0040.
inline constexpr std::int32_t kOutside = 0x41;
}  // namespace tile_flag

struct TileFlags {
    std::vector<std::int16_t> cells;  // row-major, width * height
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    static TileFlags build(const LevelEntities& entities, std::span<const Footprint> footprints);

    bool inside(std::int32_t column, std::int32_t row) const {
        return column >= 0 && row >= 0 && static_cast<std::uint32_t>(column) < width &&
               static_cast<std::uint32_t>(row) < height;
    }
    // Index into `cells`; the caller checks inside() first.
    std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
    }

    // The tile's flags, or 0x41 outside the map.
    std::int32_t get(std::int32_t column, std::int32_t row) const;
    bool has(std::int32_t column, std::int32_t row, std::int32_t mask) const;
    bool solid(std::int32_t column, std::int32_t row) const;
    // Solid for something landing: a one-way platform carries it unless it is dropping through
    // that very row.
    bool landing_solid(std::int32_t column, std::int32_t row, bool dropping, std::int32_t drop_row) const;
};

}  // namespace stormrend_oathfall_pc
