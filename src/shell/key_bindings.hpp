// What the player can change in the settings file: which keys do what in the window, and the
// output filter. The names here are the ones the file uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster/output.hpp"
#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

// What a key does in the window.
enum class GameKey : std::uint8_t {
    Up,          // jump in a level, up in menus
    Down,        // block/climb down in a level, down in menus
    Left,
    Right,
    Attack,      // attack in a level, select elsewhere
    Select,      // select everywhere (weapon change in a level)
    Back,        // back in menus, the pause menu in a level
    Fullscreen,
    Screenshot,
    Filter,      // the output filter's next choice
    Mute,        // music on or off
    Rewind,      // held: the running level goes back in time
    QuickSave,   // the running level to the quick save
    QuickLoad,   // the quick save's level back
    Capture,     // the session so far written as a recording
    ReplayPause, // watching a recording: pause or play on
    ReplayStep,  // watching a recording: one tick on, paused
    ReplayFast,  // watching a recording: four ticks a tick, or back to one
    Count
};
inline constexpr std::size_t kGameKeyCount = static_cast<std::size_t>(GameKey::Count);

std::string_view game_key_name(GameKey key);
std::optional<GameKey> game_key_from_name(std::string_view name);  // case-insensitive

// "Left", "Space", "F12", "X", "5", "Keypad5", ...; names are compared without regard to case.
std::string_view key_name(Key key);
std::optional<Key> key_from_name(std::string_view name);

struct KeyBindings {
    // The physical keys of each game key; a key that appears under several game keys does the
    // first of them in the order of GameKey.
    std::array<std::vector<Key>, kGameKeyCount> keys;

    // Arrows, Space, Enter, Escape and F11 as they always were; F12 screenshot, F10 filter, M mute,
    // Backspace rewind, F5 quick save, F9 quick load, F8 capture; while a recording is watched,
    // P pauses, Period steps and F plays it at four times the speed.
    static KeyBindings defaults();
    std::optional<GameKey> game_key_of(Key key) const;
    const std::vector<Key>& of(GameKey key) const { return keys[static_cast<std::size_t>(key)]; }
};

// The output filter's names in the settings file (OutputFilter: raster/output.hpp).
std::string_view filter_name(OutputFilter filter);
std::optional<OutputFilter> filter_from_name(std::string_view name);  // case-insensitive
// The choice F10 moves to.
OutputFilter next_filter(OutputFilter filter);

// The game's languages by language index (the order of its string tables), as the settings
// file names them.
inline constexpr std::array<std::string_view, 6> kLanguageCodes = {"en", "fr", "de", "es", "it", "pt"};
std::optional<std::uint32_t> language_from_code(std::string_view code);  // case-insensitive

// Everything the settings file holds.
struct PlayerSettings {
    KeyBindings bindings = KeyBindings::defaults();
    OutputFilter filter = OutputFilter::Auto;
    // The language last chosen in the game ([game] language): the program's own messages use it
    // before the game's string tables are loaded.
    std::optional<std::uint32_t> language;

    // One "name = value" line of a section. Nothing when it was taken; otherwise what is wrong
    // with it, and the setting keeps its default.
    std::optional<std::string> apply(std::string_view section, std::string_view name, std::string_view value);
    // Keys bound to more than one game key: one line each, saying which one they do.
    std::vector<std::string> conflicts() const;
};

// The settings file as first written: every setting at its default, with comments that list
// the names a key can have.
std::string default_settings_text();
// `text` with `name` of `section` set to `value`: the line that sets it is rewritten in place
// (its comments and every other line are kept); a missing line is added at the end of its
// section, a missing section at the end.
std::string with_setting(std::string_view text, std::string_view section, std::string_view name,
                         std::string_view value);

}  // namespace stormrend_oathfall_pc
