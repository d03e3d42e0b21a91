/*
 * Turns a played session into text, reads that text back and plays it again while checking that it
 * goes the same way. RecordingWriter hears of each event, folds equal ticks into runs and adds a
 * check line at fixed tick counts. Reader takes such a text line by line, in the order the writer
 * gives, and stops at the first line that does not fit. Replayer feeds the parsed items to a
 * session, hands it the recorded seeds, and compares session_check with each check line and
 * level_digest with the end line. Writer and Reader spell out the same grammar separately, so a
 * change to a line's form must be made in both.
 */
#include "shell/recording.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "assets/digest.hpp"
#include "assets/files.hpp"
#include "shell/key_bindings.hpp"
#include "world/level_fields.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Read in both directions, by code when writing and by word when parsing, so codes and words must
// each stay unique.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 7> kMenuKeyWords = {{
    {"up", menu_key::kUp},
    {"down", menu_key::kDown},
    {"left", menu_key::kLeft},
    {"right", menu_key::kRight},
    {"select", menu_key::kSelect},
    {"exit", menu_key::kExit},
    {"attack", menu_key::kAttack},
}};

// Decimal digits only (no sign, no space), at most `limit`.
std::optional<std::uint64_t> number(std::string_view text, std::uint64_t limit) {
    // 20 digits are enough for the largest 64-bit value, 18446744073709551615; from_chars reports
    // a 20-digit number above that as out of range.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must have reached the end of the text, or "12x" would pass as 12.
    if (ec != std::errc() || end != text.data() + text.size() || value > limit) return std::nullopt;
    return value;
}

// The whole text must be a 32-bit decimal number with an optional minus sign; a plus sign is
// refused by from_chars. The longest one, "-2147483648", has 11 characters.
std::optional<std::int32_t> signed_number(std::string_view text) {
    std::int32_t value = 0;
    if (text.empty() || text.size() > 11) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at every single space, so the result holds at least one word and w[0] can be read without
// a check. Two spaces in a row give an empty word between them, which makes the word counts or the
// field checks of the callers fail. The views point into `line`.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // `<=` lets a trailing space count: for "key " the last start is 4, the line's size, and an
    // empty second word is added.
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        out.push_back(line.substr(start, space == std::string_view::npos ? line.npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return out;
}

// A check's text: "name=value" fields, one space apart, no empty names or values.
bool check_text_ok(std::string_view text) {
    if (text.empty()) return false;
    for (const auto field : words(text)) {
        // The first "=" ends the name, so a value may itself hold one: "a=b=c" is the name "a"
        // with the value "b=c".
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == field.size()) return false;
    }
    return true;
}

// Parses one text in a single pass. Lines and words are views into that text, which must outlive
// the Reader; the header's strings and the checks' texts are copied into the Recording. The first
// error ends the pass, and error_ then holds its line and message.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Reads the header and then item lines until the end line, the one place that returns a
    // Recording. A text that runs out before it is an error, so a recording cut off between two
    // lines is still noticed.
    std::expected<Recording, RecordingError> read() {
        Recording rec;
        if (!header(rec.header)) return std::unexpected(error_);
        // The sum of all tick and rewind counts so far; each check line and the end line must name
        // exactly this number.
        std::uint64_t ticks = 0;
        bool after_event = false;  // a seed line may follow
        for (;;) {
            const auto line = next();
            if (!line) {
                // next() gives nothing both for a refused line and for the end of the text; only a
                // refused line leaves a message.
                if (!error_.message.empty()) return std::unexpected(error_);
                return fail_at(line_ + 1, "the recording ends without its end line (cut short?)");
            }
            const auto w = words(*line);
            const std::string_view kind = w[0];
            RecordingItem item;
            if (kind == "tick") {
                if (w.size() != 5) return fail("a tick line is \"tick COUNT DIRECTION DOWN KEY\"");
                const auto count = number(w[1], kRecordingMaxTicks);
                if (!count || *count == 0) return fail("the tick count must be 1 to " + std::to_string(kRecordingMaxTicks));
                // Both numbers are at most kRecordingMaxTicks (2160000) here, so the sum cannot
                // overflow.
                if (ticks + *count > kRecordingMaxTicks)
                    return fail("more than " + std::to_string(kRecordingMaxTicks) + " ticks (a day of play)");
                const auto dir = signed_number(w[2]);
                if (!dir || *dir < -1 || *dir > 1) return fail("the direction must be -1, 0 or 1");
                if (w[3] != "0" && w[3] != "1") return fail("down must be 0 or 1");
                const auto key = level_key_from_name(w[4]);
                if (!key) return fail("unknown level key \"" + std::string(w[4]) + "\"");
                ticks += *count;
                item = TickRun{*count, {*dir, w[3] == "1", *key}, false};
                after_event = true;
            } else if (kind == "rewind") {
                if (w.size() != 2) return fail("a rewind line is \"rewind COUNT\"");
                const auto count = number(w[1], kRecordingMaxTicks);
                if (!count || *count == 0) return fail("the tick count must be 1 to " + std::to_string(kRecordingMaxTicks));
                if (ticks + *count > kRecordingMaxTicks)
                    return fail("more than " + std::to_string(kRecordingMaxTicks) + " ticks (a day of play)");
                ticks += *count;
                // A rewind line carries no input, so the run gets the default one.
                item = TickRun{*count, {}, true};
                after_event = true;
            } else if (kind == "quick-load") {
                // Reading the save's lines moves line_ on, so the line of the "quick-load" itself
                // is kept for messages and for item_lines.
                const std::size_t at = line_;
                // The limit bounds the loop below before a line of the save is read.
                const auto count = w.size() == 2 ? number(w[1], kQuickSaveMaxInputs + 16) : std::nullopt;
                if (!count || *count == 0) return fail("a quick load line is \"quick-load LINES\"");
                std::string save_text;
                for (std::uint64_t i = 0; i < *count; ++i) {
                    const auto part = next();
                    if (!part) {
                        if (!error_.message.empty()) return std::unexpected(error_);
                        return fail_at(line_ + 1, "the quick save of line " + std::to_string(at) + " ends early (cut short?)");
                    }
                    if (!part->starts_with("| ")) return fail("a line of a quick save starts with \"| \"");
                    // The "| " is cut off and a plain line break put back, so a file with "\r\n"
                    // breaks yields the same save text as one with "\n".
                    save_text.append(part->substr(2)).push_back('\n');
                }
                // The save is parsed only to refuse a damaged one while the line number is known;
                // the event carries the text itself.
                if (auto save = parse_quick_save(save_text); !save)
                    return fail_at(at, "the quick save is damaged: " + save.error().detail);
                item = QuickLoadEvent{std::move(save_text)};
                rec.items.push_back(std::move(item));
                rec.item_lines.push_back(at);
                after_event = true;
                continue;
            } else if (kind == "key") {
                if (w.size() != 2) return fail("a key line is \"key NAME\"");
                const auto key = menu_key_from_word(w[1]);
                if (!key) return fail("unknown menu key \"" + std::string(w[1]) + "\"");
                item = MenuKeyEvent{*key};
                after_event = true;
            } else if (kind == "focus-lost" || kind == "music") {
                if (w.size() != 1) return fail("\"" + std::string(kind) + "\" takes nothing after it");
                if (kind == "music") {
                    item = MusicToggleEvent{};
                } else {
                    item = FocusLostEvent{};
                }
                after_event = true;
            } else if (kind == "seed") {
                if (w.size() != 2) return fail("a seed line is \"seed NUMBER\"");
                // Events set after_event and a check clears it. A seed line leaves it as it is, so
                // one event may be followed by several seeds.
                if (!after_event) return fail("a seed line must follow the event that started its level");
                const auto seed = number(w[1], 0xFFFFFFFFull);
                if (!seed) return fail("the seed must be a number from 0 to 4294967295");
                item = SeedLine{static_cast<std::uint32_t>(*seed)};
            } else if (kind == "check") {
                if (w.size() < 3) return fail("a check line is \"check TICK FIELDS\"");
                const auto tick = number(w[1], kRecordingMaxTicks);
                // After "tick 20 ..." and "tick 5 ..." only "check 25 ..." fits. A lost or doubled
                // tick line is thus found while parsing, before a replay starts.
                if (!tick || *tick != ticks)
                    return fail("the check is for tick " + std::string(w[1]) + " but " + std::to_string(ticks) +
                                " ticks came before it");
                // The fields are cut from the line as one piece, since words() has split them: for
                // "check 25 state=..." they start at 5 + 2 + 2 = 9. The three words asked for
                // above keep this offset inside the line.
                const std::string_view text = line->substr(w[0].size() + w[1].size() + 2);
                if (!check_text_ok(text)) return fail("the check's fields must be \"name=value\"");
                item = CheckLine{*tick, std::string(text)};
                after_event = false;
            } else if (kind == "end") {
                if (w.size() != 4 || w[2] != "level") return fail("the end line is \"end TICKS level DIGEST\"");
                const auto total = number(w[1], kRecordingMaxTicks);
                if (!total || *total != ticks)
                    return fail("the end says " + std::string(w[1]) + " ticks but " + std::to_string(ticks) +
                                " came before it");
                rec.end.ticks = ticks;
                if (w[3] != "none") {
                    rec.end.level = parse_digest_hex(w[3]);
                    if (!rec.end.level) return fail("the level digest must be 16 hex digits or \"none\"");
                }
                // A line break after the end line is fine, as next() then finds no more text. A
                // further line that next() refuses also gives nothing here, so the message is
                // looked at as well.
                if (next()) return fail("nothing may follow the end line");
                if (!error_.message.empty()) return std::unexpected(error_);
                return rec;
            } else {
                return fail("unknown line \"" + std::string(kind) + "\"");
            }
            rec.items.push_back(std::move(item));
            rec.item_lines.push_back(line_);
        }
    }

private:
    // Reads the header lines in the fixed order recording_header_text writes them. On false,
    // error_ is set and `h` may be partly filled.
    bool header(RecordingHeader& h) {
        auto line = next();
        if (!line || *line != kRecordingMagic) {
            // An error already set by next() is kept, being the more exact one. An empty text
            // leaves line_ at 0, so the line shown is raised to 1.
            if (error_.message.empty()) set_error(std::max<std::size_t>(line_, 1), "not a recording (the first line must be \"" + std::string(kRecordingMagic) + "\")");
            return false;
        }
        auto w = expect("format", 2);
        if (!w) return false;
        const auto format = number((*w)[1], 0xFFFFFFFFull);
        if (!format) return set_error(line_, "the format must be a number");
        // The format is compared before the rest of the header is read, so a file of another
        // format is named as such and not reported as a damaged line.
        if (*format != kRecordingFormat)
            return set_error(line_, "format " + std::string((*w)[1]) + " is not one this program reads (it reads format " +
                                        std::to_string(kRecordingFormat) + ")");
        if (!(w = expect("version", 2))) return false;
        h.version = std::string((*w)[1]);
        if (!(w = expect("packs", 4))) return false;
        const auto packs = parse_digest_hex((*w)[1]);
        if (!packs || (*w)[2] != "hd" || ((*w)[3] != "0" && (*w)[3] != "1"))
            return set_error(line_, "the packs line is \"packs DIGEST hd 0|1\" with a 16-digit hex digest");
        h.packs = *packs;
        h.hd = (*w)[3] == "1";
        if (!(w = expect("view", 5))) return false;
        const auto scale = number((*w)[2], 64);
        if ((*w)[1] != "scale" || !scale || *scale == 0 || (*w)[3] != "filter" || !filter_from_name((*w)[4]))
            return set_error(line_, "the view line is \"view scale 1..64 filter auto|nearest|bilinear\"");
        h.scale = static_cast<std::uint32_t>(*scale);
        h.filter = std::string((*w)[4]);
        // One word for "save" and one for each value: a record with fewer or more values than
        // SaveData holds is refused, not padded or cut.
        if (!(w = expect("save", 1 + h.save.values.size()))) return false;
        for (std::size_t i = 0; i < h.save.values.size(); ++i) {
            const auto v = signed_number((*w)[i + 1]);
            if (!v) return set_error(line_, "the save line holds " + std::to_string(h.save.values.size()) + " whole numbers");
            h.save.values[i] = *v;
        }
        if (!(w = expect("sound", 2))) return false;
        const auto sound = number((*w)[1], kSoundNotAsked);
        if (!sound) return set_error(line_, "the sound setting must be 0, 1 or 2");
        h.sound = static_cast<std::uint8_t>(*sound);
        return true;
    }

    // The next header line, which must be `kind` with `count` words.
    std::optional<std::vector<std::string_view>> expect(std::string_view kind, std::size_t count) {
        // Also splits the line, so callers may index the words up to `count` - 1 unchecked. On
        // nothing, error_ is set, either here or by next().
        const auto line = next();
        if (!line) {
            if (error_.message.empty()) set_error(line_ + 1, "the header ends before its \"" + std::string(kind) + "\" line (cut short?)");
            return std::nullopt;
        }
        auto w = words(*line);
        if (w[0] != kind) {
            set_error(line_, "expected the \"" + std::string(kind) + "\" line, found \"" + std::string(w[0]) + "\"");
            return std::nullopt;
        }
        if (w.size() != count) {
            set_error(line_, "the \"" + std::string(kind) + "\" line must hold " + std::to_string(count - 1) + " fields");
            return std::nullopt;
        }
        return w;
    }

    // The next line without its line break ("\r\n" or "\n"); nothing at the end of the text or
    // for a line that is too long or holds other bytes than printable ASCII (the error is set).
    std::optional<std::string_view> next() {
        // A final line break leaves pos_ at the end, so it does not count as an empty last line.
        // line_ stays as it is here, which is why callers report a missing line as line_ + 1.
        if (pos_ >= text_.size()) return std::nullopt;
        ++line_;
        const std::size_t nl = text_.find('\n', pos_);
        std::string_view line = text_.substr(pos_, nl == std::string_view::npos ? text_.npos : nl - pos_);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        // Only one "\r" is taken off; another one fails the test for printable text below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kRecordingMaxLine) {
            set_error(line_, "the line is longer than " + std::to_string(kRecordingMaxLine) + " bytes");
            return std::nullopt;
        }
        if (line.empty()) {
            set_error(line_, "an empty line");
            return std::nullopt;
        }
        // Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
        // unsigned (they are not below 0x7F). Tabs fail too.
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
            set_error(line_, "the line holds a byte that is not printable text");
            return std::nullopt;
        }
        return line;
    }

    // Returns false so that header() can set an error and return in one statement. The message
    // must not be empty, because an empty one means that the text simply ended.
    bool set_error(std::size_t line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }
    std::unexpected<RecordingError> fail(std::string message) { return fail_at(line_, std::move(message)); }
    std::unexpected<RecordingError> fail_at(std::size_t line, std::string message) {
        set_error(line, std::move(message));
        return std::unexpected(error_);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // The 1-based number of the line next() took last; 0 before the first.
    std::size_t line_ = 0;
    RecordingError error_;
};

// Text is added as it is and numbers go through std::to_string. The space comes before each field
// but the first, so the line has none at its end, which check_text_ok would refuse.
void append_field(std::string& out, std::string_view name, const auto& value) {
    if (!out.empty()) out += ' ';
    out += name;
    out += '=';
    if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
        out += value;
    } else {
        out += std::to_string(value);
    }
}

}  // namespace

std::string RecordingError::display() const { return "recording line " + std::to_string(line) + ": " + message; }

std::expected<Recording, RecordingError> parse_recording(std::string_view text) { return Reader(text).read(); }

std::string_view menu_key_word(std::uint8_t key) {
    for (const auto& [word, code] : kMenuKeyWords) {
        if (code == key) return word;
    }
    return "?";
}

// The words must match exactly, including case; nothing is returned for an unknown one, which the
// parser reports as an error.
std::optional<std::uint8_t> menu_key_from_word(std::string_view word) {
    for (const auto& [name, code] : kMenuKeyWords) {
        if (name == word) return code;
    }
    return std::nullopt;
}

// A replay compares this text as a whole with the recorded one, so adding, renaming or reordering
// a field makes existing recordings diverge at their first check. Values must not be empty or hold
// a space, or parse_recording refuses the line.
std::string session_check(const Game& game) {
    std::string out;
    append_field(out, "state", state_name(game.state));
    append_field(out, "pause", game.pause_menu_open() ? 1 : 0);
    append_field(out, "sound", unsigned{game.sound_setting});
    append_field(out, "progress", game.progress);
    // Without a running level the line ends in "level=none" and has fewer fields than one from
    // play; check_difference copes with the two lengths.
    if (!game.gameplay) {
        append_field(out, "level", "none");
        return out;
    }
    const LevelState& level = game.gameplay->view();
    // The health of all enemies is summed into one 64-bit number, which keeps the line short
    // whatever their count.
    std::int64_t enemy_health = 0;
    for (const auto& enemy : level.enemies) enemy_health += enemy.health;
    append_field(out, "level", level.level_id);
    append_field(out, "x", level.player.x);
    append_field(out, "y", level.player.y);
    append_field(out, "action", level.player.state);
    append_field(out, "health", level.player.health);
    append_field(out, "magic", level.magic);
    append_field(out, "enemies", level.enemies.size());
    append_field(out, "enemy_health", enemy_health);
    append_field(out, "kills", level.kills);
    append_field(out, "orbs", level.orb_count);
    return out;
}

// Compares field by field in position, not by name, which works because session_check has a fixed
// order.
std::string check_difference(std::string_view replayed, std::string_view recorded) {
    const auto ours = words(replayed), theirs = words(recorded);
    std::string out;
    const auto add = [&](std::string_view text) {
        if (!out.empty()) out += ", ";
        out += text;
    };
    const std::size_t common = std::min(ours.size(), theirs.size());
    constexpr std::size_t kNamed = 4;  // enough to see what went another way
    std::size_t named = 0;
    for (std::size_t i = 0; i < common && named < kNamed; ++i) {
        if (ours[i] == theirs[i]) continue;
        // For "x=118" the "=" is at 1, so the value starts at 2 and is "118". Without an "=", npos
        // + 1 wraps to 0 and the whole word is shown.
        const std::string_view value = theirs[i].substr(std::min(theirs[i].find('=') + 1, theirs[i].size()));
        add(std::string(ours[i]) + " (recorded " + std::string(value) + ")");
        ++named;
    }
    // Lines of different length agree in number of fields only up to `common`, so the first field
    // after that is named, if fewer than kNamed differences were. "level=none" against "level=3
    // x=5" gives "level=none (recorded 3), fewer fields than recorded: x=5 is missing".
    if (named < kNamed && ours.size() != theirs.size()) {
        add(ours.size() > theirs.size() ? "more fields than recorded: " + std::string(ours[common])
                                        : "fewer fields than recorded: " + std::string(theirs[common]) + " is missing");
    }
    return out;
}

// The counterpart of Reader::header. The version and the filter's name must hold no space, since
// the reader counts the words of their lines. The text ends in a line break, so items can follow
// directly.
std::string recording_header_text(const RecordingHeader& header) {
    std::string out(kRecordingMagic);
    out += "\nformat " + std::to_string(kRecordingFormat);
    out += "\nversion " + header.version;
    out += "\npacks " + digest_hex(header.packs) + " hd " + (header.hd ? "1" : "0");
    out += "\nview scale " + std::to_string(header.scale) + " filter " + header.filter;
    out += "\nsave";
    for (const auto v : header.save.values) out += " " + std::to_string(v);
    out += "\nsound " + std::to_string(unsigned{header.sound}) + "\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writer

RecordingWriter::RecordingWriter(std::ostream& out, const RecordingHeader& header) : out_(out) {
    out_ << recording_header_text(header);
    out_.flush();
}

// Gives the held run as a line, or nothing when none is held, and leaves the run in place so that
// closing_text can use it too. A rewind drops the input, as its line has no room for one.
std::string RecordingWriter::run_line() const {
    if (run_.count == 0) return {};
    if (run_.rewind) return "rewind " + std::to_string(run_.count) + '\n';
    return "tick " + std::to_string(run_.count) + ' ' + std::to_string(run_.input.dir) + ' ' +
           (run_.input.down ? "1 " : "0 ") + std::string(level_key_name(run_.input.key)) + '\n';
}

void RecordingWriter::write_run() {
    out_ << run_line();
    // A count of 0 means that no run is held, so a second call writes nothing.
    run_.count = 0;
}

// Writes in the order the reader asks for: the ticks before the event, the event, the seeds of
// levels it started, then a check if one is due.
void RecordingWriter::after_event(const SessionEvent& event, const EventOutcome& outcome, const Game& game) {
    if (finished_) return;
    if (const auto* tick = std::get_if<TickEvent>(&event)) {
        // A tick out of play gives no level anything.
        const LevelInput input = outcome.stepped ? tick->input : LevelInput{};
        // A tick that differs from the held run closes it: 30 ticks without input and then one to
        // the left become "tick 30 0 0 none" and a new run starting with "tick 1 -1 0 none".
        if (run_.count > 0 && (run_.input != input || run_.rewind != outcome.rewinding)) write_run();
        run_.input = input;
        run_.rewind = outcome.rewinding;
        ++run_.count;
        ++ticks_;
        // The seeds are written further down and must come right after the tick that started the
        // level, so the run cannot be held back any longer.
        if (!outcome.seeds.empty()) write_run();
    } else {
        // The ticks played before this event must stand before it in the file, or a replay would
        // apply it too early.
        write_run();
        if (const auto* key = std::get_if<MenuKeyEvent>(&event)) {
            out_ << "key " << menu_key_word(key->key) << '\n';
        } else if (std::holds_alternative<FocusLostEvent>(event)) {
            out_ << "focus-lost\n";
        } else if (std::holds_alternative<MusicToggleEvent>(event)) {
            out_ << "music\n";
        } else if (const auto* load = std::get_if<QuickLoadEvent>(&event)) {
            // A text that is no quick save changed nothing but the notice shown: it is left out.
            // A quick save is written as this program writes it (its lines and checksum).
            const auto save = parse_quick_save(load->text);
            const std::string text = save ? quick_save_text(*save) : std::string();
            // The reader takes exactly this many "| " lines, so the count of line breaks must
            // equal the turns of the loop below, as it does for a text ending in a line break.
            if (save) out_ << "quick-load " << std::count(text.begin(), text.end(), '\n') << '\n';
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = std::min(text.find('\n', at), text.size());
                out_ << "| " << std::string_view(text).substr(at, end - at) << '\n';
                at = end + 1;
            }
        }
    }
    for (const auto seed : outcome.seeds) out_ << "seed " << seed << '\n';
    // Only a tick can bring a check; otherwise a key pressed while ticks_ stands at 25 would write
    // a second one for the same tick.
    if (std::holds_alternative<TickEvent>(event) && ticks_ % kCheckTicks == 0) {
        // The check names ticks_, so the held ticks must be in the file first. This also splits
        // long runs: 60 equal ticks from the start are written as 25, 25 and 10.
        write_run();
        out_ << "check " << ticks_ << ' ' << session_check(game) << '\n';
        checked_last_ = true;
        flush();
    } else {
        checked_last_ = false;
    }
}

void RecordingWriter::finish(const Game& game) {
    if (finished_) return;
    finished_ = true;
    // closing_text still needs the held run, so the count is cleared only afterwards.
    out_ << closing_text(game);
    run_.count = 0;
    flush();
}

// Changes nothing in the writer, so it can be called in the middle of a session that then goes on.
// Put after what has been written so far, it makes a complete recording. The run comes first
// because the check and the end line count its ticks.
std::string RecordingWriter::closing_text(const Game& game) const {
    std::string text = run_line();
    // Events after the last check may have changed what the session shows.
    if (!checked_last_) text += "check " + std::to_string(ticks_) + ' ' + session_check(game) + '\n';
    return text + "end " + std::to_string(ticks_) + " level " +
           (game.gameplay ? digest_hex(level_digest(game.gameplay->view())) : std::string("none")) + '\n';
}

void RecordingWriter::flush() { out_.flush(); }

// ---------------------------------------------------------------------------------------------
// Replay

void start_from_header(Game& game, const RecordingHeader& header) {
    // Only the save record and the sound setting reach the game; the header's packs are compared
    // by other_packs.
    game.adopt_records(header.save, header.sound);
}

std::expected<Recording, std::string> read_recording_file(const std::filesystem::path& file) {
    const auto bytes = read_regular_file(file, kRecordingMaxBytes);
    if (!bytes) return std::unexpected("replay: " + file.string() + ": " + bytes.error().display());
    auto recording = parse_recording(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!recording) return std::unexpected(file.string() + ": " + recording.error().display());
    // The function returns another expected type than parse_recording does, so without the move
    // all items would be copied.
    return std::move(*recording);
}

std::optional<std::string> other_packs(const RecordingHeader& header, std::uint64_t packs, bool hd) {
    if (packs == header.packs && hd == header.hd) return std::nullopt;
    const auto shown = [](std::uint64_t digest, bool with_hd) {
        return digest_hex(digest) + (with_hd ? " with HD art" : "");
    };
    return "recorded with other packs: " + shown(header.packs, header.hd) + " (these are " + shown(packs, hd) + ")";
}

// Gathers all seeds in file order before playing, because the session needs a level's seed while
// it handles the event, and the seed line stands after that event. The session and the recording
// are held by reference and must outlive the Replayer.
Replayer::Replayer(Session& session, const Recording& recording) : session_(session), recording_(recording) {
    for (const auto& item : recording.items) {
        if (const auto* seed = std::get_if<SeedLine>(&item)) seeds_.push_back(seed->seed);
    }
}

void Replayer::apply(const SessionEvent& event) {
    // The recorded seeds not used up yet; the session is offered all of them, and the outcome
    // tells how many levels started.
    const std::span<const std::uint32_t> left = std::span(seeds_).subspan(seed_cursor_);
    const EventOutcome outcome = session_.replay(event, left);
    // The listener is told before the seeds are compared, so it also hears of the event that makes
    // the replay diverge.
    if (listener_) listener_->after_event(event, outcome, session_.game());
    // More levels started than seeds were left. Returning before the cursor moves keeps it within
    // seeds_, as the subspan above requires.
    if (outcome.seeds.size() > left.size()) {
        diverge(result_.ticks, "a level started that the recording does not hold");
        return;
    }
    seed_cursor_ += outcome.seeds.size();
}

void Replayer::diverge(std::uint64_t tick, std::string what) {
    // The first divergence stands; later calls change nothing.
    if (done_) return;
    result_.diverged_at = tick;
    result_.difference = std::move(what);
    done_ = true;
}

// Runs when the items are used up and looks for what the checks cannot show: seeds left over, and
// the digest of the level still running. The tick total needs no test here, as the parser has
// matched it with the end line.
void Replayer::finish() {
    if (done_) return;
    const Game& game = session_.game();
    if (seed_cursor_ != seeds_.size()) {
        diverge(result_.ticks, "the recording started " + std::to_string(seeds_.size()) + " levels, the replay " +
                                   std::to_string(seed_cursor_));
        return;
    }
    const std::optional<std::uint64_t> level =
        game.gameplay ? std::optional(level_digest(game.gameplay->view())) : std::nullopt;
    // Two absent levels are equal; a level on one side only is a difference.
    if (level != recording_.end.level) {
        diverge(result_.ticks, "the level's state at the end (digest " +
                                   (level ? digest_hex(*level) : std::string("none")) + ", recorded " +
                                   (recording_.end.level ? digest_hex(*recording_.end.level) : std::string("none")) +
                                   ")");
        return;
    }
    done_ = true;
}

// Applies items until one tick has been played. For "tick 2", "key select", "tick 1" the first two
// calls play the run, the third applies the key and plays the last tick, and the fourth runs
// finish() and returns false.
bool Replayer::play_tick() {
    while (!done_) {
        if (run_left_ > 0) {
            // item_ was moved past the run when it was taken and stays there while ticks are left,
            // so the run is the item before it.
            const auto& run = std::get<TickRun>(recording_.items[item_ - 1]);
            --run_left_;
            // Counted before the tick is applied, so a divergence inside it is reported with this
            // tick's own number.
            ++result_.ticks;
            apply(TickEvent{run.input, run.rewind});
            return !done_;
        }
        if (item_ == recording_.items.size()) {
            finish();
            return false;
        }
        // A seed line matches no branch below and is passed over, since the constructor has
        // already collected its seed.
        const RecordingItem& item = recording_.items[item_++];
        if (const auto* run = std::get_if<TickRun>(&item)) {
            // Only loads the run; the next turn of the loop plays its first tick.
            run_left_ = run->count;
        } else if (const auto* key = std::get_if<MenuKeyEvent>(&item)) {
            apply(*key);
        } else if (std::holds_alternative<FocusLostEvent>(item)) {
            apply(FocusLostEvent{});
        } else if (std::holds_alternative<MusicToggleEvent>(item)) {
            apply(MusicToggleEvent{});
        } else if (const auto* load = std::get_if<QuickLoadEvent>(&item)) {
            apply(*load);
        } else if (const auto* check = std::get_if<CheckLine>(&item)) {
            const std::string now = session_check(session_.game());
            if (now != check->text) diverge(check->tick, check_difference(now, check->text));
        }
    }
    // Reached when the replay was already done at the call, or when an event or a check between
    // ticks diverged.
    return false;
}

// Once the replay is done, a further call plays nothing and returns the same result.
ReplayResult Replayer::play_all() {
    while (play_tick()) {
    }
    return result_;
}

}  // namespace stormrend_oathfall_pc
