/*
 * Keeps the place in a one-line pause menu and draws it. A key code goes into key(), which moves
 * through the fields open, confirming and item and hands back an action for the caller to carry
 * out. The text is worked out afresh from those fields at every draw. A closed menu answers every
 * key with None, but the drawing does not look at open, so the caller decides when to draw.
 */
#include "shell/pause_menu.hpp"

#include <string_view>

#include "shell/menu_keys.hpp"

namespace stormrend_oathfall_pc {

void PauseMenu::show() {
    open = true;
    confirming = false;
    item = PauseItem::Exit;
}

PauseAction PauseMenu::key(std::uint8_t menu_key) {
    if (!open) return PauseAction::None;
    const auto number = static_cast<std::uint8_t>(item);
    switch (menu_key) {
        // Up climbs the list towards "Sound", down back towards "Exit"; neither while asking.
        case menu_key::kUp:
            // Items are numbered 1 to 4, so the end test keeps the cast on a real item: up from
            // Help (3) gives Sound (4), and Sound stays.
            if (!confirming && item != PauseItem::Sound) item = static_cast<PauseItem>(number + 1);
            return PauseAction::None;
        case menu_key::kDown:
            if (!confirming && item != PauseItem::Exit) item = static_cast<PauseItem>(number - 1);
            return PauseAction::None;
        case menu_key::kSelect:
        case menu_key::kAttack:
            switch (item) {
                case PauseItem::Exit:
                case PauseItem::MainMenu:
                    if (!confirming) {
                        confirming = true;
                        return PauseAction::None;
                    }
                    // The second press answers the question; the menu itself stays open, unlike
                    // for Help.
                    confirming = false;
                    return item == PauseItem::Exit ? PauseAction::ExitGame : PauseAction::MainMenu;
                case PauseItem::Help:
                    close();
                    return PauseAction::Help;
                case PauseItem::Sound:
                    return PauseAction::ToggleSound;
            }
            return PauseAction::None;
        case menu_key::kExit:
            // Exit goes back one step at a time: out of the question with the item kept, then out
            // of the menu.
            if (confirming) {
                confirming = false;
            } else {
                close();
            }
            return PauseAction::None;
        default:
            return PauseAction::None;
    }
}

std::string_view pause_menu_line(const PauseMenu& menu, bool sound_off) {
    if (menu.confirming) return menu.item == PauseItem::Exit ? "Are you sure?" : "Return to main menu?";
    switch (menu.item) {
        case PauseItem::Exit: return "Exit";
        case PauseItem::MainMenu: return "Main menu";
        case PauseItem::Help: return "Help";
        case PauseItem::Sound: return sound_off ? "Sound off" : "Sound on";
    }
    return {};
}

void draw_pause_menu(const Graphics& g, Framebuffer& fb, const Font& font, const PauseMenu& menu,
                     std::string_view level_name, bool sound_off) {
    constexpr std::int32_t kAnchor = kAnchorHCenter | kAnchorTop;
    font.draw(g, fb, level_name, 120, 140, kAnchor);
    font.draw(g, fb, pause_menu_line(menu, sound_off), 120, 170, kAnchor);
}

}  // namespace stormrend_oathfall_pc
