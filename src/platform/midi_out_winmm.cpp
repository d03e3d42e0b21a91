// The system's MIDI mapper through the Windows multimedia functions. Opened, used and closed
// only by the playback thread.
#include <windows.h>
#include <mmsystem.h>

#include "platform/midi_backends.hpp"

namespace stormrend_oathfall_pc {

namespace {

class WinmmMidiOut final : public MidiOut {
public:
    explicit WinmmMidiOut(HMIDIOUT handle) : handle_(handle) {
        // The playback thread waits in slices of 5 ms; at the default 15.6 ms timer resolution
        // every slice would last three times as long, making notes late and stops slow.
        timeBeginPeriod(1);
    }
    ~WinmmMidiOut() override {
        midiOutClose(handle_);  // nothing is sent before it
        timeEndPeriod(1);
    }
    void short_msg(std::uint32_t message) override { midiOutShortMsg(handle_, message); }

private:
    HMIDIOUT handle_;
};

}  // namespace

std::unique_ptr<MidiOut> open_winmm_midi_out() {
    HMIDIOUT handle = nullptr;
    if (midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR || handle == nullptr)
        return nullptr;
    return std::make_unique<WinmmMidiOut>(handle);
}

}  // namespace stormrend_oathfall_pc
