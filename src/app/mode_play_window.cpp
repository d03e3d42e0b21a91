// Modes not built yet: they say so and exit with status 101.
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_play_window_mode(const CommandLine&) { return not_available_yet("--play-window"); }

}  // namespace stormrend_oathfall_pc
