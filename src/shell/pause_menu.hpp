// The pause menu over a running level: four items browsed with up and down, two of them asking
// to be confirmed. The menu only keeps its own place; what a chosen item does is the shell's.
#pragma once

#include <cstdint>

namespace stormrend_oathfall_pc {

enum class PauseItem : std::uint8_t { Exit = 1, MainMenu = 2, Help = 3, Sound = 4 };

// What the shell is asked to do after a key in the menu.
enum class PauseAction : std::uint8_t { None, ExitGame, MainMenu, Help, ToggleSound };

struct PauseMenu {
    bool open = false;
    bool confirming = false;
    PauseItem item = PauseItem::Exit;

    // Opens the menu at its first item.
    void show();
    void close() { open = confirming = false; }
    // One menu key code (up, down, select, attack and exit do something).
    PauseAction key(std::uint8_t menu_key);
};

}  // namespace stormrend_oathfall_pc
