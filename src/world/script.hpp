// Scripts: runs of string-table lines started by trigger tiles and shown one at a time in a
// dialog box; special lines end the level, switch the weapon, latch the boss bar or start the
// scripted action sequence.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/font.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

struct ScriptTrigger {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
};

enum class ScriptEventKind : std::uint8_t { None, Ended, LevelComplete, BossBar, Sequence, Text };

struct ScriptEvent {
    ScriptEventKind kind = ScriptEventKind::None;
    std::string text;  // for Text
};

struct ScriptEngine {
    bool active = false;
    std::uint32_t current = 0;
    std::uint32_t end = 0;
    std::vector<ScriptTrigger> triggers;
    // The string table the lines come from, shared with the level and its copies.
    std::shared_ptr<const std::vector<std::string>> table;
    std::optional<std::string> text;
    std::optional<std::int32_t> weapon_request;
    std::int32_t boss_bar_action = -1;
    bool boss_bar_latched = false;
    bool boss_bar_facing_right = false;

    void set_strings(std::vector<std::string> lines) {
        table = std::make_shared<const std::vector<std::string>>(std::move(lines));
    }
    void set_strings(std::shared_ptr<const std::vector<std::string>> lines) { table = std::move(lines); }
    // The table's lines (none before one is set).
    const std::vector<std::string>& strings() const;
    ScriptEvent check_trigger(std::int32_t tile_x, std::int32_t tile_y);
    ScriptEvent show_current();
    ScriptEvent advance();
    void cancel();
};

inline constexpr std::int32_t kDialogWrapWidth = 206;
// The dialog text broken into lines: paragraphs at line feeds, words at single spaces, a line
// ended when the next word would make it wider than 206 pixels.
std::vector<std::string> wrap_dialog_text(const Font& font, std::string_view text);
void draw_dialog_box(const Graphics& g, Framebuffer& fb, const Font& font, std::string_view text);

}  // namespace stormrend_oathfall_pc
