#include "menu/menu.hpp"

#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

std::vector<MenuEntry> demo_menu() {
    std::vector<MenuEntry> items(kMenuOptionsFirst + 3);
    auto item = [](int label, MenuAction action, int target = 0) {
        MenuEntry e;
        e.label = label;
        e.action = action;
        e.target = target;
        e.selectable = true;
        return e;
    };
    // Main group. "Start" goes straight into the first level until a level has been chosen
    // from the list; after that it opens the list.
    items[0] = item(kLabelStart, MenuAction::kOpen, kMenuLevelFirst);
    items[1] = item(kLabelArena, MenuAction::kArena);
    items[2] = item(kLabelOptions, MenuAction::kOpen, kMenuOptionsFirst);
    items[3] = item(kLabelHelp, MenuAction::kHelp);
    items[4] = item(kLabelAbout, MenuAction::kAbout);
    items[5] = item(kLabelQuit, MenuAction::kQuit);
    items[0].first = true;
    items[5].last = true;
    // Items 6 to 8 are spare slots outside every group: never reachable.
    for (int i = 6; i < kMenuLevelFirst; ++i) items[static_cast<std::size_t>(i)] = MenuEntry{};
    // The level list; the shell unlocks entries by progress (only the first is open at start).
    for (int k = 0; k < kMenuLevelCount; ++k) {
        auto& e = items[static_cast<std::size_t>(kMenuLevelFirst + k)];
        e = item(kLevelNameFirst + k, MenuAction::kLevel);
        e.selectable = k == 0;
    }
    items[kMenuLevelFirst].first = true;
    items[kMenuLevelFirst + kMenuLevelCount - 1].last = true;
    // Options.
    items[kMenuOptionsFirst] = item(kLabelSound, MenuAction::kSoundToggle);
    items[kMenuOptionsFirst + 1] = item(kLabelNextLanguage, MenuAction::kLanguage);
    items[kMenuOptionsFirst + 2] = item(kLabelClearSave, MenuAction::kClearSave);
    items[kMenuOptionsFirst].first = true;
    items[kMenuOptionsFirst + 2].last = true;
    return items;
}

}  // namespace stormrend_oathfall_pc::demo
