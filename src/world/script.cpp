#include "world/script.hpp"

#include <algorithm>
#include <limits>

namespace stormrend_oathfall_pc {

namespace {

// Bytes of the UTF-8 character that starts at `at` (1 for a stray byte), never past the end.
std::size_t char_length(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto b = static_cast<std::uint8_t>(text[at]);
    std::size_t len = 1;
    if (b >= 0xF0) {
        len = 4;
    } else if (b >= 0xE0) {
        len = 3;
    } else if (b >= 0xC0) {
        len = 2;
    }
    std::size_t n = 1;
    while (n < len && at + n < text.size() && (static_cast<std::uint8_t>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The character at `at` when it is a single byte, else 0.
char ascii_at(std::string_view text, std::size_t at) {
    return char_length(text, at) == 1 ? text[at] : '\0';
}

constexpr char kBossBarMark = '@';
constexpr char kTextMark = '*';
constexpr char kSequenceMark = '!';
constexpr char kWeaponMark = '^';

}  // namespace

const std::vector<std::string>& ScriptEngine::strings() const {
    static const std::vector<std::string> kNone;
    return table ? *table : kNone;
}

ScriptEvent ScriptEngine::check_trigger(std::int32_t tile_x, std::int32_t tile_y) {
    const std::vector<std::string>& strings = this->strings();
    if (active) return {};
    const auto found = std::find_if(triggers.begin(), triggers.end(),
                                    [&](const ScriptTrigger& t) { return t.tile_x == tile_x && t.tile_y == tile_y; });
    if (found == triggers.end()) {
        boss_bar_latched = false;  // stepping off a boss-bar tile hides the bar
        return {};
    }
    const ScriptTrigger trigger = *found;
    if (trigger.start < strings.size() && strings[trigger.start].starts_with(kBossBarMark)) {
        if (boss_bar_latched) return {};
        const std::string_view line = strings[trigger.start];
        const std::size_t second = char_length(line, 0);
        const std::size_t third = second + char_length(line, second);
        const char digit = ascii_at(line, second);
        boss_bar_latched = true;
        boss_bar_action = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        boss_bar_facing_right = ascii_at(line, third) == '1';
        return {ScriptEventKind::BossBar, {}};
    }
    // All tiles of one script are used up together.
    std::erase_if(triggers, [&](const ScriptTrigger& t) { return t.start == trigger.start; });
    active = true;
    current = trigger.start;
    // A count reaching past the last index stops there rather than wrapping around.
    end = trigger.count > std::numeric_limits<std::uint32_t>::max() - trigger.start
              ? std::numeric_limits<std::uint32_t>::max()
              : trigger.start + trigger.count;
    return show_current();
}

ScriptEvent ScriptEngine::show_current() {
    if (!active) return {};
    if (current >= end) {
        active = false;
        text.reset();
        return {ScriptEventKind::Ended, {}};
    }
    // A script may run past the end of the table; those lines read as empty.
    const std::vector<std::string>& strings = this->strings();
    const std::string_view line = current < strings.size() ? std::string_view(strings[current]) : std::string_view();
    if (line == "*") {
        active = false;
        text.reset();
        return {ScriptEventKind::LevelComplete, {}};
    }
    std::string_view shown = line;
    if (line.starts_with(kSequenceMark)) {
        return {ScriptEventKind::Sequence, {}};  // the text on screen stays
    } else if (line.starts_with(kTextMark)) {
        shown = line.substr(1);
    } else if (line.starts_with(kWeaponMark)) {
        constexpr char kFirstMode = '4';  // '4' to '9' select modes 0 to 5
        const char c = ascii_at(line, 1);
        if (c >= kFirstMode && c <= '9') weapon_request = c - kFirstMode;
        shown = line.substr(std::min(line.size(), 1 + char_length(line, 1)));
    }
    text = std::string(shown);
    return {ScriptEventKind::Text, *text};
}

ScriptEvent ScriptEngine::advance() {
    if (!active) return {};
    current += 1;  // below `end` while active, so it cannot wrap
    return show_current();
}

void ScriptEngine::cancel() {
    active = false;
    text.reset();
}

std::vector<std::string> wrap_dialog_text(const Font& font, std::string_view text) {
    return wrap_words(font, text, kDialogWrapWidth, LeadingSpaces::Drop);
}

void draw_dialog_box(const Graphics& g, Framebuffer& fb, const Font& font, std::string_view text) {
    constexpr std::int32_t kLeft = 12, kTop = 30, kRight = 222, kBottom = 299;  // inclusive
    constexpr std::int32_t kTextX = 17, kFirstLineY = 55, kLineHeight = 12;
    constexpr std::int32_t kSelectX = 220, kSelectY = 290;
    Graphics box = g;
    box.color = 0xFF000000u;
    box.fill_rect(fb, kLeft, kTop, kRight - kLeft + 1, kBottom - kTop + 1);
    std::int64_t y = kFirstLineY;
    for (const std::string& line : wrap_dialog_text(font, text)) {
        // There is no limit on the lines, only on where a position can be expressed.
        if (y > std::numeric_limits<std::int32_t>::max()) break;
        font.draw(g, fb, line, kTextX, static_cast<std::int32_t>(y), kAnchorLeft);
        y += kLineHeight;
    }
    font.draw(g, fb, "Select", kSelectX, kSelectY, kAnchorRight);
}

}  // namespace stormrend_oathfall_pc
