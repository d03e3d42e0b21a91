/*
 * Builds the binary chunk of a level from its character map. The build checks the map, paints a
 * tile for each cell, derives platform and climbing runs from those tiles, and then places the
 * things that markers and explicit cells name. A thing is a closure: its factory captures the
 * settings, and the build later calls it with the shared LevelPlan and a cell, where it adds
 * records in pixels. The plan groups those records by type, and the writer turns map and groups
 * into bytes. A rule broken during the build throws std::invalid_argument naming the level.
 */
#include "levels/level_source.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "art/decorations.hpp"
#include "art/tileset.hpp"
#include "common/paint.hpp"

namespace stormrend_oathfall_pc::demo::levels {

namespace {

constexpr std::int32_t kTile = 16;
// Rows above the floor that a trigger the player walks through also covers, so that a jump
// across it still counts.
constexpr int kTriggerRowsAbove = 3;
// Record type numbers as they go into the level data. They also set the order of the groups, since
// LevelPlan keeps its records in a map sorted by type.
constexpr std::uint32_t kTypeOneWay = 0, kTypeCameraZone = 3, kTypeCollectible = 4, kTypeClimb = 5,
                        kTypeCutscene = 6, kTypeProp = 7, kTypeScript = 8, kTypeSwitch = 9, kTypeLight = 11,
                        kTypeMedium = 12, kTypeHeavy = 13, kTypeRespawn = 14, kTypeDecor = 23, kTypeCheckpoint = 25,
                        kTypeSpawn = 26, kTypeBox = 27, kTypeRect = 28, kTypeLever = 34, kTypeDoor = 35;
// Length of one action table. The two tables share a block of twice this size, so the enemy's
// table starts at index 40.
constexpr std::size_t kCutsceneEntries = 40;
constexpr std::uint32_t kRespawnPoints = 15;

// Being noreturn, this can end a path in a function that returns a reference, as in brush_of,
// without a dummy result.
[[noreturn]] void fail(const LevelSource& s, const std::string& what) {
    throw std::invalid_argument("level " + std::to_string(s.id) + " (" + s.name + "): " + what);
}

// Picks from the list by a hash of cell and character, so the same map gives the same tiles on
// each build. A hash of 0.5 with ten entries gives index 5; the min keeps a product that reaches
// the size inside the list. The list must not be empty, or size() - 1 would wrap; build_level
// checks this before calling.
std::uint16_t pick(const std::vector<std::uint16_t>& list, int col, int row, char c) {
    if (list.size() == 1) return list.front();
    const float h = hash01(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), static_cast<std::uint8_t>(c));
    return list[std::min(list.size() - 1, static_cast<std::size_t>(h * static_cast<float>(list.size())))];
}

std::uint32_t flag(bool b) { return b ? 1u : 0u; }

// The position is the middle of the cell's bottom edge, where the feet touch the floor: column 10,
// row 19 gives x 168, y 320. The order of the values is the record's layout, so a new field can't
// be slipped in between.
Thing enemy(std::uint32_t type, EnemySpec s) {
    return [type, s](LevelPlan& plan, Cell c) {
        std::vector<std::uint32_t> v = {s.lives, s.delay, flag(s.boss), s.health, s.orbs, s.damage,
                                        s.respawn_point, flag(s.face_left), flag(s.patrols)};
        if (type == kTypeHeavy) {
            // Heavy records carry two more values than the others. Rooted wins over big: a spec
            // with both set writes 0 and then 1.
            v.push_back(flag(s.big && !s.rooted));
            v.push_back(flag(s.rooted));
        }
        plan.add(type, c.col * kTile + 8, (c.row + 1) * kTile, std::move(v));
    };
}

// Trigger tiles in the marker's column: the floor below it and the rows above.
void trigger_column(LevelPlan& plan, std::uint32_t type, Cell c, const std::vector<std::uint32_t>& values) {
    // The marker's own row is one of the three above the floor, so a marker in row 19 covers rows
    // 17 to 20. Rows above the map are skipped, but a marker in the bottom row has no floor row
    // and makes add throw.
    for (int r = c.row - kTriggerRowsAbove + 1; r <= c.row + 1; ++r)
        if (r >= 0) plan.add(type, c.col * kTile, r * kTile, values);
}

}  // namespace

// The right and bottom edges are outside. Things anchored at (row + 1) * kTile therefore can't
// stand in the last row, as their y would equal the map's height in pixels.
void LevelPlan::add(std::uint32_t type, std::int32_t x, std::int32_t y, std::vector<std::uint32_t> values) {
    if (x < 0 || y < 0 || x >= width_ * kTile || y >= height_ * kTile)
        throw std::invalid_argument("type " + std::to_string(type) + " record at (" + std::to_string(x) + "," +
                                    std::to_string(y) + ") lies outside the map");
    records_[type].push_back({x, y, std::move(values)});
}

std::vector<authoring::EntityGroupSpec> LevelPlan::groups() const {
    std::vector<authoring::EntityGroupSpec> out;
    // The player's start first: a reader of the list meets it before anything else.
    auto emit = [&](std::uint32_t type, const std::vector<authoring::EntityRecord>& records) {
        auto sorted = records;
        // Sorts by y and then x. Being stable, it leaves records at the same position in the order
        // they were added. It works on a copy, so groups() doesn't change the plan.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
        out.push_back({type, std::move(sorted), {}});
    };
    if (auto it = records_.find(kTypeSpawn); it != records_.end()) emit(kTypeSpawn, it->second);
    for (const auto& [type, records] : records_)
        if (type != kTypeSpawn) emit(type, records);
    return out;
}

Bytes build_level(const LevelSource& s) {
    const int height = static_cast<int>(s.rows.size());
    const int width = height ? static_cast<int>(s.rows.front().size()) : 0;
    if (width == 0 || height == 0) fail(s, "empty map");
    for (int r = 0; r < height; ++r)
        if (static_cast<int>(s.rows[static_cast<std::size_t>(r)].size()) != width)
            fail(s, "row " + std::to_string(r) + " is " + std::to_string(s.rows[static_cast<std::size_t>(r)].size()) +
                        " wide, not " + std::to_string(width));
    // brush_of falls back on this entry when a marker has no open cell to borrow from, so it has
    // to exist before painting starts.
    if (!s.legend.contains(s.marker_ground)) fail(s, "the marker ground has no tiles");
    for (const auto& [ch, things] : s.marks)
        if (s.legend.contains(ch)) fail(s, std::string("'") + ch + "' is both a tile and a marker");

    auto char_at = [&](int col, int row) { return s.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; };
    // Gives the brush of a cell if it can serve as background, else null. The first fill tile
    // alone decides whether a brush is solid, so one brush shouldn't mix solid and open tiles.
    auto open_brush = [&](int col, int row) -> const Brush* {
        auto it = s.legend.find(char_at(col, row));
        if (it == s.legend.end() || it->second.fill.empty() || tile_info(it->second.fill.front()).solid) return nullptr;
        return &it->second;
    };
    // A marker's cell shows the background around it: the nearest open cell to its left in the
    // row, else to its right, else the marker ground.
    auto brush_of = [&](int col, int row) -> const Brush& {
        const char ch = char_at(col, row);
        if (auto it = s.legend.find(ch); it != s.legend.end()) return it->second;
        if (!s.marks.contains(ch))
            fail(s, std::string("no tile and no marker for '") + ch + "' at column " + std::to_string(col) + ", row " +
                        std::to_string(row));
        for (int step : {-1, 1})
            for (int c = col + step; c >= 0 && c < width; c += step) {
                // Neighbouring markers are stepped over, so a whole run of them takes the
                // background beside the run.
                if (s.marks.contains(char_at(c, row)) && !s.legend.contains(char_at(c, row))) continue;
                if (const Brush* b = open_brush(c, row)) return *b;
                // A solid cell ends the search on this side, so a marker doesn't borrow background
                // from beyond a wall.
                break;
            }
        return s.legend.at(s.marker_ground);
    };
    // Cells outside the map count as open, so a surface cell in column 0 takes its left end tile
    // if the brush has one.
    auto solid_at = [&](int col, int row) {
        if (col < 0 || col >= width || row < 0 || row >= height) return false;
        const Brush& b = brush_of(col, row);
        return !b.fill.empty() && tile_info(b.fill.front()).solid;
    };

    std::vector<std::uint16_t> tiles(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const Brush& b = brush_of(c, r);
            const char ch = s.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (b.fill.empty()) fail(s, std::string("'") + ch + "' paints no tile");
            const std::vector<std::uint16_t>* list = &b.fill;
            const bool solid = tile_info(b.fill.front()).solid;
            // Backgrounds are compared by address. That works because brush_of returns references
            // into the legend, so a marker that borrowed the same brush as its neighbour compares
            // equal and causes no false top edge. Row 0 never gets a top tile.
            const bool open_above = r > 0 && (solid ? !solid_at(c, r - 1) : &brush_of(c, r - 1) != &b);
            if (!b.top.empty() && open_above) {
                list = &b.top;
                // A column one cell wide is open on both sides and takes the left end.
                if (!b.top_left.empty() && !solid_at(c - 1, r)) list = &b.top_left;
                else if (!b.top_right.empty() && !solid_at(c + 1, r)) list = &b.top_right;
            } else if (!b.bottom.empty() && r + 1 < height && !solid_at(c, r + 1)) {
                // Reached only when no top tile applies, so a platform one cell thick shows its
                // surface rather than its ceiling.
                list = &b.bottom;
            }
            tiles[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] =
                pick(*list, c, r, ch);
        }

    // Solidity goes to the map per tile id, not per cell, so the ids are gathered from the tiles
    // actually painted.
    std::set<std::uint16_t> solid_ids;
    for (auto t : tiles)
        if (tile_info(t).solid) solid_ids.insert(t);
    authoring::MapSection map = authoring::map_from_tiles(static_cast<std::uint32_t>(width),
                                                          static_cast<std::uint32_t>(height), tiles, solid_ids);
    map.q = s.intro;
    map.facing_right = s.facing_right;
    map.enemy_art_11 = s.enemy_art_11;
    map.enemy_art_12 = s.enemy_art_12;

    LevelPlan plan(width, height);
    auto tile_at = [&](int c, int r) { return tiles[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)]; };
    // One-way platforms: every horizontal run of one-way tiles.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width;) {
            if (!tile_info(tile_at(c, r)).one_way) {
                ++c;
                continue;
            }
            int end = c;
            while (end < width && tile_info(tile_at(end, r)).one_way) ++end;
            // The value counts the tiles after the first: a run of three stores 2. Jumping to the
            // end of the run afterwards keeps its other tiles from starting runs of their own. The
            // climbing runs below work the same way, downwards.
            plan.add(kTypeOneWay, c * kTile, r * kTile, {static_cast<std::uint32_t>(end - c - 1)});
            c = end;
        }
    // Climbable walls: every vertical run of climbable tiles.
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height;) {
            if (!tile_info(tile_at(c, r)).climbable) {
                ++r;
                continue;
            }
            int end = r;
            while (end < height && tile_info(tile_at(c, end)).climbable) ++end;
            plan.add(kTypeClimb, c * kTile, r * kTile, {static_cast<std::uint32_t>(end - r - 1)});
            r = end;
        }

    // Things and LevelPlan::add don't know which level they serve, so their errors are caught here
    // and thrown again with its name. Factories that check their arguments at once, such as door
    // and lever, throw earlier, while the source is being written, and without that name.
    try {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if (auto it = s.marks.find(s.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
                    it != s.marks.end())
                    for (const Thing& t : it->second) t(plan, {c, r});
        for (const auto& [cell, thing] : s.things) thing(plan, cell);
    } catch (const std::invalid_argument& e) {
        fail(s, e.what());
    }

    auto groups = plan.groups();
    std::size_t spawns = 0;
    for (const auto& g : groups)
        if (g.type == kTypeSpawn) spawns = g.records.size();
    // The spawn type has at most one group, so its record count is the number of starts on the
    // map.
    if (spawns != 1) fail(s, std::to_string(spawns) + " player starts");
    if (!s.cutscene_player.empty() || !s.cutscene_enemy.empty()) {
        if (s.cutscene_player.size() > kCutsceneEntries || s.cutscene_enemy.size() > kCutsceneEntries)
            fail(s, "a cutscene table has at most 40 entries");
        // Unused entries stay 0. With five actions each, the player's fill 0 to 4 and the enemy's
        // 40 to 44.
        std::vector<std::uint32_t> block(2 * kCutsceneEntries, 0);
        std::copy(s.cutscene_player.begin(), s.cutscene_player.end(), block.begin());
        std::copy(s.cutscene_enemy.begin(), s.cutscene_enemy.end(), block.begin() + kCutsceneEntries);
        // This group has no records, just the block, and comes after the plan's groups whatever
        // its type number.
        groups.push_back({kTypeCutscene, {}, block});
    }
    return authoring::write_level(map, groups);
}

Thing spawn() {
    return [](LevelPlan& plan, Cell c) { plan.add(kTypeSpawn, c.col * kTile + 8, (c.row + 1) * kTile, {}); };
}

Thing light(EnemySpec spec) { return enemy(kTypeLight, spec); }
Thing medium(EnemySpec spec) { return enemy(kTypeMedium, spec); }
Thing heavy(EnemySpec spec) { return enemy(kTypeHeavy, spec); }

Thing box(std::uint32_t anim, bool climbable) {
    return [=](LevelPlan& plan, Cell c) { plan.add(kTypeBox, c.col * kTile, (c.row + 1) * kTile, {anim, flag(climbable)}); };
}

Thing door(std::uint32_t id, std::uint32_t anim, bool open) {
    if (id == 0 || id > 7) throw std::invalid_argument("door ids are 1 to 7");
    return [=](LevelPlan& plan, Cell c) { plan.add(kTypeDoor, c.col * kTile, c.row * kTile, {id, anim, flag(open), 0}); };
}

Thing lever(std::vector<std::uint32_t> door_ids) {
    if (door_ids.empty() || door_ids.size() > 4) throw std::invalid_argument("a lever moves 1 to 4 doors");
    // Pads with 0, which means no door, so the closure can read four ids: a lever for door 2
    // stores 2, 0, 0, 0.
    door_ids.resize(4, 0);
    return [=](LevelPlan& plan, Cell c) {
        plan.add(kTypeLever, c.col * kTile, c.row * kTile, {0, door_ids[0], door_ids[1], door_ids[2], door_ids[3]});
        // The lever's record and its picture are separate, so both are added at the same cell.
        deco(decor::kLever)(plan, c);
    };
}

Thing pressure_plate(std::uint32_t door_id) {
    // The run covers the marker's cell and the floor under it; the switch sits at its top.
    return [=](LevelPlan& plan, Cell c) {
        // The 1 is the number of further cells in the run, as with platforms, making two cells in
        // all.
        plan.add(kTypeSwitch, c.col * kTile, c.row * kTile, {1, door_id});
        plan.add(kTypeDecor, c.col * kTile + 8, (c.row + 1) * kTile + 1, {decor::kPlate, 0});
    };
}

Thing rect_trigger(int cols, int rows, std::uint32_t door_id, std::uint32_t uses) {
    if (cols < 1 || rows < 1) throw std::invalid_argument("a trigger area covers at least one cell");
    return [=](LevelPlan& plan, Cell c) {
        // Width and height are stored less one, so a single cell is 0 by 0. This is why the sizes
        // must be at least 1 before the unsigned casts.
        plan.add(kTypeRect, c.col * kTile, c.row * kTile,
                 {static_cast<std::uint32_t>(cols - 1), static_cast<std::uint32_t>(rows - 1), door_id, uses});
    };
}

Thing script(Script s) {
    if (s.count < 1 || s.count > 7) throw std::invalid_argument("a script has 1 to 7 lines");
    return [=](LevelPlan& plan, Cell c) { trigger_column(plan, kTypeScript, c, {s.start, s.count}); };
}

// The same record as a script; what makes it a boss bar is the text of the line it points to.
Thing boss_bar(Script s) { return script(s); }

Thing checkpoint() {
    return [](LevelPlan& plan, Cell c) {
        plan.add(kTypeCheckpoint, c.col * kTile, (c.row + 1) * kTile, {});
        deco(decor::kWaystone, 0)(plan, c);
    };
}

Thing respawn_trigger(std::vector<std::pair<std::uint32_t, Cell>> points) {
    return [=](LevelPlan& plan, Cell c) {
        constexpr int kRows = kTriggerRowsAbove + 1;
        // One value for the height, then 15 groups of three: column, row and a used mark. Point 2
        // fills entries 7, 8 and 9. These are cells, not pixels, and the row is that of the floor
        // under the enemy.
        std::vector<std::uint32_t> v(1 + 3 * kRespawnPoints, 0);
        v[0] = kRows;
        for (const auto& [index, cell] : points) {
            // Slot 14 is the default in EnemySpec for an enemy without a point, so it has to stay
            // empty.
            if (index >= kRespawnPoints - 1) throw std::invalid_argument("respawn points are 0 to 13");
            v[1 + 3 * index] = static_cast<std::uint32_t>(cell.col);
            v[2 + 3 * index] = static_cast<std::uint32_t>(cell.row + 1);
            v[3 + 3 * index] = 1;
        }
        // One record four rows high, from two rows above the marker down to the floor. Unlike
        // trigger_column it isn't cut off at the top, so the marker must be in row 2 or lower on
        // the map.
        plan.add(kTypeRespawn, c.col * kTile, (c.row + 2 - kRows) * kTile, std::move(v));
    };
}

Thing camera_zone(bool vertical, bool reverse) {
    return [=](LevelPlan& plan, Cell c) { plan.add(kTypeCameraZone, c.col * kTile, c.row * kTile, {flag(vertical), flag(reverse)}); };
}

Thing prop(std::uint32_t kind, bool enabled, bool reverse) {
    return [=](LevelPlan& plan, Cell c) {
        plan.add(kTypeProp, c.col * kTile, (c.row + 1) * kTile, {kind, flag(enabled), flag(reverse)});
    };
}

Thing collectible(std::uint32_t kind, std::uint32_t value) {
    return [=](LevelPlan& plan, Cell c) { plan.add(kTypeCollectible, c.col * kTile + 8, c.row * kTile + 8, {kind, value}); };
}

Thing deco(std::uint32_t id, std::uint32_t layer) {
    // Looked up once, when the thing is made; the closure keeps the result.
    const DecorAnchor anchor = decor_anchor(id);
    return [=](LevelPlan& plan, Cell c) {
        // Starts from the ground anchor, which the other cases then change. For column 5, row 10:
        // ground is (88, 176), hanging (88, 160), wall (88, 168) and corner (80, 160).
        std::int32_t x = c.col * kTile + 8, y = (c.row + 1) * kTile;
        switch (anchor) {
            case DecorAnchor::ground: break;
            case DecorAnchor::hanging: y = c.row * kTile; break;
            case DecorAnchor::wall: y = c.row * kTile + 8; break;
            case DecorAnchor::corner: x = c.col * kTile, y = c.row * kTile; break;
        }
        plan.add(kTypeDecor, x, y, {id, layer});
    };
}

Thing all(std::vector<Thing> things) {
    // The things run in list order at the same cell, and that order survives the stable sort for
    // records of one type that share a position.
    return [things = std::move(things)](LevelPlan& plan, Cell c) {
        for (const auto& t : things) t(plan, c);
    };
}

}  // namespace stormrend_oathfall_pc::demo::levels
