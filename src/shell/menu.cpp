/*
 * Decodes the menu items from big-endian words and moves a cursor among them. Groups are runs of
 * neighbouring items in one flat list, bounded by first and last bits, and the walks stop at those
 * bounds. A walk that finds nothing returns its starting index, which callers rely on as "no
 * move". open and back pair up through back_stack, which holds the cursors to return to.
 */
#include "shell/menu.hpp"

namespace stormrend_oathfall_pc {

Menu Menu::from_chunk(ByteView bytes) {
    Menu menu;
    // The bytes 02 80 00 05 become 0x02800005: selectable, first of its group, label 5.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        menu.items.push_back((std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                             (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]});
    }
    return menu;
}

// The bit is a parameter because move_left looks for selectable items while menu_start steps over
// counted ones. The group's first item is itself tested before the walk ends.
std::size_t Menu::walk_left(std::size_t from, std::uint32_t selectable_bit) const {
    if (from >= items.size()) return from;
    std::size_t i = from;
    while (!first_of_group(items[i]) && i > 0) {
        --i;
        if ((items[i] & selectable_bit) != 0) return i;
        if (first_of_group(items[i])) break;
    }
    return from;
}

std::size_t Menu::walk_right(std::size_t from) const {
    for (std::size_t i = from + 1; i < items.size() && !last_of_group(items[i - 1]); ++i) {
        if (selectable(items[i])) return i;
        if (last_of_group(items[i])) break;
    }
    return from;
}

void Menu::move_left() { cursor = walk_left(cursor, menu_bits::kSelectable); }

void Menu::move_right() { cursor = walk_right(cursor); }

void Menu::back() {
    if (back_stack.empty()) return;
    cursor = back_stack.back();
    back_stack.pop_back();
}

void Menu::open(std::size_t target_item) {
    if (target_item == cursor) return;
    back_stack.push_back(cursor);
    cursor = target_item;
}

// Items with the counted bit from the cursor's group start (the nearest first-of-group item at
// or before the cursor) up to the cursor, not including it.
std::size_t Menu::counted_before_cursor() const {
    // Callers check the cursor against the item count first, as items is read here without a
    // check.
    std::size_t group_start = cursor;
    while (group_start > 0 && !first_of_group(items[group_start])) --group_start;
    std::size_t count = 0;
    for (std::size_t i = group_start; i < cursor; ++i) {
        if ((items[i] & menu_bits::kCounted) != 0) ++count;
    }
    return count;
}

std::size_t Menu::menu_start() const {
    if (cursor >= items.size()) return cursor;
    const std::size_t count = counted_before_cursor();
    std::size_t at = cursor;
    for (std::size_t k = 0; k < count; ++k) at = walk_left(at, menu_bits::kCounted);
    return at;
}

std::size_t Menu::menu_end() const {
    if (cursor >= items.size()) return cursor;
    const std::size_t count = counted_before_cursor();
    std::size_t at = menu_start();
    for (std::size_t k = 0; k < count; ++k) at = walk_right(at);
    return at;
}

bool Menu::has_selectable_after() const { return walk_right(cursor) != cursor; }

void Menu::apply_progress(std::int64_t progress) {
    constexpr std::uint32_t unlock = menu_bits::kCounted | menu_bits::kSelectable;
    for (std::size_t k = 0; k < kMenuLevelListCount; ++k) {
        const std::size_t index = kMenuLevelListFirst + k;
        if (index >= items.size()) break;
        // Progress 3 opens items 9 to 12 and closes 13 to 18; zero or negative progress leaves
        // only item 9 open.
        if (k == 0 || progress >= static_cast<std::int64_t>(k)) {
            items[index] |= unlock;
        } else {
            items[index] &= ~unlock;
        }
    }
}

}  // namespace stormrend_oathfall_pc
