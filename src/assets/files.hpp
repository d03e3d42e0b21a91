// Whole-file reading and writing with the system's error texts.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// The file's bytes, or the operating system's description of the failure.
std::expected<Bytes, std::string> read_file(const std::filesystem::path& path);
std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes);

}  // namespace stormrend_oathfall_pc
