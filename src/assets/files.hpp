// Whole-file reading and writing with the system's error texts.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// The file's bytes, or the operating system's description of the failure.
[[nodiscard]] Result<Bytes> read_file(const std::filesystem::path& path);
// The bytes of a regular file of at most `limit` bytes. Anything else fails without waiting or
// reading on: a pipe (which would wait for a writer), a device (which may never end), a folder,
// a larger file.
[[nodiscard]] Result<Bytes> read_regular_file(const std::filesystem::path& path, std::size_t limit);
[[nodiscard]] Result<void> write_file(const std::filesystem::path& path, ByteView bytes);

}  // namespace stormrend_oathfall_pc
