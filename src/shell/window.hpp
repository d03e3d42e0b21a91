// The platform interfaces the play window talks to: a window, an event loop that calls an
// application handler, and a presenter that shows a buffer of 0x00RRGGBB pixels. Each backend
// (SDL2 on Linux, Win32 on Windows) implements them in src/platform and defines
// create_event_loop(); nothing here names a window-system type, so the shell builds and is
// tested without one.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "raster/output.hpp"  // PixelSize

namespace stormrend_oathfall_pc {

// The monotonic clock of frame pacing and wake-up deadlines.
using MonoClock = std::chrono::steady_clock;
using Instant = MonoClock::time_point;

// Physical keys by where they sit on the keyboard (a US layout names them), whatever the layout
// makes of them. The first eight are the keys the game always knew; the rest can be bound in the
// settings file. Everything else arrives as Other.
enum class Key : std::uint8_t {
    Up, Down, Left, Right, Space, Enter, Escape, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
    Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Insert, Delete, Home, End, PageUp, PageDown,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    Comma, Period, Slash, Semicolon, Apostrophe, Minus, Equals, LeftBracket, RightBracket, Backslash, Grave,
    Other
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Other);

// Game controller buttons, named by position as SDL's game-controller database names them
// (South is the bottom face button, "A" on most pads). The left stick arrives as the d-pad.
enum class PadButton : std::uint8_t {
    South, East, West, North, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Other
};
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Other);

// Keyboard input by physical key. Enter means the main keyboard's key, not the keypad's.
struct KeyEvent {
    Key key = Key::Other;
    bool pressed = false;  // went down (true) or up (false)
    bool repeat = false;   // an auto-repeat generated while the key is held
};
// The window's inner (client) area changed size, in physical pixels.
struct ResizeEvent {
    PixelSize size;
};
struct CloseEvent {};
struct RedrawEvent {};
// The window gained or lost the keyboard focus.
struct FocusEvent {
    bool gained = false;
};
// A button of any connected game controller went down or up. Controllers come and go while the
// loop runs; one that goes away first releases whatever it held.
struct PadEvent {
    PadButton button = PadButton::Other;
    bool pressed = false;
};
using WindowEvent = std::variant<KeyEvent, ResizeEvent, CloseEvent, RedrawEvent, FocusEvent, PadEvent>;

struct WindowAttributes {
    std::string title;
    PixelSize inner_size;    // physical pixels, both at least 1
    bool resizable = false;  // by the user; no minimum or maximum size, no position
};

class Window {
public:
    virtual ~Window() = default;
    // The client area in physical pixels. An error here is unexpected (GetClientRect failing).
    [[nodiscard]] virtual std::expected<PixelSize, std::string> client_size() const = 0;
    virtual bool is_fullscreen() const = 0;
    // true: borderless fullscreen on the monitor the window is on; false: back to the window.
    virtual void set_fullscreen(bool fullscreen) = 0;
    // The loop delivers one RedrawEvent soon after; several requests before it merge into one.
    virtual void request_redraw() = 0;
};

// A pixel surface bound to one window.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Sizes the buffer (contents unspecified afterwards). Zero sizes or sizes beyond a signed
    // 32-bit integer are refused with an error text.
    [[nodiscard]] virtual std::expected<void, std::string> resize(PixelSize size) = 0;
    virtual PixelSize size() const = 0;
    // width × height pixels, row by row, 0x00RRGGBB; valid until the next resize.
    virtual std::span<std::uint32_t> buffer() = 0;
    // Shows the buffer in the window's client area, top-left aligned, one pixel per pixel.
    [[nodiscard]] virtual std::expected<void, std::string> present() = 0;
};

// What a handler may do while the loop calls it.
class ActiveEventLoop {
public:
    virtual ~ActiveEventLoop() = default;
    [[nodiscard]] virtual std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& attributes) = 0;
    [[nodiscard]] virtual std::expected<std::unique_ptr<Presenter>, std::string> create_presenter(
        const std::shared_ptr<Window>& window) = 0;
    // The loop sleeps until the next event or this instant, whichever comes first, and then calls
    // about_to_wait again. The deadline stays until replaced; an instant in the past means no sleep.
    virtual void set_wake_deadline(Instant deadline) = 0;
    // The loop ends after the current callback returns.
    virtual void exit() = 0;
};

// The application's callbacks, all called on the loop's own (main) thread.
class ApplicationHandler {
public:
    virtual ~ApplicationHandler() = default;
    // Once when the loop starts (the window may be created here).
    virtual void resumed(ActiveEventLoop& loop) = 0;
    virtual void window_event(ActiveEventLoop& loop, const WindowEvent& event) = 0;
    // Whenever the loop has run out of events, before it sleeps.
    virtual void about_to_wait(ActiveEventLoop& loop) = 0;
    virtual void user_event(ActiveEventLoop& loop) = 0;
};

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Runs until exit() is asked for. An error ends the loop early.
    [[nodiscard]] virtual std::expected<void, std::string> run(ApplicationHandler& handler) = 0;
};

using EventLoopFactory = std::function<std::expected<std::unique_ptr<EventLoop>, std::string>()>;

// The platform's event loop. Defined by the backend built for this system (src/platform).
[[nodiscard]] std::expected<std::unique_ptr<EventLoop>, std::string> create_event_loop();
// The window system this build stands on, with its version where it has one ("SDL 2.26.5").
std::string window_system_name();

}  // namespace stormrend_oathfall_pc
