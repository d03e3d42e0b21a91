// The game shell: boot, language choice, sound prompt, main menu, help pages and the states
// around a level, driven by menu keys and 40 ms ticks and drawn into a framebuffer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/font.hpp"
#include "assets/resource_ids.hpp"
#include "assets/resources.hpp"
#include "music/audio.hpp"
#include "raster/midp.hpp"
#include "shell/level_history.hpp"
#include "shell/menu.hpp"
#include "shell/menu_keys.hpp"
#include "shell/pause_menu.hpp"
#include "shell/quick_save.hpp"
#include "shell/save.hpp"
#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

enum class State : std::uint8_t {
    Boot = 0,
    LanguageSelect = 1,
    AudioPrompt = 2,
    MainMenu = 3,
    Playing = 4,
    Exited = 5,
    HelpAbout = 6,
    LevelComplete = 7,
    Dead = 8,
};
std::string_view state_name(State state);

// Sound setting values.
inline constexpr std::uint8_t kSoundOff = 0;
inline constexpr std::uint8_t kSoundOn = 1;
inline constexpr std::uint8_t kSoundNotAsked = 2;

// The string index of each language's name, by language index.
inline constexpr std::array<std::uint32_t, 6> kLanguageNameStrings = {23, 24, 21, 20, 22, 19};

// A full transition runs the counters from 0 to this value (30 ticks at 1400 a tick).
inline constexpr std::int32_t kTransitionFull = 40960;
// The extra wait after a transition, in milliseconds.
inline constexpr std::int32_t kTransitionDelayMs = 375;
// How long a notice stays on screen, in milliseconds of ticks.
inline constexpr std::int32_t kNoticeMs = 2000;
// The quick save's file in the save directory.
inline constexpr std::string_view kQuickSaveFile = "quicksave.txt";
// The help page's lines lie this far apart; up and down scroll it by one line.
inline constexpr std::int32_t kHelpLineStep = 12;

// The text that stands in for every "%" of the about page.
inline constexpr std::string_view kVersionText = "1.4.8";

// What a quick save or a quick load did: done or not, and what standard error should be told
// (empty: nothing). The player sees a notice either way.
struct QuickSaveResult {
    bool done = false;
    std::string report;
};

struct DialogLine {
    std::string text;
    bool operator==(const DialogLine&) const = default;
};

class Game {
public:
    // The registry over the pack directory, every field at its start value. Music goes to the
    // device the factory opens.
    explicit Game(std::filesystem::path directory, MidiOutFactory open_device = open_system_midi_out);

    void set_save_dir(std::filesystem::path path) { save_dir = std::move(path); }

    // Loads strings, fonts, art, saves and the menu; ends in LanguageSelect. The first failed
    // load ends boot with its error.
    [[nodiscard]] Result<void> boot();
    // The progress record and the sound setting the shell starts from, as boot reads them from
    // the save directory (a recording's header hands them to a replay).
    void adopt_records(const SaveData& records, std::uint8_t sound);
    // One menu key code (0..6); anything else is ignored.
    void update(std::uint8_t key);
    // Advances the transition counters and delays by `ms` milliseconds.
    void tick(std::int32_t ms);
    // Draws the current state; changes nothing.
    void draw(Framebuffer& fb) const;

    void start_menu_music();
    void build_audio_dialog();

    // Sets the pending level and its arena flag, starts it and enters Playing.
    void start_level(std::uint32_t id, bool arena);
    // Loads pending_level, hands it the strings and the saved progress. A level that does not
    // load leaves gameplay absent (the placeholder screen) and its error waiting in
    // take_load_report.
    void enter_playing();
    // One step of the running level with the given input; only in Playing with a running level
    // and the pause menu closed. A level that ends or is lost in it moves the shell on.
    void step_level(const LevelInput& input);
    // A menu key while the pause menu is open.
    void handle_menu_input(std::uint8_t key);
    // Copies the running level's upgrades, orbs and the upgrade it took into the save.
    void sync_save_from_gameplay();
    // The pause menu is over the running level (the window then sends the arrows here).
    bool pause_menu_open() const;
    // A running level takes the player's moves: it is played, the pause menu is closed and
    // nothing in the level holds it still.
    bool level_takes_moves() const;
    // The line the pause menu shows: its item, or the question before leaving.
    std::string pause_menu_text() const;
    // The main menu takes keys: its transition is over.
    bool main_menu_takes_keys() const;
    // Music on or off as the sound items switch it (in the main menu its song starts again),
    // remembered in the settings. Nothing while the sound prompt has not been answered.
    void toggle_music();
    // Opens the pause menu over a level that takes the player's moves, as the exit key does;
    // true when it opened.
    bool pause_for_lost_focus();
    // The last failed level load, once: "level <id> failed to load: <step>: <message>".
    std::optional<std::string> take_load_report();
    // Saves what the running level has earned before the program ends (the window closes with
    // a level running, on its complete screen or after help opened from it).
    void save_before_close();

    // Takes the running level back by up to `steps` of the states kept before its last 40 ms
    // steps, never past its start, a death or a quick load. False when it did not move: nothing
    // is kept, or no level is being played (the pause menu holds it).
    bool rewind(std::size_t steps);
    // Writes the running level to the quick save in the save directory, crash-safe; the
    // progress records are not touched.
    QuickSaveResult quick_save();
    // Plays the level of the quick save from its start to where it was saved and makes it the
    // running level (in play, on the death screen or in the main menu). A quick save from other
    // packs, another version, or a damaged one changes nothing.
    QuickSaveResult quick_load();
    // The same with the quick save's text at hand (`where` names it in reports): what a
    // recording of a quick load plays back.
    QuickSaveResult quick_load_text(std::string_view text, const std::string& where);
    // What quick_load reads: the quick save's text from the save directory (the window hands it to
    // quick_load_text through the session, which records it). Refused: the notice is shown.
    std::expected<std::string, QuickSaveResult> read_quick_save_text();
    // A short message over whatever is shown, for `ms` milliseconds of ticks; empty when none.
    void show_notice(std::string text, std::int32_t ms = kNoticeMs);
    const std::string& notice() const { return notice_; }
    // The inputs and the kept states of the running level.
    const LevelHistory& level_history() const { return history_; }

    void persist_save();
    void persist_settings();
    void clear_save_file();

    // The string at `index` of the current table, empty beyond its end.
    const std::string& string_at(std::size_t index) const;
    // The main menu's current label: the item's string, the next language's name for label 23,
    // and " on"/" off" after the sound item.
    std::string menu_label() const;
    // Help text split at line breaks and wrapped at spaces to lines narrower than 237 pixels.
    std::vector<std::string> help_lines() const;

    Audio audio;
    // Mutable: its caches fill while frames are drawn.
    mutable Resources resources;
    std::vector<std::string> strings;
    std::uint32_t language = 0;
    std::optional<std::filesystem::path> save_dir;
    // Told, one line each, when the progress or the settings cannot be saved (play goes on);
    // not owned. Without one a failed save is not told.
    std::ostream* save_warnings = nullptr;
    std::optional<Font> font, value_font, title_font;
    std::optional<SpriteSet> title_art, arrow_art;
    std::int32_t line_height = 0;
    std::int32_t arrow_gap = 0;
    std::optional<Menu> menu;
    std::vector<DialogLine> dialog;
    std::string help_page, help_text;
    std::int32_t help_scroll = 0;
    std::optional<std::uint32_t> pending_level;
    bool arena_start = false;
    SaveData save;
    std::int64_t progress = 0;
    std::int32_t chosen_level = 0;
    std::optional<Gameplay> gameplay;
    // Told what happens in every level this shell starts; not owned.
    GameplayObserver* level_observer = nullptr;
    // Where each level this shell starts takes its generator's seed: level_seed() when empty.
    std::function<std::uint32_t()> seed_source;
    bool level_done = false;
    std::uint32_t next_level = 0;
    std::int32_t kills = 0;
    std::int32_t trans_level_a = 0, trans_level_b = 0, trans_target_a = 0, trans_target_b = 0;
    std::int32_t trans_delay = 0;
    bool prompt_answered = false, help_pending = false, new_record = false;
    bool exit_requested = false;
    PauseMenu pause;
    std::uint8_t sound_setting = kSoundNotAsked;
    std::uint8_t boot_step = 0;
    State state = State::Boot;

private:
    void update_main_menu(std::uint8_t key);
    void menu_select();
    void go_to_main_menu();
    void leave_help();

    // The running level.
    void record_level_complete();
    void record_completed_level();
    void record_death();
    void update_playing(std::uint8_t key);
    void update_level_complete(std::uint8_t key);
    void update_dead(std::uint8_t key);
    void pause_select(PauseAction action);
    void toggle_sound_from_pause();
    void save_progress_from_level();
    // Every input a running level is given passes here, to be kept for rewinds and quick saves.
    void feed_level(const LevelInput& input);
    // The saved progress a level starts with.
    CarriedProgress carried_progress(std::uint32_t level_number) const;
    [[nodiscard]] Result<std::uint64_t> packs_digest();
    std::filesystem::path quick_save_path() const { return *save_dir / kQuickSaveFile; }
    // A quick save can be loaded over a level in play, its death screen or the main menu.
    bool quick_load_here() const {
        return state == State::Playing || state == State::Dead || state == State::MainMenu;
    }
    void draw_notice(const Graphics& g, Framebuffer& fb) const;
    void build_help_text();
    void set_sound(std::uint8_t setting);
    bool load_language(std::uint32_t index);

    std::optional<std::string> load_report_;
    // The resource id of the string table in `strings`.
    std::uint32_t strings_id_ = ids::kLanguageTables[0];
    LevelStart level_start_;
    LevelHistory history_;
    // The digest of the packs, worked out at the first quick save or load.
    std::optional<std::uint64_t> packs_digest_;
    std::string notice_;
    std::int32_t notice_ms_ = 0;
    // What the menu keys hold in a level (the window holds its own keys and builds its input).
    std::int32_t held_dir_ = 0;
    bool held_down_ = false;

    void draw_language_select(const Graphics& g, Framebuffer& fb) const;
    void draw_main_menu(const Graphics& g, Framebuffer& fb) const;
    void draw_help(const Graphics& g, Framebuffer& fb) const;
    void draw_placeholder(const Graphics& g, Framebuffer& fb) const;
    void draw_pause_menu(const Graphics& g, Framebuffer& fb) const;
    void draw_level_complete(const Graphics& g, Framebuffer& fb) const;
    void draw_dead(const Graphics& g, Framebuffer& fb) const;
    void draw_soft_keys(const Graphics& g, Framebuffer& fb) const;
    void draw_text(const Graphics& g, Framebuffer& fb, const Font& f, std::string_view text, std::int32_t x,
                   std::int32_t y) const;
};

}  // namespace stormrend_oathfall_pc
