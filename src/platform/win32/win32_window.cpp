// The play window's platform on Windows, with nothing but the system's own libraries: a Win32
// window whose client area has the asked size, a message loop that sleeps in
// MsgWaitForMultipleObjectsEx until the next message or the wake-up deadline, and a GDI presenter
// that copies 0x00RRGGBB pixels into the client area with SetDIBitsToDevice.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <xinput.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "platform/win32/win32_text.hpp"
#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr wchar_t kClassName[] = L"StormrendOathfallPcWindow";
// A fixed-size frame: a caption with close and minimise boxes, no sizing border, no maximise box.
constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowedExStyle = 0;
// Drives the ticks while Windows runs its own modal loop (the user drags the window).
constexpr UINT_PTR kModalTimer = 1;

std::string last_error(std::string_view what) { return std::string(what) + ": " + system_error_text(GetLastError()); }

bool fits_int(std::uint32_t v) { return v <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()); }

// Keys by where they sit on the keyboard, not by what the layout makes of them. The arrows of the
// arrow block and the main Enter are told from their keypad twins by the extended-key bit; input
// synthesised without a scan code cannot say, so it is taken at its virtual key.
Key key_of(WPARAM vk, LPARAM lparam) {
    const bool extended = (lparam & (LPARAM{1} << 24)) != 0;
    const bool synthetic = ((lparam >> 16) & 0xFF) == 0;
    const bool arrow_block = extended || synthetic;
    switch (vk) {
        case VK_UP: return arrow_block ? Key::Up : Key::Other;
        case VK_DOWN: return arrow_block ? Key::Down : Key::Other;
        case VK_LEFT: return arrow_block ? Key::Left : Key::Other;
        case VK_RIGHT: return arrow_block ? Key::Right : Key::Other;
        case VK_SPACE: return Key::Space;
        case VK_RETURN: return extended ? Key::KeypadEnter : Key::Enter;
        case VK_ESCAPE: return Key::Escape;
        case VK_F11: return Key::F11;
        case VK_F12: return Key::F12;
        case VK_TAB: return Key::Tab;
        case VK_BACK: return Key::Backspace;
        // The right shift has its own scan code; the right Ctrl and Alt are extended keys.
        case VK_SHIFT: return ((lparam >> 16) & 0xFF) == 0x36 ? Key::RightShift : Key::LeftShift;
        case VK_CONTROL: return extended ? Key::RightCtrl : Key::LeftCtrl;
        case VK_MENU: return extended ? Key::RightAlt : Key::LeftAlt;
        case VK_INSERT: return Key::Insert;
        case VK_DELETE: return Key::Delete;
        case VK_HOME: return Key::Home;
        case VK_END: return Key::End;
        case VK_PRIOR: return Key::PageUp;
        case VK_NEXT: return Key::PageDown;
        case VK_OEM_COMMA: return Key::Comma;
        case VK_OEM_PERIOD: return Key::Period;
        case VK_OEM_2: return Key::Slash;
        case VK_OEM_1: return Key::Semicolon;
        case VK_OEM_7: return Key::Apostrophe;
        case VK_OEM_MINUS: return Key::Minus;
        case VK_OEM_PLUS: return Key::Equals;
        case VK_OEM_4: return Key::LeftBracket;
        case VK_OEM_6: return Key::RightBracket;
        case VK_OEM_5: return Key::Backslash;
        case VK_OEM_3: return Key::Grave;
        default: break;
    }
    if (vk >= 'A' && vk <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(vk - 'A'));
    if (vk >= '0' && vk <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + static_cast<int>(vk - '0'));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad0) + static_cast<int>(vk - VK_NUMPAD0));
    }
    if (vk >= VK_F1 && vk <= VK_F10) return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(vk - VK_F1));
    return Key::Other;
}

// XInput controllers, polled: the DLL is loaded when the loop starts (xinput1_4, else
// xinput9_1_0), and a system without either simply has no pads. Slots that hold no controller are
// asked again once a second, so a pad plugged in later is found. Several pads holding one button
// (or the stick and the d-pad one direction) hold it once for the game.
class XInputPads {
public:
    using Held = std::bitset<kPadButtonCount>;

    XInputPads() {
        for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
            module_ = LoadLibraryW(name);
            if (module_) break;
        }
        if (module_) {
            get_state_ = reinterpret_cast<GetState>(reinterpret_cast<void*>(GetProcAddress(module_, "XInputGetState")));
        }
    }
    ~XInputPads() {
        if (module_) FreeLibrary(module_);
    }
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;

    // The changes since the last poll.
    std::vector<PadEvent> poll() {
        if (!get_state_) return {};
        const auto now = MonoClock::now();
        const bool look_for_new = now >= next_search_;
        if (look_for_new) next_search_ = now + std::chrono::seconds(1);
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            Slot& pad = slots_[slot];
            if (!pad.connected && !look_for_new) continue;
            XINPUT_STATE state{};
            pad.connected = get_state_(slot, &state) == ERROR_SUCCESS;
            if (!pad.connected) {
                pad.held.reset();  // unplugged: it lets go of everything
                continue;
            }
            pad.held = held_of(state.Gamepad, pad.held);
        }
        Held now_held;
        for (const Slot& pad : slots_) now_held |= pad.held;
        std::vector<PadEvent> events;
        for (std::size_t b = 0; b < kPadButtonCount; ++b) {
            if (now_held[b] != delivered_[b]) events.push_back(PadEvent{static_cast<PadButton>(b), now_held[b]});
        }
        delivered_ = now_held;
        return events;
    }

private:
    using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
    struct Slot {
        bool connected = true;  // asked on the first poll
        Held held;
    };

    // Buttons, and the left stick as the d-pad: a direction goes down past kPress and up again
    // below kRelease.
    static Held held_of(const XINPUT_GAMEPAD& pad, const Held& before) {
        constexpr int kPress = 16000, kRelease = 8000;
        static const std::pair<WORD, PadButton> kButtons[] = {
            {XINPUT_GAMEPAD_A, PadButton::South},          {XINPUT_GAMEPAD_B, PadButton::East},
            {XINPUT_GAMEPAD_X, PadButton::West},           {XINPUT_GAMEPAD_Y, PadButton::North},
            {XINPUT_GAMEPAD_BACK, PadButton::Back},        {XINPUT_GAMEPAD_START, PadButton::Start},
            {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
            {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
            {XINPUT_GAMEPAD_DPAD_UP, PadButton::DpadUp},   {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::DpadDown},
            {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::DpadLeft}, {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::DpadRight}};
        Held held;
        for (const auto& [bit, button] : kButtons) {
            if (pad.wButtons & bit) held.set(static_cast<std::size_t>(button));
        }
        const auto stick = [&](PadButton direction, int value) {
            const bool was = before[static_cast<std::size_t>(direction)];
            if (value > (was ? kRelease : kPress)) held.set(static_cast<std::size_t>(direction));
        };
        // XInput's vertical axis grows upwards.
        stick(PadButton::DpadLeft, -pad.sThumbLX);
        stick(PadButton::DpadRight, pad.sThumbLX);
        stick(PadButton::DpadUp, pad.sThumbLY);
        stick(PadButton::DpadDown, -pad.sThumbLY);
        return held;
    }

    HMODULE module_ = nullptr;
    GetState get_state_ = nullptr;
    std::array<Slot, XUSER_MAX_COUNT> slots_{};
    Held delivered_;
    Instant next_search_{};
};

// What the loop and its windows share. Windows keep it alive, so a window that outlives the
// loop never reaches a dead loop from its window procedure.
struct LoopShared {
    ApplicationHandler* handler = nullptr;
    ActiveEventLoop* loop = nullptr;
    // Events raised while a callback is running (SetWindowPos inside a key handler sends WM_SIZE
    // at once) wait here, so the handler is never entered twice.
    std::deque<WindowEvent> pending;
    bool in_callback = false;
    bool redraw_requested = false;
    bool in_modal_loop = false;
    std::optional<Instant> deadline;

    void deliver(const WindowEvent& event) {
        if (!handler || !loop) return;
        if (in_callback) {
            pending.push_back(event);
            return;
        }
        in_callback = true;
        handler->window_event(*loop, event);
        while (!pending.empty()) {
            const WindowEvent next = pending.front();
            pending.pop_front();
            handler->window_event(*loop, next);
        }
        in_callback = false;
    }

    void about_to_wait() {
        if (!handler || !loop || in_callback) return;
        in_callback = true;
        handler->about_to_wait(*loop);
        in_callback = false;
    }
};

class Win32Window final : public Window {
public:
    Win32Window(std::shared_ptr<LoopShared> shared) : shared_(std::move(shared)) {}
    ~Win32Window() override {
        if (hwnd_) {
            // Detach first: destroying the window sends messages that must not reach the handler.
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
    }
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    std::expected<void, std::string> create(const WindowAttributes& attributes) {
        const DWORD style = attributes.resizable ? (kWindowedStyle | WS_THICKFRAME | WS_MAXIMIZEBOX) : kWindowedStyle;
        RECT frame{0, 0, static_cast<LONG>(attributes.inner_size.width), static_cast<LONG>(attributes.inner_size.height)};
        if (!AdjustWindowRectEx(&frame, style, FALSE, kWindowedExStyle)) return std::unexpected(last_error("AdjustWindowRectEx"));
        const std::wstring title = widen(attributes.title);
        hwnd_ = CreateWindowExW(kWindowedExStyle, kClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
        if (!hwnd_) return std::unexpected(last_error("CreateWindowExW"));
        windowed_style_ = style;
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd_);
        return {};
    }

    std::expected<PixelSize, std::string> client_size() const override {
        RECT rect{};
        if (!GetClientRect(hwnd_, &rect)) return std::unexpected(last_error("GetClientRect"));
        const LONG w = std::max<LONG>(rect.right - rect.left, 0);
        const LONG h = std::max<LONG>(rect.bottom - rect.top, 0);
        return PixelSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    }

    bool is_fullscreen() const override { return fullscreen_; }

    // Borderless fullscreen: a popup covering the whole monitor the window is on; leaving it puts
    // back the frame and the placement the window had.
    void set_fullscreen(bool fullscreen) override {
        if (fullscreen == fullscreen_) return;
        if (fullscreen) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            placement_.length = sizeof placement_;
            if (!GetWindowPlacement(hwnd_, &placement_) ||
                !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
                return;
            }
            fullscreen_ = true;
            SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
            const RECT& r = monitor.rcMonitor;
            SetWindowPos(hwnd_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        } else {
            fullscreen_ = false;
            SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(windowed_style_ | WS_VISIBLE));
            SetWindowPlacement(hwnd_, &placement_);
            SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        }
        shared_->redraw_requested = true;
    }

    void request_redraw() override { shared_->redraw_requested = true; }

    HWND handle() const { return hwnd_; }

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
            case WM_CLOSE:
                // Closing is the application's decision; the window goes when its owner drops it.
                shared_->deliver(CloseEvent{});
                return 0;
            case WM_SIZE:
                // A minimised window reports 0 by 0; the handler decides what that means.
                shared_->deliver(ResizeEvent{PixelSize{LOWORD(lparam), HIWORD(lparam)}});
                return 0;
            case WM_ERASEBKGND:
                return 1;  // every present paints the whole client area
            case WM_PAINT: {
                PAINTSTRUCT paint;
                BeginPaint(hwnd_, &paint);
                EndPaint(hwnd_, &paint);
                shared_->redraw_requested = true;
                return 0;
            }
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
            case WM_KEYUP:
            case WM_SYSKEYUP: {
                const bool pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
                // Bit 30: the key was already down, so this is an auto-repeat.
                const bool repeat = pressed && (lparam & (LPARAM{1} << 30)) != 0;
                const Key key = key_of(wparam, lparam);
                if (key != Key::Other) held_[static_cast<std::size_t>(key)] = pressed;
                shared_->deliver(KeyEvent{key, pressed, repeat});
                // Alt+F4 and the system menu keys still work.
                if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) return DefWindowProcW(hwnd_, message, wparam, lparam);
                return 0;
            }
            case WM_KILLFOCUS:
                // Key-up messages go to whichever window has the focus then; release what we hold
                // so that no key stays down for the game.
                for (std::size_t k = 0; k < held_.size(); ++k) {
                    if (!held_[k]) continue;
                    held_[k] = false;
                    shared_->deliver(KeyEvent{static_cast<Key>(k), false, false});
                }
                shared_->deliver(FocusEvent{false});
                return 0;
            case WM_SETFOCUS:
                shared_->deliver(FocusEvent{true});
                return 0;
            case WM_ENTERSIZEMOVE:
                shared_->in_modal_loop = true;
                SetTimer(hwnd_, kModalTimer, 5, nullptr);
                return 0;
            case WM_EXITSIZEMOVE:
                shared_->in_modal_loop = false;
                KillTimer(hwnd_, kModalTimer);
                return 0;
            case WM_TIMER:
                if (wparam == kModalTimer) {
                    // Our own loop is not running while Windows moves the window: keep the game
                    // ticking and drawing from here.
                    if (!shared_->deadline || MonoClock::now() >= *shared_->deadline) shared_->about_to_wait();
                    if (shared_->redraw_requested) {
                        shared_->redraw_requested = false;
                        shared_->deliver(RedrawEvent{});
                    }
                    return 0;
                }
                break;
            default:
                break;
        }
        return DefWindowProcW(hwnd_, message, wparam, lparam);
    }

private:
    std::shared_ptr<LoopShared> shared_;
    HWND hwnd_ = nullptr;
    DWORD windowed_style_ = kWindowedStyle;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{};
    std::array<bool, static_cast<std::size_t>(Key::Other)> held_{};
};

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE, and after the window was detached, get the default treatment.
    if (!window || !window->handle()) return DefWindowProcW(hwnd, message, wparam, lparam);
    return window->handle_message(message, wparam, lparam);
}

class GdiPresenter final : public Presenter {
public:
    explicit GdiPresenter(std::shared_ptr<Win32Window> window) : window_(std::move(window)) {}

    std::expected<void, std::string> resize(PixelSize size) override {
        if (size.width == 0 || size.height == 0) return std::unexpected(std::string("surface size must not be zero"));
        if (!fits_int(size.width) || !fits_int(size.height)) {
            return std::unexpected("surface size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   " is too large");
        }
        // GDI takes the bitmap's byte size as a 32-bit number.
        const std::uint64_t bytes = std::uint64_t{size.width} * size.height * 4;
        if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return std::unexpected("surface size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   " is too large");
        }
        pixels_.assign(std::size_t{size.width} * size.height, 0);
        size_ = size;
        return {};
    }

    PixelSize size() const override { return size_; }

    std::span<std::uint32_t> buffer() override { return pixels_; }

    std::expected<void, std::string> present() override {
        if (pixels_.empty()) return std::unexpected(std::string("surface has no size"));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(size_.width);
        info.bmiHeader.biHeight = -static_cast<LONG>(size_.height);  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;  // little-endian 0x00RRGGBB is the B, G, R, unused byte order
        info.bmiHeader.biCompression = BI_RGB;
        HWND hwnd = window_->handle();
        HDC dc = GetDC(hwnd);
        if (!dc) return std::unexpected(last_error("GetDC"));
        const int lines = SetDIBitsToDevice(dc, 0, 0, size_.width, size_.height, 0, 0, 0, size_.height,
                                            pixels_.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(hwnd, dc);
        if (lines == 0) return std::unexpected(std::string("SetDIBitsToDevice failed"));
        return {};
    }

private:
    std::shared_ptr<Win32Window> window_;
    std::vector<std::uint32_t> pixels_;
    PixelSize size_;
};

class Win32EventLoop final : public EventLoop, private ActiveEventLoop {
public:
    Win32EventLoop() : shared_(std::make_shared<LoopShared>()) {}
    ~Win32EventLoop() override {
        shared_->handler = nullptr;
        shared_->loop = nullptr;
    }
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    std::expected<void, std::string> run(ApplicationHandler& handler) override {
        // Sleeps end on the millisecond rather than on the default 15.6 ms scheduler tick, which
        // would make 40 ms ticks uneven.
        const bool fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;
        shared_->handler = &handler;
        shared_->loop = this;
        shared_->deadline.reset();
        exit_ = false;
        std::expected<void, std::string> result;

        shared_->in_callback = true;
        handler.resumed(*this);
        shared_->in_callback = false;
        flush_pending();
        while (!exit_) {
            MSG msg;
            while (!exit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    exit_ = true;
                    break;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (exit_) break;
            for (const PadEvent& pad : pads_.poll()) {
                if (exit_) break;
                shared_->deliver(pad);
            }
            if (exit_) break;
            if (shared_->redraw_requested) {
                shared_->redraw_requested = false;
                shared_->deliver(RedrawEvent{});
                if (exit_) break;
            }
            shared_->about_to_wait();
            flush_pending();
            if (exit_ || shared_->redraw_requested) continue;
            const DWORD timeout = wait_timeout_ms();
            if (timeout != 0 &&
                MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_FAILED) {
                result = std::unexpected(last_error("MsgWaitForMultipleObjectsEx"));
                break;
            }
        }
        shared_->handler = nullptr;
        shared_->loop = nullptr;
        shared_->pending.clear();
        if (fine_timer) timeEndPeriod(1);
        return result;
    }

private:
    std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& attributes) override {
        if (attributes.inner_size.width == 0 || attributes.inner_size.height == 0 ||
            !fits_int(attributes.inner_size.width) || !fits_int(attributes.inner_size.height)) {
            return std::unexpected(std::string("window size out of range"));
        }
        auto window = std::make_shared<Win32Window>(shared_);
        // The window announces its first size while it is being made; that is not news to the
        // caller, who asked for it, unless the system gave it another one.
        const bool was_in_callback = shared_->in_callback;
        shared_->in_callback = true;
        auto created = window->create(attributes);
        shared_->in_callback = was_in_callback;
        shared_->pending.clear();
        if (!created) return pass_up(created);
        if (const auto client = window->client_size(); client && *client != attributes.inner_size) {
            shared_->pending.push_back(ResizeEvent{*client});
        }
        shared_->redraw_requested = true;
        return window;
    }

    std::expected<std::unique_ptr<Presenter>, std::string> create_presenter(
        const std::shared_ptr<Window>& window) override {
        auto win32 = std::dynamic_pointer_cast<Win32Window>(window);
        if (!win32 || !win32->handle()) return std::unexpected(std::string("not a Win32 window"));
        return std::make_unique<GdiPresenter>(std::move(win32));
    }

    void set_wake_deadline(Instant deadline) override { shared_->deadline = deadline; }

    void exit() override { exit_ = true; }

    void flush_pending() {
        while (!exit_ && !shared_->pending.empty() && !shared_->in_callback) {
            const WindowEvent event = shared_->pending.front();
            shared_->pending.pop_front();
            shared_->deliver(event);
        }
    }

    // Milliseconds to sleep: INFINITE without a deadline, 0 once it has passed, else rounded up so
    // that we never wake just before it and spin.
    DWORD wait_timeout_ms() const {
        if (!shared_->deadline) return INFINITE;
        const auto left = *shared_->deadline - MonoClock::now();
        if (left <= MonoClock::duration::zero()) return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return static_cast<DWORD>(std::min<std::int64_t>(ms, INFINITE - 1));
    }

    std::shared_ptr<LoopShared> shared_;
    XInputPads pads_;
    bool exit_ = false;
};

}  // namespace

std::string window_system_name() { return "Win32 (GDI)"; }

std::expected<std::unique_ptr<EventLoop>, std::string> create_event_loop() {
    // Sizes are physical pixels: without this, Windows would stretch the window on high-DPI screens.
    SetProcessDPIAware();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = window_proc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    cls.hbrBackground = nullptr;
    cls.lpszClassName = kClassName;
    if (!RegisterClassExW(&cls) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return std::unexpected(last_error("RegisterClassExW"));
    }
    return std::make_unique<Win32EventLoop>();
}

}  // namespace stormrend_oathfall_pc
