// The eleven demo songs, chunks 1054 to 1064 of pack 1. 1063 is the menu theme the shell
// plays in a loop; the others are the level, boss, arena and victory themes.
#include <utility>

#include "music/score.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// General MIDI programs and drum keys the songs use.
enum Program {
    // Zero-based program numbers; lists that count from 1 show the harpsichord as 7.
    kHarpsichord = 6, kCelesta = 8, kGlockenspiel = 9, kMarimba = 12, kTubularBells = 14, kChurchOrgan = 19,
    kAcousticBass = 32, kFingerBass = 33, kSynthBass = 38, kCello = 42, kContrabass = 43, kHarp = 46,
    kTimpani = 47, kStrings = 48, kSlowStrings = 49, kChoir = 52, kTrumpet = 56, kTrombone = 57,
    kFrenchHorn = 60, kBrass = 61, kOboe = 68, kClarinet = 71, kFlute = 73, kPanFlute = 75, kWarmPad = 89,
    kTaiko = 116,
};
// Note keys that select an instrument on the percussion channel; on another channel they would be
// ordinary pitches.
enum DrumKey { kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kLowTom = 45, kCrash = 49, kRide = 51 };

// Collects one song: the constructor sets the title and opening tempo, track() and drum_track()
// hand out tracks to fill, and done() sets the length and gives the score away. Bars are counted
// from 0.
struct Builder {
    Score score;
    int next_channel = 0;

    Builder(std::string title, double bpm) {
        score.title = std::move(title);
        score.tempo.push_back({0, bpm});
    }
    // Adds a melodic track on the next free channel. The returned reference points into
    // score.tracks, which may move when another track is added, so finish writing to one track
    // before asking for the next.
    ScoreTrack& track(std::string name, int program, int volume, int pan) {
        ScoreTrack t;
        t.name = std::move(name);
        // Steps over the percussion channel, so the tenth melodic track would get channel 10. With
        // sixteen MIDI channels there is room for fifteen such tracks; the largest song here uses
        // seven.
        if (next_channel == kDrumChannel) ++next_channel;
        t.channel = next_channel++;
        t.program = program;
        t.volume = volume;
        t.pan = pan;
        score.tracks.push_back(std::move(t));
        return score.tracks.back();
    }
    // Takes no number from next_channel, so it can be called at any point among the melodic
    // tracks. Program and pan keep their defaults. The reference has the same short life as the
    // one from track().
    ScoreTrack& drum_track(int volume) {
        ScoreTrack t;
        t.name = "Drums";
        t.channel = kDrumChannel;
        t.volume = volume;
        score.tracks.push_back(std::move(t));
        return score.tracks.back();
    }
    // Marks are appended in call order. The songs call this with rising bars, which keeps the list
    // sorted by tick.
    void tempo(int bar, double bpm) { score.tempo.push_back({bar * kBar, bpm}); }
    // Appends a melody that starts at the given bar. The end tick is dropped, so a later phrase
    // must name its own bar.
    void lead(ScoreTrack& t, int bar, std::string_view text, int velocity) {
        int tick = bar * kBar;
        auto notes = melody(text, tick, velocity);
        t.notes.insert(t.notes.end(), notes.begin(), notes.end());
    }
    // The length is given by hand and not checked against the notes, so it has to match the number
    // of chords. The score is moved out, which leaves the builder spent.
    Score done(int bars) {
        score.length = bars * kBar;
        return std::move(score);
    }
};

// Timpani: one stroke on the chord's root at the start of each bar.
void timpani(ScoreTrack& t, const std::vector<Chord>& chords, int first_bar, int velocity) {
    // Folds each root into keys 40 to 51 while keeping its pitch class: E (4) gives 40 + 0 = 40, D
    // (2) gives 40 + 10 = 50.
    for (std::size_t b = 0; b < chords.size(); ++b)
        t.notes.push_back({(first_bar + static_cast<int>(b)) * kBar, kDivision, 40 + (chords[b].root + 8) % 12,
                           velocity});
}

// Eight chords for eight bars, without drums. The harp's climb carries the motion under the flute.
Score drowned_gate() {
    Builder b("Drowned Gate", 92);
    const auto chords = progression("Am F C G Am F Em Am");
    arrange(b.track("Harp", kHarp, 90, 40), chords, 0, Figure::kArpUp, 3, 64);
    arrange(b.track("Strings", kSlowStrings, 80, 80), chords, 0, Figure::kPad, 3, 56);
    arrange(b.track("Bass", kContrabass, 96, 64), chords, 0, Figure::kBassRoot, 2, 70);
    auto& flute = b.track("Flute", kFlute, 100, 60);
    // The string pieces join without a space, so the '|' at the end of each row is what parts G4:4
    // from A4:4. Without it the token G4:4A4:4 would throw as a bad number.
    b.lead(flute, 0,
           "E5:4 A5:4 G5:2 E5:2 C5:4 | D5:6 C5:2 A4:8 | G4:4 C5:4 E5:4 G5:4 | D5:8 B4:4 G4:4 |"
           "A4:4 C5:4 E5:4 A5:4 | G5:4 F5:4 E5:2 D5:2 C5:4 | B4:6 C5:2 D5:4 E5:4 | A4:16",
           84);
    // Slows from 92 over the last two bars; the loop then returns to the opening tempo.
    b.tempo(6, 86);
    b.tempo(7, 78);
    return b.done(8);
}

// The first song with a drum kit: driving eighths in the bass against off-beat string chords.
Score emberfall_road() {
    Builder b("Emberfall Road", 126);
    const auto chords = progression("Em Em C D Em Em C B7");
    arrange(b.track("Bass", kFingerBass, 100, 64), chords, 0, Figure::kBassDrive, 2, 76);
    // Stabs use three chord tones, so the closing B7 sounds as a plain B major here.
    arrange(b.track("Strings", kStrings, 76, 84), chords, 0, Figure::kStabs, 3, 60);
    auto& brass = b.track("Brass", kBrass, 96, 52);
    b.lead(brass, 0,
           "E5:2 E5:2 G5:2 E5:2 B5:4 A5:2 G5:2 | F#5:4 E5:4 D5:4 B4:4 | C5:2 E5:2 G5:4 E5:2 C5:2 G4:4 |"
           "A4:2 D5:2 F#5:4 A5:8 | B5:4 G5:4 E5:4 G5:2 A5:2 | B5:6 A5:2 G5:4 F#5:4 | E5:4 G5:4 C6:4 B5:4 |"
           "B5:8 A5:4 F#5:4",
           86);
    auto& kit = b.drum_track(100);
    // Hits on steps 0, 6 and 8, that is ticks 0, 144 and 192 of each bar.
    drums(kit, kKick, "x.....x.x.......", 0, 8, 100);
    drums(kit, kSnare, "....x.......x...", 0, 8, 92);
    drums(kit, kClosedHat, "o.o.o.o.o.o.o.o.", 0, 8, 70);
    // One bar only, so the crash marks the start of the loop and not every bar.
    drums(kit, kCrash, "x...............", 0, 1, 90);
    b.tempo(4, 130);
    return b.done(8);
}

// The slowest opening tempo of the set. The G chord is major, which is why the bells play B4 and
// not Bb4 in the seventh bar.
Score hollow_bell() {
    Builder b("Hollow Bell", 70);
    const auto chords = progression("Cm Ab Eb Bb Cm Fm G Cm");
    arrange(b.track("Organ", kChurchOrgan, 70, 64), chords, 0, Figure::kPad, 3, 52);
    // The cello takes the place of a bass track: Cm at octave 2 gives keys 36, 43, 48, 43 on the
    // four beats.
    arrange(b.track("Cello", kCello, 92, 48), chords, 0, Figure::kBassWalk, 2, 64);
    auto& bells = b.track("Bells", kTubularBells, 96, 80);
    b.lead(bells, 0,
           "C5:8 G4:8 | Ab4:8 Eb5:8 | G5:6 F5:2 Eb5:8 | D5:8 Bb4:8 | C5:4 Eb5:4 G5:8 | Ab5:6 G5:2 F5:8 |"
           "D5:4 B4:4 G4:8 | C5:16",
           82);
    b.tempo(7, 62);
    return b.done(8);
}

// The glockenspiel joins for the second half, as the tempo drops a little.
Score glass_marsh() {
    Builder b("Glass Marsh", 96);
    const auto chords = progression("Dm G Dm G F C G Dm");
    arrange(b.track("Pad", kWarmPad, 72, 64), chords, 0, Figure::kPad, 3, 50);
    arrange(b.track("Bass", kFingerBass, 90, 60), chords, 0, Figure::kBassWalk, 2, 66);
    // The slice offset and the first bar must be the same number, or the part would play chords
    // from other bars.
    arrange(b.track("Glass", kGlockenspiel, 60, 96), std::vector<Chord>(chords.begin() + 4, chords.end()), 4,
            Figure::kArpWave, 5, 44);
    auto& celesta = b.track("Celesta", kCelesta, 100, 40);
    b.lead(celesta, 0,
           "A5:2 F5:2 D5:2 F5:2 A5:4 C6:4 | B5:4 G5:4 D5:8 | A5:2 F5:2 D5:2 F5:2 A5:4 D6:4 | C6:4 B5:4 G5:8 |"
           "A5:4 C6:4 F5:8 | G5:4 E5:4 C5:8 | D5:4 G5:4 B5:4 A5:4 | D5:16",
           80);
    b.tempo(4, 92);
    return b.done(8);
}

// The bass sits at octave 1, so the opening G is key 31, well under the trombone, which goes down
// to F#3 (54).
Score ironroot_mines() {
    Builder b("Ironroot Mines", 108);
    const auto chords = progression("Gm Gm Eb F Gm Gm Cm D");
    arrange(b.track("Marimba", kMarimba, 84, 80), chords, 0, Figure::kArpUp, 4, 60);
    arrange(b.track("Bass", kSynthBass, 92, 64), chords, 0, Figure::kBassDrive, 1, 72);
    auto& trombone = b.track("Trombone", kTrombone, 100, 48);
    b.lead(trombone, 0,
           "G3:4 Bb3:4 D4:4 C4:2 Bb3:2 | A3:4 G3:4 D3:8 | Eb4:4 D4:4 C4:4 Bb3:4 | C4:6 D4:2 F4:8 |"
           "G4:4 F4:2 D4:2 Bb3:4 G3:4 | A3:2 Bb3:2 C4:4 D4:8 | Eb4:4 D4:4 C4:4 G3:4 | F#3:8 A3:4 D4:4",
           90);
    // The taiko is a melodic program on an ordinary channel. drums() only supplies the rhythm
    // here, and key 48 is a pitch.
    auto& taiko = b.track("Taiko", kTaiko, 100, 64);
    drums(taiko, 48, "x.....x...x.....", 0, 8, 96);
    auto& kit = b.drum_track(90);
    drums(kit, kClosedHat, "..o...o...o...o.", 0, 8, 64);
    drums(kit, kSnare, "........x.......", 0, 8, 80);
    b.tempo(6, 104);
    return b.done(8);
}

// A march without a kick drum; the timpani mark the start of each bar instead.
Score stormwatch() {
    Builder b("Stormwatch", 120);
    const auto chords = progression("Dm C Bb A Dm F C Dm");
    arrange(b.track("Strings", kStrings, 84, 80), chords, 0, Figure::kArpWave, 3, 64);
    arrange(b.track("Bass", kContrabass, 96, 64), chords, 0, Figure::kBassRoot, 2, 74);
    auto& brass = b.track("Brass", kBrass, 100, 50);
    // Pairs such as D5:3 D5:1 are dotted rhythms filling one beat. C#5 in the fourth bar is the
    // third of the A major chord.
    b.lead(brass, 0,
           "D5:3 D5:1 D5:4 A5:8 | G5:3 F5:1 E5:4 C5:8 | D5:4 F5:4 Bb5:6 A5:2 | A5:8 C#5:4 E5:4 |"
           "F5:3 E5:1 D5:4 A4:4 D5:4 | C5:4 F5:4 A5:8 | G5:4 E5:4 C5:4 E5:4 | D5:16",
           90);
    timpani(b.track("Timpani", kTimpani, 96, 64), chords, 0, 84);
    auto& kit = b.drum_track(90);
    // The soft strokes between the accents come out at 80 * 3 / 5 = 48.
    drums(kit, kSnare, "x..ox..ox.oox..o", 0, 8, 80);
    drums(kit, kCrash, "x...............", 0, 1, 96);
    b.tempo(7, 108);
    return b.done(8);
}

// Neither drums nor a bass track: the cello holds whole chords at octave 2 as the floor of the
// harmony.
Score ashen_library() {
    Builder b("Ashen Library", 84);
    const auto chords = progression("Bm G D F# Bm Em F# Bm");
    arrange(b.track("Harpsichord", kHarpsichord, 80, 84), chords, 0, Figure::kArpWave, 3, 62);
    arrange(b.track("Cello", kCello, 84, 44), chords, 0, Figure::kPad, 2, 56);
    auto& oboe = b.track("Oboe", kOboe, 100, 64);
    // A#4 is the third of the F# major chord in bars 3 and 6; an A natural would clash with the
    // harpsichord.
    b.lead(oboe, 0,
           "F#5:4 D5:4 B4:4 C#5:4 | D5:6 E5:2 B4:8 | A4:4 D5:4 F#5:4 A5:4 | C#5:8 A#4:8 |"
           "B4:4 D5:4 F#5:4 B5:4 | G5:6 F#5:2 E5:8 | F#5:4 E5:4 C#5:4 A#4:4 | B4:16",
           84);
    b.tempo(7, 72);
    return b.done(8);
}

// The fastest song of the set, with bass, off-beat strings and a held choir layered under the
// brass.
Score bridge_of_oaths() {
    Builder b("Bridge of Oaths", 148);
    const auto chords = progression("Em C Am B Em C D B");
    arrange(b.track("Bass", kSynthBass, 100, 64), chords, 0, Figure::kBassDrive, 1, 80);
    arrange(b.track("Strings", kStrings, 84, 88), chords, 0, Figure::kStabs, 3, 70);
    arrange(b.track("Choir", kChoir, 70, 40), chords, 0, Figure::kPad, 4, 54);
    auto& brass = b.track("Brass", kBrass, 104, 56);
    b.lead(brass, 0,
           "E5:2 E5:2 E5:2 G5:2 F#5:4 E5:4 | G5:2 G5:2 G5:2 B5:2 A5:4 G5:4 | A5:4 C6:4 B5:4 A5:4 | F#5:8 D#5:8 |"
           "E5:2 G5:2 B5:4 E6:8 | D6:4 C6:4 B5:4 G5:4 | A5:4 F#5:4 D5:4 F#5:4 | B5:16",
           94);
    auto& kit = b.drum_track(104);
    drums(kit, kKick, "x..x..x.x..x..x.", 0, 8, 104);
    drums(kit, kSnare, "....x.......x..o", 0, 8, 96);
    drums(kit, kRide, "x.o.x.o.x.o.x.o.", 0, 8, 66);
    drums(kit, kCrash, "x...............", 0, 1, 100);
    // The second crash falls on bar 4, together with the step up to 152.
    drums(kit, kCrash, "x...............", 4, 1, 100);
    b.tempo(4, 152);
    return b.done(8);
}

// One four-bar progression played twice, with a different trumpet line over each half.
Score arena() {
    Builder b("Arena", 138);
    const auto chords = progression("Am G F E Am G F E");
    arrange(b.track("Bass", kAcousticBass, 100, 64), chords, 0, Figure::kBassDrive, 2, 78);
    arrange(b.track("Brass stabs", kBrass, 84, 90), chords, 0, Figure::kStabs, 3, 66);
    auto& trumpet = b.track("Trumpet", kTrumpet, 100, 50);
    b.lead(trumpet, 0,
           "A4:2 C5:2 E5:2 A5:2 G5:4 E5:4 | D5:2 G5:2 B5:4 G5:8 | C5:2 F5:2 A5:4 C6:4 A5:4 | G#5:8 B5:8 |"
           "A5:4 E5:4 C5:4 E5:4 | D5:4 G5:4 B5:8 | A5:4 F5:4 C5:4 A4:4 | E5:4 G#5:4 B5:8",
           92);
    auto& taiko = b.track("Taiko", kTaiko, 100, 64);
    drums(taiko, 48, "x.x...x.x.x...x.", 0, 8, 100);
    auto& kit = b.drum_track(96);
    drums(kit, kSnare, "....x.......x...", 0, 8, 90);
    drums(kit, kOpenHat, "..x...x...x...x.", 0, 8, 60);
    // Four loud tom hits on the last beat of bars 3 and 7 lead into the second half and back into
    // the loop.
    drums(kit, kLowTom, "............xxxx", 3, 1, 90);
    drums(kit, kLowTom, "............xxxx", 7, 1, 90);
    b.tempo(4, 142);
    return b.done(8);
}

// The menu theme: a slow harp and string opening, then the horn's oath melody, a flute
// answer and a choir for the last phrase, broadening into the loop. About 47 seconds.
Score menu_theme() {
    Builder b("Oath of the Storm", 72);
    // Sixteen chords in groups of 4, 8 and 4, matching done(16). The later parts enter at the
    // group starts, bars 4 and 12.
    const auto chords = progression("Dm Bb F C | Dm Bb F C Dm Bb Gm A | Bb C A Dm");
    arrange(b.track("Harp", kHarp, 92, 36), chords, 0, Figure::kArpUp, 3, 62);
    arrange(b.track("Strings", kSlowStrings, 84, 88), chords, 0, Figure::kPad, 3, 58);
    // Bass, horn and timpani wait until bar 4, leaving the opening to harp and strings.
    arrange(b.track("Bass", kContrabass, 96, 64), std::vector<Chord>(chords.begin() + 4, chords.end()), 4,
            Figure::kBassRoot, 2, 70);
    auto& horn = b.track("Horn", kFrenchHorn, 104, 60);
    // Twelve bars of text from bar 4, so the horn ends with the song.
    b.lead(horn, 4,
           "D5:4 A4:4 D5:2 E5:2 F5:4 | G5:6 F5:2 D5:8 | C5:4 F5:4 A5:6 G5:2 | G5:8 E5:4 C5:4 |"
           "D5:4 A4:4 D5:2 E5:2 F5:4 | G5:4 A5:4 Bb5:6 A5:2 | G5:4 F5:2 E5:2 D5:4 Bb4:4 | A4:6 C#5:2 E5:8 |"
           "D6:4 C6:2 Bb5:2 F5:8 | E5:4 G5:4 C6:4 Bb5:4 | A5:8 G5:2 F5:2 E5:4 | D5:16",
           88);
    auto& flute = b.track("Flute", kFlute, 80, 96);
    // The opening rest puts the first flute note in the middle of bar 8, at tick 3072 + 192 =
    // 3264.
    b.lead(flute, 8, "r:8 A5:4 D6:4 | F6:8 D6:8 | Bb5:8 G5:8 | A5:16", 66);
    arrange(b.track("Choir", kChoir, 76, 30), std::vector<Chord>(chords.begin() + 12, chords.end()), 12,
            Figure::kPad, 4, 52);
    timpani(b.track("Timpani", kTimpani, 96, 64), std::vector<Chord>(chords.begin() + 4, chords.end()), 4, 78);
    auto& kit = b.drum_track(80);
    drums(kit, kCrash, "x...............", 4, 1, 84);
    drums(kit, kCrash, "x...............", 12, 1, 90);
    // Played through: 16 beats at 72, 40 at 88, 4 at 80 and 4 at 66 take about 13.3 + 27.3 + 3.0 +
    // 3.6 = 47.2 seconds. A change to a mark or to the bar count changes that total.
    b.tempo(4, 88);
    b.tempo(14, 80);
    b.tempo(15, 66);
    return b.done(16);
}

// The shortest piece: four bars in D major, with only the last one slowed, about ten seconds in
// all.
Score oath_kept() {
    Builder b("Oath Kept", 100);
    const auto chords = progression("D G A D");
    arrange(b.track("Strings", kStrings, 90, 84), chords, 0, Figure::kArpWave, 3, 70);
    arrange(b.track("Bass", kContrabass, 96, 64), chords, 0, Figure::kBassRoot, 2, 76);
    auto& brass = b.track("Brass", kBrass, 104, 50);
    b.lead(brass, 0, "A4:2 D5:2 F#5:2 A5:2 D6:8 | B5:4 G5:4 D5:4 G5:4 | E5:4 A5:4 C#6:4 E6:4 | D6:16", 96);
    timpani(b.track("Timpani", kTimpani, 100, 64), chords, 0, 90);
    b.tempo(3, 84);
    return b.done(4);
}

}  // namespace

// The order agrees with the chunk numbers given at the top: menu_theme at index 9 is 1054 + 9 =
// 1063. Inserting or moving a song would shift those after it.
std::vector<Score> demo_songs() {
    return {drowned_gate(),    emberfall_road(), hollow_bell(), glass_marsh(), ironroot_mines(), stormwatch(),
            ashen_library(),   bridge_of_oaths(), arena(),      menu_theme(),  oath_kept()};
}

}  // namespace stormrend_oathfall_pc::demo
