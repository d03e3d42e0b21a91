/*
 * Tests how Resources turns numeric ids into chunks, string tables, images and sprite sets, using
 * small packs written to a temporary folder. An id is the pack number times 1024 plus the chunk
 * index, so 7178 is chunk 10 of RP7. Parsed packs and decoded images are held in two separate
 * caches, and the tests watch their counts and compare pointers to tell a shared object from an
 * equal copy. Failed requests must leave both caches as they were. Images can also come from PNG
 * files in an "hd" folder, but only after enable_hd has succeeded and only for images not cached
 * before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "assets/resources.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using authoring::PackChunk;
using authoring::write_pack;
using authoring::write_palette_key;
using authoring::write_png_argb;
using authoring::write_png_palette;
using authoring::write_sprite_def;
using authoring::write_string_table;
using testing_support::TempDir;
using testing_support::write_bytes;

// Chunks keep the order given, so a chunk's place in the list is its index within the pack.
Bytes pack_of(const std::vector<Bytes>& chunks) {
    std::vector<PackChunk> list;
    for (const auto& c : chunks) list.push_back({c, 0});
    return write_pack(list);
}

TEST(ResourcesRegistry, PackIsReadOnceAndChunksAreCopies) {
    TempDir dir;
    write_bytes(dir / "RP3", pack_of({{1, 2, 3}, {4, 5}}));
    Resources res(dir.path());
    EXPECT_EQ(res.cached_packs(), 0u);
    auto first = res.chunk(resource_id(3, 1));
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, (Bytes{4, 5}));
    EXPECT_EQ(res.cached_packs(), 1u);
    // The file is gone, yet the parsed pack serves every later request.
    std::filesystem::remove(dir / "RP3");
    // Writing into the returned bytes would show up in the next request if they were the
    // registry's own.
    first->at(0) = 99;
    auto again = res.chunk(resource_id(3, 1));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, (Bytes{4, 5}));
    // Chunk 0 was not asked for while the file existed, so this shows that the whole pack is kept,
    // not just the chunk requested.
    EXPECT_EQ(*res.chunk(resource_id(3, 0)), (Bytes{1, 2, 3}));
}

TEST(ResourcesRegistry, ViewsShowThePackInPlaceAndOutliveLaterPacks) {
    TempDir dir;
    for (std::uint32_t p = 1; p <= 40; ++p) {
        write_bytes(dir / pack_file_name(p), pack_of({{static_cast<std::uint8_t>(p), 7}, Bytes(300, static_cast<std::uint8_t>(p))}));
    }
    Resources res(dir.path());
    auto first = res.chunk_view(resource_id(1, 1));
    ASSERT_TRUE(first) << first.error();
    const std::uint8_t* where = first->data();
    // Forty packs make the registry's map grow and rehash; the view must not move or change.
    for (std::uint32_t p = 2; p <= 40; ++p) {
        auto view = res.chunk_view(resource_id(p, 0));
        ASSERT_TRUE(view) << view.error();
        EXPECT_EQ(Bytes(view->begin(), view->end()), (Bytes{static_cast<std::uint8_t>(p), 7}));
    }
    auto again = res.chunk_view(resource_id(1, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->data(), where);
    // Read through the view taken before the other 39 packs were loaded; had the bytes been moved,
    // it would point at freed memory.
    EXPECT_EQ(Bytes(first->begin(), first->end()), Bytes(300, 1));
    EXPECT_EQ(res.chunk(resource_id(1, 1)), Bytes(300, 1));
    // A missing chunk is the same error either way.
    EXPECT_EQ(res.chunk_view(resource_id(1, 2)).error(), res.chunk(resource_id(1, 2)).error());
}

TEST(ResourcesImages, ImageFromPngKeepsTheReadersMessages) {
    const Bytes junk = {1, 2, 3};
    auto r = image_from_png(junk);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "PNG error: not a PNG");

    const Bytes indices = {0, 1, 2, 1, 0, 2};
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // A single alpha entry covers palette index 0 only; the indices after it count as opaque.
    // Index 0 therefore becomes 0x000A141E, with its colour 10, 20, 30 kept under zero alpha, and
    // index 1 becomes 0xFF28323C.
    const Bytes trns = {0};
    const Bytes png = authoring::write_png_palette(3, 2, indices, palette, trns);
    PngDecoder decoder;
    // Round 0 takes the overload without a decoder, round 1 the one that uses the caller's; both
    // must give the same image.
    for (int round = 0; round < 2; ++round) {
        auto image = round == 0 ? image_from_png(png) : image_from_png(decoder, png);
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image->width, 3u);
        EXPECT_EQ(image->height, 2u);
        EXPECT_EQ(image->scale, 1u);
        EXPECT_EQ(image->pixels, (std::vector<Pixel>{0x000A141Eu, 0xFF28323Cu, 0xFF46505Au, 0xFF28323Cu, 0x000A141Eu,
                                                     0xFF46505Au}));
    }
}

TEST(ResourcesRegistry, FailuresAreNotCached) {
    TempDir dir;
    Resources res(dir.path());
    const auto missing = res.chunk(10240);
    ASSERT_FALSE(missing);
    // Only the path in front is fixed; the reason after it just has to be there, whatever its
    // wording.
    const std::string prefix = (dir.path() / "RP10").string() + ": ";
    EXPECT_EQ(missing.error().message.substr(0, prefix.size()), prefix);
    EXPECT_GT(missing.error().message.size(), prefix.size());
    EXPECT_EQ(res.cached_packs(), 0u);

    // A malformed pack is reported with the pack parser's own message and not kept either.
    write_bytes(dir / "RP10", Bytes{0, 0, 1});
    const auto malformed = res.chunk(10240);
    ASSERT_FALSE(malformed);
    EXPECT_EQ(malformed.error().message, "pack too short");
    EXPECT_EQ(res.cached_packs(), 0u);

    // The same Resources object must read the file again now; a remembered failure would hide the
    // repaired pack.
    write_bytes(dir / "RP10", pack_of({{7}}));
    const auto found = res.chunk(10240);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, Bytes{7});
    EXPECT_EQ(res.cached_packs(), 1u);
}

TEST(ResourcesRegistry, MissingChunkNamesPackAndIndex) {
    TempDir dir;
    write_bytes(dir / "RP7", pack_of(std::vector<Bytes>(10, Bytes{1})));
    Resources res(dir.path());
    // 1023 is the highest chunk index an id can express; one more would be chunk 0 of RP8. The
    // checks after it take the edge of the ten chunks: index 10 is missing, index 9 is there.
    const std::uint32_t id = 7 * 1024 + 1023;
    const auto r = res.chunk(id);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "resource " + std::to_string(id) + " (RP7 chunk 1023) missing");
    EXPECT_EQ(res.chunk(7 * 1024 + 10).error().message, "resource 7178 (RP7 chunk 10) missing");
    EXPECT_TRUE(res.chunk(7 * 1024 + 9));
}

TEST(ResourcesRegistry, StringsParseTheChunkEachTime) {
    TempDir dir;
    // The second string holds two-byte UTF-8 letters and the third is empty; both must come back
    // unchanged. Chunk 1 exists but is too short for a table, so its error differs from that of
    // chunk 2, which is not in the pack.
    write_bytes(dir / "RP1", pack_of({write_string_table({"Start", "\xC3\xA9t\xC3\xA9", ""}), Bytes{0}}));
    Resources res(dir.path());
    auto s = res.strings(1024);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(*s, (std::vector<std::string>{"Start", "\xC3\xA9t\xC3\xA9", ""}));
    EXPECT_EQ(res.strings(1025).error().message, "string table too short");
    EXPECT_EQ(res.strings(1026).error().message, "resource 1026 (RP1 chunk 2) missing");
}

constexpr Pixel kRed = 0xFFFF0000u;
constexpr Pixel kBlue = 0xFF0000FFu;
constexpr Pixel kYellow = 0xFFFFFF00u;
constexpr Pixel kGreen = 0xFF00FF00u;

// A 2x3 palette sheet of red and blue, with index 2 transparent.
Bytes phone_sheet() {
    // Row by row this is red blue, clear blue, red red.
    const Bytes indices{0, 1, 2, 1, 0, 0};
    const Bytes palette{255, 0, 0, 0, 0, 255, 0, 0, 0};
    return write_png_palette(2, 3, indices, palette, Bytes{255, 255, 0});
}

// The key turns red into yellow.
Bytes yellow_key() { return write_palette_key(Bytes{255, 255, 0, 0, 0, 255, 0, 0, 0}); }

Bytes solid_png(std::uint32_t w, std::uint32_t h, Pixel color) {
    // The width is widened first so that the product is not worked out in 32 bits.
    return write_png_argb(w, h, std::vector<std::uint32_t>(std::size_t{w} * h, color));
}

// RP13: chunk 0 a sprite definition of the sheet in chunk 2, chunk 1 not a PNG, chunk 2 the sheet,
// chunk 3 its key, chunk 4 a key of the wrong length.
struct SheetPack {
    TempDir dir;
    static constexpr std::uint32_t kDef = 13312, kBroken = 13313, kSheet = 13314, kKey = 13315, kBadKey = 13316;
    std::vector<Frame> frames{Frame{-1, -2, 0, 0, 2, 1, 0, 0, 0, 0}, Frame{0, 0, 0, 1, 2, 2, 0, 0, 0, 0}};

    SheetPack() {
        // The order here has to match the ids above: 13312 is 13 * 1024, so kDef is chunk 0 and
        // kBadKey chunk 4. The bad key has 4 bytes where the sheet's palette has 9.
        write_bytes(dir / "RP13", pack_of({write_sprite_def(2, frames), Bytes{1, 2, 3}, phone_sheet(), yellow_key(),
                                           Bytes{1, 2, 3, 4}}));
    }
    // The folder is made on demand, so a pack without such files has no "hd" at all. Call this
    // before enable_hd, which refuses a folder without a PNG entry.
    void hd_file(const std::string& name, const Bytes& bytes) {
        std::filesystem::create_directories(dir / "hd");
        write_bytes(dir / "hd" / name, bytes);
    }
};

TEST(ResourcesImages, CachedPerIdAndKeyAndShared) {
    SheetPack p;
    Resources res(p.dir.path());
    auto plain = res.image(SheetPack::kSheet);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ((*plain)->scale, 1u);
    EXPECT_EQ((*plain)->pixels, (std::vector<Pixel>{kRed, kBlue, 0, kBlue, kRed, kRed}));
    auto keyed = res.image(SheetPack::kSheet, SheetPack::kKey);
    ASSERT_TRUE(keyed) << keyed.error();
    // The key replaces the colours but not the transparency, so the pixel with index 2 stays 0.
    EXPECT_EQ((*keyed)->pixels, (std::vector<Pixel>{kYellow, kBlue, 0, kBlue, kYellow, kYellow}));
    EXPECT_NE(plain->get(), keyed->get());
    EXPECT_EQ(res.cached_images(), 2u);
    EXPECT_EQ(res.image(SheetPack::kSheet)->get(), plain->get());
    EXPECT_EQ(res.image(SheetPack::kSheet, SheetPack::kKey)->get(), keyed->get());
    EXPECT_EQ(res.cached_images(), 2u);

    // image_from_jar makes a fresh copy each time and leaves the cache alone.
    auto fresh = res.image_from_jar(SheetPack::kSheet, SheetPack::kKey);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->pixels, (*keyed)->pixels);
    EXPECT_EQ(res.cached_images(), 2u);

    // A sprite set shares its sheet with the cache and has its own frames.
    auto set = res.sprite_set(SheetPack::kDef, SheetPack::kKey);
    ASSERT_TRUE(set) << set.error();
    EXPECT_EQ(set->image.get(), keyed->get());
    EXPECT_EQ(set->frames, p.frames);
    EXPECT_EQ(res.cached_images(), 2u);
}

TEST(ResourcesImages, ErrorsLeaveTheCacheAlone) {
    SheetPack p;
    Resources res(p.dir.path());
    auto broken = res.image(SheetPack::kBroken);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message.rfind("PNG error: ", 0), 0u) << broken.error().message;
    auto bad_key = res.image(SheetPack::kSheet, SheetPack::kBadKey);
    ASSERT_FALSE(bad_key);
    EXPECT_EQ(bad_key.error().message.rfind("palette key length 4 != PLTE ", 0), 0u) << bad_key.error().message;
    EXPECT_EQ(res.image(SheetPack::kSheet, 13340).error().message, "resource 13340 (RP13 chunk 28) missing");
    // A definition whose sheet chunk does not decode fails the same way and caches nothing.
    EXPECT_FALSE(res.sprite_set(SheetPack::kBroken));
    // Three image requests and one sprite set have failed by now. The bad and the missing key were
    // asked for together with a good sheet, and even that sheet must not have been cached on the
    // way.
    EXPECT_EQ(res.cached_images(), 0u);
    EXPECT_TRUE(res.image(SheetPack::kSheet));
    EXPECT_EQ(res.cached_images(), 1u);
}

// The files go into "hd" under the names given; without a key the plain sheet is asked for. The
// scale and the first pixel together tell which source was used.
struct HdCase {
    const char* name;
    std::vector<std::pair<std::string, Bytes>> files;
    std::optional<std::uint32_t> key;
    std::uint32_t scale;
    Pixel first;
};

TEST(ResourcesHd, FileRules) {
    const Bytes junk{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    // A file is named after the sheet id and the key id, with 0 for no key. The phone sheet is
    // 2x3, so only 8x12 fits. Where the file is passed over, the first pixel is the phone sheet's:
    // red, or yellow once the key is applied.
    const std::vector<HdCase> cases = {
        {"four times the size is used with scale 4", {{"13314_0.png", solid_png(8, 12, kGreen)}}, {}, 4, kGreen},
        {"twice the size is ignored", {{"13314_0.png", solid_png(4, 6, kGreen)}}, {}, 1, kRed},
        {"four times one way only is ignored", {{"13314_0.png", solid_png(8, 6, kGreen)}}, {}, 1, kRed},
        {"no file for this sheet falls back", {{"99_0.png", solid_png(8, 12, kGreen)}}, {}, 1, kRed},
        {"undecodable file falls back", {{"13314_0.png", junk}}, {}, 1, kRed},
        {"keyed sheet uses the file with the key's id",
         {{"13314_0.png", solid_png(8, 12, kGreen)}, {"13314_13315.png", solid_png(8, 12, kBlue)}},
         SheetPack::kKey,
         4,
         kBlue},
        {"keyed sheet ignores the unkeyed file", {{"13314_0.png", solid_png(8, 12, kGreen)}}, SheetPack::kKey, 1, kYellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and registry for each case, so that no file or cached image carries over.
        SheetPack p;
        for (const auto& [name, bytes] : c.files) p.hd_file(name, bytes);
        Resources res(p.dir.path());
        // This must succeed even in the cases that fall back, since the switch goes by file names
        // and not by contents. The fallback is thus decided for each image, not by HD being off.
        ASSERT_TRUE(res.enable_hd());
        auto img = res.image(SheetPack::kSheet, c.key);
        ASSERT_TRUE(img) << img.error();
        EXPECT_EQ((*img)->scale, c.scale);
        EXPECT_EQ((*img)->width, 2 * c.scale);
        EXPECT_EQ((*img)->height, 3 * c.scale);
        EXPECT_EQ((*img)->pixels.at(0), c.first);
    }
}

TEST(ResourcesHd, HdFileStandsInForABrokenPhoneSheetAndCachedImagesKeepTheirArt) {
    SheetPack p;
    // This file is 8x8, and the broken chunk offers no size to compare it with, so it is taken at
    // scale 4 as it is.
    p.hd_file("13313_0.png", solid_png(8, 8, kGreen));
    p.hd_file("13314_0.png", solid_png(8, 12, kGreen));
    Resources res(p.dir.path());
    auto before = res.image(SheetPack::kSheet);
    ASSERT_TRUE(before);
    ASSERT_TRUE(res.enable_hd());
    // A fitting HD file for this sheet exists, so only the cache explains why the image of scale 1
    // comes back.
    EXPECT_EQ(res.image(SheetPack::kSheet)->get(), before->get());
    EXPECT_EQ((*before)->scale, 1u);
    // Chunk 1 is no PNG at all; the HD file is used alone.
    auto stand_in = res.image(SheetPack::kBroken);
    ASSERT_TRUE(stand_in) << stand_in.error();
    EXPECT_EQ((*stand_in)->scale, 4u);
    EXPECT_EQ((*stand_in)->width, 8u);
}

TEST(ResourcesHd, SwitchNeedsALowerCasePngEntry) {
    TempDir dir;
    Resources res(dir.path());
    EXPECT_FALSE(res.enable_hd());  // no "hd" at all
    write_bytes(dir / "hd", Bytes{1});
    EXPECT_FALSE(res.enable_hd());  // "hd" is a file, not a directory
    std::filesystem::remove(dir / "hd");
    std::filesystem::create_directory(dir / "hd");
    EXPECT_FALSE(res.enable_hd());
    write_bytes(dir / "hd" / "notes.txt", Bytes{1});
    // None of these entries counts: the extension is in upper case, and the PNG below "deeper" is
    // not directly in the folder.
    write_bytes(dir / "hd" / "13314_0.PNG", Bytes{1});
    std::filesystem::create_directory(dir / "hd" / "deeper");
    write_bytes(dir / "hd" / "deeper" / "13314_0.png", Bytes{1});
    EXPECT_FALSE(res.enable_hd());
    EXPECT_FALSE(res.hd());
    // One byte is no valid PNG, yet the name alone is enough for the switch.
    write_bytes(dir / "hd" / "13314_0.png", Bytes{1});
    EXPECT_TRUE(res.enable_hd());
    EXPECT_TRUE(res.hd());
    // Switching is re-evaluated on every call.
    std::filesystem::remove(dir / "hd" / "13314_0.png");
    EXPECT_FALSE(res.enable_hd());
}

}  // namespace
}  // namespace stormrend_oathfall_pc
