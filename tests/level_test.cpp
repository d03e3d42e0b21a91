// The bit reader, the tile-map section of level chunks and the two tile renderers.
#include <gtest/gtest.h>

#include <random>

#include "level_writer.hpp"
#include "level/level.hpp"

using namespace stormrend_oathfall_pc;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

// Bit i of the stream is bit (i % 8) of byte i / 8; zero past the end.
std::uint32_t reference_bits(const Bytes& data, std::uint64_t start, std::uint32_t count) {
    // Bits are gathered one at a time so the result shares no word or byte shortcuts with the
    // reader it checks. The shift by i needs count to be at most 32.
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t bit = start + i;
        const std::uint32_t byte = bit / 8 < data.size() ? data[bit / 8] : 0u;
        value |= ((byte >> (bit % 8)) & 1u) << i;
    }
    return value;
}

}  // namespace

// The three bytes hold 24 bits, so the reads go from inside byte 0 across both byte borders and
// then far past the end, where bits count as read but come back as zero.
TEST(BitReader, ReadsLowBitsFirstAcrossBytesAndZerosPastTheEnd) {
    const Bytes data{0b1011'0100, 0xFF, 0x01};
    BitReader r(data);
    // The low three bits of 1011'0100 are 100. The 10110 above them is left for the seven-bit
    // read.
    EXPECT_EQ(r.read(3), 0b100u);
    EXPECT_EQ(r.read(0), 0u);
    EXPECT_EQ(r.bits_read(), 3u);
    EXPECT_EQ(r.read(7), 0b10110u | (0b11u << 5));  // five bits of byte 0, two of byte 1
    EXPECT_EQ(r.read(32), 0x7Fu);                    // six ones, then byte 2's one, then zeros
    EXPECT_EQ(r.bits_read(), 42u);
    EXPECT_EQ(r.read(16), 0u);
    EXPECT_EQ(r.bits_read(), 58u);
    EXPECT_TRUE(r.at_zero_tail());
    // A skip this long shows that the position is kept in more than 32 bits and that skipping is
    // not clamped to the data's end.
    r.skip(std::uint64_t{1} << 40);
    EXPECT_EQ(r.bits_read(), 58u + (std::uint64_t{1} << 40));
    EXPECT_EQ(r.read(32), 0u);

    BitReader tail(data);
    tail.read(16);
    EXPECT_FALSE(tail.at_zero_tail()) << "byte 2 still has a set bit";
    // This takes bit 16, the last set bit. Seven bits of byte 2 remain, all zero, so the zero tail
    // starts before the data has run out.
    tail.read(1);
    EXPECT_TRUE(tail.at_zero_tail());
}

// Random reads and skips are compared with reference_bits. The fixed seed makes a failing sequence
// repeat on the next run.
TEST(BitReader, AgreesWithABitByBitReadingForAnyWidths) {
    std::mt19937 rng(7);
    Bytes data(64);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    BitReader r(data);
    std::uint64_t at = 0;
    // The data ends at bit 512 and the loop runs to at least bit 612, so reads straddling the end
    // and reads wholly past it can both occur.
    while (at < data.size() * 8 + 100) {
        // Widths run from 0 to 32, so the empty read and the full word are both included.
        const std::uint32_t width = rng() % 33;
        if (rng() % 4 == 0) {
            // Up to four times the width, at most 128 bits, so one skip can pass over several
            // bytes at once.
            const std::uint32_t skipped = width * (rng() % 5);
            r.skip(skipped);
            at += skipped;
        } else {
            ASSERT_EQ(r.read(width), reference_bits(data, at, width)) << "at bit " << at << " width " << width;
            at += width;
        }
        // Checked after skips as well as reads: a skip returns no value, so a wrong position would
        // otherwise show only at a later read.
        ASSERT_EQ(r.bits_read(), at);
    }
}

// The first two writes give 1101 in the low half of byte 0. The ten ones then fill its upper four
// bits and the low six of byte 1, whose top two bits stay zero as padding.
TEST(BitWriter, WritesLowBitsFirst) {
    aw::BitWriter w;
    w.write(0b101, 3);
    w.write(1, 1);
    w.write(0x3FF, 10);
    EXPECT_EQ(w.bytes(), (Bytes{0b1111'1101, 0b0011'1111}));
    EXPECT_EQ(w.bit_count(), 14u);
    // 8 needs four bits. A value too wide for its field is refused rather than cut down, which
    // would silently change the field.
    EXPECT_THROW(w.write(8, 3), std::invalid_argument);
}

TEST(LevelMap, ReadsEveryFieldOfAHandBuiltSection) {
    aw::BitWriter w;
    // Unused fields are written as ones, so a reader that is off by some bits picks up wrong
    // values instead of harmless zeros.
    w.write(0x7FF, 11);   // not used
    w.write(513, 10);     // q
    // The stored bit means left while the parsed field means right, so a 1 here must come out as
    // facing_right == false.
    w.write(1, 1);        // starts facing left
    w.write(1, 1);        // enemy art 11
    w.write(0, 1);        // enemy art 12
    w.write(1, 1);        // not used
    w.write(0xBEEF, 16);  // hs
    w.write(1, 1);        // not used
    w.write(3, 16);       // N
    w.write(9, 4);        // k
    w.write(300, 9);
    w.write(7, 9);
    w.write(511, 9);
    w.write(3, 16);  // width
    w.write(2, 16);  // height
    // Three palette entries need two bits per index, and cells run row by row. Index 1 gives 7,
    // index 0 gives 300, index 2 gives 511, and the index beyond the palette gives tile 0.
    for (std::uint32_t index : {1u, 0u, 2u, 3u, 1u, 1u}) w.write(index, 2);  // 3 is beyond the palette
    // All ones, so flags read from this gap would come out as three trues instead of false, true,
    // false.
    w.write(0xFF, 8);  // not used
    w.write(0b010, 3);  // flags
    // A marker with a known value: it reads back intact only if the parser consumed exactly the
    // section's bits.
    w.write(0x2AB, 10);  // whatever follows
    BitReader reader(w.bytes());
    auto level = parse_level_from_reader(77, reader);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level->id, 77u);
    EXPECT_EQ(level->q, 513u);
    EXPECT_EQ(level->hs, 0xBEEFu);
    EXPECT_FALSE(level->facing_right);
    EXPECT_TRUE(level->enemy_art_11);
    EXPECT_FALSE(level->enemy_art_12);
    EXPECT_EQ(level->palette, (std::vector<std::uint16_t>{300, 7, 511}));
    EXPECT_EQ(level->width, 3u);
    EXPECT_EQ(level->height, 2u);
    EXPECT_EQ(level->tiles, (std::vector<std::uint16_t>{7, 300, 511, 0, 7, 7}));
    EXPECT_EQ(level->flags, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(reader.read(10), 0x2ABu) << "the reader stops right after the flags";
}

TEST(LevelMap, FacingBitAndWriterRoundTrip) {
    for (bool facing : {false, true}) {
        // The palette keeps the order of the character list, so 12, 40 and 0 are entries 0, 1 and
        // 2. The last argument names tile ids, not indices: 40 sets the flag of entry 1.
        auto map = aw::map_from_rows({"ab.", "..b"}, {{'a', 12}, {'b', 40}, {'.', 0}}, {40});
        map.facing_right = facing;
        map.enemy_art_12 = true;
        map.q = 9;
        auto level = parse_level(5, aw::write_level(map, {}));
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level->facing_right, facing);
        EXPECT_TRUE(level->enemy_art_12);
        EXPECT_EQ(level->q, 9u);
        EXPECT_EQ(level->tiles, (std::vector<std::uint16_t>{12, 40, 0, 0, 0, 40}));
        EXPECT_EQ(level->palette, (std::vector<std::uint16_t>{12, 40, 0}));
        EXPECT_EQ(level->flags, (std::vector<bool>{false, true, false}));
    }
}

// 1024 is the largest side accepted and 1 the smallest. Each side is tested on its own, so a good
// width does not excuse a bad height.
TEST(LevelMap, DimensionsAreCheckedWithTheExactMessage) {
    struct Case {
        std::uint32_t width, height;
        const char* error;  // nullptr: parses
    } const cases[] = {
        {1024, 1024, nullptr},
        {1, 1, nullptr},
        {1025, 1, "level 9217: implausible dimensions 1025x1"},
        {0, 5, "level 9217: implausible dimensions 0x5"},
        {5, 0, "level 9217: implausible dimensions 5x0"},
        {3, 65535, "level 9217: implausible dimensions 3x65535"},
    };
    for (const auto& c : cases) {
        aw::MapSection map;
        map.palette = {6};
        map.width = c.width;
        map.height = c.height;
        auto level = parse_level(9217, aw::write_level(map, {}));
        if (c.error) {
            ASSERT_FALSE(level) << c.width << "x" << c.height;
            EXPECT_EQ(level.error().message, c.error);
            EXPECT_EQ(level.error().display(), std::string("RP error: ") + c.error);
        } else {
            ASSERT_TRUE(level) << level.error();
            ASSERT_EQ(level->tiles.size(), std::size_t{c.width} * c.height);
            // No cells were given. With a single palette entry an index takes no bits, so even the
            // last of 1024 x 1024 tiles resolves to entry 0, tile 6.
            EXPECT_EQ(level->tiles.back(), 6);
        }
    }
}

TEST(LevelMap, SmallPalettesAndZeroWidthEntries) {
    // Header fields before the palette: 62 bits; width and height: 32; the gap before the flags: 8.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> palette;
        std::optional<std::uint32_t> k;
        std::vector<std::uint32_t> cells;
        std::vector<std::uint16_t> tiles;
        // Written as a sum of the section's parts. For N = 5 that is 62 + 15 palette bits + 32 +
        // 12 index bits + 8 + 5 flags = 134; with N = 0 or 1 the indices add nothing.
        std::uint64_t section_bits;
    } const cases[] = {
        {"N = 0", {}, 5, {}, {0, 0, 0, 0}, 62 + 32 + 8},
        {"N = 1", {9}, 4, {}, {9, 9, 9, 9}, 62 + 4 + 32 + 8 + 1},
        {"k = 0", {0, 0, 0}, 0, {2, 1, 0, 1}, {0, 0, 0, 0}, 62 + 32 + 4 * 2 + 8 + 3},
        {"N = 5", {1, 2, 3, 4, 5}, 3, {4, 0, 7, 1}, {5, 1, 0, 2}, 62 + 15 + 32 + 4 * 3 + 8 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        aw::MapSection map;
        map.palette = c.palette;
        map.entry_bits = c.k;
        map.width = 2;
        map.height = 2;
        map.cells = c.cells;
        // One flag per palette entry, all true, so a flag read from the wrong place is likely to
        // show as false.
        map.flags.assign(c.palette.size(), true);
        aw::BitWriter w;
        aw::write_map_section(w, map);
        // Nine marker bits directly after the section. Together with bits_read they show that
        // zero-width entries and indices leave the reader in the right place.
        w.write(0x155, 9);
        BitReader reader(w.bytes());
        auto level = parse_level_from_reader(1, reader);
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level->tiles, c.tiles);
        EXPECT_EQ(level->palette.size(), c.palette.size());
        EXPECT_EQ(level->flags, std::vector<bool>(c.palette.size(), true));
        EXPECT_EQ(reader.bits_read(), c.section_bits);
        EXPECT_EQ(reader.read(9), 0x155u);
    }
}

TEST(LevelMap, TruncatedChunkReadsZerosInsteadOfFailing) {
    // All four ids are flagged, so the false flags expected after the cut can only come from bits
    // that are gone.
    auto map = aw::map_from_rows({"abcd", "dcba"}, {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}}, {1, 2, 3, 4});
    const Bytes full = aw::write_level(map, {});
    // Cut after the height field: 62 + 3 + 4*3 + 32 = 109 bits, so 14 bytes hold it.
    const Bytes cut(full.begin(), full.begin() + 14);
    auto level = parse_level(3, cut);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level->width, 4u);
    EXPECT_EQ(level->flags, std::vector<bool>(4, false));
    // Cells whose index bits are gone read index 0, the first entry.
    EXPECT_EQ(level->tiles.back(), 1);
    // With no data every field reads as zero, so an empty chunk is refused for its 0x0 size and
    // not for its length.
    auto empty = parse_level(3, {});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "level 3: implausible dimensions 0x0");
}

TEST(LevelIndex, NamesTheNinePlayableChunks) {
    // The accepted ids are multiples of 1024 with n = id / 1024 - 18: 26624 / 1024 = 26 gives 8.
    // Zero stands for every other id, including neighbours such as 19455 and 19457 and multiples
    // outside the range such as 18432 and 28672.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {19456, 1}, {20480, 2}, {26624, 8}, {27648, 9}, {28672, 0}, {19457, 0},
        {18432, 0}, {9217, 0},  {0, 0},     {19455, 0}, {0xFFFFFC00u, 0},
    };
    for (const auto& [id, n] : cases) EXPECT_EQ(level_index(id), n) << id;
}

namespace {

// Tileset pixels name their own source position; some are transparent.
Image make_tileset(std::uint32_t tiles_across, std::uint32_t tiles_down, std::uint32_t scale) {
    Image img;
    img.scale = scale;
    img.width = tiles_across * 16 * scale;
    img.height = tiles_down * 16 * scale;
    img.pixels.resize(std::size_t{img.width} * img.height);
    for (std::uint32_t y = 0; y < img.height; ++y) {
        for (std::uint32_t x = 0; x < img.width; ++x) {
            // A hole has zero alpha but a nonzero colour, so a renderer that copies it without
            // testing alpha leaves a visible 0x00123456.
            const bool hole = (x % 7 == 3) && (y % 5 == 1);
            // x takes the low 12 bits and y the next 12, so positions stay distinct while both are
            // below 4096. Alpha is 0x80 rather than full, which also exposes a renderer that
            // blends or forces opacity.
            img.pixels[y * img.width + x] = hole ? 0x00123456u : 0x80000000u | (y << 12) | x;
        }
    }
    return img;
}

Level make_level(std::uint32_t width, std::uint32_t height, std::uint16_t tile_count) {
    Level level;
    level.width = width;
    level.height = height;
    for (std::uint32_t r = 0; r < height; ++r) {
        // Cells are stored row by row. Stepping by 3 across and 1 down gives neighbours different
        // ids for the tile counts used here, so swapped rows and columns show up.
        for (std::uint32_t c = 0; c < width; ++c) level.tiles.push_back(static_cast<std::uint16_t>((c * 3 + r) % tile_count));
    }
    return level;
}

// Plain division rounds toward zero and would put -1 / 16 in cell 0. Here it gives -(16 / 16) =
// -1, and -16 also gives -1 while -17 gives -2. b must be positive.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// What a framebuffer pixel shows, worked out on its own: the map cell under it and the sheet
// pixel of that cell's tile, or black.
Pixel expected_view_pixel(const Level& level, const Image& sheet, std::int64_t fb_scale, std::int64_t X,
                          std::int64_t Y, std::int32_t cx, std::int32_t cy) {
    const std::int64_t cell = 16 * fb_scale;
    // The camera counts unscaled pixels, so it is multiplied by the framebuffer scale. The sums
    // are 64-bit because a camera at the 32-bit limits would overflow otherwise.
    const std::int64_t mx = X + cx * fb_scale;
    const std::int64_t my = Y + cy * fb_scale;
    const std::int64_t col = floor_div(mx, cell);
    const std::int64_t row = floor_div(my, cell);
    if (col < 0 || row < 0 || col >= level.width || row >= level.height) return 0xFF000000u;
    const std::int64_t s = 16 * sheet.scale;
    // At least 1, because the tile id is divided by this value even when the sheet is narrower
    // than one tile.
    const std::int64_t per_row = std::max<std::int64_t>(1, sheet.width / s);
    const std::uint16_t t = level.tiles[row * level.width + col];
    // The offset inside the cell is stretched to the sheet's tile size and rounded down. With
    // framebuffer scale 3 and sheet scale 4, offset 10 becomes 10 * 64 / 48 = 13.
    const std::int64_t sx = (t % per_row) * s + (mx - col * cell) * s / cell;
    const std::int64_t sy = (t / per_row) * s + (my - row * cell) * s / cell;
    // On a 4 x 2 sheet of scale 1, tile 8 falls in tile row 2, so sy starts at 32, the sheet's
    // height, and the cell is black.
    if (sx >= sheet.width || sy >= sheet.height) return 0xFF000000u;
    const Pixel p = sheet.pixels[sy * sheet.width + sx];
    // Only zero alpha turns black. A half-transparent pixel is expected unchanged, alpha included.
    return (p >> 24) ? p : 0xFF000000u;
}

}  // namespace

TEST(DrawView, ShowsTheCellsUnderTheCamera) {
    struct Case {
        std::uint32_t fb_scale, sheet_scale;
        std::int32_t cx, cy;
    } const cases[] = {
        {1, 1, 0, 0},    {1, 1, 8, 8},       {1, 1, -20, -40}, {1, 1, 200, 90},  {1, 1, 1000, 0},
        {1, 1, 0, -400}, {1, 1, 1, 1},   {1, 1, 17, 33},  {2, 1, 8, 8},       {2, 1, -3, 5},    {1, 4, 8, 8},     {3, 4, 13, -7},
        {4, 4, 8, 8},    {4, 4, -5, 21},  {1, 1, -2147483647 - 1, 2147483647},
    };
    // 20 x 25 tiles with ids 0 to 9 on a sheet of 4 x 2 tiles: ids 8 and 9 lie beyond the sheet.
    const Level level = make_level(20, 25, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cx << "," << c.cy << " fb scale " << c.fb_scale
                                        << " sheet scale " << c.sheet_scale);
        const Image sheet = make_tileset(4, 2, c.sheet_scale);
        Framebuffer fb;
        fb.width = 240 * c.fb_scale;
        fb.height = 320 * c.fb_scale;
        fb.scale = c.fb_scale;
        // This value is neither black nor a possible sheet pixel, so a pixel draw_view fails to
        // write counts as wrong.
        fb.pixels.assign(std::size_t{fb.width} * fb.height, 0x12345678u);
        draw_view(level, sheet, fb, c.cx, c.cy);
        std::size_t wrong = 0;
        for (std::uint32_t y = 0; y < fb.height; ++y) {
            for (std::uint32_t x = 0; x < fb.width; ++x) {
                const Pixel want = expected_view_pixel(level, sheet, c.fb_scale, x, y, c.cx, c.cy);
                // The right side of && runs only on a mismatch, so wrong counts all bad pixels
                // while only the first three are printed.
                if (fb.pixels[y * fb.width + x] != want && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << fb.pixels[y * fb.width + x]
                                  << " want " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(DrawView, CameraOutsideTheMapLeavesBlackAndZeroScaleDrawsNothing) {
    const Level level = make_level(4, 4, 8);
    const Image sheet = make_tileset(4, 2, 1);
    Framebuffer fb{std::vector<Pixel>(240 * 320, 0xFFFFFFFFu), 240, 320, 1};
    // The view is 240 wide, so it covers map columns -240 to -1 and ends just short of the map.
    draw_view(level, sheet, fb, -240, 0);
    EXPECT_EQ(std::count(fb.pixels.begin(), fb.pixels.end(), 0xFF000000u), 240 * 320);
    // The map's 64 x 64 pixels start at (10, 20) of the view.
    draw_view(level, sheet, fb, -10, -20);
    EXPECT_EQ(fb.pixels[20 * 240 + 10], sheet.pixels[0]);
    EXPECT_EQ(fb.pixels[19 * 240 + 10], 0xFF000000u);
    // The map is 64 pixels wide and starts at 10, so 74 is the first column to its right.
    EXPECT_EQ(fb.pixels[20 * 240 + 74], 0xFF000000u);
    fb.scale = 0;
    // The previous draw left map pixels in the buffer. An all-black result therefore shows that
    // the frame is still cleared when the scale is 0.
    draw_view(level, sheet, fb, 0, 0);
    EXPECT_EQ(std::count(fb.pixels.begin(), fb.pixels.end(), 0xFF000000u), 240 * 320);
}

TEST(DrawFull, RendersTheWholeMapSamplingHdSheetsDown) {
    for (std::uint32_t scale : {1u, 4u}) {
        SCOPED_TRACE(scale);
        const Level level = make_level(5, 3, 10);  // ids 8 and 9 lie beyond the 4 x 2 sheet
        const Image sheet = make_tileset(4, 2, scale);
        const Image full = draw_full(level, sheet);
        // 5 x 3 tiles of 16 pixels give 80 x 48 whatever the sheet's scale.
        ASSERT_EQ(full.width, 80u);
        ASSERT_EQ(full.height, 48u);
        EXPECT_EQ(full.scale, 1u);
        for (std::uint32_t y = 0; y < 48; ++y) {
            for (std::uint32_t x = 0; x < 80; ++x) {
                const std::uint16_t t = level.tiles[(y / 16) * 5 + x / 16];
                // Unlike draw_view, which shows opaque black, the full map keeps 0 for transparent
                // pixels and for tiles beyond the sheet.
                Pixel want = 0;
                if (t < 8) {
                    // One sheet pixel is taken per block of scale x scale, its top left one, with
                    // no averaging. At scale 4, x % 16 = 5 reads column 20 of the tile.
                    const std::uint32_t sx = (t % 4) * 16 * scale + scale * (x % 16);
                    const std::uint32_t sy = (t / 4) * 16 * scale + scale * (y % 16);
                    const Pixel p = sheet.pixels[sy * sheet.width + sx];
                    want = (p >> 24) ? p : 0u;
                }
                ASSERT_EQ(full.pixels[y * 80 + x], want) << x << "," << y;
            }
        }
    }
}
