// MIDI file parsing and scheduling, and the MIDI writer, checked against hand-made files and
// against files written and read by tools no one here wrote (abc2midi, mido).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "midi_writer.hpp"
#include "music/midi.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::authoring;
using testing_support::TempDir;

namespace {

// A file of the given header fields and raw track datas (each wrapped in an MTrk chunk).
Bytes midi_file(std::uint16_t format, std::uint16_t division, const std::vector<Bytes>& tracks,
                std::optional<std::uint16_t> header_tracks = std::nullopt) {
    // The header's track count is the real number of tracks unless header_tracks is given, which
    // lets a case claim more tracks than the file holds, such as 2 in the header over one chunk.
    Bytes out = midi_header_chunk(format, header_tracks.value_or(static_cast<std::uint16_t>(tracks.size())), division);
    for (const Bytes& t : tracks) {
        const Bytes chunk = midi_track_chunk(t);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// Joins the parts in order with nothing between them, so a case can splice a good header onto bad
// bytes, or a tempo event in front of notes.
Bytes concat(std::vector<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each pair is the delay in milliseconds since the message before it, then the message packed with
// its status in the lowest byte. The bytes 90 3C 40 become 0x403C90, and the two-byte C3 05
// becomes 0x05C3.
std::vector<TimedMsg> timed(std::initializer_list<std::pair<std::uint64_t, std::uint32_t>> list) {
    std::vector<TimedMsg> out;
    for (auto [d, m] : list) out.push_back({d, m});
    return out;
}

}  // namespace

// Parses each file and compares the complete schedule, delays included, so a message that is
// extra, missing, out of order or mistimed fails its case.
TEST(MidiParse, AcceptedSongsAndTheirSchedule) {
    struct Case {
        const char* name;
        Bytes file;
        std::vector<TimedMsg> messages;
        // Length of the whole song, which can exceed the sum of the delays: a tempo event 96 ticks
        // after the last message adds 500 ms here and no message.
        std::uint64_t total_ms;
    };
    // A set-tempo event at delta 0 with its three payload bytes: 0x03D090 is 250000 microseconds
    // per quarter note, half the default of 500000.
    const Bytes tempo_250000{0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90};
    // Delays are ticks * tempo / (division * 1000), rounded down. In the tempo change case 83 60
    // is 3 * 128 + 96 = 480 ticks, so the first stretch lasts 500 ms and the second, at 1000000,
    // lasts 1000 ms, giving 1500. In the equal ticks case 5 ticks at division 96 are 26.04 ms,
    // hence 26 twice and a length of 52. The five-byte delta time 81 80 80 80 00 stands for 1 <<
    // 28 ticks, which is why its expected value is computed in 64 bits.
    const Case cases[] = {
        {"division 96, no tempo event: 96 ticks are 500 ms",
         midi_file(0, 96, {{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}}),
         timed({{0, 0x403C90}, {500, 0x003C80}}), 500},
        {"division 96 after a tempo of 250000: 250 ms",
         midi_file(0, 96, {concat({tempo_250000, {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00}})}),
         timed({{0, 0x403C90}, {250, 0x003C80}}), 250},
        {"tempo change at tick 480 between notes at 0 and 960",
         midi_file(0, 480,
                   {{0x00, 0x90, 0x3C, 0x40,                                    // tick 0
                     0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,            // tick 480: 1000000
                     0x83, 0x60, 0x80, 0x3C, 0x00}}),                           // tick 960
         timed({{0, 0x403C90}, {1500, 0x003C80}}), 1500},
        {"a trailing tempo event counts in the length only",
         midi_file(0, 96, {{0x00, 0x90, 0x3C, 0x40, 0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}),
         timed({{0, 0x403C90}}), 500},
        {"a track without an end-of-track event", midi_file(0, 96, {{0x00, 0xC3, 0x05, 0x30, 0xB3, 0x07, 0x64}}),
         timed({{0, 0x05C3}, {250, 0x6407B3}}), 250},
        {"end-of-track ends the track whatever follows",
         midi_file(0, 96, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0xF8, 0x99}}), timed({{0, 0x403C90}}),
         0},
        {"equal ticks: the lower-numbered track first, then stable by reading order",
         midi_file(1, 96,
                   {{0x0A, 0x90, 0x01, 0x01, 0x00, 0x90, 0x02, 0x01},
                    {0x05, 0x91, 0x03, 0x01, 0x05, 0x91, 0x04, 0x01},
                    {0x0A, 0x92, 0x05, 0x01}}),
         timed({{26, 0x010391}, {26, 0x010190}, {0, 0x010290}, {0, 0x010491}, {0, 0x010592}}), 52},
        {"note-on velocity 0 is a note-off, and running status stays note-on",
         midi_file(0, 96, {{0x00, 0x91, 0x40, 0x00, 0x00, 0x40, 0x7F, 0x00, 0x41, 0x00}}),
         timed({{0, 0x00004081}, {0, 0x007F4091}, {0, 0x00004181}}), 0},
        {"one data byte for program change and channel pressure, running status too",
         midi_file(0, 96, {{0x00, 0xC0, 0x05, 0x00, 0x06, 0x00, 0xD1, 0x33, 0x00, 0xE2, 0x00, 0x40}}),
         timed({{0, 0x05C0}, {0, 0x06C0}, {0, 0x33D1}, {0, 0x4000E2}}), 0},
        {"sysex, other metas and tempo metas of the wrong length are read past",
         midi_file(0, 96,
                   {{0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x00, 0xFF, 0x51, 0x02,
                     0x01, 0x02, 0x30, 0xF7, 0x01, 0x00, 0x30, 0x90, 0x3C, 0x40}}),
         timed({{500, 0x403C90}}), 500},
        {"a five-byte delta time", midi_file(0, 96, {{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}}),
         timed({{500000ull * (1ull << 28) / 96000, 0x403C90}}), 500000ull * (1ull << 28) / 96000},
        {"zero tracks and no chunks: an empty song", midi_file(1, 96, {}), {}, 0},
        {"empty tracks", midi_file(1, 96, {{}, {}}), {}, 0},
        {"division 0 without events is an empty song", midi_file(0, 0, {{0x00, 0xFF, 0x2F, 0x00}}), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto song = parse_song(c.file);
        // Stops the test here on a refused file, since the checks below dereference song. The text
        // after << is evaluated only on failure, so error() is not called on a song that parsed.
        ASSERT_TRUE(song.has_value()) << song.error();
        EXPECT_EQ(song->messages, c.messages);
        EXPECT_EQ(song->total_ms, c.total_ms);
    }
}

// Pins the exact wording of each refusal. Every file is broken in one place and otherwise well
// formed as far as the parser has to read, so the text also shows which check caught it.
TEST(MidiParse, ErrorTexts) {
    struct Case {
        Bytes file;
        // An empty text marks a file that must parse.
        std::string error;
    };
    // A complete header of 14 bytes: 4 of magic, 4 of length, and three 16-bit fields. The cases
    // cut off its last byte, or keep what follows offset 4 to swap the magic and what follows
    // offset 8 to swap the length too.
    const Bytes header_only = midi_header_chunk(0, 0, 96);
    // Wraps the bytes in one chunk with a correct length and a matching header count, so that only
    // the events inside can be at fault.
    const auto track = [](Bytes data) { return midi_file(0, 96, {std::move(data)}); };
    // Three groups of cases are easy to misread. A data byte directly after a sysex or a meta
    // event is refused even though a note-on came earlier, because both cancel running status. A
    // division of 0xE728 has its top bit set, which marks SMPTE time. Division 0 is refused only
    // once there is a message to time; the accepted songs include a file with division 0 that
    // holds nothing but its end-of-track event.
    const Case cases[] = {
        {{}, "not a MIDI file (no MThd)"},
        {Bytes(header_only.begin(), header_only.end() - 1), "not a MIDI file (no MThd)"},
        {concat({{'M', 'T', 'h', 'x'}, Bytes(header_only.begin() + 4, header_only.end())}), "not a MIDI file (no MThd)"},
        {concat({{'M', 'T', 'h', 'd', 0, 0, 0, 7}, Bytes(header_only.begin() + 8, header_only.end())}),
         "unexpected MIDI header length 7"},
        {midi_file(1, 96, {{0x00, 0xFF, 0x2F, 0x00}}, 2), "track count mismatch: header 2, found 1"},
        {midi_file(0, 96, {}, 1), "track count mismatch: header 1, found 0"},
        // A foreign chunk ends the count.
        {concat({midi_header_chunk(1, 2, 96), midi_track_chunk({}), {'X', 'Y', 'Z', 'W', 0, 0, 0, 0},
                 midi_track_chunk({})}),
         "track count mismatch: header 2, found 1"},
        {midi_file(2, 96, {{}}), "unsupported MIDI format 2"},
        {midi_file(0, 0xE728, {{}}), "SMPTE time division not supported"},
        {concat({midi_header_chunk(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x00, 0x90}}), "MTrk past end of file"},
        {track({0x81}), "VLQ past end of track"},
        {track({0x00}), "event past end of track"},
        {track({0x00, 0x3C, 0x40}), "data byte with no running status"},
        {track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x00}), "data byte with no running status"},
        {track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00}), "data byte with no running status"},
        {track({0x00, 0xF0, 0x81}), "VLQ past end of track"},
        {track({0x00, 0xF0, 0x05, 0x01, 0xF7}), "sysex past end of track"},
        {track({0x00, 0xFF}), "meta type past end"},
        {track({0x00, 0xFF, 0x51}), "VLQ past end of track"},
        {track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}), "meta payload past end of track"},
        {track({0x00, 0xF8}), "unsupported MIDI status byte 0xf8"},
        {track({0x00, 0xF1, 0x00}), "unsupported MIDI status byte 0xf1"},
        {track({0x00, 0x90, 0x3C}), "data byte past end"},
        {track({0x00, 0xC0}), "data byte past end"},
        {track({0x00, 0x90, 0x3C, 0x40, 0x00, 0x3C}), "data byte past end"},
        {track({0x00, 0x90, 0x3C, 0x40}), ""},  // control: the same shape, complete, parses
        {midi_file(0, 0, {{0x00, 0x90, 0x3C, 0x40}}), "MIDI division is 0"},
    };
    for (const Case& c : cases) {
        const auto song = parse_song(c.file);
        if (c.error.empty()) {
            EXPECT_TRUE(song.has_value()) << song.error();
        } else {
            // Must stop here when the file parsed, because the next line reads an error that would
            // not exist.
            ASSERT_FALSE(song.has_value()) << "expected " << c.error;
            EXPECT_EQ(song.error().message, c.error);
        }
    }
}

TEST(MidiValidate, HeaderFieldsAndChunkCount) {
    // The second track is empty, with not even an end-of-track event, and still counts as a track.
    const Bytes two = concat({midi_header_chunk(1, 2, 480), midi_track_chunk({0x00, 0xFF, 0x2F, 0x00}),
                              midi_track_chunk({})});
    // The fields are format, track count and division, in that order.
    EXPECT_EQ(validate_midi(two), (MidiHeader{1, 2, 480}));
    // The header check does not look inside tracks nor at the format.
    EXPECT_EQ(validate_midi(midi_file(7, 0xE728, {{0xF8, 0xF8}})), (MidiHeader{7, 1, 0xE728}));
    // A chunk running past the end is still counted; the parse then refuses it.
    const Bytes cut = concat({midi_header_chunk(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00}});
    // The chunk length 00 00 01 00 claims 256 bytes while a single one follows.
    EXPECT_EQ(validate_midi(cut), (MidiHeader{0, 1, 96}));
    EXPECT_EQ(parse_song(cut).error().message, "MTrk past end of file");
}

// ---- Differential checks against mido and abc2midi ---------------------------------------

namespace {

// The same interpreter is probed for mido by have_tools() and then runs the scripts, so a module
// found by the probe is there for them as well.
const char* kPython = "/usr/bin/python3";

// Prints every channel message of a file in playing order as "packed tick milliseconds", as mido
// reads and times it (note-on at velocity 0 shown as the note-off the player sends).
constexpr const char* kMidoDump = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
ms = 0.0
for m in f:
    ms += m.time * 1000.0
tick = 0
tempo_ms = 0.0
tempo = 500000
for m in mido.merge_tracks(f.tracks):
    tick += m.time
    tempo_ms += mido.tick2second(m.time, f.ticks_per_beat, tempo) * 1000.0
    if m.type == 'set_tempo':
        tempo = m.tempo
    if m.is_meta or m.type == 'sysex':
        continue
    b = m.bytes()
    if b[0] & 0xF0 == 0x90 and b[2] == 0:
        b[0] = 0x80 | (b[0] & 0x0F)
    packed = b[0] | (b[1] << 8 if len(b) > 1 else 0) | (b[2] << 16 if len(b) > 2 else 0)
    print(packed, tick, repr(tempo_ms))
)";

// Songs written by mido: running status (its writer always uses it), sysex, text metas, several
// tempi in a conductor track, and events of different tracks on the same ticks.
constexpr const char* kMidoWrite = R"(
import sys, mido
from mido import MidiFile, MidiTrack, Message, MetaMessage
out = sys.argv[1]

def melody(channel, base, count, step, vel0):
    t = MidiTrack()
    t.append(Message('program_change', channel=channel, program=channel * 7, time=0))
    t.append(Message('control_change', channel=channel, control=7, value=100, time=0))
    for i in range(count):
        key = base + (i * 5) % 12
        t.append(Message('note_on', channel=channel, note=key, velocity=64 + i % 32, time=0 if i == 0 else step // 2))
        if vel0:
            t.append(Message('note_on', channel=channel, note=key, velocity=0, time=step // 2))
        else:
            t.append(Message('note_off', channel=channel, note=key, velocity=10, time=step // 2))
        if i % 7 == 3:
            t.append(Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01], time=0))
            t.append(MetaMessage('text', text='bar %d' % i, time=0))
        if i % 5 == 2:
            t.append(Message('pitchwheel', channel=channel, pitch=(i * 300) % 8000 - 4000, time=0))
            t.append(Message('aftertouch', channel=channel, value=i % 128, time=0))
            t.append(Message('polytouch', channel=channel, note=key, value=5, time=0))
    return t

# Format 1, 96 ticks, tempi that do not give whole milliseconds.
f = MidiFile(type=1, ticks_per_beat=96)
c = MidiTrack()
c.append(MetaMessage('set_tempo', tempo=500000, time=0))
c.append(MetaMessage('time_signature', numerator=3, denominator=4, time=0))
c.append(MetaMessage('set_tempo', tempo=400000, time=192))
c.append(MetaMessage('set_tempo', tempo=750000, time=96))
c.append(MetaMessage('set_tempo', tempo=333333, time=144))
c.append(MetaMessage('set_tempo', tempo=612345, time=77))
f.tracks += [c, melody(0, 60, 40, 48, True), melody(1, 48, 30, 64, False)]
f.save(out + '/mido-tempi.mid')

# Format 0, whole milliseconds per tick (5, 2 and 10 ms), so the times must match exactly.
f = MidiFile(type=0, ticks_per_beat=96)
t = melody(2, 64, 50, 24, True)
abs_t = MidiTrack()
now = 0
tempo_at = {0: 480000, 300: 192000, 700: 960000, 1000: 480000}
for m in t:
    now += m.time
    abs_t.append((now, m))
for tick, tempo in tempo_at.items():
    abs_t.append((tick, MetaMessage('set_tempo', tempo=tempo)))
abs_t.sort(key=lambda p: p[0])
track = MidiTrack()
prev = 0
for tick, m in abs_t:
    track.append(m.copy(time=tick - prev))
    prev = tick
f.tracks.append(track)
f.save(out + '/mido-exact.mid')
)";

// Each string is a whole abc file that becomes one MIDI file. Between them they cover tempo
// changes inside a tune, chords, and separate tracks with events on equal ticks.
constexpr const char* kTunes[] = {
    // A single voice with a tempo change, a triplet and a chord.
    "X:1\nT:One\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\n%%MIDI program 1 40\nGABc d2B2|[Q:1/4=90] (3cBA G2 [GBd]4|]\n",
    // Two voices on separate tracks, meeting on the same ticks.
    "X:2\nT:Two\nM:3/4\nL:1/8\nQ:1/4=100\nK:D\nV:1\nd2 f2 a2|g4 f2|e6|]\nV:2\nD2 A,2 D2|B,4 A,2|A,6|]\n",
    // Dotted rhythms, ties, a rest and a fast tempo.
    "X:3\nT:Three\nM:6/8\nL:1/8\nQ:3/8=140\nK:Am\nA>BA c2e|a3- a z e|d>cB A3|]\n",
};

// One line of the dump script's output, its fields in printing order. Both tick and ms count from
// the start of the song, unlike the delays in TimedMsg, which count from the message before.
struct MidoMsg {
    std::uint32_t msg;
    std::uint64_t tick;
    double ms;
};

// Runs the dump script on the file and reads its lines back into records. The script packs
// messages the same way as the parser, so msg can be compared directly.
std::vector<MidoMsg> mido_dump(const TempDir& dir, const std::filesystem::path& file) {
    const auto script = dir / "dump.py";
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before Python opens it.
    std::ofstream(script) << kMidoDump;
    const auto run = testing_support::run_program(kPython, {script.string(), file.string()});
    // An EXPECT rather than an ASSERT because ASSERT returns without a value and this function has
    // one to return. After a failed run the list holds whatever was printed, possibly nothing.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<MidoMsg> out;
    std::istringstream in(run.out);
    MidoMsg m{};
    while (in >> m.msg >> m.tick >> m.ms) out.push_back(m);
    return out;
}

// Messages and ticks must match exactly. Our delays are whole milliseconds, each truncated, so our
// running time may fall behind mido's by less than one millisecond per event scheduled so far.
void expect_same_as_mido(const TempDir& dir, const std::filesystem::path& file, bool exact) {
    SCOPED_TRACE(file.filename().string());
    const Bytes bytes = testing_support::read_bytes(file);
    // The song keeps delays but no ticks, so the ticks come from this second reading of the same
    // bytes. Its list also holds the tempo events, which the song's messages leave out.
    const auto raw = read_midi_events(bytes);
    ASSERT_TRUE(raw.has_value()) << raw.error();
    const auto song = parse_song(bytes);
    ASSERT_TRUE(song.has_value()) << song.error();
    const auto theirs = mido_dump(dir, file);
    // The loop below indexes our messages by the length of mido's list, so a difference in length
    // has to end the check here.
    ASSERT_EQ(song->messages.size(), theirs.size());
    // Keeps two empty or nearly empty lists from passing as a match.
    ASSERT_GT(theirs.size(), 10u);

    std::uint64_t ours_ms = 0;
    // Position in raw->events, which runs ahead of i by the number of tempo events passed so far.
    // The skip at the top of the loop has no bound of its own: it relies on raw holding one event
    // that is not a tempo for every message.
    std::size_t event = 0;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        while (raw->events[event].is_tempo()) ++event;
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(song->messages[i].msg, theirs[i].msg);
        EXPECT_EQ(raw->events[event].tick, theirs[i].tick);
        ours_ms += song->messages[i].delay_ms;
        // Positive when our schedule is earlier than mido's, which is the direction that rounding
        // each delay down can push it.
        const double behind = theirs[i].ms - static_cast<double>(ours_ms);
        if (exact) {
            // With whole milliseconds per tick, such as 480000 / 96 = 5000 microseconds,
            // truncation loses nothing. The margin only absorbs floating-point error in mido's
            // running sum.
            EXPECT_NEAR(behind, 0.0, 1e-6);
        } else {
            // Rounding down can never put us later than mido, so the lower bound is zero apart
            // from floating-point error.
            EXPECT_GT(behind, -1e-6);
            // event counts from 0, so event + 1 events have been scheduled by now, tempo events
            // included, and each may have lost a fraction. For example, 24 ticks at tempo 333333
            // and division 96 last 83.33 ms and are scheduled as 83.
            EXPECT_LT(behind, static_cast<double>(event + 1));
        }
        // Steps past the event just compared; without it the next message would be checked against
        // the same tick.
        ++event;
    }
}

// One condition serves all the tests that need outside tools, so a missing abc2midi also skips
// those that use mido alone. The two file checks come first, and Python is started only when both
// programs exist. Importing mido is the real probe: it exits with a nonzero status when the module
// is absent.
bool have_tools() {
    return std::filesystem::exists(kPython) && std::filesystem::exists("/usr/bin/abc2midi") &&
           testing_support::run_program(kPython, {"-c", "import mido"}).status == 0;
}

}  // namespace

TEST(MidiDifferential, FilesWrittenByMidoParseAsMidoReadsThem) {
    if (!have_tools()) GTEST_SKIP() << "python3-mido is not installed";
    TempDir dir;
    const auto script = dir / "write.py";
    std::ofstream(script) << kMidoWrite;
    const auto run = testing_support::run_program(kPython, {script.string(), dir.path().string()});
    // Without a clean exit the two files may be missing or cut short, and comparing them would
    // only bury the script's own error.
    ASSERT_EQ(run.status, 0) << run.err;
    // The tempi in this file give fractions of a millisecond per tick, so only the bound on the
    // lag can hold; the next file is built so that the times must be equal.
    expect_same_as_mido(dir, dir / "mido-tempi.mid", false);
    expect_same_as_mido(dir, dir / "mido-exact.mid", true);
}

TEST(MidiDifferential, FilesWrittenByAbc2midiParseAsMidoReadsThem) {
    if (!have_tools()) GTEST_SKIP() << "abcmidi or python3-mido is not installed";
    TempDir dir;
    int n = 0;
    for (const char* tune : kTunes) {
        // n is raised here and only read on the next line, so both names carry the same number:
        // tune1.abc becomes tune1.mid.
        const auto abc = dir / ("tune" + std::to_string(++n) + ".abc");
        const auto mid = dir / ("tune" + std::to_string(n) + ".mid");
        std::ofstream(abc) << tune;
        const auto run = testing_support::run_program("/usr/bin/abc2midi", {abc.string(), "-o", mid.string()});
        // Both output streams are shown, so a complaint about the tune is seen whichever one it
        // was written to.
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The tempi are not chosen to give whole milliseconds: 90 quarter notes a minute is
        // 666666.67 microseconds each. The check is therefore the one that allows a lag.
        expect_same_as_mido(dir, mid, false);
    }
}

// ---- The writer ---------------------------------------------------------------------------

namespace {

// Builds the same music on every call; the two flags change only how write_midi encodes it. That
// lets the tests compare the parsed result of any combination of flags with that of any other.
MidiFile writer_song(bool running_status, bool zero_velocity_offs) {
    MidiFile file;
    file.format = 1;
    file.division = 120;
    file.running_status = running_status;
    file.note_off_as_zero_velocity = zero_velocity_offs;
    MidiTrack conductor;
    // 150 beats a minute is 400000 microseconds per quarter note. The tempo change at tick 480
    // comes while the lead's note from tick 360 is still sounding, so that note's length spans two
    // tempi.
    conductor.track_name(0, "conductor").time_signature(0, 4, 2).tempo_bpm(0, 150).tempo(480, 600000);
    MidiTrack lead;
    lead.program_change(0, 0, 73).control_change(0, 0, 10, 32);
    // Added out of order on purpose: the same key ends and starts again at tick 240.
    lead.note(240, 0, 67, 90, 120).note(0, 0, 67, 100, 240).note(360, 0, 71, 80, 240);
    lead.sysex(480, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).pitch_bend(480, 0, 9000).channel_pressure(500, 0, 40);
    lead.note(600, 0, 72, 100, 120).text(600, "end");
    // Later than the last event of this track, the end of the final note at 600 + 120 = 720, so
    // the track closes with a rest.
    lead.end_tick = 960;
    MidiTrack bass;
    // Notes start every 120 ticks and last 60, so many of them fall on the same ticks as events of
    // the lead and exercise the ordering between tracks.
    for (int i = 0; i < 8; ++i) bass.note(static_cast<std::uint64_t>(i) * 120, 1, static_cast<std::uint8_t>(36 + i), 70, 60);
    file.tracks = {conductor, lead, bass};
    return file;
}

}  // namespace

// Takes the encoding with both flags off as the reference, then requires every other combination
// of flags to parse to the same messages and length.
TEST(MidiWriter, RunningStatusAndZeroVelocityOffsChangeBytesNotMusic) {
    const Bytes plain = write_midi(writer_song(false, false));
    const auto expected = parse_song(plain);
    ASSERT_TRUE(expected.has_value()) << expected.error();
    // In order: the program and control change, three lead notes with an on and an off each, the
    // pitch bend and channel pressure, the last lead note, and eight bass notes. The names, tempi,
    // sysex and text yield no messages.
    ASSERT_EQ(expected->messages.size(), 2u + 3 * 2 + 2 + 2 + 16);
    // Note-offs go first at a shared tick, so the repeated key is not cut short.
    const auto at = [&](std::uint32_t msg) {
        for (std::size_t i = 0; i < expected->messages.size(); ++i)
            if (expected->messages[i].msg == msg) return i;
        // A message that is not found gets the index one past the end.
        return expected->messages.size();
    };
    // 0x43 is key 67. Its first note-off and the second note-on, at velocity 0x5A = 90, share tick
    // 240; in the other order the off would silence the note that had just begun.
    EXPECT_LT(at(0x004380), at(0x5A4390));
    // The check above would also pass if the note-on were missing, since its index would then be
    // past the end. This one rules that out.
    EXPECT_LT(at(0x5A4390), expected->messages.size());
    for (auto [rs, zero] : {std::pair{true, false}, {false, true}, {true, true}}) {
        const Bytes bytes = write_midi(writer_song(rs, zero));
        if (rs && zero) {
            // Only the two flags together are held to a smaller size. In the bass, the ons and
            // offs alternate between 0x91 and 0x81, so running status alone has nothing to leave
            // out there; once the offs are written as 0x91 with velocity 0, the repeated status
            // bytes can be dropped.
            EXPECT_LT(bytes.size(), plain.size());
        }
        const auto song = parse_song(bytes);
        ASSERT_TRUE(song.has_value()) << song.error();
        // Offs written as note-ons at velocity 0 still compare equal, because the parser turns
        // them back into note-offs: 91 24 00 becomes 0x002481.
        EXPECT_EQ(song->messages, expected->messages) << "running status " << rs << ", zero-velocity offs " << zero;
        EXPECT_EQ(song->total_ms, expected->total_ms);
    }
}

TEST(MidiWriter, MidoReadsWhatWeWrite) {
    if (!have_tools()) GTEST_SKIP() << "python3-mido is not installed";
    TempDir dir;
    // Both flags are on, so mido has to follow running status and zero-velocity offs as this
    // writer produces them, giving a reading that does not depend on our own parser.
    testing_support::write_bytes(dir / "ours.mid", write_midi(writer_song(true, true)));
    expect_same_as_mido(dir, dir / "ours.mid", false);
}
