/*
 * Runs the shell as a state machine: boot loads resources and saved records, update turns a key
 * into a state change or a transition target, and tick moves the transition counters and finishes
 * the changes that wait for them. A key that starts a transition sets targets and a flag,
 * help_pending or prompt_answered, and the new state comes in a later tick. boot reaches
 * LanguageSelect only when its required loads succeed, while unreadable saves fall back to
 * defaults. The save record, progress and the menu's view of progress are separate copies, so code
 * that changes one has to bring the others along.
 */
#include "shell/game.hpp"

#include <algorithm>
#include <utility>

#include "shell/record_store.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Resources the boot loads only to make sure they are there.
constexpr std::uint32_t kBootChunk = ids::kSongTitles;
constexpr std::array<std::uint32_t, 4> kBootSpriteSets = {ids::kRune, ids::kDialogFrame, ids::kCorners, ids::kUpgradeArt};
constexpr std::array<std::uint32_t, 2> kMoreBootSpriteSets = {ids::kHud, ids::kMarks};

// Store names of the save directory.
const std::string kSaveStore = "2";
const std::string kSettingsStore = "-9";

// String indices the shell uses.
constexpr std::size_t kStrPromptQuestion = 44, kStrPromptKeys = 36;
constexpr std::size_t kStrHelp = 114, kStrAbout = 115, kStrHelpMore = 292;

// The sound prompt's width limit.
constexpr std::int32_t kPromptMaxWidth = 206;
constexpr std::int32_t kPromptNoGlyphWidth = 12;

// string_at returns this by reference for an index past the table; static storage keeps that
// reference valid after the call.
const std::string kEmpty;

// Stopping at the target instead of stepping over it lets tick test for arrival with ==.
std::int32_t move_toward(std::int32_t value, std::int32_t target, std::int32_t step) {
    if (value < target) return std::min(target, value + step);
    if (value > target) return std::max(target, value - step);
    return value;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3, then 0x80 | 0x29 gives A9.
std::string encode_utf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool is_space(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == '\f' || cp == '\v'; }

// Works on the half-open range [from, to); a range of nothing but spaces gives an empty string,
// which the sound prompt shows as a blank line.
std::string trimmed(const std::vector<std::uint32_t>& cps, std::size_t from, std::size_t to) {
    while (from < to && is_space(cps[from])) ++from;
    while (to > from && is_space(cps[to - 1])) --to;
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += encode_utf8(cps[i]);
    return out;
}

// The search resumes behind the inserted text, so a replacement that contains `what` is not
// expanded again. `what` must not be empty, since an empty pattern matches everywhere and the loop
// would not end.
std::string replace_all(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

// With no default case, a compiler can warn when a new State lacks a name; the "?" is left for
// values outside the enum.
std::string_view state_name(State state) {
    switch (state) {
        case State::Boot: return "Boot";
        case State::LanguageSelect: return "LanguageSelect";
        case State::AudioPrompt: return "AudioPrompt";
        case State::MainMenu: return "MainMenu";
        case State::Playing: return "Playing";
        case State::Exited: return "Exited";
        case State::HelpAbout: return "HelpAbout";
        case State::LevelComplete: return "LevelComplete";
        case State::Dead: return "Dead";
    }
    return "?";
}

Game::Game(std::filesystem::path directory, MidiOutFactory open_device)
    : audio(std::move(open_device)), resources(std::move(directory)) {}

// The reference points into the current table, so it must not be kept across a language change,
// which replaces the whole vector.
const std::string& Game::string_at(std::size_t index) const {
    return index < strings.size() ? strings[index] : kEmpty;
}

// ---------------------------------------------------------------------------------------------
// Boot

Result<void> Game::boot() {
    // The step number is set before its loads, so after a failed boot it still names the stage
    // that failed.
    boot_step = 1;
    auto table = resources.strings(ids::kLanguageTables[0]);
    if (!table) return pass_up(table);
    strings = std::move(*table);
    strings_id_ = ids::kLanguageTables[0];

    boot_step = 2;
    if (auto c = resources.chunk(kBootChunk); !c) return pass_up(c);
    for (const auto id : kBootSpriteSets) {
        if (auto s = resources.sprite_set(id); !s) return pass_up(s);
    }

    boot_step = 3;
    auto main_font = resources.sprite_set(ids::kBodyFont);
    if (!main_font) return pass_up(main_font);
    font = Font::from_sprite_set(std::move(*main_font));
    line_height = font->sprites.frames.empty() ? 0 : font->sprites.frames[0].aux_h;
    arrow_gap = 4 * font->advance('W');

    boot_step = 4;
    for (const auto id : kMoreBootSpriteSets) {
        if (auto s = resources.sprite_set(id); !s) return pass_up(s);
    }
    auto arrows = resources.sprite_set(ids::kArrows);
    if (!arrows) return pass_up(arrows);
    arrow_art = std::move(*arrows);
    auto title = resources.sprite_set(ids::kTitleArt);
    if (!title) return pass_up(title);
    title_art = std::move(*title);
    auto values = resources.sprite_set(ids::kValueFont);
    if (!values) return pass_up(values);
    value_font = Font::from_sprite_set(std::move(*values));
    auto titles = resources.sprite_set(ids::kTitleFont);
    if (!titles) return pass_up(titles);
    title_font = Font::from_sprite_set(std::move(*titles));

    boot_step = 5;
    // Saved records are optional: a missing directory, a store that cannot be read or bytes that
    // do not parse leave the current save in place, and boot goes on.
    SaveData loaded_save = save;
    std::uint8_t sound = kSoundOn;
    if (save_dir) {
        if (auto bytes = RecordStore::read_all(*save_dir, kSaveStore)) {
            if (auto loaded = SaveData::from_bytes(*bytes)) loaded_save = *loaded;
        }
        // Only the first byte counts and any nonzero value means on; absent or empty settings also
        // leave the sound on.
        if (auto settings = RecordStore::read_all(*save_dir, kSettingsStore); settings && !settings->empty()) {
            sound = (*settings)[0] != 0 ? kSoundOn : kSoundOff;
        }
    }

    boot_step = 6;
    auto menu_bytes = resources.chunk(ids::kMenu);
    if (!menu_bytes) return pass_up(menu_bytes);
    menu = Menu::from_chunk(*menu_bytes);
    // Has to follow the creation of the menu, because adopt_records skips apply_progress while
    // there is no menu.
    adopt_records(loaded_save, sound);
    chosen_level = 0;
    menu->cursor = 0;
    menu->back_stack.clear();

    boot_step = 7;
    state = State::LanguageSelect;
    return {};
}

void Game::adopt_records(const SaveData& records, std::uint8_t sound) {
    save = records;
    sound_setting = sound;
    audio.set_enabled(sound != kSoundOff);
    progress = save[save_index::kLevel];
    if (menu) menu->apply_progress(progress);
}

// The old table is replaced only after the new one has loaded, so a failure leaves the shell with
// usable text. An index past the language tables throws from at().
bool Game::load_language(std::uint32_t index) {
    auto table = resources.strings(ids::kLanguageTables.at(index));
    if (!table) return false;
    strings = std::move(*table);
    strings_id_ = ids::kLanguageTables.at(index);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Time

void Game::tick(std::int32_t ms) {
    if (notice_ms_ > 0) {
        notice_ms_ -= ms;
        if (notice_ms_ <= 0) notice_.clear();
    }
    // A 40 ms tick gives a step of 1400: 29 ticks reach 40600, and the 30th is cut from 42000 to
    // 40960.
    const std::int32_t step = 35 * ms;
    trans_level_a = move_toward(trans_level_a, trans_target_a, step);
    trans_level_b = move_toward(trans_level_b, trans_target_b, step);
    const bool settled = trans_level_a == trans_target_a && trans_level_b == trans_target_b;
    if (settled) {
        // The help page replaces the menu only once the counters are full, and its text is built
        // now from the string table then loaded.
        if (trans_target_a == kTransitionFull && help_pending && state == State::MainMenu) {
            help_pending = false;
            build_help_text();
            help_scroll = 0;
            state = State::HelpAbout;
        }
        // The delay starts to run in the same tick that settles the counters; 375 ms takes ten 40
        // ms ticks, the last one clamped to 0.
        if (trans_delay > 0) trans_delay = std::max(0, trans_delay - ms);
    }
    // An answer given with both counters at 0 fills them in the 30th 40 ms tick and ends the delay
    // in the 39th, where the main menu takes over.
    if (state == State::AudioPrompt && prompt_answered && settled && trans_target_a == kTransitionFull &&
        trans_delay == 0) {
        if (trans_target_b < 1) trans_delay = kTransitionDelayMs;
        // Sending the counters back to 0 is also what unlocks the main menu, which ignores keys
        // until both have arrived there.
        trans_target_a = 0;
        trans_target_b = 0;
        persist_save();
        state = State::MainMenu;
        prompt_answered = false;
    }
}

void Game::build_help_text() {
    if (help_page == "about") {
        help_text = replace_all(string_at(kStrAbout), "%", kVersionText);
    } else {
        help_text = string_at(kStrHelp) + "\n" + string_at(kStrHelpMore);
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

void Game::update(std::uint8_t key) {
    if (key > menu_key::kAttack) return;
    switch (state) {
        case State::LanguageSelect:
            if (key == menu_key::kUp) {
                if (language > 0) --language;
            } else if (key == menu_key::kDown) {
                if (language < ids::kLanguageTables.size() - 1) ++language;
            } else if (key == menu_key::kSelect) {
                // The language must be loaded before the dialog is built, because the dialog
                // copies and wraps strings from the current table.
                load_language(language);
                build_audio_dialog();
                state = State::AudioPrompt;
            } else if (key == menu_key::kExit) {
                state = State::Exited;
                exit_requested = true;
            }
            break;
        case State::AudioPrompt: {
            if (key == menu_key::kSelect) {
                sound_setting = kSoundOn;
                audio.set_enabled(true);
                start_menu_music();
            } else if (key == menu_key::kExit) {
                sound_setting = kSoundOff;
                audio.set_enabled(false);  // stops the music too
            } else {
                break;
            }
            // A second answer during the transition still switches the sound above, but must not
            // restart the transition or its delay.
            if (prompt_answered) break;
            prompt_answered = true;
            if (trans_target_a == kTransitionFull) {
                if (trans_level_a < 1 || trans_level_b < 1) trans_delay = kTransitionDelayMs;
                trans_target_a = trans_target_b = 0;
            } else {
                if (trans_level_a < kTransitionFull + 1 || trans_level_b < kTransitionFull + 1) {
                    trans_delay = kTransitionDelayMs;
                }
                trans_target_a = trans_target_b = kTransitionFull;
            }
            break;
        }
        case State::MainMenu:
            update_main_menu(key);
            break;
        case State::HelpAbout:
            if (key == menu_key::kUp) {
                if (help_scroll > 0) help_scroll -= kHelpLineStep;
            } else if (key == menu_key::kDown) {
                help_scroll += kHelpLineStep;
            } else if (key == menu_key::kExit) {
                leave_help();
            }
            break;
        case State::Playing: update_playing(key); break;
        case State::LevelComplete: update_level_complete(key); break;
        case State::Dead: update_dead(key); break;
        case State::Boot:
        case State::Exited:
            break;
    }
}

void Game::leave_help() {
    // Help opened from a level's pause menu leaves that level for the main menu: what it earned
    // is saved first.
    if (gameplay) save_progress_from_level();
    go_to_main_menu();
    help_scroll = 0;
    // Coming from full counters, the transition back starts with no new delay; one is set only if
    // a counter is already at 0.
    if (trans_level_a < 1 || trans_level_b < 1) trans_delay = kTransitionDelayMs;
    trans_target_a = trans_target_b = 0;
}

bool Game::main_menu_takes_keys() const {
    return state == State::MainMenu && trans_level_a == 0 && trans_level_b == 0 && menu.has_value();
}

void Game::update_main_menu(std::uint8_t key) {
    if (!main_menu_takes_keys()) return;
    switch (key) {
        case menu_key::kLeft: menu->move_left(); break;
        case menu_key::kRight: menu->move_right(); break;
        case menu_key::kExit: menu->back(); break;
        case menu_key::kSelect: menu_select(); break;
        default: break;
    }
}

void Game::menu_select() {
    const std::uint32_t item = menu->current();
    switch (static_cast<MenuAction>(Menu::action(item))) {
        case MenuAction::Open: {
            const std::size_t target = Menu::target(item);
            // Before any level was chosen from the list, Start goes straight into the first level
            // only on a first run; saved progress opens the list, or a restart could never reach
            // the levels already won.
            if (target == kMenuLevelListFirst && chosen_level == 0 && progress == 0) {
                start_level(ids::kLevelIds[0], false);
            } else {
                menu->open(target);
            }
            break;
        }
        case MenuAction::SoundToggle:
            // A setting not yet asked counts as on, so the first toggle switches it off.
            if (sound_setting == kSoundNotAsked) {
                set_sound(kSoundOff);
            } else if (sound_setting == kSoundOff) {
                // The sound has to be enabled first, as start_menu_music does nothing while audio
                // is disabled.
                set_sound(kSoundOn);
                start_menu_music();
            } else {
                set_sound(kSoundOff);
            }
            break;
        case MenuAction::Help:
        case MenuAction::About:
            help_page = Menu::action(item) == static_cast<std::uint32_t>(MenuAction::Help) ? "helpabout" : "about";
            // The menu stays the current state for now; tick opens the page when the counters are
            // full and clears this flag.
            help_pending = true;
            trans_delay = kTransitionDelayMs;
            trans_target_a = trans_target_b = kTransitionFull;
            break;
        case MenuAction::LevelEntry: {
            // The entry's place in its own list is the level index: a cursor of 12 in a list
            // starting at 10 gives 2, the third level. Signed arithmetic keeps a cursor before the
            // start negative, so the range check below catches it and the first level is started.
            const auto index = static_cast<std::int64_t>(menu->cursor) - static_cast<std::int64_t>(menu->menu_start());
            chosen_level = static_cast<std::int32_t>(index);
            const bool known = index >= 0 && index < static_cast<std::int64_t>(ids::kLevelIds.size());
            start_level(known ? ids::kLevelIds[static_cast<std::size_t>(index)] : ids::kLevelIds[0], false);
            break;
        }
        case MenuAction::Arena:
            start_level(ids::kArena, true);
            break;
        case MenuAction::Quit:
            persist_save();
            state = State::Exited;
            exit_requested = true;
            break;
        case MenuAction::ClearSave:
            // clear_save_file resets only the save record; progress, the chosen level and the menu
            // are reset here. With both numbers at 0, Start goes straight into the first level
            // again.
            clear_save_file();
            chosen_level = 0;
            progress = 0;
            menu->apply_progress(0);
            break;
        case MenuAction::Language:
            language = (language + 1) % ids::kLanguageTables.size();
            load_language(language);
            break;
        default:
            break;
    }
}

void Game::set_sound(std::uint8_t setting) {
    sound_setting = setting;
    audio.set_enabled(setting != kSoundOff);
}

// Music is optional: a song that does not load is passed over without an error.
void Game::start_menu_music() {
    if (!audio.enabled()) return;
    auto song = resources.chunk(ids::kMenuSong);
    if (!song) return;
    audio.play_midi(0, *song, true);
}

// Drops the running level with whatever it earned, so a caller that wants to keep that must save
// first. The history goes too, because its states belong to the dropped level.
void Game::go_to_main_menu() {
    gameplay.reset();
    history_.restart();
    pause.close();
    state = State::MainMenu;
    if (menu) menu->apply_progress(progress);
}

// ---------------------------------------------------------------------------------------------
// Saves

// A failed write keeps the store as it was; play goes on, and the player is told.
void Game::persist_save() {
    if (!save_dir) return;
    // The write comes first in the condition, so it happens even when save_warnings is null.
    if (!RecordStore::write_all(*save_dir, kSaveStore, save.to_bytes()) && save_warnings) {
        *save_warnings << "save: cannot write the progress to " << (*save_dir / kSaveStore).string() << "\n";
    }
}

void Game::persist_settings() {
    if (!save_dir) return;
    // Not asked is stored as 1 as well, so the next boot reads it as on.
    const std::uint8_t byte = sound_setting == kSoundOff ? 0 : 1;
    if (!RecordStore::write_all(*save_dir, kSettingsStore, Bytes{byte}) && save_warnings) {
        *save_warnings << "save: cannot write the settings to " << (*save_dir / kSettingsStore).string() << "\n";
    }
}

void Game::clear_save_file() {
    if (save_dir && !RecordStore::write_all(*save_dir, kSaveStore, std::nullopt) && save_warnings) {
        *save_warnings << "save: cannot clear the progress in " << (*save_dir / kSaveStore).string() << "\n";
    }
    // The record in memory is reset even without a save directory or after a failed write.
    save = SaveData{};
}

// ---------------------------------------------------------------------------------------------
// Sound prompt

void Game::build_audio_dialog() {
    dialog.clear();
    if (!font) return;
    // Entries without an index become blank lines that space out the question and the key hints.
    const std::array<std::optional<std::size_t>, 5> entries = {kStrPromptQuestion, std::nullopt, kStrPromptKeys,
                                                               std::nullopt, std::nullopt};
    for (const auto& entry : entries) {
        std::string_view text = entry ? std::string_view(string_at(*entry)) : std::string_view();
        if (text.empty()) {
            dialog.push_back({});
            continue;
        }
        // A leading '&' or '^' is dropped together with the character after it, a leading '*'
        // alone: "^1Sound" becomes "Sound". The min covers a text that is only the marker.
        if (text.front() == '&' || text.front() == '^') {
            text.remove_prefix(std::min<std::size_t>(2, text.size()));
        } else if (text.front() == '*') {
            text.remove_prefix(1);
        }
        // A text that held nothing but its marker adds no line, unlike an empty string, which adds
        // a blank one.
        if (text.empty()) continue;

        // Measuring and cutting by code point keeps a line break from splitting a multi-byte
        // character.
        const auto cps = utf8_code_points(text);
        auto char_width = [&](std::uint32_t cp) {
            const Frame* glyph = font->glyph(cp);
            return glyph ? glyph->aux_w : kPromptNoGlyphWidth;
        };
        std::size_t start = 0;
        while (start < cps.size()) {
            std::int32_t width = 0;
            std::size_t i = start;
            while (i < cps.size() && cps[i] != '\n') {
                const std::int32_t w = char_width(cps[i]);
                // The first character is taken whatever its width, so the loop always advances.
                // With characters of width 12, 17 fit (204) and the 18th would make 216, past 206.
                if (width + w > kPromptMaxWidth && i > start) break;
                width += w;
                ++i;
            }
            // `end` closes this line and `next` opens the following one; they differ only at a
            // line break, which belongs to neither. Two breaks in a row therefore give a blank
            // line.
            std::size_t end = i, next = i;
            if (i < cps.size() && cps[i] == '\n') {
                next = i + 1;
            } else if (i < cps.size()) {
                // Cut back after the last space or full stop, when the line has one.
                for (std::size_t j = i; j > start; --j) {
                    // If 17 characters fit and the last space is at index 11, the line takes 0 to
                    // 11 and the next starts at 12. With no space or full stop, the word is cut
                    // where the width ran out.
                    if (cps[j - 1] == ' ' || cps[j - 1] == '.') {
                        end = next = j;
                        break;
                    }
                }
            }
            // Trimming removes the space the cut left at the end, while a full stop stays.
            dialog.push_back({trimmed(cps, start, end)});
            start = next;
        }
    }
}

}  // namespace stormrend_oathfall_pc
