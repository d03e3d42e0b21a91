// Modes not built yet: they say so and exit with status 101.
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_entities(const CommandLine&) { return not_available_yet("--entities"); }
int run_level(const CommandLine&) { return not_available_yet("--level"); }

}  // namespace stormrend_oathfall_pc
