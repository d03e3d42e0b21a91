// Level chunks: the tile map, the entity list behind it, and the tile flag grid built from both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/entities.hpp"
#include "level/tile_flags.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = parse_level_entities(9217, ByteView(data, size));
    if (!parsed) return 0;
    const LevelEntities& e = *parsed;
    const Level& level = e.level;
    if (level.width == 0 || level.height == 0 || level.width > 1024 || level.height > 1024) __builtin_trap();
    if (level.tiles.size() != std::size_t{level.width} * level.height) __builtin_trap();
    if (level.flags.size() != level.palette.size()) __builtin_trap();
    if (e.bits_total != std::uint64_t{size} * 8) __builtin_trap();
    // Every record kept starts inside the chunk and takes at least 9 bits of it: the work of a
    // level is bounded by its bytes, whatever its counts promise.
    if (e.total_entities() > e.bits_total / 9 + e.groups.size()) __builtin_trap();
    const std::int32_t map_w = static_cast<std::int32_t>(level.width * 16);

    // Footprints as a level's boxes, solid objects and doors would give them, sized by the
    // records' own values so that every rectangle shape and both flag changes come up.
    std::vector<Footprint> footprints;
    for (const auto& g : e.groups) {
        if (g.type == 6 && g.extra_values.size() != 80) __builtin_trap();
        if (g.type != 6 && g.extra_values.size() != g.count() * entity_payload_widths(g.type).size()) __builtin_trap();
        for (const auto& [x, y] : g.positions) {
            if (x < 0 || x >= map_w || y < 0) __builtin_trap();
        }
        if (g.type != 7 && g.type != 27 && g.type != 35) continue;
        for (std::size_t i = 0; i < g.count(); ++i) {
            const auto [x, y] = g.positions[i];
            const auto a = static_cast<std::int32_t>(g.value(i, 2, 0));
            const auto b = static_cast<std::int32_t>(g.value(i, 2, 1));
            footprints.push_back({i, g.type, x / 16 - a, y / 16 - b, a * 3 - 2, b * 5 - 1,
                                  static_cast<std::uint16_t>(a * 37), static_cast<std::uint16_t>(b ? 1 : 0)});
        }
    }
    const TileFlags grid = TileFlags::build(e, footprints);
    if (grid.cells.size() != level.tiles.size()) __builtin_trap();
    const auto w = static_cast<std::int32_t>(grid.width);
    const auto h = static_cast<std::int32_t>(grid.height);
    if (grid.get(-1, 0) != 0x41 || grid.get(w, 0) != 0x41 || grid.get(0, h) != 0x41) __builtin_trap();
    if (!grid.landing_solid(0, -1, true, -1)) __builtin_trap();
    volatile std::int32_t sink = grid.get(w - 1, h - 1) + grid.get(0, 0);
    (void)sink;
    (void)start_camera(e, map_w - 1, 0);
    (void)camera_zones(e);
    (void)camera_zones_7(e);
    return 0;
}
