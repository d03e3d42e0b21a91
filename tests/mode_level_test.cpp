// "--entities" and "--level" run on fixture levels made with the level writer.
#include <gtest/gtest.h>
#include <png.h>

#include <optional>
#include <sstream>

#include "assets/png.hpp"
#include "raster/midp.hpp"
#include "level_writer.hpp"
#include "pack_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

// Tile t of the 4 x 2 tileset is one flat colour; tile 0 is transparent.
Pixel tile_colour(std::uint16_t t) {
    // Index 0 and anything past the 4 x 2 sheet give 0, a fully transparent pixel, so callers can
    // test the result as "nothing drawn here".
    if (t == 0 || t >= 8) return 0;
    // Each tile from 1 to 7 gets its own opaque colour: tile 1 is red 50, green 180, blue 25. At
    // tile 7 the channels are 230, 60 and 175, so none spills out of its byte; a larger sheet
    // would need other factors.
    return 0xFF000000u | (std::uint32_t(t * 30 + 20) << 16) | (std::uint32_t(200 - t * 20) << 8) | (t * 25u);
}

// Paints the sheet pixel by pixel, with 16-pixel tiles numbered row by row: pixel (20, 17) gives 1
// * 4 + 1, tile 5.
Bytes tileset_png() {
    Bytes rgba;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Pixel p = tile_colour(static_cast<std::uint16_t>((y / 16) * 4 + x / 16));
            // The colour is packed as 0xAARRGGBB but the encoder takes R, G, B, A bytes, so alpha
            // moves from the top to the end.
            rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
        }
    }
    return encode_png_rgba(64, 32, rgba);
}

// One frame covering the sheet.

// 20 x 30 tiles: a ledge of tile 1 on row 20, tile 5 at (10, 27), solid ground of tile 2 below.
aw::MapSection fixture_map() {
    std::vector<std::string> rows;
    for (int r = 0; r < 30; ++r) {
        std::string row(20, '.');
        if (r >= 28) row.assign(20, 'b');
        if (r == 20) row.replace(5, 4, "aaaa");
        if (r == 27) row[10] = 'c';
        rows.push_back(row);
    }
    auto map = aw::map_from_rows(rows, {{'.', 0}, {'a', 1}, {'b', 2}, {'c', 5}}, {2});
    map.facing_right = true;
    // These two values have no effect on the expected pixels; they come back as q=12 and hs=4660
    // in the first line that "--level" prints.
    map.q = 12;
    map.hs = 4660;
    return map;
}

// The same layout as fixture_map(), written as a formula so that expected pixels don't depend on
// the level writer. Change both together: replace(5, 4, ...) there covers columns 5 to 8 here.
std::uint16_t fixture_tile(std::int64_t col, std::int64_t row) {
    if (row >= 28) return 2;
    if (row == 20 && col >= 5 && col <= 8) return 1;
    if (row == 27 && col == 10) return 5;
    return 0;
}

// Each entry is a type, its records as x, y and extra values, then a block for the whole group.
// The cases differ on purpose: type 6 has a block but no records, type 25 has neither, and type 3
// has five records, one more than the listing prints. The records add up to the 9 entities
// expected below.
const std::vector<aw::EntityGroupSpec> kGroups{
    {26, {{250, 400, {}}}, {}},
    {0, {{64, 32, {1}}}, {}},
    {11, {{80, 90, {1, 2, 1, 300, 400, 5, 6, 1, 0}}, {150, 90, {0, 1, 0, 7, 8, 9, 10, 0, 1}}}, {}},
    {6, {}, {5, 0, 7}},
    {25, {}, {}},
    {3, {{0, 0, {1, 0}}, {16, 0, {0, 1}}, {32, 0, {1, 1}}, {48, 0, {0, 0}}, {64, 0, {1, 0}}}, {}},
};

// A temporary pack directory holding three levels and, if wanted, the tileset. A resource id is
// the pack number times 1024 plus the chunk index, so RP9 chunk 1 is 9217.
struct Fixture {
    TempDir dir;
    std::uint64_t level_bits = 0;
    std::size_t level_bytes = 0;

    explicit Fixture(bool with_tileset = true) {
        aw::BitWriter out;
        // The map section and the entity list share one bit stream in this order, with no
        // alignment between them. Writing it by hand gives the exact bit count, which the
        // "--entities" summary must report.
        aw::write_map_section(out, fixture_map());
        aw::write_entity_list(out, fixture_map(), kGroups);
        level_bits = out.bit_count();
        level_bytes = out.bytes().size();
        aw::MapSection too_wide;
        too_wide.palette = {1};
        too_wide.width = 1025;
        too_wide.height = 1;
        // 9216: an empty chunk; 9217: the level; 9218: a map too wide to play.
        write_bytes(dir / "RP9", aw::write_pack({{}, {out.bytes()}, {aw::write_level(too_wide, {})}}));
        if (with_tileset) {
            // The tileset is image 2058 itself, as the world drawing reads it.
            std::vector<aw::PackChunk> chunks(11);
            // 2058 is 2 * 1024 + 10, so the image must sit at index 10; the ten chunks before it
            // stay empty.
            chunks[10] = {tileset_png(), 0xFD};
            write_bytes(dir / "RP2", aw::write_pack(chunks));
        }
    }
};

// getline drops the line ends, so a final newline adds no empty entry, and a missing one goes
// unnoticed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct DecodedRgba {
    std::uint32_t width = 0, height = 0;
    std::vector<Pixel> pixels;  // 0xAARRGGBB
};

// Read back with libpng, not with our own reader.
std::optional<DecodedRgba> read_png(const std::filesystem::path& path) {
    const Bytes file = read_bytes(path);
    png_image image{};
    // libpng refuses the read unless the version is set and the rest of the struct is zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it. It
    // also makes libpng convert whatever the file holds to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return std::nullopt;
    DecodedRgba out{image.width, image.height, {}};
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        out.pixels.push_back(std::uint32_t(rgba[i + 3]) << 24 | std::uint32_t(rgba[i]) << 16 |
                             std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    }
    return out;
}

}  // namespace

TEST(ModeEntities, ListsTheGroupsOfAFixtureLevel) {
    Fixture f;
    const auto r = run_game_exe({f.dir.path().string(), "--entities", "9217"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The stream is stored in whole bytes, so the total may exceed the bits written; the
    // difference is the "left" figure.
    const std::uint64_t total = f.level_bytes * 8;
    std::ostringstream block;
    block << "[5 0 7";
    // Only three values are given for type 6, and the listing shows all 80, so 77 zeros follow.
    for (int i = 3; i < 80; ++i) block << " 0";
    block << "]";
    const std::vector<std::string> expected{
        "level 9217: 20x30 tiles, 6 groups, 9 entities, bits " + std::to_string(f.level_bits) + "/" +
            std::to_string(total) + " (" + std::to_string(total - f.level_bits) + " left)",
        "  type 26 count 1 first=(250,400) last=(250,400) extra_values=0",
        "  type 0 count 1 first=(64,32) last=(64,32) extra_values=1",
        "  type 11 count 2 first=(80,90) last=(150,90) extra_values=18",
        "  type 6 count 0 first=none last=none extra_values=80",
        "  type 25 count 0 first=none last=none extra_values=0",
        "  type 3 count 5 first=(0,0) last=(64,0) extra_values=10",
        "  player spawn: (250,400), facing_right=true, start camera: (70,134)",
        "  type 26: player spawn; 1 record: (250,400)",
        "  type 0: tile-property marker (ORs a flag into iW); 1 record: (64,32) [1]",
        "  type 11: enemy class 1 (dQ=1); 2 records: (80,90) [1 2 1 300 400 5 6 1 0], (150,90) [0 1 0 7 8 9 10 0 1]",
        "  type 6: enemy action tables (aY/aZ, 40 entries each); 0 records, block of 80 values (2 non-zero) " +
            block.str(),
        "  type 25: tile-property marker (ORs a flag into iW); 0 records",
        "  type 3: camera zones (used in o() to adjust camera offset); 5 records: (0,0) [1 0], (16,0) [0 1], "
        "(32,0) [1 1], (48,0) [0 0], +1 more",
    };
    EXPECT_EQ(lines(r.out), expected);
    EXPECT_EQ(r.err, "");

    // The default level is 9217, also for an id that does not parse.
    EXPECT_EQ(run_game_exe({f.dir.path().string(), "--entities"}).out, r.out);
    EXPECT_EQ(run_game_exe({f.dir.path().string(), "--entities", "92x17"}).out, r.out);
}

// An empty chunk is found but reads as a 0x0 map, so it fails while parsing. 9219 would be chunk 3
// of a pack with chunks 0 to 2, so it fails one step earlier, under another name.
TEST(ModeEntities, FailedStepsStopWithTheirNames) {
    Fixture f;
    const auto empty = run_game_exe({f.dir.path().string(), "--entities", "9216"});
    EXPECT_EQ(empty.status, 101);
    EXPECT_EQ(empty.err, "parse entities: RP error: level 9216: implausible dimensions 0x0\n");
    const auto wide = run_game_exe({f.dir.path().string(), "--entities", "9218"});
    EXPECT_EQ(wide.status, 101);
    EXPECT_EQ(wide.err, "parse entities: RP error: level 9218: implausible dimensions 1025x1\n");
    const auto missing = run_game_exe({f.dir.path().string(), "--entities", "9219"});
    EXPECT_EQ(missing.status, 101);
    EXPECT_EQ(missing.err, "level chunk: RP error: resource 9219 (RP9 chunk 3) missing\n");
    EXPECT_EQ(missing.out, "");
}

// The view starts at (-8, 300), so it hangs over the map's left edge by 8 pixels and over its
// bottom by 140.
TEST(ModeLevel, WritesTheViewAndTheWholeMap) {
    Fixture f;
    const std::string prefix = (f.dir / "out").string();
    const auto r = run_game_exe({f.dir.path().string(), "--level", "9217", "-8", "300", prefix});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "level 9217: 20x30 tiles, 320x480 px, palette 4, q=12, hs=4660",
                                "tileset 64x32",
                                "wrote " + prefix + "-view.png and " + prefix + "-full.png",
                            }));

    const auto view = read_png(prefix + "-view.png");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->width, 240u);
    ASSERT_EQ(view->height, 320u);
    std::size_t wrong = 0;
    for (std::int64_t y = 0; y < 320; ++y) {
        for (std::int64_t x = 0; x < 240; ++x) {
            const std::int64_t mx = x - 8, my = y + 300;
            Pixel want = 0xFF000000u;
            // The sign is tested before dividing because -8 / 16 is 0 in C++, which would pass for
            // column 0. The right and top edges need no test: mx stays below 232 and my starts at
            // 300.
            if (mx >= 0 && my < 480) {
                const Pixel p = tile_colour(fixture_tile(mx / 16, my / 16));
                if (p) want = p;
            }
            // Mismatches are counted so that a broken frame gives one failure, not thousands.
            if (view->pixels[y * 240 + x] != want) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u);

    const auto full = read_png(prefix + "-full.png");
    ASSERT_TRUE(full);
    ASSERT_EQ(full->width, 320u);
    ASSERT_EQ(full->height, 480u);
    wrong = 0;
    for (std::int64_t y = 0; y < 480; ++y) {
        for (std::int64_t x = 0; x < 320; ++x) {
            // Unlike the view, the full map has no black backing: empty tiles must come out as
            // transparent pixels.
            if (full->pixels[y * 320 + x] != tile_colour(fixture_tile(x / 16, y / 16))) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(ModeLevel, FailedStepsStopWithTheirNames) {
    {
        // Without RP2 the level itself still parses, so its summary line is printed before the
        // tileset step fails.
        Fixture f(false);
        const auto r = run_game_exe({f.dir.path().string(), "--level", "9217", "0", "0", (f.dir / "x").string()});
        EXPECT_EQ(r.status, 101);
        EXPECT_EQ(lines(r.out), (std::vector<std::string>{"level 9217: 20x30 tiles, 320x480 px, palette 4, q=12, hs=4660"}));
        EXPECT_TRUE(r.err.starts_with("tileset 2058: RP error: " + (f.dir / "RP2").string() + ": ")) << r.err;
    }
    Fixture f;
    const auto wide = run_game_exe({f.dir.path().string(), "--level", "9218"});
    EXPECT_EQ(wide.status, 101);
    EXPECT_EQ(wide.err, "parse level: RP error: level 9218: implausible dimensions 1025x1\n");
    const auto missing = run_game_exe({f.dir.path().string(), "--level", "9300"});
    EXPECT_EQ(missing.status, 101);
    EXPECT_EQ(missing.err, "level chunk: RP error: resource 9300 (RP9 chunk 84) missing\n");
    // Everything loads here, so the run gets as far as writing; the missing directory must be
    // reported, not created.
    const auto unwritable =
        run_game_exe({f.dir.path().string(), "--level", "9217", "0", "0", (f.dir / "no-such-dir" / "x").string()});
    EXPECT_EQ(unwritable.status, 101);
    EXPECT_TRUE(unwritable.err.starts_with("write level view: ")) << unwritable.err;
    EXPECT_FALSE(std::filesystem::exists(f.dir / "no-such-dir"));
}
