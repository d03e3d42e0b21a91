// Starting as a desktop game: where the packs are found without a command line, where the
// player's files go (beside the executable in portable mode), and the play window with its
// failures shown in a message box as well as on standard error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/key_bindings.hpp"

namespace stormrend_oathfall_pc {

// A file of this name beside the executable keeps saves, settings and screenshots beside it.
inline constexpr std::string_view kPortableMarker = "portable.txt";
inline constexpr std::string_view kPackFolderName = "packs";

struct DesktopPlaces {
    std::optional<std::filesystem::path> exe_folder;  // nothing when the system does not say
    bool portable = false;
    // The user data folder: its packs/ is searched and the demo packs are written there. In
    // portable mode, the executable's folder.
    std::optional<std::filesystem::path> data_folder;
    // Where a start without arguments keeps the saves: the user data folder, or saves/ beside
    // the executable in portable mode.
    std::optional<std::filesystem::path> save_folder;
    // The settings file: in the configuration folder, or beside the executable in portable mode.
    std::optional<std::filesystem::path> settings_file;
    // Screenshots/ beside the executable in portable mode; otherwise nothing (the pictures folder).
    std::optional<std::filesystem::path> screenshot_folder;
};

// The places for an executable in `exe_folder`, from the environment and the portable marker.
DesktopPlaces desktop_places(const std::optional<std::filesystem::path>& exe_folder);
// The places of the running executable.
DesktopPlaces desktop_places();

// The folders a start without arguments looks in for packs, in order: packs/ beside the
// executable, then packs/ in the user data folder.
std::vector<std::filesystem::path> pack_search_folders(const DesktopPlaces& places);
// A folder that holds at least one pack file (a file whose name begins with "RP").
bool holds_packs(const std::filesystem::path& folder);

// The settings file read (its faults reported on standard error), and where it is.
struct LoadedSettings {
    PlayerSettings settings;
    std::optional<std::filesystem::path> file;
};
LoadedSettings load_player_settings(const DesktopPlaces& places);

// The play window on `packs`: the player's keys, filter and language from `settings`, the
// screenshots where `places` puts them, the session recorded into `record_file` when given. A failure is shown in a message box too, in the player's
// language when it is known. Returns the exit status.
int open_play_window(const std::filesystem::path& packs, std::uint32_t scale,
                     const std::optional<std::filesystem::path>& save_dir, const DesktopPlaces& places,
                     LoadedSettings settings, std::optional<std::filesystem::path> record_file = std::nullopt,
                     std::optional<std::filesystem::path> replay_file = std::nullopt, bool force = false);

// The start without arguments: the packs found (or, after asking, the demo packs written into
// the user data folder) in the play window at the default scale, with the saves in the user data
// folder. Exit status 2 when no packs are found and none are written.
int run_desktop_start();

}  // namespace stormrend_oathfall_pc
