/*
 * Converts the demo's menu entries one for one, in their given order, into the menu writer's items
 * and returns the encoded chunk.
 */
#include "menu_writer.hpp"
#include "packs/emit.hpp"

namespace stormrend_oathfall_pc::demo {

Bytes menu_chunk(const std::vector<MenuEntry>& menu) {
    std::vector<authoring::MenuItemSpec> items;
    for (const auto& e : menu) {
        authoring::MenuItemSpec s;
        // Label, target and action must fit in 0 to 255: the casts keep only the low byte.
        s.label = static_cast<std::uint8_t>(e.label);
        s.target = static_cast<std::uint8_t>(e.target);
        s.action = static_cast<std::uint8_t>(e.action);
        s.first = e.first;
        s.last = e.last;
        s.counted = e.counted;
        s.selectable = e.selectable;
        items.push_back(s);
    }
    return authoring::write_menu(items);
}

}  // namespace stormrend_oathfall_pc::demo
