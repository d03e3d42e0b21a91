// A small pack directory that boots the game shell: six language tables, three coloured fonts,
// arrows and title art, the main menu and a menu song. Built with the authoring writers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "menu_writer.hpp"
#include "midi_writer.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc::testing_support {

// Writes a directory of small packs from which the shell can boot. write_shell_fixture is the
// entry point: it fills the chunks of RP1 from the helpers, writes one pack for each language
// table, and adds HD sheets on request. sheet_indices is the common source of pixels for both
// sheet sizes, and the sprite definitions address its layout by coordinates, so moving a drawing
// there means changing the frames too. The options drop or add parts, and the menu refers to
// strings and to its own items by index.
struct ShellFixtureOptions {
    bool language_2_table = true;  // RP33: without it, choosing language 2 keeps the old strings
    bool menu_song = true;
    bool hd = false;               // hd/ sheets at four times the size
    std::map<std::size_t, std::string> english_overrides = {};
};

namespace shell_fixture_detail {

// The 95 glyph cells take 95 * 6 = 570 pixels, which fits in 576. The height is 8 rows of glyphs,
// 8 of arrows and 24 of banner, 40 together.
constexpr std::uint32_t kSheetWidth = 576;
constexpr std::uint32_t kSheetHeight = 40;
constexpr std::int32_t kCell = 6;
constexpr std::int32_t kGlyphHeight = 8;

// Glyph cells for 32..126, two arrows and the title banner, as palette indices.
inline std::vector<std::uint8_t> sheet_indices() {
    std::vector<std::uint8_t> px(kSheetWidth * kSheetHeight, 0);
    auto set = [&](std::uint32_t x, std::uint32_t y, std::uint8_t v) { px[y * kSheetWidth + x] = v; };
    for (std::uint32_t code = 33; code <= 126; ++code) {
        // The pattern comes from the character code alone, through unsigned arithmetic that wraps,
        // so each run draws the same glyphs.
        std::uint32_t bits = code * 2654435761u;
        const std::uint32_t x0 = (code - 32) * kCell;
        for (std::uint32_t y = 0; y < 7; ++y) {
            for (std::uint32_t x = 0; x < 5; ++x) {
                // The 35 dots of a glyph exceed the bits of one word, so the remainder by 31 keeps
                // the shift in range, and bits is stepped after each row.
                if ((bits >> ((y * 5 + x) % 31)) & 1u) set(x0 + x, y, 1);
            }
            bits = bits * 1103515245u + 12345u;
        }
        set(x0, 6, 1);  // every glyph has at least one pixel
    }
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            // Leaves the middle columns blank. In row 4, y / 2 is 2, so columns 2 to 5 are skipped
            // and 0, 1, 6 and 7 are drawn; row 0 stays empty.
            if (x >= y / 2 && x < 8 - y / 2) continue;
            set(x, 8 + y, 1);       // left arrow-ish
            set(15 - x, 8 + y, 1);  // right arrow-ish
        }
    }
    for (std::uint32_t y = 16; y < 40; ++y) {
        // Blocks of 8 by 4 pixels alternate between indices 2 and 3, so the banner has no
        // transparent pixel.
        for (std::uint32_t x = 0; x < 240; ++x) set(x, y, static_cast<std::uint8_t>(((x / 8 + y / 4) % 2) ? 2 : 3));
    }
    return px;
}

inline Bytes sheet_png(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto px = sheet_indices();
    // Four RGB triples: index 1 takes the caller's colour and tells the three fonts apart, 2 and 3
    // colour the banner. The alpha list below makes index 0 transparent.
    const Bytes palette = {0, 0, 0, r, g, b, 40, 60, 140, 200, 120, 30};
    const Bytes trns = {0, 255, 255, 255};
    return authoring::write_png_palette(kSheetWidth, kSheetHeight, px, palette, trns);
}

// The same sheet four times as large, as 8-bit RGBA.
inline Bytes sheet_png_hd(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto px = sheet_indices();
    // The same four colours as the palette in sheet_png, packed as ARGB: 40, 60, 140 becomes
    // 0xFF283C8C. Both places must change together.
    const std::uint32_t colours[4] = {0x00000000u, 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b,
                                      0xFF283C8Cu, 0xFFC8781Eu};
    std::vector<std::uint32_t> hd(std::size_t{kSheetWidth} * 4 * kSheetHeight * 4);
    for (std::uint32_t y = 0; y < kSheetHeight * 4; ++y) {
        for (std::uint32_t x = 0; x < kSheetWidth * 4; ++x) {
            // Integer division maps each block of 4 by 4 pixels to one source pixel. The white dot
            // is set in its top left corner, and transparent blocks are left alone.
            std::uint32_t c = colours[px[(y / 4) * kSheetWidth + x / 4]];
            // A detail only the HD sheet has, so HD frames differ from enlarged phone frames.
            if (c != 0 && (x % 4 == 0) && (y % 4 == 0)) c = 0xFFFFFFFFu;
            hd[std::size_t{y} * kSheetWidth * 4 + x] = c;
        }
    }
    return authoring::write_png_argb(kSheetWidth * 4, kSheetHeight * 4, hd);
}

using testing_support::frame;

// A font over the glyph row of a sheet: frame 0 carries the height, 1 the baseline, 2 the
// advance of characters without a glyph.
inline Bytes font_def(std::uint32_t sheet_chunk) {
    std::vector<Frame> frames;
    for (std::int32_t code = 32; code <= 126; ++code) {
        std::int32_t aux_h = 0;
        if (code == 32) aux_h = kGlyphHeight;
        if (code == 33) aux_h = 7;
        if (code == 34) aux_h = kCell;
        // The cell's x on the sheet follows from the code: for 'A', 65, it is (65 - 32) * 6 = 198,
        // where sheet_indices drew that glyph.
        frames.push_back(frame(0, 0, (code - 32) * kCell, 0, kCell, kGlyphHeight, code, kCell, aux_h));
    }
    return authoring::write_sprite_def(sheet_chunk, frames);
}

inline std::string language_tag(std::size_t language) {
    static const char* tags[] = {"EN", "L1", "L2", "L3", "L4", "L5"};
    // The index is not checked, so language must be 0 to 5.
    return tags[language];
}

inline std::vector<std::string> language_table(std::size_t language, const ShellFixtureOptions& options) {
    const std::string tag = language_tag(language);
    std::vector<std::string> s(300);
    // Strings without a text of their own carry the language tag and their index, so a wrong
    // lookup can be recognised on screen or in a failed comparison.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = tag + " text " + std::to_string(i);
    s[0] = tag + " OK";
    s[1] = tag + " Quit";
    s[2] = tag + " Back";
    // Language names, the same in every table (index table 23, 24, 21, 20, 22, 19).
    s[23] = "Lang Zero";
    s[24] = "Lang One";
    s[21] = "Lang Two";
    s[20] = "Lang Three";
    s[22] = "Lang Four";
    s[19] = "Lang Five";
    s[36] = "Select: on. Exit: off";
    s[44] = "&xWould you like to hear the music while you play? Choose below.";
    s[54] = tag + " First Steps";
    s[100] = tag + " Start";
    s[101] = tag + " Sound";
    s[102] = tag + " Help";
    s[103] = tag + " About";
    s[104] = tag + " Arena";
    s[105] = tag + " Options";
    s[106] = tag + " Quit game";
    s[108] = tag + " Clear save";
    s[114] = "Use the arrow keys to move and space to strike. Enter selects in menus.\nEscape goes back.";
    s[115] = "Version % of the demo; thanks for playing %!";
    s[234] = "on";
    s[235] = "off";
    s[274] = tag + " Main Menu";
    s[292] = "More help follows here.";
    if (language == 0) {
        // Applied last, so an override wins over the texts above. An index of 300 or more makes
        // at() throw.
        for (const auto& [index, text] : options.english_overrides) s.at(index) = text;
    }
    return s;
}

inline Bytes menu_chunk() {
    namespace m = authoring::menu_action;
    // Targets are positions in this list: 9 is the first of the ten level entries appended below,
    // and 19 is the clear-save item after them. Inserting an item earlier shifts both. Labels are
    // indices into the string table, such as 100 for Start.
    std::vector<authoring::MenuItemSpec> items = {
        {.label = 100, .target = 9, .action = m::kOpen, .first = true},
        {.label = 101, .action = m::kSoundToggle},
        {.label = 102, .action = m::kHelp},
        {.label = 103, .action = m::kAbout},
        {.label = 23, .action = m::kLanguage},
        {.label = 104, .action = m::kArena},
        {.label = 105, .target = 19, .action = m::kOpen},
        {.label = 106, .action = m::kQuit, .last = true},
        {.label = 107, .action = 2, .first = true, .last = true, .selectable = false},
    };
    for (std::uint8_t k = 0; k < 10; ++k) {
        items.push_back({.label = static_cast<std::uint8_t>(54 + k), .action = m::kLevelEntry, .first = k == 0,
                         .last = k == 9, .counted = true});
    }
    items.push_back({.label = 108, .action = m::kClearSave, .first = true});
    items.push_back({.label = 109, .action = 2, .last = true});
    return authoring::write_menu(items);
}

inline Bytes menu_song() {
    authoring::MidiFile file;
    file.format = 0;
    file.division = 96;
    authoring::MidiTrack track;
    track.tempo(0, 500000);
    // Starts are 48 ticks apart; at 96 ticks and 500000 microseconds per quarter note that is a
    // quarter of a second.
    for (std::uint8_t i = 0; i < 8; ++i) track.note(i * 48u, 0, static_cast<std::uint8_t>(60 + i), 90, 40);
    file.tracks.push_back(track);
    return authoring::write_midi(file);
}

}  // namespace shell_fixture_detail

// Writes the packs into `dir` (which must exist).
inline void write_shell_fixture(const std::filesystem::path& dir, const ShellFixtureOptions& options = {}) {
    namespace d = shell_fixture_detail;
    using authoring::PackChunk;
    std::vector<PackChunk> pack1(40);
    // Gives each chunk two bytes of filler first, so the numbers not assigned below are still not
    // empty.
    for (std::size_t i = 0; i < pack1.size(); ++i) pack1[i].bytes = {static_cast<std::uint8_t>(i), 0};
    pack1[0] = {d::sheet_png(230, 230, 230), kChunkFlagPng};
    pack1[1] = {d::sheet_png(250, 210, 40), kChunkFlagPng};
    pack1[2] = {d::sheet_png(60, 220, 230), kChunkFlagPng};
    pack1[4] = {d::menu_chunk(), 0};
    const Frame left_arrow = d::frame(0, 0, 0, 8, 8, 8), right_arrow = d::frame(0, 0, 8, 8, 8, 8);
    pack1[5] = {authoring::write_sprite_def(0, {left_arrow, right_arrow, left_arrow, right_arrow}), kChunkFlagSpriteDef};
    for (std::size_t i : {6u, 11u, 12u, 13u, 14u, 16u}) {
        pack1[i] = {authoring::write_sprite_def(0, {d::frame(0, 0, 0, 8, 8, 8)}), kChunkFlagSpriteDef};
    }
    // The three fonts share one layout and differ in the sheet chunk they name, which decides
    // their colour.
    pack1[7] = {d::font_def(0), kChunkFlagSpriteDef};
    pack1[8] = {d::font_def(1), kChunkFlagSpriteDef};
    pack1[9] = {d::font_def(2), kChunkFlagSpriteDef};
    // The x offset of -120 is half the banner's width of 240, which centres it on the drawing
    // position.
    pack1[15] = {authoring::write_sprite_def(0, {d::frame(-120, 0, 0, 16, 240, 24), d::frame(-120, 24, 0, 16, 240, 8),
                                                 d::frame(-16, -16, 0, 8, 8, 8), d::frame(-8, -16, 8, 8, 8, 8),
                                                 d::frame(-232, -8, 0, 8, 8, 8)}),
                 kChunkFlagSpriteDef};
    pack1[29] = {Bytes{1, 2, 3, 4}, 0};
    if (options.menu_song) {
        pack1[39] = {d::menu_song(), 0};
    } else {
        // Cuts chunk 39 off altogether; otherwise its filler bytes would remain in the song's
        // place.
        pack1.resize(39);
    }
    write_bytes(dir / "RP1", authoring::write_pack(pack1, true));

    // Pairs of pack number and language index; the pack numbers do not follow the language order.
    const std::pair<std::uint32_t, std::size_t> tables[] = {{10, 0}, {12, 1}, {33, 2}, {29, 3}, {30, 4}, {32, 5}};
    for (const auto& [pack, language] : tables) {
        if (language == 2 && !options.language_2_table) continue;
        write_bytes(dir / ("RP" + std::to_string(pack)),
                    authoring::write_pack({{authoring::write_string_table(d::language_table(language, options)), 0}},
                                          true));
    }
    if (options.hd) {
        std::filesystem::create_directories(dir / "hd");
        // The file name starts with the resource id, pack 1 * 1024 plus the chunk number, so 1024
        // to 1026 match the three sheets in chunks 0 to 2, with the same colours.
        write_bytes(dir / "hd" / "1024_0.png", d::sheet_png_hd(230, 230, 230));
        write_bytes(dir / "hd" / "1025_0.png", d::sheet_png_hd(250, 210, 40));
        write_bytes(dir / "hd" / "1026_0.png", d::sheet_png_hd(60, 220, 230));
    }
}

}  // namespace stormrend_oathfall_pc::testing_support
