#include "shell/pause_menu.hpp"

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

}  // namespace stormrend_oathfall_pc
