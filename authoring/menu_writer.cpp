/*
 * Packs each menu item into one 32-bit word and appends the words in list order, without a count,
 * so an empty list gives an empty chunk.
 */
#include "menu_writer.hpp"

#include "pack_writer.hpp"

namespace stormrend_oathfall_pc::authoring {

std::uint32_t menu_item_bits(const MenuItemSpec& item) {
    // Label 3, target 2 and action 0 with only selectable set give 0x02000203.
    std::uint32_t bits = item.label | (std::uint32_t{item.target} << 8) | (std::uint32_t{item.action & 63u} << 26);
    if (item.last) bits |= 1u << 22;
    if (item.first) bits |= 1u << 23;
    if (item.counted) bits |= 1u << 24;
    if (item.selectable) bits |= 1u << 25;
    return bits;
}

Bytes write_menu(const std::vector<MenuItemSpec>& items) {
    Bytes out;
    for (const auto& item : items) put_u32(out, menu_item_bits(item));
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring
