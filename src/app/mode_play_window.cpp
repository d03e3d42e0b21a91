// "--play-window": the game in a desktop window, with the player's settings file.
#include <iostream>

#include "app/desktop_start.hpp"
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

int run_play_window_mode(const CommandLine& cl) {
    const std::uint32_t scale = cl.unsigned_or(3, 3);
    std::optional<std::filesystem::path> save_dir;
    if (const auto given = cl.at(4)) save_dir = std::filesystem::path(std::string(*given));
    if (cl.replay) {
        std::cerr << "watching a recording in the window is not built yet; \"--replay FILE\" without "
                     "\"--play-window\" replays it headless\n";
        return kExitUsage;
    }
    const DesktopPlaces places = desktop_places();
    std::optional<std::filesystem::path> record;
    if (cl.record) record = std::filesystem::path(*cl.record);
    return open_play_window(cl.dir(), scale, save_dir, places, load_player_settings(places), record);
}

}  // namespace stormrend_oathfall_pc
