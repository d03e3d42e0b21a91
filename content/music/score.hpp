// Songs as note lists: a score holds a tempo map and tracks of notes in ticks. Melodies are
// written as text ("D5:4 A4:4 r:2 D5+F5:8", durations in sixteenth notes) and the
// accompaniment is arranged from chord symbols per bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stormrend_oathfall_pc::demo {

inline constexpr int kDivision = 96;          // ticks per quarter note
inline constexpr int kSixteenth = kDivision / 4;
inline constexpr int kBar = kDivision * 4;    // every demo song is in 4/4
inline constexpr int kDrumChannel = 9;

struct ScoreNote {
    int tick = 0;
    int length = 0;
    int key = 60;
    int velocity = 90;
};

struct ScoreTrack {
    std::string name;
    int channel = 0;
    int program = 0;  // General MIDI program 0-127
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    std::vector<ScoreNote> notes;
};

struct TempoMark {
    int tick = 0;
    double bpm = 120;
};

struct Score {
    std::string title;
    std::vector<TempoMark> tempo;  // first mark at tick 0
    std::vector<ScoreTrack> tracks;
    int length = 0;                // ticks; the loop point
};

// Parses a melody written as text, starting at `tick`; returns the notes and advances tick.
// Tokens: pitch with octave (C4 = 60; sharps '#', flats 'b'), chords joined by '+', "r" for
// a rest, each followed by ':' and a length in sixteenths. '|' bar lines are ignored.
std::vector<ScoreNote> melody(std::string_view text, int& tick, int velocity);
int pitch(std::string_view name);

// A chord symbol: root and quality ("Dm", "Bb", "A7", "Csus4", "F#dim", "Gm7").
struct Chord {
    int root = 0;               // 0 = C ... 11 = B
    std::vector<int> intervals; // from the root, in semitones
};
Chord chord(std::string_view symbol);
// Splits "Dm Bb F C" into chords, one per bar.
std::vector<Chord> progression(std::string_view bars);

// Accompaniment figures over a progression, starting at bar `first_bar`.
enum class Figure {
    kPad,        // chord held for the bar
    kBassRoot,   // root on beats 1 and 3
    kBassDrive,  // root in eighths
    kBassWalk,   // root, fifth, octave, fifth
    kArpUp,      // broken chord in sixteenths
    kArpWave,    // up and down in eighths
    kStabs,      // short chords on the off-beats
};
void arrange(ScoreTrack& track, const std::vector<Chord>& chords, int first_bar, Figure figure, int octave,
             int velocity);

// Drum patterns (channel 10): one bar as text per instrument line, 16 steps,
// 'x' loud, 'o' soft, '.' silence; repeated for `bars` bars from `first_bar`.
void drums(ScoreTrack& track, int key, std::string_view steps, int first_bar, int bars, int velocity);

// Every demo song.
std::vector<Score> demo_songs();

}  // namespace stormrend_oathfall_pc::demo
