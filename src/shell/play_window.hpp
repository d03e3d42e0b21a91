// The play window: owns the shell, maps keys to its input, ticks it every 40 ms on the event
// loop's wake-up deadline, and shows each frame scaled to the window's client area.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "raster/output.hpp"
#include "shell/game.hpp"
#include "shell/key_bindings.hpp"
#include "shell/recording.hpp"
#include "shell/session.hpp"
#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::string_view kWindowTitle = "Stormrend: Oathfall (PC port)";
// The most a session kept in memory for the capture key holds. An hour of play takes about 1 MB
// (a check line every second and a line for each change of the keys held; 2.3 MB if they changed
// every tick), so this keeps well over ten hours.
inline constexpr std::size_t kCaptureMaxBytes = std::size_t{32} << 20;

// Why the play window could not run or stopped early.
enum class PlayFailureKind : std::uint8_t {
    Boot,     // the packs could not be read
    Window,   // the window system, the window or its pixel surface could not be made
    Stopped,  // the window failed while it ran
};
struct PlayFailure {
    PlayFailureKind kind = PlayFailureKind::Boot;
    std::string detail;  // the line written to the error stream
};

// What the player chose beyond the window's own rules: key bindings, the output filter, and
// where screenshots go.
struct PlayOptions {
    KeyBindings bindings = KeyBindings::defaults();
    OutputFilter filter = OutputFilter::Auto;
    // Told each new filter choice, to remember it.
    std::function<void(OutputFilter)> remember_filter;
    // Where the screenshot key writes; nothing: the key does nothing.
    std::optional<std::filesystem::path> screenshot_folder;
    // Receives the screenshots' paths and the filter's name; nothing: they are not told.
    std::ostream* out = nullptr;
    // The local date and time for screenshot names ("2025-05-20_14-03-07"); the clock's when empty.
    std::function<std::string()> timestamp;
    // Told the player's language once the language list has been left, and again whenever it
    // changes.
    std::function<void(std::uint32_t)> remember_language;
    // Told once why a run that ends with a failure status failed.
    std::function<void(const PlayFailure&)> report_failure;
    // Where the session is written as it is played ("--record"); nothing: it is not.
    std::optional<std::filesystem::path> record_file;
    // A recording to watch ("--replay FILE" with "--play-window"), and whether it may have been
    // made on other packs ("--force").
    std::optional<std::filesystem::path> replay_file;
    bool force = false;
};

class App : public ApplicationHandler {
public:
    // `err` receives the window's failure messages; `now` is the monotonic clock.
    App(std::unique_ptr<Game> game, std::uint32_t scale, std::ostream& err,
        std::function<Instant()> now = [] { return MonoClock::now(); });
    ~App() override;

    void resumed(ActiveEventLoop& loop) override;
    void window_event(ActiveEventLoop& loop, const WindowEvent& event) override;
    void about_to_wait(ActiveEventLoop& loop) override;
    void user_event(ActiveEventLoop&) override {}

    // Writes the shell's state changes, one line per level step and the level's events to
    // `out` (a diagnostic for scripted runs of the window).
    void trace_to(std::ostream& out);
    void set_options(PlayOptions options) { options_ = std::move(options); }
    const PlayOptions& options() const { return options_; }
    // Writes the last frame drawn at its own size and the picture as the window shows it;
    // returns their paths (nothing before the first frame, or when the folder is not set or
    // cannot be written: the reason goes to `err`).
    std::vector<std::filesystem::path> take_screenshot();
    // The input the next level step would be given: the held keys and the one key press waiting
    // (the attack first, then the jump, then the last arrow pressed).
    LevelInput step_input() const;
    // Hands one event to the shell, and tells the listener what it did: every change the window
    // makes to the session passes here.
    EventOutcome apply(const SessionEvent& event);
    // Told of every event after it ran (not owned; nothing: nobody listens).
    void listen(SessionListener* listener) { listener_ = listener; }
    // Keeps the session from here on in memory as a recording with this header, for the capture
    // key; it stops keeping it past kCaptureMaxBytes.
    void keep_session(const RecordingHeader& header);
    // The capture key: the session kept so far written as a recording into the screenshot folder
    // ("stormrend-oathfall-<date and time>.rec"), its path printed. Nothing when it cannot.
    std::optional<std::filesystem::path> capture_session();
    // Plays a recording in the window at the pace of play, one of its ticks a tick (four with
    // the fast key), through this window's session, so the trace, the listener and the kept
    // session hear it as they hear play; the shell must be set up as it started
    // (start_from_header). The pause and step keys hold it and move it on one tick; it holds at
    // its end. Any key that plays the game takes over: the recording stops and the session goes
    // on live from where it was, with `save_dir` (if any) as the shell's save directory from then on.
    void watch(Recording recording, std::optional<std::filesystem::path> save_dir = std::nullopt);
    // A recording is being watched (not yet taken over).
    bool watching() const { return watch_ != nullptr; }
    // A watched recording showed something else than it holds at one of its checks.
    bool watch_diverged() const { return watch_diverged_; }

    std::unique_ptr<Game> game;
    Instant next_tick;
    std::shared_ptr<Window> window;
    std::unique_ptr<Presenter> surface;
    std::uint32_t scale;
    // The arrow pressed during play since the last step, for the next one.
    LevelKey queued_key = LevelKey::None;
    bool left_key_held = false, right_key_held = false, down_key_held = false;
    // The rewind key (or the pad's left shoulder) is held: ticks take the level back.
    bool rewind_held = false;
    bool attack_pressed = false, jump_pressed = false;
    // The pause menu was opened because the window lost the focus; the music waits while it is open.
    bool focus_paused = false;
    // Set when the window's client size could not be read: the run stops with this message.
    std::optional<std::string> fatal_error;
    // Set when the window or its surface could not be made or sized: what was reported.
    std::optional<std::string> window_failure;

private:
    void key_event(ActiveEventLoop& loop, const KeyEvent& key);
    void pad_event(ActiveEventLoop& loop, const PadEvent& pad);
    void focus_event(const FocusEvent& focus);
    void game_key_pressed(GameKey key);
    // A direction held or let go by one source (a keyboard key or a pad button).
    void hold(GameKey key, std::size_t source, bool held);
    void release_all();
    void switch_filter();
    // The screenshot folder, made if need be; false (and said on the error stream) when it cannot be.
    bool make_output_folder(std::string_view what);
    // The quick save keys: each tells the shell, or says once that there is no save directory.
    void quick_save_key(bool load);
    // Key presses waiting for the next step are dropped (a rewind takes their place).
    void drop_presses();
    // The key press step_input() gave a level step is no longer waiting.
    void serve_step_key();
    void redraw(ActiveEventLoop& loop);
    // Reports a window or surface failure and ends the loop.
    void fail_window(ActiveEventLoop& loop, std::string line);
    // Reports a level that failed to load, and traces what changed.
    void after_input();
    void trace_step();
    void trace_rewind();
    // A tick of play: the level step input of the keys held and pressed, or a rewind.
    void live_tick();
    // Tells the listener and the kept session what an event did.
    void told(const SessionEvent& event, const EventOutcome& outcome);
    // While watching: the recording's next `ticks` ticks, and what it came to if it ended.
    void play_watched(int ticks);
    void watched_end();
    // While watching, a pressed key: true when it was one of watching's own (pause, step, fast);
    // a key that plays the game takes over first and is then handled as in play.
    bool watch_key(GameKey key);
    void take_over();

    struct Watch;
    class WatchRelay;
    Session session_;
    SessionListener* listener_ = nullptr;
    std::ostringstream kept_text_;
    std::optional<RecordingWriter> kept_;
    bool kept_full_ = false;
    std::unique_ptr<Watch> watch_;
    bool watch_diverged_ = false;
    std::ostream& err_;
    std::unique_ptr<SessionTrace> trace_;
    std::optional<std::uint32_t> told_language_;
    bool told_no_save_dir_ = false;
    std::function<Instant()> now_;
    Framebuffer frame_;  // drawn into on every redraw
    PlayOptions options_;
    // Which keys and pad buttons hold down, left, right and rewind (keys first, then pad buttons).
    std::array<std::bitset<kKeyCount + kPadButtonCount>, 4> holders_;
};

namespace play_window {

// Boots the shell and runs the window until it closes; what a running level has earned is saved
// then. With a recording to watch, the shell starts as the recording did and plays it (App::watch).
// Returns the process exit status: 0 after the window closed, 1 when boot, the event loop, the
// window or its surface failed or a watched recording diverged, 101 when the client size could not
// be read, 2 when the recording cannot be written, or the one to watch cannot be read or was made
// on other packs (without `force`). A scale of 0 opens the window at scale 1. With STORMREND_TRACE set
// (and not "0") the run is traced to `err`.
int run(const std::filesystem::path& directory, std::uint32_t scale,
        const std::optional<std::filesystem::path>& save_dir, const EventLoopFactory& create_loop,
        std::ostream& err, PlayOptions options = {});

}  // namespace play_window

}  // namespace stormrend_oathfall_pc
