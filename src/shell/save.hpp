// Saved progress: 18 signed 32-bit values, kept in the record store "2" as a 76-byte record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// Names of the store indices that the shell reads or writes.
namespace save_index {
inline constexpr std::size_t kWeaponLevel0 = 0;
inline constexpr std::size_t kWeaponLevel1 = 1;
inline constexpr std::size_t kComboLength0 = 2;
inline constexpr std::size_t kComboLength1 = 3;
inline constexpr std::size_t kWeaponLevel2 = 4;
inline constexpr std::size_t kWeaponLevel3 = 5;
inline constexpr std::size_t kHealthUpgrades = 6;
inline constexpr std::size_t kMagicUpgrades = 7;
inline constexpr std::size_t kLevel = 13;  // highest level index reached, 0 to 10
inline constexpr std::size_t kOrbCount = 15;
inline constexpr std::size_t kUpgradesTaken = 16;
inline constexpr std::size_t kArenaRecord = 17;
}  // namespace save_index

inline constexpr std::size_t kSaveRecordSize = 76;
inline constexpr std::size_t kSaveMinimumSize = 72;  // 18 values; the padding may be missing

struct SaveData {
    std::array<std::int32_t, 18> values{0, 0, 3, 2};

    // The 18 values big-endian, then 4 zero bytes.
    Bytes to_bytes() const;
    // Contents of at least 72 bytes, with the combo lengths raised to their minimums (3 and 2);
    // anything shorter is refused and the caller keeps the defaults.
    static std::optional<SaveData> from_bytes(ByteView bytes);

    std::int32_t& operator[](std::size_t index) { return values.at(index); }
    std::int32_t operator[](std::size_t index) const { return values.at(index); }
    bool operator==(const SaveData&) const = default;
};

}  // namespace stormrend_oathfall_pc
