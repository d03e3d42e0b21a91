// "--play-window": the game in a desktop window, with the player's settings file.
#include <iostream>

#include "app/modes.hpp"
#include "app/settings_file.hpp"
#include "shell/play_window.hpp"

namespace stormrend_oathfall_pc {

int run_play_window_mode(const CommandLine& cl) {
    const std::uint32_t scale = cl.unsigned_or(3, 3);
    std::optional<std::filesystem::path> save_dir;
    if (const auto given = cl.at(4)) save_dir = std::filesystem::path(std::string(*given));

    PlayOptions options;
    if (const auto folder = config_folder()) {
        const auto file = *folder / kSettingsFileName;
        PlayerSettings settings = load_settings(file, std::cerr);
        options.bindings = std::move(settings.bindings);
        options.filter = settings.filter;
        options.remember_filter = [file](OutputFilter filter) { remember_filter(file, filter, std::cerr); };
    } else {
        std::cerr << "settings: no configuration folder is known (HOME is not set); the default keys are used\n";
    }
    // The pictures folder, else the save folder's screenshots/, else screenshots/ here.
    if (auto pictures = pictures_folder()) {
        options.screenshot_folder = std::move(pictures);
    } else {
        options.screenshot_folder = (save_dir ? *save_dir : std::filesystem::path(".")) / "screenshots";
    }
    options.out = &std::cout;

    const int status =
        play_window::run(cl.dir(), scale, save_dir, [] { return create_event_loop(); }, std::cerr, std::move(options));
    std::cout.flush();
    return status;
}

}  // namespace stormrend_oathfall_pc
