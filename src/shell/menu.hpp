// The main menu, read from the menu chunk: one big-endian 32-bit item per 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// Bits of a menu item.
namespace menu_bits {
inline constexpr std::uint32_t kLabelMask = 0xFF;  // string index; 23 = the next language's name
inline constexpr unsigned kTargetShift = 8;        // item an action-0 item opens
inline constexpr std::uint32_t kLast = 1u << 22;   // last item of its group
inline constexpr std::uint32_t kFirst = 1u << 23;  // first item of its group
inline constexpr std::uint32_t kCounted = 1u << 24;
inline constexpr std::uint32_t kSelectable = 1u << 25;
inline constexpr unsigned kActionShift = 26;
}  // namespace menu_bits

// Actions of bits 26-31; other values do nothing.
enum class MenuAction : std::uint8_t {
    Open = 0,
    SoundToggle = 1,
    Help = 3,
    About = 4,
    LevelEntry = 5,
    Arena = 6,
    Quit = 8,
    ClearSave = 11,
    Language = 12,
};

// The label that stands for the next language's name.
inline constexpr std::uint32_t kMenuLabelNextLanguage = 23;
// Items 9 to 18 are the level list, unlocked by progress.
inline constexpr std::size_t kMenuLevelListFirst = 9;
inline constexpr std::size_t kMenuLevelListCount = 10;

struct Menu {
    std::vector<std::uint32_t> items;
    std::size_t cursor = 0;
    std::vector<std::size_t> back_stack;

    // Trailing bytes that do not fill an item are ignored.
    static Menu from_chunk(ByteView bytes);

    static std::uint32_t label(std::uint32_t item) { return item & menu_bits::kLabelMask; }
    static std::size_t target(std::uint32_t item) { return (item >> menu_bits::kTargetShift) & 0xFF; }
    static std::uint32_t action(std::uint32_t item) { return item >> menu_bits::kActionShift; }
    static bool selectable(std::uint32_t item) { return (item & menu_bits::kSelectable) != 0; }
    static bool first_of_group(std::uint32_t item) { return (item & menu_bits::kFirst) != 0; }
    static bool last_of_group(std::uint32_t item) { return (item & menu_bits::kLast) != 0; }

    std::uint32_t current() const { return cursor < items.size() ? items[cursor] : 0; }

    // Walks to the previous / next selectable item of the cursor's group, if there is one.
    void move_left();
    void move_right();
    // Back to the item that opened the current group, if any.
    void back();
    // Opens the target group, remembering where we came from (nothing when it is the cursor).
    void open(std::size_t target_item);

    // Bounds of the cursor's group, counted over the items carrying the counted bit.
    std::size_t menu_start() const;
    std::size_t menu_end() const;
    // True when a selectable item follows the cursor before its group ends.
    bool has_selectable_after() const;

    // Unlocks level-list entries 1..9 for progress 1..9 (entry 0 is always open); the others
    // lose both their counted and selectable bits.
    void apply_progress(std::int64_t progress);

private:
    std::size_t counted_before_cursor() const;
    std::size_t walk_left(std::size_t from, std::uint32_t selectable_bit) const;
    std::size_t walk_right(std::size_t from) const;
};

}  // namespace stormrend_oathfall_pc
