// A long seeded run of random input through the play window's App over every demo level and the
// arena: held directions, attacks, jumps, selects, the pause menu and its items, deaths and
// continues, completed levels, quitting and starting the game again. Nothing may crash or trip
// the sanitizers, health and magic stay within their bounds after every step, and the save
// directory reads back valid at the end.
//
// STORMREND_SOAK_STEPS sets the number of level steps (100000 by default); STORMREND_SEED seeds
// both the input and the levels (12345 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "demo_pack_dir.hpp"
#include "fake_window.hpp"
#include "gameplay_access.hpp"
#include "shell/play_window.hpp"
#include "shell/record_store.hpp"
#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

using namespace testing_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultSteps = 100000;
constexpr std::uint32_t kDefaultSeed = 12345;
// One frame is drawn and presented every this many steps.
constexpr std::uint64_t kDrawEvery = 8;
// A level that has not killed the player for this many steps does it on purpose.
constexpr std::uint64_t kStepsBeforeAForcedDeath = 1500;

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Tally {
    std::uint64_t steps = 0, deaths = 0, forced_deaths = 0, continues = 0, pauses = 0, pause_main_menu = 0,
                  pause_exits = 0, pause_help = 0, sound_toggles = 0, completed = 0, weapon_cycles = 0, draws = 0;
    std::map<std::uint32_t, std::uint64_t> steps_by_level;

    std::string summary() const {
        std::ostringstream out;
        out << steps << " steps, " << deaths << " deaths (" << forced_deaths << " forced), " << continues
            << " continues, " << pauses << " pause menus (" << pause_main_menu << " to the menu, " << pause_exits
            << " exits, " << pause_help << " help, " << sound_toggles << " sound toggles), " << completed
            << " levels completed, " << weapon_cycles << " weapon cycles, " << draws << " frames";
        return out.str();
    }
};

class Soak {
public:
    Soak(fs::path packs, fs::path saves, std::uint32_t seed) : packs_(std::move(packs)), saves_(std::move(saves)), rng_(seed) {
        start_game();
    }

    // Plays `level` (arena for 9216) for `steps` level steps.
    void play(std::uint32_t level, std::uint64_t steps) {
        level_ = level;
        start_level();
        std::uint64_t since_death = 0;
        const std::uint64_t done = tally.steps_by_level[level];
        // Turns spent in menus do not count; the cap only guards against a run that stops stepping.
        for (std::uint64_t turn = 0; tally.steps_by_level[level] - done < steps && turn < 4 * steps + 1000 &&
                                     !::testing::Test::HasFatalFailure();
             ++turn) {
            random_keys();
            step();
            check_bounds();
            ++since_death;
            if (game().state == State::Dead) since_death = 0;
            if (since_death > kStepsBeforeAForcedDeath && game().state == State::Playing && game().gameplay) {
                arrange(*game().gameplay).player.health = 0;
                ++tally.forced_deaths;
                since_death = 0;
            }
            react_to_state();
        }
    }

    // Saves what the last level earned, as closing the window does.
    void close() { game().save_before_close(); }
    Game& game() { return *rig_->app.game; }

    Tally tally;

private:
    struct Rig {
        FakeScreen screen;
        FakeLoop loop{screen};
        Instant now = Instant{} + 1000s;
        std::ostringstream err;
        App app;
        explicit Rig(std::unique_ptr<Game> game) : app(std::move(game), 1, err, [this] { return now; }) {
            app.resumed(loop);
        }
    };

    // Boots the game from the pack and save directories, as a new start of the program would.
    void start_game() {
        auto game = std::make_unique<Game>(packs_, [] { return nullptr; });
        game->set_save_dir(saves_);
        auto booted = game->boot();
        ASSERT_TRUE(booted) << booted.error().display();
        rig_ = std::make_unique<Rig>(std::move(game));
    }

    void start_level() {
        game().start_level(level_, level_ == ids::kArena);
        ASSERT_TRUE(game().gameplay) << "level " << level_ << ": " << game().take_load_report().value_or("");
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    void press(Key key) {
        rig_->app.window_event(rig_->loop, KeyEvent{key, true, false});
        rig_->app.window_event(rig_->loop, KeyEvent{key, false, false});
    }
    void set_held(Key key, bool held) { rig_->app.window_event(rig_->loop, KeyEvent{key, held, false}); }

    void random_keys() {
        Game& g = game();
        if (g.pause_menu_open()) {
            // Browse and choose at random; every item gets chosen now and then.
            const Key keys[] = {Key::Up, Key::Up, Key::Down, Key::Enter, Key::Escape};
            if (chance(0.5)) {
                const std::uint8_t sound = g.sound_setting;
                press(keys[std::uniform_int_distribution<int>(0, 4)(rng_)]);
                if (game().sound_setting != sound) ++tally.sound_toggles;
            }
            return;
        }
        if (g.state != State::Playing) return;
        for (Key key : {Key::Left, Key::Right, Key::Down}) {
            if (chance(key == Key::Down ? 0.03 : 0.08)) {
                const bool held = key == Key::Left    ? rig_->app.left_key_held
                                  : key == Key::Right ? rig_->app.right_key_held
                                                      : rig_->app.down_key_held;
                set_held(key, !held);
            }
        }
        if (chance(0.10)) press(Key::Space);
        if (chance(0.05)) press(Key::Up);
        if (chance(0.02)) {
            const std::int32_t weapon = g.gameplay ? g.gameplay->view().player.weapon : 0;
            press(Key::Enter);
            if (g.gameplay && g.gameplay->view().player.weapon != weapon) ++tally.weapon_cycles;
        }
        if (chance(0.004)) {
            press(Key::Escape);
            if (g.pause_menu_open()) ++tally.pauses;
        }
    }

    void step() {
        rig_->now = rig_->app.next_tick;
        const bool stepped = game().state == State::Playing && game().gameplay;
        rig_->app.about_to_wait(rig_->loop);
        if (stepped) {
            ++tally.steps;
            ++tally.steps_by_level[level_];
        }
        if (tally.steps % kDrawEvery == 0) {
            rig_->app.window_event(rig_->loop, RedrawEvent{});
            ++tally.draws;
        }
    }

    void check_bounds() {
        if (!game().gameplay) return;
        const Gameplay& level = *game().gameplay;
        const Player& p = level.view().player;
        ASSERT_GE(p.health, 0) << "level " << level_ << " step " << tally.steps;
        ASSERT_LE(p.health, p.health_max) << "level " << level_ << " step " << tally.steps;
        ASSERT_GE(level.view().magic, 0) << "level " << level_ << " step " << tally.steps;
        ASSERT_LE(level.view().magic, level.view().magic_max) << "level " << level_ << " step " << tally.steps;
    }

    // Whatever screen the input led to, the run goes on in the same level.
    void react_to_state() {
        Game& g = game();
        switch (g.state) {
            case State::Dead:
                ++tally.deaths;
                // Continue where possible; now and then give up for the menu.
                if (!g.gameplay->view().arena && chance(0.8)) {
                    press(Key::Enter);
                    ASSERT_EQ(g.state, State::Playing);
                    ++tally.continues;
                } else {
                    press(Key::Escape);
                    ASSERT_EQ(g.state, State::MainMenu);
                    start_level();
                }
                break;
            case State::LevelComplete:
                ++tally.completed;
                press(Key::Escape);
                start_level();
                break;
            case State::MainMenu:
                ++tally.pause_main_menu;
                start_level();
                break;
            case State::HelpAbout:
                ++tally.pause_help;
                press(Key::Down);
                press(Key::Escape);
                ASSERT_EQ(g.state, State::MainMenu);
                start_level();
                break;
            case State::Exited:
                // The window closed; the next start of the game reads the save back.
                ++tally.pause_exits;
                ASSERT_TRUE(rig_->loop.exited);
                start_game();
                start_level();
                break;
            default:
                break;
        }
    }

    fs::path packs_, saves_;
    std::mt19937 rng_;
    std::unique_ptr<Rig> rig_;
    std::uint32_t level_ = 0;
};

TEST(ShellSoak, RandomPlayThroughEveryDemoLevel) {
    const auto& demo = demo_pack_dir();
    ASSERT_EQ(demo.error, "");
    const std::uint64_t total = env_number("STORMREND_SOAK_STEPS", kDefaultSteps);
    const auto seed = static_cast<std::uint32_t>(env_number("STORMREND_SEED", kDefaultSeed));
    const ScopedEnv level_seed("STORMREND_SEED", std::to_string(seed));
    TempDir saves;

    std::vector<std::uint32_t> levels(ids::kLevelIds.begin(), ids::kLevelIds.end());
    levels.push_back(ids::kArena);
    Soak soak(demo.path(), saves.path(), seed);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::uint64_t share = total / levels.size() + (i < total % levels.size() ? 1 : 0);
        soak.play(levels[i], share);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << soak.tally.summary();
    }
    soak.close();
    std::cout << "soak: seed " << seed << ": " << soak.tally.summary() << "\n";

    EXPECT_GE(soak.tally.steps, total);
    for (const auto level : levels) EXPECT_GT(soak.tally.steps_by_level[level], 0u) << level;
    EXPECT_GT(soak.tally.deaths, 0u);
    EXPECT_GT(soak.tally.continues, 0u);
    EXPECT_GT(soak.tally.pauses, 0u);
    EXPECT_GT(soak.tally.weapon_cycles, 0u);

    // The save directory holds a valid save and settings, and a new start reads what the run
    // last had.
    const auto bytes = RecordStore::read_all(saves.path(), "2");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), kSaveRecordSize);
    const auto stored = SaveData::from_bytes(*bytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, soak.game().save);
    EXPECT_GE((*stored)[save_index::kComboLength0], 3);
    EXPECT_GE((*stored)[save_index::kComboLength1], 2);
    EXPECT_GE((*stored)[save_index::kLevel], 0);
    EXPECT_LE((*stored)[save_index::kLevel], 10);
    EXPECT_GE((*stored)[save_index::kArenaRecord], 0);
    if (soak.tally.sound_toggles > 0) {
        const auto settings = RecordStore::read_all(saves.path(), "-9");
        ASSERT_TRUE(settings);
        ASSERT_EQ(settings->size(), 1u);
        EXPECT_EQ((*settings)[0], soak.game().sound_setting == kSoundOff ? 0 : 1);
    }
    for (const auto& entry : fs::directory_iterator(saves.path())) {
        // Only the two stores: nothing half written is left beside them.
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "2" || name == "-9") << name;
    }
    Game again(demo.path(), [] { return nullptr; });
    again.set_save_dir(saves.path());
    ASSERT_TRUE(again.boot());
    EXPECT_EQ(again.save, soak.game().save);
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
