// The MIDI output backends behind open_system_midi_out(). Each returns nullptr when its device
// does not open, and says nothing: no music is no error.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "music/midi_out.hpp"

namespace stormrend_oathfall_pc {

#ifndef _WIN32

struct FluidSynthOptions {
    // A General MIDI soundfont; when empty, find_soundfont() chooses.
    std::filesystem::path soundfont;
    // FluidSynth audio drivers to try in order; empty: its default, then "pulseaudio", "alsa".
    std::vector<std::string> audio_drivers;
    // For the "file" driver: the WAV file it writes (in real time, as the song plays).
    std::filesystem::path output_file;
};

// STORMREND_SOUNDFONT when it names a file, else the first of the usual General MIDI soundfonts
// under /usr/share/sounds/sf2 that exists.
std::optional<std::filesystem::path> find_soundfont();

// A software synthesizer playing through the system's audio. With default options the synthesizer,
// its soundfont and its audio stay loaded after the device closes (closing resets the synthesizer,
// which silences it), so that the next song starts at once instead of after reloading a large
// soundfont; other options get a synthesizer of their own.
std::unique_ptr<MidiOut> open_fluidsynth_midi_out(const FluidSynthOptions& options = {});

// While one lives, the ALSA library keeps its complaints (no sound card, no sequencer) to itself.
class QuietAlsaErrors {
public:
    QuietAlsaErrors();
    ~QuietAlsaErrors();
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;
};

// The ALSA sequencer, connected to the first port of another client that accepts writes.
std::unique_ptr<MidiOut> open_alsa_midi_out();

#else

// The system's MIDI mapper through the multimedia functions.
std::unique_ptr<MidiOut> open_winmm_midi_out();

#endif

}  // namespace stormrend_oathfall_pc
