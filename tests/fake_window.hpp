// A fake window, presenter and event loop for driving the play window's App without a window
// system: the screen's client size, fullscreen and redraw requests, the presented pixels, the
// loop's wake-up deadline and exit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/window.hpp"

namespace stormrend_oathfall_pc::testing_support {

// Shared by reference between the fake window, the loop and the test, so it must outlive both
// fakes.
struct FakeScreen {
    PixelSize client;
    bool fullscreen = false;
    PixelSize fullscreen_size{1920, 1080};
    // Size to go back to when fullscreen ends; filled in when the window is created.
    PixelSize windowed_size;
    int redraw_requests = 0;
    // While set, client_size() fails with this text.
    std::optional<std::string> client_error;
};

class FakeWindow final : public Window {
public:
    explicit FakeWindow(FakeScreen& screen) : screen_(screen) {}
    std::expected<PixelSize, std::string> client_size() const override {
        if (screen_.client_error) return std::unexpected(*screen_.client_error);
        return screen_.client;
    }
    bool is_fullscreen() const override { return screen_.fullscreen; }
    void set_fullscreen(bool on) override {
        screen_.fullscreen = on;
        screen_.client = on ? screen_.fullscreen_size : screen_.windowed_size;
    }
    void request_redraw() override { ++screen_.redraw_requests; }

private:
    FakeScreen& screen_;
};

class FakePresenter final : public Presenter {
public:
    std::expected<void, std::string> resize(PixelSize size) override {
        // A refused resize changes nothing: the old size, pixels and count stay.
        if (refuse_resize) return std::unexpected(std::string("too big"));
        size_ = size;
        // The product is taken in size_t to avoid 32-bit overflow. The fill is not zero, so pixels
        // left undrawn can be told from black ones.
        pixels.assign(std::size_t{size.width} * size.height, 0xDEADBEEF);
        ++resizes;
        return {};
    }
    PixelSize size() const override { return size_; }
    std::span<std::uint32_t> buffer() override { return pixels; }
    std::expected<void, std::string> present() override {
        // A copy, so that drawing the next frame leaves the presented one readable.
        presented = pixels;
        ++presents;
        return {};
    }

    bool refuse_resize = false;
    std::vector<std::uint32_t> pixels, presented;
    int presents = 0, resizes = 0;

private:
    PixelSize size_;
};

class FakeLoop final : public ActiveEventLoop {
public:
    explicit FakeLoop(FakeScreen& screen) : screen_(screen) {}
    std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& attributes) override {
        // Recorded before the error check, so failed attempts show up too.
        created.push_back(attributes);
        if (window_error) return std::unexpected(*window_error);
        screen_.client = screen_.windowed_size = attributes.inner_size;
        return std::make_shared<FakeWindow>(screen_);
    }
    std::expected<std::unique_ptr<Presenter>, std::string> create_presenter(const std::shared_ptr<Window>&) override {
        if (presenter_error) return std::unexpected(*presenter_error);
        auto presenter = std::make_unique<FakePresenter>();
        // Copied once: changing the loop's flag later does not reach a presenter already made.
        presenter->refuse_resize = refuse_resize;
        // The caller owns the presenter; this pointer only looks at it.
        presenter_ = presenter.get();
        return presenter;
    }
    void set_wake_deadline(Instant d) override { deadline = d; }
    void exit() override { exited = true; }

    // Valid only after create_presenter() has succeeded and while the presenter it returned lives.
    FakePresenter& presenter() { return *presenter_; }

    std::vector<WindowAttributes> created;
    std::optional<std::string> window_error, presenter_error;
    bool refuse_resize = false;
    std::optional<Instant> deadline;
    bool exited = false;

private:
    FakeScreen& screen_;
    FakePresenter* presenter_ = nullptr;
};

}  // namespace stormrend_oathfall_pc::testing_support
