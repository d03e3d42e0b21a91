#include "level/tile_flags.hpp"

#include <algorithm>
#include <bitset>
#include <memory>

namespace stormrend_oathfall_pc {

namespace {

// Applies one flag change to the part of a tile rectangle that lies inside the map. Every shape
// of the building table is a rectangle: runs are one tile thick, a cross is two runs through its
// centre, so a run whose fixed row or column is outside the map clips to nothing by itself.
void change_rect(TileFlags& grid, std::int64_t column, std::int64_t row, std::int64_t columns, std::int64_t rows,
                 std::uint16_t set, std::uint16_t clear) {
    if (columns <= 0 || rows <= 0) return;
    const std::int64_t c0 = std::max<std::int64_t>(column, 0);
    const std::int64_t r0 = std::max<std::int64_t>(row, 0);
    const std::int64_t c1 = std::min<std::int64_t>(column + columns, grid.width);
    const std::int64_t r1 = std::min<std::int64_t>(row + rows, grid.height);
    const auto keep = static_cast<std::uint16_t>(~clear);
    for (std::int64_t r = r0; r < r1; ++r) {
        std::int16_t* line = grid.cells.data() + r * std::int64_t{grid.width};
        for (std::int64_t c = c0; c < c1; ++c) {
            const auto flags = static_cast<std::uint16_t>((static_cast<std::uint16_t>(line[c]) | set) & keep);
            line[c] = static_cast<std::int16_t>(flags);
        }
    }
}

void set_rect(TileFlags& grid, std::int64_t column, std::int64_t row, std::int64_t columns, std::int64_t rows,
              std::uint16_t flag) {
    change_rect(grid, column, row, columns, rows, flag, 0);
}

}  // namespace

TileFlags TileFlags::build(const LevelEntities& entities, std::span<const Footprint> footprints) {
    const Level& level = entities.level;
    TileFlags grid;
    grid.width = level.width;
    grid.height = level.height;
    grid.cells.assign(std::size_t{level.width} * level.height, 0);

    // The map carries one flag per palette entry, and a cell keeps only its entry's tile id, so
    // solidity is a property of the tile id: a cell is solid when its tile id is that of a
    // palette entry whose flag is set. A cell whose stored index lay beyond the palette holds
    // tile 0 and is solid exactly when tile 0 is such an entry.
    auto solid_ids = std::make_unique<std::bitset<65536>>();
    bool any_solid = false;
    for (std::size_t j = 0; j < level.palette.size() && j < level.flags.size(); ++j) {
        if (level.flags[j]) {
            solid_ids->set(level.palette[j]);
            any_solid = true;
        }
    }
    if (any_solid) {
        const std::size_t n = std::min(grid.cells.size(), level.tiles.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (solid_ids->test(level.tiles[i])) grid.cells[i] = tile_flag::kSolid;
        }
    }

    // Footprints name a type and a record index, nothing more: every group of types 7, 27 and 35
    // applies the footprints of its own record indices at its place in the file order (the
    // footprints themselves come from the first group of each type). Those of one record are
    // applied in list order, so sort their positions by (type, record) without disturbing it.
    std::vector<std::size_t> order(footprints.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(footprints[a].type, footprints[a].index) < std::pair(footprints[b].type, footprints[b].index);
    });
    const auto apply_footprints = [&](std::uint32_t type, std::size_t record) {
        auto it = std::lower_bound(order.begin(), order.end(), std::pair(type, record), [&](std::size_t a, const auto& key) {
            return std::pair(footprints[a].type, footprints[a].index) < key;
        });
        for (; it != order.end() && footprints[*it].type == type && footprints[*it].index == record; ++it) {
            const Footprint& f = footprints[*it];
            change_rect(grid, f.tile_x, f.tile_y, f.width, f.height, f.set_flags, f.clear_flags);
        }
    };

    for (const EntityGroup& group : entities.groups) {
        const std::size_t per = entity_payload_widths(group.type).size();
        for (std::size_t i = 0; i < group.count(); ++i) {
            const std::int64_t c = group.positions[i].first / kTileSize;
            const std::int64_t r = group.positions[i].second / kTileSize;
            const auto v = [&](std::size_t field) { return std::int64_t{group.value(i, per, field)}; };
            switch (group.type) {
                case 0: set_rect(grid, c, r, v(0) + 1, 1, tile_flag::kOneWay); break;
                case 10: set_rect(grid, c, r, v(0) + 1, 1, tile_flag::kType10); break;
                case 18: set_rect(grid, c, r, v(0) + 1, 1, tile_flag::kType18); break;
                case 29: set_rect(grid, c, r, v(0) + 1, 1, tile_flag::kType29); break;
                case 5: set_rect(grid, c, r, 1, v(0) + 1, tile_flag::kClimbable); break;
                case 9: set_rect(grid, c, r, 1, v(0) + 1, tile_flag::kSwitch); break;
                // The respawn run is exactly as long as its value: 0 marks nothing.
                case 14: set_rect(grid, c, r, 1, v(0), tile_flag::kRespawn); break;
                case 28: set_rect(grid, c, r, v(0) + 1, v(1) + 1, tile_flag::kTrigger); break;
                case 22: {
                    const auto flag = static_cast<std::uint16_t>(v(0) & 1);
                    set_rect(grid, c, r - v(1), 1, v(1) + 1 + v(2), flag);  // up and down, centre once
                    set_rect(grid, c - v(3), r, v(3) + 1 + v(4), 1, flag);  // left and right
                    break;
                }
                case 8: set_rect(grid, c, r, 1, 1, tile_flag::kScript); break;
                case 25: set_rect(grid, c, r, 1, 1, tile_flag::kCheckpoint); break;
                case 30: set_rect(grid, c, r, 1, 1, v(0) != 0 ? tile_flag::kType30On : tile_flag::kType30Off); break;
                case 31: set_rect(grid, c, r, 1, 1, static_cast<std::uint16_t>(v(0) & 1)); break;
                case 7:
                case 27:
                case 35: apply_footprints(group.type, i); break;
                default: break;
            }
        }
    }
    return grid;
}

std::int32_t TileFlags::get(std::int32_t column, std::int32_t row) const {
    if (!inside(column, row)) return tile_flag::kOutside;
    return cells[index(column, row)];
}

bool TileFlags::has(std::int32_t column, std::int32_t row, std::int32_t mask) const {
    return (get(column, row) & mask) != 0;
}

bool TileFlags::solid(std::int32_t column, std::int32_t row) const {
    return has(column, row, tile_flag::kSolid);
}

bool TileFlags::landing_solid(std::int32_t column, std::int32_t row, bool dropping, std::int32_t drop_row) const {
    if (!inside(column, row)) return true;
    const std::int32_t flags = cells[index(column, row)];
    if (flags & tile_flag::kSolid) return true;
    return (flags & tile_flag::kOneWay) != 0 && !(dropping && row == drop_row);
}

}  // namespace stormrend_oathfall_pc
