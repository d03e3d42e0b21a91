// Resource packs ("RP<n>" files), resource ids and string tables.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace stormrend_oathfall_pc {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

struct RpPack {
    std::vector<std::uint64_t> chunk_sizes;
    std::vector<std::uint8_t> chunk_flags;
    Bytes data;

    std::size_t chunk_count() const { return chunk_sizes.size(); }
    // Chunk `index`'s bytes, or nothing when index is not below the chunk count.
    std::optional<ByteView> chunk(std::size_t index) const;
};

// Chunk flag bytes that the diagnostic modes look for.
inline constexpr std::uint8_t kChunkFlagSpriteDef = 0xFE;
inline constexpr std::uint8_t kChunkFlagPng = 0xFD;

[[nodiscard]] Result<RpPack> parse_pack(ByteView bytes);
// The same for a whole file read into memory: the pack keeps that buffer for its data instead
// of a copy.
[[nodiscard]] Result<RpPack> parse_pack(Bytes&& bytes);

// Resource id = pack number * 1024 + chunk index.
constexpr std::uint32_t resource_pack(std::uint32_t id) { return id >> 10; }
constexpr std::uint32_t resource_chunk(std::uint32_t id) { return id & 1023u; }
constexpr std::uint32_t resource_id(std::uint32_t pack, std::uint32_t chunk) { return pack * 1024u + chunk; }
// File name of pack p: "RP" and p in decimal.
std::string pack_file_name(std::uint32_t pack);

// Strings in stored order; a table cut short yields the complete strings only.
[[nodiscard]] Result<std::vector<std::string>> parse_string_table(ByteView bytes);

// UTF-8 decoding with every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(ByteView bytes);

}  // namespace stormrend_oathfall_pc
