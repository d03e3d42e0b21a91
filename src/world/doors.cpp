/*
 * Loads doors and the three things that work them (levers, switches and rectangular triggers),
 * then handles their use and draws the doors. Each check function looks for a mechanism at the
 * player's position and passes its door ids to toggle_doors_by_id. That function keeps a door's
 * open state, its solid tiles and its animation in step. The tile flags are shared state: doors
 * write the solid flag, while the switch and trigger flags gate the searches for those mechanisms.
 * Positions in records are pixels and are divided down to tiles on loading.
 */
#include "world/doors.hpp"

#include <algorithm>
#include <cstdlib>

#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::size_t kDoorValues = 4;    // id, animation, open, (unused)
constexpr std::size_t kLeverValues = 5;   // (unused), four door ids
constexpr std::size_t kSwitchValues = 2;  // run length, door id
constexpr std::size_t kTriggerValues = 4;  // width, height, door id, uses

std::int32_t as_i32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// A door shows action 4a while open and 4a + 2 while closed.
std::uint32_t door_action(const Door& door) {
    // Animation 2 gives action 8 when open and 10 when closed.
    return 4 * static_cast<std::uint32_t>(door.anim) + (door.open ? 0u : 2u);
}

// Sets or clears `flag` on the tiles of a rectangle that lie inside the map.
void mark_rect(TileFlags& tiles, std::int32_t tile_x, std::int32_t tile_y, std::int32_t w, std::int32_t h,
               std::uint16_t flag, bool set) {
    // Clipping in 64 bits keeps the far edge from overflowing. A rectangle at column -1 with width
    // 3 touches only columns 0 and 1, and a width of zero or less touches nothing.
    const std::int64_t x0 = std::max<std::int64_t>(tile_x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(tile_y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{tile_x} + w, tiles.width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{tile_y} + h, tiles.height);
    for (std::int64_t r = y0; r < y1; ++r) {
        for (std::int64_t c = x0; c < x1; ++c) {
            auto& cell = tiles.cells[tiles.index(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r))];
            cell = static_cast<std::int16_t>(set ? (cell | flag) : (cell & ~flag));
        }
    }
}

bool tile_has(const TileFlags& tiles, std::int32_t column, std::int32_t row, std::uint16_t flag) {
    // The bounds test comes first, so callers may probe tiles outside the map and get false.
    return tiles.inside(column, row) && (tiles.cells[tiles.index(column, row)] & flag) != 0;
}

}  // namespace

// Builds the doors from the type-35 group and starts each one on the action for its stored state.
// It does not touch the tile flags; those change only when a door is toggled.
Result<LoadedDoors> load_doors(Resources& resources, const LevelEntities& entities,
                                                   std::optional<std::uint32_t> sprite_key) {
    LoadedDoors out;
    const EntityGroup* group = entities.group(35);
    // Without doors the art is never requested and stays unset; with doors, a failure to load it
    // fails the whole call.
    if (!group) return out;

    auto anims = resources.anim_set(ids::kDoorAnim);
    if (!anims) return fail("door anim 2049: " + anims.error().display());
    auto sprites = resources.shared_sprite_set(ids::kDoorDef, sprite_key);
    if (!sprites) return fail("door sprite 2052: " + sprites.error().display());
    DoorArt art{**anims, **sprites};

    for (std::size_t k = 0; k < group->count(); ++k) {
        const auto [x, y] = group->positions[k];
        Door door;
        door.id = as_i32(group->value(k, kDoorValues, 0));
        door.anim = as_i32(group->value(k, kDoorValues, 1));
        door.open = group->value(k, kDoorValues, 2) != 0;
        door.x = x;
        door.y = y;
        const auto [w, h] = action_bbox(art.anims, art.sprites, 4 * static_cast<std::uint32_t>(door.anim));
        // The size comes from the open action's bounding box, rounded down to whole tiles but
        // never below one, so a door always covers a tile.
        door.tiles_w = std::max(1, w / kTileSize);
        door.tiles_h = std::max(1, h / kTileSize);
        door.tile_x = x / kTileSize;
        // For a door three tiles high on bottom row 10 this gives row 8, so rows 8 to 10 are
        // covered.
        door.tile_y = y / kTileSize - door.tiles_h + 1;  // the record sits on the door's bottom row
        // Both states must be drawable, or the door has no animation at all.
        door.has_slot = 4 * static_cast<std::size_t>(door.anim) + 2 < art.anims.actions.size();
        // Animation 2 needs actions 8 and 10, so the set must hold at least 11. A door without a
        // slot still toggles and blocks, but is not drawn.
        if (door.has_slot) door.slot.start(art.anims, door_action(door));
        out.doors.push_back(door);
    }
    out.art = std::move(art);
    return out;
}

std::vector<Lever> load_levers(const LevelEntities& entities) {
    std::vector<Lever> out;
    const EntityGroup* group = entities.group(34);
    if (!group) return out;
    for (std::size_t k = 0; k < group->count(); ++k) {
        Lever lever;
        lever.tile_x = group->positions[k].first / kTileSize;
        lever.tile_y = group->positions[k].second / kTileSize;
        // Value 0 of the record is skipped; the door ids are values 1 to 4.
        for (std::size_t i = 0; i < lever.ids.size(); ++i) lever.ids[i] = as_i32(group->value(k, kLeverValues, 1 + i));
        out.push_back(lever);
    }
    return out;
}

std::vector<Switch> load_switches(const LevelEntities& entities) {
    std::vector<Switch> out;
    const EntityGroup* group = entities.group(9);
    if (!group) return out;
    for (std::size_t k = 0; k < group->count(); ++k) {
        out.push_back(Switch{.id = as_i32(group->value(k, kSwitchValues, 1)),
                             .tile_x = group->positions[k].first / kTileSize,
                             .tile_y = group->positions[k].second / kTileSize,
                             .length = as_i32(group->value(k, kSwitchValues, 0))});
    }
    return out;
}

std::vector<RectTrigger> load_rect_triggers(const LevelEntities& entities) {
    std::vector<RectTrigger> out;
    const EntityGroup* group = entities.group(28);
    if (!group) return out;
    for (std::size_t k = 0; k < group->count(); ++k) {
        out.push_back(RectTrigger{.tile_x = group->positions[k].first / kTileSize,
                                  .tile_y = group->positions[k].second / kTileSize,
                                  .tiles_w = as_i32(group->value(k, kTriggerValues, 0)),
                                  .tiles_h = as_i32(group->value(k, kTriggerValues, 1)),
                                  .id = as_i32(group->value(k, kTriggerValues, 2)),
                                  .max_uses = as_i32(group->value(k, kTriggerValues, 3))});
    }
    return out;
}

// Flips every door whose id is among the first n ids. Doors may share an id and then all flip, but
// a door flips once per call even if its id is listed twice. Without art the doors and tiles still
// change and only the animation is left alone.
void toggle_doors_by_id(std::vector<Door>& doors, TileFlags& tiles, const std::array<std::int32_t, 4>& ids,
                        std::size_t n, const AnimSet* art) {
    const auto first = ids.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(std::min(n, ids.size()));
    for (Door& door : doors) {
        if (std::find(first, last, door.id) == last) continue;
        // Closing makes the door's tiles solid, opening frees them.
        mark_rect(tiles, door.tile_x, door.tile_y, door.tiles_w, door.tiles_h, tile_flag::kSolid, door.open);
        door.open = !door.open;
        // Started after the flip, because door_action reads the new state.
        if (art && door.has_slot) door.slot.start(*art, door_action(door));
    }
}

// Uses the first lever within reach and ignores the rest, so one call moves at most one lever. The
// result carries the lever's centre x and the action number for the pull or the push back.
std::optional<LeverPull> check_lever(std::vector<Lever>& levers, std::vector<Door>& doors, TileFlags& tiles,
                                     std::int32_t player_x, std::int32_t player_y, const AnimSet* art) {
    constexpr std::int64_t kReachX = 16;
    constexpr std::int64_t kReachY = 32;
    constexpr std::uint32_t kPullAction = 15;
    constexpr std::uint32_t kPushBackAction = 17;
    for (Lever& lever : levers) {
        const std::int64_t lever_x = std::int64_t{lever.tile_x} * kTileSize + kTileSize / 2;
        const std::int64_t lever_y = std::int64_t{lever.tile_y} * kTileSize;
        // Reach is measured from the middle of the tile's top edge, and exact distances of 16
        // across and 32 down or up still count.
        if (std::llabs(player_x - lever_x) > kReachX || std::llabs(player_y - lever_y) > kReachY) continue;
        const bool was_pulled = lever.pulled;
        lever.pulled = !lever.pulled;
        toggle_doors_by_id(doors, tiles, lever.ids, lever.ids.size(), art);
        return LeverPull{static_cast<std::int32_t>(lever_x), was_pulled ? kPushBackAction : kPullAction};
    }
    return std::nullopt;
}

// Fires the switch whose run of flagged tiles includes the given one. The flags themselves record
// that a switch is unused, so clearing them is what makes it work once.
bool check_switch(std::vector<Switch>& switches, std::vector<Door>& doors, TileFlags& tiles, std::int32_t column,
                  std::int32_t row, const AnimSet* art) {
    if (!tile_has(tiles, column, row, tile_flag::kSwitch)) return false;
    // A switch record sits at the top of its run; the player may stand on any tile of it.
    std::int32_t top = row;
    while (top > 0 && tile_has(tiles, column, top - 1, tile_flag::kSwitch)) --top;
    // With flagged rows 5 to 7 and the player on row 7, top is 5, which is the row the record must
    // have. Without a matching record the flags stay as they are.
    const auto found = std::find_if(switches.begin(), switches.end(),
                                    [&](const Switch& s) { return s.tile_x == column && s.tile_y == top; });
    if (found == switches.end()) return false;
    // The count of 1 keeps the filler zeros from matching a door with id 0.
    toggle_doors_by_id(doors, tiles, {found->id, 0, 0, 0}, 1, art);
    // Used up: the run no longer fires.
    for (std::int32_t r = top; tile_has(tiles, column, r, tile_flag::kSwitch); ++r) {
        auto& cell = tiles.cells[tiles.index(column, r)];
        cell = static_cast<std::int16_t>(cell & ~tile_flag::kSwitch);
    }
    return true;
}

// Meant to run every tick, even away from trigger tiles, because it also counts the cooldowns
// down. At most one trigger fires per call.
std::optional<std::int32_t> check_rect_trigger(std::vector<RectTrigger>& triggers, std::vector<Door>& doors,
                                               TileFlags& tiles, std::int32_t column, std::int32_t row,
                                               const AnimSet* art) {
    constexpr std::int32_t kCooldown = 2000;
    const bool on_trigger_tile = tile_has(tiles, column, row, tile_flag::kTrigger);
    for (RectTrigger& t : triggers) {
        bool cooling = false;
        if (t.cooldown > 0) {
            // Tested before the subtraction, so the tick that uses up the remainder can already
            // fire. At 40 ms a tick, a cooldown of 2000 blocks 49 ticks and the trigger is ready
            // on the 50th, provided no earlier trigger in the list fires meanwhile and ends the
            // loop.
            cooling = t.cooldown > kTickMs;
            t.cooldown -= kTickMs;
        }
        if (!on_trigger_tile || cooling || t.max_uses <= 0 || t.uses >= t.max_uses) continue;
        // Both ends are inclusive: a trigger at column 10 with width 3 matches columns 10 to 13.
        // The sum is 64-bit so that a large width cannot overflow.
        const bool in_columns = t.tile_x <= column && std::int64_t{column} <= std::int64_t{t.tile_x} + t.tiles_w;
        const bool in_rows = t.tile_y <= row && std::int64_t{row} <= std::int64_t{t.tile_y} + t.tiles_h;
        if (!in_columns || !in_rows) continue;
        t.uses += 1;
        t.cooldown = kCooldown;
        toggle_doors_by_id(doors, tiles, {t.id, 0, 0, 0}, 1, art);
        return t.id;  // the triggers after this one wait for the next tick
    }
    return std::nullopt;
}

void draw_doors(const Graphics& g, Framebuffer& fb, const DoorArt& art, const std::vector<Door>& doors,
                std::int32_t camera_x, std::int32_t camera_y) {
    for (const Door& door : doors) {
        if (!door.has_slot) continue;
        // The slot holds the action and the frame now showing, so drawing changes nothing; a door
        // whose frame cannot be resolved is skipped.
        auto pieces = frames_for_timeline_frame(art.anims, door.slot.action, door.slot.shown, 0);
        if (!pieces) continue;
        draw_anim_frames(g, fb, art.sprites, *pieces, door.x - camera_x, door.y - camera_y);
    }
}

}  // namespace stormrend_oathfall_pc
