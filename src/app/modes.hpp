// The run modes of the executable. Each returns the process exit status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/cli.hpp"
#include "world/level_input.hpp"

namespace stormrend_oathfall_pc {

int run_pack_listing(const CommandLine& cl);
int run_play_window_mode(const CommandLine& cl);  // "--play-window"
int run_render_test(const CommandLine& cl);       // "--render-test"
int run_defs_all(const CommandLine& cl);          // "--defs-all"
int run_decode_all(const CommandLine& cl);        // "--decode-all"
int run_entities(const CommandLine& cl);          // "--entities"
int run_level(const CommandLine& cl);             // "--level"
int run_levels(const CommandLine& cl);            // "--levels"
int run_scene(const CommandLine& cl);             // "--scene"
int run_play(const CommandLine& cl);              // "--play"
int run_game(const CommandLine& cl);              // "--game"
int run_window(const CommandLine& cl);            // "--window"
int run_audio(const CommandLine& cl);             // "--audio"
int run_replay(const CommandLine& cl);            // "--replay"

// The "--play" key words, read one at a time: a direction and down stay held until let go
// ("unhold", "release") and an arrow's press waits for the next step; "up", "attack" and "tick"
// each make a level step, "select" and "cycle" a step that takes no time (an answer).
struct PlayKeys {
    enum class Does : std::uint8_t { Nothing, Step, Answer, Unknown };
    struct Item {
        Does does = Does::Nothing;
        LevelKey key = LevelKey::None;  // the step's key
    };
    LevelInput held;  // its key unused
    LevelKey pressed = LevelKey::None;
    // What the word asks for; a step takes the press waiting.
    Item take(std::string_view word);
};

class Gameplay;
// "player final: ga=.. gb=.. action=.. visual=.. cam=(x,y) health=../.. gold=.. orbs=..
// completed=.. died=.. intro=..": a level run's end as "--play" and "--replay" print it.
std::string player_final_line(const Gameplay& run);

}  // namespace stormrend_oathfall_pc
