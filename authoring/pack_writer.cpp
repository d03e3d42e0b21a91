/*
 * Serialises resource packs and string tables through three small big-endian appenders, which keep
 * just the low bits of their argument. The table writers therefore check counts and sizes before
 * narrowing them, and throw instead of returning partial output. In a pack the sizes, flags and
 * total precede the data area, so a reader can locate a chunk from the tables alone.
 */
#include "pack_writer.hpp"

#include <stdexcept>

namespace stormrend_oathfall_pc::authoring {

void put_u8(Bytes& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
void put_u16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put_u32(Bytes& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

Bytes write_pack(const std::vector<PackChunk>& chunks, bool wide) {
    if (chunks.size() > 65535) throw std::length_error("pack: more than 65535 chunks");
    // Two narrow chunks of 3 and 5 bytes take 1 (width) + 2 (count) + 4 (sizes) + 2 (flags) + 4
    // (total) + 8 (data) = 21 bytes.
    Bytes out;
    put_u8(out, wide ? 1 : 0);
    put_u16(out, static_cast<std::uint32_t>(chunks.size()));
    // Summed in 64 bits so that a total past 32 bits is caught below instead of wrapping.
    std::uint64_t total = 0;
    for (const auto& c : chunks) {
        if (!wide && c.bytes.size() > 0xFFFF) throw std::length_error("pack: chunk too large for narrow sizes");
        if (c.bytes.size() > 0xFFFFFFFFu) throw std::length_error("pack: chunk too large");
        if (wide) put_u32(out, static_cast<std::uint32_t>(c.bytes.size()));
        else put_u16(out, static_cast<std::uint32_t>(c.bytes.size()));
        total += c.bytes.size();
    }
    for (const auto& c : chunks) put_u8(out, c.flag);
    if (total > 0xFFFFFFFFu) throw std::length_error("pack: data area too large");
    put_u32(out, static_cast<std::uint32_t>(total));
    for (const auto& c : chunks) out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    return out;
}

Bytes write_string_table(const std::vector<std::string>& strings) {
    if (strings.size() > 0xFFFF) throw std::length_error("string table: too many strings");
    Bytes out;
    put_u16(out, static_cast<std::uint32_t>(strings.size()));
    for (const auto& s : strings) {
        if (s.size() > 0xFFFF) throw std::length_error("string table: string too long");
        put_u16(out, static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring
