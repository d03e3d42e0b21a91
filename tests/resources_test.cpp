#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/resources.hpp"
#include "pack_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using authoring::PackChunk;
using authoring::write_pack;
using authoring::write_string_table;
using testing_support::TempDir;
using testing_support::write_bytes;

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
    first->at(0) = 99;
    auto again = res.chunk(resource_id(3, 1));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, (Bytes{4, 5}));
    EXPECT_EQ(*res.chunk(resource_id(3, 0)), (Bytes{1, 2, 3}));
}

TEST(ResourcesRegistry, FailuresAreNotCached) {
    TempDir dir;
    Resources res(dir.path());
    const auto missing = res.chunk(10240);
    ASSERT_FALSE(missing);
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
    const std::uint32_t id = 7 * 1024 + 1023;
    const auto r = res.chunk(id);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "resource " + std::to_string(id) + " (RP7 chunk 1023) missing");
    EXPECT_EQ(res.chunk(7 * 1024 + 10).error().message, "resource 7178 (RP7 chunk 10) missing");
    EXPECT_TRUE(res.chunk(7 * 1024 + 9));
}

TEST(ResourcesRegistry, StringsParseTheChunkEachTime) {
    TempDir dir;
    write_bytes(dir / "RP1", pack_of({write_string_table({"Start", "\xC3\xA9t\xC3\xA9", ""}), Bytes{0}}));
    Resources res(dir.path());
    auto s = res.strings(1024);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(*s, (std::vector<std::string>{"Start", "\xC3\xA9t\xC3\xA9", ""}));
    EXPECT_EQ(res.strings(1025).error().message, "string table too short");
    EXPECT_EQ(res.strings(1026).error().message, "resource 1026 (RP1 chunk 2) missing");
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
    write_bytes(dir / "hd" / "13314_0.PNG", Bytes{1});
    std::filesystem::create_directory(dir / "hd" / "deeper");
    write_bytes(dir / "hd" / "deeper" / "13314_0.png", Bytes{1});
    EXPECT_FALSE(res.enable_hd());
    EXPECT_FALSE(res.hd());
    write_bytes(dir / "hd" / "13314_0.png", Bytes{1});
    EXPECT_TRUE(res.enable_hd());
    EXPECT_TRUE(res.hd());
    // Switching is re-evaluated on every call.
    std::filesystem::remove(dir / "hd" / "13314_0.png");
    EXPECT_FALSE(res.enable_hd());
}

}  // namespace
}  // namespace stormrend_oathfall_pc
