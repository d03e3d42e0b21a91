// Modes not built yet: they say so and exit with status 101.
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_game(const CommandLine&) { return not_available_yet("--game"); }
int run_window(const CommandLine&) { return not_available_yet("--window"); }

}  // namespace stormrend_oathfall_pc
