// The pause menu over a running level: four items browsed with up and down, two of them asking
// to be confirmed. The menu only keeps its own place; what a chosen item does is the shell's.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/font.hpp"
#include "raster/midp.hpp"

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

// The menu's line: the item, or the question the chosen item asks.
std::string_view pause_menu_line(const PauseMenu& menu, bool sound_off);
// The menu over the level: the level's name at y 140 and its line at y 170, centred with the
// main font.
void draw_pause_menu(const Graphics& g, Framebuffer& fb, const Font& font, const PauseMenu& menu,
                     std::string_view level_name, bool sound_off);

}  // namespace stormrend_oathfall_pc
