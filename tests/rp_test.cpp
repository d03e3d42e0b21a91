/*
 * Checks how packs of chunks and tables of strings are read from raw bytes, and how a resource id
 * splits into pack and chunk numbers. Handwritten byte lists pin down layouts and error messages,
 * while the authoring writers build inputs that are parsed back. The two readers treat damage
 * differently: a pack whose sizes disagree is refused whole, but a string table that runs out
 * early still yields its complete strings.
 */
#include <gtest/gtest.h>

#include "assets/rp.hpp"
#include "pack_writer.hpp"

using namespace stormrend_oathfall_pc;

namespace {

Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

std::string text(ByteView view) { return std::string(view.begin(), view.end()); }

}  // namespace

TEST(PackParse, ErrorsAndAcceptedShapes) {
    struct Case {
        const char* name;
        Bytes input;
        std::string error;  // empty: parses
    };
    // The header holds one flag byte, a two-byte count, the sizes, one flag byte per chunk and a
    // four-byte total, all big-endian. Bit 0 of the first byte selects four-byte sizes over
    // two-byte ones, so the header needs 7 + 3 * count or 7 + 5 * count bytes: 19 for four narrow
    // chunks, 12 for one wide chunk. The sum of the sizes, the total and the remaining bytes must
    // then all be equal.
    const Case cases[] = {
        {"empty file", {}, "pack too short"},
        {"six bytes", bytes({0, 0, 0, 0, 0, 0}), "pack too short"},
        {"empty pack", bytes({0, 0, 0, 0, 0, 0, 0}), ""},
        {"count 1 narrow in 7 bytes", bytes({0, 0, 1, 0, 0, 0, 0}), "pack header truncated: need 10, have 7"},
        {"count 1 wide in 7 bytes", bytes({1, 0, 1, 0, 0, 0, 0}), "pack header truncated: need 12, have 7"},
        {"count 4 narrow in 12 bytes", bytes({0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "pack header truncated: need 19, have 12"},
        // sizes 1, 1; flags; total 2; two data bytes
        {"narrow two chunks", bytes({0, 0, 2, 0, 1, 0, 1, 9, 9, 0, 0, 0, 2, 'a', 'b'}), ""},
        {"trailing byte", bytes({0, 0, 2, 0, 1, 0, 1, 9, 9, 0, 0, 0, 2, 'a', 'b', 'c'}),
         "size mismatch: sum=2 total=2 payload=3"},
        {"cut in data", bytes({0, 0, 2, 0, 1, 0, 1, 9, 9, 0, 0, 0, 2, 'a'}), "size mismatch: sum=2 total=2 payload=1"},
        {"total disagrees with sizes", bytes({0, 0, 1, 0, 1, 9, 0, 0, 0, 2, 'a', 'b'}),
         "size mismatch: sum=1 total=2 payload=2"},
        {"flags 0xFE select narrow sizes", bytes({0xFE, 0, 1, 0, 2, 7, 0, 0, 0, 2, 'x', 'y'}), ""},
        {"flags 0xFF select wide sizes", bytes({0xFF, 0, 1, 0, 0, 0, 2, 7, 0, 0, 0, 2, 'x', 'y'}), ""},
    };
    for (const auto& c : cases) {
        auto pack = parse_pack(c.input);
        if (c.error.empty()) {
            EXPECT_TRUE(pack.has_value()) << c.name << ": " << (pack ? "" : pack.error().message);
        } else {
            ASSERT_FALSE(pack.has_value()) << c.name;
            EXPECT_EQ(pack.error().message, c.error) << c.name;
        }
        // Handing over the file's buffer gives the same pack or the same error.
        auto moved = parse_pack(Bytes(c.input));
        // Must stop on a mismatch, because the lines below read the error, or the pack, from both
        // results.
        ASSERT_EQ(moved.has_value(), pack.has_value()) << c.name;
        if (!pack) {
            EXPECT_EQ(moved.error(), pack.error()) << c.name;
            continue;
        }
        EXPECT_EQ(moved->chunk_sizes, pack->chunk_sizes) << c.name;
        EXPECT_EQ(moved->chunk_flags, pack->chunk_flags) << c.name;
        EXPECT_EQ(moved->data, pack->data) << c.name;
    }
}

TEST(PackParse, ChunksAreAddressedBySummedSizes) {
    namespace a = authoring;
    for (bool wide : {false, true}) {
        const Bytes file = a::write_pack({{bytes({'a', 'b', 'c'}), 0}, {{}, 1}, {bytes({'d', 'e'}), 0xFD}}, wide);
        auto pack = parse_pack(file);
        ASSERT_TRUE(pack) << pack.error().message;
        EXPECT_EQ(pack->chunk_sizes, (std::vector<std::uint64_t>{3, 0, 2}));
        EXPECT_EQ(pack->chunk_flags, (std::vector<std::uint8_t>{0, 1, 0xFD}));
        // Offsets are running sums of the sizes 3, 0 and 2, so chunk 2 starts at byte 3.
        EXPECT_EQ(text(*pack->chunk(0)), "abc");
        // A chunk of size 0 exists and is empty, whereas index 3, equal to the count, gives no
        // chunk.
        EXPECT_TRUE(pack->chunk(1).has_value());
        EXPECT_TRUE(pack->chunk(1)->empty());
        EXPECT_EQ(text(*pack->chunk(2)), "de");
        EXPECT_FALSE(pack->chunk(3).has_value());
    }
    auto empty = parse_pack(bytes({0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->chunk(0).has_value());
}

TEST(PackParse, WideSizesReachBeyond64KiB) {
    Bytes big(70000, 0x5A);
    auto pack = parse_pack(authoring::write_pack({{big, 0}, {bytes({1}), 0}}, true));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->chunk(0)->size(), 70000u);
    // Cut to 16 bits, 70000 would become 4464; reading 1 here shows that the second chunk starts
    // after all 70000 bytes of 0x5A.
    EXPECT_EQ((*pack->chunk(1))[0], 1);
}

TEST(ResourceIds, Arithmetic) {
    EXPECT_EQ(resource_pack(10240), 10u);
    EXPECT_EQ(resource_chunk(10240), 0u);
    // An id is pack * 1024 + chunk, so 9217 = 9 * 1024 + 1.
    EXPECT_EQ(resource_pack(9217), 9u);
    EXPECT_EQ(resource_chunk(9217), 1u);
    EXPECT_EQ(resource_pack(2058), 2u);
    EXPECT_EQ(resource_chunk(2058), 10u);
    EXPECT_EQ(resource_pack(1031), 1u);
    EXPECT_EQ(resource_chunk(1031), 7u);
    EXPECT_EQ(resource_id(13, 1023), 13u * 1024 + 1023);
    EXPECT_EQ(resource_chunk(resource_id(13, 1023)), 1023u);
    EXPECT_EQ(resource_pack(0xFFFFFFFFu), 0x3FFFFFu);
    EXPECT_EQ(pack_file_name(10), "RP10");
    EXPECT_EQ(pack_file_name(2), "RP2");
}

TEST(StringTable, ParsesCutShortAndReplacesInvalidUtf8) {
    struct Case {
        const char* name;
        Bytes input;
        std::vector<std::string> expected;
    };
    // A two-byte count comes first, then a two-byte length before each string. Invalid input
    // becomes U+FFFD (EF BF BD): the cut-off start E2 82 gives one mark, but C0 AF gives two. The
    // literal before "b" is split because b is a hex digit and would otherwise join the \xBD
    // escape.
    const Case cases[] = {
        {"second string cut off", bytes({0, 2, 0, 2, 'h', 'i', 0, 5, 'a'}), {"hi"}},
        {"length field cut off", bytes({0, 2, 0, 1, 'x', 0}), {"x"}},
        {"empty table", bytes({0, 0}), {}},
        {"empty table ignores the rest", bytes({0, 0, 9, 9}), {}},
        {"empty string keeps its place", bytes({0, 3, 0, 0, 0, 1, 'b', 0, 0}), {"", "b", ""}},
        {"trailing bytes ignored", bytes({0, 1, 0, 1, 'q', 0xFF, 0xFF}), {"q"}},
        {"lone continuation byte", bytes({0, 1, 0, 3, 'a', 0x80, 'b'}), {"a\xEF\xBF\xBD" "b"}},
        {"truncated sequence at end", bytes({0, 1, 0, 2, 'a', 0xE2}), {"a\xEF\xBF\xBD"}},
        {"truncated 3-byte sequence then ASCII", bytes({0, 1, 0, 3, 0xE2, 0x82, 'x'}), {"\xEF\xBF\xBDx"}},
        {"overlong encoding", bytes({0, 1, 0, 2, 0xC0, 0xAF}), {"\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {"surrogate", bytes({0, 1, 0, 3, 0xED, 0xA0, 0x80}), {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {"valid multibyte kept", bytes({0, 1, 0, 6, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}), {"\xC3\xA9\xF0\x9F\x98\x80"}},
    };
    for (const auto& c : cases) {
        auto table = parse_string_table(c.input);
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(*table, c.expected) << c.name;
    }
    // Without two bytes for the count there is no table to cut short, so this is an error.
    for (const Bytes& shortInput : {Bytes{}, bytes({7})}) {
        auto table = parse_string_table(shortInput);
        ASSERT_FALSE(table);
        EXPECT_EQ(table.error().message, "string table too short");
    }
}

TEST(StringTable, WriterRoundTrip) {
    // A length of 300 needs both length bytes (0x01, 0x2C), and lengths count UTF-8 bytes, not
    // characters.
    const std::vector<std::string> strings{"Start", "", "Ça va \"bien\"", std::string(300, 'x')};
    auto table = parse_string_table(authoring::write_string_table(strings));
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, strings);
}

