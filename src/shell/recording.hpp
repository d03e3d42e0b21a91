// Recordings: a session of the game as a text file, one line an event, that plays back exactly.
//
//   stormrend-oathfall-pc recording
//   format 1
//   version 0.9.0
//   packs 5f0c2a9e11d0b7c4 hd 0        (pack_digest of the packs, and whether HD art was used)
//   view scale 3 filter auto            (how the window showed it; nothing plays differently)
//   save 0 0 3 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0   (the progress record the session started from)
//   sound 1                             (the sound setting it started with)
//   tick 30 0 0 none                    (30 ticks; each level step given: direction, down, key)
//   rewind 12                           (12 ticks with the rewind key held in a played level)
//   quick-load 9                        (a quick save read and loaded: its 9 lines follow, each
//   | stormrend-oathfall-pc quick save   after "| ")
//   key select                          (a menu key, between ticks)
//   seed 3141                           (the seed of a level the line before started)
//   focus-lost | music                  (the window lost the focus; the music key)
//   check 25 state=MainMenu ...         (what the session showed after that many ticks)
//   end 812 level 0123456789abcdef      (ticks in all; level_digest of the running level, or none)
//
// A tick out of play steps no level; it is written with the input "0 0 none". The writer checks
// every kCheckTicks ticks and at the end; a replay that shows anything else at a check has
// diverged there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/session.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::string_view kRecordingMagic = "stormrend-oathfall-pc recording";
inline constexpr std::uint32_t kRecordingFormat = 1;
// A check every second of ticks.
inline constexpr std::uint64_t kCheckTicks = 25;
// What a reader takes: lines of at most this many bytes, and at most a day of ticks (a longer
// file would hold a replay for minutes; nothing real is that long).
inline constexpr std::size_t kRecordingMaxLine = 1024;
inline constexpr std::uint64_t kRecordingMaxTicks = 25ull * 60 * 60 * 24;
// The largest file read: a day of busy play (an input change every tick) is about 60 MB.
inline constexpr std::size_t kRecordingMaxBytes = std::size_t{128} << 20;

struct RecordingHeader {
    std::string version;
    std::uint64_t packs = 0;  // pack_digest
    bool hd = false;
    std::uint32_t scale = 1;
    std::string filter;  // the output filter's name
    SaveData save;
    std::uint8_t sound = kSoundOn;

    bool operator==(const RecordingHeader&) const = default;
};

// `count` ticks in a row, each giving a level in play `input` (or taking it back: `rewind`).
struct TickRun {
    std::uint64_t count = 0;
    LevelInput input;
    bool rewind = false;
    bool operator==(const TickRun&) const = default;
};
// The seed of a level started by the event before.
struct SeedLine {
    std::uint32_t seed = 0;
    bool operator==(const SeedLine&) const = default;
};
// What the session showed after `tick` ticks (session_check).
struct CheckLine {
    std::uint64_t tick = 0;
    std::string text;
    bool operator==(const CheckLine&) const = default;
};
using RecordingItem =
    std::variant<TickRun, MenuKeyEvent, FocusLostEvent, MusicToggleEvent, QuickLoadEvent, SeedLine, CheckLine>;

struct RecordingEnd {
    std::uint64_t ticks = 0;
    std::optional<std::uint64_t> level;  // level_digest of the running level
    bool operator==(const RecordingEnd&) const = default;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordingItem> items;
    std::vector<std::size_t> item_lines;  // the file's line of each item (1-based)
    RecordingEnd end;
};

// "recording line 12: ..." or, for a file that ends early, "recording line 40: ... (cut short?)".
struct RecordingError {
    std::size_t line = 0;
    std::string message;
    std::string display() const;
};

// Strict: every field checked, any line out of place refused; bounded in time and memory by
// the text's length.
std::expected<Recording, RecordingError> parse_recording(std::string_view text);

// A compact line of what the session shows: the shell's state, its pause menu and sound, and the
// running level as its read-only view has it (level id, the player's place, action, health and
// magic, the enemies' count and health, kills, orbs). Fields are "name=value", space-separated.
std::string session_check(const Game& game);
// The first fields in which two check lines differ: "x=120 (recorded 118), health=800 (recorded
// 900)"; empty when they are equal.
std::string check_difference(std::string_view replayed, std::string_view recorded);

// The menu keys' names in the file ("up", "select", ...); a level step's keys are named as
// quick saves name them (level_key_name).
std::string_view menu_key_word(std::uint8_t key);
std::optional<std::uint8_t> menu_key_from_word(std::string_view word);

// Writes a session as it is played: the header at once, then each event the session tells it.
// Runs of equal ticks are held back and written as one line when something else comes, at a
// check and at the end.
class RecordingWriter final : public SessionListener {
public:
    RecordingWriter(std::ostream& out, const RecordingHeader& header);
    void after_event(const SessionEvent& event, const EventOutcome& outcome, const Game& game) override;
    // The held run, the last check and the end line; nothing is written after it.
    void finish(const Game& game);
    // What finish would write now, without writing it: what closes a capture of the session so far.
    std::string closing_text(const Game& game) const;
    // Pushes what is written to the file (the writer does so at every check, once a second of ticks).
    void flush();
    std::uint64_t ticks() const { return ticks_; }
    bool failed() const { return !out_; }

private:
    std::string run_line() const;
    void write_run();
    std::ostream& out_;
    TickRun run_;
    std::uint64_t ticks_ = 0;
    bool finished_ = false;
    bool checked_last_ = false;  // nothing happened since the last check line
};

std::string recording_header_text(const RecordingHeader& header);

// What a replay came to.
struct ReplayResult {
    std::uint64_t ticks = 0;  // ticks run
    // Empty when every check held; otherwise the tick and what differs.
    std::optional<std::uint64_t> diverged_at;
    std::string difference;
};

// Plays a recording through the session of a booted shell set up by start_from_header, checking
// it as it goes; it stops at the first divergence. The levels the shell starts in it take the
// recording's seeds. (A player who takes over plays on through the same session.)
class Replayer {
public:
    Replayer(Session& session, const Recording& recording);
    // Runs the events up to and with the next tick (headless, at once; in the window, one a tick).
    // False when the recording is over or diverged.
    bool play_tick();
    // Runs everything left.
    ReplayResult play_all();
    bool done() const { return done_; }
    const ReplayResult& result() const { return result_; }
    void listen(SessionListener* listener) { listener_ = listener; }

private:
    void apply(const SessionEvent& event);
    void diverge(std::uint64_t tick, std::string what);
    void finish();

    Session& session_;
    const Recording& recording_;
    SessionListener* listener_ = nullptr;
    std::vector<std::uint32_t> seeds_;
    std::size_t seed_cursor_ = 0;
    std::size_t item_ = 0;
    std::uint64_t run_left_ = 0;  // ticks of the current run still to play
    ReplayResult result_;
    bool done_ = false;
};

// Sets up a booted shell as a recorded session started: its progress record and sound setting.
void start_from_header(Game& game, const RecordingHeader& header);

// Reads and parses a recording file (a regular file of at most kRecordingMaxBytes). The error is
// the line to show: "replay: FILE: why it cannot be read" or "FILE: recording line N: ...".
std::expected<Recording, std::string> read_recording_file(const std::filesystem::path& file);
// Nothing when a recording was made on these packs (pack_digest, and with HD art or not);
// otherwise "recorded with other packs: DIGEST (these are DIGEST)".
std::optional<std::string> other_packs(const RecordingHeader& header, std::uint64_t packs, bool hd);

}  // namespace stormrend_oathfall_pc
