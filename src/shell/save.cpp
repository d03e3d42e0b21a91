/*
 * Converts progress between its in-memory array and the stored byte record. Writing and reading
 * use the same big-endian layout, so a record survives the round trip unless a combo length lies
 * below its floor.
 */
#include "shell/save.hpp"

#include <algorithm>

namespace stormrend_oathfall_pc {

Bytes SaveData::to_bytes() const {
    Bytes out;
    out.reserve(kSaveRecordSize);
    for (const std::int32_t value : values) {
        const auto u = static_cast<std::uint32_t>(value);
        out.push_back(static_cast<std::uint8_t>(u >> 24));
        out.push_back(static_cast<std::uint8_t>(u >> 16));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u));
    }
    // 18 values fill 72 bytes; this appends the four zeros that bring the record to 76.
    out.resize(kSaveRecordSize, 0);
    return out;
}

std::optional<SaveData> SaveData::from_bytes(ByteView bytes) {
    if (bytes.size() < kSaveMinimumSize) return std::nullopt;
    SaveData save;
    for (std::size_t i = 0; i < save.values.size(); ++i) {
        // Each byte is widened to unsigned first, since shifting a promoted byte of 128 or more by
        // 24 would overflow a signed int.
        const std::uint32_t u = (std::uint32_t{bytes[4 * i]} << 24) | (std::uint32_t{bytes[4 * i + 1]} << 16) |
                                (std::uint32_t{bytes[4 * i + 2]} << 8) | std::uint32_t{bytes[4 * i + 3]};
        save.values[i] = static_cast<std::int32_t>(u);
    }
    // A stored 0 becomes 3, while a stored 5 stays 5.
    save.values[save_index::kComboLength0] = std::max(save.values[save_index::kComboLength0], 3);
    save.values[save_index::kComboLength1] = std::max(save.values[save_index::kComboLength1], 2);
    return save;
}

}  // namespace stormrend_oathfall_pc
