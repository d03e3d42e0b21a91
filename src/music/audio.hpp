// The music control and its playback thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "music/midi.hpp"
#include "music/midi_out.hpp"

namespace stormrend_oathfall_pc {

// Time as the playback thread sees it. The real one is the monotonic clock and the
// system's sleep; tests substitute a scripted one to see every wait.
class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    virtual std::chrono::microseconds now() = 0;
    virtual void sleep_for(std::chrono::microseconds duration) = 0;
};

// The monotonic clock and std::this_thread::sleep_for.
std::shared_ptr<PlaybackClock> system_playback_clock();

// The longest single wait of the playback thread, and so the longest a stop can go unnoticed.
inline constexpr std::chrono::milliseconds kPlaybackSlice{5};

using StopFlag = std::shared_ptr<std::atomic<bool>>;
// Set while the music waits: the device is silenced and the song resumes where it stopped.
using PauseFlag = std::shared_ptr<std::atomic<bool>>;

// The body of the playback thread: opens the device, sends the messages at their times
// (once, or again and again while `looping`), and closes the device when `stop` is set or the
// song is over. A device that does not open means silence. Every message is due at its
// absolute time from the start of the pass, so late wake-ups do not add up.
void play_loop(const std::vector<TimedMsg>& messages, bool looping, const StopFlag& stop,
               const MidiOutFactory& open_device, PlaybackClock& clock, const std::atomic<bool>* paused = nullptr);

// A running playback thread and its stop flag. Ending the player stops the thread.
class MidiPlayer {
public:
    MidiPlayer(std::vector<TimedMsg> messages, bool looping, MidiOutFactory open_device,
               std::shared_ptr<PlaybackClock> clock = system_playback_clock(), PauseFlag paused = nullptr);
    ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // Sets the flag and waits for the thread; at once when it has already ended.
    void stop();

private:
    StopFlag stop_;
    std::optional<std::thread> thread_;
};

// The game's music control: whether sound is on, which song was started, and at most one
// playback thread.
class Audio {
public:
    explicit Audio(MidiOutFactory open_device = open_system_midi_out,
                   std::shared_ptr<PlaybackClock> clock = system_playback_clock());
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Songs 0 to 2 only, and only while enabled. A song that does not parse is refused and
    // whatever plays goes on; otherwise the current player is stopped before the new one starts.
    bool play_midi(std::uint32_t song, std::span<const std::uint8_t> midi_file, bool looping);
    void stop_player();
    // Switching off also stops the music and forgets the song; switching on starts nothing.
    void set_enabled(bool enabled);
    // Holds the music (this song and any started while it holds) where it is, or lets it go on.
    void set_paused(bool paused);
    bool paused() const { return paused_->load(); }

    bool enabled() const { return enabled_; }
    std::optional<std::uint32_t> current_song() const { return current_song_; }
    // A player exists (its thread may already have finished a non-looping song).
    bool has_player() const { return player_ != nullptr; }

private:
    MidiOutFactory open_device_;
    std::shared_ptr<PlaybackClock> clock_;
    std::optional<std::uint32_t> current_song_;
    std::unique_ptr<MidiPlayer> player_;
    PauseFlag paused_;
    bool enabled_ = true;
};

}  // namespace stormrend_oathfall_pc
