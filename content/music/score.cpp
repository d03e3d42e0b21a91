/*
 * Turns short text notation into timed notes. A melody is split into tokens whose lengths push a
 * running tick forward, chord symbols become a root and intervals that arrange() spreads over one
 * bar each, and a drum line is read as sixteen steps. Times are absolute ticks from the start of
 * the song, 384 to a bar. arrange() and drums() append to the track they are given, so several
 * calls can build up one part. Text that cannot be parsed throws std::invalid_argument.
 */
#include "music/score.hpp"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace stormrend_oathfall_pc::demo {

namespace {

// Semitones above C. Only capitals are accepted, which leaves lowercase 'b' free to mean a flat.
int note_class(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: throw std::invalid_argument(std::string("not a note letter: ") + letter);
    }
}

// The whole text must be one number: empty text, trailing characters or an out-of-range value
// throws.
int parse_int(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) throw std::invalid_argument("bad number: " + std::string(text));
    return v;
}

// Splits at `sep`; bar lines '|' separate tokens as well.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    const char seps[] = {sep, '|', '\0'};
    while (start <= text.size()) {
        const auto at = text.find_first_of(std::string_view(seps, sep == '|' ? 1 : 2), start);
        const auto part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // Dropping empty parts lets " | " and doubled spaces pass without producing tokens.
        if (!part.empty()) out.push_back(part);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace

int pitch(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("empty pitch");
    int cls = note_class(name[0]);
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') ++cls, ++i;
    else if (i < name.size() && name[i] == 'b') --cls, ++i;
    const int octave = parse_int(name.substr(i));
    // cls may lie outside 0 to 11 here and still be right: Cb4 gives 5 * 12 - 1 = 59, the B below
    // middle C.
    return (octave + 1) * 12 + cls;
}

std::vector<ScoreNote> melody(std::string_view text, int& tick, int velocity) {
    std::vector<ScoreNote> out;
    for (auto token : split(text, ' ')) {
        const auto colon = token.find(':');
        if (colon == std::string_view::npos) throw std::invalid_argument("note without length: " + std::string(token));
        const int length = parse_int(token.substr(colon + 1)) * kSixteenth;
        const auto head = token.substr(0, colon);
        // A rest adds no note but still moves the tick below. D5+F5:8 adds two notes at one tick,
        // each 8 * 24 - 6 = 186 long.
        if (head != "r")
            for (auto p : split(head, '+'))
                // Slightly detached so repeated notes speak; accents on the strong beats.
                out.push_back({tick, length - kSixteenth / 4, pitch(p),
                               velocity + ((tick % kBar) == 0 ? 10 : (tick % (kBar / 2)) == 0 ? 5 : 0)});
        // Advances by the full written length, so the 6-tick gaps do not add up. Bar lines carry
        // no time: the lengths in a bar must sum to 16 to stay aligned.
        tick += length;
    }
    return out;
}

Chord chord(std::string_view symbol) {
    if (symbol.empty()) throw std::invalid_argument("empty chord");
    Chord c;
    c.root = note_class(symbol[0]);
    std::size_t i = 1;
    if (i < symbol.size() && symbol[i] == '#') ++c.root, ++i;
    else if (i < symbol.size() && symbol[i] == 'b') --c.root, ++i;
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    c.root = (c.root + 12) % 12;
    const auto quality = symbol.substr(i);
    if (quality.empty()) c.intervals = {0, 4, 7};
    else if (quality == "m") c.intervals = {0, 3, 7};
    else if (quality == "7") c.intervals = {0, 4, 7, 10};
    else if (quality == "m7") c.intervals = {0, 3, 7, 10};
    else if (quality == "maj7") c.intervals = {0, 4, 7, 11};
    else if (quality == "sus4") c.intervals = {0, 5, 7};
    else if (quality == "sus2") c.intervals = {0, 2, 7};
    else if (quality == "dim") c.intervals = {0, 3, 6};
    else if (quality == "5") c.intervals = {0, 7};
    else throw std::invalid_argument("unknown chord quality: " + std::string(symbol));
    return c;
}

std::vector<Chord> progression(std::string_view bars) {
    std::vector<Chord> out;
    // Bar lines only separate here too, so each symbol takes one bar wherever the '|' stands.
    for (auto s : split(bars, ' ')) out.push_back(chord(s));
    return out;
}

void arrange(ScoreTrack& track, const std::vector<Chord>& chords, int first_bar, Figure figure, int octave,
             int velocity) {
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const Chord& c = chords[b];
        const int bar = (first_bar + static_cast<int>(b)) * kBar;
        const int root = (octave + 1) * 12 + c.root;
        // Indexes past the chord's last tone continue an octave higher: for Am at octave 3 (root
        // 57), tone(3) is 69 and tone(4) is 72.
        auto tone = [&](std::size_t i) {
            const std::size_t n = c.intervals.size();
            return root + c.intervals[i % n] + 12 * static_cast<int>(i / n);
        };
        auto add = [&](int at, int len, int key, int vel) { track.notes.push_back({bar + at, len, key, vel}); };
        switch (figure) {
            case Figure::kPad:
                // At most three tones, so a seventh is left out; a "5" chord has only two.
                // Stopping 4 ticks early lets a key shared with the next bar sound again.
                for (std::size_t i = 0; i < c.intervals.size() && i < 3; ++i) add(0, kBar - 4, tone(i), velocity);
                break;
            case Figure::kBassRoot:
                add(0, kBar / 2 - 8, root, velocity + 8);
                add(kBar / 2, kBar / 2 - 8, root, velocity);
                break;
            case Figure::kBassDrive:
                for (int s = 0; s < 8; ++s) add(s * kBar / 8, kBar / 8 - 6, root, velocity + (s % 2 == 0 ? 8 : 0));
                break;
            case Figure::kBassWalk: {
                // The fifth is a fixed 7 semitones, whatever the chord quality.
                const int steps[4] = {root, root + 7, root + 12, root + 7};
                for (int s = 0; s < 4; ++s) add(s * kDivision, kDivision - 8, steps[s], velocity + (s == 0 ? 8 : 0));
                break;
            }
            case Figure::kArpUp:
                // Two climbs of eight tones per bar. Each note lasts two sixteenths and so
                // overlaps the next, and each beat fades by 4 per step.
                for (int s = 0; s < 16; ++s)
                    add(s * kSixteenth, kSixteenth * 2, tone(static_cast<std::size_t>(s % 8)), velocity - (s % 4) * 4);
                break;
            case Figure::kArpWave: {
                const std::size_t order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
                for (int s = 0; s < 8; ++s)
                    add(s * kDivision / 2, kDivision / 2 + 12, tone(order[s]), velocity - (s % 2) * 6);
                break;
            }
            case Figure::kStabs:
                // Plays on the second eighth of each beat, an octave above the given one. For a
                // two-note chord, tone(2) is the root an octave up.
                for (int s = 0; s < 4; ++s)
                    for (std::size_t i = 0; i < 3; ++i)
                        add(s * kDivision + kDivision / 2, kDivision / 4, tone(i) + 12, velocity);
                break;
        }
    }
}

void drums(ScoreTrack& track, int key, std::string_view steps, int first_bar, int bars, int velocity) {
    if (steps.size() != 16) throw std::invalid_argument("drum lines have 16 steps");
    for (int b = 0; b < bars; ++b)
        for (int s = 0; s < 16; ++s) {
            const char c = steps[static_cast<std::size_t>(s)];
            if (c == '.') continue;
            // Any character other than 'x' and '.' plays soft, at three fifths in whole numbers:
            // 70 becomes 42.
            track.notes.push_back({(first_bar + b) * kBar + s * kSixteenth, kSixteenth, key,
                                   c == 'x' ? velocity : velocity * 3 / 5});
        }
}

}  // namespace stormrend_oathfall_pc::demo
