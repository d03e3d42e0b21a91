// The shell playing levels on fixture packs: what a started level is handed, the keys of play,
// the pause menu, death and the arena's record, level completion and the move to the next
// level, and the saves made on the way.
#include <gtest/gtest.h>

#include <limits>

#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "shell/game.hpp"
#include "shell/record_store.hpp"
#include "shell_levels_fixture.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace aw = stormrend_oathfall_pc::authoring;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kFloorY = 160;

std::vector<std::string> flat_rows(std::size_t width = 30) {
    std::vector<std::string> rows(10, std::string(width, '.'));
    rows.push_back(std::string(width, '#'));
    rows.push_back(std::string(width, '#'));
    return rows;
}

aw::EntityGroupSpec spawn_at(std::int32_t x) { return {26, {aw::player_spawn(x, kFloorY)}, {}}; }
// A script trigger at the spawn point's tile whose lines start at string 300.
aw::EntityGroupSpec script_at(std::int32_t x, std::uint32_t lines) { return {8, {{x, kFloorY, {300, lines}}}, {}}; }

Bytes level_chunk(const std::vector<aw::EntityGroupSpec>& groups, std::uint32_t intro = 0) {
    auto map = fixture_map(flat_rows());
    map.q = intro;
    return aw::write_level(map, groups);
}

struct Shell {
    TempDir packs, saves;
    std::unique_ptr<Game> game;

    explicit Shell(const std::map<std::uint32_t, Bytes>& levels, GameplayFixtureOptions options = {},
                   const SaveData& saved = {}) {
        write_gameplay_fixture(packs.path(), options);
        put_box_palette_keys(packs.path());
        for (const auto& [id, chunk] : levels) put_chunk(packs.path(), id, chunk);
        EXPECT_TRUE(RecordStore::write_all(saves.path(), "2", saved.to_bytes()));
        boot();
    }
    void boot() {
        game = std::make_unique<Game>(packs.path(), [] { return nullptr; });
        game->set_save_dir(saves.path());
        auto booted = game->boot();
        if (!booted) ADD_FAILURE() << booted.error().display();
    }
    Game* operator->() { return game.get(); }
    Gameplay& level() {
        if (!game->gameplay) throw std::runtime_error("no level running");
        return *game->gameplay;
    }
    void keys(std::initializer_list<std::uint8_t> codes) {
        for (auto c : codes) game->update(c);
    }
    SaveData stored() const {
        const auto bytes = RecordStore::read_all(saves.path(), "2");
        if (!bytes) return {};
        return SaveData::from_bytes(*bytes).value_or(SaveData{});
    }
    // Steps the level until the player's death has played out (at most 20 steps).
    void die() {
        arrange(level()).player.health = 0;
        for (int i = 0; i < 20 && game->state == State::Playing; ++i) game->step_level({});
        ASSERT_EQ(game->state, State::Dead);
    }
};

Framebuffer drawn(const Game& game) {
    Framebuffer fb = Framebuffer::game();
    game.draw(fb);
    return fb;
}

bool any_lit(const Framebuffer& fb, std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = 0; x < fb.width; ++x) {
            if ((fb.pixels[y * fb.width + x] & 0x00FFFFFFu) != 0) return true;
        }
    }
    return false;
}

// The rows y0..y1 of two frames differ.
bool rows_differ(const Framebuffer& a, const Framebuffer& b, std::uint32_t y0, std::uint32_t y1) {
    return !std::equal(a.pixels.begin() + y0 * a.width, a.pixels.begin() + y1 * a.width, b.pixels.begin() + y0 * b.width);
}

}  // namespace

TEST(GameLevel, AStartedLevelIsHandedTheStringsAndTheSavedProgress) {
    SaveData saved;
    for (std::size_t i = 0; i < 6; ++i) saved[i] = static_cast<std::int32_t>(10 + i);
    saved[save_index::kHealthUpgrades] = 2;
    saved[save_index::kMagicUpgrades] = 1;
    saved[save_index::kUpgradesTaken] = 1 << 1;  // level 1's health upgrade
    // Level 1 (19456) holds a health upgrade (value above 0), a magic one and an orb pot.
    Shell shell({{19456, level_chunk({spawn_at(40), {4, {{200, kFloorY, {3, 1}}, {240, kFloorY, {3, 0}},
                                                         {280, kFloorY, {0, 5}}}, {}}})}},
                {}, saved);
    shell->start_level(19456, false);
    ASSERT_EQ(shell->state, State::Playing);
    Gameplay& level = shell.level();
    EXPECT_EQ(level.view().level_number, 1u);
    EXPECT_EQ(level.strings(), shell->strings);
    EXPECT_EQ(level.view().script.strings(), shell->strings);
    const Player& p = level.view().player;
    EXPECT_EQ(std::tuple(p.weapon_level_0, p.weapon_level_1, p.combo_length_0, p.combo_length_1, p.weapon_level_2,
                         p.weapon_level_3),
              std::tuple(10, 11, 12, 13, 14, 15));
    EXPECT_EQ(level.view().health_upgrades, 2);
    EXPECT_EQ(level.view().magic_upgrades, 1);
    EXPECT_EQ(p.health_max, 1024 + 2 * 192);
    EXPECT_EQ(level.view().magic_max, 1024 + 192);
    ASSERT_EQ(level.view().collectibles.size(), 3u);
    EXPECT_TRUE(level.view().collectibles[0].taken);
    EXPECT_FALSE(level.view().collectibles[1].taken);
    EXPECT_FALSE(level.view().collectibles[2].taken);

    // The magic bit of the same level (10 + 1) marks the other one; another level's bits do not.
    shell->save[save_index::kUpgradesTaken] = (1 << 11) | (1 << 0) | (1 << 10);
    shell->enter_playing();
    EXPECT_FALSE(shell.level().view().collectibles[0].taken);
    EXPECT_TRUE(shell.level().view().collectibles[1].taken);

    // The level is drawn where the placeholder was.
    const Framebuffer fb = drawn(*shell.game);
    EXPECT_TRUE(std::count(fb.pixels.begin(), fb.pixels.end(), gameplay_fixture_detail::kGroundColour) > 0);
}

TEST(GameLevel, ASaveOutOfAllBoundsIsHandedOverWithinThem) {
    SaveData wild;
    for (std::size_t i : {0u, 1u, 4u, 5u, 6u, 7u}) wild[i] = std::numeric_limits<std::int32_t>::max();
    wild[save_index::kComboLength0] = std::numeric_limits<std::int32_t>::min();
    Shell shell({{9217, level_chunk({spawn_at(40)})}}, {}, wild);
    shell->start_level(9217, false);
    Gameplay& level = shell.level();
    EXPECT_EQ(level.view().health_upgrades, 1000);
    EXPECT_EQ(level.view().player.health_max, 1024 + 192 * 1000);
    EXPECT_EQ(level.view().magic_max, 1024 + 192 * 1000);
    EXPECT_EQ(level.view().player.weapon_level_2, 1000);
    EXPECT_EQ(level.view().player.combo_length_0, 3);  // raised when the save was read
    // Every weapon mode strikes with these values (the sanitizer build checks the sums).
    arrange(level).magic = level.view().magic_max;
    for (int mode = 0; mode < 4; ++mode) {
        shell->update(menu_key::kAttack);
        for (int i = 0; i < 10; ++i) shell->step_level({});
        shell->update(menu_key::kSelect);
    }
    EXPECT_EQ(shell->state, State::Playing);
}

TEST(GameLevel, ALevelThatDoesNotLoadShowsThePlaceholderUntilExit) {
    Shell shell({{9217, level_chunk({spawn_at(40)})}});
    shell->start_level(9218, false);  // no such chunk
    EXPECT_EQ(shell->state, State::Playing);
    EXPECT_FALSE(shell->gameplay);
    const auto report = shell->take_load_report();
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "level 9218 failed to load: level chunk: RpError(\"resource 9218 (RP9 chunk 2) missing\")");
    EXPECT_FALSE(shell->take_load_report());  // told once

    const Framebuffer fb = drawn(*shell.game);
    EXPECT_TRUE(any_lit(fb, 140, 148));
    EXPECT_TRUE(any_lit(fb, 160, 168));
    shell.keys({menu_key::kSelect, menu_key::kAttack, menu_key::kLeft, menu_key::kUp});
    shell->step_level({});
    shell->step_level({.key = LevelKey::Jump});
    EXPECT_EQ(shell->state, State::Playing);
    shell->update(menu_key::kExit);
    EXPECT_EQ(shell->state, State::MainMenu);

    // A level that loads afterwards leaves nothing to report.
    shell->start_level(9217, false);
    EXPECT_TRUE(shell->gameplay);
    EXPECT_FALSE(shell->take_load_report());
}

TEST(GameLevel, KeysInPlay) {
    // Intro text: string 114 of the fixture's table.
    Shell shell({{9217, level_chunk({spawn_at(40)}, 114)}});
    shell->start_level(9217, false);
    Gameplay& level = shell.level();
    ASSERT_TRUE(level.view().intro);
    // Under the intro only select and exit do anything; they dismiss it without a step.
    shell.keys({menu_key::kRight, menu_key::kUp, menu_key::kAttack, menu_key::kDown});
    EXPECT_TRUE(level.view().intro);
    EXPECT_EQ(level.view().steps, 0u);
    EXPECT_EQ(level.view().player.state, 0u);
    shell->update(menu_key::kExit);
    EXPECT_FALSE(level.view().intro);
    EXPECT_FALSE(shell->pause_menu_open());

    // Arrows: one level step each; the direction stays held for the steps after.
    shell->update(menu_key::kRight);
    EXPECT_EQ(level.view().steps, 1u);
    EXPECT_TRUE(level.view().player.facing_right);
    shell->update(menu_key::kLeft);
    EXPECT_FALSE(level.view().player.facing_right);
    EXPECT_EQ(level.view().steps, 2u);
    // Up jumps, then steps.
    shell->update(menu_key::kUp);
    EXPECT_EQ(level.view().player.state, player_state::kJump);
    EXPECT_EQ(level.view().steps, 3u);
    for (int i = 0; i < 30 && level.view().player.state != 0; ++i) shell->step_level({});
    ASSERT_EQ(level.view().player.state, 0u);

    // Select cycles the weapon without a step; during a swing it keeps the weapon.
    const std::uint64_t before = level.view().steps;
    shell->update(menu_key::kSelect);
    EXPECT_EQ(level.view().player.weapon, 1);
    EXPECT_EQ(level.view().steps, before);
    shell->update(menu_key::kSelect);
    shell->update(menu_key::kSelect);
    shell->update(menu_key::kSelect);
    EXPECT_EQ(level.view().player.weapon, 0);
    shell->update(menu_key::kAttack);
    EXPECT_EQ(level.view().steps, before + 1);
    ASSERT_EQ(level.view().player.state, 54u);
    shell->update(menu_key::kSelect);
    EXPECT_EQ(level.view().player.weapon, 0);

    // Exit opens the pause menu at "Exit"; the level then holds still and moves are refused.
    shell->update(menu_key::kExit);
    EXPECT_TRUE(shell->pause_menu_open());
    EXPECT_FALSE(shell->pause.confirming);
    EXPECT_EQ(shell->pause.item, PauseItem::Exit);
    EXPECT_FALSE(shell->level_takes_moves());
    const auto frame = level.view().player.anim.frame;
    shell->step_level({.key = LevelKey::Attack});
    shell->step_level({.key = LevelKey::Jump});
    EXPECT_EQ(level.view().steps, before + 1);
    EXPECT_EQ(level.view().player.state, 54u);
    EXPECT_EQ(level.view().player.anim.frame, frame);
    shell->update(menu_key::kExit);
    ASSERT_FALSE(shell->pause_menu_open());
    for (int i = 0; i < 30 && level.view().player.state != 0; ++i) shell->step_level({});
    ASSERT_EQ(level.view().player.state, 0u);

    // Down blocks, and stays held for the keys after it (the menu keys have no release).
    shell->update(menu_key::kDown);
    EXPECT_TRUE(level.view().player.blocking);
    shell->update(menu_key::kAttack);
    EXPECT_TRUE(level.view().player.blocking);
    shell->update(menu_key::kRight);
    EXPECT_TRUE(level.view().player.blocking);
}

TEST(GameLevel, JumpsWaitWhileTheLevelHoldsStill) {
    // A dialog (and an intro) hold the level: the window's jump step must not start a jump in it.
    Shell shell({{9217, level_chunk({spawn_at(40), script_at(40, 2)})}},
                {.script_lines = {"Hello there.", "Off you go."}});
    shell->start_level(9217, false);
    shell->step_level({});
    ASSERT_TRUE(shell.level().view().script.active);
    EXPECT_FALSE(shell->level_takes_moves());
    shell->step_level({.key = LevelKey::Jump});
    shell->update(menu_key::kUp);
    EXPECT_EQ(shell.level().view().player.state, 0u);
    // Select advances the dialog, exit cancels it.
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell.level().view().script.text, std::optional<std::string>("Off you go."));
    shell->update(menu_key::kExit);
    EXPECT_FALSE(shell.level().view().script.active);
    EXPECT_FALSE(shell->pause_menu_open());
    EXPECT_TRUE(shell->level_takes_moves());
    shell->step_level({.key = LevelKey::Jump});
    EXPECT_EQ(shell.level().view().player.state, player_state::kJump);
}

TEST(GameLevel, PauseMenuBrowsesConfirmsAndSaves) {
    Shell shell({{9217, level_chunk({spawn_at(40)})}});
    auto open_menu = [&] {
        shell->start_level(9217, false);
        shell->update(menu_key::kExit);
        ASSERT_TRUE(shell->pause_menu_open());
    };
    open_menu();
    Gameplay* level = &shell.level();
    const Framebuffer closed_frame = [&] {
        Game& g = *shell.game;
        g.pause.open = false;
        Framebuffer fb = drawn(g);
        g.pause.open = true;
        return fb;
    }();
    Framebuffer item_frames[5];
    // Down from the first item stays; up climbs to the last and stops.
    shell->update(menu_key::kDown);
    EXPECT_EQ(shell->pause.item, PauseItem::Exit);
    for (std::uint8_t item = 1; item <= 4; ++item) {
        EXPECT_EQ(shell->pause.item, static_cast<PauseItem>(item));
        item_frames[item] = drawn(*shell.game);
        shell->update(menu_key::kUp);
    }
    EXPECT_EQ(shell->pause.item, PauseItem::Sound);
    shell.keys({menu_key::kDown, menu_key::kDown});
    EXPECT_EQ(shell->pause.item, PauseItem::MainMenu);
    // The menu's two lines: the level's name and the item.
    EXPECT_TRUE(rows_differ(item_frames[1], closed_frame, 140, 148));
    EXPECT_TRUE(rows_differ(item_frames[1], closed_frame, 170, 178));
    EXPECT_FALSE(rows_differ(item_frames[1], item_frames[2], 140, 148));
    for (int a = 1; a <= 4; ++a) {
        for (int b = a + 1; b <= 4; ++b) EXPECT_TRUE(rows_differ(item_frames[a], item_frames[b], 170, 178)) << a << b;
    }

    // "Main menu": select asks, exit takes the question back, exit again closes the menu.
    shell->update(menu_key::kSelect);
    EXPECT_TRUE(shell->pause.confirming);
    EXPECT_TRUE(rows_differ(drawn(*shell.game), item_frames[2], 170, 178));
    shell.keys({menu_key::kUp, menu_key::kExit});
    EXPECT_EQ(shell->pause.item, PauseItem::MainMenu);
    EXPECT_FALSE(shell->pause.confirming);
    EXPECT_TRUE(shell->pause.open);
    shell->update(menu_key::kExit);
    EXPECT_FALSE(shell->pause.open);
    EXPECT_FALSE(shell->pause_menu_open());

    // Confirmed, it saves what the level earned and only then leaves it.
    shell->update(menu_key::kExit);
    shell->update(menu_key::kUp);
    arrange(*level).orb_count = 7;
    arrange(*level).health_upgrades = 1;
    arrange(*level).upgrade_taken = kUpgradeHealth;
    shell.keys({menu_key::kSelect, menu_key::kAttack});
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->gameplay);
    SaveData stored = shell.stored();
    EXPECT_EQ(stored[save_index::kOrbCount], 7);
    EXPECT_EQ(stored[save_index::kHealthUpgrades], 1);
    EXPECT_EQ(stored[save_index::kUpgradesTaken], 1 << 0);
    EXPECT_EQ(stored, shell->save);

    // "Exit" ends the game after saving.
    open_menu();
    arrange(shell.level()).orb_count = 9;
    shell.keys({menu_key::kSelect, menu_key::kSelect});
    EXPECT_EQ(shell->state, State::Exited);
    EXPECT_TRUE(shell->exit_requested);
    EXPECT_EQ(shell.stored()[save_index::kOrbCount], 9);
}

TEST(GameLevel, PauseMenuHelpAndSound) {
    Shell shell({{9217, level_chunk({spawn_at(40)})}});
    shell->start_level(9217, false);
    shell->update(menu_key::kExit);
    // Help: the help page, whatever page was built before; leaving it leaves the level too.
    shell->help_page = "about";
    shell->help_text = "stale";
    shell.keys({menu_key::kUp, menu_key::kUp, menu_key::kSelect});
    EXPECT_EQ(shell->state, State::HelpAbout);
    EXPECT_EQ(shell->help_scroll, 0);
    EXPECT_EQ(shell->help_text.substr(0, 14), "Use the arrow ");
    EXPECT_FALSE(shell->pause.open);
    arrange(shell.level()).orb_count = 3;
    shell->step_level({});  // no step outside Playing
    EXPECT_EQ(shell.level().view().steps, 0u);
    shell->update(menu_key::kExit);
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->gameplay);
    EXPECT_EQ(shell.stored()[save_index::kOrbCount], 3);

    // Sound, twice from on: off (the music stops), then on (no music starts); each is saved.
    shell->start_menu_music();
    ASSERT_EQ(shell->audio.current_song(), 0u);
    shell->start_level(9217, false);
    shell.keys({menu_key::kExit, menu_key::kUp, menu_key::kUp, menu_key::kUp});
    const Framebuffer on_frame = drawn(*shell.game);
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell->sound_setting, kSoundOff);
    EXPECT_FALSE(shell->audio.enabled());
    EXPECT_FALSE(shell->audio.current_song());
    EXPECT_EQ(RecordStore::read_all(shell.saves.path(), "-9"), (Bytes{0}));
    EXPECT_TRUE(rows_differ(drawn(*shell.game), on_frame, 170, 178));  // "Sound off"
    shell->update(menu_key::kAttack);
    EXPECT_EQ(shell->sound_setting, kSoundOn);
    EXPECT_TRUE(shell->audio.enabled());
    EXPECT_FALSE(shell->audio.current_song());
    EXPECT_EQ(RecordStore::read_all(shell.saves.path(), "-9"), (Bytes{1}));
    EXPECT_FALSE(rows_differ(drawn(*shell.game), on_frame, 170, 178));
    EXPECT_TRUE(shell->pause_menu_open());
    // Not asked yet: off.
    shell->sound_setting = kSoundNotAsked;
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell->sound_setting, kSoundOff);
}

TEST(GameLevel, DeathSavesAndContinuesAtTheCheckpoint) {
    Shell shell({{9217, level_chunk({spawn_at(40), {25, {{128, kFloorY, {}}}, {}}})}});
    shell->start_level(9217, false);
    arrange(shell.level()).player.x = 130;
    shell->step_level({});  // the checkpoint
    arrange(shell.level()).orb_count = 4;
    shell.die();
    EXPECT_EQ(shell.stored()[save_index::kOrbCount], 4);
    EXPECT_FALSE(shell->new_record);
    Framebuffer fb = drawn(*shell.game);
    EXPECT_TRUE(any_lit(fb, 140, 148));
    EXPECT_FALSE(any_lit(fb, 150, 300));  // no kill count outside the arena
    // The lost run stays still until it continues.
    const std::int32_t x = shell.level().view().player.x;
    shell->step_level({});
    EXPECT_EQ(shell->state, State::Dead);
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell->state, State::Playing);
    EXPECT_NE(shell.level().view().player.x, x);
    EXPECT_EQ(shell.level().view().player.x, 128);
    EXPECT_EQ(shell.level().view().player.health, shell.level().view().player.health_max);

    shell.die();
    arrange(shell.level()).orb_count = 6;
    shell->update(menu_key::kExit);
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->gameplay);
    EXPECT_EQ(shell.stored()[save_index::kOrbCount], 6);
}

TEST(GameLevel, ArenaDeathKeepsTheBestKillCount) {
    SaveData saved;
    saved[save_index::kArenaRecord] = 3;
    Shell shell({{9216, level_chunk({spawn_at(40)})}}, {}, saved);
    struct Case {
        std::int32_t kills;
        bool record;
        std::int32_t stored;
    };
    const Case cases[] = {{3, false, 3}, {5, true, 5}, {4, false, 5}};
    Framebuffer record_line[2];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kills);
        shell->start_level(ids::kArena, true);
        ASSERT_TRUE(shell.level().view().arena);
        arrange(shell.level()).kills = c.kills;
        shell.die();
        EXPECT_EQ(shell->new_record, c.record);
        EXPECT_EQ(shell->save[save_index::kArenaRecord], c.stored);
        EXPECT_EQ(shell.stored()[save_index::kArenaRecord], c.stored);
        const Framebuffer fb = drawn(*shell.game);
        EXPECT_TRUE(any_lit(fb, 170, 178));
        EXPECT_TRUE(any_lit(fb, 200, 208));
        record_line[c.record] = fb;
        // No continuing an arena run: select and attack do nothing, exit leaves.
        shell.keys({menu_key::kSelect, menu_key::kAttack, menu_key::kUp});
        EXPECT_EQ(shell->state, State::Dead);
        shell->update(menu_key::kExit);
        EXPECT_EQ(shell->state, State::MainMenu);
    }
    // "New Record!" and "Record: 5" are different lines.
    EXPECT_TRUE(rows_differ(record_line[0], record_line[1], 200, 208));
}

TEST(GameLevel, CompletedLevelsLeadToTheNextAndTheLastToTheMenu) {
    // Each level ends as soon as the player stands on its start: its script's one line is "*".
    const Bytes ends_at_once = level_chunk({spawn_at(40), script_at(40, 1)});
    Shell shell({{9217, ends_at_once}, {19456, ends_at_once}, {27648, ends_at_once}}, {.script_lines = {"*"}});
    shell->start_level(9217, false);
    arrange(shell.level()).kills = 2;
    shell->step_level({});
    ASSERT_EQ(shell->state, State::LevelComplete);
    EXPECT_TRUE(shell->level_done);
    EXPECT_EQ(shell->next_level, 1u);
    EXPECT_EQ(shell->kills, 2);
    const Framebuffer fb = drawn(*shell.game);
    for (std::uint32_t y : {140u, 170u, 200u, 220u}) EXPECT_TRUE(any_lit(fb, y, y + 8)) << y;
    shell->step_level({});  // a finished level is not stepped
    EXPECT_EQ(shell->state, State::LevelComplete);
    EXPECT_EQ(shell.stored()[save_index::kLevel], 0);  // nothing saved before the screen is confirmed

    arrange(shell.level()).orb_count = 5;
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell->state, State::Playing);
    EXPECT_EQ(shell->pending_level, 19456u);
    EXPECT_FALSE(shell->arena_start);
    EXPECT_EQ(shell.level().view().level_number, 1u);
    EXPECT_EQ(shell->progress, 1);
    EXPECT_EQ(shell.stored()[save_index::kLevel], 1);
    EXPECT_EQ(shell.stored()[save_index::kOrbCount], 5);

    // Exit from the complete screen goes to the menu; the level counts as done all the same.
    shell->step_level({});
    ASSERT_EQ(shell->state, State::LevelComplete);
    shell->update(menu_key::kExit);
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->gameplay);
    EXPECT_FALSE(shell->level_done);
    EXPECT_EQ(shell.stored()[save_index::kLevel], 2);
    EXPECT_EQ(shell->progress, 2);
    EXPECT_TRUE(Menu::selectable(shell->menu->items[11]));  // the level list's third entry

    // The tenth level (index 9): select returns to the main menu with the level field at 10.
    shell->start_level(ids::kLevelIds[9], false);
    shell->step_level({});
    ASSERT_EQ(shell->state, State::LevelComplete);
    EXPECT_EQ(shell->next_level, 10u);
    shell->update(menu_key::kAttack);
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->gameplay);
    EXPECT_GE(shell.stored()[save_index::kLevel], 10);
}

TEST(GameLevel, ADialogThatEndsTheLevelCompletesIt) {
    Shell shell({{9217, level_chunk({spawn_at(40), script_at(40, 2)})}}, {.script_lines = {"Well done.", "*"}});
    shell->start_level(9217, false);
    shell->step_level({});
    ASSERT_EQ(shell.level().view().script.text, std::optional<std::string>("Well done."));
    shell->update(menu_key::kSelect);
    EXPECT_EQ(shell->state, State::LevelComplete);
    EXPECT_TRUE(shell->level_done);
    EXPECT_EQ(shell->next_level, 1u);
}

TEST(GameLevel, ClosingTheGameSavesWhatTheLevelEarned) {
    const Bytes ends_at_once = level_chunk({spawn_at(40), script_at(40, 1)});
    Shell shell({{9217, level_chunk({spawn_at(40)})}, {19456, ends_at_once}}, {.script_lines = {"*"}});
    shell->start_level(9217, false);
    arrange(shell.level()).orb_count = 8;
    arrange(shell.level()).upgrade_taken = kUpgradeMagic;
    shell->save_before_close();
    SaveData stored = shell.stored();
    EXPECT_EQ(stored[save_index::kOrbCount], 8);
    EXPECT_EQ(stored[save_index::kUpgradesTaken], 1 << 10);
    EXPECT_EQ(stored[save_index::kLevel], 0);

    // Closed on the complete screen: the level counts as done.
    shell->start_level(19456, false);
    arrange(shell.level()).orb_count = 6;
    shell->step_level({});
    ASSERT_EQ(shell->state, State::LevelComplete);
    shell->save_before_close();
    EXPECT_EQ(shell.stored()[save_index::kLevel], 2);

    // The next start of the game reads it back.
    shell.boot();
    EXPECT_EQ(shell->progress, 2);
    EXPECT_EQ(shell->save[save_index::kOrbCount], 6);
    EXPECT_EQ(shell->save[save_index::kUpgradesTaken], 1 << 10);
}
