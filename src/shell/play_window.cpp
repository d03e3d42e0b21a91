/*
 * Runs the game in a window: turns platform events and a clock into session events, shows the
 * frames, and looks after recordings, captures and screenshots. run() prepares the game and hands
 * an App to the event loop, which makes its window in resumed(), takes input and redraws in
 * window_event() and paces the ticks in about_to_wait(). Menu keys act at once, while arrows and
 * attacks in a level wait in flags for a tick. Live events pass through apply() and watched ones
 * through WatchRelay; both meet in told(), which feeds the recorder and the session kept for
 * captures.
 */
#include "shell/play_window.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>

#include "assets/digest.hpp"
#include "assets/files.hpp"
#include "assets/png.hpp"
#include "shell/version.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Frame pixels per game pixel each way with HD art: the 960x1280 frame is 240x320 four times over.
constexpr std::uint32_t kHdScale = 4;
// A watched recording's ticks a tick with the fast key.
constexpr int kFastTicks = 4;
// The largest side that still fits a signed 32-bit integer, 2147483647. It is held in 64 bits so
// that products can be compared with it before they are narrowed.
constexpr std::uint64_t kMaxSide = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// A minimised window can report a zero side, and no surface is made for that.
bool fits(PixelSize size) { return size.width != 0 && size.height != 0 && size.width <= kMaxSide && size.height <= kMaxSide; }

}  // namespace

// Hears the events a watched recording plays, as App::apply hears those of play.
class App::WatchRelay final : public SessionListener {
public:
    // The order matches a live tick: listeners first, then the trace, then after_input(), so a
    // watched session is reported like a played one.
    explicit WatchRelay(App& app) : app_(app) {}
    void after_event(const SessionEvent& event, const EventOutcome& outcome, const Game&) override {
        app_.told(event, outcome);
        if (outcome.stepped) app_.trace_step();
        if (outcome.rewound) app_.trace_rewind();
        app_.after_input();
    }

private:
    App& app_;
};

// One recording being watched, with what it needs to play. The order of the members matters:
// replayer is built from the recording member, not from the parameter, which has been moved from
// by then, so recording has to be declared before it. save_dir is only held here, for take_over()
// to give to the game.
struct App::Watch {
    Watch(App& app, Recording watched, std::optional<std::filesystem::path> dir)
        : recording(std::move(watched)), relay(app), replayer(app.session_, recording), save_dir(std::move(dir)) {
        replayer.listen(&relay);
    }
    Recording recording;
    WatchRelay relay;
    Replayer replayer;
    std::optional<std::filesystem::path> save_dir;
    bool paused = false, fast = false, over = false;
};

// Members are initialised in the order of their declarations, so game has to come before session_,
// which is built on the Game it points to, and next_tick before now_, which moves the clock out of
// the parameter.
App::App(std::unique_ptr<Game> g, std::uint32_t s, std::ostream& err, std::function<Instant()> now)
    : game(std::move(g)), next_tick(now()), scale(s), session_(*game), err_(err), now_(std::move(now)) {}

// Defined here, where Watch is a complete type, because destroying the pointer in watch_ needs its
// full definition.
App::~App() = default;

// Makes the window and its surface once; a later call finds window set and returns. The sides are
// multiplied in 64 bits, so a huge scale is turned down by the check instead of wrapping round to
// a small window.
void App::resumed(ActiveEventLoop& loop) {
    if (window) return;
    const std::uint64_t width = std::uint64_t{kScreenWidth} * scale, height = std::uint64_t{kScreenHeight} * scale;
    if (width == 0 || width > kMaxSide || height > kMaxSide) {
        fail_window(loop, "create window failed: a window of " + std::to_string(width) + "x" + std::to_string(height) +
                              " pixels cannot be made");
        return;
    }
    const PixelSize size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    auto created = loop.create_window({std::string(kWindowTitle), size, false});
    if (!created) {
        fail_window(loop, "create window failed: " + created.error());
        return;
    }
    auto presenter = loop.create_presenter(*created);
    if (!presenter) {
        fail_window(loop, "create pixel surface failed: " + presenter.error());
        return;
    }
    if (auto resized = (*presenter)->resize(size); !resized) {
        fail_window(loop, "surface resize failed: " + resized.error());
        return;
    }
    // Both members are set only after every step has succeeded, so a failed start leaves them
    // empty. On an early return the local presenter goes before the window it was made for, as
    // locals are destroyed in reverse order.
    window = std::move(*created);
    surface = std::move(*presenter);
    // The first tick is due a whole period after the window is there; the time spent making it is
    // not caught up.
    next_tick = now_() + kTickPeriod;
    window->request_redraw();
}

// Prints every failure but keeps only the first in window_failure, which run() reads after the
// loop to report it and return 1.
void App::fail_window(ActiveEventLoop& loop, std::string line) {
    err_ << line << "\n";
    if (!window_failure) window_failure = std::move(line);
    loop.exit();
}

void App::window_event(ActiveEventLoop& loop, const WindowEvent& event) {
    if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        // A size with a zero side is passed over and the surface keeps its old one. redraw()
        // compares the sizes again, so a resize skipped here is still caught.
        if (surface && fits(resize->size) && surface->size() != resize->size) {
            if (auto resized = surface->resize(resize->size); !resized) {
                fail_window(loop, "surface resize failed: " + resized.error());
                return;
            }
        }
        if (window) window->request_redraw();
    } else if (std::holds_alternative<CloseEvent>(event)) {
        loop.exit();
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        key_event(loop, *key);
    } else if (std::holds_alternative<RedrawEvent>(event)) {
        if (window && surface) redraw(loop);
    } else if (const auto* pad = std::get_if<PadEvent>(&event)) {
        pad_event(loop, *pad);
    } else if (const auto* focus = std::get_if<FocusEvent>(&event)) {
        focus_event(*focus);
    }
}

// Handles a key going down or up; auto-repeats are ignored, since holding is tracked by hold().
// While a recording is watched, a press goes to watch_key() first: true means it was used up
// there, and false lets it carry on as an ordinary press. Releases skip that question and always
// reach hold(), where clearing a key that was never set changes nothing.
void App::key_event(ActiveEventLoop& loop, const KeyEvent& key) {
    if (!key.repeat && key.key != Key::Other) {
        if (const auto game_key = options_.bindings.game_key_of(key.key)) {
            if (key.pressed && watch_ && watch_key(*game_key)) return;
            hold(*game_key, static_cast<std::size_t>(key.key), key.pressed);
            if (key.pressed) {
                game_key_pressed(*game_key);
                after_input();
            }
        }
    }
    if (game->exit_requested) loop.exit();
}

// Tracks which keys and buttons hold each direction, and rewind, down. Each source has its own
// bit, so with both the left arrow and the d-pad held, letting go of one leaves left_key_held true
// until the other is released too. Other game keys have no held state and return early.
void App::hold(GameKey key, std::size_t source, bool held) {
    std::size_t direction = 0;
    switch (key) {
        case GameKey::Down: direction = 0; break;
        case GameKey::Left: direction = 1; break;
        case GameKey::Right: direction = 2; break;
        case GameKey::Rewind: direction = 3; break;
        default: return;
    }
    holders_[direction].set(source, held);
    down_key_held = holders_[0].any();
    left_key_held = holders_[1].any();
    right_key_held = holders_[2].any();
    rewind_held = holders_[3].any();
}

void App::release_all() {
    for (auto& holders : holders_) holders.reset();
    down_key_held = left_key_held = right_key_held = rewind_held = false;
}

// The pad's layout: the d-pad (and the left stick, which the platform turns into it) is the
// arrows; in a level A jumps and B or X attack, Y changes the weapon, Start pauses and the left
// shoulder, held, rewinds; in menus A and Start choose and B goes back.
void App::pad_event(ActiveEventLoop& loop, const PadEvent& pad) {
    // Pad buttons are numbered after the keyboard's keys, so that a key and a button never share a
    // bit in holders_.
    const std::size_t source = kKeyCount + static_cast<std::size_t>(pad.button);
    std::optional<GameKey> key;
    switch (pad.button) {
        case PadButton::DpadUp: key = GameKey::Up; break;
        case PadButton::DpadDown: key = GameKey::Down; break;
        case PadButton::DpadLeft: key = GameKey::Left; break;
        case PadButton::DpadRight: key = GameKey::Right; break;
        // The meaning is looked up anew at the release and may differ from the one at the press,
        // for example Up in a level and Select in a menu. Nothing gets stuck by that, because
        // hold() ignores Up, Select, Attack and Back. A button whose meaning changed between two
        // held keys would leave its old bit set.
        case PadButton::South: key = game->level_takes_moves() ? GameKey::Up : GameKey::Select; break;
        case PadButton::East: key = game->level_takes_moves() ? GameKey::Attack : GameKey::Back; break;
        case PadButton::West: key = GameKey::Attack; break;
        case PadButton::North: key = GameKey::Select; break;
        case PadButton::Start: key = game->state == State::Playing ? GameKey::Back : GameKey::Select; break;
        case PadButton::Back: key = GameKey::Back; break;
        case PadButton::LeftShoulder: key = GameKey::Rewind; break;
        default: break;
    }
    if (!key) return;
    if (pad.pressed && watch_ && watch_key(*key)) return;
    hold(*key, source, pad.pressed);
    if (pad.pressed) {
        game_key_pressed(*key);
        after_input();
    }
    if (game->exit_requested) loop.exit();
}

void App::focus_event(const FocusEvent& focus) {
    if (focus.gained) return;
    // Key releases go to whichever window has the focus now: nothing stays held for the game.
    release_all();
    // A recording being watched is not the player's session: it plays on as it was recorded.
    if (watch_) return;
    // Only a menu that this loss of focus opened sets focus_paused. If the player had already
    // opened it, the audio is left as it was, and after_input() will have nothing to undo.
    const bool was_open = game->pause_menu_open();
    apply(FocusLostEvent{});
    if (!was_open && game->pause_menu_open()) {
        focus_paused = true;
        game->audio.set_paused(true);
        after_input();
    }
}

// The way in for live events. Anything that changes the session should come through here, or the
// recording and the kept session would miss it and no longer replay to the same state.
EventOutcome App::apply(const SessionEvent& event) {
    const EventOutcome outcome = session_.apply(event);
    told(event, outcome);
    return outcome;
}

void App::told(const SessionEvent& event, const EventOutcome& outcome) {
    if (listener_) listener_->after_event(event, outcome, *game);
    if (kept_) {
        kept_->after_event(event, outcome, *game);
        // The size is checked after each event, so the text can pass the limit by one event before
        // it is dropped. The writer goes before the stream it writes into is replaced. kept_full_
        // remembers the reason, so that capture_session() can tell a session that grew too long
        // from one that was not kept.
        if (static_cast<std::size_t>(kept_text_.tellp()) > kCaptureMaxBytes) {
            kept_.reset();
            kept_text_ = std::ostringstream();
            kept_full_ = true;
        }
    }
}

// Starts the in-memory recording afresh. The header has to describe the game as it stands before
// the first event, since a replay sets out from it.
void App::keep_session(const RecordingHeader& header) {
    kept_text_ = std::ostringstream();
    kept_.emplace(kept_text_, header);
    kept_full_ = false;
}

void App::trace_to(std::ostream& out) { trace_ = std::make_unique<SessionTrace>(out, *game); }

// Follows up on whatever an event changed: called after live presses, after ticks and after each
// event of a watched recording.
void App::after_input() {
    // told_language_ keeps the callback from being called again until the language changes. A
    // watched recording is left out, because its language is not the choice of the person
    // watching.
    if (auto report = game->take_load_report()) err_ << *report << "\n";
    // The language counts as chosen once the list is left; the messages of a later start use it.
    if (options_.remember_language && !watch_ && game->state != State::Boot && game->state != State::LanguageSelect &&
        game->state != State::Exited && told_language_ != game->language) {
        told_language_ = game->language;
        options_.remember_language(game->language);
    }
    // The music goes on once the pause menu that the lost focus opened is closed.
    if (focus_paused && !game->pause_menu_open()) {
        focus_paused = false;
        game->audio.set_paused(false);
    }
    if (trace_) trace_->changes(*game);
}

void App::trace_step() {
    if (trace_) trace_->step(*game);
}

void App::trace_rewind() {
    if (trace_) trace_->rewind(*game);
}

// Sorts a press in three stages: keys of the shell that work in any state, then level keys that
// wait for a tick, then menu keys that become events at once. Mute goes through apply() although
// it belongs to the first group, so that recordings hold it.
void App::game_key_pressed(GameKey key) {
    switch (key) {
        case GameKey::Fullscreen:
            if (window) window->set_fullscreen(!window->is_fullscreen());
            return;
        case GameKey::Screenshot:
            take_screenshot();
            return;
        case GameKey::Filter:
            switch_filter();
            return;
        case GameKey::Mute:
            apply(MusicToggleEvent{});
            return;
        case GameKey::QuickSave:
        case GameKey::QuickLoad:
            quick_save_key(key == GameKey::QuickLoad);
            return;
        case GameKey::Rewind:
            return;  // held; the ticks do the rest
        case GameKey::Capture:
            (void)capture_session();
            return;
        default:
            break;
    }
    if (game->state == State::Playing && !game->pause_menu_open()) {
        // In a level the arrows and attack wait for the next tick; select and back still reach
        // the shell. Over the pause menu the arrows browse it instead.
        switch (key) {
            // Jump and attack have a flag each, while the directions share one slot where the last
            // press wins: Left and then Right before the next tick leaves only Right.
            case GameKey::Up: jump_pressed = true; return;
            case GameKey::Attack: attack_pressed = true; return;
            case GameKey::Down: queued_key = LevelKey::Down; return;
            case GameKey::Left: queued_key = LevelKey::Left; return;
            case GameKey::Right: queued_key = LevelKey::Right; return;
            default: break;
        }
    }
    switch (key) {
        case GameKey::Up: apply(MenuKeyEvent{menu_key::kUp}); break;
        case GameKey::Down: apply(MenuKeyEvent{menu_key::kDown}); break;
        case GameKey::Left: apply(MenuKeyEvent{menu_key::kLeft}); break;
        case GameKey::Right: apply(MenuKeyEvent{menu_key::kRight}); break;
        case GameKey::Attack:
        case GameKey::Select: apply(MenuKeyEvent{menu_key::kSelect}); break;
        case GameKey::Back: apply(MenuKeyEvent{menu_key::kExit}); break;
        default: break;
    }
}

// Builds the input of one step without using anything up. Left and right held together cancel out
// to 0. One key fits in a step, chosen in the order attack, jump, queued direction; the others
// wait.
LevelInput App::step_input() const {
    LevelInput input;
    input.dir = left_key_held == right_key_held ? 0 : left_key_held ? -1 : 1;
    input.down = down_key_held;
    input.key = attack_pressed ? LevelKey::Attack : jump_pressed ? LevelKey::Jump : queued_key;
    return input;
}

// Clears the one press that step_input() sent, so its branches must keep the same order as there.
// With attack, jump and Left all waiting, three steps send Attack, Jump and Left in turn. Call it
// only after a tick that really stepped, or a press is lost.
void App::serve_step_key() {
    if (attack_pressed) {
        attack_pressed = false;
    } else if (jump_pressed) {
        jump_pressed = false;
    } else {
        queued_key = LevelKey::None;
    }
}

void App::drop_presses() {
    attack_pressed = jump_pressed = false;
    queued_key = LevelKey::None;
}

void App::quick_save_key(bool load) {
    if (!game->save_dir) {
        // The message is given once per run; later presses of these keys return silently.
        if (!told_no_save_dir_) {
            err_ << "quick save and quick load need a save directory (the save-dir of --play-window); "
                    "their keys do nothing\n";
            told_no_save_dir_ = true;
        }
        return;
    }
    // A quick load that was read is an event of the session (a recording holds what was read).
    QuickSaveResult result;
    if (!load) {
        // Saving does not go through apply() and so is no event of the session. All three branches
        // end in one QuickSaveResult, a failed read bringing its own, so the report below serves
        // them all.
        result = game->quick_save();
    } else if (auto read = game->read_quick_save_text(); !read) {
        result = std::move(read.error());
    } else {
        result = apply(QuickLoadEvent{std::move(*read)}).quick_load;
    }
    if (!result.report.empty()) err_ << result.report << "\n";
    // Presses made before the load were meant for the level that is gone.
    if (load && result.done) drop_presses();
    if (window) window->request_redraw();
}

void App::switch_filter() {
    options_.filter = next_filter(options_.filter);
    if (options_.out) *options_.out << "filter: " << filter_name(options_.filter) << std::endl;
    if (options_.remember_filter) options_.remember_filter(options_.filter);
    if (window) window->request_redraw();
}

// Paces the game: before next_tick it only asks to be woken then, and once that time has come it
// runs one live tick or the watched ones. A paused or finished recording plays nothing, but the
// clock and the redraws go on.
void App::about_to_wait(ActiveEventLoop& loop) {
    if (!window) return;
    const Instant now = now_();
    if (now < next_tick) {
        loop.set_wake_deadline(next_tick);
        return;
    }
    if (!watch_) {
        live_tick();
    } else if (!watch_->paused && !watch_->over) {
        play_watched(watch_->fast ? kFastTicks : 1);
    }
    if (game->exit_requested) {
        loop.exit();
        return;
    }
    window->request_redraw();
    // Ticks that were missed are dropped: after a stall the next one is a whole period away.
    next_tick += kTickPeriod;
    // Say the period is 40 and a tick was due at 100. Run at 105, it leaves the next at 140, so a
    // small delay does not add up. Run at 200, 140 is already past and the next is at 240.
    if (next_tick < now) next_tick = now + kTickPeriod;
    loop.set_wake_deadline(next_tick);
}

void App::live_tick() {
    // A held rewind key takes the level back instead of a step: presses made meanwhile are
    // dropped, and the level plays on from the state shown once the key is let go. The key press
    // waiting is used up only by a level step.
    const EventOutcome outcome = apply(TickEvent{rewind_held ? LevelInput{} : step_input(), rewind_held});
    // The outcome decides what becomes of waiting presses. A step uses up the one it was sent, and
    // a rewinding tick drops them all, even if it took nothing back. If neither happened they stay
    // for a later tick.
    if (outcome.stepped) {
        serve_step_key();
        trace_step();
    } else if (outcome.rewinding) {
        drop_presses();
        if (outcome.rewound) trace_rewind();
    }
    after_input();
}

void App::watch(Recording recording, std::optional<std::filesystem::path> save_dir) {
    watch_ = std::make_unique<Watch>(*this, std::move(recording), std::move(save_dir));
    watch_diverged_ = false;
}

// Plays up to the given number of ticks, stopping early when the recording ends. A false from
// play_tick() is taken as the end, and watched_end() then sets over, which also keeps the result
// from being printed twice.
void App::play_watched(int ticks) {
    for (int i = 0; i < ticks && !watch_->over; ++i) {
        if (!watch_->replayer.play_tick()) watched_end();
    }
    // A recording that closes the game is played to its end at once: its checks still count.
    if (game->exit_requested && !watch_->over) {
        while (watch_->replayer.play_tick()) {
        }
        watched_end();
    }
}

// Prints the verdict but leaves watch_ in place, so the game stands still until a key takes over.
// watch_diverged_ lives outside Watch because run() still needs it for the exit status after
// take_over() has destroyed the Watch.
void App::watched_end() {
    watch_->over = true;
    const ReplayResult& result = watch_->replayer.result();
    if (result.diverged_at) {
        watch_diverged_ = true;
        err_ << "replay diverged at tick " << *result.diverged_at << ": " << result.difference << "\n";
    } else {
        err_ << "replay matches: " << result.ticks << " ticks\n";
    }
    if (!game->exit_requested) err_ << "replay: over; a game key plays on from here\n";
}

// Returns true if the key was meant for the replay and is used up, false if the caller should
// treat it as a normal press. After a takeover the same press therefore already counts as play.
bool App::watch_key(GameKey key) {
    Watch& w = *watch_;
    const std::uint64_t tick = w.replayer.result().ticks;
    switch (key) {
        case GameKey::ReplayPause:
            if (w.over) return true;
            w.paused = !w.paused;
            err_ << "replay: " << (w.paused ? "paused at tick " : "playing from tick ") << tick << "\n";
            return true;
        case GameKey::ReplayStep:
            if (w.over) return true;
            // Stepping also pauses, so the key works from a running replay as well. If this tick
            // ended the recording, watched_end() has already printed a message and this one is
            // left out.
            w.paused = true;
            play_watched(1);
            if (!w.over) err_ << "replay: stepped to tick " << w.replayer.result().ticks << "\n";
            if (window) window->request_redraw();
            return true;
        case GameKey::ReplayFast:
            w.fast = !w.fast;
            err_ << "replay: " << (w.fast ? kFastTicks : 1) << "x\n";
            return true;
        // Showing the session and keeping it are not playing it.
        case GameKey::Fullscreen:
        case GameKey::Screenshot:
        case GameKey::Filter:
        case GameKey::Capture:
            return false;
        default:
            // This destroys the Watch that w refers to, so w must not be touched afterwards.
            take_over();
            return false;
    }
}

// Turns the watched session into live play from the tick reached. The save directory is handed
// over only now, so the replay itself had none, and it has to be read before the reset frees it.
void App::take_over() {
    const std::uint64_t tick = watch_->replayer.result().ticks;
    err_ << "replay: taken over at tick " << tick << "; playing on\n";
    if (watch_->save_dir) game->set_save_dir(*watch_->save_dir);
    watch_.reset();
}

// Draws the game into its own frame, then scales that into the middle of the window's surface. The
// frame is made anew only when its scale changes, between 1 and kHdScale.
void App::redraw(ActiveEventLoop& loop) {
    // One frame for the whole run, cleared as a fresh one would be.
    const std::uint32_t frame_scale = game->resources.hd() ? kHdScale : 1;
    if (frame_.pixels.empty() || frame_.scale != frame_scale) {
        frame_ = frame_scale == 1 ? Framebuffer::game() : Framebuffer::game_scaled(frame_scale);
    } else {
        frame_.clear(0u);
    }
    game->draw(frame_);

    const auto client = window->client_size();
    if (!client) {
        // Kept apart from window_failure: run() turns fatal_error into exit status 101.
        fatal_error = "reading the window's client size failed unexpectedly: " + client.error();
        loop.exit();
        return;
    }
    if (!scaled_size(frame_, *client, options_.filter)) return;  // minimised: nothing to show
    // The surface follows the client area; a resize that has not reached us yet is caught here.
    if (surface->size() != *client) {
        // Has to come before buffer() is asked for below, since present_centred() is given the
        // client size as the size of that buffer.
        if (!fits(*client) || !surface->resize(*client)) return;
    }
    present_centred(frame_, surface->buffer(), *client, options_.filter);
    (void)surface->present();  // a frame that cannot be shown is dropped
}

namespace {

// The time for file names, down to the second and without colons, which Windows does not allow in
// names. If it cannot be broken down or formatted, the plain count from std::time stands in.
std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // the loop's thread is the only caller
    if (!local) return std::to_string(now);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", local) == 0) return std::to_string(now);
    return text;
}

// RGBA bytes of 0x..RRGGBB pixels, every pixel opaque.
Bytes rgba_of(const Pixel* pixels, std::uint32_t width, std::uint32_t height, std::size_t stride) {
    Bytes rgba;
    rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        // stride is the length of a source row in pixels and may be more than width, which lets a
        // part be cut out of a larger picture.
        const Pixel* row = pixels + std::size_t{y} * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            // The top byte of a pixel is ignored: 0x00112233 becomes the bytes 11 22 33 FF.
            rgba.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            rgba.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            rgba.push_back(static_cast<std::uint8_t>(row[x]));
            rgba.push_back(0xFF);
        }
    }
    return rgba;
}

std::optional<std::string> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                     const Bytes& rgba) {
    const Bytes png = encode_png_rgba(width, height, rgba, PngPacking::Compressed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    if (!out.flush()) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

// Used by both captures and screenshots. Without a configured folder it returns false and prints
// nothing.
bool App::make_output_folder(std::string_view what) {
    if (!options_.screenshot_folder) return false;
    std::error_code ec;
    std::filesystem::create_directories(*options_.screenshot_folder, ec);
    // create_directories() also returns false for a folder that already exists, so the answer
    // comes from looking at the folder afterwards.
    if (std::filesystem::is_directory(*options_.screenshot_folder, ec)) return true;
    err_ << what << ": cannot make the folder " << options_.screenshot_folder->string() << "\n";
    return false;
}

// Writes the session so far as a recording of its own, and returns its path, or nothing after a
// failure.
std::optional<std::filesystem::path> App::capture_session() {
    if (!kept_) {
        err_ << (kept_full_ ? "capture: the session has grown past the " + std::to_string(kCaptureMaxBytes >> 20) +
                                  " MB kept in memory; --record FILE records a session of any length"
                            : std::string("capture: the session is not kept"))
             << "\n";
        return std::nullopt;
    }
    if (!make_output_folder("capture")) return std::nullopt;
    const std::string stamp = options_.timestamp ? options_.timestamp() : local_timestamp();
    std::filesystem::path path;
    std::error_code ec;
    // The first free name is taken: the plain stamp, then the stamp with -2, -3 and so on. If
    // exists() itself fails it returns false, which ends the loop and leaves the error to the
    // writing.
    for (int n = 1;; ++n) {
        path = *options_.screenshot_folder /
               ("stormrend-oathfall-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".rec");
        if (!std::filesystem::exists(path, ec)) break;
    }
    // str() gives a copy, and the closing text is added to that copy alone. The kept stream
    // carries on, so a later capture again holds the session from its start.
    const std::string text = kept_text_.str() + kept_->closing_text(*game);
    if (auto written = write_file(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); !written) {
        err_ << "capture: " << written.error() << "\n";
        return std::nullopt;
    }
    if (options_.out) *options_.out << "capture: " << path.string() << std::endl;
    return path;
}

// Saves up to two pictures, the game's own frame and the scaled one from the surface, and returns
// the paths that were written. Before the first redraw there is no frame, and the list is empty.
std::vector<std::filesystem::path> App::take_screenshot() {
    if (!options_.screenshot_folder || frame_.pixels.empty() || !surface) return {};
    if (!make_output_folder("screenshot")) return {};
    const std::filesystem::path& folder = *options_.screenshot_folder;
    std::error_code ec;
    const std::string stamp = options_.timestamp ? options_.timestamp() : local_timestamp();
    // Two shots within a second get a number after the time.
    std::filesystem::path frame_path, scaled_path;
    for (int n = 1;; ++n) {
        const std::string base = "stormrend-oathfall-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        frame_path = folder / (base + ".png");
        scaled_path = folder / (base + "-scaled.png");
        // Both names have to be free, so that the two pictures of one shot carry the same number.
        if (!std::filesystem::exists(frame_path, ec) && !std::filesystem::exists(scaled_path, ec)) break;
    }
    std::vector<std::filesystem::path> written;
    if (auto failed = write_png(frame_path, frame_.width, frame_.height,
                                rgba_of(frame_.pixels.data(), frame_.width, frame_.height, frame_.width))) {
        err_ << "screenshot: " << *failed << "\n";
        return written;
    }
    written.push_back(frame_path);
    // The picture as the last present showed it, without the bars around it.
    const PixelSize client = surface->size();
    const auto shown = scaled_size(frame_, client, options_.filter);
    const auto buffer = surface->buffer();
    // Rows are read straight out of the surface's buffer, so the picture must lie within the
    // client size and the buffer must hold all of it; otherwise only the first file is written.
    if (shown && shown->width <= client.width && shown->height <= client.height &&
        buffer.size() >= std::size_t{client.width} * client.height) {
        // The bars on both sides are equal. A 480x640 picture in a 1000x700 surface starts at x
        // 260 and y 30, which is pixel 30 * 1000 + 260 = 30260 of the buffer.
        const std::uint32_t x0 = (client.width - shown->width) / 2, y0 = (client.height - shown->height) / 2;
        const Pixel* first = buffer.data() + std::size_t{y0} * client.width + x0;
        if (auto failed = write_png(scaled_path, shown->width, shown->height,
                                    rgba_of(first, shown->width, shown->height, client.width))) {
            err_ << "screenshot: " << *failed << "\n";
        } else {
            written.push_back(scaled_path);
        }
    }
    if (options_.out) {
        for (const auto& path : written) *options_.out << "screenshot: " << path.string() << std::endl;
    }
    return written;
}

namespace play_window {

// Returns 0 after a normal end, 2 if a recording cannot be read, opened for writing or played on
// these packs, 101 if fatal_error stopped the game, and 1 for failures of the boot, the window or
// the loop and for a replay that diverged.
int run(const std::filesystem::path& directory, std::uint32_t scale,
        const std::optional<std::filesystem::path>& save_dir, const EventLoopFactory& create_loop,
        std::ostream& err, PlayOptions options) {
    // Copied out because options is moved into the App further down, while failures after the loop
    // still have to be reported.
    const auto report_failure = options.report_failure;
    const auto failed = [&](PlayFailureKind kind, std::string line, int status) {
        err << line << "\n";
        if (report_failure) report_failure({kind, std::move(line)});
        return status;
    };
    // A recording to watch is read first (a --record of the same name would empty it), before
    // anything opens; the shell starts as it started.
    std::optional<Recording> watched;
    if (options.replay_file) {
        auto read = read_recording_file(*options.replay_file);
        if (!read) {
            err << read.error() << "\n";
            return 2;
        }
        watched = std::move(*read);
    }
    // The recording is opened next: a file that cannot be written stops the run before a window
    // opens. Binary, so that a recording made on Windows has the same bytes as one made elsewhere.
    std::ofstream record_out;
    if (options.record_file) {
        record_out.open(*options.record_file, std::ios::binary | std::ios::trunc);
        if (!record_out) {
            err << "record: cannot write " << options.record_file->string() << "\n";
            return 2;
        }
    }
    auto game = std::make_unique<Game>(directory);
    // A watched recording writes no saves; the save directory is the player's once they take over.
    if (save_dir && !watched) game->set_save_dir(*save_dir);
    game->save_warnings = &err;
    // A recording made without HD art is watched without it, even if the HD sheets are there,
    // since its header is compared with the packs and the HD state in use.
    if ((!watched || watched->header.hd) && game->resources.enable_hd()) {
        err << "HD art enabled: rendering at 960x1280 from hd/ sheets\n";
    }
    if (auto booted = game->boot(); !booted) {
        return failed(PlayFailureKind::Boot, "boot failed: " + booted.error().display(), 1);
    }
    // The session is kept in memory for the capture key, and written to the recording if asked.
    const auto packs = pack_digest(directory, game->resources.hd());
    // Plain play can do without the digest: then there is no header, no session is kept, and the
    // capture key says so. Recording and watching need it, so for them the run stops.
    if (!packs && (options.record_file || watched)) {
        return failed(PlayFailureKind::Boot, "boot failed: the packs' digest: " + packs.error().display(), 1);
    }
    if (watched) {
        if (const auto other = other_packs(watched->header, *packs, game->resources.hd())) {
            err << *other << "\n";
            if (!options.force) return 2;
            err << "replaying on these packs all the same (--force)\n";
        }
        if (watched->header.version != program_version()) {
            err << "note: recorded by version " << watched->header.version << ", this is " << program_version() << "\n";
        }
        // Has to come before the header below is built, which copies the save and the sound
        // setting: a recording made while watching then starts from the same state as the watched
        // one.
        start_from_header(*game, watched->header);
    }
    std::optional<RecordingHeader> header;
    if (packs) {
        header = RecordingHeader{.version = std::string(program_version()),
                                 .packs = *packs,
                                 .hd = game->resources.hd(),
                                 .scale = std::max<std::uint32_t>(scale, 1),
                                 .filter = std::string(filter_name(options.filter)),
                                 .save = game->save,
                                 .sound = game->sound_setting};
    }
    std::optional<RecordingWriter> recorder;
    // The header is certain to be there, because a missing digest together with a record file has
    // already returned above.
    if (options.record_file) recorder.emplace(record_out, *header);
    const auto record_path = options.record_file;
    std::string watch_line;
    if (watched) {
        const auto key = [&](GameKey k) {
            const auto& keys = options.bindings.of(k);
            return keys.empty() ? std::string("(no key)") : std::string(key_name(keys.front()));
        };
        // Put together here, while options still holds the key bindings and the file name, but
        // printed only once the event loop exists.
        watch_line = "watching " + options.replay_file->string() + ": " + std::to_string(watched->end.ticks) +
                     " ticks; " + key(GameKey::ReplayPause) + " pauses, " + key(GameKey::ReplayStep) +
                     " steps one tick, " + key(GameKey::ReplayFast) + " plays at 4x; a game key takes over and plays on\n";
    }
    auto loop = create_loop();
    if (!loop) return failed(PlayFailureKind::Window, "event loop failed: " + loop.error(), 1);
    // A window needs at least one pixel each way: scale 0 is taken as 1.
    App app(std::move(game), std::max<std::uint32_t>(scale, 1), err);
    app.set_options(std::move(options));
    if (const char* trace = std::getenv("STORMREND_TRACE"); trace && *trace && std::string_view(trace) != "0") {
        app.trace_to(err);
    }
    // App keeps a bare pointer to the recorder. The recorder is declared before app and so
    // outlives it. Both listeners are in place before the loop runs, so they hear the session from
    // its first event.
    if (recorder) app.listen(&*recorder);
    if (header) app.keep_session(*header);
    if (watched) {
        err << watch_line;
        app.watch(std::move(*watched), save_dir);
    }
    const auto ran = (*loop)->run(app);
    // Reached however the loop ended, with an error or without, so the save is written before any
    // failure is returned. The recording is finished after it, from the final state of the game.
    app.game->save_before_close();
    if (recorder) {
        app.listen(nullptr);
        recorder->finish(*app.game);
        if (recorder->failed()) {
            err << "record: writing " << record_path->string() << " failed\n";
        } else {
            err << "recorded " << recorder->ticks() << " ticks into " << record_path->string() << "\n";
        }
    }
    if (app.fatal_error) return failed(PlayFailureKind::Stopped, *app.fatal_error, 101);
    // The window never showed the game: that is no normal end.
    if (app.window_failure) {
        // fail_window() has already printed this line, so it goes only to the callback; failed()
        // would print it a second time.
        if (report_failure) report_failure({PlayFailureKind::Window, *app.window_failure});
        return 1;
    }
    // Nor is a loop that an error ended.
    if (!ran) return failed(PlayFailureKind::Stopped, "event loop failed: " + ran.error(), 1);
    return app.watch_diverged() ? 1 : 0;
}

}  // namespace play_window

}  // namespace stormrend_oathfall_pc
