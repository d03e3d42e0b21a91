#include "shell/play_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "raster/scale.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kGameWidth = 240;
constexpr std::uint32_t kGameHeight = 320;
constexpr std::uint32_t kHdScale = 4;
constexpr std::uint64_t kMaxSide = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

bool fits(PixelSize size) { return size.width != 0 && size.height != 0 && size.width <= kMaxSide && size.height <= kMaxSide; }

}  // namespace

App::App(std::unique_ptr<Game> g, std::uint32_t s, std::ostream& err, std::function<Instant()> now)
    : game(std::move(g)), next_tick(now()), scale(s), err_(err), now_(std::move(now)) {}

void App::resumed(ActiveEventLoop& loop) {
    if (window) return;
    const std::uint64_t width = std::uint64_t{kGameWidth} * scale, height = std::uint64_t{kGameHeight} * scale;
    if (width == 0 || width > kMaxSide || height > kMaxSide) {
        err_ << "create window failed: a window of " << width << "x" << height << " pixels cannot be made\n";
        loop.exit();
        return;
    }
    const PixelSize size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    auto created = loop.create_window({std::string(kWindowTitle), size, false});
    if (!created) {
        err_ << "create window failed: " << created.error() << "\n";
        loop.exit();
        return;
    }
    auto presenter = loop.create_presenter(*created);
    if (!presenter) {
        err_ << "create pixel surface failed: " << presenter.error() << "\n";
        loop.exit();
        return;
    }
    if (auto resized = (*presenter)->resize(size); !resized) {
        err_ << "surface resize failed: " << resized.error() << "\n";
        loop.exit();
        return;
    }
    window = std::move(*created);
    surface = std::move(*presenter);
    next_tick = now_() + kTickPeriod;
    window->request_redraw();
}

void App::window_event(ActiveEventLoop& loop, const WindowEvent& event) {
    if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        if (surface && fits(resize->size) && surface->size() != resize->size) {
            if (auto resized = surface->resize(resize->size); !resized) {
                err_ << "surface resize failed: " << resized.error() << "\n";
                loop.exit();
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
    }
}

void App::key_event(ActiveEventLoop& loop, const KeyEvent& key) {
    if (!key.repeat && key.key != Key::Other) {
        if (key.key == Key::Down) down_key_held = key.pressed;
        if (key.key == Key::Left) left_key_held = key.pressed;
        if (key.key == Key::Right) right_key_held = key.pressed;
        if (key.pressed) {
            key_pressed(key.key);
            after_input();
        }
    }
    if (game->exit_requested) loop.exit();
}

namespace {

class TraceEvents final : public GameplayObserver {
public:
    explicit TraceEvents(std::ostream& out) : out_(out) {}
    void event(std::string_view line) override { out_ << "level: " << line << "\n"; }

private:
    std::ostream& out_;
};

}  // namespace

void App::trace_to(std::ostream& out) {
    trace_ = &out;
    trace_events_ = std::make_unique<TraceEvents>(out);
    game->level_observer = trace_events_.get();
    if (game->gameplay) game->gameplay->observer = trace_events_.get();
}

void App::after_input() {
    if (auto report = game->take_load_report()) err_ << *report << "\n";
    if (trace_ && traced_state_ != game->state) {
        traced_state_ = game->state;
        *trace_ << "state: " << state_name(game->state) << "\n";
    }
}

void App::trace_step() {
    if (!trace_ || !game->gameplay) return;
    const Gameplay& level = *game->gameplay;
    const Player& p = level.player;
    *trace_ << "step: x=" << p.x << " y=" << p.y << " action=" << p.state << " weapon=" << p.weapon
            << " health=" << p.health << "/" << p.health_max << " magic=" << level.magic << "/" << level.magic_max
            << " kills=" << level.kills << " orbs=" << level.orb_count << "\n";
}

void App::key_pressed(Key key) {
    if (key == Key::F11) {
        if (window) window->set_fullscreen(!window->is_fullscreen());
        return;
    }
    if (game->state == State::Playing && !game->pause_menu_open()) {
        // In a level the arrows and Space wait for the next tick; Enter and Escape still reach the
        // shell. Over the pause menu the arrows browse it instead.
        switch (key) {
            case Key::Up: jump_pressed = true; return;
            case Key::Space: attack_pressed = true; return;
            case Key::Down: queued_key = game_action::kDown; return;
            case Key::Left: queued_key = game_action::kLeft; return;
            case Key::Right: queued_key = game_action::kRight; return;
            default: break;
        }
    }
    switch (key) {
        case Key::Up: game->update(menu_key::kUp); break;
        case Key::Down: game->update(menu_key::kDown); break;
        case Key::Left: game->update(menu_key::kLeft); break;
        case Key::Right: game->update(menu_key::kRight); break;
        case Key::Space:
        case Key::Enter: game->update(menu_key::kSelect); break;
        case Key::Escape: game->update(menu_key::kExit); break;
        default: break;
    }
}

void App::about_to_wait(ActiveEventLoop& loop) {
    if (!window) return;
    const Instant now = now_();
    if (now < next_tick) {
        loop.set_wake_deadline(next_tick);
        return;
    }
    if (left_key_held && !right_key_held) {
        game->input_dir = -1;
    } else if (right_key_held && !left_key_held) {
        game->input_dir = 1;
    } else {
        game->input_dir = 0;
    }
    game->input_down = down_key_held;
    if (attack_pressed) {
        game->input_key = game_action::kFire;
    } else if (jump_pressed) {
        game->input_key = game_action::kUp;
    } else if (queued_key != 0) {
        game->input_key = queued_key;
        queued_key = 0;
    }

    game->tick(static_cast<std::int32_t>(kTickPeriod.count()));
    if (game->state == State::Playing) {
        if (attack_pressed) {
            game->gameplay_tick_attack();
            attack_pressed = false;
        } else if (jump_pressed) {
            game->tick_playing_jump();
            jump_pressed = false;
        } else {
            game->gameplay_tick();
        }
        trace_step();
    }
    after_input();
    if (game->exit_requested) {
        loop.exit();
        return;
    }
    window->request_redraw();
    // Ticks that were missed are dropped: after a stall the next one is a whole period away.
    next_tick += kTickPeriod;
    if (next_tick < now) next_tick = now + kTickPeriod;
    loop.set_wake_deadline(next_tick);
}

std::optional<ScaledSize> scaled_size(const Framebuffer& frame, PixelSize client) {
    if (client.width == 0 || client.height == 0 || frame.width == 0 || frame.height == 0) return std::nullopt;
    const double fx = static_cast<double>(client.width) / frame.width;
    const double fy = static_cast<double>(client.height) / frame.height;
    const double f = std::max(std::fmin(fx, fy), 0.0);
    ScaledSize size;
    size.width = static_cast<std::uint32_t>(std::max(1.0, std::round(f * frame.width)));
    size.height = static_cast<std::uint32_t>(std::max(1.0, std::round(f * frame.height)));
    const double whole = std::round(f);
    if (frame.scale == 1 && f >= 1.0 && std::fabs(f - whole) <= 0.000001) {
        size.whole = static_cast<std::uint32_t>(whole);
        const std::uint64_t w = std::uint64_t{frame.width} * size.whole, h = std::uint64_t{frame.height} * size.whole;
        if (w > UINT32_MAX || h > UINT32_MAX || w * h > (std::uint64_t{1} << 30)) return std::nullopt;
        size.width = static_cast<std::uint32_t>(w);
        size.height = static_cast<std::uint32_t>(h);
    }
    return size;
}

std::optional<Framebuffer> scale_for_client(const Framebuffer& frame, PixelSize client) {
    const auto size = scaled_size(frame, client);
    if (!size) return std::nullopt;
    if (size->whole != 0) {
        if (auto scaled = scale_nearest(frame, size->whole)) return std::move(*scaled);
        return std::nullopt;
    }
    return scale_bilinear(frame, size->width, size->height);
}

void blit_centred(const Framebuffer& image, std::span<std::uint32_t> buffer, PixelSize client) {
    std::fill(buffer.begin(), buffer.end(), 0u);
    const std::uint32_t x0 = client.width > image.width ? (client.width - image.width) / 2 : 0;
    const std::uint32_t y0 = client.height > image.height ? (client.height - image.height) / 2 : 0;
    const std::uint32_t cols = std::min(image.width, client.width - x0);
    const std::uint32_t rows = std::min(image.height, client.height - y0);
    for (std::uint32_t row = 0; row < rows; ++row) {
        const Pixel* src = image.pixels.data() + std::size_t{row} * image.width;
        std::uint32_t* dst = buffer.data() + (std::size_t{y0} + row) * client.width + x0;
        for (std::uint32_t col = 0; col < cols; ++col) dst[col] = src[col] & 0x00FFFFFFu;
    }
}

void present_centred(const Framebuffer& frame, std::span<std::uint32_t> buffer, PixelSize client) {
    const auto target = scaled_size(frame, client);
    if (!target) return;
    const auto [width, height, whole] = *target;
    // The chosen size always fits the client area; a buffer that does not match it is left alone.
    if (width > client.width || height > client.height || buffer.size() < std::size_t{client.width} * client.height) {
        return;
    }
    // Black bars around the picture, and the picture scaled straight into its place.
    const std::uint32_t x0 = (client.width - width) / 2, y0 = (client.height - height) / 2;
    std::uint32_t* const rows = buffer.data();
    std::fill_n(rows, std::size_t{y0} * client.width, 0u);
    for (std::uint32_t y = y0; y < y0 + height; ++y) {
        std::uint32_t* row = rows + std::size_t{y} * client.width;
        std::fill_n(row, x0, 0u);
        std::fill(row + x0 + width, row + client.width, 0u);
    }
    std::fill(rows + std::size_t{y0 + height} * client.width, rows + std::size_t{client.width} * client.height, 0u);
    const PixelRows picture{rows + std::size_t{y0} * client.width + x0, client.width};
    if (whole != 0) {
        scale_nearest_into(frame, whole, picture, 0x00FFFFFFu);
    } else {
        scale_bilinear_into(frame, width, height, picture, 0x00FFFFFFu);
    }
}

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
        fatal_error = "reading the window's client size failed unexpectedly: " + client.error();
        loop.exit();
        return;
    }
    if (!scaled_size(frame_, *client)) return;  // minimised: nothing to show
    // The surface follows the client area; a resize that has not reached us yet is caught here.
    if (surface->size() != *client) {
        if (!fits(*client) || !surface->resize(*client)) return;
    }
    present_centred(frame_, surface->buffer(), *client);
    (void)surface->present();  // a frame that cannot be shown is dropped
}

namespace play_window {

int run(const std::filesystem::path& directory, std::uint32_t scale,
        const std::optional<std::filesystem::path>& save_dir, const EventLoopFactory& create_loop,
        std::ostream& err) {
    auto game = std::make_unique<Game>(directory);
    if (save_dir) game->set_save_dir(*save_dir);
    if (game->resources.enable_hd()) err << "HD art enabled: rendering at 960x1280 from hd/ sheets\n";
    if (auto booted = game->boot(); !booted) {
        err << "boot failed: " << booted.error().display() << "\n";
        return 1;
    }
    auto loop = create_loop();
    if (!loop) {
        err << "event loop failed: " << loop.error() << "\n";
        return 1;
    }
    // A window needs at least one pixel each way: scale 0 is taken as 1.
    App app(std::move(game), std::max<std::uint32_t>(scale, 1), err);
    if (const char* trace = std::getenv("STORMREND_TRACE"); trace && *trace && std::string_view(trace) != "0") {
        app.trace_to(err);
    }
    (void)(*loop)->run(app);  // an error that ends the loop early is not reported
    app.game->save_before_close();
    if (app.fatal_error) {
        err << *app.fatal_error << "\n";
        return 101;
    }
    return 0;
}

}  // namespace play_window

}  // namespace stormrend_oathfall_pc
