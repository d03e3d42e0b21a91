/*
 * Turns a quick save into its line-based text and reads such text back. Writing emits the fixed
 * lines in order, packs equal neighbouring inputs into runs and appends a checksum of all that
 * came before. Reading identifies the file and its format first, then verifies the checksum, and
 * only then takes the remaining lines in the order they were written, so the two functions must
 * change together. The first line that does not fit ends the parse with an error, and no partial
 * save is returned. The packs and state digests are checked for form only and handed back for the
 * caller to compare.
 */
#include "shell/quick_save.hpp"

#include <array>
#include <charconv>

#include "assets/digest.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::string_view kFirstLine = "stormrend-oathfall-pc quick save";
constexpr std::string_view kCheckWord = "check ";

// A name's position is the numeric value of its LevelKey, and both lookups below rely on that.
// Reordering the names would change what the keys in existing files mean.
constexpr std::array<std::string_view, 10> kKeyNames = {"none",   "jump",   "left", "right", "down",
                                                         "attack", "select", "exit", "cycle", "continue"};

std::uint64_t checksum(std::string_view body) {
    return Digest().bytes({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}).value();
}

// Splits on spaces and drops empty pieces, so doubled spaces do not produce extra words. The views
// point into the line's own storage and are valid only as long as it is.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // With no space left, find gives npos and min turns it into the line's end; the step past
        // that then ends the loop.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Accepts a word only if the number uses all of it: "12x" fails, as does a value too large for T
// or a minus sign for an unsigned T. `out` may already have been written when trailing characters
// cause the failure.
template <typename T>
bool parse_number(std::string_view word, T& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

QuickSaveError damaged(std::string detail) { return {QuickSaveFault::Damaged, std::move(detail)}; }

// The lines of the text after the first two, one at a time, numbered for the messages.
class LineReader {
public:
    LineReader(std::string_view text, std::size_t first_number) : text_(text), number_(first_number) {}
    std::optional<std::string_view> next() {
        if (text_.empty()) return std::nullopt;
        const std::size_t end = text_.find('\n');
        const std::string_view line = text_.substr(0, end);
        // A last line without a newline is taken whole; otherwise the newline is dropped along
        // with its line.
        text_.remove_prefix(end == text_.npos ? text_.size() : end + 1);
        ++number_;
        return line;
    }
    std::string where() const { return "line " + std::to_string(number_) + ": "; }

private:
    std::string_view text_;
    std::size_t number_;
};

}  // namespace

std::string_view level_key_name(LevelKey key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("none");
}

std::optional<LevelKey> level_key_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<LevelKey>(i);
    }
    return std::nullopt;
}

// The version has to be a single word, since the parser accepts exactly one value on that line.
std::string quick_save_text(const QuickSave& save) {
    const LevelStart& start = save.start;
    const CarriedProgress& c = start.carried;
    std::string text;
    text += std::string(kFirstLine) + "\n";
    text += "format " + std::to_string(kQuickSaveFormat) + "\n";
    text += "version " + save.version + "\n";
    text += "packs " + digest_hex(save.packs) + "\n";
    text += "level " + std::to_string(start.level_id) + " arena " + (start.arena ? "1" : "0") + " seed " +
            std::to_string(start.seed) + " strings " + std::to_string(start.strings_id) + "\n";
    text += "carried";
    // The order is the file's layout: eight counts, then the two taken flags as 0 or 1. The parser
    // picks its range checks by these positions.
    for (const std::int32_t value : {c.weapon_level_0, c.weapon_level_1, c.combo_length_0, c.combo_length_1,
                                     c.weapon_level_2, c.weapon_level_3, c.health_upgrades, c.magic_upgrades,
                                     std::int32_t{c.health_upgrade_taken}, std::int32_t{c.magic_upgrade_taken}}) {
        text += " " + std::to_string(value);
    }
    text += "\ninputs " + std::to_string(save.inputs.size()) + "\n";
    for (std::size_t at = 0; at < save.inputs.size();) {
        const LevelInput& input = save.inputs[at];
        // Grows the run while the next input equals this one. Three equal inputs followed by a
        // different one give a line starting with 3 and a line starting with 1.
        std::size_t run = 1;
        while (at + run < save.inputs.size() && save.inputs[at + run] == input) ++run;
        text += std::to_string(run) + " " + std::to_string(input.dir) + " " + (input.down ? "1" : "0") + " " +
                std::string(level_key_name(input.key)) + "\n";
        at += run;
    }
    text += "state " + digest_hex(save.state) + "\n";
    // The right-hand side is computed before anything is appended, so the checksum covers the text
    // up to and including the newline of the state line.
    text += std::string(kCheckWord) + digest_hex(checksum(text)) + "\n";
    return text;
}

std::expected<QuickSave, QuickSaveError> parse_quick_save(std::string_view text) {
    // What the file is comes first: another program's file or another format is said as such,
    // not as damage.
    const std::size_t first_end = text.find('\n');
    if (first_end == text.npos || text.substr(0, first_end) != kFirstLine) return std::unexpected(damaged("not a quick save"));
    const std::string_view after_first = text.substr(first_end + 1);
    const std::size_t second_end = after_first.find('\n');
    const auto format_words = words_of(after_first.substr(0, second_end));
    std::uint32_t format = 0;
    if (second_end == after_first.npos || format_words.size() != 2 || format_words[0] != "format" ||
        !parse_number(format_words[1], format)) {
        return std::unexpected(damaged("line 2: no format"));
    }
    if (format != kQuickSaveFormat) {
        return std::unexpected(QuickSaveError{QuickSaveFault::OtherFormat, "format " + std::to_string(format)});
    }

    // The checksum line ends the file and covers every byte before it.
    if (text.empty() || text.back() != '\n') return std::unexpected(damaged("cut short"));
    // The search starts just before the final newline and so finds the one that ends the line
    // before, which makes check_at the start of the last line. The text holds at least the first
    // line by now, so the subtraction cannot wrap.
    const std::size_t check_at = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view check_line = text.substr(check_at, text.size() - 1 - check_at);
    if (!check_line.starts_with(kCheckWord)) return std::unexpected(damaged("cut short"));
    const auto check = parse_digest_hex(check_line.substr(kCheckWord.size()));
    const std::string_view body = text.substr(0, check_at);
    if (!check || *check != checksum(body)) return std::unexpected(damaged("the checksum does not match"));

    QuickSave save;
    LineReader lines(body.substr(first_end + 1 + second_end + 1), 2);
    // Reads the next line and requires its name and exactly `count` words after it. The name is
    // then removed, so callers index the values from 0 without checking the size.
    const auto fields = [&](std::string_view name, std::size_t count) -> std::expected<std::vector<std::string_view>, QuickSaveError> {
        const auto line = lines.next();
        if (!line) return std::unexpected(damaged(lines.where() + "no " + std::string(name)));
        auto words = words_of(*line);
        if (words.size() != count + 1 || words[0] != name) {
            return std::unexpected(damaged(lines.where() + "expected \"" + std::string(name) + "\" and " +
                                           std::to_string(count) + " values"));
        }
        words.erase(words.begin());
        return words;
    };
    const auto bad = [&](std::string_view what) { return std::unexpected(damaged(lines.where() + std::string(what))); };

    auto version = fields("version", 1);
    if (!version) return pass_up(version);
    save.version = std::string((*version)[0]);

    auto packs = fields("packs", 1);
    if (!packs) return pass_up(packs);
    const auto packs_digest = parse_digest_hex((*packs)[0]);
    if (!packs_digest) return bad("the packs' digest is not 16 hex digits");
    save.packs = *packs_digest;

    // The labels count as values too: "level 9217 arena 0 seed 4242 strings 10240" leaves seven
    // words, with the numbers at 0, 2, 4 and 6 and the labels between them.
    auto level = fields("level", 7);
    if (!level) return pass_up(level);
    const auto& lw = *level;
    std::uint32_t arena = 0;
    if (lw[1] != "arena" || lw[3] != "seed" || lw[5] != "strings" || !parse_number(lw[0], save.start.level_id) ||
        !parse_number(lw[2], arena) || arena > 1 || !parse_number(lw[4], save.start.seed) ||
        !parse_number(lw[6], save.start.strings_id)) {
        return bad("a level line of another shape");
    }
    save.start.arena = arena == 1;

    auto carried = fields("carried", 10);
    if (!carried) return pass_up(carried);
    std::array<std::int32_t, 10> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!parse_number((*carried)[i], values[i])) return bad("a carried value that is not a number");
    }
    // The upper bound matters because a matching checksum says nothing about whether the numbers
    // are sensible. The two flags after these eight have their own check.
    for (std::size_t i = 0; i < 8; ++i) {
        if (values[i] < 0 || values[i] > kMostCarried) return bad("a carried count out of range");
    }
    if (values[8] < 0 || values[8] > 1 || values[9] < 0 || values[9] > 1) return bad("a taken flag other than 0 or 1");
    save.start.carried = {values[0], values[1], values[2], values[3], values[4],
                          values[5], values[6], values[7], values[8] == 1, values[9] == 1};

    auto inputs = fields("inputs", 1);
    if (!inputs) return pass_up(inputs);
    std::size_t count = 0;
    // The limit is tested before the reserve below, so a file cannot ask for an arbitrary amount
    // of memory by its count alone.
    if (!parse_number((*inputs)[0], count) || count > kQuickSaveMaxInputs) return bad("an input count out of range");
    save.inputs.reserve(count);
    while (save.inputs.size() < count) {
        const auto line = lines.next();
        if (!line) return bad("the inputs end early");
        const auto w = words_of(*line);
        std::size_t run = 0;
        LevelInput input;
        std::uint32_t down = 0;
        // The word count is tested before w[3] is read; a line of another length leaves the key
        // empty and is refused below.
        const auto key = w.size() == 4 ? level_key_from_name(w[3]) : std::nullopt;
        // Comparing the run with what is still missing avoids a sum that could overflow, and the
        // loop condition keeps the subtraction from wrapping. With 120 inputs announced and 100
        // read, a run of 20 fits and one of 21 is refused. The runs must therefore add up to the
        // count exactly.
        if (w.size() != 4 || !parse_number(w[0], run) || run == 0 || run > count - save.inputs.size() ||
            !parse_number(w[1], input.dir) || input.dir < -1 || input.dir > 1 || !parse_number(w[2], down) ||
            down > 1 || !key) {
            return bad("an input run of another shape");
        }
        input.down = down == 1;
        input.key = *key;
        save.inputs.insert(save.inputs.end(), run, input);
    }

    auto state = fields("state", 1);
    if (!state) return pass_up(state);
    const auto state_digest = parse_digest_hex((*state)[0]);
    if (!state_digest) return bad("the state's digest is not 16 hex digits");
    save.state = *state_digest;
    // Even an empty line between the state and the checksum counts as a line here and is refused.
    if (lines.next()) return bad("more lines than a quick save has");
    return save;
}

}  // namespace stormrend_oathfall_pc
