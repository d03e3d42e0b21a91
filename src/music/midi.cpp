/*
 * Turns the bytes of a MIDI file into a list of messages with millisecond delays. parse_song
 * drives it: read_midi_events has validate_midi check the header and chunk count, runs one
 * TrackReader per track into a shared event list and sorts that by tick, then schedule_events
 * turns tick gaps into delays. A failure at any step travels up as the Result's error, so a caller
 * gets a whole song or none.
 */
#include "music/midi.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace stormrend_oathfall_pc {

namespace {

using View = std::span<const std::uint8_t>;

// Big-endian, as the file format stores its numbers. Neither this nor be16 checks bounds, so
// callers make sure the bytes exist first.
std::uint32_t be32(View b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           std::uint32_t{b[at + 3]};
}
std::uint16_t be16(View b, std::size_t at) { return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]); }

// Checks the size itself, so a position near the end of the data gives false instead of an
// overread.
bool tag_at(View b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Reads the events of one track's data.
class TrackReader {
public:
    explicit TrackReader(View data) : data_(data) {}

    // Appends to `out`, which already holds the earlier tracks' events. Ticks count from 0 for
    // each reader, which puts all tracks on one timeline.
    Result<void> read(std::vector<RawEvent>& out) {
        while (pos_ < data_.size()) {
            const auto delta = vlq();
            if (!delta) return pass_up(delta);
            if (pos_ >= data_.size()) return fail("event past end of track");
            // Absurd delta times wrap rather than stop anything; no real song comes near.
            tick_ += *delta;

            std::uint8_t status = data_[pos_];
            if (status & 0x80) {
                ++pos_;
                // Only channel statuses are remembered. After 90 3C 40, an event that starts with
                // 3E takes status 90 again and 3E becomes its first data byte.
                if (status < 0xF0) running_ = status;
            } else {
                // The byte stays where it is: it is the first data byte.
                if (running_ == 0) return fail("data byte with no running status");
                status = running_;
            }

            if (status == 0xF0 || status == 0xF7) {
                const auto length = vlq();
                if (!length) return pass_up(length);
                // Compared by subtraction because pos_ never exceeds the size, whereas pos_ plus a
                // huge length could wrap around and pass.
                if (*length > data_.size() - pos_) return fail("sysex past end of track");
                pos_ += static_cast<std::size_t>(*length);
                // The next event must bring its own status byte; a meta event clears the running
                // status in the same way.
                running_ = 0;
            } else if (status == 0xFF) {
                if (pos_ >= data_.size()) return fail("meta type past end");
                const std::uint8_t type = data_[pos_++];
                const auto length = vlq();
                if (!length) return pass_up(length);
                if (*length > data_.size() - pos_) return fail("meta payload past end of track");
                running_ = 0;
                // The payload is a 24-bit number: 07 A1 20 gives 500000. Other meta events, and a
                // tempo of another length, are skipped by their length below.
                if (type == 0x51 && *length == 3) {
                    const std::uint32_t tempo = std::uint32_t{data_[pos_]} << 16 |
                                                std::uint32_t{data_[pos_ + 1]} << 8 | data_[pos_ + 2];
                    out.push_back(RawEvent::tempo_change(tick_, tempo));
                }
                pos_ += static_cast<std::size_t>(*length);
                if (type == 0x2F) return {};  // end of track, whatever follows
            } else if (status >= 0xF0) {
                char text[8];
                std::snprintf(text, sizeof text, "0x%02x", status);
                return fail(std::string("unsupported MIDI status byte ") + text);
            } else {
                if (pos_ >= data_.size()) return fail("data byte past end");
                const std::uint8_t data1 = data_[pos_++];
                std::uint8_t data2 = 0;
                // Statuses 0xC0 to 0xDF (program change and channel pressure) carry one data byte.
                // Reading a second would swallow the next event's delta time.
                if (status < 0xC0 || status > 0xDF) {
                    if (pos_ >= data_.size()) return fail("data byte past end");
                    data2 = data_[pos_++];
                }
                // A note-on at velocity 0 is a note-off; the running status stays the note-on.
                std::uint8_t sent_status = status;
                if ((status & 0xF0) == 0x90 && data2 == 0) sent_status = static_cast<std::uint8_t>(0x80 | (status & 0x0F));
                out.push_back(RawEvent::message(
                    tick_, std::uint32_t{sent_status} | std::uint32_t{data1} << 8 | std::uint32_t{data2} << 16));
            }
        }
        // A track that runs out of data between events is accepted even without an end-of-track
        // event.
        return {};
    }

private:
    // Seven bits a byte, most significant first; as many bytes as the track holds.
    Result<std::uint64_t> vlq() {
        // The high bit of a byte says that another follows: 81 48 gives 1 << 7 | 0x48, which is
        // 200.
        std::uint64_t value = 0;
        while (true) {
            if (pos_ >= data_.size()) return fail("VLQ past end of track");
            const std::uint8_t b = data_[pos_++];
            value = value << 7 | (b & 0x7Fu);
            if (!(b & 0x80)) return value;
        }
    }

    View data_;
    std::size_t pos_ = 0;
    std::uint64_t tick_ = 0;
    std::uint8_t running_ = 0;  // 0: none (no channel status is 0)
};

}  // namespace

Result<MidiHeader> validate_midi(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 14 || !tag_at(bytes, 0, "MThd")) return fail("not a MIDI file (no MThd)");
    const std::uint32_t header_length = be32(bytes, 4);
    if (header_length != 6) return fail("unexpected MIDI header length " + std::to_string(header_length));
    MidiHeader header{be16(bytes, 8), be16(bytes, 10), be16(bytes, 12)};

    std::uint64_t found = 0;
    std::uint64_t offset = 14;
    // 14 header bytes plus an 8-byte chunk header; with fewer, the first chunk's length could not
    // be read.
    if (bytes.size() >= 22) {
        while (tag_at(bytes, static_cast<std::size_t>(offset), "MTrk")) {
            ++found;
            // The sum is 64 bits wide, so a chunk length near 2^32 cannot wrap the offset back
            // into the file.
            offset += 8 + std::uint64_t{be32(bytes, static_cast<std::size_t>(offset) + 4)};
            // The first test keeps the subtraction from underflowing. A last chunk that claims
            // more bytes than the file has is still counted here; read_midi_events refuses it.
            if (offset > bytes.size() || bytes.size() - offset < 8) break;
        }
    }
    if (found != header.tracks)
        return fail("track count mismatch: header " + std::to_string(header.tracks) + ", found " + std::to_string(found));
    return header;
}

Result<RawSong> read_midi_events(std::span<const std::uint8_t> bytes) {
    const auto header = validate_midi(bytes);
    if (!header) return pass_up(header);
    if (header->format > 1) return fail("unsupported MIDI format " + std::to_string(header->format));
    // With the top bit set, the division counts ticks per SMPTE frame, not per quarter note, and
    // the arithmetic in schedule_events would not apply.
    if (header->division & 0x8000) return fail("SMPTE time division not supported");

    RawSong song{*header, {}};
    std::size_t offset = 14;
    for (std::uint32_t track = 0; track < header->tracks; ++track) {
        if (bytes.size() - offset < 8 || !tag_at(bytes, offset, "MTrk")) return fail("missing MTrk chunk");
        const std::uint32_t length = be32(bytes, offset + 4);
        // Also keeps offset within the file after each track, which the unsigned subtractions at
        // the top of the loop rely on.
        if (length > bytes.size() - offset - 8) return fail("MTrk past end of file");
        TrackReader reader(bytes.subspan(offset + 8, length));
        if (auto read = reader.read(song.events); !read) return pass_up(read);
        offset += 8 + std::size_t{length};
    }
    // Equal ticks keep their reading order: track by track, in file order.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });
    return song;
}

// Needs events in ascending tick order, as read_midi_events leaves them; a falling tick would wrap
// the unsigned difference. No events give an empty song, whatever the division.
Result<Song> schedule_events(const std::vector<RawEvent>& events, std::uint16_t division) {
    Song song;
    song.division = division;
    if (events.empty()) return song;
    // Every delay divides by the division; a song that cannot be timed is no song.
    if (division == 0) return fail("MIDI division is 0");

    std::uint64_t tempo = 500000;
    std::uint64_t previous_tick = 0;
    std::uint64_t pending = 0;
    const std::uint64_t divisor = std::uint64_t{division} * 1000;
    for (const RawEvent& event : events) {
        // At 480 ticks per quarter note and tempo 500000, a gap of 240 ticks is 500000 * 240 /
        // 480000 = 250 ms; fractions are dropped. The gap before a tempo change still runs at the
        // old tempo, since the new one is stored afterwards.
        const std::uint64_t delay = tempo * (event.tick - previous_tick) / divisor;
        previous_tick = event.tick;
        song.total_ms += delay;
        if (event.is_tempo()) {
            // The message that follows waits for this stretch too.
            pending += delay;
            tempo = event.tempo;
        } else {
            // With a tempo change 100 ms after the last message and a note 50 ms after that, the
            // note's delay is 150. Time pending after the last message counts in total_ms alone.
            song.messages.push_back({delay + pending, event.msg});
            pending = 0;
        }
    }
    return song;
}

Result<Song> parse_song(std::span<const std::uint8_t> bytes) {
    auto raw = read_midi_events(bytes);
    if (!raw) return pass_up(raw);
    return schedule_events(raw->events, raw->header.division);
}

}  // namespace stormrend_oathfall_pc
