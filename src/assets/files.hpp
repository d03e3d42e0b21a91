// Whole-file reading and writing with the system's error texts.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// The file's bytes, or the operating system's description of the failure.
[[nodiscard]] std::expected<Bytes, std::string> read_file(const std::filesystem::path& path);
// The bytes of a regular file of at most `limit` bytes. Anything else fails without waiting or
// reading on: a pipe (which would wait for a writer), a device (which may never end), a folder,
// a larger file.
[[nodiscard]] std::expected<Bytes, std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit);
[[nodiscard]] std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes);

}  // namespace stormrend_oathfall_pc
