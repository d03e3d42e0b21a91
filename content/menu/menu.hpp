// The main menu as the shell reads it from chunk 1028: a list of items in groups.
#pragma once

#include <cstdint>
#include <vector>

namespace stormrend_oathfall_pc::demo {

// Menu actions.
enum class MenuAction : std::uint8_t {
    kOpen = 0,
    kSoundToggle = 1,
    kHelp = 3,
    kAbout = 4,
    kLevel = 5,
    kArena = 6,
    kQuit = 8,
    kNothing = 9,
    kClearSave = 11,
    kLanguage = 12,
};

struct MenuEntry {
    int label = 0;          // string index (23: the next language's name)
    int target = 0;         // item an open action goes to
    bool first = false;     // first item of its group
    bool last = false;      // last item of its group
    bool selectable = false;
    bool counted = false;   // counted by the group bounds (places the left arrow)
    MenuAction action = MenuAction::kNothing;
};

// Item indices the shell gives meaning to.
inline constexpr int kMenuLevelFirst = 9;   // the level list, items 9 to 18
inline constexpr int kMenuLevelCount = 10;
inline constexpr int kMenuOptionsFirst = 19;  // a hidden header, then the three options

// The demo menu: main group (start, arena, options, help, about, quit), the level list,
// and the options group (sound, language, clear save).
std::vector<MenuEntry> demo_menu();

}  // namespace stormrend_oathfall_pc::demo
