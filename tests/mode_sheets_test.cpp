// "--render-test", "--defs-all" and "--decode-all", run through the real executable on
// fixture packs built with the writers; the written frame is read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace a = stormrend_oathfall_pc::authoring;

namespace {

// The size leaves room for the crops in kFrames: frame 2, for instance, covers columns 5 to 14 and
// rows 2 to 4. The status lines checked below spell it out as 16x12, so they have to change along
// with it.
constexpr std::uint32_t kSheetW = 16, kSheetH = 12;

// Palette index of sheet pixel (x, y): index 0 (transparent) on a diagonal stripe.
std::uint8_t sheet_index(std::uint32_t x, std::uint32_t y) {
    // Results stay between 0 and 5, the six palette entries. Pixel (1, 0) gives 1 + 7 % 5 = 3;
    // pixel (2, 3) gives 0 because 2 + 3 divides by 5. Neighbouring pixels always differ, so a
    // picture shifted by one pixel or left unmirrored cannot match.
    return static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : 1 + (x * 7 + y * 3) % 5);
}

// Six RGB triples. The two palettes differ in every entry, so a sheet drawn with the wrong one is
// noticed.
const Bytes kPalette = {9, 9, 9, 200, 10, 10, 10, 200, 10, 10, 10, 200, 250, 250, 0, 0, 250, 250};
// Must be as long as kPalette, 18 bytes: a key of another length is refused, as the last case of
// FatalStops shows.
const Bytes kVariantPalette = {1, 1, 1, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
// PNG lets this table be shorter than the palette and treats the entries left out as opaque, so a
// single zero byte hides index 0 and keeps 1 to 5 solid.
const Bytes kTrns = {0};

// Alpha is forced to full, since callers drop index 0 beforehand. Index 3 of kPalette reads bytes
// 9 to 11 (10, 10, 200) and gives 0xFF0A0AC8. An index above 5 would read past the end of either
// palette.
std::uint32_t argb(const Bytes& palette, std::uint8_t index) {
    return 0xFF000000u | (std::uint32_t{palette[index * 3u]} << 16) | (std::uint32_t{palette[index * 3u + 1]} << 8) |
           palette[index * 3u + 2];
}

Bytes sheet_png() {
    Bytes indices;
    for (std::uint32_t y = 0; y < kSheetH; ++y)
        for (std::uint32_t x = 0; x < kSheetW; ++x) indices.push_back(sheet_index(x, y));
    return a::write_png_palette(kSheetW, kSheetH, indices, kPalette, kTrns);
}

// Frames 1 and 2 have the same, largest area: the later one (2) is drawn.
const std::vector<Frame> kFrames = {frame(0, 0, 0, 0, 4, 4), frame(-3, 2, 1, 1, 6, 5), frame(-4, -6, 5, 2, 10, 3),
                                    frame(1, 1, 0, 0, 2, 2)};

// Positions matter: the mode takes the definition from chunk 1, the sheet from chunk 2 and the
// palette key from chunk 3, and the definition itself names image chunk 2. FatalStops breaks these
// chunks by index, so a new chunk may only go at the end.
std::vector<a::PackChunk> rp13_chunks() {
    return {{a::write_string_table({"unused"}), 0},
            {a::write_sprite_def(2, kFrames), kChunkFlagSpriteDef},
            {sheet_png(), kChunkFlagPng},
            {a::write_palette_key(kVariantPalette), 0}};
}

// The frame the mode should draw, worked out pixel by pixel.
std::vector<std::uint32_t> expected_frame() {
    // Whatever no sprite covers keeps this opaque dark grey, and the comparison covers those
    // pixels too, so stray drawing fails the test.
    std::vector<std::uint32_t> fb(240 * 320, 0xFF202020u);
    // Index 0 leaves the background as it is. There is no clipping here, so the positions used
    // below must lie inside 240x320.
    auto put = [&](std::int32_t x, std::int32_t y, std::uint8_t index, const Bytes& palette) {
        if (index == 0) return;
        fb[static_cast<std::size_t>(y) * 240 + static_cast<std::size_t>(x)] = argb(palette, index);
    };
    // The whole sheet appears twice: at (20, 10) in its own colours and at (20, 200) recoloured by
    // the palette key.
    for (std::uint32_t y = 0; y < kSheetH; ++y)
        for (std::uint32_t x = 0; x < kSheetW; ++x) {
            put(20 + static_cast<std::int32_t>(x), 10 + static_cast<std::int32_t>(y), sheet_index(x, y), kPalette);
            put(20 + static_cast<std::int32_t>(x), 200 + static_cast<std::int32_t>(y), sheet_index(x, y),
                kVariantPalette);
        }
    const Frame& f = kFrames[2];
    for (std::int32_t v = 0; v < f.height; ++v)
        for (std::int32_t u = 0; u < f.width; ++u) {
            const auto sx = static_cast<std::uint32_t>(f.src_x + u), sy = static_cast<std::uint32_t>(f.src_y + v);
            // The anchor is added to the position (20, 110). With anchor (-4, -6) the 10x3 frame
            // starts at (16, 104).
            put(20 + f.anchor_x + u, 110 + f.anchor_y + v, sheet_index(sx, sy), kPalette);
            // Mirrored at (180, 110): the frame sits left of the position, columns reversed.
            const auto mx = static_cast<std::uint32_t>(f.src_x + f.width - 1 - u);
            // Mirroring reflects the anchor as well: the left edge is 180 + 4 - 10 = 174, so the
            // frame covers columns 174 to 183. The source column runs from 14 down to 5 as u goes
            // from 0 to 9.
            put(180 - f.anchor_x - f.width + u, 110 + f.anchor_y + v, sheet_index(mx, sy), kPalette);
        }
    return fb;
}

// Decodes a PNG with libpng into 0xAARRGGBB words.
bool libpng_decode(const Bytes& file, std::uint32_t& w, std::uint32_t& h, std::vector<std::uint32_t>& out) {
    // Going through libpng instead of the program's own decoder keeps an error shared by its
    // reader and writer from hiding itself.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it, and
    // before the read, which converts to it.
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    w = image.width;
    h = image.height;
    out.clear();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // libpng delivers the bytes as R, G, B, A, while the expected words hold alpha in the top
        // byte, so each pixel is reassembled.
        out.push_back((std::uint32_t{rgba[i + 3]} << 24) | (std::uint32_t{rgba[i]} << 16) |
                      (std::uint32_t{rgba[i + 1]} << 8) | rgba[i + 2]);
    }
    return true;
}

TEST(RenderTestMode, WritesTheExpectedFrame) {
    TempDir dir;
    write_bytes(dir / "RP13", a::write_pack(rp13_chunks()));
    const auto out = (dir / "frame.png").string();
    auto r = run_game_exe({dir.path().string(), "--render-test", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Bytes png = read_bytes(out);
    // The byte count comes from the file just read, so the test does not depend on how well the
    // encoder compresses.
    EXPECT_EQ(r.out, "RP13 sheet: 16x12, def frames:\n"
                     "  image_chunk=2 frames=4\n"
                     "  largest frame 2: anchor=(-4,-6) src=(5,2) size=10x3\n"
                     "wrote " + out + " (" + std::to_string(png.size()) + " bytes, 240x320)\n");
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(libpng_decode(png, w, h, pixels));
    // Both sizes are checked before the loop below, which indexes pixels by the length of the
    // expected frame.
    ASSERT_EQ(w, 240u);
    ASSERT_EQ(h, 320u);
    const auto want = expected_frame();
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(pixels[i], want[i]) << "pixel " << i % 240 << "," << i / 240;
    }
}

// Without an output argument the frame goes to test-frame.png in the working directory, so the run
// is started inside the temporary directory. An empty definition is no error: the "largest frame"
// line is left out and a picture is still written.
TEST(RenderTestMode, DefaultPathAndNoFrames) {
    TempDir dir;
    auto chunks = rp13_chunks();
    chunks[1].bytes = a::write_sprite_def(2, {});
    write_bytes(dir / "RP13", a::write_pack(chunks));
    auto r = run_game_exe({dir.path().string(), "--render-test"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes png = read_bytes(dir / "test-frame.png");
    EXPECT_EQ(r.out, "RP13 sheet: 16x12, def frames:\n"
                     "  image_chunk=2 frames=0\n"
                     "wrote test-frame.png (" + std::to_string(png.size()) + " bytes, 240x320)\n");
}

// Each case damages one good pack and compares everything printed, so the text on standard output
// shows how far the mode got. The order it pins is: chunk flags, sheet decoding, definition
// parsing, the image chunk number, then the palette key.
TEST(RenderTestMode, FatalStops) {
    struct Case {
        std::string name;
        std::function<void(std::vector<a::PackChunk>&)> change;
        std::string out;  // lines printed before the stop
        std::string err;
    };
    const std::string sheet_line = "RP13 sheet: 16x12, def frames:\n";
    const std::string def_line = "  image_chunk=2 frames=4\n";
    // The sheet line appears once chunk 2 has decoded. A definition naming chunk 5 still gets its
    // summary line before it is refused. In the last case the key carries 3 colour bytes and a 4
    // byte header, hence length 7 against 18 + 4.
    const std::vector<Case> cases = {
        {"sheet not flagged", [](auto& c) { c[2].flag = 0; }, "", "RP13 chunk 2 should be a PNG\n"},
        {"def not flagged", [](auto& c) { c[1].flag = kChunkFlagPng; }, "", "RP13 chunk 1 should be a sprite def\n"},
        {"both wrong: the sheet is checked first",
         [](auto& c) {
             c[1].flag = 0;
             c[2].flag = 0;
         },
         "", "RP13 chunk 2 should be a PNG\n"},
        {"too few chunks", [](auto& c) { c.resize(2); }, "", "RP13 chunk 2 should be a PNG\n"},
        {"sheet is no PNG", [](auto& c) { c[2].bytes = {1, 2, 3}; }, "",
         "decode RP13 sheet: PNG error: not a PNG\n"},
        {"def too short", [](auto& c) { c[1].bytes = {0, 2, 0}; }, sheet_line,
         "parse RP13 def: RP error: sprite def too short\n"},
        {"def names another sheet", [](auto& c) { c[1].bytes = a::write_sprite_def(5, kFrames); },
         sheet_line + "  image_chunk=5 frames=4\n",
         "parse RP13 def: definition names image chunk 5, but the sheet is chunk 2\n"},
        {"no chunk 3", [](auto& c) { c.resize(3); }, sheet_line + def_line + "  largest frame 2: anchor=(-4,-6) src=(5,2) size=10x3\n",
         "apply RP13 palette key 3: RP13 has no chunk 3\n"},
        {"key of the wrong length", [](auto& c) { c[3].bytes = a::write_palette_key(Bytes{1, 2, 3}); },
         sheet_line + def_line + "  largest frame 2: anchor=(-4,-6) src=(5,2) size=10x3\n",
         "apply RP13 palette key 3: RP error: palette key length 7 != PLTE 18 + 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A new pack for each case, so damage done by one does not reach the next.
        auto chunks = rp13_chunks();
        c.change(chunks);
        write_bytes(dir / "RP13", a::write_pack(chunks));
        auto r = run_game_exe({dir.path().string(), "--render-test", (dir / "f.png").string()});
        EXPECT_EQ(r.status, 101);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        // A fatal stop must leave no partial picture behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "f.png"));
    }
    // No RP13 at all, and an output path that cannot be written.
    TempDir dir;
    // Only the prefix is compared, as the rest of the message is not fixed by this test.
    auto missing = run_game_exe({dir.path().string(), "--render-test"});
    EXPECT_EQ(missing.status, 101);
    EXPECT_TRUE(missing.err.starts_with("RP13: ")) << missing.err;
    write_bytes(dir / "RP13", a::write_pack(rp13_chunks()));
    // The parent directory does not exist, so opening the file fails although the pack is good.
    const auto bad = (dir / "no-such-dir" / "f.png").string();
    auto unwritable = run_game_exe({dir.path().string(), "--render-test", bad});
    EXPECT_EQ(unwritable.status, 101);
    EXPECT_TRUE(unwritable.err.starts_with("write " + bad + ": ")) << unwritable.err;
}

TEST(SheetModes, DefsAllAndDecodeAll) {
    TempDir dir;
    write_bytes(dir / "RP13", a::write_pack(rp13_chunks()));
    // Chunk 2 names image chunk 0, which is a definition and not a picture. Listing definitions
    // accepts that, because it does not follow the reference.
    write_bytes(dir / "RP2", a::write_pack({{a::write_sprite_def(1, {frame(0, 0, 0, 0, 1, 1)}), kChunkFlagSpriteDef},
                                            {a::write_png_rgba(3, 2, Bytes(24, 0xFF)), kChunkFlagPng},
                                            {a::write_sprite_def(0, {}), kChunkFlagSpriteDef}}));
    // Neither file adds a line of output: the chunk in RP5 carries no flag, and notes.txt is not a
    // pack.
    write_bytes(dir / "RP5", a::write_pack({{{1, 2, 3}, 0}}));
    write_bytes(dir / "notes.txt", {'x'});

    auto defs = run_game_exe({dir.path().string(), "--defs-all"});
    EXPECT_EQ(defs.status, 0) << defs.err;
    // Packs come in text order, which puts RP13 before RP2. The total is 4 + 1 + 0 = 5 frames.
    EXPECT_EQ(defs.out, "RP13 1 image=2 frames=4\n"
                        "RP2 0 image=1 frames=1\n"
                        "RP2 2 image=0 frames=0\n"
                        "parsed 3 defs, 5 frames total\n");
    EXPECT_EQ(defs.err, "");

    auto sheets = run_game_exe({dir.path().string(), "--decode-all"});
    EXPECT_EQ(sheets.status, 0) << sheets.err;
    EXPECT_EQ(sheets.out, "RP13 2 16x12\n"
                          "RP2 1 3x2\n"
                          "decoded 2 PNG sheets\n");
    EXPECT_EQ(sheets.err, "");

    // The first flagged chunk that fails stops the mode, after the lines before it.
    write_bytes(dir / "RP3", a::write_pack({{{0, 1, 0, 0, 9}, kChunkFlagSpriteDef}, {{0x89, 'P'}, kChunkFlagPng}}));
    // RP3 sorts after RP2, so the earlier lines are still printed, but the closing total is not.
    auto bad_def = run_game_exe({dir.path().string(), "--defs-all"});
    EXPECT_EQ(bad_def.status, 101);
    EXPECT_EQ(bad_def.out, "RP13 1 image=2 frames=4\nRP2 0 image=1 frames=1\nRP2 2 image=0 frames=0\n");
    EXPECT_EQ(bad_def.err, (dir / "RP3").string() + " chunk 0: RP error: sprite def too short\n");
    // This mode passes over the broken definition in chunk 0 and stops at the PNG in chunk 1: each
    // mode looks at its own kind of chunk.
    auto bad_png = run_game_exe({dir.path().string(), "--decode-all"});
    EXPECT_EQ(bad_png.status, 101);
    EXPECT_EQ(bad_png.out, "RP13 2 16x12\nRP2 1 3x2\n");
    EXPECT_EQ(bad_png.err, (dir / "RP3").string() + " chunk 1: PNG error: not a PNG\n");

    // A malformed pack is fatal through the pack loader.
    std::filesystem::remove(dir / "RP3");
    // RP3 has to be gone by now, since it sorts before RP4 and its own error could end the run
    // first.
    write_bytes(dir / "RP4", Bytes{1});
    for (const char* mode : {"--defs-all", "--decode-all"}) {
        auto bad_pack = run_game_exe({dir.path().string(), mode});
        EXPECT_EQ(bad_pack.status, 101);
        EXPECT_TRUE(bad_pack.err.starts_with("RP4: RP error: ")) << bad_pack.err;
    }
}

}  // namespace
