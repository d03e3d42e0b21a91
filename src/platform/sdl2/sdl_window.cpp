// The play window's platform on Linux: an SDL2 window, an event loop that sleeps until the next
// event or the wake-up deadline, and a presenter that shows 0x00RRGGBB pixels through a
// streaming texture copied one to one into the window.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

namespace {

std::string sdl_error(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// What windows share with the loop that delivers their events.
struct LoopShared {
    bool redraw_requested = false;
};

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* window, LoopShared* shared) : window_(window), shared_(shared) {}
    ~SdlWindow() override { SDL_DestroyWindow(window_); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::expected<PixelSize, std::string> client_size() const override {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (w < 0 || h < 0) return std::unexpected(std::string("negative window size"));
        return PixelSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    }

    bool is_fullscreen() const override { return windowed_.has_value(); }

    // Borderless fullscreen done by hand: no border, the display's whole area. This needs no
    // help from a window manager (SDL's desktop fullscreen asks the window manager and does
    // nothing without one), and window managers take an undecorated monitor-sized window for
    // a fullscreen one.
    void set_fullscreen(bool fullscreen) override {
        if (fullscreen == is_fullscreen()) return;
        if (fullscreen) {
            SDL_Rect bounds;
            const int display = SDL_GetWindowDisplayIndex(window_);
            if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
            SDL_Rect windowed;
            SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
            windowed_ = windowed;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_RaiseWindow(window_);
        } else {
            const SDL_Rect windowed = *windowed_;
            windowed_.reset();
            SDL_SetWindowSize(window_, windowed.w, windowed.h);
            SDL_SetWindowPosition(window_, windowed.x, windowed.y);
            SDL_SetWindowBordered(window_, SDL_TRUE);
        }
        shared_->redraw_requested = true;
    }

    void request_redraw() override { shared_->redraw_requested = true; }

    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_;
    LoopShared* shared_;
    std::optional<SDL_Rect> windowed_;  // where the window was before fullscreen
};

class SdlPresenter final : public Presenter {
public:
    SdlPresenter(std::shared_ptr<Window> window, SDL_Renderer* renderer)
        : window_(std::move(window)), renderer_(renderer) {}
    ~SdlPresenter() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    std::expected<void, std::string> resize(PixelSize size) override {
        constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
        if (size.width == 0 || size.height == 0) return std::unexpected(std::string("surface size must not be zero"));
        if (size.width > kMax || size.height > kMax) {
            return std::unexpected("surface size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   " is too large");
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                 static_cast<int>(size.width), static_cast<int>(size.height));
        if (!texture) return std::unexpected(sdl_error("SDL_CreateTexture"));
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = texture;
        pixels_.assign(std::size_t{size.width} * size.height, 0);
        size_ = size;
        return {};
    }

    PixelSize size() const override { return size_; }

    std::span<std::uint32_t> buffer() override { return pixels_; }

    std::expected<void, std::string> present() override {
        if (!texture_) return std::unexpected(std::string("surface has no size"));
        if (SDL_UpdateTexture(texture_, nullptr, pixels_.data(), static_cast<int>(size_.width * 4)) != 0) {
            return std::unexpected(sdl_error("SDL_UpdateTexture"));
        }
        const SDL_Rect dst{0, 0, static_cast<int>(size_.width), static_cast<int>(size_.height)};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (SDL_RenderCopy(renderer_, texture_, nullptr, &dst) != 0) return std::unexpected(sdl_error("SDL_RenderCopy"));
        SDL_RenderPresent(renderer_);
        return {};
    }

private:
    std::shared_ptr<Window> window_;  // the renderer must go before its window
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> pixels_;
    PixelSize size_;
};

std::optional<Key> key_of(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_F11: return Key::F11;
        default: return std::nullopt;
    }
}

class SdlEventLoop final : public EventLoop, private ActiveEventLoop {
public:
    SdlEventLoop() = default;
    ~SdlEventLoop() override { SDL_Quit(); }
    SdlEventLoop(const SdlEventLoop&) = delete;
    SdlEventLoop& operator=(const SdlEventLoop&) = delete;

    std::expected<void, std::string> run(ApplicationHandler& handler) override {
        handler_ = &handler;
        exit_ = false;
        handler.resumed(*this);
        while (!exit_) {
            SDL_Event event;
            while (!exit_ && SDL_PollEvent(&event)) dispatch(event);
            if (exit_) break;
            if (shared_.redraw_requested) {
                shared_.redraw_requested = false;
                handler.window_event(*this, RedrawEvent{});
                if (exit_) break;
            }
            handler.about_to_wait(*this);
            if (exit_ || shared_.redraw_requested) continue;
            const int timeout = wait_timeout_ms();
            if (timeout != 0 && SDL_WaitEventTimeout(&event, timeout) == 1) dispatch(event);
        }
        handler_ = nullptr;
        return {};
    }

private:
    std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& attributes) override {
        constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
        if (attributes.inner_size.width == 0 || attributes.inner_size.height == 0 ||
            attributes.inner_size.width > kMax || attributes.inner_size.height > kMax) {
            return std::unexpected(std::string("window size out of range"));
        }
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (attributes.resizable) flags |= SDL_WINDOW_RESIZABLE;
        SDL_Window* window = SDL_CreateWindow(attributes.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              static_cast<int>(attributes.inner_size.width),
                                              static_cast<int>(attributes.inner_size.height), flags);
        if (!window) return std::unexpected(sdl_error("SDL_CreateWindow"));
        auto shared = std::make_shared<SdlWindow>(window, &shared_);
        window_ = shared;
        return shared;
    }

    std::expected<std::unique_ptr<Presenter>, std::string> create_presenter(
        const std::shared_ptr<Window>& window) override {
        auto* sdl_window = dynamic_cast<SdlWindow*>(window.get());
        if (!sdl_window) return std::unexpected(std::string("not an SDL window"));
        SDL_Renderer* renderer = SDL_CreateRenderer(sdl_window->handle(), -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(sdl_window->handle(), -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return std::unexpected(sdl_error("SDL_CreateRenderer"));
        return std::make_unique<SdlPresenter>(window, renderer);
    }

    void set_wake_deadline(Instant deadline) override { deadline_ = deadline; }

    void exit() override { exit_ = true; }

    // Milliseconds to sleep: -1 for no deadline, 0 when it has passed, else rounded up so that
    // we never wake just before it and spin.
    int wait_timeout_ms() const {
        if (!deadline_) return -1;
        const auto left = *deadline_ - MonoClock::now();
        if (left <= MonoClock::duration::zero()) return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
    }

    std::optional<PixelSize> pixel_size() const {
        auto window = window_.lock();
        if (!window) return std::nullopt;
        auto size = window->client_size();
        return size ? std::optional(*size) : std::nullopt;
    }

    void dispatch(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                handler_->window_event(*this, CloseEvent{});
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        handler_->window_event(*this, CloseEvent{});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (const auto size = pixel_size()) handler_->window_event(*this, ResizeEvent{*size});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        shared_.redraw_requested = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyEvent key{key_of(event.key.keysym.scancode).value_or(Key::Other), event.type == SDL_KEYDOWN,
                                   event.key.repeat != 0};
                handler_->window_event(*this, key);
                break;
            }
            default:
                break;
        }
    }

    ApplicationHandler* handler_ = nullptr;
    LoopShared shared_;
    std::weak_ptr<SdlWindow> window_;
    std::optional<Instant> deadline_;
    bool exit_ = false;
};

}  // namespace

std::expected<std::unique_ptr<EventLoop>, std::string> create_event_loop() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::unexpected(sdl_error("SDL_Init"));
    return std::make_unique<SdlEventLoop>();
}

}  // namespace stormrend_oathfall_pc
