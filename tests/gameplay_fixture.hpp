// A small pack directory that a level can run in: the shell's fixture packs (fonts, string
// tables) plus a tileset, player, box and enemy art of plain coloured blocks, and level chunks
// written by the test. Every action the level step names exists, with short timings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "anim_writer.hpp"
#include "level_writer.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "shell_fixture.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc::testing_support {

namespace gameplay_fixture_detail {

namespace aw = authoring;

// One action of `frames` frames of 40 ms, each showing sprite frame `sprite` at (-8, -h), moving
// (dx, dy) per frame (cumulative offsets), played `loops` times.
inline aw::AnimActionSource block_action(aw::AnimSetSource& set, std::uint32_t table, std::uint32_t frames,
                                         std::int32_t loops, std::int32_t dx = 0, std::int32_t dy = 0) {
    aw::AnimActionSource action;
    action.loops = loops;
    const std::uint32_t d40 = set.duration(40);
    for (std::uint32_t f = 0; f < frames; ++f) {
        aw::AnimTimelineFrameSource frame;
        frame.table = table;
        frame.duration_index = d40;
        frame.x = dx * static_cast<std::int32_t>(f);
        frame.y = dy * static_cast<std::int32_t>(f);
        action.frames.push_back(frame);
    }
    return action;
}

// A set of `count` actions over frame tables 0 (sprite frame 0 at (-8, -32)) and 1 (sprite
// frame 1 at (-8, -32)); `shape` gives each action's frames, loops and motion.
struct ActionShape {
    std::uint32_t frames = 1;
    std::int32_t loops = 1;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t table = 0;
};

inline Bytes anim_set(std::uint32_t count, const std::map<std::uint32_t, ActionShape>& shapes,
                      std::int32_t piece_x = -8, std::int32_t piece_y = -32) {
    aw::AnimSetSource set;
    set.tables.push_back({{{0, piece_x, piece_y, 0}}, {}});
    set.tables.push_back({{{1, piece_x, piece_y, 0}}, {}});
    for (std::uint32_t a = 0; a < count; ++a) {
        ActionShape shape;
        if (auto found = shapes.find(a); found != shapes.end()) shape = found->second;
        set.actions.push_back(block_action(set, shape.table, shape.frames, shape.loops, shape.dx, shape.dy));
    }
    return aw::write_anim_set(set);
}

// A sheet of two w x h blocks side by side in two colours, and its definition (anchors 0).
inline Bytes block_sheet(std::uint32_t w, std::uint32_t h, std::uint8_t a, std::uint8_t b) {
    std::vector<std::uint8_t> px(std::size_t{w} * 2 * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < 2 * w; ++x) px[std::size_t{y} * 2 * w + x] = x < w ? 1 : 2;
    }
    const Bytes palette = {0, 0, 0, a, 40, 40, 40, b, 40, 200, 200, 200};
    const Bytes trns = {0, 255, 255, 255};
    return aw::write_png_palette(2 * w, h, px, palette, trns);
}

inline Bytes block_def(std::uint32_t sheet_chunk, std::int32_t w, std::int32_t h) {
    return aw::write_sprite_def(sheet_chunk, {frame(0, 0, 0, 0, w, h), frame(0, 0, w, 0, w, h)});
}

// Four 16 x 16 tiles: 0 transparent, 1 brown ground, 2 grey wall, 3 green climbable.
inline constexpr std::uint32_t kGroundColour = 0xFF8B5A2Bu;
inline Bytes tileset_png() {
    const std::uint32_t colours[4] = {0x00000000u, kGroundColour, 0xFF808080u, 0xFF20A020u};
    std::vector<std::uint32_t> px(64 * 16);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) px[y * 64 + x] = colours[x / 16];
    }
    return aw::write_png_argb(64, 16, px);
}

}  // namespace gameplay_fixture_detail

// Player actions that take time in the fixture (every other action is one still frame, once).
inline std::map<std::uint32_t, gameplay_fixture_detail::ActionShape> fixture_player_actions() {
    using S = gameplay_fixture_detail::ActionShape;
    std::map<std::uint32_t, S> shapes;
    shapes[0] = S{1, 63};
    shapes[9] = S{2, 63, 4, 0};    // walk: 4 px every other tick
    shapes[24] = S{8, 1, 2, -4};   // jump: rises while it plays
    shapes[26] = S{1, 63};         // fall
    shapes[52] = S{3, 1};          // death, 120 ms
    for (std::uint32_t swing : {54u, 55u, 56u, 60u, 67u, 68u, 69u, 72u, 73u, 77u, 83u, 84u, 85u}) shapes[swing] = S{4, 1};
    shapes[88] = S{6, 1};
    shapes[91] = S{6, 1};
    shapes[94] = S{2, 63};
    shapes[95] = S{3, 1};
    shapes[97] = S{2, 1};
    shapes[98] = S{2, 1, 0, 0, 1};  // the blocked hit of the second weapon shows sprite frame 1
    shapes[31] = S{2, 1};
    shapes[15] = S{3, 1};  // lever pulls
    shapes[17] = S{3, 1};
    shapes[5] = S{2, 1};
    shapes[100] = S{2, 1};
    shapes[7] = S{2, 1};
    return shapes;
}

// Enemy actions of the fixture's class-11 and class-12 art.
inline std::map<std::uint32_t, gameplay_fixture_detail::ActionShape> fixture_enemy_actions() {
    using S = gameplay_fixture_detail::ActionShape;
    std::map<std::uint32_t, S> shapes;
    shapes[0] = S{1, 63};
    shapes[1] = S{2, 63, 2, 0};
    shapes[2] = S{2, 1};
    shapes[5] = S{4, 1};
    shapes[6] = S{4, 1};
    shapes[7] = S{3, 1};
    shapes[8] = S{3, 1};
    shapes[11] = S{1, 63};
    shapes[14] = S{3, 1};
    shapes[27] = S{3, 1};
    return shapes;
}

struct GameplayFixtureOptions {
    bool tileset = true;
    bool enemy_art = true;     // class 11 (4096/4097) and class 12 (17408/17409)
    bool box_art = true;
    bool door_art = true;      // 2049/2052
    bool prop_art = true;      // 2048/2051
    // Strings of the English table from index 300 on (the shell fixture fills 0 to 299).
    std::vector<std::string> script_lines = {};
};

// Writes the shell fixture and the gameplay packs into `dir`; levels are added with put_levels.
inline void write_gameplay_fixture(const std::filesystem::path& dir, const GameplayFixtureOptions& options = {}) {
    namespace d = gameplay_fixture_detail;
    namespace aw = authoring;
    ShellFixtureOptions shell;
    write_shell_fixture(dir, shell);
    if (!options.script_lines.empty()) {
        auto table = shell_fixture_detail::language_table(0, shell);
        for (const auto& line : options.script_lines) table.push_back(line);
        write_bytes(dir / "RP10", aw::write_pack({{aw::write_string_table(table), 0}}, true));
    }
    std::vector<aw::PackChunk> pack2(11);
    if (options.door_art) {
        // Doors: action 0 open, 2 closed, a 16 x 48 block (one tile wide, three high).
        std::map<std::uint32_t, d::ActionShape> door;
        door[0] = d::ActionShape{3, 1};
        door[2] = d::ActionShape{1, 1, 0, 0, 1};
        pack2[1] = {d::anim_set(4, door, 0, -48), 0};
        pack2[4] = {d::block_def(5, 16, 48), kChunkFlagSpriteDef};
        pack2[5] = {d::block_sheet(16, 48, 90, 140), kChunkFlagPng};
    }
    if (options.prop_art) {
        // Solid objects: action 2 (number 1) a 32 x 16 block that loops; action 0 has no plays and
        // makes no object.
        std::map<std::uint32_t, d::ActionShape> prop;
        prop[0] = d::ActionShape{1, 0};
        prop[2] = d::ActionShape{2, 63};
        pack2[0] = {d::anim_set(4, prop, 0, -16), 0};
        pack2[3] = {d::block_def(6, 32, 16), kChunkFlagSpriteDef};
        pack2[6] = {d::block_sheet(32, 16, 250, 250), kChunkFlagPng};
    }
    if (options.tileset) pack2[10] = {d::tileset_png(), kChunkFlagPng};
    write_bytes(dir / "RP2", aw::write_pack(pack2, true));
    // The player: a 16 x 32 block, sprite frame 1 another colour, standing a little off centre so
    // that mirroring shows.
    write_bytes(dir / "RP28", aw::write_pack({{d::anim_set(118, fixture_player_actions(), -12), 0},
                                              {d::block_def(2, 16, 32), kChunkFlagSpriteDef},
                                              {d::block_sheet(16, 32, 30, 230), kChunkFlagPng}},
                                             true));
    if (options.box_art) {
        // Box action 0: a 32 x 32 block (two tiles each way); its moves 3 and 6 last 400 ms.
        std::map<std::uint32_t, d::ActionShape> box;
        box[0] = d::ActionShape{1, 63};
        box[3] = d::ActionShape{10, 1};
        box[6] = d::ActionShape{10, 1};
        write_bytes(dir / "RP6", aw::write_pack({{d::anim_set(9, box, 0, -32), 0},
                                                 {},
                                                 {d::block_def(3, 32, 32), kChunkFlagSpriteDef},
                                                 {d::block_sheet(32, 32, 120, 90), kChunkFlagPng}},
                                                true));
    }
    if (options.enemy_art) {
        const Bytes anims = d::anim_set(28, fixture_enemy_actions());
        write_bytes(dir / "RP4", aw::write_pack({{anims, 0},
                                                 {d::block_def(2, 16, 32), kChunkFlagSpriteDef},
                                                 {d::block_sheet(16, 32, 200, 60), kChunkFlagPng}},
                                                true));
        write_bytes(dir / "RP17", aw::write_pack({{anims, 0},
                                                  {d::block_def(2, 16, 32), kChunkFlagSpriteDef},
                                                  {d::block_sheet(16, 32, 60, 200), kChunkFlagPng}},
                                                 true));
    }
}

// The level chunks of pack 9: chunk 0 is 9216 (the arena), chunk 1 is 9217, and so on.
inline void put_levels(const std::filesystem::path& dir, const std::vector<Bytes>& chunks) {
    std::vector<authoring::PackChunk> pack;
    for (const auto& c : chunks) pack.push_back({c, 0});
    write_bytes(dir / "RP9", authoring::write_pack(pack, true));
}

// A map of rows: '.' air (tile 0), '#' solid ground (tile 1), 'W' solid wall (tile 2), 'H' climbable
// look (tile 3, not solid by itself).
inline authoring::MapSection fixture_map(const std::vector<std::string>& rows, bool facing_right = true) {
    auto map = authoring::map_from_rows(rows, {{'.', 0}, {'#', 1}, {'W', 2}, {'H', 3}}, {1, 2});
    map.facing_right = facing_right;
    return map;
}

// An enemy record of types 11 to 13: lives, respawn delay (s), boss, health, orbs, damage,
// respawn point, facing (1 = left), patrols (type 13 records add the two size flags).
inline authoring::EntityRecord enemy_record(std::int32_t x, std::int32_t y, std::uint32_t health,
                                            std::uint32_t damage = 10, std::uint32_t orbs = 3,
                                            std::uint32_t lives = 0, std::uint32_t delay_s = 1,
                                            bool facing_left = true, bool patrols = false, bool boss = false,
                                            std::uint32_t respawn_point = 0) {
    return authoring::EntityRecord{x, y, {lives, delay_s, boss ? 1u : 0u, health, orbs, damage, respawn_point,
                                          facing_left ? 1u : 0u, patrols ? 1u : 0u}};
}

}  // namespace stormrend_oathfall_pc::testing_support
