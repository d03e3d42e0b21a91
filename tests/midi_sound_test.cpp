// Real sound: songs played through the FluidSynth backend, rendered by FluidSynth's file driver
// to a WAV file and measured with sox.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <cstring>

#include "assets/files.hpp"
#include "assets/rp.hpp"
#include "midi_writer.hpp"
#include "music/audio.hpp"
#include "demo_pack_dir.hpp"
#include "platform/midi_backends.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using testing_support::TempDir;

namespace {

// The menu song of the demo packs when they can be generated, else a short song of our own.
std::pair<std::string, Bytes> song_to_render(const TempDir& dir) {
#ifdef STORMREND_MAKE_DEMO_PACKS
    (void)dir;
    const auto& demo = testing_support::demo_pack_dir();
    const auto& packs = demo.path();
    if (demo.error.empty()) {
        if (const auto file = read_file(packs / pack_file_name(1))) {
            if (const auto pack = parse_pack(*file)) {
                if (const auto chunk = pack->chunk(resource_chunk(1063)); chunk && parse_song(*chunk))
                    return {"the demo menu song", Bytes(chunk->begin(), chunk->end())};
            }
        }
    }
#else
    (void)dir;
#endif
    authoring::MidiFile file;
    file.division = 96;
    authoring::MidiTrack lead;
    lead.tempo_bpm(0, 120).program_change(0, 0, 0).program_change(0, 1, 48);
    const std::uint8_t keys[] = {60, 64, 67, 72, 67, 64, 60, 55};
    for (int i = 0; i < 8; ++i) lead.note(static_cast<std::uint64_t>(i) * 48, 0, keys[i], 100, 44);
    lead.note(0, 1, 48, 90, 384);
    file.tracks.push_back(lead);
    return {"a song of our own", authoring::write_midi(file)};
}

// sox's "RMS amplitude" of (a part of) a WAV file (0 to 1), or -1 when sox cannot read it.
double rms_amplitude(const std::filesystem::path& wav, std::vector<std::string> effects) {
    std::vector<std::string> args{wav.string(), "-n"};
    args.insert(args.end(), effects.begin(), effects.end());
    args.push_back("stat");
    const auto run = testing_support::run_program("/usr/bin/sox", args);
    // sox writes its table to standard error: "RMS     amplitude:     0.016921".
    const auto label = run.err.find("RMS     amplitude:");
    if (run.status != 0 || label == std::string::npos) {
        ADD_FAILURE() << "sox failed on " << wav << ": " << run.err;
        return -1;
    }
    return std::strtod(run.err.c_str() + label + std::strlen("RMS     amplitude:"), nullptr);
}

}  // namespace

TEST(MidiSound, FluidSynthBackendMakesAudibleSound) {
    const auto soundfont = find_soundfont();
    if (!soundfont || !std::filesystem::exists("/usr/bin/sox")) GTEST_SKIP() << "no soundfont or no sox";
    TempDir dir;
    const auto [what, bytes] = song_to_render(dir);
    const auto song = parse_song(bytes);
    ASSERT_TRUE(song.has_value()) << song.error();
    // A few seconds are enough to hear it.
    std::vector<TimedMsg> excerpt;
    std::uint64_t at = 0;
    for (const TimedMsg& m : song->messages) {
        at += m.delay_ms;
        if (at > 2500) break;
        excerpt.push_back(m);
    }
    ASSERT_FALSE(excerpt.empty());
    std::printf("rendering %zu messages of %s\n", excerpt.size(), what.c_str());

    // A rest before the first message: the start of the file must be silent, so the measure can tell.
    excerpt.front().delay_ms += 400;

    const auto wav = dir / "song.wav";
    FluidSynthOptions options{*soundfont, {"file"}, wav};
    int opened = 0;
    play_loop(excerpt, false, std::make_shared<std::atomic<bool>>(false), [&]() -> std::unique_ptr<MidiOut> {
        auto device = open_fluidsynth_midi_out(options);
        opened += device != nullptr;
        return device;
    }, *system_playback_clock());
    ASSERT_EQ(opened, 1);
    const double quiet = rms_amplitude(wav, {"trim", "0", "0.3"});
    const double loud = rms_amplitude(wav, {"trim", "0.4"});
    std::printf("RMS amplitude: song %.4f, the rest before it %.6f\n", loud, quiet);
    EXPECT_GE(quiet, 0.0);
    EXPECT_LT(quiet, 0.0005);
    EXPECT_GT(loud, 0.003);
}
