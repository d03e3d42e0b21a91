// Message boxes on Linux: SDL's, which it can show before (or without) its video subsystem.
#include <SDL.h>

#include "platform/desktop.hpp"

namespace stormrend_oathfall_pc {

MessageBoxAnswer show_message_box(const MessageBoxText& box) {
    SDL_MessageBoxButtonData buttons[2] = {};
    int count = 1;
    if (box.choice) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, box.choice->first.c_str()};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, box.choice->second.c_str()};
        count = 2;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    }
    const SDL_MessageBoxData data{
        static_cast<Uint32>((box.error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION) |
                            SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT),
        nullptr,
        box.title.c_str(),
        box.text.c_str(),
        count,
        buttons,
        nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return MessageBoxAnswer::NotShown;
    // Closing the box by its frame answers -1: the player did not accept.
    return pressed == 1 ? MessageBoxAnswer::Accepted : MessageBoxAnswer::Declined;
}

}  // namespace stormrend_oathfall_pc
