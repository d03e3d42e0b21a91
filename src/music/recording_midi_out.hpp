// A MIDI output that keeps what it is sent, with the time it arrived, instead of playing it.
// Tests hand its factory to Audio or play_loop and look at the log afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "music/audio.hpp"
#include "music/midi_out.hpp"

namespace stormrend_oathfall_pc {

struct RecordedMsg {
    std::chrono::microseconds at;  // on the recording's clock
    std::uint32_t msg = 0;
};

// The log shared by every device the factory opens. Safe to read while a playback thread writes.
class MidiRecording : public std::enable_shared_from_this<MidiRecording> {
public:
    static std::shared_ptr<MidiRecording> create(std::shared_ptr<PlaybackClock> clock = system_playback_clock());

    // Opens a fresh recording device each call.
    MidiOutFactory factory();

    std::vector<RecordedMsg> messages() const;
    std::vector<std::uint32_t> msgs() const;  // the messages alone
    std::size_t size() const;
    int opens() const;
    int closes() const;
    // The most devices that were open at one time.
    int max_open() const;

    // Called by the devices.
    void opened();
    void closed();
    void record(std::uint32_t msg);

private:
    explicit MidiRecording(std::shared_ptr<PlaybackClock> clock) : clock_(std::move(clock)) {}

    std::shared_ptr<PlaybackClock> clock_;
    mutable std::mutex mutex_;
    std::vector<RecordedMsg> messages_;
    int opens_ = 0;
    int closes_ = 0;
    int max_open_ = 0;
};

}  // namespace stormrend_oathfall_pc
