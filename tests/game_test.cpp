// The game shell on fixture packs: boot, language choice, the sound prompt and its timing, the
// main menu's walks and actions, help pages, saves and settings, and what the screens draw.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/game.hpp"
#include "shell/record_store.hpp"
#include "shell_fixture.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

struct Shell {
    TempDir packs;
    std::unique_ptr<Game> game;

    explicit Shell(const ShellFixtureOptions& options = {}, const std::optional<fs::path>& save_dir = std::nullopt) {
        write_shell_fixture(packs.path(), options);
        reboot(save_dir);
    }
    void reboot(const std::optional<fs::path>& save_dir) {
        game = std::make_unique<Game>(packs.path(), [] { return nullptr; });  // silence
        if (save_dir) game->set_save_dir(*save_dir);
        auto booted = game->boot();
        if (!booted) ADD_FAILURE() << booted.error().display();
    }
    Game& operator*() { return *game; }
    Game* operator->() { return game.get(); }

    void keys(std::initializer_list<std::uint8_t> codes) {
        for (auto c : codes) game->update(c);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) game->tick(40);
    }
    // Language 0, sound on, then ticks until the main menu takes keys.
    void to_main_menu() {
        keys({menu_key::kSelect, menu_key::kSelect});
        ticks(39 + 30);
        ASSERT_EQ(game->state, State::MainMenu);
        ASSERT_EQ(game->trans_level_a, 0);
    }
    void menu_to(std::size_t item) {
        game->menu->cursor = item;
    }
};

bool any_lit(const Framebuffer& fb, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            if ((fb.pixels[y * fb.width + x] & 0x00FFFFFFu) != 0) return true;
        }
    }
    return false;
}

Framebuffer drawn(const Game& game) {
    Framebuffer fb = Framebuffer::game();
    game.draw(fb);
    return fb;
}

}  // namespace

TEST(GameBoot, LoadsEverythingAndWaitsForTheLanguage) {
    Shell shell;
    Game& g = *shell;
    EXPECT_EQ(g.state, State::LanguageSelect);
    EXPECT_EQ(g.string_at(0), "EN OK");
    EXPECT_EQ(g.string_at(100000), "");
    EXPECT_EQ(g.line_height, 8);
    EXPECT_EQ(g.arrow_gap, 24);
    ASSERT_TRUE(g.menu);
    EXPECT_EQ(g.menu->items.size(), 21u);
    EXPECT_EQ(g.menu->cursor, 0u);
    EXPECT_EQ(g.sound_setting, kSoundOn);
    EXPECT_EQ(g.progress, 0);
    EXPECT_TRUE(g.font && g.value_font && g.title_font && g.title_art && g.arrow_art);
    // The level list is locked except its first entry.
    EXPECT_TRUE(Menu::selectable(g.menu->items[9]));
    EXPECT_FALSE(Menu::selectable(g.menu->items[10]));
}

TEST(GameBoot, FirstFailedLoadEndsBoot) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string expect_in_message;
    };
    const Case cases[] = {
        {"no English table", [](const fs::path& d) { fs::remove(d / "RP10"); }, "RP10"},
        {"no art pack", [](const fs::path& d) { fs::remove(d / "RP1"); }, "RP1"},
        {"short art pack",
         [](const fs::path& d) {
             write_bytes(d / "RP1", authoring::write_pack({{Bytes{1}, 0}, {Bytes{2}, 0}}));
         },
         "resource 1053 (RP1 chunk 29) missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir packs;
        write_shell_fixture(packs.path());
        c.damage(packs.path());
        Game game(packs.path(), [] { return nullptr; });
        const auto booted = game.boot();
        ASSERT_FALSE(booted);
        EXPECT_NE(booted.error().message.find(c.expect_in_message), std::string::npos) << booted.error().message;
        EXPECT_EQ(game.state, State::Boot);
    }
}

TEST(GameShell, LanguageChoiceStaysInBounds) {
    Shell shell;
    for (int i = 0; i < 6; ++i) shell->update(menu_key::kDown);
    EXPECT_EQ(shell->language, 5u);
    for (int i = 0; i < 7; ++i) shell->update(menu_key::kUp);
    EXPECT_EQ(shell->language, 0u);
    shell.keys({menu_key::kLeft, menu_key::kRight, menu_key::kAttack, 255, 7});
    EXPECT_EQ(shell->state, State::LanguageSelect);
    EXPECT_EQ(shell->language, 0u);

    shell.keys({menu_key::kDown, menu_key::kSelect});
    EXPECT_EQ(shell->state, State::AudioPrompt);
    EXPECT_EQ(shell->string_at(0), "L1 OK");

    Shell quitter;
    quitter->update(menu_key::kExit);
    EXPECT_EQ(quitter->state, State::Exited);
    EXPECT_TRUE(quitter->exit_requested);
    quitter.keys({menu_key::kSelect, menu_key::kDown});  // nothing happens after the end
    EXPECT_EQ(quitter->state, State::Exited);
}

TEST(GameShell, MissingLanguageTableKeepsTheCurrentStrings) {
    Shell shell({.language_2_table = false});
    shell.keys({menu_key::kDown, menu_key::kDown, menu_key::kSelect});
    EXPECT_EQ(shell->language, 2u);
    EXPECT_EQ(shell->state, State::AudioPrompt);
    EXPECT_EQ(shell->string_at(0), "EN OK");
}

TEST(GameShell, SoundPromptLines) {
    Shell shell;
    shell->update(menu_key::kSelect);
    std::vector<std::string> lines;
    for (const auto& l : shell->dialog) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Would you like to hear the music", "while you play? Choose below.", "",
                                               "Select: on. Exit: off", "", ""}));

    struct Case {
        std::string question;
        std::vector<std::string> first_lines;  // before the empty line
    };
    const Case cases[] = {
        {"^ABC", {"BC"}},                             // two markup characters dropped
        {"*Hi", {"Hi"}},                              // one dropped
        {"&x", {}},                                   // nothing left: no line at all
        {"", {""}},                                   // empty text: one empty line
        {"One\nTwo", {"One", "Two"}},                 // line breaks
        {"Stop.Here and a little more text that flows", {"Stop.Here and a little more text", "that flows"}},
        {std::string(40, 'x'), {std::string(34, 'x'), std::string(6, 'x')}},  // no break point: cut hard
        {"Word.Word.Word.Word.Word.Word.Word.Word", {"Word.Word.Word.Word.Word.Word.", "Word.Word"}},
        {"\xC3\xA9\xC3\xA9", {"\xC3\xA9\xC3\xA9"}},  // no glyph: 12 pixels each, still one line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        Shell s({.english_overrides = {{44, c.question}}});
        s->update(menu_key::kSelect);
        std::vector<std::string> got;
        for (const auto& l : s->dialog) got.push_back(l.text);
        auto want = c.first_lines;
        for (const char* rest : {"", "Select: on. Exit: off", "", ""}) want.push_back(rest);
        EXPECT_EQ(got, want);
    }
}

TEST(GameShell, PromptAnswerTakesThirtyTicksAndTheDelayThenBlocksTheMenu) {
    TempDir saves;
    Shell shell({}, saves.path());
    shell.keys({menu_key::kSelect, menu_key::kSelect});
    EXPECT_EQ(shell->sound_setting, kSoundOn);
    EXPECT_TRUE(shell->audio.enabled());
    EXPECT_EQ(shell->audio.current_song(), 0u);  // the menu song started
    EXPECT_TRUE(shell->prompt_answered);
    EXPECT_EQ(shell->trans_target_a, kTransitionFull);
    EXPECT_EQ(shell->trans_delay, 375);

    shell.ticks(29);
    EXPECT_EQ(shell->trans_level_a, 29 * 1400);
    EXPECT_EQ(shell->trans_delay, 375);  // the delay waits for the counters
    shell.ticks(1);
    EXPECT_EQ(shell->trans_level_a, kTransitionFull);
    EXPECT_EQ(shell->trans_delay, 335);
    shell.ticks(8);
    EXPECT_EQ(shell->state, State::AudioPrompt);
    EXPECT_FALSE(fs::exists(saves / "2"));
    shell.ticks(1);  // tick 39
    EXPECT_EQ(shell->state, State::MainMenu);
    EXPECT_FALSE(shell->prompt_answered);
    EXPECT_EQ(shell->trans_target_a, 0);
    EXPECT_EQ(shell->trans_delay, 0);
    EXPECT_TRUE(fs::exists(saves / "2" / "1"));  // the save is written when the prompt ends
    EXPECT_FALSE(fs::exists(saves / "-9"));      // the prompt's choice is not

    // Keys are ignored while the counters run back to 0.
    shell.ticks(29);
    shell->update(menu_key::kRight);
    EXPECT_EQ(shell->menu->cursor, 0u);
    shell.ticks(1);
    EXPECT_EQ(shell->trans_level_a, 0);
    shell->update(menu_key::kRight);
    EXPECT_EQ(shell->menu->cursor, 1u);
}

TEST(GameShell, PromptExitTurnsSoundOff) {
    Shell shell;
    shell.keys({menu_key::kSelect, menu_key::kUp, menu_key::kExit});
    EXPECT_EQ(shell->sound_setting, kSoundOff);
    EXPECT_FALSE(shell->audio.enabled());
    EXPECT_FALSE(shell->audio.current_song());
    shell.ticks(39);
    EXPECT_EQ(shell->state, State::MainMenu);
}

TEST(GameMenu, LabelsAndSoundToggle) {
    Shell shell;
    shell.to_main_menu();
    Game& g = *shell;
    EXPECT_EQ(g.menu_label(), "EN Start");
    g.update(menu_key::kRight);
    EXPECT_EQ(g.menu_label(), "EN Sound on");
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.sound_setting, kSoundOff);
    EXPECT_FALSE(g.audio.enabled());
    EXPECT_EQ(g.menu_label(), "EN Sound off");
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.sound_setting, kSoundOn);
    EXPECT_EQ(g.audio.current_song(), 0u);
    g.sound_setting = kSoundNotAsked;
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.sound_setting, kSoundOff);

    shell.menu_to(4);
    EXPECT_EQ(g.menu_label(), "Lang One");
    g.language = 5;
    EXPECT_EQ(g.menu_label(), "Lang Zero");
}

TEST(GameMenu, StartArenaAndLevelList) {
    Shell shell;
    shell.to_main_menu();
    Game& g = *shell;
    g.update(menu_key::kSelect);  // Start before any level was chosen: the first level at once
    EXPECT_EQ(g.state, State::Playing);
    EXPECT_EQ(g.pending_level, 9217u);
    EXPECT_FALSE(g.arena_start);
    // The fixture has no levels: the placeholder, where only exit leads out.
    EXPECT_FALSE(g.gameplay);
    shell.keys({menu_key::kSelect, menu_key::kLeft, menu_key::kAttack});
    EXPECT_EQ(g.state, State::Playing);
    g.update(menu_key::kExit);
    EXPECT_EQ(g.state, State::MainMenu);

    Shell arena;
    arena.to_main_menu();
    arena.menu_to(5);
    arena->update(menu_key::kSelect);
    EXPECT_EQ(arena->state, State::Playing);
    EXPECT_EQ(arena->pending_level, 9216u);
    EXPECT_TRUE(arena->arena_start);

    // With a level chosen before, Start opens the list; progress 3 unlocks four entries.
    Shell list;
    list.to_main_menu();
    list->chosen_level = 1;
    list->menu->apply_progress(3);
    list->update(menu_key::kSelect);
    EXPECT_EQ(list->menu->cursor, 9u);
    EXPECT_EQ(list->menu->back_stack, (std::vector<std::size_t>{0}));
    EXPECT_EQ(list->menu_label(), "EN First Steps");
    for (int i = 0; i < 5; ++i) list->update(menu_key::kRight);
    EXPECT_EQ(list->menu->cursor, 12u);
    list->update(menu_key::kLeft);
    list->update(menu_key::kSelect);
    EXPECT_EQ(list->state, State::Playing);
    EXPECT_EQ(list->chosen_level, 2);
    EXPECT_EQ(list->pending_level, 20480u);
    EXPECT_FALSE(list->arena_start);

    Shell back;
    back.to_main_menu();
    back->chosen_level = 1;
    back->update(menu_key::kSelect);
    back->update(menu_key::kExit);
    EXPECT_EQ(back->menu->cursor, 0u);
    EXPECT_TRUE(back->menu->back_stack.empty());
    back->update(menu_key::kExit);
    EXPECT_EQ(back->menu->cursor, 0u);
    EXPECT_EQ(back->state, State::MainMenu);
}

TEST(GameMenu, StartAfterARestartFollowsTheSavedProgress) {
    // No level chosen since boot: a first run starts the first level at once; saved progress
    // opens the level list with every level reached, so a restart can go on where it stopped.
    struct Case {
        const char* what;
        std::optional<std::int32_t> saved_level;
        std::vector<std::string> list;  // the entries a walk to the right shows; empty: the level starts
    };
    const Case cases[] = {
        {"nothing saved", std::nullopt, {}},
        {"progress 0", 0, {}},
        {"progress 1", 1, {"EN First Steps", "EN text 55"}},
        {"progress 3", 3, {"EN First Steps", "EN text 55", "EN text 56", "EN text 57"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saves;
        if (c.saved_level) {
            SaveData stored;
            stored[save_index::kLevel] = *c.saved_level;
            ASSERT_TRUE(RecordStore::write_all(saves.path(), "2", stored.to_bytes()));
        }
        Shell shell({}, saves.path());
        shell.to_main_menu();
        Game& g = *shell;
        ASSERT_EQ(g.chosen_level, 0);
        g.update(menu_key::kSelect);  // Start
        if (c.list.empty()) {
            EXPECT_EQ(g.state, State::Playing);
            EXPECT_EQ(g.pending_level, 9217u);
            continue;
        }
        ASSERT_EQ(g.state, State::MainMenu);
        EXPECT_EQ(g.menu->cursor, 9u);
        std::vector<std::string> shown = {g.menu_label()};
        for (std::size_t i = 0; i < 12; ++i) {
            const std::size_t before = g.menu->cursor;
            g.update(menu_key::kRight);
            if (g.menu->cursor == before) break;
            shown.push_back(g.menu_label());
        }
        EXPECT_EQ(shown, c.list);
        g.update(menu_key::kSelect);  // the last level reached
        EXPECT_EQ(g.state, State::Playing);
        EXPECT_EQ(g.pending_level, ids::kLevelIds[c.list.size() - 1]);
    }
}

TEST(GameMenu, HelpAndAboutPages) {
    Shell shell;
    shell.to_main_menu();
    Game& g = *shell;
    shell.menu_to(2);
    g.update(menu_key::kSelect);
    EXPECT_TRUE(g.help_pending);
    EXPECT_EQ(g.help_page, "helpabout");
    shell.ticks(1);
    g.update(menu_key::kRight);  // the transition is running: keys are ignored
    EXPECT_EQ(g.menu->cursor, 2u);
    shell.ticks(28);
    EXPECT_EQ(g.state, State::MainMenu);
    shell.ticks(1);
    EXPECT_EQ(g.state, State::HelpAbout);
    EXPECT_EQ(g.help_text,
              "Use the arrow keys to move and space to strike. Enter selects in menus.\nEscape goes back.\n"
              "More help follows here.");
    shell.keys({menu_key::kUp});
    EXPECT_EQ(g.help_scroll, 0);
    shell.keys({menu_key::kDown, menu_key::kDown, menu_key::kDown, menu_key::kUp});
    EXPECT_EQ(g.help_scroll, 24);
    g.update(menu_key::kExit);
    EXPECT_EQ(g.state, State::MainMenu);
    EXPECT_EQ(g.help_scroll, 0);
    EXPECT_EQ(g.trans_target_a, 0);
    shell.ticks(30);
    EXPECT_EQ(g.trans_level_a, 0);

    shell.menu_to(3);
    g.update(menu_key::kSelect);
    shell.ticks(30);
    EXPECT_EQ(g.state, State::HelpAbout);
    EXPECT_EQ(g.help_text, "Version 1.4.8 of the demo; thanks for playing 1.4.8!");
}

TEST(GameMenu, HelpTextWrapsBelow237Pixels) {
    Shell shell;
    Game& g = *shell;
    // Every character advances 6 pixels: 39 characters (234) fit, 40 (240) do not.
    const std::string w39(39, 'a'), w50(50, 'b');
    // A space that starts a paragraph stays at the front of its line (a dialog drops it).
    g.help_text = "aaa " + std::string(35, 'c') + " d\n\n" + w50 + " e\n" + w39 + "\n f";
    EXPECT_EQ(g.help_lines(),
              (std::vector<std::string>{"aaa " + std::string(35, 'c'), "d", "", w50, "e", w39, " f"}));
}

TEST(GameMenu, LanguageQuitAndClearSave) {
    TempDir saves;
    SaveData stored;
    stored[save_index::kLevel] = 3;
    ASSERT_TRUE(RecordStore::write_all(saves.path(), "2", stored.to_bytes()));
    ASSERT_TRUE(RecordStore::write_all(saves.path(), "-9", Bytes{1}));

    Shell shell({.language_2_table = false}, saves.path());
    Game& g = *shell;
    EXPECT_EQ(g.progress, 3);
    EXPECT_TRUE(Menu::selectable(g.menu->items[12]));
    EXPECT_FALSE(Menu::selectable(g.menu->items[13]));
    shell.to_main_menu();

    shell.menu_to(4);
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.language, 1u);
    EXPECT_EQ(g.string_at(0), "L1 OK");
    g.update(menu_key::kSelect);  // language 2 has no table: the strings stay
    EXPECT_EQ(g.language, 2u);
    EXPECT_EQ(g.string_at(0), "L1 OK");
    for (int i = 0; i < 4; ++i) g.update(menu_key::kSelect);
    EXPECT_EQ(g.language, 0u);  // wrapped from 5
    EXPECT_EQ(g.string_at(0), "EN OK");

    // Options, then "Clear save".
    shell.menu_to(6);
    g.chosen_level = 2;
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.menu->cursor, 19u);
    g.update(menu_key::kSelect);
    EXPECT_FALSE(fs::exists(saves / "2"));
    EXPECT_EQ(RecordStore::read_all(saves.path(), "-9"), (Bytes{1}));
    EXPECT_EQ(g.save, SaveData{});
    EXPECT_EQ(g.progress, 0);
    EXPECT_EQ(g.chosen_level, 0);
    EXPECT_FALSE(Menu::selectable(g.menu->items[10]));
    EXPECT_EQ(g.menu->cursor, 19u);

    g.update(menu_key::kExit);
    shell.menu_to(7);
    g.save[save_index::kArenaRecord] = 42;
    g.update(menu_key::kSelect);
    EXPECT_EQ(g.state, State::Exited);
    EXPECT_TRUE(g.exit_requested);
    const auto written = RecordStore::read_all(saves.path(), "2");
    ASSERT_TRUE(written);
    EXPECT_EQ(SaveData::from_bytes(*written)->values[save_index::kArenaRecord], 42);
}

TEST(GameSaves, BootReadsProgressAndSettings) {
    struct Case {
        const char* what;
        std::optional<Bytes> save, settings;
        std::int64_t progress;
        std::int32_t combo0, combo1;
        std::uint8_t sound;
    };
    SaveData low;
    low[2] = 0;
    low[3] = 1;
    low[13] = 7;
    Bytes short_save = low.to_bytes();
    short_save.resize(71);
    const Case cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, 0, 3, 2, kSoundOn},
        {"raised combo lengths", low.to_bytes(), Bytes{0}, 7, 3, 2, kSoundOff},
        {"71 bytes are ignored", short_save, Bytes{5}, 0, 3, 2, kSoundOn},
        {"empty settings", std::nullopt, Bytes{}, 0, 3, 2, kSoundOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saves;
        if (c.save) {
            ASSERT_TRUE(RecordStore::write_all(saves.path(), "2", *c.save));
        }
        if (c.settings) {
            ASSERT_TRUE(RecordStore::write_all(saves.path(), "-9", *c.settings));
        }
        Shell shell({}, saves.path());
        EXPECT_EQ(shell->progress, c.progress);
        EXPECT_EQ(shell->save[2], c.combo0);
        EXPECT_EQ(shell->save[3], c.combo1);
        EXPECT_EQ(shell->sound_setting, c.sound);
        EXPECT_EQ(shell->audio.enabled(), c.sound != kSoundOff);
    }

    // Without a save directory nothing is read or written.
    Shell plain;
    plain->persist_save();
    plain->persist_settings();
    plain->clear_save_file();
    EXPECT_EQ(plain->save, SaveData{});

    TempDir saves;
    Shell with_dir({}, saves.path());
    with_dir->sound_setting = kSoundOff;
    with_dir->persist_settings();
    EXPECT_EQ(RecordStore::read_all(saves.path(), "-9"), (Bytes{0}));
    with_dir->sound_setting = kSoundNotAsked;
    with_dir->persist_settings();
    EXPECT_EQ(RecordStore::read_all(saves.path(), "-9"), (Bytes{1}));
}

// Records that are pipes do not hold up the start; a save that cannot be written is told and
// play goes on.
TEST(GameSaves, HostileSaveFoldersNeitherHangNorPassSilently) {
    TempDir saves;
    fs::create_directories(saves / "2");
    fs::create_directories(saves / "-9");
    make_fifo(saves / "2" / "1");
    make_fifo(saves / "-9" / "1");
    std::unique_ptr<Shell> shell;
    ASSERT_TRUE(returns_within([&] { shell = std::make_unique<Shell>(ShellFixtureOptions{}, saves.path()); }, 30,
                               {saves / "2" / "1", saves / "-9" / "1"}))
        << "boot waited on a pipe";
    EXPECT_EQ((*shell)->save, SaveData{});
    EXPECT_EQ((*shell)->sound_setting, kSoundOn);

    // A save folder that is a file: every write fails, and each is told once.
    TempDir other;
    write_bytes(other / "file", {1});
    Shell blocked({}, other / "file");
    std::ostringstream warnings;
    blocked->save_warnings = &warnings;
    blocked->persist_save();
    blocked->persist_settings();
    EXPECT_EQ(warnings.str(), "save: cannot write the progress to " + (other / "file" / "2").string() +
                                  "\nsave: cannot write the settings to " + (other / "file" / "-9").string() + "\n");
    EXPECT_EQ(blocked->state, State::LanguageSelect);
}

TEST(GameDraw, ScreensPaintWhatTheyShow) {
    Shell shell;
    Game& g = *shell;

    // Language choice: names from y 40, the arrows beside the chosen one.
    Framebuffer fb = drawn(g);
    EXPECT_EQ(fb.pixels[0] & 0xFF000000u, 0xFF000000u);  // opaque everywhere
    EXPECT_TRUE(any_lit(fb, 0, 0, 240, 24));              // title art
    EXPECT_TRUE(any_lit(fb, 80, 40, 160, 48));            // first name
    EXPECT_TRUE(any_lit(fb, 52, 42, 60, 50));             // left arrow at 60 - 8, y 40 + 2
    EXPECT_TRUE(any_lit(fb, 180, 42, 188, 50));           // right arrow
    EXPECT_FALSE(any_lit(fb, 180, 52, 188, 60));          // none beside the second name
    EXPECT_TRUE(any_lit(fb, 20, 306, 100, 314));          // soft keys
    g.update(menu_key::kDown);
    fb = drawn(g);
    EXPECT_FALSE(any_lit(fb, 180, 42, 188, 50));
    EXPECT_TRUE(any_lit(fb, 180, 52, 188, 60));  // y 40 + 10 + 2

    // The prompt: first line at y 55.
    g.update(menu_key::kSelect);
    fb = drawn(g);
    EXPECT_TRUE(any_lit(fb, 20, 55, 220, 63));
    EXPECT_FALSE(any_lit(fb, 0, 40, 240, 55));

    // Main menu: title at t = 32, label at 48, the right arrow only when an item follows.
    g.update(menu_key::kSelect);
    shell.ticks(39 + 30);
    fb = drawn(g);
    EXPECT_TRUE(any_lit(fb, 60, 32, 180, 40));
    EXPECT_TRUE(any_lit(fb, 60, 48, 180, 56));
    // The arrow's top rows are empty and the label may reach x 152 above y 56: look below it.
    const std::int32_t arrow_y = 32 + 16 + 1 + 4 + 3;
    EXPECT_TRUE(any_lit(fb, 120 + 24 + 8, arrow_y, 120 + 24 + 16, arrow_y + 5));
    EXPECT_TRUE(any_lit(fb, 224, 304, 240, 312));  // title art frames 2 to 4 at the corner
    g.menu->cursor = 7;                             // the last of its group
    fb = drawn(g);
    EXPECT_FALSE(any_lit(fb, 120 + 24 + 8, arrow_y, 120 + 24 + 16, arrow_y + 5));
    const Framebuffer quit_frame = fb;
    g.menu->cursor = 6;
    EXPECT_NE(drawn(g).pixels, quit_frame.pixels);  // another label

    // Help page: no title art, lines from y 0, scrolled by 12.
    g.menu->cursor = 2;
    g.update(menu_key::kSelect);
    shell.ticks(30);
    ASSERT_EQ(g.state, State::HelpAbout);
    fb = drawn(g);
    EXPECT_TRUE(any_lit(fb, 2, 0, 20, 8));
    EXPECT_FALSE(any_lit(fb, 0, 8, 240, 12));
    EXPECT_FALSE(any_lit(fb, 0, 0, 2, 320));
    EXPECT_TRUE(any_lit(fb, 130, 306, 230, 314));
    const Framebuffer top = fb;
    g.update(menu_key::kDown);
    fb = drawn(g);
    EXPECT_NE(fb.pixels, top.pixels);
    // Scrolled by one line: what was line 1 is now line 0.
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 240; ++x) ASSERT_EQ(fb.pixels[y * 240 + x], top.pixels[(y + 12) * 240 + x]);
    }

    // The placeholder screen of a started level.
    g.update(menu_key::kExit);
    shell.ticks(30);
    g.menu->cursor = 0;
    g.update(menu_key::kSelect);
    ASSERT_EQ(g.state, State::Playing);
    fb = drawn(g);
    EXPECT_TRUE(any_lit(fb, 60, 140, 180, 148));
    EXPECT_TRUE(any_lit(fb, 60, 160, 180, 168));
    EXPECT_FALSE(any_lit(fb, 0, 100, 240, 140));

    // Drawing changes nothing, and without a font only black is drawn.
    Game bare(shell.packs.path(), [] { return nullptr; });
    fb = drawn(bare);
    EXPECT_EQ(fb.pixels, std::vector<Pixel>(240 * 320, 0xFF000000u));
}

TEST(GameDraw, HdFramesUseTheLargeSheets) {
    TempDir packs;
    write_shell_fixture(packs.path(), {.hd = true});
    Game game(packs.path(), [] { return nullptr; });
    ASSERT_TRUE(game.resources.enable_hd());
    ASSERT_TRUE(game.boot());
    Framebuffer hd = Framebuffer::game_scaled(4);
    game.draw(hd);
    Framebuffer phone = Framebuffer::game();
    Shell plain;
    plain->draw(phone);
    // The HD frame has detail the phone frame enlarged does not.
    bool differs = false, lit = false;
    for (std::uint32_t y = 0; y < 1280 && !differs; ++y) {
        for (std::uint32_t x = 0; x < 960; ++x) {
            const Pixel h = hd.pixels[y * 960 + x], p = phone.pixels[(y / 4) * 240 + x / 4];
            lit = lit || (h & 0xFFFFFF) != 0;
            if (h != p) {
                differs = true;
                break;
            }
        }
    }
    EXPECT_TRUE(lit);
    EXPECT_TRUE(differs);
}

