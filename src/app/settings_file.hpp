// The player's settings file (INI) in the user's configuration folder, and the folders the
// window writes into.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "shell/key_bindings.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::string_view kSettingsFileName = "settings.ini";
inline constexpr std::string_view kAppFolderName = "stormrend-oathfall-pc";

// $XDG_CONFIG_HOME (or ~/.config) on Linux, %APPDATA% on Windows, with the program's folder
// added. Nothing when neither the variable nor a home folder is known.
std::optional<std::filesystem::path> config_folder();
// The user data folder, where the packs the program finds by itself, the saves and the demo packs
// live: $XDG_DATA_HOME (or ~/.local/share) on Linux, %APPDATA% on Windows, with the program's
// folder added. Nothing when neither the variable nor a home folder is known.
std::optional<std::filesystem::path> data_folder();
// The user's pictures folder when it exists: $XDG_PICTURES_DIR, else the one user-dirs.dirs in
// the configuration folder names; %USERPROFILE%\Pictures on Windows.
std::optional<std::filesystem::path> pictures_folder();

// Called for each "name = value" of the text with its section (continuation lines call again
// with the same name).
using IniEntry = std::function<void(std::string_view section, std::string_view name, std::string_view value)>;
// Reads INI text; returns the number of the first line that is not a comment, a section or a
// "name = value" line, 0 when there is none. The distribution's inih library where the build
// has it, else parse_ini_text_builtin.
int parse_ini_text(std::string_view text, const IniEntry& entry);
// The same reading done here, line by line, for builds without the library (Windows).
int parse_ini_text_builtin(std::string_view text, const IniEntry& entry);

// Reads the settings file, writing the commented default first when there is none. Broken
// lines are reported on `err`, one line each, and those settings keep their defaults; a file
// that cannot be read or written is reported once and the defaults are used.
PlayerSettings load_settings(const std::filesystem::path& file, std::ostream& err);
// Sets the filter line of the file, keeping everything else as the player wrote it.
void remember_filter(const std::filesystem::path& file, OutputFilter filter, std::ostream& err);
// Sets the language line of the file ([game] language) in the same way.
void remember_language(const std::filesystem::path& file, std::uint32_t language, std::ostream& err);

}  // namespace stormrend_oathfall_pc
