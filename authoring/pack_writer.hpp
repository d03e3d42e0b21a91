// Writers for resource packs and string tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

struct PackChunk {
    Bytes bytes;
    std::uint8_t flag = 0;
};

// Chunk sizes are written 4 bytes wide when `wide` (header flags 0x01), else 2 bytes wide;
// narrow packs need every chunk below 65536 bytes (checked, throws std::length_error).
Bytes write_pack(const std::vector<PackChunk>& chunks, bool wide = false);

// Count, then each string as 2-byte length and its UTF-8 bytes.
Bytes write_string_table(const std::vector<std::string>& strings);

// Big-endian appenders shared by the writers.
void put_u8(Bytes& out, std::uint32_t v);
void put_u16(Bytes& out, std::uint32_t v);
void put_u32(Bytes& out, std::uint32_t v);

}  // namespace stormrend_oathfall_pc::authoring
