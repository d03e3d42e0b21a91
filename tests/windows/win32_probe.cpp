// Drives the Win32 platform backend alone, for the window test under wine: opens a window of the
// given client size, paints a known picture, and reports on standard output what the backend
// delivers (sizes, keys with their repeat flag, ticks), so the script can compare that with what
// it did to the window from outside.
//
// Keys: F11 toggles fullscreen, Space cycles the picture's colour, Escape ends the loop, and so
// does closing the window.
// usage: win32-window-probe WIDTH HEIGHT
//        win32-window-probe --music   plays a short looping song through the system's MIDI device
//                                     on the playback thread, stops it, and reports
//        win32-window-probe --bands JOBS   shares JOBS small jobs of bands of work with the band
//                                          helper thread and reports how many bands ran
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <thread>
#include <vector>

#include "music/audio.hpp"
#include "raster/band_workers.hpp"
#include "shell/window.hpp"

using namespace stormrend_oathfall_pc;

namespace {

const char* key_name(Key key) {
    switch (key) {
        case Key::Up: return "up";
        case Key::Down: return "down";
        case Key::Left: return "left";
        case Key::Right: return "right";
        case Key::Space: return "space";
        case Key::Enter: return "enter";
        case Key::Escape: return "escape";
        case Key::F11: return "f11";
        case Key::KeypadEnter: return "keypad-enter";
        case Key::F12: return "f12";
        case Key::Other: return "other";
        default: return "bindable";  // the keys only the settings file gives a meaning
    }
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

constexpr std::uint32_t kColours[] = {0x00C03020, 0x0020A040, 0x002040D0};

class Probe final : public ApplicationHandler {
public:
    explicit Probe(PixelSize size) : size_(size) {}

    void resumed(ActiveEventLoop& loop) override {
        auto window = loop.create_window({"win32 probe", size_, false});
        if (!window) {
            say("create window failed: " + window.error());
            loop.exit();
            return;
        }
        window_ = *window;
        auto presenter = loop.create_presenter(window_);
        if (!presenter) {
            say("create presenter failed: " + presenter.error());
            loop.exit();
            return;
        }
        presenter_ = std::move(*presenter);
        const auto client = window_->client_size();
        if (!client) {
            say("client size failed: " + client.error());
            loop.exit();
            return;
        }
        say("client " + std::to_string(client->width) + "x" + std::to_string(client->height));
        if (auto r = presenter_->resize(*client); !r) say("resize failed: " + r.error());
        start_ = MonoClock::now();
        next_tick_ = start_ + std::chrono::milliseconds(40);
        window_->request_redraw();
    }

    void window_event(ActiveEventLoop& loop, const WindowEvent& event) override {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
            say(std::string("key ") + key_name(key->key) + (key->pressed ? " down" : " up") +
                (key->repeat ? " repeat" : ""));
            if (!key->pressed || key->repeat) return;
            if (key->key == Key::F11) window_->set_fullscreen(!window_->is_fullscreen());
            if (key->key == Key::Space) {
                colour_ = (colour_ + 1) % 3;
                window_->request_redraw();
            }
            if (key->key == Key::Escape) {
                report_ticks();
                loop.exit();
            }
        } else if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
            say("resize " + std::to_string(resize->size.width) + "x" + std::to_string(resize->size.height) +
                " fullscreen=" + (window_ && window_->is_fullscreen() ? "1" : "0"));
            if (presenter_ && resize->size.width && resize->size.height && resize->size != presenter_->size()) {
                if (auto r = presenter_->resize(resize->size); !r) say("resize failed: " + r.error());
            }
            if (window_) window_->request_redraw();
        } else if (std::holds_alternative<CloseEvent>(event)) {
            say("close");
            report_ticks();
            loop.exit();
        } else if (std::holds_alternative<RedrawEvent>(event)) {
            draw();
        }
    }

    void about_to_wait(ActiveEventLoop& loop) override {
        if (!window_) return;
        const auto now = MonoClock::now();
        if (now < next_tick_) {
            loop.set_wake_deadline(next_tick_);
            return;
        }
        ++ticks_;
        next_tick_ += std::chrono::milliseconds(40);
        if (next_tick_ < now) next_tick_ = now + std::chrono::milliseconds(40);
        loop.set_wake_deadline(next_tick_);
    }

    void user_event(ActiveEventLoop&) override {}

private:
    void report_ticks() const {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(MonoClock::now() - start_).count();
        say("ticks " + std::to_string(ticks_) + " in " + std::to_string(ms) + " ms");
    }

    // The colour of the moment on the left half, white on the right half, a black first row, so
    // that a screenshot shows both the colour order of the pixels and their placement.
    void draw() {
        if (!presenter_) return;
        const PixelSize s = presenter_->size();
        auto pixels = presenter_->buffer();
        for (std::uint32_t y = 0; y < s.height; ++y) {
            for (std::uint32_t x = 0; x < s.width; ++x) {
                std::uint32_t c = x < s.width / 2 ? kColours[colour_] : 0x00FFFFFF;
                if (y == 0) c = 0;
                pixels[std::size_t{y} * s.width + x] = c;
            }
        }
        if (auto r = presenter_->present(); !r) {
            say("present failed: " + r.error());
            return;
        }
        const std::string line = "presented " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                                 " colour " + std::to_string(colour_);
        if (line != last_presented_) say(line);
        last_presented_ = line;
    }

    PixelSize size_;
    std::shared_ptr<Window> window_;
    std::unique_ptr<Presenter> presenter_;
    Instant start_{};
    Instant next_tick_{};
    unsigned ticks_ = 0;
    unsigned colour_ = 0;
    std::string last_presented_;
};

}  // namespace

// The winmm device (or none, where the system has no MIDI output) driven by the real playback
// thread: starting, looping for a moment and stopping must all come back.
int run_music() {
    say(std::string("midi device: ") + (open_system_midi_out() ? "open" : "none"));
    // One track: a note on, a quarter note later its note off, then the end of the track.
    const std::vector<std::uint8_t> song = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,                     //
        'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0,  //
        0, 0xFF, 0x2F, 0};
    Audio audio;
    audio.set_enabled(true);
    const bool started = audio.play_midi(0, song, true);
    say(std::string("music started=") + (started ? "1" : "0"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = MonoClock::now();
    audio.stop_player();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(MonoClock::now() - before).count();
    say("music stopped in " + std::to_string(ms) + " ms, player=" + (audio.has_player() ? "1" : "0"));
    return started ? 0 : 1;
}

// Many short jobs whose bands take uneven times, so that the caller often finishes its share
// before a helper finishes a band and has to wait for it: a wake-up lost there hangs the caller
// (the script runs this under a time limit).
int run_bands_check(long jobs) {
    set_band_threads(2);
    std::atomic<std::uint64_t> calls{0};
    std::uint32_t seed = 1;
    for (long j = 0; j < jobs; ++j) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t spin = (seed >> 16) % 40000;
        run_bands(8, [&](std::uint32_t band) {
            volatile std::uint32_t sink = 0;
            for (std::uint32_t k = 0, n = (band & 1) ? spin : 40000 - spin; k < n; ++k) sink = sink + k;
            calls.fetch_add(1, std::memory_order_relaxed);
        });
    }
    say("bands: " + std::to_string(jobs) + " jobs, " + std::to_string(calls.load()) + " bands run on " +
        std::to_string(band_threads()) + " threads");
    return calls.load() == static_cast<std::uint64_t>(jobs) * 8 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--music") return run_music();
    if (argc == 3 && std::string(argv[1]) == "--bands") return run_bands_check(std::atol(argv[2]));
    if (argc < 3) {
        std::fputs("usage: win32-window-probe WIDTH HEIGHT\n", stderr);
        return 2;
    }
    const PixelSize size{static_cast<std::uint32_t>(std::atoi(argv[1])), static_cast<std::uint32_t>(std::atoi(argv[2]))};
    auto loop = create_event_loop();
    if (!loop) {
        say("event loop failed: " + loop.error());
        return 1;
    }
    Probe probe(size);
    if (auto r = (*loop)->run(probe); !r) {
        say("loop failed: " + r.error());
        return 1;
    }
    say("loop ended");
    return 0;
}
