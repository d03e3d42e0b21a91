/*
 * Supplies the version text, falling back to "unknown" when the build defines none.
 */
#include "shell/version.hpp"

#ifndef STORMREND_VERSION
#define STORMREND_VERSION "unknown"
#endif

namespace stormrend_oathfall_pc {

std::string_view program_version() { return STORMREND_VERSION; }

}  // namespace stormrend_oathfall_pc
