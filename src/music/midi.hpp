// Standard MIDI Files (format 0 and 1): header check, event reading and the millisecond
// schedule the playback thread follows.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace stormrend_oathfall_pc {

// The header's three numbers.
struct MidiHeader {
    std::uint16_t format = 0;
    std::uint16_t tracks = 0;
    std::uint16_t division = 0;

    bool operator==(const MidiHeader&) const = default;
};

// One event as read from a track, before scheduling: a tempo change or a short message.
struct RawEvent {
    enum class Kind : std::uint8_t { Tempo, Message };

    std::uint64_t tick = 0;  // absolute, from the start of its track
    Kind kind = Kind::Message;
    std::uint32_t tempo = 0;  // microseconds per quarter note, when kind is Tempo
    std::uint32_t msg = 0;    // status | data1 << 8 | data2 << 16, when kind is Message

    static RawEvent tempo_change(std::uint64_t tick, std::uint32_t tempo) {
        return {tick, Kind::Tempo, tempo, 0};
    }
    static RawEvent message(std::uint64_t tick, std::uint32_t msg) { return {tick, Kind::Message, 0, msg}; }
    bool is_tempo() const { return kind == Kind::Tempo; }

    bool operator==(const RawEvent&) const = default;
};

// One scheduled message: wait delay_ms after the previous one (or the start), then send msg.
struct TimedMsg {
    std::uint64_t delay_ms = 0;
    std::uint32_t msg = 0;

    bool operator==(const TimedMsg&) const = default;
};

struct Song {
    std::vector<TimedMsg> messages;
    std::uint64_t total_ms = 0;  // every event's delay summed, tempo events included
    std::uint16_t division = 0;  // ticks per quarter note
};

// Checks the header and counts the "MTrk" chunks against the header's track count.
[[nodiscard]] Result<MidiHeader> validate_midi(std::span<const std::uint8_t> bytes);

// The events of every track in playing order (stable by tick, track by track), with the
// header. Stops at the first malformed event.
struct RawSong {
    MidiHeader header;
    std::vector<RawEvent> events;
};
[[nodiscard]] Result<RawSong> read_midi_events(std::span<const std::uint8_t> bytes);

// Turns tick times into millisecond delays, starting at 500000 us per quarter note.
// A division of 0 cannot be scheduled when there is anything to schedule.
[[nodiscard]] Result<Song> schedule_events(const std::vector<RawEvent>& events, std::uint16_t division);

// validate_midi, read_midi_events and schedule_events in one.
[[nodiscard]] Result<Song> parse_song(std::span<const std::uint8_t> bytes);

}  // namespace stormrend_oathfall_pc
