// "--game" and "--window": the shell booted on the pack directory and driven by a scripted
// list of menu keys, leaving PNG frames of what it showed; "--replay": the shell driven by a
// recording.
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>

#include "app/modes.hpp"
#include "assets/digest.hpp"
#include "assets/files.hpp"
#include "assets/png.hpp"
#include "raster/scale.hpp"
#include "shell/frame_timer.hpp"
#include "shell/game.hpp"
#include "shell/recording.hpp"
#include "shell/version.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Upper limit for one settling phase, so that a state which never settles cannot keep the run
// going forever. It applies anew after each key.
constexpr int kMaxSettleTicks = 200;

// Settled: the main menu with its transition over, or a state that waits for the player.
bool settled(const Game& game) {
    // The main menu counts only once both transition levels are 0; the other three states count at
    // once, whatever those levels are.
    return (game.state == State::MainMenu && game.trans_level_a == 0 && game.trans_level_b == 0) ||
           game.state == State::Playing || game.state == State::Exited || game.state == State::HelpAbout;
}

// Runs the key list; `after_step` is called after every update and every tick.
void replay_keys(Game& game, std::string_view keys, const std::function<void()>& after_step) {
    // Checks before it ticks, so a game that is already settled is not advanced at all.
    auto settle = [&] {
        for (int i = 0; i < kMaxSettleTicks && !settled(game); ++i) {
            game.tick(kTickMs);
            after_step();
        }
    };
    for (const auto& item : split_keys(keys)) {
        // The word "tick" advances exactly one tick and does not settle afterwards. That lets a
        // list stop in the middle of a transition, or move time on in Playing, where settling does
        // nothing.
        if (item == "tick") {
            game.tick(kTickMs);
            after_step();
        } else if (const auto key = menu_key_from_word(item)) {
            game.update(*key);
            // Asked for right after the key, so the report of a level load appears before the
            // ticks that follow it.
            if (auto report = game.take_load_report()) std::cerr << *report << "\n";
            after_step();
            settle();
        } else {
            std::cerr << "unknown key \"" << item << "\", skipping\n";
        }
    }
    // Covers a list that is empty or ends in "tick"; after a menu key the game has already had its
    // settling phase.
    settle();
}

// Sets the save directory, if one was given, and the stream for save warnings before boot(), so
// both are in place while it runs. Callers go on without a check, relying on fatal_step not to
// return.
void boot_or_stop(Game& game, const CommandLine& cl, std::size_t save_dir_position) {
    if (const auto save_dir = cl.at(save_dir_position)) game.set_save_dir(std::filesystem::path(std::string(*save_dir)));
    game.save_warnings = &std::cerr;
    if (auto booted = game.boot(); !booted) fatal_step("boot", booted.error().display());
}

// The language index selects a string number, and that string is the language's name in the loaded
// texts. The index must lie within kLanguageNameStrings.
std::string language_name(const Game& game) {
    return game.string_at(kLanguageNameStrings[game.language]);
}

// The step name is used only for the message when writing fails.
void write_frame(const Framebuffer& fb, const std::string& path, std::string_view step) {
    const Bytes png = encode_png_rgba(fb.width, fb.height, fb.to_rgba());
    if (auto written = write_file(path, png); !written) fatal_step(step, path + ": " + written.error().display());
}

// Asks the resources whether HD is on rather than the command line, so the frame size follows the
// state the images are loaded in. HD frames are made with a scale of 4.
Framebuffer draw_frame(const Game& game) {
    Framebuffer fb = game.resources.hd() ? Framebuffer::game_scaled(4) : Framebuffer::game();
    game.draw(fb);
    return fb;
}

}  // namespace

// Arguments from position 3: output prefix, key list, save directory. Two frames are written, one
// straight after boot and one after the keys.
int run_game(const CommandLine& cl) {
    const std::string prefix = cl.text_or(3, "../game-frame");
    Game game(cl.dir());
    if (cl.hd) game.resources.enable_hd();
    boot_or_stop(game, cl, 5);
    std::cout << "state=" << state_name(game.state) << " lang_index=" << game.language
              << " lang_name=" << language_name(game) << "\n";
    write_frame(draw_frame(game), prefix + "-language.png", "write language frame");

    // The empty callback means no pacing: the ticks run as fast as the machine allows.
    replay_keys(game, cl.text_or(4, ""), [] {});

    // unsigned{} makes the setting print as a number; a byte-sized value would otherwise come out
    // as a character.
    std::cout << "after: state=" << state_name(game.state) << " lang_index=" << game.language
              << " strings[0]=" << game.string_at(0) << " audio=" << unsigned{game.sound_setting} << "\n";
    for (const auto& line : game.dialog) std::cout << "  dialog: " << line.text << "\n";
    write_frame(draw_frame(game), prefix + "-after.png", "write after frame");
    return kExitOk;
}

// Arguments from position 3: output prefix, scale, key list, save directory. Unlike run_game it
// keeps real time and writes one enlarged frame of the final state.
int run_window(const CommandLine& cl) {
    const std::string prefix = cl.text_or(3, "../window-frame");
    const std::uint32_t scale = cl.unsigned_or(4, 3);
    // An enlargement by 0 has no pixels to show; refuse it before the real-time replay.
    if (scale == 0) fatal("scale factor must be >= 1");
    // Taken before the game is created, so elapsed_ms includes loading, booting and writing the
    // PNG as well as the replay.
    const auto start = MonoClock::now();
    Game game(cl.dir());
    boot_or_stop(game, cl, 6);

    // Created after boot, so loading time does not count as lateness of the first frame. The
    // callback then waits once after each key and each tick.
    FrameTimer timer(kTickMs);
    replay_keys(game, cl.text_or(5, ""), [&] { timer.wait(); });

    Framebuffer frame = Framebuffer::game();
    game.draw(frame);
    auto enlarged = scale_nearest(frame, scale);
    if (!enlarged) fatal_step("write window frame", enlarged.error().display());
    const std::string path = prefix + ".png";
    write_frame(*enlarged, path, "write window frame");
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(MonoClock::now() - start).count();
    std::cout << "window: state=" << state_name(game.state) << " frames=" << timer.frames << " elapsed_ms=" << elapsed
              << " max_drift_ms=" << timer.max_late_ms << " size=" << enlarged->width << "x" << enlarged->height
              << " wrote " << path << "\n";
    return kExitOk;
}

namespace {

// The window's trace of each event a replay runs, and the level loads that failed.
class ReplayTrace final : public SessionListener {
public:
    explicit ReplayTrace(Game& game) : game_(game), trace_(std::cout, game) {}
    // Works through its own reference because the Game passed in is const. The step and rewind
    // lines come before the changes, which are checked after every event; load reports go to
    // standard error and leave the trace on standard output unmixed.
    void after_event(const SessionEvent&, const EventOutcome& outcome, const Game&) override {
        if (outcome.stepped) trace_.step(game_);
        if (outcome.rewound) trace_.rewind(game_);
        if (auto report = game_.take_load_report()) std::cerr << *report << "\n";
        trace_.changes(game_);
    }

private:
    Game& game_;
    SessionTrace trace_;
};

}  // namespace

// The recording is read before the game is built, so a bad file ends the run early. Its header,
// not the command line, then decides on HD and the starting state.
int run_replay(const CommandLine& cl) {
    const auto file = cl.at(3);
    if (!file) {
        std::cerr << "--replay needs a recording: --replay FILE [out-prefix]\n";
        return kExitUsage;
    }
    const std::string prefix = cl.text_or(4, "../replay-frame");
    const auto recording = read_recording_file(std::filesystem::path(std::string(*file)));
    if (!recording) {
        std::cerr << recording.error() << "\n";
        return kExitUsage;
    }
    const RecordingHeader& header = recording->header;
    Game game(cl.dir());
    if (header.hd) (void)game.resources.enable_hd();
    // Must follow the HD switch, since the digest is taken for the mode that is in effect.
    const auto packs = pack_digest(cl.dir(), game.resources.hd());
    if (!packs) fatal_step("the packs' digest", packs.error().display());
    if (const auto other = other_packs(header, *packs, game.resources.hd())) {
        std::cerr << *other << "\n";
        if (!cl.force) return kExitUsage;
        std::cerr << "replaying on these packs all the same (--force)\n";
    }
    // A different version gives only a note, while different packs stop the replay unless --force
    // is given.
    if (header.version != program_version()) {
        std::cerr << "note: recorded by version " << header.version << ", this is " << program_version() << "\n";
    }
    // No save directory: a replay changes no one's records.
    if (auto booted = game.boot(); !booted) fatal_step("boot", booted.error().display());
    // Comes after boot() and before the session starts, so that the first replayed event meets the
    // recorded starting state.
    start_from_header(game, header);

    ReplayTrace trace(game);
    Session session(game);
    Replayer replayer(session, *recording);
    // The listener has to be attached before play_all(), or the events would run without a trace.
    replayer.listen(&trace);
    const ReplayResult result = replayer.play_all();
    // Written before the verdict, so a diverged replay leaves its last frame too.
    write_frame(draw_frame(game), prefix + ".png", "write replay frame");
    if (game.gameplay) std::cout << player_final_line(*game.gameplay) << "\n";
    if (result.diverged_at) {
        std::cout << "replay diverged at tick " << *result.diverged_at << ": " << result.difference << "\n";
        // Differs from the status of a match, so a script can tell the two apart.
        return 1;
    }
    std::cout << "replay matches: " << result.ticks << " ticks\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
