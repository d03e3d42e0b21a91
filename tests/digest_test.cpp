// Digests: the hash is 64-bit FNV-1a (its published values); a pack directory's digest follows its
// pack files and the HD flag and nothing else; a level's digest and difference see each field.
#include <gtest/gtest.h>

#include "assets/digest.hpp"
#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "test_support.hpp"
#include "world/level_fields.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

// Hashes the characters alone, through bytes() and with no length mixed in, so the results can be
// held against the published FNV-1a values. An empty text leaves the hash at its starting value.
std::uint64_t digest_of(std::string_view text) {
    return Digest().bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}).value();
}

TEST(Digest, IsFnv1a64) {
    EXPECT_EQ(digest_of(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(digest_of("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(digest_of("foobar"), 0x85944171F73967E8ull);
    // Texts carry their length, so the split between two of them shows.
    EXPECT_NE(Digest().text("ab").text("c").value(), Digest().text("a").text("bc").value());
    // The written form keeps its leading zeros and is 16 lowercase digits long; reading it back
    // takes capitals too.
    EXPECT_EQ(digest_hex(0x00AB00000000CDEFull), "00ab00000000cdef");
    EXPECT_EQ(parse_digest_hex("00AB00000000cdef"), 0x00AB00000000CDEFull);
    // In turn: empty, 15 digits, 17 digits, a 0x prefix that brings the length to 16, and a last
    // character that is no hex digit.
    for (const char* bad : {"", "00ab00000000cde", "00ab00000000cdef0", "0x0000000000cdef", "00ab00000000cdeg"}) {
        EXPECT_FALSE(parse_digest_hex(bad)) << bad;
    }
}

TEST(PackDigest, FollowsThePackFilesAndTheHdFlagOnly) {
    TempDir dir;
    write_bytes(dir.path() / "RP1", Bytes{1, 2, 3});
    write_bytes(dir.path() / "RP2", Bytes{4, 5});
    const auto base = pack_digest(dir.path(), false);
    ASSERT_TRUE(base) << base.error();
    EXPECT_NE(pack_digest(dir.path(), true), base);

    struct Change {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Whether the digest must differ from that of the untouched folder.
        bool changes;
    };
    // The added pack is empty and the renumbered one keeps its bytes, so hashing the contents
    // alone would miss both: which packs exist, and under which numbers, has to count.
    const std::vector<Change> changes = {
        {"a byte of a pack", [](const fs::path& d) { write_bytes(d / "RP2", Bytes{4, 6}); }, true},
        {"a pack added", [](const fs::path& d) { write_bytes(d / "RP10", Bytes{}); }, true},
        {"a pack renumbered", [](const fs::path& d) { fs::rename(d / "RP2", d / "RP3"); }, true},
        {"other files", [](const fs::path& d) {
             // Near misses of a pack name: a suffix and a leading zero do not make a pack. Nor
             // does a folder named hd act as the HD flag, which stays false here.
             write_bytes(d / "RP1.bak", Bytes{9});
             write_bytes(d / "RP01", Bytes{9});
             write_bytes(d / "notes", Bytes{9});
             fs::create_directory(d / "hd");
         }, false},
    };
    for (const Change& change : changes) {
        // A fresh copy for each change keeps the changes from adding up. As the copy lies in
        // another folder, the "other files" case also shows that the path is not hashed.
        TempDir copy;
        fs::copy(dir.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        change.make(copy.path());
        const auto digest = pack_digest(copy.path(), false);
        ASSERT_TRUE(digest) << change.what << ": " << digest.error();
        EXPECT_EQ(*digest != *base, change.changes) << change.what;
    }
    // A folder that does not exist is an error, not the digest of zero packs.
    EXPECT_FALSE(pack_digest(dir.path() / "missing", false));
}

TEST(LevelDigest, SeesEveryKindOfFieldAndNamesTheFirstThatDiffers) {
    TempDir packs;
    write_gameplay_fixture(packs.path());
    // Ten open rows put the top of the floor at 10 * 16 = 160, the height the player spawns at.
    std::vector<std::string> rows(10, std::string(20, '.'));
    rows.push_back(std::string(20, '#'));
    put_levels(packs.path(), {Bytes{}, authoring::write_level(fixture_map(rows), {{26, {authoring::player_spawn(40, 160)}, {}}})});
    Resources resources(packs.path());
    auto loaded = Gameplay::load(resources, 9217, false, 7);
    ASSERT_TRUE(loaded) << loaded.error().message;
    loaded->set_strings({"a", "b"});
    const Gameplay& a = *loaded;
    // An untouched copy must match first, or a difference reported below might not come from the
    // edit.
    EXPECT_EQ(level_difference(a.view(), Gameplay(a).view()), "");
    EXPECT_EQ(level_digest(a.view()), level_digest(Gameplay(a).view()));

    struct Edit {
        std::function<void(Gameplay&)> make;
        std::string named;
    };
    // One edit for each shape of field: plain number, nested member, array element, optional, list
    // length, string. The values on the left come from the setup: x 40 from the spawn, rng 7 from
    // the load, and 7 ^ 1 = 6.
    const std::vector<Edit> edits = {
        {[](Gameplay& b) { arrange(b).player.x += 1; }, "player.x: 40 against 41"},
        {[](Gameplay& b) { arrange(b).player.anim.time = 9; }, "player.anim.time: 0 against 9"},
        {[](Gameplay& b) { arrange(b).tile_flags.cells[5] = 2; }, "tile_flags.cells[5]: 0 against 2"},
        {[](Gameplay& b) { arrange(b).qte = Qte{}; }, "qte: absent against present"},
        {[](Gameplay& b) { arrange(b).home_marks.push_back(std::pair{1, 2}); }, "home_marks: 0 items against 1"},
        {[](Gameplay& b) { b.set_strings({"a", "c"}); }, "script.table[1]: \"b\" against \"c\""},
        {[](Gameplay& b) { arrange(b).rng ^= 1; }, "rng: 7 against 6"},
        {[](Gameplay& b) { arrange(b).steps += 1; }, "steps: 0 against 1"},
    };
    for (const Edit& edit : edits) {
        // Starting again from `a` leaves one edited field, so the first difference named is that
        // one.
        Gameplay b = a;
        edit.make(b);
        EXPECT_EQ(level_difference(a.view(), b.view()), edit.named);
        EXPECT_NE(level_digest(a.view()), level_digest(b.view())) << edit.named;
    }
}

}  // namespace
