// A level's entity list (the records behind its tile map) and the derivations several parts of
// the game share: the start camera, camera zones, first-frame sizes and solid-object footprints.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/anim.hpp"
#include "assets/rp.hpp"
#include "level/level.hpp"

namespace stormrend_oathfall_pc {

class Resources;
struct SpriteSet;

// All records of one entity type, in file order.
struct EntityGroup {
    std::uint32_t type = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> positions;  // level pixels
    // The payload of all records, record after record; for type 6 a fixed block of 80 values.
    std::vector<std::uint32_t> extra_values;

    std::size_t count() const { return positions.size(); }
    // Value `field` of record `record` for a type with `per_record` values; 0 when missing.
    std::uint32_t value(std::size_t record, std::size_t per_record, std::size_t field) const;
};

struct LevelEntities {
    Level level;
    std::vector<EntityGroup> groups;
    std::uint64_t bits_read = 0;   // may exceed bits_total when the list ran past the chunk
    std::uint64_t bits_total = 0;

    std::size_t total_entities() const;
    // The first group of the type; later groups of the same type are never looked up.
    const EntityGroup* group(std::uint32_t type) const;
};

// Payload field widths of one record of a type, in reading order (empty for types without a
// payload, and for type 6, whose block does not depend on the records).
std::span<const std::uint8_t> entity_payload_widths(std::uint32_t type);
inline constexpr std::uint32_t kType6BlockValues = 80;
inline constexpr std::uint32_t kType6BlockBits = 10;
// What the entity listing calls a type, or empty for a type without a label.
std::string_view entity_type_label(std::uint32_t type);

// Bits of one position delta: enough to write (width * 16) * (height * 16).
std::uint32_t position_delta_bits(std::uint32_t width_tiles, std::uint32_t height_tiles);

// Reads the tile map (level_id names the level in its errors) and the entity list behind it.
// Only the map can fail. The list ends where the chunk does: groups and records that would be
// read wholly past its end are left out (whatever the counts promise), and a record cut short
// reads its missing bits as 0.
[[nodiscard]] Result<LevelEntities> parse_level_entities(std::uint32_t level_id, ByteView bytes);

// The camera that puts the spawn 60 pixels (180 when facing right) from the view's left edge and
// 266 below its top, clamped to the map.
std::pair<std::int32_t, std::int32_t> start_camera(const LevelEntities& entities, std::int32_t spawn_x,
                                                   std::int32_t spawn_y);

struct CameraZone {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool vertical = false;
    bool reverse = false;
    bool operator==(const CameraZone&) const = default;
};

struct CameraZone7 {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t half_width = 0;
    bool enabled = false;
    bool reverse = false;
    bool operator==(const CameraZone7&) const = default;
};

// One type-7 record as the camera sees it, before its width is known.
struct CameraZone7Record {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t anim = 0;
    bool enabled = false;
    bool reverse = false;
    bool operator==(const CameraZone7Record&) const = default;
};

std::vector<CameraZone> camera_zones(const LevelEntities& entities);
std::vector<CameraZone7Record> camera_zones_7(const LevelEntities& entities);
// The type-7 zones as the camera uses them: half the width of the sprite frame of the first part
// of each record's action (animation set 2048, sprite set 2051; 0 when there is no such part).
// Empty when either set cannot be loaded.
std::vector<CameraZone7> load_camera_zones_7(Resources& resources, const LevelEntities& entities);

// Width and height in pixels of the first frame of an action; (0, 0) when the action does not
// exist, its frame cannot be expanded, or none of its parts names a frame of the sprite set.
std::pair<std::int32_t, std::int32_t> action_bbox(const AnimSet& anim_set, const SpriteSet& sprite_set,
                                                  std::uint32_t action);

// A rectangle of the tile flag grid that a solid object sets or clears.
struct Footprint {
    std::size_t index = 0;  // record index within its group
    std::uint32_t type = 0;  // 7, 27 or 35
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t set_flags = 0;
    std::uint16_t clear_flags = 0;
    bool operator==(const Footprint&) const = default;
};

// Boxes (type 27), solid objects (type 7) and doors (type 35), each from the first group of its
// type. An error text when a set that a present group needs cannot be loaded.
[[nodiscard]] Result<std::vector<Footprint>> load_footprints(Resources& resources,
                                                                   const LevelEntities& entities);

}  // namespace stormrend_oathfall_pc
