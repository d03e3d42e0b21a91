// The demo pack directory written by make-demo-packs, checked through the game's own readers:
// everything the shell loads at boot and on its screens is there, in six languages, with HD
// sheets, and the generator writes the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/anim.hpp"
#include "assets/font.hpp"
#include "assets/resources.hpp"
#include "assets/sprite.hpp"
#include "music/midi.hpp"
#include "raster/midp.hpp"
#include "shell/menu.hpp"
#include "demo_pack_dir.hpp"
#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

using testing_support::read_bytes;
using testing_support::run_game_exe;
using testing_support::run_program;
using testing_support::TempDir;

// Ids of the six string tables, English first; the tests use the index into this array as the
// language number. An id is pack number times 1024 plus chunk index, so 10240 is chunk 0 of RP10
// and 33792 is chunk 0 of RP33.
constexpr std::uint32_t kLanguageTables[6] = {10240, 12288, 33792, 29696, 30720, 32768};
// String indices of the language names, valid in each table. The tests use them only as a group,
// so their order here does not have to match kLanguageTables.
constexpr std::uint32_t kLanguageNames[6] = {23, 24, 21, 20, 22, 19};

// The string indices the shell reads (menu labels are checked through the menu chunk).
constexpr int kShellStrings[] = {0,  1,  2,  19, 20, 21, 22, 23, 24,  36,  44,  54,  55,  56,  57,
                                 58, 59, 60, 61, 62, 63, 114, 115, 234, 235, 274, 292};

// Reads a whole tree into memory, keyed by path relative to dir with forward slashes. The map
// sorts the names, so two trees compare equal whatever order the file system lists them in.
// Directories themselves are not recorded.
std::map<std::string, Bytes> files_under(const std::filesystem::path& dir) {
    std::map<std::string, Bytes> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[std::filesystem::relative(e.path(), dir).generic_string()] = read_bytes(e.path());
    return out;
}

// The tests share one directory, possibly with other suites and processes, so they must treat
// dir() as read-only. Anything a test writes goes into a TempDir of its own.
class DemoPacks : public ::testing::Test {
protected:
    // The first call to demo_pack_dir() may run the generator here. A non-empty error holds its
    // exit status and stderr, which the failed comparison prints.
    static void SetUpTestSuite() { ASSERT_EQ(testing_support::demo_pack_dir().error, ""); }
    static const std::filesystem::path& dir() { return testing_support::demo_pack_dir().path(); }

    // Loads one string table. ASSERT macros need a void function, so a failed load is recorded
    // with EXPECT and an empty vector is returned.
    static std::vector<std::string> table(Resources& res, std::uint32_t id) {
        auto t = res.strings(id);
        EXPECT_TRUE(t.has_value()) << id << ": " << (t ? "" : t.error().display());
        return t ? *t : std::vector<std::string>{};
    }
    // As with table(), a failed load is recorded and the font is then built from an empty sprite
    // set.
    static Font font(Resources& res, std::uint32_t id) {
        auto set = res.sprite_set(id);
        EXPECT_TRUE(set.has_value()) << "font " << id << ": " << (set ? "" : set.error().display());
        return Font::from_sprite_set(set ? *set : SpriteSet{});
    }
};

// Runs the generator a second time into a directory that already holds a stray pack, then compares
// file names and contents with the shared directory. If RP99 survived, the name lists would
// differ.
TEST_F(DemoPacks, GeneratingAgainWritesTheSameBytes) {
    TempDir again;
    // An earlier generation's leftovers must not survive a new one either.
    testing_support::write_bytes(again / "RP99", {1, 2, 3});
    const auto run = run_program(STORMREND_MAKE_DEMO_PACKS, {again.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto first = files_under(dir()), second = files_under(again.path());
    // Two empty trees would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    std::vector<std::string> names_first, names_second;
    for (const auto& [name, bytes] : first) names_first.push_back(name);
    for (const auto& [name, bytes] : second) names_second.push_back(name);
    // Names are compared apart from contents so that a failure prints the missing or extra file
    // instead of a dump of bytes.
    EXPECT_EQ(names_first, names_second);
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        if (other != second.end()) {
            // Wrapping the comparison in EXPECT_TRUE keeps the bytes out of the failure message. A
            // file absent from the second run was already reported by the name comparison.
            EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
        }
    }
}

TEST_F(DemoPacks, EveryLanguageHasEveryShellString) {
    Resources res(dir());
    std::set<std::string> english_names;
    for (int lang = 0; lang < 6; ++lang) {
        const auto strings = table(res, kLanguageTables[lang]);
        // 292 is the highest index in kShellStrings, so this one fatal check makes the fixed
        // indices used below valid.
        ASSERT_GT(strings.size(), 292u) << "language " << lang;
        for (int index : kShellStrings)
            EXPECT_FALSE(strings[static_cast<std::size_t>(index)].empty()) << "language " << lang << " string " << index;
        EXPECT_NE(strings[115].find('%'), std::string::npos) << "about page of language " << lang << " lacks the version mark";
        // The six language names sit at the same places in every table, all different.
        std::set<std::string> names;
        for (auto n : kLanguageNames) names.insert(strings[n]);
        // The set drops duplicates, so it has six entries only when the six names all differ.
        EXPECT_EQ(names.size(), 6u) << "language " << lang;
        if (lang == 0) {
            english_names = names;
        } else {
            EXPECT_EQ(names, english_names);
        }
        // No markup characters at the start of the prompt texts (they would be eaten).
        for (int index : {36, 44}) EXPECT_EQ(std::string("&^*").find(strings[static_cast<std::size_t>(index)][0]), std::string::npos);
    }
    // The tables really are translations: the sound prompt differs from English in every other one.
    const auto english = table(res, kLanguageTables[0]);
    for (int lang = 1; lang < 6; ++lang) EXPECT_NE(table(res, kLanguageTables[lang])[44], english[44]) << lang;
}

TEST_F(DemoPacks, EverythingBootLoadsIsThere) {
    Resources res(dir());
    EXPECT_TRUE(res.chunk(1053).has_value());
    EXPECT_TRUE(res.chunk(1028).has_value());
    // Smallest frame count accepted for each sprite set; more is fine. Some minimums match frames
    // used by number in these tests: 1029 needs frames 2 and 3 for the arrows, 1036 frames 5 to 8,
    // and 1039 frames 0 to 4.
    std::map<std::uint32_t, std::size_t> min_frames = {
        {1029, 4}, {1030, 4}, {1031, 95}, {1032, 95}, {1033, 95}, {1035, 1}, {1036, 9},
        {1037, 1}, {1038, 2}, {1039, 5},  {1040, 1},
    };
    for (const auto& [id, frames] : min_frames) {
        auto set = res.sprite_set(id);
        ASSERT_TRUE(set.has_value()) << id << ": " << set.error().display();
        EXPECT_GE(set->frames.size(), frames) << id;
        for (const auto& f : set->frames) {
            // A frame's rectangle must lie inside its sheet. The sum is the first column past the
            // frame, so being equal to the sheet width is still in range.
            EXPECT_LE(f.src_x + f.width, static_cast<std::int32_t>(set->image->width)) << id;
            EXPECT_LE(f.src_y + f.height, static_cast<std::int32_t>(set->image->height)) << id;
        }
    }
    // The title art: banner frames at the top, the picture frames ending at the screen's
    // bottom-right corner where the menu draws them.
    auto title = res.sprite_set(1039);
    ASSERT_TRUE(title.has_value());
    const auto& f = title->frames;
    EXPECT_EQ(f[0].anchor_y, 0);
    EXPECT_EQ(f[0].width, 240);
    // Frames 0 and 1 make up the banner, one above the other, so its height is the sum of theirs.
    const int banner = f[0].height + f[1].height;
    EXPECT_LT(banner, 55) << "the banner must leave room for the sound prompt at y 55";
    for (int i = 2; i <= 4; ++i) {
        // Anchors of the picture frames count from the corner at (240, 320), so they have to be
        // negative enough to pull the frame back on screen: one 60 wide needs anchor_x of -60 or
        // less.
        EXPECT_LE(240 + f[static_cast<std::size_t>(i)].anchor_x + f[static_cast<std::size_t>(i)].width, 240) << i;
        EXPECT_LE(320 + f[static_cast<std::size_t>(i)].anchor_y + f[static_cast<std::size_t>(i)].height, 320) << i;
        // With a banner 50 high, a picture may start no higher than y 110, which means an anchor_y
        // of at least -210.
        EXPECT_GE(320 + f[static_cast<std::size_t>(i)].anchor_y, banner + 60) << "frame " << i << " covers the menu";
    }
    // The HUD plate: action 4 of animation set 1025 draws frames of sprite set 1036, and the
    // weapon icons are frames 5 to 8.
    auto hud_anim_bytes = res.chunk(1025);
    ASSERT_TRUE(hud_anim_bytes.has_value());
    const auto hud_anim = load_anim_set(*hud_anim_bytes);
    auto plate = frames_for_action_transform(hud_anim, 4, 0);
    ASSERT_TRUE(plate.has_value());
    EXPECT_FALSE(plate->empty());
    auto hud = res.sprite_set(1036);
    // The animation set and the sprite set are separate chunks linked only by frame number, so a
    // sheet with too few frames would leave the plate pointing past its end.
    for (const auto& piece : *plate) EXPECT_LT(piece.frame, hud->frames.size());
    for (std::size_t icon = 5; icon <= 8; ++icon) {
        EXPECT_EQ(hud->frames[icon].width, 16);
        EXPECT_EQ(hud->frames[icon].height, 16);
    }
}

// Checks each font against the texts it is used for: the body font against whole string tables,
// the value font against menu labels and the values shown with them, and the title font against
// string 274 alone.
TEST_F(DemoPacks, FontsHaveAGlyphForEveryCharacterTheyDraw) {
    Resources res(dir());
    const Font body = font(res, 1031), value = font(res, 1032), title = font(res, 1033);
    // The definition is parsed from the raw chunk because the stored form is what matters here:
    // frame 3 carries the marker 255 in aux_h.
    auto def = res.chunk(1031);
    ASSERT_TRUE(def.has_value());
    auto parsed = parse_sprite_def(*def);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->frames.at(3).aux_h, 255) << "the body font is stored in the code-delta form";
    // In the loaded font, aux_h of frame 0 holds the line height.
    EXPECT_GT(body.sprites.frames.at(0).aux_h, 10) << "line height";

    auto menu_bytes = res.chunk(1028);
    ASSERT_TRUE(menu_bytes.has_value());
    const Menu menu = Menu::from_chunk(*menu_bytes);
    for (int lang = 0; lang < 6; ++lang) {
        const auto strings = table(res, kLanguageTables[lang]);
        // Looks up code points, not bytes, so an accented letter stored as two UTF-8 bytes counts
        // as one glyph. Line breaks need no glyph and are skipped.
        auto check = [&](const Font& f, const std::string& text, const char* which) {
            for (auto code : utf8_code_points(text)) {
                if (code == '\n') continue;
                EXPECT_NE(f.glyph(code), nullptr) << which << " font lacks U+" << std::hex << code << " of \"" << text
                                                  << "\" (language " << lang << ")";
            }
        };
        for (const auto& s : strings) check(body, s, "body");
        for (auto item : menu.items) check(value, strings[Menu::label(item)], "value");
        // These strings are not reached through an item's own label: 234 and 235 are appended to
        // the labels of action 1 items, and 19 to 24 are the language names shown in place of
        // label 23.
        for (int index : {234, 235, 19, 20, 21, 22, 23, 24}) check(value, strings[static_cast<std::size_t>(index)], "value");
        check(title, strings[274], "title");
        // Leaves at least 4 of the screen's 240 pixels free beside the title.
        EXPECT_LE(title.width(strings[274]), 236) << "title of language " << lang;
    }
}

TEST_F(DemoPacks, MenuIsCompleteAndEveryLabelFitsBetweenTheArrows) {
    Resources res(dir());
    auto bytes = res.chunk(1028);
    ASSERT_TRUE(bytes.has_value());
    const Menu menu = Menu::from_chunk(*bytes);
    // Items 9 to 18 are read by index below, so at least 19 have to exist.
    ASSERT_GE(menu.items.size(), 19u);
    const auto& items = menu.items;
    EXPECT_EQ(Menu::action(items[0]), 0u) << "start";
    // Start opens the group beginning at item 9, which the loop below checks item by item.
    EXPECT_EQ(Menu::target(items[0]), 9u);
    EXPECT_TRUE(Menu::first_of_group(items[0]));
    for (std::size_t i = 9; i <= 18; ++i) {
        EXPECT_EQ(Menu::action(items[i]), 5u) << i;
        // Labels rise in step with the items: item 9 has string 54 and item 18 has string 63.
        EXPECT_EQ(Menu::label(items[i]), 54 + (i - 9)) << i;
    }
    EXPECT_TRUE(Menu::first_of_group(items[9]));
    EXPECT_TRUE(Menu::last_of_group(items[18]));
    std::set<std::uint32_t> actions;
    // Action 5 items count even when they cannot be selected, since they are still drawn. The
    // label loop further down uses the same filter.
    for (auto item : items)
        if (Menu::selectable(item) || Menu::action(item) == 5) actions.insert(Menu::action(item));
    for (std::uint32_t a : {0u, 1u, 3u, 4u, 5u, 6u, 8u, 11u, 12u}) EXPECT_TRUE(actions.contains(a)) << "action " << a;
    // Every open action leads into a group (its first item or the one after a hidden header);
    // the exit key comes back.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Menu::selectable(items[i]) && Menu::action(items[i]) == 0) {
            const std::size_t t = Menu::target(items[i]);
            // Fatal, because the target is used as an index right after.
            ASSERT_LT(t, items.size());
            EXPECT_TRUE(Menu::first_of_group(items[t]) || (t > 0 && Menu::first_of_group(items[t - 1]) &&
                                                            !Menu::selectable(items[t - 1])))
                << i;
            // Works on a copy so that each open and back round trip starts from the untouched
            // menu. Going back has to put the cursor on the item that opened the group.
            Menu m = menu;
            m.cursor = i;
            m.open(Menu::target(items[i]));
            m.back();
            EXPECT_EQ(m.cursor, i);
        }

    // The label sits between the arrows the menu draws beside it: frame 2 at
    // 120 - 2w - gap and frame 3 at 120 + gap + w (w its width, gap four W advances).
    const Font body = font(res, 1031), value = font(res, 1032);
    auto arrows = res.sprite_set(1029);
    ASSERT_TRUE(arrows.has_value());
    const auto& left = arrows->frames.at(2);
    const auto& right = arrows->frames.at(3);
    // The gap is measured in the body font, though the labels themselves are measured in the value
    // font below.
    const int gap = 4 * body.advance('W');
    // Worked example with a W advance of 8 and arrows 10 wide with zero anchors: gap is 32, the
    // left arrow ends at 120 - 20 - 32 + 10 = 78, and the right one starts at 120 + 32 + 10 = 162.
    const int left_end = 120 - 2 * left.width - gap + left.anchor_x + left.width;
    const int right_start = 120 + gap + left.width + right.anchor_x;
    for (int lang = 0; lang < 6; ++lang) {
        const auto strings = table(res, kLanguageTables[lang]);
        std::vector<std::string> labels;
        for (auto item : items) {
            if (!Menu::selectable(item) && Menu::action(item) != 5) continue;
            const auto label = Menu::label(item);
            if (Menu::action(item) == 1) {
                // An action 1 item is shown with either string 234 or 235 after its label, and
                // both forms have to fit.
                labels.push_back(strings[label] + " " + strings[234]);
                labels.push_back(strings[label] + " " + strings[235]);
            } else if (label == 23) {
                // Label 23 stands for the current language's name, so each of the six names has to
                // fit in its place.
                for (auto n : kLanguageNames) labels.push_back(strings[n]);
            } else {
                EXPECT_FALSE(strings[label].empty()) << "label " << label << " of language " << lang;
                labels.push_back(strings[label]);
            }
        }
        for (const auto& text : labels) {
            const int w = value.width(text);
            // The label is centred on x 120 with at least one pixel free on each side. In the
            // example above a width of 82 spans 79 to 161 and fits. At 83 the halving rounds down
            // to 41, so the label ends at 162 and fails on the right.
            EXPECT_GE(120 - w / 2, left_end + 1) << "\"" << text << "\" runs into the left arrow";
            EXPECT_LE(120 - w / 2 + w, right_start - 1) << "\"" << text << "\" runs into the right arrow";
        }
    }
}

TEST_F(DemoPacks, SongsAreFormatOneWithTempoChangesAndTheMenuThemeRunsHalfAMinute) {
    Resources res(dir());
    // Eleven songs with consecutive ids; the audio test at the end expects the same number of
    // lines.
    for (std::uint32_t id = 1054; id <= 1064; ++id) {
        auto bytes = res.chunk(id);
        ASSERT_TRUE(bytes.has_value()) << id;
        auto header = validate_midi(*bytes);
        ASSERT_TRUE(header.has_value()) << id << ": " << header.error();
        EXPECT_EQ(header->format, 1) << id;
        EXPECT_GE(header->tracks, 4) << id;
        auto song = parse_song(*bytes);
        ASSERT_TRUE(song.has_value()) << id << ": " << song.error();
        EXPECT_GT(song->total_ms, 5000u) << id;
        auto events = read_midi_events(*bytes);
        ASSERT_TRUE(events.has_value());
        const auto tempos = std::count_if(events->events.begin(), events->events.end(),
                                          [](const RawEvent& e) { return e.is_tempo(); });
        // One tempo event only sets the speed; a second is needed for a change within the song.
        EXPECT_GE(tempos, 2) << id;
        // 1063 is the menu theme, held to a longer minimum than the 5 seconds asked of the others.
        if (id == 1063) {
            EXPECT_GE(song->total_ms, 30000u);
        }
    }
}

// Derives the expected HD file names from the PNG chunks in the packs, then compares them with the
// hd directory as sets. A missing sheet and a leftover one both fail.
TEST_F(DemoPacks, EverySheetHasAnHdSheetDrawnAtFourTimesTheSize) {
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with("RP")) continue;
        // The digits after RP give the pack number, which with the chunk index makes the resource
        // id: chunk 2 of RP13 is 13 * 1024 + 2 = 13314.
        const std::uint32_t pack = static_cast<std::uint32_t>(std::stoul(name.substr(2)));
        auto parsed = parse_pack(read_bytes(entry.path()));
        ASSERT_TRUE(parsed.has_value()) << name;
        for (std::size_t i = 0; i < parsed->chunk_count(); ++i) {
            if (parsed->chunk_flags[i] != kChunkFlagPng) continue;
            const std::uint32_t id = pack * 1024 + static_cast<std::uint32_t>(i);
            const std::string hd_name = std::to_string(id) + "_0.png";
            expected.insert(hd_name);
            auto phone = image_from_png(*parsed->chunk(i));
            ASSERT_TRUE(phone.has_value()) << id;
            const auto hd_path = dir() / "hd" / hd_name;
            ASSERT_TRUE(std::filesystem::exists(hd_path)) << hd_name;
            auto hd = image_from_png(read_bytes(hd_path));
            ASSERT_TRUE(hd.has_value()) << hd_name;
            EXPECT_EQ(hd->width, 4 * phone->width) << hd_name;
            EXPECT_EQ(hd->height, 4 * phone->height) << hd_name;
            // Drawn at the higher resolution: a plain 4x enlargement would make every 4x4
            // block one colour.
            std::size_t mixed = 0;
            // Walks the sheet in 4x4 blocks, each covering one phone pixel. The bound admits only
            // whole blocks, so the reads stay inside the sheet even if the size checks above
            // failed.
            for (std::uint32_t by = 0; by + 4 <= hd->height; by += 4)
                for (std::uint32_t bx = 0; bx + 4 <= hd->width; bx += 4) {
                    const Pixel first = hd->pixels[by * hd->width + bx];
                    bool same = true;
                    for (std::uint32_t y = 0; y < 4 && same; ++y)
                        for (std::uint32_t x = 0; x < 4 && same; ++x) same = hd->pixels[(by + y) * hd->width + bx + x] == first;
                    // One block with two colours is enough to show that the sheet is not a plain
                    // enlargement.
                    if (!same) ++mixed;
                }
            EXPECT_GT(mixed, 0u) << hd_name << " looks like the phone sheet enlarged";
        }
    }
    // The palette-key variants (the render test's sheet, the boxes', the doors', the tileset's
    // and the decorations') have their own HD sheets.
    for (const char* keyed : {"13314_13315.png", "6147_6151.png", "6147_6152.png", "2054_2063.png", "2054_2064.png",
                              "2058_2069.png", "2058_2070.png", "3077_3085.png", "3077_3086.png"})
        expected.insert(keyed);
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(dir() / "hd")) present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);

    Resources res(dir());
    // The file checks above bypass Resources. From here on, a scale of 4 shows that the loader
    // really picks the HD sheets.
    ASSERT_TRUE(res.enable_hd());
    auto title = res.sprite_set(1039);
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->image->scale, 4u);
    // The pair of ids, sheet and palette, matches the file 13314_13315.png in the list above.
    auto variant = res.image(13314, 13315);
    ASSERT_TRUE(variant.has_value()) << variant.error().display();
    EXPECT_EQ(variant.value()->scale, 4u);
}

// The executable's windowless modes on the demo directory.
TEST_F(DemoPacks, ListingRenderTestAndAudioRunCleanly) {
    const auto listing = run_game_exe({dir().string()});
    EXPECT_EQ(listing.status, 0) << listing.err;
    // RP10 holds the English table, id 10240. The line checked next also shows that non-ASCII text
    // reaches the output intact.
    EXPECT_NE(listing.out.find("RP10 strings (560):"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("[19] \"Português\""), std::string::npos) << listing.out;
    EXPECT_EQ(listing.err, "");

    // Output goes to a separate directory because an extra file among the packs would break the
    // name comparison in GeneratingAgainWritesTheSameBytes.
    TempDir work;
    const auto render = run_game_exe({dir().string(), "--render-test", (work / "frame.png").string()});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_NE(render.out.find("RP13 sheet: "), std::string::npos) << render.out;
    EXPECT_NE(render.out.find("wrote "), std::string::npos) << render.out;
    EXPECT_TRUE(std::filesystem::exists(work / "frame.png"));

    const auto audio = run_game_exe({dir().string(), "--audio", (work / "song").string()});
    EXPECT_EQ(audio.status, 0) << audio.err;
    std::size_t lines = 0;
    // Counts occurrences of the marker, moving one character past each hit so that the search
    // advances. There should be one for each song from 1054 to 1064.
    for (std::size_t at = audio.out.find("midi "); at != std::string::npos; at = audio.out.find("midi ", at + 1)) ++lines;
    EXPECT_EQ(lines, 11u) << audio.out;
    // The report's text is checked as well as the exit status, so a song marked bad in the output
    // fails the test even if the program returns 0.
    EXPECT_EQ(audio.out.find("INVALID"), std::string::npos) << audio.out;
    EXPECT_EQ(audio.out.find("FAILED"), std::string::npos) << audio.out;
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
