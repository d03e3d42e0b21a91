// Sprite definitions, palette keys and their writers.
#include <gtest/gtest.h>

#include "assets/png.hpp"
#include "assets/sprite.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"

namespace stormrend_oathfall_pc {
namespace {

Frame frame_of(std::array<std::int32_t, 10> v) {
    return Frame{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

TEST(SpriteDef, EmptyDefinitionAndAllGroupsAbsent) {
    // The header is nine bytes, with big-endian numbers: image chunk (2), one more byte, body
    // length (2), layout word (2) and frame count (2). The body length counts from the layout word
    // on, so a definition without frame data stores 4 and is 4 + 5 = 9 bytes long.
    const Bytes nine = {0x00, 0x03, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0x00, 0x00};
    auto def = parse_sprite_def(nine);
    ASSERT_TRUE(def) << def.error();
    EXPECT_TRUE(def->frames.empty());
    EXPECT_EQ(def->image_chunk, 3u);
    // The low three bits of 0xFFFF mark all three field groups absent, and that wins over the
    // width bits above them: each width is 0, not 1.
    EXPECT_EQ(def->field_widths, (std::array<std::uint8_t, 10>{}));
    // F = 7 with five frames needs no frame bytes at all; every frame is all zeros.
    const Bytes five = {0x01, 0x02, 0x00, 0x00, 0x04, 0x00, 0x07, 0x00, 0x05};
    auto d5 = parse_sprite_def(five);
    ASSERT_TRUE(d5) << d5.error();
    EXPECT_EQ(d5->image_chunk, 258u);
    EXPECT_EQ(d5->frames, std::vector<Frame>(5));
    // ... and any frame data then breaks the frame-data check.
    const Bytes extra = {0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x05, 0x00};
    // The stored length grew to 5 along with the extra byte, so the length check passes (5 + 5 =
    // 10) and the frame-data check is the one that fails.
    EXPECT_EQ(parse_sprite_def(extra).error().message, "sprite def frame-data mismatch: widths sum 0 != 1");
}

// Bits 0 to 2 of the layout word mark group A (fields 0 and 1), B (2 to 5) and C (6 to 9) as
// absent. The remaining fields take one bit each from bit 5 upward, set for one byte and clear for
// two. Absent fields use up no bit, so bit 5 is field 0 in a full layout, field 2 without A, and
// field 6 without A and B.
TEST(SpriteDef, LayoutWordWidths) {
    struct Case {
        std::uint32_t layout;
        std::array<std::uint8_t, 10> widths;
    };
    const std::vector<Case> cases = {
        {0x0000, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {0xFFF8, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // bits 3..15 set: W = 10
        {0x0018, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},  // bits 3 and 4 mean nothing
        {0x8000, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},  // bit 15 is past the last field
        {0x0001 | 0x0020, {0, 0, 1, 2, 2, 2, 2, 2, 2, 2}},  // group A absent: field 2 takes bit 5
        {0x0002 | 0x0040, {2, 1, 0, 0, 0, 0, 2, 2, 2, 2}},  // group B absent: field 6 takes bit 7
        {0x0004 | 0x0400, {2, 2, 2, 2, 2, 1, 0, 0, 0, 0}},  // group C absent: bit 10 is field 5
        {0x0003 | 0x01E0, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},  // only C, from bit 5
        {0x0005 | 0x0120, {0, 0, 1, 2, 2, 1, 0, 0, 0, 0}},
        {0x0006 | 0x0040, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(sprite_field_widths(c.layout), c.widths);
        // A definition of two frames with this layout parses with exactly those widths.
        std::size_t w = 0;
        for (auto x : c.widths) w += x;
        Bytes b = {0, 9, 0};
        // Four bytes of layout word and frame count, then two frames of w bytes. For layout 0 that
        // is w = 20, a body of 44 and 49 bytes in all.
        const std::size_t body = 4 + 2 * w;
        b.push_back(static_cast<std::uint8_t>(body >> 8));
        b.push_back(static_cast<std::uint8_t>(body));
        b.push_back(static_cast<std::uint8_t>(c.layout >> 8));
        b.push_back(static_cast<std::uint8_t>(c.layout));
        b.push_back(0);
        b.push_back(2);
        b.resize(9 + 2 * w, 0);
        auto def = parse_sprite_def(b);
        ASSERT_TRUE(def) << def.error();
        EXPECT_EQ(def->field_widths, c.widths);
        EXPECT_EQ(def->frames.size(), 2u);
    }
}

// Values are stored field by field, not frame by frame, so a value sits at its field's start plus
// frame index times field width. Field 1 starts at data byte 2; frame 1 finds its value at 2 + 1 *
// 2 = 4, where 0x00 0x10 gives 16.
TEST(SpriteDef, FieldMajorDataAndSignedness) {
    // Layout: all groups present; fields 0, 4 and 6 one byte (bits 5, 9, 11), others 2 bytes.
    const std::uint32_t layout = (1u << 5) | (1u << 9) | (1u << 11);
    ASSERT_EQ(sprite_field_widths(layout), (std::array<std::uint8_t, 10>{1, 2, 2, 2, 1, 2, 1, 2, 2, 2}));
    Bytes b = {0x00, 0x07, 0xAA};
    const std::size_t body = 4 + 2 * 17;
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(body));
    b.push_back(static_cast<std::uint8_t>(layout >> 8));
    b.push_back(static_cast<std::uint8_t>(layout));
    b.push_back(0);
    b.push_back(2);
    const Bytes data = {
        0xFF, 0x05,              // field 0, 1 byte signed: -1, 5
        0xFF, 0xFE, 0x00, 0x10,  // field 1: -2, 16
        0x00, 0x01, 0x80, 0x00,  // field 2: 1, -32768
        0x00, 0x02, 0x7F, 0xFF,  // field 3: 2, 32767
        0xFF, 0x10,              // field 4, 1 byte unsigned: 255, 16
        0xFF, 0xFF, 0x00, 0x20,  // field 5, 2 bytes signed: -1, 32
        0x80, 0x7F,              // field 6, 1 byte signed: -128, 127
        0x00, 0x03, 0xFF, 0xF0,  // field 7: 3, -16
        0x00, 0x04, 0x01, 0x00,  // field 8: 4, 256
        0x00, 0x05, 0xFF, 0xFF,  // field 9: 5, -1
    };
    b.insert(b.end(), data.begin(), data.end());
    auto def = parse_sprite_def(b);
    ASSERT_TRUE(def) << def.error();
    ASSERT_EQ(def->frames.size(), 2u);
    EXPECT_EQ(def->image_chunk, 7u);
    EXPECT_EQ(def->frames[0], frame_of({-1, -2, 1, 2, 255, -1, -128, 3, 4, 5}));
    EXPECT_EQ(def->frames[1], frame_of({5, 16, -32768, 32767, 16, 32, 127, -16, 256, -1}));

    // One-byte sizes and aux sizes are unsigned, one-byte offsets signed.
    const Bytes all_one = {0, 1, 0, 0, 14, 0xFF, 0xF8, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto one = parse_sprite_def(all_one);
    ASSERT_TRUE(one) << one.error();
    // The same byte 0xFF reads as -1 in fields 0, 1, 6 and 7 and as 255 in the others. Width
    // matters too: field 5 is 255 here, but 0xFFFF in two bytes gave -1 above.
    EXPECT_EQ(one->frames[0], frame_of({-1, -1, 255, 255, 255, 255, -1, -1, 255, 255}));
}

TEST(SpriteDef, Errors) {
    struct Case {
        Bytes bytes;
        std::string message;
    };
    // The parser checks the minimum of nine bytes first, then the stored length, then the frame
    // data, so a row aimed at a later check must pass the earlier ones. In the row with sum 2,
    // layout 0xFFFE keeps only group A, with bits 5 and 6 set: one frame needs two bytes and has
    // one.
    const std::vector<Case> cases = {
        {{}, "sprite def too short"},
        {{0, 3, 0, 0, 4, 0xFF, 0xFF, 0}, "sprite def too short"},
        {{0, 3, 0, 0, 5, 0xFF, 0xFF, 0, 0}, "sprite def length mismatch: readShort+5=10 chunk=9"},
        {{0, 3, 0, 0, 4, 0xFF, 0xFF, 0, 0, 0}, "sprite def length mismatch: readShort+5=9 chunk=10"},
        {{0, 3, 0, 0, 5, 0xFF, 0xFE, 0, 1, 0}, "sprite def frame-data mismatch: widths sum 2 != 1"},
        {{0, 3, 0, 0, 6, 0x00, 0x00, 0, 1, 0, 0}, "sprite def frame-data mismatch: widths sum 20 != 2"},
        // A body length below 4 with a long enough chunk is still caught by the length check.
        {{0, 3, 0, 0, 2, 0, 0, 0, 0}, "sprite def length mismatch: readShort+5=7 chunk=9"},
    };
    for (const auto& c : cases) {
        auto r = parse_sprite_def(c.bytes);
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(SpriteDef, SheetIdOfDefinition) {
    // The image chunk replaces the low ten bits of the definition's own id, and the part above
    // them stays.
    EXPECT_EQ(sprite_sheet_id(3 * 1024 + 7, 5).value(), 3u * 1024 + 5);
    EXPECT_EQ(sprite_sheet_id(3 * 1024 + 7, 1023).value(), 3u * 1024 + 1023);
    // 1024 needs an eleventh bit: added to 3 * 1024 it would name chunk 0 of 4 * 1024, so it must
    // be an error and not a wrong id.
    auto far = sprite_sheet_id(3 * 1024 + 7, 1024);
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().message,
              "sprite def image chunk 1024 cannot be addressed (chunk indexes of a resource id end at 1023)");
    // Parsing keeps such a value as stored; only addressing the sheet refuses it.
    auto def = parse_sprite_def(Bytes{0x04, 0x00, 0, 0, 4, 0, 7, 0, 0});
    ASSERT_TRUE(def);
    EXPECT_EQ(def->image_chunk, 1024u);
}

TEST(SpriteWriter, SmallestLayoutRoundTrips) {
    struct Case {
        std::vector<Frame> frames;
        std::uint16_t layout;
    };
    // A group is dropped when its fields are zero in all frames, and a field gets one byte only if
    // all its values fit what the parser reads back. In the last row field 1 holds 2 and 300, so
    // bit 6 stays clear. Field 3 holds 4 and -4, and as one-byte sizes are unsigned, bit 8 stays
    // clear too.
    const std::vector<Case> cases = {
        {{}, 0x0007},
        {{frame_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}, 0x0007},
        {{frame_of({-1, 127, 0, 0, 0, 0, 0, 0, 0, 0})}, 0x0006 | 0x0060},
        {{frame_of({128, -128, 0, 0, 0, 0, 0, 0, 0, 0})}, 0x0006 | 0x0040},
        {{frame_of({0, 0, 255, 0, 1, -1, 0, 0, 0, 0})}, 0x0005 | 0x0020 | 0x0040 | 0x0080},
        {{frame_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 256}), frame_of({0, 0, 0, 0, 0, 0, -1, 0, 0, 0})},
         0x0003 | 0x0020 | 0x0040 | 0x0080},
        {{frame_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), frame_of({-3, 300, 200, -4, 32767, 0, -32768, 1, 2, 3})},
         static_cast<std::uint16_t>((1u << 5) | (1u << 7) | (1u << 10) | (1u << 12) | (1u << 13) | (1u << 14))},
    };
    for (const auto& c : cases) {
        const auto layout = authoring::smallest_sprite_layout(c.frames);
        EXPECT_EQ(layout, c.layout);
        const Bytes bytes = authoring::write_sprite_def(42, c.frames);
        auto def = parse_sprite_def(bytes);
        ASSERT_TRUE(def) << def.error();
        EXPECT_EQ(def->frames, c.frames);
        EXPECT_EQ(def->image_chunk, 42u);
        // Equal frames alone would also pass with a wider layout; equal widths show that the
        // writer used the smallest one.
        EXPECT_EQ(def->field_widths, sprite_field_widths(layout));
    }
    // Two-byte values are read back signed, so 40000 would return as -25536. The writer throws
    // instead of wrapping it.
    EXPECT_THROW(authoring::write_sprite_def(1, {frame_of({0, 0, 40000, 0, 0, 0, 0, 0, 0, 0})}), std::length_error);
    // Leaving out group A would lose the anchor value 1.
    EXPECT_THROW(authoring::write_sprite_def_with_layout(1, 0x0001, {frame_of({1, 0, 0, 0, 0, 0, 0, 0, 0, 0})}),
                 std::length_error);
    // In a one-byte field the size 256 would be cut to 0.
    EXPECT_THROW(authoring::write_sprite_def_with_layout(1, 0xFFF8, {frame_of({0, 0, 256, 0, 0, 0, 0, 0, 0, 0})}),
                 std::length_error);
}

// A 4 x 2 palette sheet of three colours with index 0 transparent.
Bytes keyed_sheet() {
    const Bytes indices = {0, 1, 2, 1, 2, 1, 0, 2};
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // One alpha byte serves three colours: PNG treats palette entries past the end of tRNS as
    // opaque, so indexes 1 and 2 have alpha 255.
    const Bytes trns = {0};
    return authoring::write_png_palette(4, 2, indices, palette, trns);
}

TEST(PaletteKey, RecoloursKeepingIndexesAndTransparency) {
    const Bytes sheet = keyed_sheet();
    const Bytes new_palette = {1, 2, 3, 200, 201, 202, 100, 110, 120};
    // A key is the new PLTE data followed by that chunk's CRC: 3 colours * 3 bytes + 4 = 13. It
    // overwrites the old data and CRC in place, so the sheet keeps its size.
    const Bytes key = authoring::write_palette_key(new_palette);
    ASSERT_EQ(key.size(), 13u);
    auto keyed = apply_palette_key(sheet, key);
    ASSERT_TRUE(keyed) << keyed.error();
    ASSERT_EQ(keyed->size(), sheet.size());
    // Only the PLTE data and its CRC changed.
    const auto plte = png_plte(sheet);
    ASSERT_TRUE(plte);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const bool in_key = i >= plte->first && i < plte->first + 13;
        if (!in_key) EXPECT_EQ((*keyed)[i], sheet[i]) << i;
        else EXPECT_EQ((*keyed)[i], key[i - plte->first]) << i;
    }
    auto before = decode_png(sheet);
    auto after = decode_png(*keyed);
    ASSERT_TRUE(before && after);
    // Pixels are 0xAARRGGBB. Index 1 becomes 200, 201, 202, or 0xFFC8C9CA. Index 0 gets its new
    // colour too but keeps alpha 0, because tRNS is a separate chunk that the key leaves alone.
    const std::vector<std::uint32_t> want = {0x00010203u, 0xFFC8C9CAu, 0xFF646E78u, 0xFFC8C9CAu,
                                             0xFF646E78u, 0xFFC8C9CAu, 0x00010203u, 0xFF646E78u};
    EXPECT_EQ(after->pixels, want);
    EXPECT_EQ(before->pixels[0] >> 24, 0u);
}

TEST(PaletteKey, Errors) {
    const Bytes sheet = keyed_sheet();
    const Bytes palette = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes good = authoring::write_palette_key(palette);

    struct Case {
        std::string name;
        Bytes png;
        Bytes key;
        std::string message;
    };
    Bytes longer = authoring::write_palette_key(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // CRC right, P + 5
    Bytes bad_crc = good;
    // The last byte belongs to the key's CRC, so the length and the colours stay right and only
    // the CRC check can notice.
    bad_crc.back() ^= 1;
    Bytes no_plte = authoring::write_png_rgba(1, 1, Bytes{1, 2, 3, 4});
    const std::vector<Case> cases = {
        {"key one byte longer", sheet, longer, "palette key length 14 != PLTE 9 + 4"},
        {"key shorter than a CRC", sheet, Bytes{1, 2}, "palette key length 2 != PLTE 9 + 4"},
        {"CRC off by one bit", sheet, bad_crc, "palette key CRC mismatch"},
        {"RGBA sheet", no_plte, good, "PNG has no PLTE"},
        {"fewer than 16 bytes", Bytes(sheet.begin(), sheet.begin() + 15), good, "PNG has no PLTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = apply_palette_key(c.png, c.key);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(PaletteKey, PlteRunningPastTheDataIsRefused) {
    const Bytes sheet = keyed_sheet();
    const auto plte = png_plte(sheet);
    ASSERT_TRUE(plte);
    const Bytes key = authoring::write_palette_key(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Cut inside the PLTE data, and inside its CRC: the key would be written past the end.
    for (std::size_t cut : {plte->first + 2, plte->first + 9, plte->first + 12}) {
        // The cuts leave 2, 9 and 12 of the 13 bytes that the key replaces. The chunk's header
        // survives each cut, so the PLTE is still found and the key's length still matches.
        const Bytes truncated(sheet.begin(), sheet.begin() + static_cast<std::ptrdiff_t>(cut));
        auto r = apply_palette_key(truncated, key);
        ASSERT_FALSE(r) << cut;
        EXPECT_EQ(r.error().message, "PLTE chunk overruns PNG data: 13 bytes at offset " +
                                         std::to_string(plte->first) + " of " + std::to_string(cut));
    }
    // Exactly up to the end of the CRC is fine.
    const Bytes exact(sheet.begin(), sheet.begin() + static_cast<std::ptrdiff_t>(plte->first + 13));
    // The image data after the PLTE is missing here, which does not matter: applying a key does
    // not decode the picture.
    EXPECT_TRUE(apply_palette_key(exact, key));
    // A PLTE whose stored length is huge is refused by the length check before anything else.
    Bytes huge = sheet;
    // A PNG chunk starts with four length bytes and four type bytes, so the length lies 8 bytes
    // before the data. Setting its two high bytes turns 9 into 0xFFFF0009 = 4294901769.
    const std::size_t len_at = plte->first - 8;
    huge[len_at] = 0xFF;
    huge[len_at + 1] = 0xFF;
    auto r = apply_palette_key(huge, key);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "palette key length 13 != PLTE 4294901769 + 4");
}

}  // namespace
}  // namespace stormrend_oathfall_pc
