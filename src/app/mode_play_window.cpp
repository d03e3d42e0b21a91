// "--play-window": the game in a desktop window.
#include <iostream>

#include "app/modes.hpp"
#include "shell/play_window.hpp"

namespace stormrend_oathfall_pc {

int run_play_window_mode(const CommandLine& cl) {
    const std::uint32_t scale = cl.unsigned_or(3, 3);
    std::optional<std::filesystem::path> save_dir;
    if (const auto given = cl.at(4)) save_dir = std::filesystem::path(std::string(*given));
    const int status = play_window::run(cl.dir(), scale, save_dir, [] { return create_event_loop(); }, std::cerr);
    std::cout.flush();
    return status;
}

}  // namespace stormrend_oathfall_pc
