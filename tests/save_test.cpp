// SaveData: the 76-byte record and the loading rules.
#include <gtest/gtest.h>

#include "shell/save.hpp"

using namespace stormrend_oathfall_pc;

TEST(SaveData, DefaultsAndByteLayout) {
    SaveData save;
    EXPECT_EQ(save.values, (std::array<std::int32_t, 18>{0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    save[0] = 1;
    // Each value takes four bytes, so the defaults 3 and 2 at indices 2 and 3 end at bytes 11 and
    // 15.
    Bytes expected = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2};
    expected.resize(76, 0);
    EXPECT_EQ(save.to_bytes(), expected);

    // Big-endian, negative values as two's complement, the last value just before the padding.
    save[13] = 0x01020304;
    save[17] = -2;
    const Bytes bytes = save.to_bytes();
    ASSERT_EQ(bytes.size(), 76u);
    // Index 13 starts at byte 13 * 4 = 52 and index 17 at 68, which leaves bytes 72 to 75 as
    // padding.
    EXPECT_EQ(Bytes(bytes.begin() + 52, bytes.begin() + 56), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(bytes.begin() + 68, bytes.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0}));
}

TEST(SaveData, LoadRules) {
    SaveData written;
    for (std::size_t i = 0; i < 18; ++i) written[i] = static_cast<std::int32_t>(100 + i);
    const Bytes full = written.to_bytes();

    struct Case {
        const char* what;
        std::size_t size;
        std::int32_t combo0, combo1;  // written at indices 2 and 3
        bool accepted;
        std::int32_t want0, want1;
    };
    // The 18 values need 72 bytes, and fewer are refused. Combo lengths below 3 and 2 do not cause
    // a refusal: they are raised to those minimums, so 0 and 1 load as 3 and 2.
    const Case cases[] = {
        {"whole record", 76, 7, 5, true, 7, 5},
        {"without padding", 72, 7, 5, true, 7, 5},
        {"one byte short", 71, 7, 5, false, 0, 0},
        {"empty", 0, 7, 5, false, 0, 0},
        {"combo lengths below minimum", 76, 0, 1, true, 3, 2},
        {"negative combo lengths", 76, -5, -1, true, 3, 2},
        {"trailing bytes ignored", 80, 4, 3, true, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData s = written;
        s[2] = c.combo0;
        s[3] = c.combo1;
        Bytes bytes = s.to_bytes();
        // Cuts the record short or extends it; the nonzero filler makes the 80-byte case differ
        // from a plain zero tail.
        bytes.resize(c.size, 0x5A);
        const auto loaded = SaveData::from_bytes(bytes);
        ASSERT_EQ(loaded.has_value(), c.accepted);
        if (!c.accepted) continue;
        SaveData want = written;
        want[2] = c.want0;
        want[3] = c.want1;
        EXPECT_EQ(*loaded, want);
    }
    // The values 102 and 103 at the combo indices are above the minimums, so nothing changes.
    ASSERT_TRUE(SaveData::from_bytes(full));
    EXPECT_EQ(*SaveData::from_bytes(full), written);
}
