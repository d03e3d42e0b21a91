// FluidSynth with a General MIDI soundfont, playing through the system's audio.
#include <fluidsynth.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/midi_backends.hpp"

namespace stormrend_oathfall_pc {

namespace {

// The library reports a missing sound server or soundfont on standard error; the game treats
// those as plain silence, so its messages are switched off.
void quiet_fluidsynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// A synthesizer with its soundfont, rendering through an audio driver.
class Engine {
public:
    static std::shared_ptr<Engine> open(const FluidSynthOptions& options) {
        std::filesystem::path soundfont = options.soundfont;
        if (soundfont.empty()) {
            const auto found = find_soundfont();
            if (!found) return nullptr;
            soundfont = *found;
        }
        auto engine = std::shared_ptr<Engine>(new Engine);
        engine->settings_ = new_fluid_settings();
        if (!engine->settings_) return nullptr;
        if (!options.output_file.empty())
            fluid_settings_setstr(engine->settings_, "audio.file.name", options.output_file.string().c_str());
        // Samples load when a program selects them rather than all at once: a full General MIDI
        // soundfont is over a hundred megabytes, several seconds of loading for a few instruments.
        fluid_settings_setint(engine->settings_, "synth.dynamic-sample-loading", 1);
        engine->synth_ = new_fluid_synth(engine->settings_);
        if (!engine->synth_) return nullptr;
        // Whether the audio opens is asked first: without it there is nothing to play, and the
        // soundfont (which can take a second to load) need not load. The driver is then made
        // again once the soundfont is in, because a synthesizer still loading renders garbage.
        const auto driver = engine->start_audio(options.audio_drivers);
        if (!driver) return nullptr;
        delete_fluid_audio_driver(engine->driver_);
        engine->driver_ = nullptr;
        if (fluid_synth_sfload(engine->synth_, soundfont.string().c_str(), 1) == FLUID_FAILED) return nullptr;
        if (!engine->start_audio({*driver})) return nullptr;
        return engine;
    }

    ~Engine() {
        if (driver_) delete_fluid_audio_driver(driver_);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    fluid_synth_t* synth() const { return synth_; }

private:
    // Tries the drivers in order ("" is FluidSynth's default); the one that opened.
    std::optional<std::string> start_audio(std::vector<std::string> drivers) {
        if (drivers.empty()) drivers = {"", "pulseaudio", "alsa"};
        QuietAlsaErrors quiet;
        for (const std::string& driver : drivers) {
            if (!driver.empty() && fluid_settings_setstr(settings_, "audio.driver", driver.c_str()) != FLUID_OK)
                continue;
            driver_ = new_fluid_audio_driver(settings_, synth_);
            if (driver_) return driver;
        }
        return std::nullopt;
    }

    Engine() = default;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

class FluidSynthMidiOut final : public MidiOut {
public:
    explicit FluidSynthMidiOut(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}
    // No message is sent on the way out. A kept synthesizer is put back in its first state, which
    // also cuts its sound, as if it had been closed; a synthesizer of its own simply ends.
    ~FluidSynthMidiOut() override { fluid_synth_system_reset(engine_->synth()); }

    void short_msg(std::uint32_t message) override {
        fluid_synth_t* synth = engine_->synth();
        const int channel = static_cast<int>(message & 0x0F);
        const int data1 = static_cast<int>(message >> 8 & 0x7F);
        const int data2 = static_cast<int>(message >> 16 & 0x7F);
        switch (message & 0xF0) {
            case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
            case 0x90:
                if (data2 == 0) fluid_synth_noteoff(synth, channel, data1);
                else fluid_synth_noteon(synth, channel, data1, data2);
                break;
            case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
            case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
            case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
            case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
            case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7); break;
            default: break;  // not a channel message: nothing a synthesizer plays
        }
    }

private:
    std::shared_ptr<Engine> engine_;
};

}  // namespace

std::optional<std::filesystem::path> find_soundfont() {
    std::error_code ec;
    if (const char* env = std::getenv("STORMREND_SOUNDFONT"); env && *env) {
        if (std::filesystem::is_regular_file(env, ec)) return std::filesystem::path(env);
    }
    for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        const auto path = std::filesystem::path("/usr/share/sounds/sf2") / name;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::unique_ptr<MidiOut> open_fluidsynth_midi_out(const FluidSynthOptions& options) {
    quiet_fluidsynth();
    const bool kept = options.soundfont.empty() && options.audio_drivers.empty() && options.output_file.empty();
    if (!kept) {
        auto engine = Engine::open(options);
        return engine ? std::make_unique<FluidSynthMidiOut>(std::move(engine)) : nullptr;
    }
    // Opened once per run; a machine without sound stays without it, and is not asked again.
    static std::mutex mutex;
    static std::shared_ptr<Engine> engine;
    static bool tried = false;
    std::lock_guard lock(mutex);
    if (!tried) {
        tried = true;
        engine = Engine::open(options);
    }
    return engine ? std::make_unique<FluidSynthMidiOut>(engine) : nullptr;
}

}  // namespace stormrend_oathfall_pc
