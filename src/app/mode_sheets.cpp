// Modes not built yet: they say so and exit with status 101.
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_render_test(const CommandLine&) { return not_available_yet("--render-test"); }
int run_defs_all(const CommandLine&) { return not_available_yet("--defs-all"); }
int run_decode_all(const CommandLine&) { return not_available_yet("--decode-all"); }

}  // namespace stormrend_oathfall_pc
