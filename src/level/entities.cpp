/*
 * Reads the entity list that follows the level data in the same bit stream, and derives the start
 * camera, camera zones and tile footprints from the result. parse_level_entities comes first: it
 * stores each group's positions and a flat list of payload values, which the other functions read
 * back through EntityGroup::value. The field count they pass there must match the width table of
 * the type. load_camera_zones_7 and load_footprints also fetch animation and sprite sets, to turn
 * a record's number into a size.
 */
#include "level/entities.hpp"

#include "assets/resource_ids.hpp"
#include "assets/resources.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace stormrend_oathfall_pc {

namespace {

// Each array holds the bit widths of one record's payload fields in stored order, so its length is
// the number of values per record and its sum the bits per record. kEnemy, for example, gives 9
// values in 68 bits.
constexpr std::array<std::uint8_t, 1> kOneValue{10};
constexpr std::array<std::uint8_t, 2> kType3{1, 1};
constexpr std::array<std::uint8_t, 2> kType4{3, 10};
constexpr std::array<std::uint8_t, 3> kType7{6, 1, 1};
constexpr std::array<std::uint8_t, 2> kType8And9{10, 3};
constexpr std::array<std::uint8_t, 9> kEnemy{3, 10, 1, 16, 16, 10, 10, 1, 1};
// The same first nine fields as kEnemy, then two more single bits, so field numbers below 9 mean
// the same place in both.
constexpr std::array<std::uint8_t, 11> kEnemyClass3{3, 10, 1, 16, 16, 10, 10, 1, 1, 1, 1};
constexpr std::array<std::uint8_t, 1> kSixBits{6};
constexpr std::array<std::uint8_t, 5> kCross{1, 10, 10, 10, 10};
constexpr std::array<std::uint8_t, 2> kStatic{8, 3};
constexpr std::array<std::uint8_t, 2> kBox{3, 1};
constexpr std::array<std::uint8_t, 4> kTrigger{10, 10, 3, 10};
constexpr std::array<std::uint8_t, 1> kOneBit{1};
constexpr std::array<std::uint8_t, 2> kType32{6, 1};
constexpr std::array<std::uint8_t, 3> kType33{6, 10, 3};
constexpr std::array<std::uint8_t, 5> kLever{1, 3, 3, 3, 3};
constexpr std::array<std::uint8_t, 4> kDoor{3, 10, 1, 1};

// Type 14: the run length, then fifteen (10, 10, 1) triples.
constexpr std::array<std::uint8_t, 46> make_respawn_widths() {
    // 1 + 3 * 15 fills all 46 entries, and a record takes 10 + 15 * 21 = 325 bits.
    std::array<std::uint8_t, 46> widths{};
    widths[0] = 10;
    for (std::size_t i = 0; i < 15; ++i) {
        widths[1 + 3 * i] = 10;
        widths[2 + 3 * i] = 10;
        widths[3 + 3 * i] = 1;
    }
    return widths;
}
constexpr std::array<std::uint8_t, 46> kRespawn = make_respawn_widths();

constexpr std::string_view kMarker = "tile-property marker (ORs a flag into iW)";
constexpr std::string_view kSpriteObject = "sprite object (own sprite set)";
constexpr std::string_view kSpriteObjectFlags = "sprite object + tile flags";

}  // namespace

// The spans point at constants of static lifetime, so callers may keep them. A type without a case
// has an empty payload and its records are positions only; type 6 also lands there, because the
// parser reads its block separately. Changing a width shifts every bit read after it, and changing
// the number of fields also breaks the counts passed to EntityGroup::value.
std::span<const std::uint8_t> entity_payload_widths(std::uint32_t type) {
    switch (type) {
        case 0: case 5: case 10: case 18: case 29: return kOneValue;
        case 3: return kType3;
        case 4: return kType4;
        case 7: return kType7;
        case 8: case 9: return kType8And9;
        case 11: case 12: return kEnemy;
        case 13: return kEnemyClass3;
        case 14: return kRespawn;
        case 17: case 21: case 36: return kSixBits;
        case 22: return kCross;
        case 23: return kStatic;
        case 27: return kBox;
        case 28: return kTrigger;
        case 30: case 31: return kOneBit;
        case 32: return kType32;
        case 33: return kType33;
        case 34: return kLever;
        case 35: return kDoor;
        default: return {};
    }
}

// Kept separately from the width table, and the two do not cover the same types: 4, 28 and 33 have
// a payload but no label, while 6, 25 and 26 have a label but no width entry.
std::string_view entity_type_label(std::uint32_t type) {
    switch (type) {
        case 0: case 5: case 9: case 10: case 18: case 22: case 25: case 29: case 30: case 31: return kMarker;
        case 3: return "camera zones (used in o() to adjust camera offset)";
        case 6: return "enemy action tables (aY/aZ, 40 entries each)";
        case 7: case 17: case 21: case 32: case 36: return kSpriteObject;
        case 8: return "tile-flag marker + extra (m10, m3)";
        case 11: return "enemy class 1 (dQ=1)";
        case 12: return "enemy class 2 (dQ=2)";
        case 13: return "enemy class 3 (dQ=3)";
        case 14: return "tile-flag marker + 15 animation pairs";
        case 23: return "static sprite placements (registered in s())";
        case 26: return "player spawn";
        case 27: case 34: case 35: return kSpriteObjectFlags;
        default: return {};
    }
}

// Values lie record after record: with 3 fields per record, field 1 of record 2 is at 2 * 3 + 1 =
// 7. Past the end the result is 0, the same as a stored 0. The field is not checked against
// per_record, so too large a field reads from the next record.
std::uint32_t EntityGroup::value(std::size_t record, std::size_t per_record, std::size_t field) const {
    const std::size_t at = record * per_record + field;
    return at < extra_values.size() ? extra_values[at] : 0u;
}

std::size_t LevelEntities::total_entities() const {
    std::size_t total = 0;
    for (const auto& g : groups) total += g.count();
    return total;
}

// When a type occurs in several groups, only the first is found. The pointer leads into groups and
// is valid only until that vector changes.
const EntityGroup* LevelEntities::group(std::uint32_t type) const {
    for (const auto& g : groups) {
        if (g.type == type) return &g;
    }
    return nullptr;
}

// Bits needed to write the map's pixel area itself: an area of 1000 gives 10 bits, 1024 gives 11.
// This must agree with the stored data, since a wrong width misplaces all that follows.
std::uint32_t position_delta_bits(std::uint32_t width_tiles, std::uint32_t height_tiles) {
    const std::uint64_t area = std::uint64_t{width_tiles} * kTileSize * height_tiles * kTileSize;
    return static_cast<std::uint32_t>(std::bit_width(area));
}

Result<LevelEntities> parse_level_entities(std::uint32_t level_id, ByteView bytes) {
    // One reader serves both the level and the entity list, so the list starts at the bit where
    // the level parser stopped.
    BitReader reader(bytes);
    auto level = parse_level_from_reader(level_id, reader);
    if (!level) return pass_up(level);

    LevelEntities out;
    out.level = std::move(*level);
    const std::int64_t map_w = std::int64_t{out.level.width} * kTileSize;
    const std::uint32_t delta_bits = position_delta_bits(out.level.width, out.level.height);

    // The list ends where the chunk does. Past its end every bit reads as 0, so a group or a
    // record read wholly from there holds nothing the level was given; and a count that promises
    // more records than the bytes could hold must not cost work for each one promised. A record
    // that starts inside the chunk is kept, its missing bits read as 0.
    const std::uint64_t total_bits = std::uint64_t{bytes.size()} * 8u;
    const auto exhausted = [&] { return reader.bits_read() >= total_bits; };
    const std::uint32_t group_count = reader.read(10);
    for (std::uint32_t g = 0; g < group_count && !exhausted(); ++g) {
        EntityGroup group;
        group.type = reader.read(10);
        const std::uint32_t count = reader.read(16);
        // A running pixel index over the map, row-major. With at most 65535 deltas, each below
        // twice the map's pixel area, the row stays below 2^31.
        std::int64_t x = 0;
        std::int64_t row = 0;
        for (std::uint32_t i = 0; i < count && !exhausted(); ++i) {
            // Each delta counts pixels from the previous record, the first one from the map's top
            // left corner. On a map 320 pixels wide, x = 300 and a delta of 50 give 350, which
            // becomes x = 30 one row down. A delta of 0 puts two records on the same pixel.
            x += reader.read(delta_bits);
            if (x >= map_w) {
                row += x / map_w;
                x %= map_w;
            }
            group.positions.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(row));
        }
        // This block has a fixed size whatever the record count is, and it follows the positions
        // like any other payload.
        if (group.type == 6) {
            group.extra_values.reserve(kType6BlockValues);
            for (std::uint32_t i = 0; i < kType6BlockValues; ++i) group.extra_values.push_back(reader.read(kType6BlockBits));
        } else {
            // Every kept record gets its whole payload, read as 0 where the chunk has ended.
            const auto widths = entity_payload_widths(group.type);
            group.extra_values.reserve(group.count() * widths.size());
            // The payloads come after all positions of the group, not between them. The loop can
            // use the kept count, because records are dropped only once the chunk has ended and no
            // stored payload bits are left.
            for (std::size_t i = 0; i < group.count(); ++i) {
                for (const auto w : widths) group.extra_values.push_back(reader.read(w));
            }
        }
        out.groups.push_back(std::move(group));
    }
    out.bits_read = reader.bits_read();
    out.bits_total = total_bits;
    return out;
}

std::pair<std::int32_t, std::int32_t> start_camera(const LevelEntities& entities, std::int32_t spawn_x,
                                                   std::int32_t spawn_y) {
    // On a map smaller than the screen the limit is negative; raising it to 0 keeps the bounds in
    // the order std::clamp requires and pins the camera to 0.
    const auto clamp_to = [](std::int64_t v, std::int64_t limit) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(0, limit)));
    };
    // More room is left behind a player facing right: a spawn at x = 500 gives 320 then, and 440
    // otherwise, before clamping.
    const std::int64_t x = std::int64_t{spawn_x} - (entities.level.facing_right ? 180 : 60);
    const std::int64_t y = std::int64_t{spawn_y} - 266;
    return {clamp_to(x, std::int64_t{entities.level.width} * kTileSize - kScreenWidth),
            clamp_to(y, std::int64_t{entities.level.height} * kTileSize - kScreenHeight)};
}

std::vector<CameraZone> camera_zones(const LevelEntities& entities) {
    std::vector<CameraZone> zones;
    const EntityGroup* g = entities.group(3);
    if (!g) return zones;
    for (std::size_t i = 0; i < g->count(); ++i) {
        zones.push_back({g->positions[i].first, g->positions[i].second, g->value(i, 2, 0) != 0, g->value(i, 2, 1) != 0});
    }
    return zones;
}

std::vector<CameraZone7Record> camera_zones_7(const LevelEntities& entities) {
    std::vector<CameraZone7Record> zones;
    const EntityGroup* g = entities.group(7);
    if (!g) return zones;
    for (std::size_t i = 0; i < g->count(); ++i) {
        zones.push_back({g->positions[i].first, g->positions[i].second, g->value(i, 3, 0), g->value(i, 3, 1) != 0,
                         g->value(i, 3, 2) != 0});
    }
    return zones;
}

// Measures the union of the sprite rectangles that make up the action's first timeline frame, and
// returns width and height only, not where the box lies. The result is 0 by 0 when the action
// yields no usable part.
std::pair<std::int32_t, std::int32_t> action_bbox(const AnimSet& anim_set, const SpriteSet& sprite_set,
                                                  std::uint32_t action) {
    const auto parts = frames_for_timeline_frame(anim_set, action, 0, 0);
    if (!parts) return {0, 0};
    // The first usable part sets the box. Starting from zeros instead would always take in the
    // origin: a part from 10 to 30 would measure 30 wide, not 20.
    bool any = false;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& part : *parts) {
        // The animation and sprite sets are loaded separately, so a part may name a frame that the
        // sprite set does not have; it is left out of the box.
        if (part.frame >= sprite_set.frames.size()) continue;
        const Frame& f = sprite_set.frames[part.frame];
        const std::int64_t l = std::int64_t{part.x} + f.anchor_x;
        const std::int64_t t = std::int64_t{part.y} + f.anchor_y;
        const std::int64_t r = l + f.width;
        const std::int64_t b = t + f.height;
        if (!any) {
            left = l, top = t, right = r, bottom = b;
            any = true;
        } else {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
    }
    if (!any) return {0, 0};
    return {static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

namespace {

struct SetPair {
    AnimSet anim;
    SpriteSet sprites;
};

// A missing chunk or sprite set reports the resource error in its debug form.
Result<SetPair> load_sets(Resources& resources, std::uint32_t anim_id, std::uint32_t sprite_id) {
    auto bytes = resources.chunk(anim_id);
    if (!bytes) return fail(bytes.error().debug());
    SetPair sets{load_anim_set(*bytes), {}};
    auto sprites = resources.sprite_set(sprite_id);
    if (!sprites) return fail(sprites.error().debug());
    sets.sprites = std::move(*sprites);
    return sets;
}

}  // namespace

// With no records nothing is loaded. If the sets cannot be loaded the result is also empty and the
// error is dropped, unlike in load_footprints, so callers cannot tell the two cases apart.
std::vector<CameraZone7> load_camera_zones_7(Resources& resources, const LevelEntities& entities) {
    std::vector<CameraZone7> zones;
    const auto records = camera_zones_7(entities);
    if (records.empty()) return zones;
    auto sets = load_sets(resources, ids::kPropAnim, ids::kPropDef);
    if (!sets) return zones;
    for (const auto& r : records) {
        std::int32_t half_width = 0;
        // The animation number names the action itself here, not doubled as for footprints.
        const auto parts = frames_for_timeline_frame(sets->anim, r.anim, 0, 0);
        if (parts && !parts->empty() && parts->front().frame < sets->sprites.frames.size()) {
            // Only the first part counts, and an odd width rounds down: 33 gives 16. Without a
            // usable part the zone is kept with half width 0.
            half_width = sets->sprites.frames[parts->front().frame].width / 2;
        }
        zones.push_back({r.x, r.y, half_width, r.enabled, r.reverse});
    }
    return zones;
}

// Handles types 27, 7 and 35 in that order and loads the sets of a type only when the level has a
// group of it. A set that fails to load ends the whole call, and the footprints gathered so far
// are lost.
Result<std::vector<Footprint>> load_footprints(Resources& resources,
                                                                   const LevelEntities& entities) {
    std::vector<Footprint> out;
    if (const EntityGroup* boxes = entities.group(27)) {
        auto sets = load_sets(resources, ids::kBoxAnim, ids::kBoxDef);
        if (!sets) return pass_up(sets);
        for (std::size_t m = 0; m < boxes->count(); ++m) {
            const auto [x, y] = boxes->positions[m];
            const auto [w, h] = action_bbox(sets->anim, sets->sprites, boxes->value(m, 2, 0));
            const bool climbable = boxes->value(m, 2, 1) != 0;
            // Position and size are cut to whole tiles separately, so a size below one tile
            // becomes 0.
            const std::int32_t tx = x / kTileSize, ty = y / kTileSize, tw = w / kTileSize, th = h / kTileSize;
            // The box stands above its own tile row: with ty = 10 and th = 3 it covers rows 7 to
            // 9, and the second entry adds the single tile at row 10. A climbable box carries
            // 0x0209 instead of 0x0201.
            out.push_back({m, 27, tx, ty - th, tw, th, static_cast<std::uint16_t>(0x0201 | (climbable ? 0x0008 : 0)), 0});
            out.push_back({m, 27, tx, ty, 1, 1, 0x0001, 0});
        }
    }
    if (const EntityGroup* solids = entities.group(7)) {
        auto sets = load_sets(resources, ids::kPropAnim, ids::kPropDef);
        if (!sets) return pass_up(sets);
        for (std::size_t i = 0; i < solids->count(); ++i) {
            // The stored number is doubled to reach its action, so a 6-bit number of 5 selects
            // action 10.
            const std::uint32_t action = 2 * solids->value(i, 3, 0);
            // An action beyond the table cannot say it loops; such a record marks nothing.
            if (action >= sets->anim.actions.size()) continue;
            // Tests the 6-bit field in bits 10 to 15 of the action word: 0x0400 gives 1 and goes
            // on, 0x03FF gives 0 and is skipped.
            if (((sets->anim.actions[action] >> 10) & 63u) == 0) continue;
            const auto [x, y] = solids->positions[i];
            const auto [w, h] = action_bbox(sets->anim, sets->sprites, action);
            out.push_back({i, 7, x / kTileSize, y / kTileSize - h / kTileSize, w / kTileSize, h / kTileSize, 0x0001, 0});
        }
    }
    if (const EntityGroup* doors = entities.group(35)) {
        auto sets = load_sets(resources, ids::kDoorAnim, ids::kDoorDef);
        if (!sets) return pass_up(sets);
        for (std::size_t i = 0; i < doors->count(); ++i) {
            const auto [x, y] = doors->positions[i];
            const auto [w, h] = action_bbox(sets->anim, sets->sprites, 4 * doors->value(i, 4, 1));
            const bool open = doors->value(i, 4, 2) != 0;
            // The + 1 puts the door's lowest row on the tile row of its position: with y in row 10
            // and a height of 3 tiles it covers rows 8 to 10, where a type 7 record covers 7 to 9.
            // An open door swaps the last two values from 1, 0 to 0, 1.
            out.push_back({i, 35, x / kTileSize, y / kTileSize - h / kTileSize + 1, w / kTileSize, h / kTileSize, static_cast<std::uint16_t>(open ? 0 : 1),
                           static_cast<std::uint16_t>(open ? 1 : 0)});
        }
    }
    return out;
}

}  // namespace stormrend_oathfall_pc
