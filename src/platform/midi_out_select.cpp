// Chooses the system's MIDI output device. STORMREND_MIDI=none means silence everywhere (tests
// set it so that no synthesizer loads); on Linux "alsa" asks for the ALSA sequencer, anything
// else for FluidSynth first and the sequencer when FluidSynth has no soundfont or no audio.
#include <cstdlib>
#include <string_view>

#include "platform/midi_backends.hpp"

namespace stormrend_oathfall_pc {

std::unique_ptr<MidiOut> open_system_midi_out() {
    const char* env = std::getenv("STORMREND_MIDI");
    const std::string_view choice = env ? env : "";
    if (choice == "none") return nullptr;
#ifdef _WIN32
    return open_winmm_midi_out();
#else
    if (choice == "alsa") return open_alsa_midi_out();
    if (auto synth = open_fluidsynth_midi_out()) return synth;
    if (choice == "fluidsynth") return nullptr;
    return open_alsa_midi_out();
#endif
}

}  // namespace stormrend_oathfall_pc
