/*
 * Builds Standard MIDI File bytes from tracks of timed events. The builder methods append to a
 * track's event list in call order, each storing a message without its delta time and returning
 * the track so that calls chain. Nothing is ordered or delta-coded until write_midi runs: it
 * writes the header, then takes each track through track_data, which sorts the events, turns
 * absolute ticks into deltas and applies the file's options, and midi_track_chunk, which puts the
 * length in front.
 */
#include "midi_writer.hpp"

#include <algorithm>
#include <cmath>

#include "pack_writer.hpp"

namespace stormrend_oathfall_pc::authoring {

namespace {

// Drops the top bits instead of clamping: a key of 130 becomes 2.
std::uint8_t d7(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0x7F); }
std::uint8_t status_byte(std::uint8_t kind, std::uint8_t channel) {
    return static_cast<std::uint8_t>(kind | (channel & 0x0F));
}

// Bytes from 0xF0 up are system, sysex and meta events, which cannot be shortened by running
// status.
bool is_channel_status(std::uint8_t b) { return b >= 0x80 && b < 0xF0; }
// Counts a note-on of velocity 0 as a note-off, as MIDI does: 90 3C 00 qualifies, 90 3C 40 does
// not.
bool is_note_off(const Bytes& e) {
    if (e.empty()) return false;
    const std::uint8_t kind = e[0] & 0xF0;
    return kind == 0x80 || (kind == 0x90 && e.size() >= 3 && e[2] == 0);
}

}  // namespace

// Splits the value into 7-bit groups from the low end, then writes them in reverse with the top
// bit set on all but the last. 200 gives the groups 0x48 and 0x01 and is written as 81 48. Zero
// still yields one byte, because the loop tests after its first pass.
void put_vlq(Bytes& out, std::uint64_t value) {
    // Ten groups hold 70 bits, enough for a full 64-bit value.
    std::uint8_t groups[10];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

MidiTrack& MidiTrack::note_on(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity) {
    events.push_back({tick, {status_byte(0x90, channel), d7(key), d7(velocity)}});
    return *this;
}

MidiTrack& MidiTrack::note_off(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity) {
    events.push_back({tick, {status_byte(0x80, channel), d7(key), d7(velocity)}});
    return *this;
}

MidiTrack& MidiTrack::note(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity,
                           std::uint64_t duration) {
    note_on(tick, channel, key, velocity);
    return note_off(tick + duration, channel, key);
}

MidiTrack& MidiTrack::program_change(std::uint64_t tick, std::uint8_t channel, std::uint8_t program) {
    events.push_back({tick, {status_byte(0xC0, channel), d7(program)}});
    return *this;
}

MidiTrack& MidiTrack::control_change(std::uint64_t tick, std::uint8_t channel, std::uint8_t controller,
                                     std::uint8_t value) {
    events.push_back({tick, {status_byte(0xB0, channel), d7(controller), d7(value)}});
    return *this;
}

MidiTrack& MidiTrack::pitch_bend(std::uint64_t tick, std::uint8_t channel, std::uint16_t value) {
    // The low seven bits go first: the centre, 8192, becomes 00 40. Bits above the fourteenth are
    // dropped.
    events.push_back({tick, {status_byte(0xE0, channel), d7(value), d7(value >> 7)}});
    return *this;
}

MidiTrack& MidiTrack::channel_pressure(std::uint64_t tick, std::uint8_t channel, std::uint8_t value) {
    events.push_back({tick, {status_byte(0xD0, channel), d7(value)}});
    return *this;
}

MidiTrack& MidiTrack::tempo(std::uint64_t tick, std::uint32_t microseconds_per_quarter) {
    // Three bytes, big-endian, so the low 24 bits are what is kept: 500000 is written as 07 A1 20.
    return meta(tick, 0x51,
                {static_cast<std::uint8_t>(microseconds_per_quarter >> 16),
                 static_cast<std::uint8_t>(microseconds_per_quarter >> 8),
                 static_cast<std::uint8_t>(microseconds_per_quarter)});
}

MidiTrack& MidiTrack::tempo_bpm(std::uint64_t tick, double beats_per_minute) {
    // A minute has 60 million microseconds: 120 beats give 500000, 140 give 428571 after rounding.
    return tempo(tick, static_cast<std::uint32_t>(std::lround(60'000'000.0 / beats_per_minute)));
}

MidiTrack& MidiTrack::meta(std::uint64_t tick, std::uint8_t type, const Bytes& payload) {
    Bytes e{0xFF, type};
    put_vlq(e, payload.size());
    e.insert(e.end(), payload.begin(), payload.end());
    events.push_back({tick, std::move(e)});
    return *this;
}

MidiTrack& MidiTrack::text(std::uint64_t tick, std::string_view text) {
    return meta(tick, 0x01, Bytes(text.begin(), text.end()));
}

MidiTrack& MidiTrack::track_name(std::uint64_t tick, std::string_view name) {
    return meta(tick, 0x03, Bytes(name.begin(), name.end()));
}

MidiTrack& MidiTrack::time_signature(std::uint64_t tick, std::uint8_t numerator, std::uint8_t denominator_power,
                                     std::uint8_t clocks_per_click, std::uint8_t thirty_seconds_per_quarter) {
    return meta(tick, 0x58, {numerator, denominator_power, clocks_per_click, thirty_seconds_per_quarter});
}

MidiTrack& MidiTrack::sysex(std::uint64_t tick, const Bytes& data) {
    Bytes e{0xF0};
    // The length leaves out the 0xF0 but counts a closing 0xF7 in the data.
    put_vlq(e, data.size());
    e.insert(e.end(), data.begin(), data.end());
    events.push_back({tick, std::move(e)});
    return *this;
}

MidiTrack& MidiTrack::raw(std::uint64_t tick, const Bytes& bytes) {
    events.push_back({tick, bytes, true});
    return *this;
}

Bytes midi_header_chunk(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    Bytes out{'M', 'T', 'h', 'd'};
    put_u32(out, 6);
    put_u16(out, format);
    put_u16(out, tracks);
    put_u16(out, division);
    return out;
}

Bytes midi_track_chunk(const Bytes& data) {
    Bytes out{'M', 'T', 'r', 'k'};
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

namespace {

Bytes track_data(const MidiTrack& track, const MidiFile& file) {
    struct Item {
        const MidiEvent* event;
        bool raw;
        bool off;
    };
    std::vector<Item> items;
    items.reserve(track.events.size());
    // Items point into track.events, so sorting leaves the caller's track as it was. The off flag
    // stays false when note_offs_first is off, which reduces the sort to ticks alone.
    for (const MidiEvent& event : track.events)
        items.push_back({&event, event.raw, !event.raw && file.note_offs_first && is_note_off(event.bytes)});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.event->tick != b.event->tick) return a.event->tick < b.event->tick;
        // Two offs, or two events that are not offs, compare equal and keep their order. Note-on,
        // controller, note-off added at tick 480 come out as note-off, note-on, controller.
        return a.off && !b.off;
    });

    Bytes out;
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    for (const Item& item : items) {
        // The sort guarantees that this unsigned subtraction cannot wrap. Ticks 0, 480, 480 give
        // the deltas 0, 480, 0.
        put_vlq(out, item.event->tick - tick);
        tick = item.event->tick;
        Bytes bytes = item.event->bytes;
        if (item.raw || bytes.empty() || !is_channel_status(bytes[0])) {
            // Sysex and meta events cancel running status in a MIDI file; raw and empty events are
            // treated alike here. Zero matches no channel status, so the next channel message is
            // written with its status byte.
            running = 0;
            out.insert(out.end(), bytes.begin(), bytes.end());
            continue;
        }
        // Must come before the running-status test, so that a converted off has the same status as
        // the note-ons around it. 80 3C 40 becomes 90 3C 00, and the release velocity is lost.
        if (file.note_off_as_zero_velocity && (bytes[0] & 0xF0) == 0x80 && bytes.size() >= 3) {
            bytes[0] = static_cast<std::uint8_t>(0x90 | (bytes[0] & 0x0F));
            bytes[2] = 0;
        }
        const bool skip_status = file.running_status && bytes[0] == running;
        running = bytes[0];
        out.insert(out.end(), bytes.begin() + (skip_status ? 1 : 0), bytes.end());
    }
    if (track.end_of_track) {
        // An end_tick before the last event gives delta 0. With the last event at 960 and end_tick
        // 1920 the delta is 960; in an empty track it is the whole end_tick.
        put_vlq(out, track.end_tick > tick ? track.end_tick - tick : 0);
        out.insert(out.end(), {0xFF, 0x2F, 0x00});
    }
    return out;
}

}  // namespace

Bytes write_midi(const MidiFile& file) {
    Bytes out = midi_header_chunk(file.format, static_cast<std::uint16_t>(file.tracks.size()), file.division);
    for (const MidiTrack& track : file.tracks) {
        // The track body is finished first because its length precedes it in the chunk.
        const Bytes chunk = midi_track_chunk(track_data(track, file));
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring
