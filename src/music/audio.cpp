#include "music/audio.hpp"

#include <algorithm>
#include <utility>

namespace stormrend_oathfall_pc {

namespace {

class SystemPlaybackClock final : public PlaybackClock {
public:
    std::chrono::microseconds now() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleep_for(std::chrono::microseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Due times are kept in milliseconds and capped far beyond any song, so that turning them
// into microseconds cannot overflow even for a file with absurd delta times.
constexpr std::uint64_t kDueCapMs = 1'000'000'000'000ull;  // about 31 years

std::uint64_t add_capped(std::uint64_t a, std::uint64_t b) { return std::min(kDueCapMs, a + std::min(b, kDueCapMs)); }

// Silences every channel: all sound off and all notes off.
void silence(MidiOut& device) {
    constexpr std::uint32_t kControlChange = 0xB0, kAllSoundOff = 120, kAllNotesOff = 123;
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        device.short_msg((kControlChange | channel) | (kAllSoundOff << 8));
        device.short_msg((kControlChange | channel) | (kAllNotesOff << 8));
    }
}

// While the pause flag is set: silence once, then wait; the time spent moves the schedule's start
// on, so the song goes on where it stopped. False when the stop flag was seen.
bool wait_while_paused(PlaybackClock& clock, std::chrono::microseconds& start, const std::atomic<bool>& stop,
                       const std::atomic<bool>* paused, MidiOut& device) {
    if (!paused || !paused->load()) return true;
    silence(device);
    const auto began = clock.now();
    while (paused->load()) {
        if (stop.load()) return false;
        clock.sleep_for(kPlaybackSlice);
    }
    start += clock.now() - began;
    return true;
}

// Waits until `due` after `start`, in slices of at most kPlaybackSlice, looking at the stop flag
// (and the pause flag) before each. False when the stop flag was seen.
bool wait_until(PlaybackClock& clock, std::chrono::microseconds& start, std::chrono::microseconds due,
                const std::atomic<bool>& stop, const std::atomic<bool>* paused, MidiOut& device) {
    while (true) {
        if (stop.load()) return false;
        if (!wait_while_paused(clock, start, stop, paused, device)) return false;
        const auto elapsed = clock.now() - start;
        if (elapsed >= due) return true;
        clock.sleep_for(std::min<std::chrono::microseconds>(due - elapsed, kPlaybackSlice));
    }
}

}  // namespace

std::shared_ptr<PlaybackClock> system_playback_clock() {
    static const auto clock = std::make_shared<SystemPlaybackClock>();
    return clock;
}

void play_loop(const std::vector<TimedMsg>& messages, bool looping, const StopFlag& stop,
               const MidiOutFactory& open_device, PlaybackClock& clock, const std::atomic<bool>* paused) {
    // The device is opened, used and closed (destroyed) on this thread only. Closing sends nothing.
    std::unique_ptr<MidiOut> device = open_device ? open_device() : nullptr;
    if (!device) return;  // no device: silence

    if (messages.empty()) {
        if (looping) {
            while (!stop->load()) clock.sleep_for(kPlaybackSlice);
        }
        return;
    }

    // Each pass begins exactly where the previous one's schedule ended, so a loop has no gap and
    // lateness never accumulates.
    auto pass_start = clock.now();
    while (true) {
        std::uint64_t due_ms = 0;
        for (const TimedMsg& message : messages) {
            due_ms = add_capped(due_ms, message.delay_ms);
            const auto due = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::milliseconds(static_cast<std::int64_t>(due_ms)));
            if (!wait_until(clock, pass_start, due, *stop, paused, *device)) return;
            if (stop->load()) return;
            device->short_msg(message.msg);
        }
        if (!looping || stop->load()) return;
        pass_start += std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::milliseconds(static_cast<std::int64_t>(due_ms)));
    }
}

MidiPlayer::MidiPlayer(std::vector<TimedMsg> messages, bool looping, MidiOutFactory open_device,
                       std::shared_ptr<PlaybackClock> clock, PauseFlag paused)
    : stop_(std::make_shared<std::atomic<bool>>(false)) {
    // A thread that cannot start throws std::system_error; nothing sensible can go on then.
    thread_.emplace([messages = std::move(messages), looping, stop = stop_, open_device = std::move(open_device),
                     clock = std::move(clock), paused = std::move(paused)] {
        // A playback thread that fails (a device that throws, say) just ends: the game goes on
        // without music, and stopping it later finds a finished thread.
        try {
            play_loop(messages, looping, stop, open_device, *clock, paused.get());
        } catch (...) {
        }
    });
}

MidiPlayer::~MidiPlayer() { stop(); }

void MidiPlayer::stop() {
    if (!thread_) return;
    stop_->exchange(true);
    if (thread_->joinable()) thread_->join();
    thread_.reset();
}

Audio::Audio(MidiOutFactory open_device, std::shared_ptr<PlaybackClock> clock)
    : open_device_(std::move(open_device)), clock_(std::move(clock)), paused_(std::make_shared<std::atomic<bool>>(false)) {}

void Audio::set_paused(bool paused) { paused_->store(paused); }

Audio::~Audio() { stop_player(); }

bool Audio::play_midi(std::uint32_t song, std::span<const std::uint8_t> midi_file, bool looping) {
    if (song > 2 || !enabled_) return false;
    auto parsed = parse_song(midi_file);
    if (!parsed) return false;  // the music that plays, if any, goes on
    stop_player();
    player_ = std::make_unique<MidiPlayer>(std::move(parsed->messages), looping, open_device_, clock_, paused_);
    current_song_ = song;
    return true;
}

void Audio::stop_player() {
    if (!player_) return;
    auto player = std::move(player_);
    player->stop();
}

void Audio::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        stop_player();
        current_song_.reset();
    }
}

}  // namespace stormrend_oathfall_pc
