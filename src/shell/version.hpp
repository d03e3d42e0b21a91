// The program's version ("0.9.0"), as --version prints it and quick saves record it.
#pragma once

#include <string_view>

namespace stormrend_oathfall_pc {

std::string_view program_version();

}  // namespace stormrend_oathfall_pc
