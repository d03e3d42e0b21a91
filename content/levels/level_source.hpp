// How a demo level is written down: the map as rows of characters, a legend that turns each
// character into tiles, markers that put things (the player, enemies, triggers, decorations)
// at the cell where they are drawn, and a list of things at explicit cells.
//
// Cells: a marker stands in the cell of an actor's lowest body row, so an enemy drawn in the
// cell above a floor stands on that floor. Ground decorations stand on the floor below their
// cell, hanging ones hang from the ceiling above it, wall ones sit in its middle. Triggers the
// player steps on (scripts, checkpoints, switches, respawn triggers) cover the floor tile below
// the marker, which is the tile the level finds the player on while standing there.
//
// The builder derives from the tiles what the map alone cannot say: the solid flag of every
// tile id, the runs of one-way platforms (entity type 0) and of climbable walls (type 5).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/rp.hpp"
#include "level_writer.hpp"

namespace stormrend_oathfall_pc::demo::levels {

struct Cell {
    int col = 0;
    int row = 0;
};

// A script of the string tables: its first line and how many lines (1 to 7).
struct Script {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
};

class LevelPlan;
using Thing = std::function<void(LevelPlan&, Cell)>;

// What a map character paints. Terrain may name surface tiles for its cells whose cell above
// is open (the left and right ends where the neighbour on that side is open too), and ceiling
// tiles for cells whose cell below is open; a background names its top tiles for cells below a
// different character. With several tiles in a list, a hash of the cell picks one, so a wall
// does not repeat.
struct Brush {
    std::vector<std::uint16_t> fill;
    std::vector<std::uint16_t> top = {};
    std::vector<std::uint16_t> top_left = {};
    std::vector<std::uint16_t> top_right = {};
    std::vector<std::uint16_t> bottom = {};
};

// A list for a brush in which each tile appears as often as its weight.
inline std::vector<std::uint16_t> weighted(std::initializer_list<std::pair<std::uint16_t, int>> tiles) {
    std::vector<std::uint16_t> out;
    for (const auto& [tile, weight] : tiles) out.insert(out.end(), static_cast<std::size_t>(weight), tile);
    return out;
}

struct LevelSource {
    std::uint32_t id = 0;
    std::string name;             // for error messages
    std::uint32_t intro = 0;      // string index of the intro text, 0 for none
    bool facing_right = true;
    bool enemy_art_11 = false;    // the alternative art of the light and medium classes
    bool enemy_art_12 = false;
    char marker_ground = '.';     // what a marker cell is painted with
    std::vector<std::string> rows;
    std::map<char, Brush> legend;
    std::map<char, std::vector<Thing>> marks;
    std::vector<std::pair<Cell, Thing>> things;
    // The two action tables of the scripted sequence (player, then the boss).
    std::vector<std::uint32_t> cutscene_player;
    std::vector<std::uint32_t> cutscene_enemy;
};

// Collects the entity records of one level.
class LevelPlan {
public:
    LevelPlan(int width, int height) : width_(width), height_(height) {}
    // A record of `type` at a pixel position.
    void add(std::uint32_t type, std::int32_t x, std::int32_t y, std::vector<std::uint32_t> values);
    int width() const { return width_; }
    int height() const { return height_; }
    // All groups, each type once, records in row-major order.
    std::vector<authoring::EntityGroupSpec> groups() const;

private:
    int width_, height_;
    std::map<std::uint32_t, std::vector<authoring::EntityRecord>> records_;
};

// The level chunk. Throws std::invalid_argument naming the level and the problem.
Bytes build_level(const LevelSource& source);

// ---- Things ----

Thing spawn();

struct EnemySpec {
    std::uint32_t health = 8;
    std::uint32_t damage = 8;
    std::uint32_t orbs = 10;
    std::uint32_t lives = 0;          // returns after dying
    std::uint32_t delay = 6;          // seconds before it returns
    bool boss = false;
    bool patrols = false;
    bool face_left = false;
    std::uint32_t respawn_point = 14; // entry of a respawn trigger's points; 14 is left unused
    bool big = false;                 // class 13 only: four times the health, the big art
    bool rooted = false;              // class 13 only: never falls (the rooted giant's art)
};
Thing light(EnemySpec spec);   // class 11
Thing medium(EnemySpec spec);  // class 12
Thing heavy(EnemySpec spec);   // class 13

// A box standing on the floor below the marker, which is its bottom-left cell.
Thing box(std::uint32_t anim, bool climbable);
// A door whose bottom cell is the marker; `id` 1 to 7 (0 is kept for "no door" in levers).
Thing door(std::uint32_t id, std::uint32_t anim, bool open);
// A lever on the floor below the marker toggling up to four doors.
Thing lever(std::vector<std::uint32_t> door_ids);
// A pressure plate in the floor below the marker.
Thing pressure_plate(std::uint32_t door_id);
// A rectangle of `cols` by `rows` cells, top-left at the marker, toggling a door up to `uses`
// times.
Thing rect_trigger(int cols, int rows, std::uint32_t door_id, std::uint32_t uses);
// Script trigger tiles: the floor below the marker and the marker's own cell (a jump over it
// still starts it). Every tile of one script is used up together.
Thing script(Script s);
// The boss bar: tiles on which the script's first line (an "@" line) shows it.
Thing boss_bar(Script s);
Thing checkpoint();
// A respawn trigger: every enemy gets its lives back, and enemies whose respawn point names
// one of `points` (cells where an enemy stands) move their home there.
Thing respawn_trigger(std::vector<std::pair<std::uint32_t, Cell>> points);
// A camera zone point at the marker's top-left corner.
Thing camera_zone(bool vertical, bool reverse);
// A solid object of the actors' prop set (its kind is the animation number) with its bottom-left
// cell at the marker; it is also a camera zone when enabled.
Thing prop(std::uint32_t kind, bool enabled, bool reverse);
Thing collectible(std::uint32_t kind, std::uint32_t value);
Thing deco(std::uint32_t id, std::uint32_t layer = 1);
// Several things at one cell.
Thing all(std::vector<Thing> things);

}  // namespace stormrend_oathfall_pc::demo::levels
