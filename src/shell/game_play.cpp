// Playing a level from the shell: starting it with the saved progress, stepping it, the pause
// menu over it, its complete and death screens, and what it earned copied into the save.
#include <algorithm>
#include <utility>

#include "shell/game.hpp"

namespace stormrend_oathfall_pc {

// ---------------------------------------------------------------------------------------------
// Levels

namespace {

// A level that leads to this index or beyond was the last one.
constexpr std::uint32_t kLevelsInGame = 10;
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
    // with it; a session (a recording) may choose it.
    const std::uint32_t seed = seed_source ? seed_source() : level_seed();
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
    // The save is outside input: what it hands the player is kept within kMostCarried.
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

std::string Game::pause_menu_text() const {
    if (!pause_menu_open()) return {};
    return std::string(pause_menu_line(pause, sound_setting == kSoundOff));
}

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
            start_level(ids::kLevelIds[next_level], false);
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

}  // namespace stormrend_oathfall_pc
