/*
 * Logs MIDI messages with their arrival times instead of playing them. Devices made by one factory
 * write to the same MidiRecording, reporting their opening, each message and their closing. One
 * mutex guards the log and the counters, so a test can read them while a playback thread writes.
 */
#include "music/recording_midi_out.hpp"

#include <algorithm>

namespace stormrend_oathfall_pc {

namespace {

// Holds a share of the log, so the log lives at least as long as the device.
class RecordingMidiOut final : public MidiOut {
public:
    explicit RecordingMidiOut(std::shared_ptr<MidiRecording> log) : log_(std::move(log)) { log_->opened(); }
    ~RecordingMidiOut() override { log_->closed(); }
    void short_msg(std::uint32_t message) override { log_->record(message); }

private:
    std::shared_ptr<MidiRecording> log_;
};

}  // namespace

// The constructor is private, out of std::make_shared's reach, hence the plain new. Shared
// ownership from the start is what lets factory() call shared_from_this().
std::shared_ptr<MidiRecording> MidiRecording::create(std::shared_ptr<PlaybackClock> clock) {
    return std::shared_ptr<MidiRecording>(new MidiRecording(std::move(clock)));
}

MidiOutFactory MidiRecording::factory() {
    return [self = shared_from_this()]() -> std::unique_ptr<MidiOut> { return std::make_unique<RecordingMidiOut>(self); };
}

// Returns a copy, which stays valid while further messages arrive.
std::vector<RecordedMsg> MidiRecording::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::uint32_t> MidiRecording::msgs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> out;
    out.reserve(messages_.size());
    for (const auto& m : messages_) out.push_back(m.msg);
    return out;
}

std::size_t MidiRecording::size() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

int MidiRecording::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

int MidiRecording::closes() const {
    std::lock_guard lock(mutex_);
    return closes_;
}

int MidiRecording::max_open() const {
    std::lock_guard lock(mutex_);
    return max_open_;
}

void MidiRecording::opened() {
    std::lock_guard lock(mutex_);
    ++opens_;
    // Only an opening can raise the peak: with 2 opens and 1 close, one device is open now.
    max_open_ = std::max(max_open_, opens_ - closes_);
}

void MidiRecording::closed() {
    std::lock_guard lock(mutex_);
    ++closes_;
}

void MidiRecording::record(std::uint32_t msg) {
    // The time is taken outside the lock so that a reader never delays the stamp.
    const auto at = clock_->now();
    std::lock_guard lock(mutex_);
    messages_.push_back({at, msg});
}

}  // namespace stormrend_oathfall_pc
