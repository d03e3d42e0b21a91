// The main menu read from its chunk: walks, groups, back stack, group bounds and unlocking.
#include <gtest/gtest.h>

#include "menu_writer.hpp"
#include "shell/menu.hpp"

using namespace stormrend_oathfall_pc;
namespace a = stormrend_oathfall_pc::authoring;

namespace {

// Items 0-4: the top group (item 2 not selectable); 5-8: a second group whose first item is
// not selectable; 9-18: the level list; 19: a one-item group.
Menu fixture_menu() {
    std::vector<a::MenuItemSpec> items;
    items.push_back({.label = 10, .target = 9, .action = 0, .first = true});
    items.push_back({.label = 11, .target = 5, .action = 0});
    items.push_back({.label = 12, .action = 1, .selectable = false});
    items.push_back({.label = 13, .action = 3});
    items.push_back({.label = 14, .action = 8, .last = true});
    items.push_back({.label = 15, .action = 2, .first = true, .selectable = false});
    items.push_back({.label = 16, .action = 4});
    items.push_back({.label = 17, .action = 9, .selectable = false});
    items.push_back({.label = 18, .action = 11, .last = true});
    for (int k = 0; k < 10; ++k) {
        items.push_back({.label = static_cast<std::uint8_t>(54 + k), .action = 5, .first = k == 0, .last = k == 9,
                         .counted = true});
    }
    items.push_back({.label = 23, .action = 12, .first = true, .last = true});
    return Menu::from_chunk(a::write_menu(items));
}

}  // namespace

TEST(Menu, ReadsBigEndianItemsAndIgnoresTrailingBytes) {
    const Bytes chunk = {0x0A, 0x80, 0x09, 0x17, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF};
    const Menu menu = Menu::from_chunk(chunk);
    ASSERT_EQ(menu.items, (std::vector<std::uint32_t>{0x0A800917u, 0x01020304u}));
    EXPECT_EQ(Menu::label(menu.items[0]), 0x17u);
    EXPECT_EQ(Menu::target(menu.items[0]), 9u);
    EXPECT_TRUE(Menu::first_of_group(menu.items[0]));
    EXPECT_TRUE(Menu::selectable(menu.items[0]));
    EXPECT_EQ(Menu::action(menu.items[0]), 2u);
    EXPECT_EQ(menu.cursor, 0u);
    EXPECT_TRUE(menu.back_stack.empty());

    // The writer's bits are the reader's bits.
    const auto bits = a::menu_item_bits({.label = 7, .target = 3, .action = 12, .first = false, .last = true,
                                         .counted = true, .selectable = false});
    EXPECT_EQ(bits, 7u | (3u << 8) | (1u << 22) | (1u << 24) | (12u << 26));
    EXPECT_TRUE(Menu::from_chunk(Bytes{}).items.empty());
}

TEST(Menu, WalksStayInsideTheGroupAndSkipWhatCannotBeSelected) {
    Menu menu = fixture_menu();
    struct Step {
        char move;  // 'L' or 'R'
        std::size_t from, to;
    };
    const Step steps[] = {
        {'L', 0, 0},  // first of its group
        {'R', 0, 1},  {'R', 1, 3},  // item 2 is skipped
        {'R', 3, 4},  {'R', 4, 4},  // last of its group
        {'L', 4, 3},  {'L', 3, 1},  {'L', 1, 0},
        {'L', 6, 6},  // the previous item opens its group and cannot be selected
        {'R', 6, 8},  {'R', 8, 8},  {'L', 8, 6},
        {'R', 19, 19}, {'L', 19, 19},  // a group of one
    };
    for (const auto& s : steps) {
        menu.cursor = s.from;
        s.move == 'L' ? menu.move_left() : menu.move_right();
        EXPECT_EQ(menu.cursor, s.to) << s.move << " from " << s.from;
    }
}

TEST(Menu, LockedLevelsAreSkippedAndUnlockedByProgress) {
    Menu menu = fixture_menu();
    menu.apply_progress(3);
    for (std::size_t i = 9; i <= 18; ++i) {
        const bool open = i <= 12;
        EXPECT_EQ(Menu::selectable(menu.items[i]), open) << i;
        EXPECT_EQ((menu.items[i] & menu_bits::kCounted) != 0, open) << i;
    }
    menu.cursor = 9;
    for (std::size_t want : {10u, 11u, 12u, 12u}) {
        menu.move_right();
        EXPECT_EQ(menu.cursor, want);
    }
    EXPECT_FALSE(menu.has_selectable_after());
    menu.move_left();
    EXPECT_EQ(menu.cursor, 11u);
    EXPECT_TRUE(menu.has_selectable_after());

    // Progress rule: entry 0 always open, entry k open exactly when progress >= k.
    const std::pair<std::int64_t, std::size_t> cases[] = {{-1, 1}, {0, 1}, {1, 2}, {9, 10}, {10, 10}, {12345, 10}};
    for (const auto& [progress, open_count] : cases) {
        menu.apply_progress(progress);
        std::size_t open = 0;
        for (std::size_t i = 9; i <= 18; ++i) open += Menu::selectable(menu.items[i]) ? 1 : 0;
        EXPECT_EQ(open, open_count) << "progress " << progress;
        EXPECT_TRUE(Menu::selectable(menu.items[9]));
    }
    // Other bits survive, and other items are untouched.
    EXPECT_EQ(Menu::label(menu.items[14]), 59u);
    EXPECT_TRUE(Menu::last_of_group(menu.items[18]));
    EXPECT_FALSE(Menu::selectable(menu.items[2]));

    // A short menu: entries that do not exist are skipped.
    Menu short_menu = fixture_menu();
    short_menu.items.resize(11);
    short_menu.apply_progress(5);
    EXPECT_EQ(short_menu.items.size(), 11u);
    EXPECT_TRUE(Menu::selectable(short_menu.items[10]));
}

TEST(Menu, GroupBoundsCountTheCountedItems) {
    Menu menu = fixture_menu();
    menu.apply_progress(5);
    menu.cursor = 12;
    EXPECT_EQ(menu.menu_start(), 9u);
    EXPECT_EQ(menu.menu_end(), 12u);
    menu.cursor = 9;
    EXPECT_EQ(menu.menu_start(), 9u);
    EXPECT_EQ(menu.menu_end(), 9u);
    // No counted items before the cursor in the top group: both bounds are the cursor.
    menu.cursor = 3;
    EXPECT_EQ(menu.menu_start(), 3u);
    EXPECT_EQ(menu.menu_end(), 3u);

    // A counted item before the cursor that cannot be selected: the left move of the bounds
    // lands on it, the ordinary right move walks past it.
    Menu odd = Menu::from_chunk(a::write_menu({{.label = 1, .first = true},
                                               {.label = 2, .counted = true, .selectable = false},
                                               {.label = 3},
                                               {.label = 4, .last = true}}));
    odd.cursor = 3;
    EXPECT_EQ(odd.menu_start(), 1u);
    EXPECT_EQ(odd.menu_end(), 2u);
}

TEST(Menu, BackStack) {
    Menu menu = fixture_menu();
    menu.back();  // empty: nothing
    EXPECT_EQ(menu.cursor, 0u);
    menu.cursor = 1;
    menu.open(5);
    EXPECT_EQ(menu.cursor, 5u);
    menu.open(5);  // opening the cursor itself remembers nothing
    EXPECT_EQ(menu.back_stack, (std::vector<std::size_t>{1}));
    menu.open(9);
    EXPECT_EQ(menu.back_stack, (std::vector<std::size_t>{1, 5}));
    menu.back();
    EXPECT_EQ(menu.cursor, 5u);
    menu.back();
    EXPECT_EQ(menu.cursor, 1u);
    menu.back();
    EXPECT_EQ(menu.cursor, 1u);
}
