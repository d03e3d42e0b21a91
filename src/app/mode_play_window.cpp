// "--play-window": the game in a desktop window, with the player's settings file.
#include "app/desktop_start.hpp"
#include "app/modes.hpp"

namespace stormrend_oathfall_pc {

// Turns the command line into the arguments of the play window, with a scale of 3 when none is
// given and the save, record and replay paths left unset unless named, and returns the window's
// exit status.
int run_play_window_mode(const CommandLine& cl) {
    const std::uint32_t scale = cl.unsigned_or(3, 3);
    std::optional<std::filesystem::path> save_dir;
    if (const auto given = cl.at(4)) save_dir = std::filesystem::path(std::string(*given));
    const DesktopPlaces places = desktop_places();
    std::optional<std::filesystem::path> record, replay;
    if (cl.record) record = std::filesystem::path(*cl.record);
    if (cl.replay) replay = std::filesystem::path(*cl.replay);
    return open_play_window(cl.dir(), scale, save_dir, places, load_player_settings(places), record, replay,
                            cl.force);
}

}  // namespace stormrend_oathfall_pc
