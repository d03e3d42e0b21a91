// Modes not built yet: they say so and exit with status 101.
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_levels(const CommandLine&) { return not_available_yet("--levels"); }
int run_scene(const CommandLine&) { return not_available_yet("--scene"); }
int run_play(const CommandLine&) { return not_available_yet("--play"); }

}  // namespace stormrend_oathfall_pc
