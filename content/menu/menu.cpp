#include "menu/menu.hpp"

#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// How the arrows come out: the menu draws the left arrow when the group bounds, counted over
// the items with the counted bit, end before the cursor. Counting only a group's first item
// makes that true from the group's third item on; a hidden header as the first item (counted,
// never selectable, skipped by the cursor) makes it true for every item but the first one
// that can be chosen. The level list is counted by the shell's progress rule instead.
std::vector<MenuEntry> demo_menu() {
    std::vector<MenuEntry> items(kMenuOptionsFirst + 4);
    auto item = [](int label, MenuAction action, int target = 0) {
        MenuEntry e;
        e.label = label;
        e.action = action;
        e.target = target;
        e.selectable = true;
        return e;
    };
    // Main group. "Start" goes straight into the first level until a level has been chosen
    // from the list; after that it opens the list. The cursor starts on it.
    items[0] = item(kLabelStart, MenuAction::kOpen, kMenuLevelFirst);
    items[1] = item(kLabelArena, MenuAction::kArena);
    items[2] = item(kLabelOptions, MenuAction::kOpen, kMenuOptionsFirst + 1);
    items[3] = item(kLabelHelp, MenuAction::kHelp);
    items[4] = item(kLabelAbout, MenuAction::kAbout);
    items[5] = item(kLabelQuit, MenuAction::kQuit);
    items[0].first = true;
    items[0].counted = true;
    items[5].last = true;
    // Items 6 to 8 are spare slots outside every group: never reachable.
    // The level list; the shell unlocks entries by progress (only the first is open at start).
    for (int k = 0; k < kMenuLevelCount; ++k) {
        auto& e = items[static_cast<std::size_t>(kMenuLevelFirst + k)];
        e = item(kLevelNameFirst + k, MenuAction::kLevel);
        e.selectable = e.counted = k == 0;
    }
    items[kMenuLevelFirst].first = true;
    items[kMenuLevelFirst + kMenuLevelCount - 1].last = true;
    // Options, behind their hidden header.
    auto& header = items[kMenuOptionsFirst];
    header.label = kLabelOptions;
    header.first = true;
    header.counted = true;
    items[kMenuOptionsFirst + 1] = item(kLabelSound, MenuAction::kSoundToggle);
    items[kMenuOptionsFirst + 2] = item(kLabelNextLanguage, MenuAction::kLanguage);
    items[kMenuOptionsFirst + 3] = item(kLabelClearSave, MenuAction::kClearSave);
    items[kMenuOptionsFirst + 3].last = true;
    return items;
}

}  // namespace stormrend_oathfall_pc::demo
