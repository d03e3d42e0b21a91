// A small player animation set and tile grids drawn as text, shared by the player and box suites.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.hpp"
#include "anim_writer.hpp"
#include "level/tile_flags.hpp"

namespace stormrend_oathfall_pc::player_fixture {

namespace aw = stormrend_oathfall_pc::authoring;

inline constexpr std::int32_t kLooping = 63;

// An action of 40 ms frames whose cumulative root motion is `offsets` (the first is the start).
inline aw::AnimActionSource action(const std::vector<std::pair<std::int32_t, std::int32_t>>& offsets,
                                   std::int32_t loops) {
    aw::AnimActionSource a;
    a.loops = loops;
    for (const auto& [x, y] : offsets) a.frames.push_back({0, 0, 0, x, y, 0});
    return a;
}

inline aw::AnimActionSource still(std::size_t frames, std::int32_t loops) {
    return action(std::vector<std::pair<std::int32_t, std::int32_t>>(frames, {0, 0}), loops);
}

// Every action up to 117. Unless listed, an action is two still frames played once, so it has
// finished after two ticks. Actions that end repeat their last offset, so that finishing (which
// goes back to the offset of the last frame but one) moves nothing.
//   0 idle, 21 holding, 26 falling, 33 still on a climbable, 37 hanging, 94 channel: still, looping
//   9 walk: +4 on every other tick, looping
//   5, 6, 100, 101 hurt: 4 back on each of 2 ticks; 7 knock-back: 8 back on each of 2 ticks;
//     12, 88 to 93, 113, 117: 4 forward on each of 2 ticks; 23 pull: 8 back on each of 2 ticks;
//     22 push: still; all finished on the 4th tick
//   24, 25 jump: 2 forward a tick for 9 ticks; up 16, 16, 8, 0, then down 8, 16, 16, 16, 16, 0;
//     finished on the 11th tick
//   34 climb down: 8 down, 8 down, 0 (one cycle in 3 ticks), looping; 35 climb up likewise upward
//   38, 39 leap: (8, -8), (8, 16), (8, 8), (0, 0), finished on the 5th tick
//   54 to 60, 72 to 77 ground swings: 2 forward a tick for 4 ticks, finished on the 6th
//   67 to 69, 83 to 85 air swings: 4 down a tick for 4 ticks, finished on the 6th
inline aw::AnimSetSource anim_source() {
    aw::AnimSetSource src;
    src.durations = {40};
    src.tables.push_back({});
    src.actions.assign(118, still(2, 1));
    for (std::uint32_t a : {0u, 21u, 26u, 33u, 37u, 94u}) src.actions[a] = still(2, kLooping);
    src.actions[9] = action({{0, 0}, {4, 0}}, kLooping);
    for (std::uint32_t a : {5u, 6u, 100u, 101u}) src.actions[a] = action({{0, 0}, {-4, 0}, {-8, 0}, {-8, 0}}, 1);
    src.actions[7] = action({{0, 0}, {-8, 0}, {-16, 0}, {-16, 0}}, 1);
    for (std::uint32_t a : {12u, 88u, 89u, 90u, 91u, 92u, 93u, 113u, 117u}) {
        src.actions[a] = action({{0, 0}, {4, 0}, {8, 0}, {8, 0}}, 1);
    }
    src.actions[22] = still(4, 1);
    src.actions[23] = action({{0, 0}, {-8, 0}, {-16, 0}, {-16, 0}}, 1);
    for (std::uint32_t a : {24u, 25u}) {
        src.actions[a] = action({{0, 0}, {2, -16}, {4, -32}, {6, -40}, {8, -40}, {10, -32}, {12, -16}, {14, 0},
                                 {16, 16}, {18, 32}, {18, 32}},
                                1);
    }
    src.actions[34] = action({{0, 0}, {0, 8}, {0, 16}}, kLooping);
    src.actions[35] = action({{0, 0}, {0, -8}, {0, -16}}, kLooping);
    for (std::uint32_t a : {38u, 39u}) src.actions[a] = action({{0, 0}, {8, -8}, {16, 8}, {24, 16}, {24, 16}}, 1);
    for (std::uint32_t a : {54u, 55u, 56u, 57u, 58u, 59u, 60u, 72u, 73u, 74u, 75u, 76u, 77u}) {
        src.actions[a] = action({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {8, 0}}, 1);
    }
    for (std::uint32_t a : {67u, 68u, 69u, 83u, 84u, 85u}) {
        src.actions[a] = action({{0, 0}, {0, 4}, {0, 8}, {0, 12}, {0, 16}, {0, 16}}, 1);
    }
    return src;
}

inline const AnimSet& anims() {
    static const AnimSet set = load_anim_set(aw::write_anim_set(anim_source()));
    return set;
}

// One character per tile: '.' empty, '#' solid, '=' one-way, 'H' climbable, 'X' solid and
// climbable, 'B' a box's tile (solid and box), 'C' a climbable box's tile.
inline TileFlags grid(const std::vector<std::string>& rows) {
    TileFlags t;
    t.height = static_cast<std::uint32_t>(rows.size());
    t.width = rows.empty() ? 0 : static_cast<std::uint32_t>(rows[0].size());
    for (const std::string& row : rows) {
        for (char ch : row) {
            std::int16_t f = 0;
            switch (ch) {
                case '#': f = 0x0001; break;
                case '=': f = 0x2000; break;
                case 'H': f = 0x0008; break;
                case 'X': f = 0x0009; break;
                case 'B': f = 0x0201; break;
                case 'C': f = 0x0209; break;
                default: break;
            }
            t.cells.push_back(f);
        }
    }
    return t;
}

// A player standing at (x, y) in state 0, camera at the origin.
inline Player standing(std::int32_t x, std::int32_t y, bool facing_right) {
    return Player::spawn(anims(), x, y, facing_right, 0, 0);
}

inline std::int32_t map_width(const TileFlags& t) { return static_cast<std::int32_t>(t.width * 16); }
inline std::int32_t map_height(const TileFlags& t) { return static_cast<std::int32_t>(t.height * 16); }

// Ticks the player `n` times with the same input.
inline void run(Player& p, TileFlags& tiles, std::int32_t n, std::int32_t input = 0, const AnimSet& set = anims()) {
    for (std::int32_t i = 0; i < n; ++i) p.tick(set, tiles, map_width(tiles), map_height(tiles), input);
}

}  // namespace stormrend_oathfall_pc::player_fixture
