// Chooses the system's MIDI output device. No backend is built yet: silence.
#include "music/midi_out.hpp"

namespace stormrend_oathfall_pc {

std::unique_ptr<MidiOut> open_system_midi_out() { return nullptr; }

}  // namespace stormrend_oathfall_pc
