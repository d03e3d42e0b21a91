// Scripts from arbitrary string tables and trigger records, driven by an arbitrary sequence of
// trigger tests, advances and cancels; every text shown is wrapped and drawn in a dialog box.
//
// Input: a trigger count byte, four bytes per trigger (start, count, column, row), an operation
// count byte, one byte per operation, then the string table as texts separated by 0 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/script.hpp"

using namespace stormrend_oathfall_pc;

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view rest() const {
        return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_) : std::string_view();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Small values mostly, and now and then one at the top of the range.
std::uint32_t spread(std::uint8_t b, std::uint32_t small) {
    return b >= 0xF0 ? 0xFFFFFFFFu - (b & 0x0Fu) : b % small;
}

// Letters, digits and a few marks with assorted advances (one of 0), a wide "W", an image so
// that drawing runs too.
const Font& test_font() {
    static const Font font = [] {
        auto image = Image::from_argb(4, 4, std::vector<Pixel>(16, 0xFFFFFFFFu));
        std::vector<Frame> frames;
        for (std::int32_t c = 32; c < 127; ++c) {
            Frame f;
            f.width = c % 5;
            f.height = 4;
            f.anchor_y = -(c % 3);
            f.aux_x = c;
            f.aux_w = c == 'W' ? 90 : c == '.' ? 0 : 3 + c % 6;
            f.aux_h = 5;
            frames.push_back(f);
        }
        return Font::from_sprite_set(SpriteSet{frames, std::make_shared<const Image>(std::move(*image))});
    }();
    return font;
}

std::size_t non_blank(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; }));
}

void check_wrap(std::string_view text) {
    const Font& font = test_font();
    const auto lines = wrap_dialog_text(font, text);
    const std::size_t paragraphs = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines.size() < paragraphs) __builtin_trap();
    std::size_t kept = 0;
    for (const auto& line : lines) {
        if (line.find('\n') != std::string::npos) __builtin_trap();
        // Only a single word may be wider than the box.
        if (font.width(line) > kDialogWrapWidth && line.find(' ') != std::string::npos) __builtin_trap();
        kept += non_blank(line);
    }
    if (kept != non_blank(text)) __builtin_trap();  // wrapping only drops spaces and line feeds
}

void check_state(const ScriptEngine& e, const ScriptEvent& event, std::size_t triggers_before) {
    if (e.triggers.size() > triggers_before) __builtin_trap();
    if (e.active && e.current >= e.end) __builtin_trap();
    if (e.weapon_request && (*e.weapon_request < 0 || *e.weapon_request > 5)) __builtin_trap();
    if (e.boss_bar_action < -1 || e.boss_bar_action > 9) __builtin_trap();
    switch (event.kind) {
        case ScriptEventKind::Text:
            if (!e.active || !e.text || *e.text != event.text) __builtin_trap();
            check_wrap(event.text);
            break;
        case ScriptEventKind::Ended:
        case ScriptEventKind::LevelComplete:
            if (e.active || e.text) __builtin_trap();
            break;
        case ScriptEventKind::Sequence:
            if (!e.active) __builtin_trap();
            break;
        case ScriptEventKind::BossBar:
            if (e.active || !e.boss_bar_latched) __builtin_trap();
            break;
        case ScriptEventKind::None:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    ScriptEngine engine;
    const std::size_t trigger_count = in.byte() % 8;
    for (std::size_t i = 0; i < trigger_count; ++i) {
        ScriptTrigger t;
        t.start = spread(in.byte(), 32);
        t.count = spread(in.byte(), 8);
        t.tile_x = in.byte() % 4;
        t.tile_y = in.byte() % 4;
        engine.triggers.push_back(t);
    }
    std::vector<std::uint8_t> ops(in.byte());
    for (auto& op : ops) op = in.byte();

    std::vector<std::string> table;
    std::string_view rest = in.rest();
    while (!rest.empty() && table.size() < 64) {
        const std::size_t cut = std::min(rest.find('\0'), rest.size());
        table.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
    for (const auto& line : table) check_wrap(line);
    engine.set_strings(std::move(table));

    for (std::uint8_t op : ops) {
        const std::size_t before = engine.triggers.size();
        ScriptEvent event;
        switch (op % 4) {
            case 0: event = engine.check_trigger((op >> 2) % 4, (op >> 4) % 4); break;
            case 1: event = engine.advance(); break;
            case 2: engine.cancel(); break;
            case 3: event = engine.show_current(); break;
        }
        check_state(engine, event, before);
        if (op % 4 == 2 && (engine.active || engine.text)) __builtin_trap();
    }
    if (engine.text) {
        Framebuffer fb = Framebuffer::game();
        draw_dialog_box(Graphics::for_framebuffer(fb), fb, test_font(), *engine.text);
        if (fb.pixels[30 * 240 + 12] != 0xFF000000u) __builtin_trap();
    }
    return 0;
}
