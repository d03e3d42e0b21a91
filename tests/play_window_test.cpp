// The play window's App on a fake window, presenter, event loop and clock: window creation,
// key mapping, tick pacing, failures (the scaling itself: output_test).
#include <gtest/gtest.h>

#include <sstream>

#include "fake_window.hpp"
#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "shell/play_window.hpp"
#include "assets/png.hpp"
#include "shell/record_store.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
using namespace std::chrono_literals;

namespace {

// An App over a game that never booted (no packs needed): the state is set by hand.
struct Rig {
    FakeScreen screen;
    FakeLoop loop{screen};
    Instant now = Instant{} + 1000s;
    std::ostringstream err;
    App app;

    explicit Rig(std::uint32_t scale = 3, bool resume = true,
                 std::unique_ptr<Game> game = std::make_unique<Game>(std::filesystem::path("/nonexistent-pack-dir")))
        : app(std::move(game), scale, err, [this] { return now; }) {
        if (resume) app.resumed(loop);
    }
    Game& game() { return *app.game; }
    void key(Key k, bool pressed, bool repeat = false) { app.window_event(loop, KeyEvent{k, pressed, repeat}); }
    void press(Key k) {
        key(k, true);
        key(k, false);
    }
    // Moves the clock to the due tick and lets the loop run out of events.
    void next_tick() {
        now = app.next_tick;
        app.about_to_wait(loop);
    }
};

// Records the level's events.
struct Heard : GameplayObserver {
    std::vector<std::string> lines;
    void event(std::string_view line) override { lines.emplace_back(line); }
    bool any_starting(std::string_view prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
};

// A booted shell on fixture packs whose level 9217 is a flat floor; with `intro` it opens with
// the intro text (string 114), which holds the level still.
std::unique_ptr<Game> level_game(const TempDir& packs, bool intro,
                                 std::vector<authoring::EntityGroupSpec> groups = {}) {
    write_gameplay_fixture(packs.path());
    std::vector<std::string> rows(10, std::string(30, '.'));
    rows.push_back(std::string(30, '#'));
    rows.push_back(std::string(30, '#'));
    auto map = fixture_map(rows);
    map.q = intro ? 114 : 0;
    groups.push_back({26, {authoring::player_spawn(40, 160)}, {}});
    put_levels(packs.path(), {Bytes{}, authoring::write_level(map, groups)});
    auto game = std::make_unique<Game>(packs.path(), [] { return nullptr; });
    if (auto booted = game->boot(); !booted) ADD_FAILURE() << booted.error().display();
    return game;
}

// Screenshots and captures into FOLDER at a fixed time, their paths printed to OUT.
PlayOptions shot_options(const std::filesystem::path& folder, std::ostringstream& out) {
    PlayOptions options;
    options.screenshot_folder = folder;
    options.out = &out;
    options.timestamp = [] { return std::string("2025-05-20_14-03-07"); };
    return options;
}

}  // namespace

TEST(PlayWindow, CreatesItsWindowOnceAtTheScaledSize) {
    Rig rig(3);
    ASSERT_EQ(rig.loop.created.size(), 1u);
    EXPECT_EQ(rig.loop.created[0].title, "Stormrend: Oathfall (PC port)");
    EXPECT_EQ(rig.loop.created[0].inner_size, (PixelSize{720, 960}));
    EXPECT_FALSE(rig.loop.created[0].resizable);
    EXPECT_EQ(rig.loop.presenter().size(), (PixelSize{720, 960}));
    EXPECT_EQ(rig.app.next_tick, rig.now + 40ms);
    EXPECT_EQ(rig.screen.redraw_requests, 1);
    rig.app.resumed(rig.loop);
    EXPECT_EQ(rig.loop.created.size(), 1u);
    EXPECT_FALSE(rig.loop.exited);
    EXPECT_EQ(rig.err.str(), "");
}

TEST(PlayWindow, WindowAndSurfaceFailuresEndTheLoop) {
    struct Case {
        const char* what;
        std::uint32_t scale;
        std::optional<std::string> window_error, presenter_error;
        bool refuse_resize;
        std::string message;
    };
    const Case cases[] = {
        {"window", 3, "no display", std::nullopt, false, "create window failed: no display\n"},
        {"surface", 3, std::nullopt, "no renderer", false, "create pixel surface failed: no renderer\n"},
        {"resize", 3, std::nullopt, std::nullopt, true, "surface resize failed: too big\n"},
        {"size beyond 32 bits", 0x10000000u, std::nullopt, std::nullopt, false,
         "create window failed: a window of 64424509440x85899345920 pixels cannot be made\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.scale, false);
        rig.loop.window_error = c.window_error;
        rig.loop.presenter_error = c.presenter_error;
        rig.loop.refuse_resize = c.refuse_resize;
        rig.app.resumed(rig.loop);
        EXPECT_TRUE(rig.loop.exited);
        EXPECT_EQ(rig.err.str(), c.message);
        EXPECT_EQ(rig.app.window_failure.value_or("") + "\n", c.message);
        EXPECT_EQ(rig.app.window, nullptr);
        // Without a window nothing ticks.
        rig.now += 1s;
        rig.app.about_to_wait(rig.loop);
        EXPECT_FALSE(rig.loop.deadline.has_value());
    }
}

TEST(PlayWindow, MenuKeysGoToTheShellAtOnce) {
    Rig rig;
    rig.game().state = State::LanguageSelect;
    rig.press(Key::Down);
    rig.press(Key::Down);
    EXPECT_EQ(rig.game().language, 2u);
    rig.press(Key::Up);
    EXPECT_EQ(rig.game().language, 1u);
    rig.key(Key::Down, true, true);  // an auto-repeat changes nothing
    rig.press(Key::Other);
    EXPECT_EQ(rig.game().language, 1u);
    EXPECT_FALSE(rig.app.down_key_held);

    rig.press(Key::Space);  // select outside play
    EXPECT_EQ(rig.game().state, State::AudioPrompt);
    rig.game().state = State::LanguageSelect;
    rig.press(Key::Enter);
    EXPECT_EQ(rig.game().state, State::AudioPrompt);
    // Releases send nothing.
    rig.game().state = State::LanguageSelect;
    rig.key(Key::Enter, false);
    rig.key(Key::Space, false);
    EXPECT_EQ(rig.game().state, State::LanguageSelect);

    EXPECT_FALSE(rig.loop.exited);
    rig.key(Key::Escape, true);  // exit in LanguageSelect closes the game
    EXPECT_EQ(rig.game().state, State::Exited);
    EXPECT_TRUE(rig.loop.exited);
}

TEST(PlayWindow, PlayKeysAreHeldOrQueuedForTheNextTick) {
    // Under the level's intro the level holds still and keeps the key each step hands it.
    TempDir packs;
    Rig rig(3, true, level_game(packs, true));
    Game& game = rig.game();
    Heard heard;
    game.level_observer = &heard;
    game.start_level(9217, false);
    ASSERT_TRUE(game.gameplay && game.gameplay->view().intro);
    Gameplay& level = *game.gameplay;

    rig.key(Key::Left, true);
    rig.key(Key::Right, true);
    EXPECT_EQ(rig.app.queued_key, LevelKey::Right);  // the last arrow pressed wins the queue
    EXPECT_EQ(rig.app.step_input(), (LevelInput{0, false, LevelKey::Right}));  // both held: no direction
    rig.next_tick();
    EXPECT_EQ(rig.app.queued_key, LevelKey::None);  // handed to the level

    rig.key(Key::Right, false);
    rig.key(Key::Left, true, true);  // repeats of a held key change nothing either
    EXPECT_EQ(rig.app.step_input(), (LevelInput{-1, false, LevelKey::None}));  // nothing queued
    rig.next_tick();
    rig.key(Key::Left, false);
    rig.key(Key::Right, true, true);  // a repeat without the press: still not held
    rig.key(Key::Down, true);
    EXPECT_EQ(rig.app.step_input(), (LevelInput{0, true, LevelKey::Down}));
    rig.next_tick();
    rig.key(Key::Down, false);

    // Up and Space between two ticks: the attack goes first, the jump waits for the next tick.
    rig.key(Key::Up, true);
    rig.key(Key::Space, true);
    EXPECT_EQ(game.state, State::Playing);  // Space does not select during play
    EXPECT_EQ(rig.app.step_input(), (LevelInput{0, false, LevelKey::Attack}));
    rig.next_tick();
    EXPECT_FALSE(rig.app.attack_pressed);
    EXPECT_TRUE(rig.app.jump_pressed);
    EXPECT_EQ(rig.app.step_input(), (LevelInput{0, false, LevelKey::Jump}));
    rig.next_tick();
    EXPECT_FALSE(rig.app.jump_pressed);
    // The intro held everything: no step, no swing, no jump.
    EXPECT_EQ(level.view().steps, 0u);
    EXPECT_EQ(level.view().player.state, 0u);
    EXPECT_TRUE(heard.lines.empty());

    // Enter dismisses the intro; then each tick is one step of the kind asked for.
    rig.press(Key::Enter);
    EXPECT_FALSE(level.view().intro);
    rig.next_tick();
    EXPECT_EQ(level.view().steps, 1u);
    rig.key(Key::Space, true);
    rig.next_tick();
    EXPECT_EQ(level.view().steps, 2u);
    EXPECT_TRUE(heard.any_starting("player attacks (action 54"));
    for (int i = 0; i < 10; ++i) rig.next_tick();
    ASSERT_EQ(level.view().player.state, 0u);
    rig.press(Key::Up);
    rig.next_tick();
    EXPECT_TRUE(heard.any_starting("player jumps (action 24)"));
    EXPECT_EQ(level.view().steps, 13u);

    // Over the pause menu the arrows browse it and nothing waits for the level.
    rig.press(Key::Escape);
    ASSERT_TRUE(game.pause_menu_open());
    rig.press(Key::Up);
    rig.press(Key::Up);
    rig.press(Key::Down);
    EXPECT_EQ(game.pause.item, PauseItem::MainMenu);
    rig.press(Key::Right);
    rig.press(Key::Left);
    EXPECT_EQ(rig.app.queued_key, LevelKey::None);
    EXPECT_FALSE(rig.app.jump_pressed);
    rig.press(Key::Escape);
    EXPECT_FALSE(game.pause_menu_open());
    rig.press(Key::Right);
    EXPECT_EQ(rig.app.queued_key, LevelKey::Right);

    // Outside play the one-shot requests wait, and no level step runs.
    rig.key(Key::Space, true);
    game.state = State::MainMenu;
    rig.next_tick();
    EXPECT_TRUE(rig.app.attack_pressed);
    EXPECT_EQ(level.view().steps, 13u);
    game.level_observer = nullptr;
    level.set_observer(nullptr);
}

TEST(PlayWindow, ALevelThatFailsToLoadIsReportedOnceAndExitLeavesIt) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    Game& game = rig.game();
    game.state = State::MainMenu;
    game.menu->cursor = 0;
    std::filesystem::remove(packs / "RP9");
    rig.press(Key::Enter);  // Start: the first level, which is gone
    ASSERT_EQ(game.state, State::Playing);
    EXPECT_FALSE(game.gameplay);
    rig.next_tick();
    rig.next_tick();
    const std::string err = rig.err.str();
    EXPECT_TRUE(err.starts_with("level 9217 failed to load: level chunk: RpError(\"")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    rig.press(Key::Escape);
    EXPECT_EQ(game.state, State::MainMenu);
    EXPECT_FALSE(rig.loop.exited);
}

TEST(PlayWindow, TraceTellsStatesStepsAndEvents) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    std::ostringstream trace;
    rig.app.trace_to(trace);
    rig.game().start_level(9217, false);
    rig.key(Key::Space, true);
    rig.next_tick();
    const std::string text = trace.str();
    const auto attack = text.find("level: player attacks (action 54");
    const auto step = text.find("step: x=40 y=160 action=54 weapon=0 health=1024/1024 magic=0/1024 kills=0 orbs=0\n");
    const auto state = text.find("state: Playing\n");
    EXPECT_EQ(state, 0u) << text;
    EXPECT_LT(attack, step) << text;
    EXPECT_NE(step, std::string::npos) << text;
}

TEST(PlayWindow, TraceTellsWhenTheMenusTakeKeys) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    Game& game = rig.game();
    std::ostringstream trace;
    rig.app.trace_to(trace);
    // The main menu takes keys once its transition is over, and the trace says so once.
    game.state = State::MainMenu;
    game.trans_level_a = 2 * 1400;
    rig.next_tick();
    EXPECT_EQ(trace.str(), "state: MainMenu\n");
    for (int i = 0; i < 3; ++i) rig.next_tick();
    EXPECT_EQ(trace.str(), "state: MainMenu\nmenu: takes keys\n");

    // The pause menu's line, each time it changes.
    trace.str("");
    game.start_level(9217, false);
    for (const Key key : {Key::Escape, Key::Up, Key::Enter, Key::Escape, Key::Escape}) rig.press(key);
    rig.next_tick();
    EXPECT_EQ(trace.str(),
              "state: Playing\npause: Exit\npause: Main menu\npause: Return to main menu?\npause: Main menu\n"
              "pause: closed\nstep: x=40 y=160 action=0 weapon=0 health=1024/1024 magic=0/1024 kills=0 orbs=0\n");
}

// A key pressed in play and Escape right after it, before the next tick: the pause menu opens on
// its first item and stays there; the key does nothing to the level either.
TEST(PlayWindow, AKeyPressedInPlayDoesNotActInThePauseMenuAfterIt) {
    for (const Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Enter}) {
        SCOPED_TRACE(static_cast<int>(key));
        TempDir packs;
        Rig rig(3, true, level_game(packs, false));
        Game& game = rig.game();
        game.start_level(9217, false);
        ASSERT_TRUE(game.gameplay && !game.gameplay->view().intro);
        rig.next_tick();
        const LevelState& level = game.gameplay->view();
        const auto steps = level.steps;
        const auto x = level.player.x;
        rig.press(key);
        rig.press(Key::Escape);
        for (int i = 0; i < 3; ++i) rig.next_tick();
        ASSERT_TRUE(game.pause_menu_open());
        EXPECT_EQ(game.pause_menu_text(), "Exit");
        EXPECT_EQ(level.steps, steps);
        EXPECT_EQ(level.player.x, x);
        EXPECT_EQ(level.player.state, 0u);
        // Closed again, the level goes on without the old key.
        rig.press(Key::Escape);
        rig.next_tick();
        EXPECT_EQ(level.steps, steps + 1);
        EXPECT_EQ(level.player.state, 0u);
    }
}

TEST(PlayWindow, TicksFollowTheDeadlineWithoutCatchingUp) {
    Rig rig;
    Game& game = rig.game();
    game.state = State::MainMenu;
    game.trans_target_a = kTransitionFull;  // each tick moves the counter by 1400
    const Instant first_due = rig.app.next_tick;

    rig.now = first_due - 1ms;  // early: no tick, sleep until it is due
    rig.app.about_to_wait(rig.loop);
    EXPECT_EQ(game.trans_level_a, 0);
    EXPECT_EQ(rig.loop.deadline, first_due);

    rig.now = first_due + 3ms;  // a little late: the schedule keeps its phase
    const int redraws = rig.screen.redraw_requests;
    rig.app.about_to_wait(rig.loop);
    EXPECT_EQ(game.trans_level_a, 1400);
    EXPECT_EQ(rig.app.next_tick, first_due + 40ms);
    EXPECT_EQ(rig.loop.deadline, first_due + 40ms);
    EXPECT_EQ(rig.screen.redraw_requests, redraws + 1);
    rig.app.about_to_wait(rig.loop);  // called again before it is due: nothing
    EXPECT_EQ(game.trans_level_a, 1400);

    // The machine stalls for half a second: exactly one tick, the next one 40 ms later.
    rig.now = first_due + 540ms;
    rig.app.about_to_wait(rig.loop);
    EXPECT_EQ(game.trans_level_a, 2800);
    EXPECT_EQ(rig.app.next_tick, rig.now + 40ms);
    EXPECT_EQ(rig.loop.deadline, rig.now + 40ms);
    rig.app.about_to_wait(rig.loop);
    EXPECT_EQ(game.trans_level_a, 2800);
}

TEST(PlayWindow, ExitRequestAfterATickEndsTheLoopWithoutRedraw) {
    Rig rig;
    rig.game().state = State::Exited;
    rig.game().exit_requested = true;
    const int redraws = rig.screen.redraw_requests;
    rig.next_tick();
    EXPECT_TRUE(rig.loop.exited);
    EXPECT_EQ(rig.screen.redraw_requests, redraws);
}

TEST(PlayWindow, WindowEvents) {
    Rig rig;
    FakePresenter& presenter = rig.loop.presenter();
    rig.app.window_event(rig.loop, ResizeEvent{{800, 600}});
    EXPECT_EQ(presenter.size(), (PixelSize{800, 600}));
    const int resizes = presenter.resizes;
    const int redraws = rig.screen.redraw_requests;
    rig.app.window_event(rig.loop, ResizeEvent{{800, 600}});  // same size: no new buffer
    rig.app.window_event(rig.loop, ResizeEvent{{0, 600}});    // minimised: kept
    rig.app.window_event(rig.loop, ResizeEvent{{0x80000000u, 600}});
    EXPECT_EQ(presenter.resizes, resizes);
    EXPECT_EQ(presenter.size(), (PixelSize{800, 600}));
    EXPECT_EQ(rig.screen.redraw_requests, redraws + 3);  // but every one asks for a redraw

    rig.press(Key::F11);
    EXPECT_TRUE(rig.screen.fullscreen);
    rig.key(Key::F11, true, true);  // held: no toggling back and forth
    EXPECT_TRUE(rig.screen.fullscreen);
    rig.press(Key::F11);
    EXPECT_FALSE(rig.screen.fullscreen);

    EXPECT_FALSE(rig.loop.exited);
    rig.app.window_event(rig.loop, CloseEvent{});
    EXPECT_TRUE(rig.loop.exited);
}

TEST(PlayWindow, RedrawScalesAndCentresTheFrame) {
    Rig rig;
    FakePresenter& presenter = rig.loop.presenter();
    rig.app.window_event(rig.loop, RedrawEvent{});
    ASSERT_EQ(presenter.presents, 1);
    // The shell without fonts paints opaque black; alpha is dropped on the way out.
    EXPECT_EQ(presenter.presented, std::vector<std::uint32_t>(720u * 960u, 0u));

    // F11 on a 1920x1080 screen: the surface follows the client area, black bars both sides.
    rig.press(Key::F11);
    rig.app.window_event(rig.loop, RedrawEvent{});
    EXPECT_EQ(presenter.size(), (PixelSize{1920, 1080}));
    EXPECT_EQ(presenter.presents, 2);

    // Minimised: nothing presented, ticks go on.
    rig.screen.client = {1920, 0};
    rig.app.window_event(rig.loop, RedrawEvent{});
    EXPECT_EQ(presenter.presents, 2);
    rig.game().state = State::MainMenu;
    rig.game().trans_target_a = kTransitionFull;
    rig.next_tick();
    EXPECT_EQ(rig.game().trans_level_a, 1400);

    // An unreadable client size stops the program.
    rig.screen.client_error = "handle is invalid";
    rig.app.window_event(rig.loop, RedrawEvent{});
    EXPECT_TRUE(rig.loop.exited);
    ASSERT_TRUE(rig.app.fatal_error.has_value());
    EXPECT_NE(rig.app.fatal_error->find("handle is invalid"), std::string::npos);
    EXPECT_NE(rig.app.fatal_error->find("failed unexpectedly"), std::string::npos);
}

TEST(PlayWindow, RunReportsBootAndEventLoopFailures) {
    TempDir dir;
    std::filesystem::create_directories(dir / "hd");
    write_bytes(dir / "hd" / "1031_0.png", {0});
    std::ostringstream err;
    bool loop_made = false;
    std::vector<PlayFailure> reported;
    PlayOptions options;
    options.report_failure = [&](const PlayFailure& failure) { reported.push_back(failure); };
    const int status = play_window::run(dir.path(), 3, std::nullopt, [&]() -> std::expected<std::unique_ptr<EventLoop>, std::string> {
        loop_made = true;
        return std::unexpected(std::string("unused"));
    }, err, options);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(loop_made);
    const std::string text = err.str();
    EXPECT_TRUE(text.starts_with("HD art enabled: rendering at 960x1280 from hd/ sheets\nboot failed: RP error: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].kind, PlayFailureKind::Boot);
    EXPECT_EQ(reported[0].detail + "\n", text.substr(text.find("boot failed")));
}

TEST(PlayWindow, AWindowThatCannotOpenIsAFailure) {
    TempDir packs;
    write_gameplay_fixture(packs.path());
    // A loop on a screen where no window can be made: the window's own failure ends the run.
    struct NoWindow final : EventLoop {
        std::expected<void, std::string> run(ApplicationHandler& handler) override {
            FakeScreen screen;
            FakeLoop active(screen);
            active.window_error = "no display";
            handler.resumed(active);
            return {};
        }
    };
    struct Case {
        const char* what;
        EventLoopFactory loop;
        std::string detail;
    };
    const Case cases[] = {
        {"no event loop", [] { return std::expected<std::unique_ptr<EventLoop>, std::string>(std::unexpected("no video")); },
         "event loop failed: no video"},
        {"no window", [] { return std::expected<std::unique_ptr<EventLoop>, std::string>(std::make_unique<NoWindow>()); },
         "create window failed: no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream err;
        std::vector<PlayFailure> reported;
        PlayOptions options;
        options.report_failure = [&](const PlayFailure& failure) { reported.push_back(failure); };
        EXPECT_EQ(play_window::run(packs.path(), 2, std::nullopt, c.loop, err, options), 1);
        EXPECT_EQ(err.str(), c.detail + "\n");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].kind, PlayFailureKind::Window);
        EXPECT_EQ(reported[0].detail, c.detail);
    }
}

TEST(PlayWindow, TheLanguageIsRememberedOnceTheListIsLeft) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    std::vector<std::uint32_t> told;
    PlayOptions options;
    options.remember_language = [&](std::uint32_t language) { told.push_back(language); };
    rig.app.set_options(options);
    ASSERT_EQ(rig.game().state, State::LanguageSelect);
    // Browsing the list tells nothing; choosing does, once.
    rig.press(Key::Down);
    rig.press(Key::Down);
    rig.next_tick();
    EXPECT_TRUE(told.empty());
    rig.press(Key::Enter);
    rig.next_tick();
    ASSERT_NE(rig.game().state, State::LanguageSelect);
    EXPECT_EQ(told, std::vector<std::uint32_t>{rig.game().language});
    EXPECT_EQ(rig.game().language, 2u);
    rig.next_tick();
    EXPECT_EQ(told.size(), 1u) << "the same language is not told again";
}

TEST(PlayWindow, ClosingTheWindowOrALoopFailureMidLevelSavesTheRun) {
    // A loop whose user starts the first level and collects five orbs; then the window is closed,
    // or the loop fails (the system's wait for events failed) and ends the run with status 1.
    struct MidLevel final : EventLoop {
        bool fail = false;
        std::expected<void, std::string> run(ApplicationHandler& handler) override {
            FakeScreen screen;
            FakeLoop active(screen);
            handler.resumed(active);
            Game& game = *static_cast<App&>(handler).game;
            game.start_level(9217, false);
            if (!game.gameplay) return std::unexpected(std::string("no level"));
            arrange(*game.gameplay).orb_count = 5;
            if (fail) return std::unexpected(std::string("the wait for events failed"));
            handler.window_event(active, CloseEvent{});
            return active.exited ? std::expected<void, std::string>{} : std::unexpected(std::string("still open"));
        }
    };
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the loop fails" : "the window is closed");
        TempDir packs, saves;
        (void)level_game(packs, false);
        std::ostringstream err;
        std::vector<PlayFailure> reported;
        PlayOptions options;
        options.report_failure = [&](const PlayFailure& failure) { reported.push_back(failure); };
        const int status = play_window::run(packs.path(), 2, saves.path(), [fail] {
            auto loop = std::make_unique<MidLevel>();
            loop->fail = fail;
            return std::expected<std::unique_ptr<EventLoop>, std::string>(std::move(loop));
        }, err, options);
        const auto stored = RecordStore::read_all(saves.path(), "2");
        ASSERT_TRUE(stored);
        EXPECT_EQ(SaveData::from_bytes(*stored)->values[save_index::kOrbCount], 5);
        if (!fail) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_TRUE(reported.empty());
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err.str(), "event loop failed: the wait for events failed\n");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].kind, PlayFailureKind::Stopped);
        EXPECT_EQ(reported[0].detail, "event loop failed: the wait for events failed");
    }
}

// ---- What the player adds: bindings, a pad, focus, filter, screenshots, mute ----------------

TEST(PlayWindow, ReboundKeysDoTheirNewGameKeyAndTheOldKeyNothing) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    PlayOptions options;
    options.bindings.keys[static_cast<std::size_t>(GameKey::Attack)] = {Key::X};
    options.bindings.keys[static_cast<std::size_t>(GameKey::Left)] = {Key::A, Key::Left};
    rig.app.set_options(options);
    Game& game = rig.game();
    Heard heard;
    game.level_observer = &heard;
    game.start_level(9217, false);
    ASSERT_TRUE(game.gameplay && !game.gameplay->view().intro);

    rig.press(Key::Space);
    EXPECT_FALSE(rig.app.attack_pressed) << "Space is no longer bound";
    rig.press(Key::X);
    EXPECT_TRUE(rig.app.attack_pressed);
    rig.next_tick();
    EXPECT_TRUE(heard.any_starting("player attacks"));

    // Two keys on one direction: letting go of one leaves it held by the other.
    rig.key(Key::A, true);
    rig.key(Key::Left, true);
    rig.key(Key::A, false);
    EXPECT_TRUE(rig.app.left_key_held);
    rig.key(Key::Left, false);
    EXPECT_FALSE(rig.app.left_key_held);
}

TEST(PlayWindow, APadDrivesMenusAndTheLevel) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, true));
    Game& game = rig.game();
    const auto pad = [&](PadButton b, bool pressed) { rig.app.window_event(rig.loop, PadEvent{b, pressed}); };
    const auto tap = [&](PadButton b) {
        pad(b, true);
        pad(b, false);
    };
    ASSERT_EQ(game.state, State::LanguageSelect);
    const std::uint32_t language = game.language;
    tap(PadButton::DpadDown);
    EXPECT_NE(game.language, language) << "the d-pad browses the language list";
    tap(PadButton::South);
    EXPECT_EQ(game.state, State::AudioPrompt) << "A selects";

    Heard heard;
    game.level_observer = &heard;
    game.start_level(9217, false);
    ASSERT_TRUE(game.gameplay && game.gameplay->view().intro);
    tap(PadButton::South);
    EXPECT_FALSE(game.gameplay->view().intro) << "A dismisses the intro";
    EXPECT_FALSE(rig.app.jump_pressed);
    tap(PadButton::South);
    EXPECT_TRUE(rig.app.jump_pressed) << "A jumps once the level takes moves";
    rig.next_tick();
    tap(PadButton::East);
    EXPECT_TRUE(rig.app.attack_pressed) << "B attacks in a level";
    rig.next_tick();

    // The stick and the d-pad share the direction; the platform holds it once for both.
    pad(PadButton::DpadRight, true);
    EXPECT_TRUE(rig.app.right_key_held);
    rig.key(Key::Right, true);
    pad(PadButton::DpadRight, false);
    EXPECT_TRUE(rig.app.right_key_held) << "the keyboard still holds it";
    rig.key(Key::Right, false);
    EXPECT_FALSE(rig.app.right_key_held);

    tap(PadButton::Start);
    EXPECT_TRUE(game.pause_menu_open()) << "Start pauses";
    tap(PadButton::East);
    EXPECT_FALSE(game.pause_menu_open()) << "B backs out of the pause menu";
}

TEST(PlayWindow, APadSelectsWhereTheLevelTakesNoMoves) {
    // An upgrade lies at the spawn: the first step takes it and its panel holds the level. The
    // level's own rule says so, and A is then the select key: it changes the weapon mode
    // instead of asking for a jump.
    TempDir packs;
    Rig rig(3, true, level_game(packs, false, {{4, {{40, 160, {3, 1}}}, {}}}));
    Game& game = rig.game();
    game.start_level(9217, false);
    ASSERT_TRUE(game.gameplay);
    rig.next_tick();
    ASSERT_EQ(game.gameplay->hold(), LevelHold::Upgrade);
    ASSERT_FALSE(game.level_takes_moves());
    rig.app.window_event(rig.loop, PadEvent{PadButton::South, true});
    rig.app.window_event(rig.loop, PadEvent{PadButton::South, false});
    EXPECT_FALSE(rig.app.jump_pressed);
    EXPECT_EQ(game.gameplay->view().player.weapon, 1);
    // Once the panel is done, A jumps again.
    for (int i = 0; i < 100 && !game.level_takes_moves(); ++i) rig.next_tick();
    ASSERT_TRUE(game.level_takes_moves());
    rig.app.window_event(rig.loop, PadEvent{PadButton::South, true});
    EXPECT_TRUE(rig.app.jump_pressed);
}

TEST(PlayWindow, LosingTheFocusInALevelOpensThePauseMenuAndHoldsTheMusic) {
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    Game& game = rig.game();
    game.start_level(9217, false);
    ASSERT_TRUE(game.gameplay && !game.pause_menu_open());
    rig.key(Key::Left, true);
    rig.app.window_event(rig.loop, FocusEvent{false});
    EXPECT_TRUE(game.pause_menu_open());
    EXPECT_TRUE(game.audio.paused());
    EXPECT_FALSE(rig.app.left_key_held) << "nothing stays held";
    rig.app.window_event(rig.loop, FocusEvent{true});
    EXPECT_TRUE(game.pause_menu_open()) << "the player closes the menu, not the focus";
    EXPECT_TRUE(game.audio.paused());
    rig.press(Key::Escape);
    EXPECT_FALSE(game.pause_menu_open());
    EXPECT_FALSE(game.audio.paused());

    // Outside a level the focus changes nothing.
    Rig menu;
    menu.app.window_event(menu.loop, FocusEvent{false});
    EXPECT_FALSE(menu.game().audio.paused());
    EXPECT_FALSE(menu.app.focus_paused);
}

// Every change the window makes to the shell is an event through one door, told to a listener
// with what it did: menu keys as they come, each tick with the input its level step was given
// (or none outside play), the lost focus and the music key. Keys the shell never hears (the
// filter, fullscreen) are not events.
TEST(PlayWindow, EveryChangeToTheShellPassesThroughOneDoor) {
    struct Told : SessionListener {
        std::vector<std::pair<SessionEvent, bool>> events;
        std::vector<std::uint32_t> seeds;
        void after_event(const SessionEvent& event, const EventOutcome& outcome, const Game&) override {
            events.emplace_back(event, outcome.stepped);
            seeds.insert(seeds.end(), outcome.seeds.begin(), outcome.seeds.end());
        }
    } told;
    TempDir packs;
    Rig rig(3, true, level_game(packs, false));
    rig.app.listen(&told);
    Game& game = rig.game();
    game.state = State::MainMenu;
    game.menu->cursor = 0;
    rig.next_tick();
    rig.press(Key::F10);
    rig.press(Key::Enter);  // Start: the first level
    ASSERT_TRUE(game.gameplay);
    rig.key(Key::Right, true);
    rig.next_tick();
    rig.press(Key::Space);
    rig.next_tick();
    rig.app.window_event(rig.loop, FocusEvent{false});
    rig.press(Key::M);
    const std::vector<std::pair<SessionEvent, bool>> expected = {
        {TickEvent{}, false},
        {MenuKeyEvent{menu_key::kSelect}, false},
        {TickEvent{{1, false, LevelKey::Right}, false}, true},
        {TickEvent{{1, false, LevelKey::Attack}, false}, true},
        {FocusLostEvent{}, false},
        {MusicToggleEvent{}, false},
    };
    EXPECT_EQ(told.events, expected);
    // The level started by Enter drew its seed through the session.
    ASSERT_EQ(told.seeds.size(), 1u);
    rig.app.listen(nullptr);
}

// A session played in the window from boot (menus, a level walked and swung in, the focus lost,
// the music key, the pause menu left, a quick save, a rewind and a quick load) is written as it is
// played; the file read back replays on a fresh shell without a save directory to the same checks
// and the same level state. The same file with one walk turned
// round diverges at the first check after it, naming the player's place.
TEST(PlayWindow, ASessionRecordedInTheWindowReplaysToTheSameEnd) {
    TempDir packs, saves;
    std::ostringstream file;
    std::string recorded_end;
    {
        Rig rig(3, true, level_game(packs, false));
        rig.game().set_save_dir(saves.path());
        RecordingHeader header{.version = "test", .packs = 7, .scale = 3, .filter = "auto",
                               .save = rig.game().save, .sound = rig.game().sound_setting};
        RecordingWriter writer(file, header);
        rig.app.listen(&writer);
        rig.press(Key::Enter);  // language
        rig.press(Key::Enter);  // sound on
        for (int i = 0; i < 75; ++i) rig.next_tick();
        ASSERT_TRUE(rig.game().main_menu_takes_keys());
        rig.press(Key::Enter);  // Start: the first level
        ASSERT_TRUE(rig.game().gameplay);
        rig.key(Key::Right, true);
        for (int i = 0; i < 30; ++i) rig.next_tick();
        rig.key(Key::Right, false);
        rig.press(Key::Space);
        for (int i = 0; i < 12; ++i) rig.next_tick();
        rig.app.window_event(rig.loop, FocusEvent{false});
        rig.press(Key::M);
        rig.press(Key::Escape);  // the pause menu closes
        rig.key(Key::Left, true);
        for (int i = 0; i < 20; ++i) rig.next_tick();
        rig.key(Key::Left, false);
        rig.press(Key::F5);
        rig.key(Key::Right, true);
        for (int i = 0; i < 10; ++i) rig.next_tick();
        rig.key(Key::Right, false);
        rig.key(Key::Backspace, true);
        for (int i = 0; i < 3; ++i) rig.next_tick();
        rig.key(Key::Backspace, false);
        for (int i = 0; i < 4; ++i) rig.next_tick();
        rig.press(Key::F9);
        EXPECT_EQ(rig.game().notice(), "Quick save loaded");
        for (int i = 0; i < 6; ++i) rig.next_tick();
        writer.finish(rig.game());
        rig.app.listen(nullptr);
        EXPECT_EQ(writer.ticks(), 75u + 30 + 12 + 20 + 10 + 3 + 4 + 6);
        recorded_end = session_check(rig.game());
    }
    const std::string text = file.str();
    const auto recording = parse_recording(text);
    ASSERT_TRUE(recording) << recording.error().display() << "\n" << text;
    EXPECT_EQ(recording->header.save, SaveData{});
    EXPECT_NE(text.find("key select\nseed "), std::string::npos) << text;  // the level's seed, after its key
    EXPECT_NE(text.find("\nfocus-lost\nmusic\nkey exit\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nrewind 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nquick-load "), std::string::npos) << text;
    // The first walking tick carries the arrow's press; the rest of the walk is one line up to the check.
    EXPECT_NE(text.find("tick 1 1 0 right\ntick 24 1 0 none\ncheck 100 state=Playing"), std::string::npos) << text;

    const auto replay = [&](const Recording& r) {
        auto game = std::make_unique<Game>(packs.path(), [] { return nullptr; });
        if (auto booted = game->boot(); !booted) ADD_FAILURE() << booted.error().display();
        start_from_header(*game, r.header);
        Session session(*game);
        Replayer replayer(session, r);
        const ReplayResult result = replayer.play_all();
        return std::pair(result, session_check(*game));
    };
    const auto [same, same_end] = replay(*recording);
    EXPECT_FALSE(same.diverged_at) << same.difference;
    EXPECT_EQ(same.ticks, 160u);
    EXPECT_EQ(same_end, recorded_end);

    std::string turned = text;
    turned.replace(turned.find("tick 24 1 0 none"), 16, "tick 24 -1 0 none");
    const auto other = parse_recording(turned);
    ASSERT_TRUE(other) << other.error().display();
    const auto [diverged, diverged_end] = replay(*other);
    ASSERT_TRUE(diverged.diverged_at);
    EXPECT_EQ(*diverged.diverged_at, 100u);  // the first check after the walk turned round
    EXPECT_TRUE(diverged.difference.starts_with("x=")) << diverged.difference;
}

TEST(PlayWindow, FilterKeyCyclesTheFilterAndEachChoiceIsRemembered) {
    Rig rig;
    std::vector<OutputFilter> remembered;
    std::ostringstream out;
    PlayOptions options;
    options.remember_filter = [&](OutputFilter f) { remembered.push_back(f); };
    options.out = &out;
    rig.app.set_options(options);
    for (int i = 0; i < 3; ++i) rig.press(Key::F10);
    EXPECT_EQ(remembered, (std::vector<OutputFilter>{OutputFilter::Bilinear, OutputFilter::Nearest, OutputFilter::Auto}));
    EXPECT_EQ(out.str(), "filter: bilinear\nfilter: nearest\nfilter: auto\n");
}

// F8 writes the session kept in memory since the start beside the screenshots, and the session
// goes on being kept: a second capture later holds more. Each replays on a fresh shell to the
// state the window showed when it was taken.
TEST(PlayWindow, CaptureKeyWritesTheSessionSoFarAsARecording) {
    TempDir packs, shots;
    Rig rig(3, true, level_game(packs, false));
    std::ostringstream out;
    rig.app.set_options(shot_options(shots / "pictures", out));
    rig.app.keep_session({.version = "test", .packs = 7, .scale = 3, .filter = "auto", .save = rig.game().save,
                          .sound = rig.game().sound_setting});
    rig.press(Key::Enter);
    rig.press(Key::Enter);
    for (int i = 0; i < 75; ++i) rig.next_tick();
    rig.press(Key::Enter);  // the first level
    rig.key(Key::Right, true);
    for (int i = 0; i < 9; ++i) rig.next_tick();
    rig.press(Key::F8);
    const std::string first_end = session_check(rig.game());
    for (int i = 0; i < 9; ++i) rig.next_tick();
    rig.press(Key::F8);
    const std::string second_end = session_check(rig.game());
    const auto first = shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07.rec";
    const auto second = shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07-2.rec";
    EXPECT_EQ(out.str(), "capture: " + first.string() + "\ncapture: " + second.string() + "\n");
    for (const auto& [path, ticks, end] : {std::tuple(first, 84u, first_end), std::tuple(second, 93u, second_end)}) {
        const Bytes bytes = read_bytes(path);
        const auto recording = parse_recording({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        ASSERT_TRUE(recording) << recording.error().display();
        auto game = std::make_unique<Game>(packs.path(), [] { return nullptr; });
        ASSERT_TRUE(game->boot());
        start_from_header(*game, recording->header);
        Session session(*game);
        const ReplayResult result = Replayer(session, *recording).play_all();
        EXPECT_FALSE(result.diverged_at) << result.difference;
        EXPECT_EQ(result.ticks, ticks);
        EXPECT_EQ(session_check(*game), end);
    }
}

// A recording watched in the window plays one of its ticks a tick; P holds it, Period moves it one
// tick on, F plays four a tick; it ends where it was recorded and holds there. A game key then
// takes over and the level plays on with the player's keys; what the window heard all along (the
// recording's events, then the player's) replays to the same end. A recording whose check does not
// hold is reported as diverged.
TEST(PlayWindow, AWatchedRecordingPlaysAtThePaceOfPlayAndAGameKeyTakesOver) {
    TempDir packs;
    std::ostringstream recorded;
    std::string recorded_end;
    {
        Rig rig(3, true, level_game(packs, false));
        RecordingWriter writer(recorded, {.version = "test", .packs = 7, .scale = 3, .filter = "auto",
                                          .save = rig.game().save, .sound = rig.game().sound_setting});
        rig.app.listen(&writer);
        rig.press(Key::Enter);
        rig.press(Key::Enter);
        for (int i = 0; i < 75; ++i) rig.next_tick();
        rig.press(Key::Enter);  // the first level
        rig.key(Key::Right, true);
        for (int i = 0; i < 30; ++i) rig.next_tick();
        rig.key(Key::Right, false);
        for (int i = 0; i < 10; ++i) rig.next_tick();
        writer.finish(rig.game());
        recorded_end = session_check(rig.game());
    }
    const auto recording = parse_recording(recorded.str());
    ASSERT_TRUE(recording) << recording.error().display();
    ASSERT_EQ(recording->end.ticks, 115u);

    const auto watch = [&](Rig& rig, const Recording& watched) {
        start_from_header(rig.game(), watched.header);
        rig.app.watch(watched);
        rig.err.str("");
    };
    Rig rig(3, true, level_game(packs, false));
    watch(rig, *recording);
    std::ostringstream heard;
    RecordingWriter writer(heard, recording->header);
    rig.app.listen(&writer);
    const auto said = [&] {
        std::string text = rig.err.str();
        rig.err.str("");
        return text;
    };
    for (int i = 0; i < 80; ++i) rig.next_tick();
    rig.press(Key::P);
    EXPECT_EQ(said(), "replay: paused at tick 80\n");
    const std::string held = session_check(rig.game());
    for (int i = 0; i < 5; ++i) rig.next_tick();
    EXPECT_EQ(session_check(rig.game()), held);
    rig.press(Key::Period);
    rig.press(Key::Period);
    EXPECT_EQ(said(), "replay: stepped to tick 81\nreplay: stepped to tick 82\n");
    rig.press(Key::F);
    rig.press(Key::P);
    for (int i = 0; i < 5; ++i) rig.next_tick();
    rig.press(Key::P);
    EXPECT_EQ(said(), "replay: 4x\nreplay: playing from tick 82\nreplay: paused at tick 102\n");
    rig.press(Key::P);
    for (int i = 0; i < 5 && rig.app.watching(); ++i) rig.next_tick();
    EXPECT_EQ(said(), "replay: playing from tick 102\nreplay matches: 115 ticks\nreplay: over; a game key plays on from here\n");
    EXPECT_EQ(session_check(rig.game()), recorded_end);
    rig.next_tick();
    EXPECT_EQ(session_check(rig.game()), recorded_end);
    EXPECT_FALSE(rig.app.watch_diverged());

    // Left takes over: the player turns and walks back.
    const std::int32_t x = rig.game().gameplay->view().player.x;
    rig.key(Key::Left, true);
    EXPECT_FALSE(rig.app.watching());
    for (int i = 0; i < 10; ++i) rig.next_tick();
    rig.key(Key::Left, false);
    EXPECT_EQ(said(), "replay: taken over at tick 115; playing on\n");
    EXPECT_LT(rig.game().gameplay->view().player.x, x);
    writer.finish(rig.game());
    const auto whole = parse_recording(heard.str());
    ASSERT_TRUE(whole) << whole.error().display();
    auto fresh = level_game(packs, false);
    start_from_header(*fresh, whole->header);
    Session session(*fresh);
    const ReplayResult result = Replayer(session, *whole).play_all();
    EXPECT_FALSE(result.diverged_at) << result.difference;
    EXPECT_EQ(result.ticks, 125u);
    EXPECT_EQ(session_check(*fresh), session_check(rig.game()));

    // A check that does not hold: the tick and what differs.
    std::string text = recorded.str();
    const auto check = text.find("check 100 ");
    ASSERT_NE(check, std::string::npos);
    const auto x_field = text.find(" x=", check);
    text.insert(x_field + 3, "1");
    const auto tampered = parse_recording(text);
    ASSERT_TRUE(tampered) << tampered.error().display();
    Rig other(3, true, level_game(packs, false));
    watch(other, *tampered);
    other.press(Key::F);
    for (int i = 0; i < 40; ++i) other.next_tick();
    EXPECT_TRUE(other.app.watch_diverged());
    EXPECT_NE(other.err.str().find("replay diverged at tick 100: x="), std::string::npos) << other.err.str();
}

TEST(PlayWindow, ScreenshotKeyWritesTheFrameAndThePictureAsShown) {
    TempDir shots;
    Rig rig;
    std::ostringstream out;
    rig.app.set_options(shot_options(shots / "pictures", out));
    rig.press(Key::F12);
    EXPECT_EQ(out.str(), "") << "nothing drawn yet";

    rig.screen.client = {800, 960};  // bars left and right
    rig.app.window_event(rig.loop, RedrawEvent{});
    rig.press(Key::F12);
    rig.press(Key::F12);
    const auto first = shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07.png";
    const auto first_scaled = shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07-scaled.png";
    const auto second = shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07-2.png";
    EXPECT_EQ(out.str(), "screenshot: " + first.string() + "\nscreenshot: " + first_scaled.string() +
                             "\nscreenshot: " + second.string() + "\nscreenshot: " +
                             (shots / "pictures" / "stormrend-oathfall-2025-05-20_14-03-07-2-scaled.png").string() +
                             "\n");
    // Compressed: the picture is far smaller than its pixels.
    EXPECT_LT(std::filesystem::file_size(first_scaled), 720u * 960 * 4 / 10);
    const auto frame = decode_png(read_bytes(first));
    const auto scaled = decode_png(read_bytes(first_scaled));
    ASSERT_TRUE(frame && scaled);
    EXPECT_EQ(std::tie(frame->width, frame->height), std::make_tuple(240u, 320u));
    EXPECT_EQ(std::tie(scaled->width, scaled->height), std::make_tuple(720u, 960u));
    // The shot is the presented picture, pixel for pixel, without the 40-pixel bars.
    const auto& shown = rig.loop.presenter().presented;
    ASSERT_EQ(shown.size(), std::size_t{800} * 960);
    for (std::uint32_t y = 0; y < 960; y += 7) {
        for (std::uint32_t x = 0; x < 720; x += 5) {
            ASSERT_EQ(scaled->pixels[std::size_t{y} * 720 + x], 0xFF000000u | shown[std::size_t{y} * 800 + 40 + x]);
        }
    }
    // And the frame is the shown picture before its enlargement.
    for (std::uint32_t y = 0; y < 320; y += 3) {
        for (std::uint32_t x = 0; x < 240; x += 3) {
            ASSERT_EQ(frame->pixels[std::size_t{y} * 240 + x], 0xFF000000u | shown[std::size_t{3 * y} * 800 + 40 + 3 * x]);
        }
    }
}

TEST(PlayWindow, MuteKeySwitchesTheMusicAsTheSoundItemAndRemembersIt) {
    TempDir packs, saves;
    Rig rig(3, true, level_game(packs, false));
    Game& game = rig.game();
    game.set_save_dir(saves.path());
    game.sound_setting = kSoundNotAsked;
    rig.press(Key::M);
    EXPECT_EQ(game.sound_setting, kSoundNotAsked) << "the prompt asks first";
    game.sound_setting = kSoundOn;
    game.start_level(9217, false);
    rig.press(Key::M);
    EXPECT_EQ(game.sound_setting, kSoundOff);
    EXPECT_FALSE(game.audio.enabled());
    EXPECT_EQ(RecordStore::read_all(saves.path(), "-9"), Bytes{0}) << "the settings store";
    rig.press(Key::M);
    EXPECT_EQ(game.sound_setting, kSoundOn);
    EXPECT_TRUE(game.audio.enabled());
    EXPECT_EQ(RecordStore::read_all(saves.path(), "-9"), Bytes{1});
}

TEST(PlayWindow, HoldingRewindShowsThePastAtTwiceTheSpeedAndPlaysOnFromIt) {
    struct Holder {
        const char* what;
        std::function<void(Rig&, bool)> hold;
    };
    const std::vector<Holder> holders = {
        {"Backspace", [](Rig& rig, bool down) { rig.key(Key::Backspace, down); }},
        {"the left shoulder", [](Rig& rig, bool down) { rig.app.window_event(rig.loop, PadEvent{PadButton::LeftShoulder, down}); }},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.what);
        TempDir packs;
        Rig rig(3, true, level_game(packs, false));
        Game& game = rig.game();
        std::ostringstream trace;
        rig.app.trace_to(trace);
        game.start_level(9217, false);
        ASSERT_TRUE(game.gameplay);
        std::vector<std::int32_t> walked;  // x after each step
        rig.key(Key::Right, true);
        for (int i = 0; i < 12; ++i) {
            rig.next_tick();
            walked.push_back(game.gameplay->view().player.x);
        }
        rig.key(Key::Right, false);
        ASSERT_GT(walked.back(), walked.front());

        holder.hold(rig, true);
        rig.press(Key::Up);  // dropped: the rewind takes the ticks
        rig.next_tick();
        EXPECT_EQ(game.gameplay->view().player.x, walked[12 - 3]) << "two steps back: the state before step 11";
        rig.next_tick();
        EXPECT_EQ(game.gameplay->view().player.x, walked[12 - 5]);
        EXPECT_EQ(game.notice(), "Rewind");
        EXPECT_EQ(game.level_history().inputs().size(), 8u);
        holder.hold(rig, false);
        EXPECT_FALSE(rig.app.jump_pressed);
        rig.next_tick();  // plays on from the frame shown, standing
        EXPECT_EQ(game.level_history().inputs().size(), 9u);
        EXPECT_EQ(game.level_history().inputs().back(), LevelInput{});
        rig.next_tick();
        EXPECT_EQ(game.notice(), "") << "the notice goes once the key is let go";
        EXPECT_NE(trace.str().find("rewind: x=" + std::to_string(walked[7]) + " "), std::string::npos) << trace.str();
        EXPECT_NE(trace.str().find("notice: Rewind\n"), std::string::npos);
        game.level_observer = nullptr;
        game.gameplay->set_observer(nullptr);
    }
}

TEST(PlayWindow, QuickSaveKeysSaveAndLoadTheLevelOrSayOnceThatThereIsNoSaveDirectory) {
    TempDir packs;
    {
        Rig rig(3, true, level_game(packs, false));
        rig.game().start_level(9217, false);
        for (Key k : {Key::F5, Key::F9, Key::F5}) rig.press(k);
        const std::string said = rig.err.str();
        EXPECT_EQ(said,
                  "quick save and quick load need a save directory (the save-dir of --play-window); their "
                  "keys do nothing\n");
        EXPECT_EQ(rig.game().notice(), "");
    }
    TempDir saves;
    Rig rig(3, true, level_game(packs, false));
    Game& game = rig.game();
    game.set_save_dir(saves.path());
    std::ostringstream trace;
    rig.app.trace_to(trace);
    game.start_level(9217, false);
    rig.key(Key::Right, true);
    for (int i = 0; i < 5; ++i) rig.next_tick();
    rig.press(Key::F5);
    const std::int32_t saved_x = game.gameplay->view().player.x;
    for (int i = 0; i < 5; ++i) rig.next_tick();
    ASSERT_NE(game.gameplay->view().player.x, saved_x);
    rig.press(Key::F9);
    EXPECT_EQ(game.gameplay->view().player.x, saved_x);
    EXPECT_TRUE(rig.app.right_key_held) << "the keys held stay held";
    for (int i = 0; i < 60; ++i) rig.next_tick();
    EXPECT_EQ(rig.err.str(), "");
    const std::string told = trace.str();
    const auto written = told.find("notice: Quick save written\n");
    const auto loaded = told.find("notice: Quick save loaded\n");
    ASSERT_NE(written, std::string::npos) << told;
    ASSERT_NE(loaded, std::string::npos) << told;
    EXPECT_LT(written, loaded);
    EXPECT_NE(told.find("notice: none\n", loaded), std::string::npos) << "the notice goes after two seconds";
    game.level_observer = nullptr;
    game.gameplay->set_observer(nullptr);
}
