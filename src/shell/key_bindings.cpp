/*
 * Translates between the names in the settings text and the enum values the program works with,
 * and edits that text. The name tables are indexed by enum value, so one direction is a plain
 * index and the other a linear search, blind to case, whose position is cast back.
 * PlayerSettings::apply takes a line already split into section, name and value; when it refuses
 * one it returns the reason and leaves the settings as they were. with_setting works on the raw
 * text instead, changing or adding one setting and carrying the other lines over.
 */
#include "shell/key_bindings.hpp"

#include <algorithm>

namespace stormrend_oathfall_pc {

namespace {

// Indexed by GameKey, so the order must follow the enum: swapping two names changes which game key
// a settings line sets. Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kGameKeyCount> kGameKeyNames = {
    "up", "down", "left", "right", "attack", "select", "back", "fullscreen", "screenshot", "filter", "mute",
    "rewind", "quicksave", "quickload", "capture", "replaypause", "replaystep", "replayfast"};

// In the order of Key.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "F11",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12",
    "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter",
    "Comma", "Period", "Slash", "Semicolon", "Apostrophe", "Minus", "Equals", "LeftBracket", "RightBracket",
    "Backslash", "Grave"};

// The position is the OutputFilter value, both when a name is looked up and when a found position
// is cast back.
constexpr std::array<std::string_view, 3> kFilterNames = {"auto", "bilinear", "nearest"};

// The four-iterator std::equal also compares lengths, so "Keypad" does not match "Keypad0".
// Folding only A to Z keeps the result independent of the locale.
bool same_text(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The result is a view into the caller's text, valid only as long as that text. Blank text returns
// early, so the second search is sure to find a character.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The section a "[name]" line opens, if the line is one.
std::optional<std::string_view> section_of(std::string_view line) {
    // " [ keys ] ; note" gives "keys": the name ends at the first ']' and what follows is ignored.
    // "[]" still counts as a section, with an empty name.
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == line.npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// The name a "name = value" line sets, if it is one (comments and sections are not).
std::optional<std::string_view> name_of(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
    // Whichever separator comes first ends the name, so "a:b=c" sets "a".
    const auto equals = t.find_first_of("=:");
    if (equals == t.npos) return std::nullopt;
    return trimmed(t.substr(0, equals));
}

}  // namespace

// at() throws std::out_of_range for GameKey::Count, which has no name.
std::string_view game_key_name(GameKey key) { return kGameKeyNames.at(static_cast<std::size_t>(key)); }

std::optional<GameKey> game_key_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kGameKeyNames.size(); ++i) {
        if (same_text(name, kGameKeyNames[i])) return static_cast<GameKey>(i);
    }
    return std::nullopt;
}

// A key beyond the table reads "Other", a word key_from_name does not accept, so it cannot be read
// back from text.
std::string_view key_name(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("Other");
}

std::optional<Key> key_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (same_text(name, kKeyNames[i])) return static_cast<Key>(i);
    }
    // Names players write anyway.
    if (same_text(name, "Return")) return Key::Enter;
    if (same_text(name, "Esc")) return Key::Escape;
    return std::nullopt;
}

// No key is used twice here, so the defaults start without conflicts. A game key that gets no line
// here would have an empty list and react to nothing.
KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    b.keys[static_cast<std::size_t>(GameKey::Up)] = {Key::Up};
    b.keys[static_cast<std::size_t>(GameKey::Down)] = {Key::Down};
    b.keys[static_cast<std::size_t>(GameKey::Left)] = {Key::Left};
    b.keys[static_cast<std::size_t>(GameKey::Right)] = {Key::Right};
    b.keys[static_cast<std::size_t>(GameKey::Attack)] = {Key::Space};
    b.keys[static_cast<std::size_t>(GameKey::Select)] = {Key::Enter};
    b.keys[static_cast<std::size_t>(GameKey::Back)] = {Key::Escape};
    b.keys[static_cast<std::size_t>(GameKey::Fullscreen)] = {Key::F11};
    b.keys[static_cast<std::size_t>(GameKey::Screenshot)] = {Key::F12};
    b.keys[static_cast<std::size_t>(GameKey::Filter)] = {Key::F10};
    b.keys[static_cast<std::size_t>(GameKey::Mute)] = {Key::M};
    b.keys[static_cast<std::size_t>(GameKey::Rewind)] = {Key::Backspace};
    b.keys[static_cast<std::size_t>(GameKey::QuickSave)] = {Key::F5};
    b.keys[static_cast<std::size_t>(GameKey::QuickLoad)] = {Key::F9};
    b.keys[static_cast<std::size_t>(GameKey::Capture)] = {Key::F8};
    b.keys[static_cast<std::size_t>(GameKey::ReplayPause)] = {Key::P};
    b.keys[static_cast<std::size_t>(GameKey::ReplayStep)] = {Key::Period};
    b.keys[static_cast<std::size_t>(GameKey::ReplayFast)] = {Key::F};
    return b;
}

// The scan runs in GameKey order and stops at the first hit: with X under both up and attack, X
// gives Up.
std::optional<GameKey> KeyBindings::game_key_of(Key key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (std::find(keys[i].begin(), keys[i].end(), key) != keys[i].end()) return static_cast<GameKey>(i);
    }
    return std::nullopt;
}

std::string_view filter_name(OutputFilter filter) { return kFilterNames.at(static_cast<std::size_t>(filter)); }

std::optional<OutputFilter> filter_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kFilterNames.size(); ++i) {
        if (same_text(name, kFilterNames[i])) return static_cast<OutputFilter>(i);
    }
    return std::nullopt;
}

OutputFilter next_filter(OutputFilter filter) {
    // From the window's own rule the first press always changes the picture at whole factors.
    switch (filter) {
        case OutputFilter::Auto: return OutputFilter::Bilinear;
        case OutputFilter::Bilinear: return OutputFilter::Nearest;
        case OutputFilter::Nearest: return OutputFilter::Auto;
    }
    // Reached only by a value outside the three enumerators.
    return OutputFilter::Auto;
}

std::optional<std::uint32_t> language_from_code(std::string_view code) {
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
        if (same_text(code, kLanguageCodes[i])) return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

// Section, name, filter and language are compared as they come, so the caller must pass them
// without surrounding blanks; only the items of a key list are trimmed here.
std::optional<std::string> PlayerSettings::apply(std::string_view section, std::string_view name,
                                                 std::string_view value) {
    const std::string line = std::string(name) + " = " + std::string(value);
    if (same_text(section, "keys")) {
        const auto game_key = game_key_from_name(name);
        if (!game_key) return "[keys] " + line + ": there is no game key \"" + std::string(name) + "\"";
        std::vector<Key> chosen;
        std::string_view rest = value;
        // For "Space, X" the first pass takes "Space" and cuts through the comma; the second finds
        // no comma, takes the rest as "X" and ends. An empty value or a trailing comma yields an
        // empty item, which is no key name, so the whole line is refused.
        while (true) {
            const auto comma = rest.find(',');
            const std::string_view item = trimmed(rest.substr(0, comma));
            const auto key = key_from_name(item);
            if (!key) {
                return "[keys] " + line + ": \"" + std::string(item) + "\" is not a key name; " +
                       std::string(name) + " keeps its default";
            }
            // "X, x" names the same key twice and is stored once.
            if (std::find(chosen.begin(), chosen.end(), *key) == chosen.end()) chosen.push_back(*key);
            if (comma == rest.npos) break;
            rest.remove_prefix(comma + 1);
        }
        // Stored only after every item was recognised, so one bad name cannot leave half a list
        // behind. The new list replaces the old one instead of adding to it.
        bindings.keys[static_cast<std::size_t>(*game_key)] = std::move(chosen);
        return std::nullopt;
    }
    if (same_text(section, "display")) {
        if (!same_text(name, "filter")) return "[display] " + line + ": there is no setting \"" + std::string(name) + "\"";
        const auto chosen = filter_from_name(value);
        if (!chosen) return "[display] " + line + ": the filter is auto, bilinear or nearest; auto is used";
        filter = *chosen;
        return std::nullopt;
    }
    if (same_text(section, "game")) {
        if (!same_text(name, "language")) return "[game] " + line + ": there is no setting \"" + std::string(name) + "\"";
        const auto chosen = language_from_code(value);
        // The message spells out the codes of kLanguageCodes, so a new language has to be added in
        // both places.
        if (!chosen) return "[game] " + line + ": the language is en, fr, de, es, it or pt";
        // Kept as an index, not as the code: "de" becomes 2.
        language = *chosen;
        return std::nullopt;
    }
    return "[" + std::string(section) + "] " + line + ": there is no section \"" + std::string(section) + "\"";
}

// Going key by key gives one line per shared key. Its users are collected in GameKey order, so the
// first is the one game_key_of returns: X under attack and mute reads "X is bound to attack, mute;
// it does attack".
std::vector<std::string> PlayerSettings::conflicts() const {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        std::vector<std::string_view> users;
        for (std::size_t g = 0; g < kGameKeyCount; ++g) {
            const auto& keys = bindings.keys[g];
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) users.push_back(kGameKeyNames[g]);
        }
        if (users.size() < 2) continue;
        std::string line = std::string(key_name(key)) + " is bound to";
        for (std::size_t i = 0; i < users.size(); ++i) line += (i == 0 ? " " : ", ") + std::string(users[i]);
        lines.push_back(line + "; it does " + std::string(users.front()));
    }
    return lines;
}

std::string default_settings_text() {
    const KeyBindings defaults = KeyBindings::defaults();
    std::string text =
        "; Settings of the play window. Lines starting with ; are comments.\n"
        "; A broken line is reported when the game starts, and that setting keeps its default.\n"
        "; Delete this file to get the defaults back.\n"
        "\n"
        "[keys]\n"
        "; Which keys do what. Several keys may share one game key: attack = Space, X\n"
        "; Key names: Up Down Left Right Space Enter Escape Tab Backspace, A to Z, 0 to 9, F1 to F12,\n"
        ";   LeftShift RightShift LeftCtrl RightCtrl LeftAlt RightAlt Insert Delete Home End PageUp\n"
        ";   PageDown, Keypad0 to Keypad9, KeypadEnter, Comma Period Slash Semicolon Apostrophe Minus\n"
        ";   Equals LeftBracket RightBracket Backslash Grave. Case does not matter.\n"
        "; up: jump in a level, up in menus. attack: attack in a level, select in menus.\n"
        "; select: select everywhere, weapon change in a level. back: back in menus, pause in a level.\n"
        "; rewind (held): the level runs backwards, up to 10 seconds. quicksave, quickload: the level\n"
        ";   to and from the quick save in the save folder. capture: the session since the start\n"
        ";   written as a recording beside the screenshots (for a bug report; --replay plays it).\n"
        "; replaypause, replaystep, replayfast: while a recording is watched (--replay FILE with\n"
        ";   --play-window), pause and play on, one tick on, and four times the speed or back.\n";
    // Written from the defaults themselves, giving lines such as "attack = Space", so these lines
    // follow a change in KeyBindings::defaults without an edit here.
    for (std::size_t g = 0; g < kGameKeyCount; ++g) {
        text += std::string(kGameKeyNames[g]) + " = ";
        const auto& keys = defaults.keys[g];
        for (std::size_t i = 0; i < keys.size(); ++i) text += (i == 0 ? "" : ", ") + std::string(key_name(keys[i]));
        text += "\n";
    }
    // The filter is literal text, unlike the keys, and has to agree with the initial value of
    // PlayerSettings::filter.
    text +=
        "\n"
        "[display]\n"
        "; How the picture is enlarged: auto (sharp at whole sizes, smooth otherwise), bilinear\n"
        "; (always smooth) or nearest (always sharp). The filter key switches it and writes it here.\n"
        "filter = auto\n";
    return text;
}

std::string with_setting(std::string_view text, std::string_view section, std::string_view name,
                         std::string_view value) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find('\n', start);
        // Each piece keeps its '\n', so no line is empty and line.back() below is valid even for a
        // blank line.
        lines.push_back(text.substr(start, end == text.npos ? text.npos : end + 1 - start));
        start = end == text.npos ? text.size() : end + 1;
    }
    const std::string setting = std::string(name) + " = " + std::string(value) + "\n";
    std::string out;
    bool in_section = false, done = false;
    // An offset into out, not into text, since a line may have been completed with a line end on
    // the way.
    std::optional<std::size_t> section_end;  // where a missing line of the section goes
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (const auto opened = section_of(line)) {
            // Taken before the next header is copied, so a setting inserted here still belongs to
            // the section, below any blank lines that close it.
            if (in_section && !done && !section_end) section_end = out.size();
            in_section = same_text(*opened, section);
        } else if (in_section && !done) {
            // Only the first matching line is replaced, and as a whole: a remark behind its value
            // goes too. Once done is set, later lines with the same name are copied unchanged.
            if (const auto set = name_of(line); set && same_text(*set, name)) {
                out += setting;
                done = true;
                continue;
            }
        }
        out += line;
        if (line.back() != '\n') out += "\n";  // the last line may have had no line end
    }
    if (done) return out;
    // A section still open at the end of the text has no following header to mark its end, so the
    // setting goes last.
    if (in_section) section_end = out.size();
    if (section_end) {
        out.insert(*section_end, setting);
        return out;
    }
    if (!out.empty() && out.back() != '\n') out += "\n";
    // Without the section, setting language to fr appends a blank line, "[game]" and "language =
    // fr".
    return out + "\n[" + std::string(section) + "]\n" + setting;
}

}  // namespace stormrend_oathfall_pc
