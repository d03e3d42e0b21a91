// The run modes of the executable. Each returns the process exit status.
#pragma once

#include "app/cli.hpp"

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

}  // namespace stormrend_oathfall_pc
