// The playback thread and the music control, with a recording MIDI output. The wait logic is
// checked on a scripted clock (every sleep visible, oversleeping on demand); the threads and the
// real clock are checked through Audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "midi_writer.hpp"
#include "music/audio.hpp"
#include "music/recording_midi_out.hpp"

using namespace stormrend_oathfall_pc;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace {

// Time moves only when the playback thread sleeps, by the requested time plus `overshoot`.
class ScriptedClock final : public PlaybackClock {
public:
    microseconds now() override { return t; }
    void sleep_for(microseconds d) override {
        sleeps.push_back(d);
        t += d + overshoot;
        if (on_sleep) on_sleep(*this);
    }

    microseconds t = 1s;  // the start; any value will do
    microseconds overshoot{0};
    std::function<void(ScriptedClock&)> on_sleep;
    std::vector<microseconds> sleeps;
};

std::vector<TimedMsg> timed(std::initializer_list<std::pair<std::uint64_t, std::uint32_t>> list) {
    std::vector<TimedMsg> out;
    for (auto [d, m] : list) out.push_back({d, m});
    return out;
}

StopFlag fresh_flag() { return std::make_shared<std::atomic<bool>>(false); }

}  // namespace

TEST(PlayLoop, MessagesAreDueAtAbsoluteTimesWaitedForInSlices) {
    const auto song = timed({{12, 1}, {0, 2}, {3, 3}, {7, 4}, {30, 5}});
    const std::int64_t due_ms[] = {12, 12, 15, 22, 52};
    for (const microseconds overshoot : {0us, 1500us, 4000us}) {
        SCOPED_TRACE("each sleep lasts " + std::to_string(overshoot.count()) + " us longer");
        auto clock = std::make_shared<ScriptedClock>();
        clock->overshoot = overshoot;
        const auto start = clock->t;
        auto recording = MidiRecording::create(clock);
        play_loop(song, false, fresh_flag(), recording->factory(), *clock);

        const auto sent = recording->messages();
        ASSERT_EQ(sent.size(), 5u);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].msg, i + 1);
            // Late by at most one oversleep: lateness never adds up over the song.
            const auto late = sent[i].at - start - std::chrono::milliseconds(due_ms[i]);
            EXPECT_GE(late, 0us) << "message " << i;
            EXPECT_LE(late, overshoot) << "message " << i;
        }
        for (const auto s : clock->sleeps) EXPECT_LE(s, kPlaybackSlice);
        if (overshoot == 0us) {
            // 12 ms is 5, 5 and 2; then 3; then 7 is 5 and 2; then 30 is six slices.
            const std::vector<microseconds> expected{5ms, 5ms, 2ms, 3ms, 5ms, 2ms, 5ms, 5ms, 5ms, 5ms, 5ms, 5ms};
            EXPECT_EQ(clock->sleeps, expected);
        }
        // Nothing waited after the last message; the device was closed once.
        EXPECT_EQ(clock->t, sent.back().at);
        EXPECT_EQ(recording->opens(), 1);
        EXPECT_EQ(recording->closes(), 1);
    }
}

TEST(PlayLoop, LoopsWithoutAGapAndStopsBeforeTheNextSlice) {
    auto clock = std::make_shared<ScriptedClock>();
    clock->overshoot = 700us;
    const auto start = clock->t;
    auto stop = fresh_flag();
    std::size_t sleeps_when_stopped = 0;
    clock->on_sleep = [&](ScriptedClock& c) {
        if (!stop->load() && c.t - start >= 65ms) {
            stop->store(true);
            sleeps_when_stopped = c.sleeps.size();
        }
    };
    auto recording = MidiRecording::create(clock);
    play_loop(timed({{10, 0xA0}, {10, 0xB0}}), true, stop, recording->factory(), *clock);

    const auto sent = recording->messages();
    ASSERT_EQ(sent.size(), 6u);  // three passes by 65 ms; the wait for 70 ms sees the flag
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].msg, i % 2 ? 0xB0u : 0xA0u);
        const auto late = sent[i].at - start - std::chrono::milliseconds(10 * (i + 1));
        EXPECT_GE(late, 0us) << "message " << i;
        EXPECT_LE(late, clock->overshoot) << "message " << i;
    }
    EXPECT_EQ(clock->sleeps.size(), sleeps_when_stopped) << "slept again after the stop flag was set";
    EXPECT_EQ(recording->closes(), 1);  // closed, and nothing sent on the way out
}

TEST(PlayLoop, EmptySongsAndMissingDevice) {
    {
        SCOPED_TRACE("a looping empty song waits, sending nothing, until stopped");
        auto clock = std::make_shared<ScriptedClock>();
        auto stop = fresh_flag();
        clock->on_sleep = [&](ScriptedClock& c) {
            if (c.sleeps.size() == 20) stop->store(true);
        };
        auto recording = MidiRecording::create(clock);
        play_loop({}, true, stop, recording->factory(), *clock);
        EXPECT_EQ(recording->size(), 0u);
        EXPECT_EQ(clock->sleeps.size(), 20u);
        for (const auto s : clock->sleeps) EXPECT_LE(s, kPlaybackSlice);
        EXPECT_EQ(recording->opens(), 1);
        EXPECT_EQ(recording->closes(), 1);
    }
    {
        SCOPED_TRACE("a non-looping empty song ends at once");
        auto clock = std::make_shared<ScriptedClock>();
        auto recording = MidiRecording::create(clock);
        play_loop({}, false, fresh_flag(), recording->factory(), *clock);
        EXPECT_TRUE(clock->sleeps.empty());
        EXPECT_EQ(recording->closes(), 1);
    }
    {
        SCOPED_TRACE("no device: silence, the thread ends at once");
        auto clock = std::make_shared<ScriptedClock>();
        int attempts = 0;
        play_loop(timed({{100, 1}}), true, fresh_flag(), [&]() -> std::unique_ptr<MidiOut> {
            ++attempts;
            return nullptr;
        }, *clock);
        EXPECT_EQ(attempts, 1);
        EXPECT_TRUE(clock->sleeps.empty());
    }
}

// ---- Audio, with real threads and the real clock ----------------------------------------------

namespace {

// `count` notes of key `key`, one every `step_ticks` ticks (5 ms each: division 100 at 500 ms a beat), each half as long.
Bytes song_file(std::uint8_t key, int count, std::uint64_t step_ticks) {
    authoring::MidiFile file;
    file.division = 100;
    authoring::MidiTrack track;
    for (int i = 0; i < count; ++i) track.note(static_cast<std::uint64_t>(i) * step_ticks, 0, key, 100, step_ticks / 2);
    file.tracks.push_back(track);
    return authoring::write_midi(file);
}

bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::uint8_t key_of(std::uint32_t msg) { return static_cast<std::uint8_t>(msg >> 8); }

}  // namespace

TEST(Audio, RefusalsLeaveTheMusicAloneAndSwitchingOffStopsIt) {
    auto recording = MidiRecording::create();
    Audio audio(recording->factory());
    EXPECT_TRUE(audio.enabled());
    ASSERT_TRUE(audio.play_midi(0, song_file(60, 4, 2), true));  // a note every 10 ms
    EXPECT_EQ(audio.current_song(), 0u);
    ASSERT_TRUE(wait_for([&] { return recording->size() >= 4; }));

    EXPECT_FALSE(audio.play_midi(3, song_file(61, 4, 2), true));
    const Bytes garbage{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    EXPECT_FALSE(audio.play_midi(1, garbage, true));
    const auto before = recording->size();
    ASSERT_TRUE(wait_for([&] { return recording->size() >= before + 4; })) << "the first song stopped";
    EXPECT_EQ(audio.current_song(), 0u);
    EXPECT_EQ(recording->opens(), 1);
    for (const auto m : recording->msgs()) EXPECT_EQ(key_of(m), 60);

    audio.set_enabled(false);
    EXPECT_FALSE(audio.enabled());
    EXPECT_FALSE(audio.has_player());
    EXPECT_FALSE(audio.current_song().has_value());
    EXPECT_EQ(recording->closes(), 1);
    const auto stopped_at = recording->size();
    EXPECT_FALSE(audio.play_midi(0, song_file(62, 4, 2), true));
    audio.set_enabled(true);
    EXPECT_FALSE(audio.has_player()) << "switching on starts nothing by itself";
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recording->size(), stopped_at);
    EXPECT_EQ(recording->opens(), 1);
}

TEST(Audio, ANewSongStopsTheOldThreadFirstAndTheEndStopsTheLast) {
    auto recording = MidiRecording::create();
    {
        Audio audio(recording->factory());
        ASSERT_TRUE(audio.play_midi(0, song_file(60, 2, 1), true));
        ASSERT_TRUE(wait_for([&] { return recording->size() >= 6; }));
        ASSERT_TRUE(audio.play_midi(2, song_file(70, 2, 1), true));
        EXPECT_EQ(audio.current_song(), 2u);
        // Counted by the second song's own notes: on a busy machine the first may have sent any
        // number of messages before the switch.
        ASSERT_TRUE(wait_for([&] {
            const auto sent = recording->msgs();
            return std::count_if(sent.begin(), sent.end(), [](auto m) { return key_of(m) == 70; }) >= 6;
        }));
        EXPECT_EQ(recording->max_open(), 1);
        EXPECT_EQ(recording->closes(), 1);
        // Every message of the first song comes before the first of the second.
        const auto msgs = recording->msgs();
        const auto first_new = std::find_if(msgs.begin(), msgs.end(), [](auto m) { return key_of(m) == 70; });
        ASSERT_NE(first_new, msgs.end());
        EXPECT_TRUE(std::all_of(first_new, msgs.end(), [](auto m) { return key_of(m) == 70; }));
    }
    const auto at_end = recording->size();
    EXPECT_EQ(recording->opens(), 2);
    EXPECT_EQ(recording->closes(), 2);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recording->size(), at_end);
}

TEST(Audio, StoppingTakesAboutOneSlice) {
    auto recording = MidiRecording::create();
    Audio audio(recording->factory());
    // One note-on, then ten seconds before its note-off.
    ASSERT_TRUE(audio.play_midi(0, song_file(60, 1, 4000), true));
    ASSERT_TRUE(wait_for([&] { return recording->size() >= 1; }));
    std::this_thread::sleep_for(20ms);  // well inside the long wait
    const auto t0 = std::chrono::steady_clock::now();
    audio.stop_player();
    const auto took = std::chrono::steady_clock::now() - t0;
    // One 5 ms slice plus a wake-up; the bound leaves room for a loaded machine.
    EXPECT_LT(took, 100ms);
    EXPECT_EQ(recording->closes(), 1);

    // A song that has already played out: its player stays until stopped, which is immediate.
    ASSERT_TRUE(audio.play_midi(1, song_file(62, 3, 1), false));
    ASSERT_TRUE(wait_for([&] { return recording->closes() == 2; })) << "a non-looping song ends by itself";
    EXPECT_TRUE(audio.has_player());
    audio.stop_player();
    EXPECT_FALSE(audio.has_player());
    EXPECT_EQ(audio.current_song(), 1u);
}

TEST(Audio, NoDeviceOrAFailingOneIsSilence) {
    int opens = 0;
    const MidiOutFactory none = [&]() -> std::unique_ptr<MidiOut> {
        ++opens;
        return nullptr;
    };
    const MidiOutFactory throws = [&]() -> std::unique_ptr<MidiOut> {
        ++opens;
        throw std::runtime_error("device on fire");
    };
    for (const auto& factory : {none, throws}) {
        Audio audio(factory);
        ASSERT_TRUE(audio.play_midi(0, song_file(60, 4, 2), true));
        audio.stop_player();  // joins the thread, which ended at once
        EXPECT_FALSE(audio.has_player());
    }
    EXPECT_EQ(opens, 2);
}

// The one long test: ten seconds of a dense song on the real clock. Sleeping in slices and adding
// up the delays would let every oversleep push the rest of the song later; with due times fixed
// from the start, the end of the song is as punctual as its beginning.
TEST(Audio, TenSecondsOfADenseSongDoNotDrift) {
    auto recording = MidiRecording::create();
    std::vector<TimedMsg> song;
    std::uint64_t due = 0;
    std::vector<std::uint64_t> due_ms;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t delay = i == 0 ? 0 : (i % 3 == 0 ? 3 : (i % 3 == 1 ? 7 : 20));  // 30 ms every 3
        due += delay;
        due_ms.push_back(due);
        song.push_back({delay, 0x90u | static_cast<std::uint32_t>(i % 128) << 8 | 0x400000u});
    }
    ASSERT_GE(due, 9900u);
    {
        MidiPlayer player(song, false, recording->factory());
        ASSERT_TRUE(wait_for([&] { return recording->closes() == 1; }, 30s));
    }
    const auto sent = recording->messages();
    ASSERT_EQ(sent.size(), song.size());
    // The first message goes out at once, so it marks the start of the schedule.
    const auto start = sent.front().at;
    auto least_late_at_end = microseconds::max();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto late = sent[i].at - start - std::chrono::milliseconds(due_ms[i]);
        EXPECT_GE(late, -1ms) << "message " << i << " went out early";
        if (i + 10 >= sent.size()) least_late_at_end = std::min(least_late_at_end, late);
    }
    const auto last_late = sent.back().at - start - std::chrono::milliseconds(due_ms.back());
    std::printf("last message %lld us late, least late of the last ten %lld us\n",
                static_cast<long long>(last_late.count()), static_cast<long long>(least_late_at_end.count()));
    // One late wake-up on a busy machine is jitter; drift makes every late message late.
    EXPECT_LE(least_late_at_end, 2ms);
}

// ---- "--audio" ------------------------------------------------------------------------------

#include "pack_writer.hpp"
#include "test_support.hpp"

TEST(AudioMode, ReportsEverySongAndWritesTheValidOnesUnchanged) {
    using testing_support::TempDir;
    TempDir dir;
    const auto packs = dir / "packs";
    std::filesystem::create_directories(packs);
    std::vector<authoring::PackChunk> chunks(38);  // chunks 38 to 40 (1062 to 1064) are missing
    chunks[30].bytes = song_file(60, 4, 50);       // a note every 250 ms, each 125 ms long
    chunks[31].bytes = {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i', 0, 0, 0, 0, 0, 0, 0};
    chunks[32].bytes = authoring::midi_header_chunk(0, 1, 96);
    const Bytes bad_track = authoring::midi_track_chunk({0x00, 0xF8});
    chunks[32].bytes.insert(chunks[32].bytes.end(), bad_track.begin(), bad_track.end());
    chunks[33].bytes = authoring::midi_header_chunk(1, 0, 480);
    testing_support::write_bytes(packs / "RP1", authoring::write_pack(chunks));

    const auto out = dir / "out" / "song";
    std::filesystem::create_directories(dir / "out");
    const auto run = testing_support::run_game_exe({packs.string(), "--audio", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string o = out.string();
    const std::string missing = ": FAILED: RP error: resource ";
    const std::string expected =
        "midi 1054: format 1, tracks 1, division 100, " + std::to_string(chunks[30].bytes.size()) +
        " bytes, slot 30, 8 events, 875 ms, wrote " + o + "-1054.mid\n"
        "midi 1055: INVALID: not a MIDI file (no MThd)\n"
        "midi 1056: format 0, tracks 1, division 96, 24 bytes, slot 32, parse FAILED: unsupported MIDI status byte 0xf8, wrote " +
        o + "-1056.mid\n"
        "midi 1057: format 1, tracks 0, division 480, 14 bytes, slot 33, 0 events, 0 ms, wrote " + o + "-1057.mid\n"
        "midi 1058: INVALID: not a MIDI file (no MThd)\n"
        "midi 1059: INVALID: not a MIDI file (no MThd)\n"
        "midi 1060: INVALID: not a MIDI file (no MThd)\n"
        "midi 1061: INVALID: not a MIDI file (no MThd)\n"
        "midi 1062" + missing + "1062 (RP1 chunk 38) missing\n"
        "midi 1063" + missing + "1063 (RP1 chunk 39) missing\n"
        "midi 1064" + missing + "1064 (RP1 chunk 40) missing\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(testing_support::read_bytes(o + "-1054.mid"), chunks[30].bytes);
    EXPECT_EQ(testing_support::read_bytes(o + "-1056.mid"), chunks[32].bytes);
    EXPECT_FALSE(std::filesystem::exists(o + "-1055.mid"));
    EXPECT_FALSE(std::filesystem::exists(o + "-1062.mid"));
}

TEST(AudioMode, NoPackOneAndAnUnwritableOutput) {
    using testing_support::TempDir;
    TempDir dir;
    {
        const auto run = testing_support::run_game_exe({dir.path().string(), "--audio", (dir / "x").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line;
        int n = 0;
        for (std::uint32_t id = 1054; std::getline(lines, line); ++id, ++n) {
            EXPECT_EQ(line, "midi " + std::to_string(id) + ": FAILED: RP error: " + (dir / "RP1").string() +
                                ": No such file or directory");
        }
        EXPECT_EQ(n, 11);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << "wrote something";
    }
    {
        std::vector<authoring::PackChunk> chunks(31);
        chunks[30].bytes = song_file(60, 1, 10);
        testing_support::write_bytes(dir / "RP1", authoring::write_pack(chunks));
        const auto nowhere = dir / "no-such-dir" / "a";
        const auto run = testing_support::run_game_exe({dir.path().string(), "--audio", nowhere.string()});
        EXPECT_EQ(run.status, 101);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "write midi: " + nowhere.string() + "-1054.mid: No such file or directory\n");
    }
}

TEST(PlayLoop, APauseSilencesTheDeviceAndTheSongGoesOnWhereItStopped) {
    auto clock = std::make_shared<ScriptedClock>();
    const auto start = clock->t;
    auto stop = fresh_flag();
    std::atomic<bool> paused{false};
    // Paused from 15 ms to 115 ms of the clock.
    clock->on_sleep = [&](ScriptedClock& c) {
        if (c.t - start >= 15ms && c.t - start < 115ms) paused.store(true);
        if (c.t - start >= 115ms) paused.store(false);
    };
    auto recording = MidiRecording::create(clock);
    play_loop(timed({{10, 0x90}, {10, 0x91}, {10, 0x92}}), false, stop, recording->factory(), *clock, &paused);

    const auto sent = recording->messages();
    ASSERT_EQ(sent.size(), 3u + 32u);
    EXPECT_EQ(sent[0].msg, 0x90u);
    EXPECT_EQ(sent[0].at - start, 10ms);
    // At the pause: all sound off and all notes off on each of the 16 channels.
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(sent[1 + 2 * channel].msg, (0xB0u | channel) | (120u << 8));
        EXPECT_EQ(sent[2 + 2 * channel].msg, (0xB0u | channel) | (123u << 8));
    }
    // The 100 ms held move the rest of the song on by as much.
    EXPECT_EQ(sent[33].msg, 0x91u);
    EXPECT_EQ(sent[33].at - start, 120ms);
    EXPECT_EQ(sent[34].msg, 0x92u);
    EXPECT_EQ(sent[34].at - start, 130ms);
}
