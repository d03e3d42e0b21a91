// "--game", "--window" and "--play-window" run as the real executable on fixture packs.
#include <gtest/gtest.h>

#include <regex>

#include "assets/png.hpp"
#include "raster/scale.hpp"
#include "shell/game.hpp"
#include "shell_fixture.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSilent = {"STORMREND_MIDI=none"};

DecodedPng read_png(const fs::path& path) {
    auto decoded = decode_png(read_bytes(path));
    if (!decoded) throw std::runtime_error(path.string() + ": " + decoded.error().display());
    return *decoded;
}

// The shell replayed in this process, for comparing frames.
std::vector<std::uint32_t> frame_after(const fs::path& packs, std::initializer_list<std::uint8_t> keys, int ticks) {
    Game game(packs, [] { return nullptr; });
    EXPECT_TRUE(game.boot());
    for (auto k : keys) game.update(k);
    for (int i = 0; i < ticks; ++i) game.tick(40);
    Framebuffer fb = Framebuffer::game();
    game.draw(fb);
    return fb.pixels;
}

}  // namespace

TEST(ModeGame, LinesAndFrames) {
    TempDir packs, out;
    write_shell_fixture(packs.path());
    const std::string prefix = (out / "g").string();
    auto r = run_game_exe({packs.path().string(), "--game", prefix, " down , select,bogus , select,right"}, {}, kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "state=LanguageSelect lang_index=0 lang_name=Lang Zero\n"
              "after: state=MainMenu lang_index=1 strings[0]=L1 OK audio=1\n"
              "  dialog: Would you like to hear the music\n"
              "  dialog: while you play? Choose below.\n"
              "  dialog: \n"
              "  dialog: Select: on. Exit: off\n"
              "  dialog: \n"
              "  dialog: \n");
    EXPECT_EQ(r.err, "unknown key \"bogus\", skipping\n");

    const auto language = read_png(prefix + "-language.png");
    EXPECT_EQ(language.width, 240u);
    EXPECT_EQ(language.height, 320u);
    EXPECT_EQ(language.pixels, frame_after(packs.path(), {}, 0));
    // The prompt answer settles after 39 ticks, the counters return in 30 more, then "right".
    const auto after = read_png(prefix + "-after.png");
    std::vector<std::uint32_t> want;
    {
        Game game(packs.path(), [] { return nullptr; });
        ASSERT_TRUE(game.boot());
        game.update(menu_key::kDown);
        game.update(menu_key::kSelect);
        game.update(menu_key::kSelect);
        for (int i = 0; i < 69; ++i) game.tick(40);
        game.update(menu_key::kRight);
        ASSERT_EQ(game.menu->cursor, 1u);
        Framebuffer fb = Framebuffer::game();
        game.draw(fb);
        want = fb.pixels;
    }
    EXPECT_EQ(after.pixels, want);
}

TEST(ModeGame, SettlingIsBoundedAndEmptyListsWork) {
    TempDir packs, out;
    write_shell_fixture(packs.path());
    const std::string prefix = (out / "g").string();
    // In the prompt nothing settles: 200 ticks after "select", then one more "tick".
    auto r = run_game_exe({packs.path().string(), "--game", prefix, "select"}, {}, kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("after: state=AudioPrompt lang_index=0 strings[0]=EN OK audio=1\n"), std::string::npos);

    // "tick" is a key item of its own, not an unknown one.
    r = run_game_exe({packs.path().string(), "--game", prefix, "tick,select,tick,select,tick"}, {}, kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("after: state=MainMenu"), std::string::npos) << r.out;

    // An empty list writes both frames; the second after at most 200 settling ticks.
    fs::remove(prefix + "-language.png");
    fs::remove(prefix + "-after.png");
    r = run_game_exe({packs.path().string(), "--game", prefix}, {}, kSilent);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_png(prefix + "-after.png").pixels, read_png(prefix + "-language.png").pixels);
}

TEST(ModeGame, SaveDirAndHd) {
    TempDir packs, out, saves;
    write_shell_fixture(packs.path(), {.hd = true});
    const std::string prefix = (out / "g").string();
    auto r = run_game_exe({packs.path().string(), "--game", prefix, "select,exit", saves.path().string(), "--hd"}, {},
                          kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("after: state=MainMenu lang_index=0 strings[0]=EN OK audio=0\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(saves / "2" / "1"));
    const auto frame = read_png(prefix + "-after.png");
    EXPECT_EQ(frame.width, 960u);
    EXPECT_EQ(frame.height, 1280u);
    EXPECT_EQ(r.err, "");  // the HD line belongs to the play window
}

TEST(ModeGame, BootFailureIsFatal) {
    TempDir packs, out;
    write_shell_fixture(packs.path());
    fs::remove(packs / "RP10");
    for (const char* mode : {"--game", "--window"}) {
        auto r = run_game_exe({packs.path().string(), mode, (out / "x").string()}, {}, kSilent);
        EXPECT_EQ(r.status, 101) << mode;
        EXPECT_TRUE(r.err.starts_with("boot: RP error: ")) << r.err;
        EXPECT_NE(r.err.find("RP10"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(out / "x-language.png"));
    }
}

TEST(ModeWindow, RealTimeReplayAndEnlargedFrame) {
    TempDir packs, out;
    write_shell_fixture(packs.path());
    const std::string prefix = (out / "w").string();
    // Two ticks and "exit": three frames of 40 ms (the exit settles at once: Exited).
    auto r = run_game_exe({packs.path().string(), "--window", prefix, "2", "tick, tick, exit"}, {}, kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::regex line("window: state=Exited frames=3 elapsed_ms=([0-9]+) max_drift_ms=([0-9]+) size=480x640 wrote " +
                          prefix + "\\.png\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, line)) << r.out;
    EXPECT_GE(std::stoi(m[1]), 3 * 40 - 2);  // it really waited
    const auto frame = read_png(prefix + ".png");
    EXPECT_EQ(frame.width, 480u);
    EXPECT_EQ(frame.height, 640u);
    Game game(packs.path(), [] { return nullptr; });
    ASSERT_TRUE(game.boot());
    game.update(menu_key::kExit);
    Framebuffer fb = Framebuffer::game();
    game.draw(fb);
    EXPECT_EQ(frame.pixels, scale_nearest(fb, 2)->pixels);

    r = run_game_exe({packs.path().string(), "--window", prefix, "0"}, {}, kSilent);
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.err, "scale factor must be >= 1\n");
}

TEST(ModePlayWindow, FailuresBeforeTheWindowOpens) {
    TempDir packs;
    write_shell_fixture(packs.path());
    // No display for SDL's X11 driver: the event loop cannot be made. (The system's D-Bus
    // library that SDL starts leaks a buffer on this path; the leak checker of sanitizer builds
    // would turn that into the exit status.)
    auto r = run_game_exe({packs.path().string(), "--play-window", "2"}, {},
                          {"STORMREND_MIDI=none", "SDL_VIDEODRIVER=x11", "DISPLAY=:9999", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("event loop failed: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    fs::create_directories(packs / "hd");
    write_bytes(packs / "hd" / "1024_0.png", {1, 2, 3});
    fs::remove(packs / "RP1");
    // No display for the message box either, whatever the test run has.
    r = run_game_exe({packs.path().string(), "--play-window"}, {},
                     {"STORMREND_MIDI=none", "DISPLAY=", "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("HD art enabled: rendering at 960x1280 from hd/ sheets\nboot failed: RP error: "))
        << r.err;
}

TEST(ModeGame, ALevelThatFailsToLoadIsReported) {
    TempDir packs, out;
    write_shell_fixture(packs.path());  // no level packs at all
    const std::string prefix = (out / "g").string();
    auto r = run_game_exe({packs.path().string(), "--game", prefix, "select,select,select,right,exit"}, {}, kSilent);
    EXPECT_EQ(r.status, 0) << r.err;
    // Reported once, when the level was started; exit then leaves the placeholder.
    EXPECT_TRUE(r.err.starts_with("level 9217 failed to load: level chunk: RpError(\"")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.out.find("after: state=MainMenu"), std::string::npos) << r.out;
}
