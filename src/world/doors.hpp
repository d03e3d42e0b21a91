// Doors, levers, switches and rectangular triggers: doors are blocks of tiles that open and
// close through the tile flag grid; the three mechanisms toggle them by door id.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "assets/anim.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "level/tile_flags.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

struct Door {
    std::int32_t id = 0;
    std::int32_t anim = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t tiles_w = 1;
    std::int32_t tiles_h = 1;
    bool open = false;
    AnimSlot slot;
    bool has_slot = false;  // false when the door's actions lie beyond the door animation set
    std::int32_t x = 0;     // the record's position in level pixels: where the art is drawn
    std::int32_t y = 0;
};

struct Lever {
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::array<std::int32_t, 4> ids{};
    bool pulled = false;
};

struct Switch {
    std::int32_t id = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t length = 0;
};

struct RectTrigger {
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t tiles_w = 0;
    std::int32_t tiles_h = 0;
    std::int32_t id = 0;
    std::int32_t max_uses = 0;
    std::int32_t uses = 0;
    std::int32_t cooldown = 0;  // ms
};

// The door art, kept by the level for drawing.
struct DoorArt {
    AnimSet anims;
    SpriteSet sprites;
};

struct LoadedDoors {
    std::vector<Door> doors;
    std::optional<DoorArt> art;  // absent when the level has no doors
};

// Empty (and no resource read) without a type-35 group; an error text when the art cannot be read.
[[nodiscard]] Result<LoadedDoors> load_doors(Resources& resources, const LevelEntities& entities,
                                                   std::optional<std::uint32_t> sprite_key);
std::vector<Lever> load_levers(const LevelEntities& entities);
std::vector<Switch> load_switches(const LevelEntities& entities);
std::vector<RectTrigger> load_rect_triggers(const LevelEntities& entities);

// Toggles every door whose id is one of the first n ids (n is 1 or 4). `art` restarts the toggled
// doors' slots on their new state's action when given.
void toggle_doors_by_id(std::vector<Door>& doors, TileFlags& tiles, const std::array<std::int32_t, 4>& ids,
                        std::size_t n, const AnimSet* art = nullptr);

struct LeverPull {
    std::int32_t x = 0;
    std::uint32_t action = 0;
};
std::optional<LeverPull> check_lever(std::vector<Lever>& levers, std::vector<Door>& doors, TileFlags& tiles,
                                     std::int32_t player_x, std::int32_t player_y, const AnimSet* art = nullptr);
bool check_switch(std::vector<Switch>& switches, std::vector<Door>& doors, TileFlags& tiles, std::int32_t column,
                  std::int32_t row, const AnimSet* art = nullptr);
// The door id of the trigger that fired, if one did.
std::optional<std::int32_t> check_rect_trigger(std::vector<RectTrigger>& triggers, std::vector<Door>& doors,
                                               TileFlags& tiles, std::int32_t column, std::int32_t row,
                                               const AnimSet* art = nullptr);

// Each door with a slot at its slot's shown frame, untransformed, at its record's position.
void draw_doors(const Graphics& g, Framebuffer& fb, const DoorArt& art, const std::vector<Door>& doors,
                std::int32_t camera_x, std::int32_t camera_y);

}  // namespace stormrend_oathfall_pc
