// Writer for the main-menu chunk: big-endian 32-bit items with label, target, group and action bits.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

// Action numbers of the menu format.
namespace menu_action {
inline constexpr std::uint8_t kOpen = 0;
inline constexpr std::uint8_t kSoundToggle = 1;
inline constexpr std::uint8_t kHelp = 3;
inline constexpr std::uint8_t kAbout = 4;
inline constexpr std::uint8_t kLevelEntry = 5;
inline constexpr std::uint8_t kArena = 6;
inline constexpr std::uint8_t kQuit = 8;
inline constexpr std::uint8_t kClearSave = 11;
inline constexpr std::uint8_t kLanguage = 12;
}  // namespace menu_action

struct MenuItemSpec {
    std::uint8_t label = 0;   // string index; 23 shows the next language's name
    std::uint8_t target = 0;  // item that an open (action 0) item leads to
    std::uint8_t action = 0;  // 0..63
    bool first = false;       // first item of its group
    bool last = false;        // last item of its group
    bool counted = false;     // counted by the group bounds (the level list carries it)
    bool selectable = true;
};

std::uint32_t menu_item_bits(const MenuItemSpec& item);
Bytes write_menu(const std::vector<MenuItemSpec>& items);

}  // namespace stormrend_oathfall_pc::authoring
