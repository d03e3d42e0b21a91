// The sheet modes: "--render-test" (one test frame from RP13), "--defs-all" (every sprite
// definition) and "--decode-all" (every PNG sheet).
#include <algorithm>
#include <climits>
#include <iostream>
#include <string>

#include "app/modes.hpp"
#include "assets/files.hpp"
#include "assets/png.hpp"
#include "assets/sprite.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Checks the sprite sheets and definitions of the pack files from the command line. The render
// test uses a single pack: it draws the sheet, its largest frame twice and a palette variant into
// one framebuffer, then writes that as a PNG. The other two modes walk all pack files through
// for_each_flagged_chunk, which picks chunks by flag and hands each to a callback that parses or
// decodes it and counts. A chunk that fails ends the run, so the totals appear only when every
// flagged chunk went through.
std::int32_t as_coordinate(std::uint32_t v) { return static_cast<std::int32_t>(std::min<std::uint32_t>(v, INT32_MAX)); }

// Moves the pixels out instead of copying them, so the decoded picture must not be used for its
// pixels afterwards.
Image image_of(DecodedPng&& decoded) {
    Image image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.pixels = std::move(decoded.pixels);
    return image;
}

// The pack's chunk, or an empty one when the index is past the end (the flag checks have
// already refused that for the chunks that must exist).
ByteView chunk_or_empty(const RpPack& pack, std::size_t index) { return pack.chunk(index).value_or(ByteView{}); }

bool has_flag(const RpPack& pack, std::size_t index, std::uint8_t flag) {
    // The range test comes first, so an index past the end counts as not having the flag and a
    // short pack fails the caller's check.
    return index < pack.chunk_flags.size() && pack.chunk_flags[index] == flag;
}

// Calls fn(pack file name, path, chunk index, chunk bytes) for every chunk flagged `flag`, pack
// file by pack file in listing order.
template <class Fn>
void for_each_flagged_chunk(const CommandLine& cl, std::uint8_t flag, Fn fn) {
    for (const auto& path : list_pack_files(cl.dir())) {
        const std::string name = path.filename().string();
        const RpPack pack = load_pack(cl.dir(), name);
        for (std::size_t i = 0; i < pack.chunk_count(); ++i) {
            // The bytes are a view into pack, which is gone when the loop turns to the next file,
            // so fn must not keep them.
            if (has_flag(pack, i, flag)) fn(name, path, i, chunk_or_empty(pack, i));
        }
    }
}

}  // namespace

int run_render_test(const CommandLine& cl) {
    const std::string out_path = cl.text_or(3, "test-frame.png");
    const RpPack pack = load_pack(cl.dir(), "RP13");
    // Both flags are checked before anything is decoded, so a pack of another layout stops here
    // with a plain message.
    if (!has_flag(pack, 2, kChunkFlagPng)) fatal("RP13 chunk 2 should be a PNG");
    if (!has_flag(pack, 1, kChunkFlagSpriteDef)) fatal("RP13 chunk 1 should be a sprite def");

    const ByteView sheet_bytes = chunk_or_empty(pack, 2);
    auto decoded = decode_png(sheet_bytes);
    if (!decoded) fatal_step("decode RP13 sheet", decoded.error().display());
    const Image sheet = image_of(std::move(*decoded));
    std::cout << "RP13 sheet: " << sheet.width << "x" << sheet.height << ", def frames:\n";

    auto def = parse_sprite_def(chunk_or_empty(pack, 1));
    if (!def) fatal_step("parse RP13 def", def.error().display());
    std::cout << "  image_chunk=" << def->image_chunk << " frames=" << def->frames.size() << "\n";
    // The frames' source rectangles are positions in the image the definition names. Chunk 2 is
    // the sheet decoded above, so with another number they would cut from the wrong picture.
    if (def->image_chunk != 2) {
        fatal_step("parse RP13 def", "definition names image chunk " + std::to_string(def->image_chunk) +
                                         ", but the sheet is chunk 2");
    }

    Framebuffer fb = Framebuffer::game();
    fb.clear(0xFF202020u);
    const Graphics g = Graphics::for_framebuffer(fb);
    // as_coordinate caps a size at INT32_MAX, so a width of 0xFFFFFFFF becomes 2147483647 and not
    // -1.
    g.draw_region(fb, sheet, 0, 0, as_coordinate(sheet.width), as_coordinate(sheet.height), 0, 20, 10,
                  kAnchorLeft | kAnchorTop);

    if (!def->frames.empty()) {
        // The largest by area; on equal areas the later frame.
        std::size_t best = 0;
        // Starts below any possible area, so the first frame is taken even when its area is 0.
        std::int64_t best_area = INT64_MIN;
        for (std::size_t i = 0; i < def->frames.size(); ++i) {
            const Frame& f = def->frames[i];
            // Widened before multiplying, so the product is made in 64 bits. Areas of 40, 90 and
            // 90 choose frame 2, because the comparison below accepts equals.
            const std::int64_t area = std::int64_t{f.width} * f.height;
            if (area >= best_area) {
                best = i;
                best_area = area;
            }
        }
        const Frame& f = def->frames[best];
        std::cout << "  largest frame " << best << ": anchor=(" << f.anchor_x << "," << f.anchor_y << ") src=("
                  << f.src_x << "," << f.src_y << ") size=" << f.width << "x" << f.height << "\n";
        draw_sprite_frame(g, fb, sheet, f, 20, 110, 0);
        // Same frame and height as the line above; only x and the last argument differ, so the two
        // results stand side by side.
        draw_sprite_frame(g, fb, sheet, f, 180, 110, 2);
    }

    const auto key = pack.chunk(3);
    if (!key) fatal_step("apply RP13 palette key 3", "RP13 has no chunk 3");
    // The key is applied to the PNG bytes as stored, not to decoded pixels, so the result has to
    // be decoded again.
    auto keyed = apply_palette_key(sheet_bytes, *key);
    if (!keyed) fatal_step("apply RP13 palette key 3", keyed.error().display());
    auto variant = decode_png(*keyed);
    if (!variant) fatal_step("decode RP13 variant", variant.error().display());
    const Image variant_image = image_of(std::move(*variant));
    g.draw_region(fb, variant_image, 0, 0, as_coordinate(variant_image.width), as_coordinate(variant_image.height),
                  0, 20, 200, kAnchorLeft | kAnchorTop);

    const Bytes png = encode_png_rgba(fb.width, fb.height, fb.to_rgba());
    if (auto written = write_file(out_path, png); !written) fatal("write " + out_path + ": " + written.error().display());
    std::cout << "wrote " << out_path << " (" << png.size() << " bytes, 240x320)\n";
    return kExitOk;
}

int run_defs_all(const CommandLine& cl) {
    std::size_t defs = 0, frames = 0;
    // The counters are captured by reference, so they hold the totals once the walk returns.
    for_each_flagged_chunk(cl, kChunkFlagSpriteDef, [&](const std::string& name, const auto& path, std::size_t i, ByteView bytes) {
        auto def = parse_sprite_def(bytes);
        if (!def) fatal(path.string() + " chunk " + std::to_string(i) + ": " + def.error().display());
        std::cout << name << " " << i << " image=" << def->image_chunk << " frames=" << def->frames.size() << "\n";
        ++defs;
        frames += def->frames.size();
    });
    std::cout << "parsed " << defs << " defs, " << frames << " frames total\n";
    return kExitOk;
}

int run_decode_all(const CommandLine& cl) {
    std::size_t sheets = 0;
    // One decoder and one pixel buffer serve every sheet: only the sizes are reported.
    PngDecoder decoder;
    DecodedPng image;
    for_each_flagged_chunk(cl, kChunkFlagPng, [&](const std::string& name, const auto& path, std::size_t i, ByteView bytes) {
        // Each sheet overwrites the one before in image, so its size has to be printed before the
        // callback returns.
        if (auto done = decoder.decode_into(bytes, image); !done) {
            fatal(path.string() + " chunk " + std::to_string(i) + ": " + done.error().display());
        }
        std::cout << name << " " << i << " " << image.width << "x" << image.height << "\n";
        ++sheets;
    });
    std::cout << "decoded " << sheets << " PNG sheets\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
