// Writes Standard MIDI Files (format 0 or 1) for test fixtures and the demo songs.
//
// A song is a list of tracks; a track is a list of (tick, event) pairs in any order. The writer
// sorts each track by tick (stable, so events of one tick keep the order they were added, except
// that note-offs go first when `note_offs_first` is on, so that a note ending where the same key
// starts again does not cut the new one). The player loops a song straight after its last
// message: to keep a rest at the end of a loop, end it with a message (for example a controller
// that changes nothing) at the loop's length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

// One event's bytes as they follow the delta time: a channel message with its status, a sysex
// (0xF0 or 0xF7, length, data) or a meta event (0xFF, type, length, payload), or anything at all
// for malformed fixtures.
struct MidiEvent {
    std::uint64_t tick = 0;
    Bytes bytes;
    // Written exactly as given: never converted, sorted as a note-off or folded into running status.
    bool raw = false;
};

class MidiTrack {
public:
    // Channel messages. Channels are 0 to 15; data bytes are written as given (masked to 7 bits
    // except by `raw`).
    MidiTrack& note_on(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity);
    MidiTrack& note_off(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity = 0);
    // A note-on at `tick` and its note-off `duration` ticks later.
    MidiTrack& note(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity,
                    std::uint64_t duration);
    MidiTrack& program_change(std::uint64_t tick, std::uint8_t channel, std::uint8_t program);
    MidiTrack& control_change(std::uint64_t tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
    // 14-bit value, 8192 is the centre.
    MidiTrack& pitch_bend(std::uint64_t tick, std::uint8_t channel, std::uint16_t value);
    MidiTrack& channel_pressure(std::uint64_t tick, std::uint8_t channel, std::uint8_t value);

    // Meta events.
    MidiTrack& tempo(std::uint64_t tick, std::uint32_t microseconds_per_quarter);
    MidiTrack& tempo_bpm(std::uint64_t tick, double beats_per_minute);
    MidiTrack& meta(std::uint64_t tick, std::uint8_t type, const Bytes& payload);
    MidiTrack& text(std::uint64_t tick, std::string_view text);        // type 0x01
    MidiTrack& track_name(std::uint64_t tick, std::string_view name);  // type 0x03
    MidiTrack& time_signature(std::uint64_t tick, std::uint8_t numerator, std::uint8_t denominator_power,
                              std::uint8_t clocks_per_click = 24, std::uint8_t thirty_seconds_per_quarter = 8);

    // System exclusive: 0xF0, the length, then `data` (which should end with 0xF7).
    MidiTrack& sysex(std::uint64_t tick, const Bytes& data);
    // Any bytes after the delta time, exactly as given.
    MidiTrack& raw(std::uint64_t tick, const Bytes& bytes);

    // The end-of-track meta event comes after the last event, or at `end_tick` when that is later.
    // Without it the track simply stops (which readers accept).
    bool end_of_track = true;
    std::uint64_t end_tick = 0;

    std::vector<MidiEvent> events;
};

struct MidiFile {
    std::uint16_t format = 1;
    std::uint16_t division = 480;  // ticks per quarter note
    std::vector<MidiTrack> tracks;
    // Leave out a channel status that repeats the previous one (reset by sysex and meta events).
    bool running_status = false;
    // Write note-offs as note-ons of velocity 0 (which lets running status cover whole melodies).
    bool note_off_as_zero_velocity = false;
    bool note_offs_first = true;
};

Bytes write_midi(const MidiFile& file);

// Building blocks for hand-made (also malformed) files.
Bytes midi_header_chunk(std::uint16_t format, std::uint16_t tracks, std::uint16_t division);
Bytes midi_track_chunk(const Bytes& data);
// Seven bits a byte, most significant first.
void put_vlq(Bytes& out, std::uint64_t value);

}  // namespace stormrend_oathfall_pc::authoring
