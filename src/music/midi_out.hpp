// The MIDI output device interface. Backends live in src/platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace stormrend_oathfall_pc {

class MidiOut {
public:
    virtual ~MidiOut() = default;
    // One short message: status in the low byte, then data 1, data 2.
    virtual void short_msg(std::uint32_t message) = 0;
};

using MidiOutFactory = std::function<std::unique_ptr<MidiOut>()>;

// The system's device (FluidSynth or ALSA on Linux, winmm on Windows), or nullptr for
// silence. Defined by the platform library.
std::unique_ptr<MidiOut> open_system_midi_out();

}  // namespace stormrend_oathfall_pc
