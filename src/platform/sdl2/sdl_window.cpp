// The play window's platform on Linux: an SDL2 window, an event loop that sleeps until the next
// event or the wake-up deadline, and a presenter that shows 0x00RRGGBB pixels through a
// streaming texture copied one to one into the window.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Runs the game's window, input and drawing on SDL. The event loop drains SDL's queue into handler
// calls, then sends at most one redraw a pass, lets the handler set its deadline, and sleeps.
// Windows ask for redraws through a flag that lives in the loop, so they must be gone before the
// loop is, and the loop's destructor shuts SDL down. A presenter keeps its window alive and is
// resized before its first present. Controller events pass through a merged button state, so the
// handler hears changes of the whole set rather than of single devices.
std::string sdl_error(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// What windows share with the loop that delivers their events.
struct LoopShared {
    // Set by windows and by expose events, cleared by the loop just before it sends the redraw;
    // several requests in one pass make a single RedrawEvent.
    bool redraw_requested = false;
};

class SdlWindow final : public Window {
public:
    // Takes over the SDL window, which the destructor destroys, but only borrows shared, a member
    // of the event loop.
    SdlWindow(SDL_Window* window, LoopShared* shared) : window_(window), shared_(shared) {}
    ~SdlWindow() override { SDL_DestroyWindow(window_); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::expected<PixelSize, std::string> client_size() const override {
        int w = 0, h = 0;
        // Pixels rather than window units: the two differ on a high-density display, and the
        // presenter's texture is measured in pixels.
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (w < 0 || h < 0) return std::unexpected(std::string("negative window size"));
        return PixelSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    }

    // The saved rectangle doubles as the fullscreen flag, so the two cannot disagree.
    bool is_fullscreen() const override { return windowed_.has_value(); }

    // Borderless fullscreen done by hand: no border, the display's whole area. This needs no
    // help from a window manager (SDL's desktop fullscreen asks the window manager and does
    // nothing without one), and window managers take an undecorated monitor-sized window for
    // a fullscreen one.
    void set_fullscreen(bool fullscreen) override {
        // A repeated request must stop here: entering twice would save the fullscreen rectangle as
        // the windowed one, and leaving twice would read an empty optional.
        if (fullscreen == is_fullscreen()) return;
        if (fullscreen) {
            SDL_Rect bounds;
            const int display = SDL_GetWindowDisplayIndex(window_);
            // Without the display's bounds the window stays as it is, and is_fullscreen still
            // answers false.
            if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
            SDL_Rect windowed;
            // The place and size are read before the border, position and size change, since these
            // are what leaving fullscreen restores.
            SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
            windowed_ = windowed;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            // The display's origin matters with several monitors: one to the right of a 1920-wide
            // display may start at x = 1920, and the window has to land there, not at 0.
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_RaiseWindow(window_);
        } else {
            // Copied out before the reset, which ends the optional's value.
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
    // The renderer becomes the presenter's to destroy; the shared window keeps the SDL window in
    // existence for as long as the renderer draws into it.
    SdlPresenter(std::shared_ptr<Window> window, SDL_Renderer* renderer)
        : window_(std::move(window)), renderer_(renderer) {}
    ~SdlPresenter() override {
        // The texture belongs to the renderer, so it goes first. window_ is released after this
        // body has run, which gives the order renderer, then window.
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Replaces the texture and the pixel buffer together. Spans handed out earlier by buffer() may
    // dangle afterwards, and the new pixels start black, so the caller must fetch the buffer again
    // and redraw.
    std::expected<void, std::string> resize(PixelSize size) override {
        // SDL takes signed int sizes, so anything above 2147483647 would turn negative in the
        // casts below.
        constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
        if (size.width == 0 || size.height == 0) return std::unexpected(std::string("surface size must not be zero"));
        if (size.width > kMax || size.height > kMax) {
            return std::unexpected("surface size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   " is too large");
        }
        // The new texture is made before the old one is dropped: if SDL refuses, the old texture,
        // pixels and size still match and present() goes on working. RGB888 in SDL is 32 bits a
        // pixel with the top byte unused.
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                 static_cast<int>(size.width), static_cast<int>(size.height));
        if (!texture) return std::unexpected(sdl_error("SDL_CreateTexture"));
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = texture;
        // The width is widened to size_t first, because the product of two 32-bit numbers could
        // wrap where size_t is wider.
        pixels_.assign(std::size_t{size.width} * size.height, 0);
        size_ = size;
        return {};
    }

    PixelSize size() const override { return size_; }

    // Rows lie one after another without padding: pixel (x, y) is at y * width + x, so in a
    // 640-wide buffer (3, 2) is at 1283. Empty until the first successful resize.
    std::span<std::uint32_t> buffer() override { return pixels_; }

    std::expected<void, std::string> present() override {
        if (!texture_) return std::unexpected(std::string("surface has no size"));
        // The pitch is in bytes, four a pixel: 640 pixels make rows of 2560 bytes.
        if (SDL_UpdateTexture(texture_, nullptr, pixels_.data(), static_cast<int>(size_.width * 4)) != 0) {
            return std::unexpected(sdl_error("SDL_UpdateTexture"));
        }
        // The target is the surface's size, not the window's, so nothing is scaled when the two
        // differ for a moment during a resize.
        const SDL_Rect dst{0, 0, static_cast<int>(size_.width), static_cast<int>(size_.height)};
        // Clearing paints black whatever part of the window the surface does not cover, and SDL
        // does not promise the back buffer's contents after a present.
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

// Works from scancodes, which name a key's position on the keyboard, so the result does not change
// with the keyboard layout. Keys without a mapping give nullopt, which dispatch reports as
// Key::Other.
std::optional<Key> key_of(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        // Counts on Key listing A to Z in order without gaps, as SDL does: C is two past
        // SDL_SCANCODE_A and becomes Key::A + 2. The ranges below need the same of Num1 to Num9,
        // Keypad1 to Keypad9 and F1 to F10.
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL numbers the digit row 1 to 9, then 0; the keypad likewise.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        default: return std::nullopt;
    }
}

// Face buttons are named by position, with SDL's A at the bottom. Buttons not listed, such as the
// stick clicks, give nullopt and are dropped by Pads::button.
std::optional<PadButton> pad_button_of(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

// The connected controllers. Several may hold the same button (or a stick and a d-pad the same
// direction): the application hears a button go down when the first holder takes it and up when
// the last lets go, and a controller that goes away lets go of everything.
class Pads {
public:
    using Held = std::bitset<kPadButtonCount>;
    ~Pads() {
        for (auto& pad : pads_) SDL_GameControllerClose(pad.controller);
    }

    // Takes a device index, as SDL's added event carries; the later events carry the instance id,
    // which is why the id is looked up here and stored. No changes are returned, since a new pad
    // starts with nothing held.
    void added(int device_index) {
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (!controller) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (const auto& pad : pads_) {
            if (pad.id == id) {
                // Opening an open controller again returns the same one with its count raised, so
                // this close only gives back the extra reference.
                SDL_GameControllerClose(controller);  // already open: SDL announces pads found at start twice
                return;
            }
        }
        pads_.push_back({id, controller, {}, {}});
    }

    // Returns the changes to deliver.
    std::vector<PadEvent> removed(SDL_JoystickID id) {
        // An id that is not in the list falls through, and changes() then finds no difference.
        // Erasing invalidates the iterator, so the loop ends there.
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (it->id != id) continue;
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            break;
        }
        return changes();
    }

    std::vector<PadEvent> button(SDL_JoystickID id, Uint8 sdl_button, bool pressed) {
        const auto button = pad_button_of(sdl_button);
        Pad* pad = find(id);
        if (!button || !pad) return {};
        // Records the state for this pad alone; whether the application hears of it depends on
        // what the other holders are doing.
        pad->buttons.set(static_cast<std::size_t>(*button), pressed);
        return changes();
    }

    // The left stick as the d-pad: a direction goes down past kPress and up again below kRelease,
    // so a stick resting near the threshold does not chatter.
    std::vector<PadEvent> axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
        constexpr int kPress = 16000, kRelease = 8000;
        Pad* pad = find(id);
        // Other axes, such as the right stick and the triggers, produce nothing.
        if (!pad || (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) return {};
        const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
        const auto negative = static_cast<std::size_t>(horizontal ? PadButton::DpadLeft : PadButton::DpadUp);
        const auto positive = static_cast<std::size_t>(horizontal ? PadButton::DpadRight : PadButton::DpadDown);
        // Widened to int because the negation of -32768 does not fit in 16 bits.
        const int v = value;
        const auto update = [&](std::size_t direction, bool pushed) {
            // The threshold depends on the direction's present state. From rest, 12000 is not past
            // 16000 and stays up; 17000 presses; back at 12000 it is still above 8000 and stays
            // down; 8000 releases it.
            const int threshold = pad->stick[direction] ? kRelease : kPress;
            pad->stick.set(direction, pushed && std::abs(v) > threshold);
        };
        // Both directions are updated on every motion, so a jump from -20000 to 20000 in one event
        // releases one side and presses the other.
        update(negative, v < 0);
        update(positive, v > 0);
        return changes();
    }

private:
    // Buttons and stick are kept apart so that a stick returning to the centre does not release a
    // d-pad direction still held by the thumb.
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
        Held buttons, stick;
    };

    // The pointer is good only until pads_ next grows or shrinks.
    Pad* find(SDL_JoystickID id) {
        for (auto& pad : pads_) {
            if (pad.id == id) return &pad;
        }
        return nullptr;
    }

    // Joins what the pads hold and returns the differences from what was last delivered. With left
    // held on one pad's d-pad and another's stick, letting go of the first leaves the union
    // unchanged and returns nothing; the second release returns one up event. Events come in the
    // order of the PadButton values, not of time.
    std::vector<PadEvent> changes() {
        Held now;
        for (const auto& pad : pads_) now |= pad.buttons | pad.stick;
        std::vector<PadEvent> events;
        for (std::size_t b = 0; b < kPadButtonCount; ++b) {
            if (now[b] != delivered_[b]) events.push_back(PadEvent{static_cast<PadButton>(b), now[b]});
        }
        // Stored before the events reach the handler, so the caller has to deliver what it gets:
        // the same change is not returned twice.
        delivered_ = now;
        return events;
    }

    std::vector<Pad> pads_;
    // The union as the application last heard it, across the pads.
    Held delivered_;
};

// A virtual controller for scripted runs: STORMREND_VIRTUAL_PAD names a file of commands, one a
// line, read as lines are added to it: "attach", "detach", "press BUTTON", "release BUTTON"
// (a, b, x, y, back, start, up, down, left, right, leftshoulder) and "axis leftx|lefty VALUE".
class VirtualPad {
public:
    explicit VirtualPad(std::string path) : path_(std::move(path)) {}
    ~VirtualPad() { detach(); }

    // Runs the next command, if one has been written. One a pass of the event loop: SDL turns a
    // button's state into an event only when it pumps, so a press and its release run in the
    // same pass would never be seen, and a press right after "attach" would reach no controller.
    void poll() {
        // Opened afresh on each poll, so the file may appear after the game has started. Binary
        // mode keeps the count in read_ equal to bytes in the file.
        std::ifstream in(path_, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(read_), std::ios::beg);
        std::string line;
        // Reaching the end of the file means the line has no newline yet. read_ stays put and the
        // whole line is read again on a later pass.
        if (!std::getline(in, line) || in.eof()) return;  // nothing new, or a line still being written
        // The one is the newline: after "attach" read_ moves from 0 to 7.
        read_ += line.size() + 1;
        run(line);
    }

private:
    void run(const std::string& line) {
        std::istringstream words(line);
        std::string verb, what;
        long value = 0;
        // Missing words leave an empty string or 0, so "attach" needs no argument and "axis leftx"
        // centres the stick.
        words >> verb >> what >> value;
        if (verb == "attach") {
            attach();
        } else if (verb == "detach") {
            // Button and axis commands are ignored while no pad is attached; poll has already
            // counted the line, so they are not kept for later.
            detach();
        } else if (joystick_ && (verb == "press" || verb == "release")) {
            if (const auto button = button_named(what)) {
                SDL_JoystickSetVirtualButton(joystick_, *button, verb == "press" ? SDL_PRESSED : SDL_RELEASED);
            }
        } else if (joystick_ && verb == "axis" && (what == "leftx" || what == "lefty")) {
            // Clamped before the cast, so 40000 becomes 32767, full right, instead of wrapping to
            // a negative value.
            SDL_JoystickSetVirtualAxis(joystick_, what == "leftx" ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY,
                                       static_cast<Sint16>(std::clamp(value, -32768L, 32767L)));
        }
    }

    // Gives SDL's controller button number, which run uses directly as the joystick's button
    // index; attach declares enough buttons for these numbers.
    static std::optional<int> button_named(const std::string& name) {
        static const std::pair<const char*, SDL_GameControllerButton> kNames[] = {
            {"a", SDL_CONTROLLER_BUTTON_A},          {"b", SDL_CONTROLLER_BUTTON_B},
            {"x", SDL_CONTROLLER_BUTTON_X},          {"y", SDL_CONTROLLER_BUTTON_Y},
            {"back", SDL_CONTROLLER_BUTTON_BACK},    {"start", SDL_CONTROLLER_BUTTON_START},
            {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},   {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
            {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
            {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER}};
        for (const auto& [text, button] : kNames) {
            if (name == text) return button;
        }
        return std::nullopt;
    }

    void attach() {
        if (joystick_) return;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // The type makes SDL treat the joystick as a game controller, so its input arrives as the
        // controller events that dispatch handles.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        joystick_ = SDL_JoystickOpen(index);
    }

    void detach() {
        if (!joystick_) return;
        // The instance id is read while the joystick is still open. Detaching needs a device
        // index, which can shift as devices come and go, so the current index is searched for by
        // id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }

    std::string path_;
    std::size_t read_ = 0;
    SDL_Joystick* joystick_ = nullptr;
};

// The ActiveEventLoop side is inherited privately: outside code cannot create windows or exit
// through this class, and the handler gets that interface from the *this passed to its calls.
class SdlEventLoop final : public EventLoop, private ActiveEventLoop {
public:
    SdlEventLoop() {
        if (const char* path = std::getenv("STORMREND_VIRTUAL_PAD"); path && *path) {
            virtual_pad_.emplace(path);
        }
    }
    ~SdlEventLoop() override {
        // Members would otherwise be destroyed after this body, and so after SDL_Quit. The resets
        // close the joystick and the controllers while SDL is still running.
        virtual_pad_.reset();
        pads_.reset();
        SDL_Quit();
    }
    SdlEventLoop(const SdlEventLoop&) = delete;
    SdlEventLoop& operator=(const SdlEventLoop&) = delete;

    std::expected<void, std::string> run(ApplicationHandler& handler) override {
        handler_ = &handler;
        // Cleared before resumed(), so an exit() called from there is kept and the loop below does
        // not start.
        exit_ = false;
        handler.resumed(*this);
        while (!exit_) {
            SDL_Event event;
            if (virtual_pad_) virtual_pad_->poll();
            while (!exit_ && SDL_PollEvent(&event)) dispatch(event);
            if (exit_) break;
            if (shared_.redraw_requested) {
                // Cleared before the handler runs, so a redraw requested while drawing counts for
                // the next pass instead of being lost.
                shared_.redraw_requested = false;
                handler.window_event(*this, RedrawEvent{});
                if (exit_) break;
            }
            // Called on each pass that gets this far, just before the sleep, so the handler can
            // set a deadline that the wait below already uses.
            handler.about_to_wait(*this);
            // A redraw asked for in about_to_wait must not sit behind the sleep.
            if (exit_ || shared_.redraw_requested) continue;
            const int timeout = wait_timeout_ms();
            // The wait takes one event off the queue, so it is dispatched here; the rest are
            // drained at the top of the next pass, before any redraw. A timeout of -1 waits until
            // an event comes.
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
        // A weak reference: the window lives only as long as the application and its presenters
        // hold it.
        window_ = shared;
        return shared;
    }

    std::expected<std::unique_ptr<Presenter>, std::string> create_presenter(
        const std::shared_ptr<Window>& window) override {
        // The presenter needs the SDL handle, which the Window interface does not offer here; a
        // null window also ends in this error.
        auto* sdl_window = dynamic_cast<SdlWindow*>(window.get());
        if (!sdl_window) return std::unexpected(std::string("not an SDL window"));
        // SDL picks the driver first; the software renderer is the fallback for machines where
        // that fails.
        SDL_Renderer* renderer = SDL_CreateRenderer(sdl_window->handle(), -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(sdl_window->handle(), -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return std::unexpected(sdl_error("SDL_CreateRenderer"));
        return std::make_unique<SdlPresenter>(window, renderer);
    }

    // Stays in force until replaced. Once it has passed, the loop no longer sleeps, so the handler
    // has to move it on.
    void set_wake_deadline(Instant deadline) override { deadline_ = deadline; }

    void exit() override { exit_ = true; }

    // Milliseconds to sleep: -1 for no deadline, 0 when it has passed, else rounded up so that
    // we never wake just before it and spin.
    int wait_timeout_ms() const {
        if (!deadline_) return -1;
        const auto left = *deadline_ - MonoClock::now();
        if (left <= MonoClock::duration::zero()) return 0;
        // With 2.3 ms left this gives 3; rounding down would wake at 2 ms and then ask for a wait
        // of 0 until the deadline came.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        // A wait cut short by this limit does no harm: the next pass works out the time that
        // remains.
        return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
    }

    // Asks the window instead of using the event's numbers, which are in window units. Gives
    // nullopt when the window is already gone or its size cannot be had.
    std::optional<PixelSize> pixel_size() const {
        auto window = window_.lock();
        if (!window) return std::nullopt;
        auto size = window->client_size();
        return size ? std::optional(*size) : std::nullopt;
    }

    void dispatch(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                // The loop does not stop by itself: the handler decides, and calls exit() if it
                // agrees to close.
                handler_->window_event(*this, CloseEvent{});
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        handler_->window_event(*this, CloseEvent{});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // SDL sends this for size changes made by the program as well as by the
                        // user, so set_fullscreen also leads to a ResizeEvent.
                        if (const auto size = pixel_size()) handler_->window_event(*this, ResizeEvent{*size});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Only marks the redraw, which run sends once the queue is empty, after
                        // any resize waiting in it.
                        shared_.redraw_requested = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        handler_->window_event(*this, FocusEvent{event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED});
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
            case SDL_CONTROLLERDEVICEADDED:
                // Here which is a device index; in the controller events below it is the instance
                // id.
                pads_->added(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                deliver(pads_->removed(event.cdevice.which));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                deliver(pads_->button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            case SDL_CONTROLLERAXISMOTION:
                deliver(pads_->axis(event.caxis.which, event.caxis.axis, event.caxis.value));
                break;
            default:
                break;
        }
    }

    void deliver(const std::vector<PadEvent>& events) {
        for (const PadEvent& pad : events) {
            // One handler call may ask to exit, and the handler must not hear further events after
            // that.
            if (exit_) return;
            handler_->window_event(*this, pad);
        }
    }

    // Set only while run() is working; dispatch and deliver rely on it and are called from nowhere
    // else.
    ApplicationHandler* handler_ = nullptr;
    // Windows keep a pointer to this member, so the loop must stay at one address, which the
    // deleted copy operations help to ensure.
    LoopShared shared_;
    // Optional only so that the destructor can end it before SDL_Quit; it is filled from
    // construction until then.
    std::optional<Pads> pads_{std::in_place};
    std::optional<VirtualPad> virtual_pad_;
    std::weak_ptr<SdlWindow> window_;
    std::optional<Instant> deadline_;
    bool exit_ = false;
};

}  // namespace

std::string window_system_name() {
    SDL_version linked;
    // Asks the library loaded at run time, which can be newer than the headers the game was built
    // with.
    SDL_GetVersion(&linked);
    return "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch);
}

std::expected<std::unique_ptr<EventLoop>, std::string> create_event_loop() {
    // Nearest-pixel sampling, set before any texture exists because SDL reads the hint when a
    // texture is created.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::unexpected(sdl_error("SDL_Init"));
    // Controllers are a bonus: without the subsystem the game is played from the keyboard.
    (void)SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // From here on the loop owns SDL's lifetime: its destructor calls SDL_Quit.
    return std::make_unique<SdlEventLoop>();
}

}  // namespace stormrend_oathfall_pc
