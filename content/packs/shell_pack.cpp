#include <string>

#include "anim_writer.hpp"
#include "art/title.hpp"
#include "art/ui.hpp"
#include "menu/menu.hpp"
#include "music/score.hpp"
#include "pack_writer.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

using authoring::AnimSetSource;

void sprites(PackSet& packs, std::uint32_t def_id, const std::vector<Piece>& pieces, int sheet_width) {
    add_sprite_set(packs, def_id, def_id + ids::kSheetOffset, pack_sheet(pieces, sheet_width));
}

// A table of the given sprite frames, each at offset (0, 0): the frames' own anchors place them.
authoring::AnimFrameTableSource table(std::initializer_list<std::uint32_t> frames) {
    authoring::AnimFrameTableSource t;
    for (auto f : frames) t.pieces.push_back({f, 0, 0, 0});
    return t;
}

// An action cycling through tables, `ms` each, repeated `loops` times (63 is the most).
authoring::AnimActionSource cycle(AnimSetSource& set, std::initializer_list<std::uint32_t> tables, std::uint32_t ms,
                                  std::int32_t loops) {
    authoring::AnimActionSource a;
    a.loops = loops;
    for (auto t : tables) a.frames.push_back({t, set.duration(ms), 0, 0, 0, 0});
    return a;
}

Bytes hud_anim() {
    // Action 4 is the plate the HUD draws: the plate, three rivets and the storm gem.
    AnimSetSource set;
    set.tables.push_back(table({0, 1, 2, 3, 4}));
    for (int a = 0; a < 5; ++a) set.actions.push_back(cycle(set, {0}, 1000, 0));
    return authoring::write_anim_set(set);
}

Bytes upgrade_anim() {
    // Action 0: the heart crystal (health), action 1: the spark (magic), a glint running over each.
    AnimSetSource set;
    for (std::uint32_t f = 0; f < 8; ++f) set.tables.push_back(table({f}));
    set.actions.push_back(cycle(set, {0, 1, 2, 3}, 120, 63));
    set.actions.push_back(cycle(set, {4, 5, 6, 7}, 120, 63));
    return authoring::write_anim_set(set);
}

Bytes mark_anim() {
    // Finisher prompts at actions 2 (up), 4 (left), 5 (strike), 6 (right), 8 (down), each a key
    // cap flashing; action 10 the pulsing mark over a weakened enemy. The scripts' hint bar can
    // show any action 0 to 9: the prompts, and hint plates at 0 (jump), 1 (block), 3 (push a
    // box), 7 (climb) and 9 (change weapon).
    AnimSetSource set;
    for (std::uint32_t f = 0; f < 22; ++f) set.tables.push_back(table({f}));
    const std::uint32_t first_frame[11] = {12, 14, 0, 16, 2, 4, 6, 18, 8, 20, 10};
    for (auto first : first_frame) set.actions.push_back(cycle(set, {first, first + 1}, first == 10 ? 240 : first >= 12 ? 400 : 160, 63));
    return authoring::write_anim_set(set);
}

std::vector<std::string> song_titles(const std::vector<Score>& songs) {
    std::vector<std::string> titles;
    for (const auto& s : songs) titles.push_back(s.title);
    return titles;
}

}  // namespace

void build_shell_pack(PackSet& packs) {
    packs.put(ids::kHudAnim, hud_anim(), kFlagAnimSet);
    packs.put(ids::kMenu, menu_chunk(demo_menu()), kFlagMenu);
    packs.put(ids::kUpgradeAnim, upgrade_anim(), kFlagAnimSet);
    packs.put(ids::kMarkAnim, mark_anim(), kFlagAnimSet);

    sprites(packs, ids::kArrows, arrow_pieces(), 64);
    sprites(packs, ids::kCorners, corner_pieces(), 64);
    add_font(packs, ids::kBodyFont, ids::kBodyFont + ids::kSheetOffset, body_font());
    add_font(packs, ids::kValueFont, ids::kValueFont + ids::kSheetOffset, value_font());
    add_font(packs, ids::kTitleFont, ids::kTitleFont + ids::kSheetOffset, title_font());
    sprites(packs, ids::kDialogFrame, dialog_pieces(), 64);
    sprites(packs, ids::kHud, hud_pieces(), 128);
    sprites(packs, ids::kRune, rune_pieces(), 128);
    sprites(packs, ids::kUpgradeArt, upgrade_pieces(), 200);
    sprites(packs, ids::kTitleArt, title_pieces(), 240);
    sprites(packs, ids::kMarks, marker_pieces(), 128);

    const auto songs = demo_songs();
    packs.put(ids::kSongTitles, authoring::write_string_table(song_titles(songs)), kFlagStrings);
    for (std::size_t i = 0; i < songs.size(); ++i)
        packs.put(ids::kFirstSong + static_cast<std::uint32_t>(i), midi_file(songs[i]), kFlagMidi);
}

}  // namespace stormrend_oathfall_pc::demo
