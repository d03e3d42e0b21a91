// What "--help" and "--version" print.
#pragma once

#include <string>

namespace stormrend_oathfall_pc {

// The usage with every option, the environment variables, the settings file and the keys.
std::string help_text();
// The program's version and the system, processor and window system this build is for.
std::string version_text();

}  // namespace stormrend_oathfall_pc
