#include "shell/game.hpp"

#include <algorithm>
#include <utility>

#include "shell/record_store.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::int32_t kAnchorCentreTop = kAnchorHCenter | kAnchorTop;
constexpr std::int32_t kAnchorLeftTop = kAnchorLeft | kAnchorTop;
constexpr Pixel kOpaqueBlack = 0xFF000000u;

// Resources the boot loads only to make sure they are there.
constexpr std::uint32_t kBootChunk = 1053;
constexpr std::array<std::uint32_t, 4> kBootSpriteSets = {1037, 1035, 1030, 1038};
constexpr std::uint32_t kMainFont = 1031;
constexpr std::array<std::uint32_t, 2> kMoreBootSpriteSets = {1036, 1040};
constexpr std::uint32_t kArrowArt = 1029;
constexpr std::uint32_t kTitleArt = 1039;
constexpr std::uint32_t kValueFont = 1032;
constexpr std::uint32_t kTitleFont = 1033;
constexpr std::uint32_t kMenuChunk = 1028;
constexpr std::uint32_t kMenuSong = 1063;

// Store names of the save directory.
const std::string kSaveStore = "2";
const std::string kSettingsStore = "-9";

// String indices the shell uses.
constexpr std::size_t kStrSoftLeft = 0, kStrSoftRight = 1, kStrSoftBack = 2;
constexpr std::size_t kStrPromptQuestion = 44, kStrPromptKeys = 36;
constexpr std::size_t kStrFirstLevelName = 54;
constexpr std::size_t kStrHelp = 114, kStrAbout = 115, kStrHelpMore = 292;
constexpr std::size_t kStrSoundOn = 234, kStrSoundOff = 235;
constexpr std::size_t kStrMenuTitle = 274;

// Width limits of the sound prompt and the help page.
constexpr std::int32_t kPromptMaxWidth = 206;
constexpr std::int32_t kPromptNoGlyphWidth = 12;
constexpr std::int32_t kHelpLineLimit = 237;
constexpr std::int32_t kHelpLineStep = 12;

const std::string kEmpty;

std::int32_t move_toward(std::int32_t value, std::int32_t target, std::int32_t step) {
    if (value < target) return std::min(target, value + step);
    if (value > target) return std::max(target, value - step);
    return value;
}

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

std::string trimmed(const std::vector<std::uint32_t>& cps, std::size_t from, std::size_t to) {
    while (from < to && is_space(cps[from])) ++from;
    while (to > from && is_space(cps[to - 1])) --to;
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += encode_utf8(cps[i]);
    return out;
}

std::string replace_all(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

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

const std::string& Game::string_at(std::size_t index) const {
    return index < strings.size() ? strings[index] : kEmpty;
}

// ---------------------------------------------------------------------------------------------
// Boot

RpResult<void> Game::boot() {
    boot_step = 1;
    auto table = resources.strings(kLanguageTables[0]);
    if (!table) return std::unexpected(table.error());
    strings = std::move(*table);
    strings_id_ = kLanguageTables[0];

    boot_step = 2;
    if (auto c = resources.chunk(kBootChunk); !c) return std::unexpected(c.error());
    for (const auto id : kBootSpriteSets) {
        if (auto s = resources.sprite_set(id); !s) return std::unexpected(s.error());
    }

    boot_step = 3;
    auto main_font = resources.sprite_set(kMainFont);
    if (!main_font) return std::unexpected(main_font.error());
    font = Font::from_sprite_set(std::move(*main_font));
    line_height = font->sprites.frames.empty() ? 0 : font->sprites.frames[0].aux_h;
    arrow_gap = 4 * font->advance('W');

    boot_step = 4;
    for (const auto id : kMoreBootSpriteSets) {
        if (auto s = resources.sprite_set(id); !s) return std::unexpected(s.error());
    }
    auto arrows = resources.sprite_set(kArrowArt);
    if (!arrows) return std::unexpected(arrows.error());
    arrow_art = std::move(*arrows);
    auto title = resources.sprite_set(kTitleArt);
    if (!title) return std::unexpected(title.error());
    title_art = std::move(*title);
    auto values = resources.sprite_set(kValueFont);
    if (!values) return std::unexpected(values.error());
    value_font = Font::from_sprite_set(std::move(*values));
    auto titles = resources.sprite_set(kTitleFont);
    if (!titles) return std::unexpected(titles.error());
    title_font = Font::from_sprite_set(std::move(*titles));

    boot_step = 5;
    sound_setting = kSoundOn;
    if (save_dir) {
        if (auto bytes = RecordStore::read_all(*save_dir, kSaveStore)) {
            if (auto loaded = SaveData::from_bytes(*bytes)) save = *loaded;
        }
        if (auto settings = RecordStore::read_all(*save_dir, kSettingsStore); settings && !settings->empty()) {
            sound_setting = (*settings)[0] != 0 ? kSoundOn : kSoundOff;
        }
        if (sound_setting == kSoundOff) audio.set_enabled(false);
    }

    boot_step = 6;
    auto menu_bytes = resources.chunk(kMenuChunk);
    if (!menu_bytes) return std::unexpected(menu_bytes.error());
    menu = Menu::from_chunk(*menu_bytes);
    progress = save[save_index::kLevel];
    menu->apply_progress(progress);
    chosen_level = 0;
    menu->cursor = 0;
    menu->back_stack.clear();

    boot_step = 7;
    state = State::LanguageSelect;
    return {};
}

bool Game::load_language(std::uint32_t index) {
    auto table = resources.strings(kLanguageTables.at(index));
    if (!table) return false;
    strings = std::move(*table);
    strings_id_ = kLanguageTables.at(index);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Time

void Game::tick(std::int32_t ms) {
    if (notice_ms_ > 0) {
        notice_ms_ -= ms;
        if (notice_ms_ <= 0) notice_.clear();
    }
    const std::int32_t step = 35 * ms;
    trans_level_a = move_toward(trans_level_a, trans_target_a, step);
    trans_level_b = move_toward(trans_level_b, trans_target_b, step);
    const bool settled = trans_level_a == trans_target_a && trans_level_b == trans_target_b;
    if (settled) {
        if (trans_target_a == kTransitionFull && help_pending && state == State::MainMenu) {
            help_pending = false;
            build_help_text();
            help_scroll = 0;
            state = State::HelpAbout;
        }
        if (trans_delay > 0) trans_delay = std::max(0, trans_delay - ms);
    }
    if (state == State::AudioPrompt && prompt_answered && settled && trans_target_a == kTransitionFull &&
        trans_delay == 0) {
        if (trans_target_b < 1) trans_delay = kTransitionDelayMs;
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
                if (language < kLanguageTables.size() - 1) ++language;
            } else if (key == menu_key::kSelect) {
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
                start_level(kLevelStartIds[0], false);
            } else {
                menu->open(target);
            }
            break;
        }
        case MenuAction::SoundToggle:
            if (sound_setting == kSoundNotAsked) {
                set_sound(kSoundOff);
            } else if (sound_setting == kSoundOff) {
                set_sound(kSoundOn);
                start_menu_music();
            } else {
                set_sound(kSoundOff);
            }
            break;
        case MenuAction::Help:
        case MenuAction::About:
            help_page = Menu::action(item) == static_cast<std::uint32_t>(MenuAction::Help) ? "helpabout" : "about";
            help_pending = true;
            trans_delay = kTransitionDelayMs;
            trans_target_a = trans_target_b = kTransitionFull;
            break;
        case MenuAction::LevelEntry: {
            const auto index = static_cast<std::int64_t>(menu->cursor) - static_cast<std::int64_t>(menu->menu_start());
            chosen_level = static_cast<std::int32_t>(index);
            const bool known = index >= 0 && index < static_cast<std::int64_t>(kLevelStartIds.size());
            start_level(known ? kLevelStartIds[static_cast<std::size_t>(index)] : kLevelStartIds[0], false);
            break;
        }
        case MenuAction::Arena:
            start_level(kArenaLevelId, true);
            break;
        case MenuAction::Quit:
            persist_save();
            state = State::Exited;
            exit_requested = true;
            break;
        case MenuAction::ClearSave:
            clear_save_file();
            chosen_level = 0;
            progress = 0;
            menu->apply_progress(0);
            break;
        case MenuAction::Language:
            language = (language + 1) % kLanguageTables.size();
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

void Game::start_menu_music() {
    if (!audio.enabled()) return;
    auto song = resources.chunk(kMenuSong);
    if (!song) return;
    audio.play_midi(0, *song, true);
}

void Game::go_to_main_menu() {
    gameplay.reset();
    history_.restart();
    pause.close();
    state = State::MainMenu;
    if (menu) menu->apply_progress(progress);
}

// ---------------------------------------------------------------------------------------------
// Levels

namespace {

// A level that leads to this index or beyond was the last one.
constexpr std::uint32_t kLevelsInGame = 10;
// The save is outside input: what it hands the player is kept where the level's sums cannot
// overflow. Ten levels give ten upgrades of each kind, and weapon levels stay in single digits.
constexpr std::int32_t kMostCarried = 1000;
// Save bit L marks the health upgrade of level L as taken, bit 10 + L its magic upgrade.
constexpr std::uint32_t kMagicUpgradeBitOffset = 10;

std::int32_t upgrade_bit(std::uint32_t level_number, bool magic) {
    const std::uint32_t bit = level_number + (magic ? kMagicUpgradeBitOffset : 0);
    // Level numbers run 0 to 9, so the bit always fits; anything else marks nothing.
    return bit < 31 ? static_cast<std::int32_t>(1u << bit) : 0;
}

}  // namespace

void Game::start_level(std::uint32_t id, bool arena) {
    pending_level = id;
    arena_start = arena;
    enter_playing();
    state = State::Playing;
}

void Game::enter_playing() {
    gameplay.reset();
    history_.restart();
    pause.close();
    if (!pending_level) return;
    // The seed is chosen here, not by the load, so that a quick save can start the level again
    // with it.
    const std::uint32_t seed = level_seed();
    auto loaded = Gameplay::load(resources, *pending_level, arena_start, seed);
    if (!loaded) {
        load_report_ = "level " + std::to_string(*pending_level) + " failed to load: " + loaded.error().step + ": " +
                       loaded.error().message;
        return;
    }
    load_report_.reset();
    gameplay = std::move(*loaded);
    Gameplay& level = *gameplay;
    level.set_observer(level_observer);
    level.set_strings(strings);
    const CarriedProgress carried = carried_progress(level.view().level_number);
    level.carry_over(carried);
    level_start_ = {*pending_level, arena_start, seed, strings_id_, carried};
}

CarriedProgress Game::carried_progress(std::uint32_t level_number) const {
    const std::int32_t taken = save[save_index::kUpgradesTaken];
    const auto carried = [&](std::size_t index) { return std::clamp(save[index], 0, kMostCarried); };
    return CarriedProgress{
        .weapon_level_0 = carried(save_index::kWeaponLevel0),
        .weapon_level_1 = carried(save_index::kWeaponLevel1),
        .combo_length_0 = carried(save_index::kComboLength0),
        .combo_length_1 = carried(save_index::kComboLength1),
        .weapon_level_2 = carried(save_index::kWeaponLevel2),
        .weapon_level_3 = carried(save_index::kWeaponLevel3),
        .health_upgrades = carried(save_index::kHealthUpgrades),
        .magic_upgrades = carried(save_index::kMagicUpgrades),
        .health_upgrade_taken = (taken & upgrade_bit(level_number, false)) != 0,
        .magic_upgrade_taken = (taken & upgrade_bit(level_number, true)) != 0,
    };
}

std::optional<std::string> Game::take_load_report() { return std::exchange(load_report_, std::nullopt); }

// The level is stepped only while it is played; a finished or lost run waits for the shell.
void Game::step_level(const LevelInput& input) {
    if (state != State::Playing || !gameplay || pause.open) return;
    feed_level(input);
    if (gameplay->view().complete) record_level_complete();
    if (gameplay->view().dead) record_death();
}

void Game::feed_level(const LevelInput& input) {
    // A 40 ms step can be gone back over; an intro or a dialog that waits for its key changes
    // nothing while it waits, so those steps keep nothing and rewinding passes over the wait.
    const LevelHold hold = gameplay->hold();
    if (!takes_no_time(input.key) && hold != LevelHold::Intro && hold != LevelHold::Dialog) history_.keep(*gameplay);
    history_.record(input);
    gameplay->step(input);
}

// The level keeps its complete flag; the shell moves on from it once, to its own screen.
void Game::record_level_complete() {
    level_done = true;
    next_level = gameplay->view().next_level;
    kills = gameplay->view().kills;
    state = State::LevelComplete;
}

void Game::record_death() {
    const LevelState& level = gameplay->view();
    std::int32_t& record = save[save_index::kArenaRecord];
    new_record = level.arena && level.kills > record;
    if (new_record) record = level.kills;
    save_progress_from_level();
    // Rewinding never leads back across a death.
    history_.forget_states();
    state = State::Dead;
}

void Game::sync_save_from_gameplay() {
    if (!gameplay) return;
    const LevelState& level = gameplay->view();
    save[save_index::kHealthUpgrades] = level.health_upgrades;
    save[save_index::kMagicUpgrades] = level.magic_upgrades;
    save[save_index::kOrbCount] = level.orb_count;
    // Marking the last upgrade taken again changes nothing, so the level need not forget it.
    if (level.upgrade_taken != kUpgradeNone) {
        save[save_index::kUpgradesTaken] |= upgrade_bit(level.level_number, level.upgrade_taken == kUpgradeMagic);
    }
}

void Game::save_progress_from_level() {
    sync_save_from_gameplay();
    persist_save();
}

void Game::save_before_close() {
    if (!gameplay) return;
    switch (state) {
        case State::LevelComplete:
            // The level was won; the player had not yet left the screen that records it.
            if (level_done) {
                record_completed_level();
            } else {
                save_progress_from_level();
            }
            break;
        case State::Playing:
        case State::HelpAbout:
        case State::Dead:
            save_progress_from_level();
            break;
        default:
            break;
    }
}

bool Game::pause_menu_open() const { return state == State::Playing && gameplay && pause.open; }

bool Game::level_takes_moves() const {
    return state == State::Playing && gameplay && !pause.open && gameplay->takes_moves();
}

void Game::update_playing(std::uint8_t key) {
    if (!gameplay) {
        // The level did not load: the placeholder's only way out is back to the menu.
        if (key == menu_key::kExit) go_to_main_menu();
        return;
    }
    // An intro or a dialog on screen is answered by select and exit; other keys do nothing.
    if (gameplay->shows_message()) {
        if (key == menu_key::kSelect) step_level({held_dir_, held_down_, LevelKey::Select});
        if (key == menu_key::kExit) step_level({held_dir_, held_down_, LevelKey::Exit});
        return;
    }
    if (pause.open) {
        handle_menu_input(key);
        return;
    }
    // The arrows and attack each make one level step; the direction and down stay held.
    switch (key) {
        case menu_key::kUp:
            step_level({held_dir_, held_down_, LevelKey::Jump});
            break;
        case menu_key::kDown:
            held_down_ = true;
            step_level({held_dir_, held_down_, LevelKey::Down});
            break;
        case menu_key::kLeft:
            held_dir_ = -1;
            step_level({held_dir_, held_down_, LevelKey::Left});
            break;
        case menu_key::kRight:
            held_dir_ = 1;
            step_level({held_dir_, held_down_, LevelKey::Right});
            break;
        case menu_key::kSelect:
            step_level({held_dir_, held_down_, LevelKey::Cycle});  // refused while a swing runs
            break;
        case menu_key::kExit:
            pause.show();
            break;
        case menu_key::kAttack:
            step_level({held_dir_, held_down_, LevelKey::Attack});
            break;
        default:
            break;
    }
}

void Game::handle_menu_input(std::uint8_t key) {
    if (!pause_menu_open()) return;
    pause_select(pause.key(key));
}

void Game::pause_select(PauseAction action) {
    switch (action) {
        case PauseAction::ExitGame:
        case PauseAction::MainMenu:
            save_progress_from_level();
            if (action == PauseAction::ExitGame) {
                state = State::Exited;
                exit_requested = true;
            } else {
                go_to_main_menu();
            }
            return;
        case PauseAction::Help:
            // The help page itself, whatever page the main menu showed last.
            help_page = "helpabout";
            build_help_text();
            help_scroll = 0;
            state = State::HelpAbout;
            return;
        case PauseAction::ToggleSound:
            toggle_sound_from_pause();
            return;
        case PauseAction::None:
            return;
    }
}

void Game::toggle_music() {
    if (sound_setting == kSoundNotAsked || state == State::AudioPrompt) return;
    if (sound_setting == kSoundOff) {
        set_sound(kSoundOn);
        if (state == State::MainMenu) start_menu_music();
    } else {
        set_sound(kSoundOff);
    }
    persist_settings();
}

bool Game::pause_for_lost_focus() {
    if (!level_takes_moves()) return false;
    update(menu_key::kExit);
    return pause_menu_open();
}

void Game::toggle_sound_from_pause() {
    // Switching off stops the music; switching on here starts none (the main menu's toggle does).
    set_sound(sound_setting == kSoundOff ? kSoundOn : kSoundOff);
    persist_settings();
}

void Game::update_level_complete(std::uint8_t key) {
    const bool go_on = key == menu_key::kSelect || key == menu_key::kAttack;
    if ((key != menu_key::kExit && !go_on) || (go_on && !level_done)) return;
    // The won level is recorded however the screen is left: leaving it for the menu must not
    // lock the next level again.
    if (level_done) {
        level_done = false;
        record_completed_level();
        if (go_on && next_level < kLevelsInGame) {
            start_level(kLevelStartIds[next_level], false);
            return;
        }
    }
    go_to_main_menu();
}

void Game::record_completed_level() {
    std::int32_t& reached = save[save_index::kLevel];
    reached = std::max(reached, static_cast<std::int32_t>(std::min(next_level, kLevelsInGame)));
    save_progress_from_level();
    progress = reached;
}

void Game::update_dead(std::uint8_t key) {
    if (!gameplay) return;
    if (key == menu_key::kSelect || key == menu_key::kAttack) {
        // An arena run does not continue; the level refuses it.
        feed_level({.key = LevelKey::Continue});
        if (!gameplay->view().dead) state = State::Playing;
    } else if (key == menu_key::kExit) {
        save_progress_from_level();
        go_to_main_menu();
    }
}

// ---------------------------------------------------------------------------------------------
// Saves

// A failed write keeps the store as it was; play goes on, and the player is told.
void Game::persist_save() {
    if (!save_dir) return;
    if (!RecordStore::write_all(*save_dir, kSaveStore, save.to_bytes()) && save_warnings) {
        *save_warnings << "save: cannot write the progress to " << (*save_dir / kSaveStore).string() << "\n";
    }
}

void Game::persist_settings() {
    if (!save_dir) return;
    const std::uint8_t byte = sound_setting == kSoundOff ? 0 : 1;
    if (!RecordStore::write_all(*save_dir, kSettingsStore, Bytes{byte}) && save_warnings) {
        *save_warnings << "save: cannot write the settings to " << (*save_dir / kSettingsStore).string() << "\n";
    }
}

void Game::clear_save_file() {
    if (save_dir) RecordStore::write_all(*save_dir, kSaveStore, std::nullopt);
    save = SaveData{};
}

// ---------------------------------------------------------------------------------------------
// Sound prompt

void Game::build_audio_dialog() {
    dialog.clear();
    if (!font) return;
    const std::array<std::optional<std::size_t>, 5> entries = {kStrPromptQuestion, std::nullopt, kStrPromptKeys,
                                                               std::nullopt, std::nullopt};
    for (const auto& entry : entries) {
        std::string_view text = entry ? std::string_view(string_at(*entry)) : std::string_view();
        if (text.empty()) {
            dialog.push_back({});
            continue;
        }
        if (text.front() == '&' || text.front() == '^') {
            text.remove_prefix(std::min<std::size_t>(2, text.size()));
        } else if (text.front() == '*') {
            text.remove_prefix(1);
        }
        if (text.empty()) continue;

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
                if (width + w > kPromptMaxWidth && i > start) break;
                width += w;
                ++i;
            }
            std::size_t end = i, next = i;
            if (i < cps.size() && cps[i] == '\n') {
                next = i + 1;
            } else if (i < cps.size()) {
                // Cut back after the last space or full stop, when the line has one.
                for (std::size_t j = i; j > start; --j) {
                    if (cps[j - 1] == ' ' || cps[j - 1] == '.') {
                        end = next = j;
                        break;
                    }
                }
            }
            dialog.push_back({trimmed(cps, start, end)});
            start = next;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::vector<std::string> Game::help_lines() const {
    std::vector<std::string> lines;
    if (!font) return lines;
    std::size_t para_start = 0;
    for (;;) {
        const std::size_t para_end = help_text.find('\n', para_start);
        const std::string_view para = std::string_view(help_text).substr(
            para_start, para_end == std::string::npos ? std::string::npos : para_end - para_start);
        std::string line;
        bool line_has_word = false;
        std::size_t word_start = 0;
        for (;;) {
            const std::size_t word_end = para.find(' ', word_start);
            const std::string_view word = para.substr(word_start, word_end == std::string_view::npos
                                                                      ? std::string_view::npos
                                                                      : word_end - word_start);
            if (!line_has_word) {
                line = std::string(word);
                line_has_word = true;
            } else {
                std::string candidate = line + " " + std::string(word);
                if (font->width(candidate) >= kHelpLineLimit) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
            }
            if (word_end == std::string_view::npos) break;
            word_start = word_end + 1;
        }
        lines.push_back(std::move(line));
        if (para_end == std::string::npos) break;
        para_start = para_end + 1;
    }
    return lines;
}

void Game::draw_text(const Graphics& g, Framebuffer& fb, const Font& f, std::string_view text, std::int32_t x,
                     std::int32_t y) const {
    f.draw(g, fb, text, x, y, kAnchorCentreTop);
}

void Game::draw_soft_keys(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, string_at(kStrSoftLeft), 60, 306);
    draw_text(g, fb, *font, string_at(kStrSoftRight), 180, 306);
}

void Game::draw(Framebuffer& fb) const {
    fb.clear(kOpaqueBlack);
    if (!font) return;
    const Graphics g = Graphics::for_framebuffer(fb);

    if (state != State::HelpAbout && title_art && title_art->image) {
        for (std::size_t f = 0; f < 2 && f < title_art->frames.size(); ++f) {
            draw_sprite_frame(g, fb, *title_art->image, title_art->frames[f], 120, 0, 0);
        }
    }
    switch (state) {
        case State::LanguageSelect: draw_language_select(g, fb); break;
        case State::AudioPrompt:
            for (std::size_t i = 0; i < dialog.size(); ++i) {
                draw_text(g, fb, *font, dialog[i].text, 120, 55 + static_cast<std::int32_t>(i) * line_height);
            }
            break;
        case State::MainMenu: draw_main_menu(g, fb); break;
        case State::Playing:
            if (!gameplay) {
                draw_placeholder(g, fb);
                break;
            }
            gameplay->draw(fb, resources, *font);
            if (pause.open) draw_pause_menu(g, fb);
            break;
        case State::LevelComplete: draw_level_complete(g, fb); break;
        case State::Dead: draw_dead(g, fb); break;
        case State::HelpAbout: draw_help(g, fb); break;
        case State::Boot:
        case State::Exited:
            break;
    }
    if (!notice_.empty()) draw_notice(g, fb);
}

void Game::draw_notice(const Graphics& g, Framebuffer& fb) const {
    // A black band along the bottom with the text in it, over the level and the soft keys.
    constexpr std::int32_t kBandPadding = 3;
    const std::int32_t band = line_height + 2 * kBandPadding;
    Graphics under = g;
    under.color = kOpaqueBlack;
    under.fill_rect(fb, 0, 320 - band, 240, band);
    draw_text(g, fb, *font, notice_, 120, 320 - band + kBandPadding);
}

void Game::draw_placeholder(const Graphics& g, Framebuffer& fb) const {
    const std::uint32_t id = pending_level.value_or(0);
    std::string name = id == kArenaLevelId        ? std::string("Arena")
                       : id == kLevelStartIds[0] ? string_at(kStrFirstLevelName)
                                                 : "level " + std::to_string(id);
    draw_text(g, fb, *font, name, 120, 140);
    draw_text(g, fb, *font, "gameplay: slice 3", 120, 160);
}

std::string Game::pause_menu_text() const {
    if (!pause_menu_open()) return {};
    if (pause.confirming) return pause.item == PauseItem::Exit ? "Are you sure?" : "Return to main menu?";
    switch (pause.item) {
        case PauseItem::Exit: return "Exit";
        case PauseItem::MainMenu: return "Main menu";
        case PauseItem::Help: return "Help";
        case PauseItem::Sound: return sound_setting == kSoundOff ? "Sound off" : "Sound on";
    }
    return {};
}

void Game::draw_pause_menu(const Graphics& g, Framebuffer& fb) const {
    const LevelState& level = gameplay->view();
    const std::string name = level.arena ? std::string("Arena") : string_at(kStrFirstLevelName + level.level_number);
    draw_text(g, fb, *font, name, 120, 140);
    draw_text(g, fb, *font, pause_menu_text(), 120, 170);
}

void Game::draw_level_complete(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, "Level Complete", 120, 140);
    draw_text(g, fb, *font, "Kills: " + std::to_string(kills), 120, 170);
    draw_text(g, fb, *font, "Select: continue", 120, 200);
    draw_text(g, fb, *font, "Exit: main menu", 120, 220);
}

void Game::draw_dead(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, "You Are Dead", 120, 140);
    if (!gameplay || !gameplay->view().arena) return;
    draw_text(g, fb, *font, "Number of Kills: " + std::to_string(gameplay->view().kills), 120, 170);
    draw_text(g, fb, *font,
              new_record ? std::string("New Record!") : "Record: " + std::to_string(save[save_index::kArenaRecord]),
              120, 200);
}

void Game::draw_language_select(const Graphics& g, Framebuffer& fb) const {
    const std::int32_t step = line_height + line_height / 4;
    for (std::size_t i = 0; i < kLanguageNameStrings.size(); ++i) {
        const std::int32_t y = 5 * line_height + static_cast<std::int32_t>(i) * step;
        draw_text(g, fb, *font, string_at(kLanguageNameStrings[i]), 120, y);
        if (i == language && arrow_art && arrow_art->image) {
            const auto& frames = arrow_art->frames;
            const std::int32_t ay = y + line_height / 4;
            if (frames.size() > 2) draw_sprite_frame(g, fb, *arrow_art->image, frames[2], 60 - frames[2].width, ay, 0);
            if (frames.size() > 3) draw_sprite_frame(g, fb, *arrow_art->image, frames[3], 180, ay, 0);
        }
    }
    draw_soft_keys(g, fb);
}

std::string Game::menu_label() const {
    if (!menu) return {};
    const std::uint32_t item = menu->current();
    const std::uint32_t label = Menu::label(item);
    std::string text = label == kMenuLabelNextLanguage
                           ? string_at(kLanguageNameStrings[(language + 1) % kLanguageNameStrings.size()])
                           : string_at(label);
    if (Menu::action(item) == static_cast<std::uint32_t>(MenuAction::SoundToggle)) {
        text += " " + string_at(sound_setting == kSoundOff ? kStrSoundOff : kStrSoundOn);
    }
    return text;
}

void Game::draw_main_menu(const Graphics& g, Framebuffer& fb) const {
    std::int32_t t = 39;
    if (title_art) {
        t = 0;
        for (std::size_t f = 0; f < 2 && f < title_art->frames.size(); ++f) t += title_art->frames[f].height;
    }
    if (title_font) draw_text(g, fb, *title_font, string_at(kStrMenuTitle), 120, t);
    if (value_font) draw_text(g, fb, *value_font, menu_label(), 120, t + 2 * line_height);
    if (menu && arrow_art && arrow_art->image) {
        const auto& frames = arrow_art->frames;
        const std::int32_t ay = t + 2 * line_height + line_height / 8 + 4;
        if (frames.size() > 2 && menu->menu_end() < menu->cursor) {
            draw_sprite_frame(g, fb, *arrow_art->image, frames[2], 120 - 2 * frames[2].width - arrow_gap, ay, 0);
        }
        if (frames.size() > 3 && menu->has_selectable_after()) {
            draw_sprite_frame(g, fb, *arrow_art->image, frames[3], 120 + arrow_gap + frames[3].width, ay, 0);
        }
    }
    if (title_art && title_art->image) {
        for (std::size_t f = 2; f < 5 && f < title_art->frames.size(); ++f) {
            draw_sprite_frame(g, fb, *title_art->image, title_art->frames[f], 240, 320, 0);
        }
    }
    draw_soft_keys(g, fb);
}

void Game::draw_help(const Graphics& g, Framebuffer& fb) const {
    const auto lines = help_lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t y = kHelpLineStep * static_cast<std::int32_t>(i) - help_scroll;
        if (y < -kHelpLineStep || y > 319) continue;
        font->draw(g, fb, lines[i], 2, y, kAnchorLeftTop);
    }
    draw_text(g, fb, *font, string_at(kStrSoftBack), 180, 306);
}

}  // namespace stormrend_oathfall_pc
