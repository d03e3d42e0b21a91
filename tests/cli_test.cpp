// Command-line behaviour, checked by running the real executable on fixture directories.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/cli.hpp"
#include "pack_writer.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace a = stormrend_oathfall_pc::authoring;

namespace {

// Ends every listing, even for an empty directory, so the tests append it to their expected
// output. The id is 10 * 1024 + 0 for pack 10, chunk 0. The escaped bytes are a dash in UTF-8; the
// space after them also ends the last hex escape.
const std::string kClosing =
    "resource id 10240 -> RP10 chunk 0 (English strings) \xE2\x80\x94 ok\n"
    "native framebuffer of the port: 240x320 (this size is fixed in the phone game's code)\n";

std::vector<std::string> numbered(int n) {
    std::vector<std::string> s;
    for (int i = 0; i < n; ++i) s.push_back("s" + std::to_string(i));
    return s;
}

}  // namespace

// (Without any argument the program starts as a desktop game: desktop_start_test.cpp.)
TEST(CommandLine, ExtractionNote) {
    TempDir dir;
    write_bytes(dir / "file", {1, 2, 3});
    // A path that does not exist and one that is a plain file are handled alike: status 2, nothing
    // on standard output and a two-line note on standard error.
    for (const auto& target : {(dir / "missing").string(), (dir / "file").string()}) {
        auto r = run_game_exe({target});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        EXPECT_NE(r.err.find("zip"), std::string::npos);
        EXPECT_EQ(r.err.find(target), std::string::npos) << "the note does not repeat the path";
    }
}

TEST(CommandLine, EmptyDirectoryListsOnlyTheClosingLines) {
    TempDir dir;
    write_bytes(dir / "readme.txt", {'x'});
    write_bytes(dir / "rp3", a::write_pack({}));  // lower case: not a pack file
    auto r = run_game_exe({dir.path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kClosing);
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, ListingSortsByteWiseAndReportsBadPacks) {
    TempDir dir;
    // The sum in the listing is the total of the chunk sizes: 3 + 1 + 0 = 4 here. An empty chunk
    // still counts as a chunk and still shows its flag.
    write_bytes(dir / "RP2", a::write_pack({{{1, 2, 3}, 0}, {{4}, 1}, {{}, 1}}));
    write_bytes(dir / "RP10", a::write_pack({{a::write_string_table({"Hello \"you\"", "tab\there", ""}), 0}}));
    // A name with a suffix is listed as a pack too, but gets no string lines; those belong to RP10
    // itself.
    write_bytes(dir / "RP10.bak", a::write_pack({{{}, 0xFD}}));
    std::vector<a::PackChunk> nine;
    // Nine chunks are one more than the flags that get listed. The values run 250 to 255 and then
    // start again, so the ninth, 252, is the one absent from the expected line.
    for (int i = 0; i < 9; ++i) nine.push_back({{static_cast<std::uint8_t>(i)}, static_cast<std::uint8_t>(250 + i % 6)});
    write_bytes(dir / "RP1", a::write_pack(nine, true));
    write_bytes(dir / "RP3", {0, 0, 1});
    write_bytes(dir / "RP4", {});
    // A directory with a pack's name fails on reading rather than on its contents, so it gives a
    // different message from the two packs that are too short.
    std::filesystem::create_directory(dir / "RP5");

    auto r = run_game_exe({dir.path().string()});
    // Bad packs do not change the exit status; they go to standard error while the good ones are
    // still listed. Byte order puts RP10 and RP10.bak before RP2, where numeric order would not.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "RP1: chunks=9 sum=9 flags=[250, 251, 252, 253, 254, 255, 250, 251]\n"
              "RP10: chunks=1 sum=27 flags=[0]\n"
              "  RP10 strings (3):\n"
              "    [0] \"Hello \\\"you\\\"\"\n"
              "    [1] \"tab\\there\"\n"
              "    [2] \"\"\n"
              "RP10.bak: chunks=1 sum=0 flags=[253]\n"
              "RP2: chunks=3 sum=4 flags=[0, 1, 1]\n" +
                  kClosing);
    const std::string d = dir.path().string();
    EXPECT_EQ(r.err, d + "/RP3: RP error: pack too short\n" + d + "/RP4: RP error: pack too short\n" + d +
                         "/RP5: cannot read: Is a directory\n");
}

TEST(CommandLine, Rp10StringLinesStopAtTwenty) {
    // Below, at and above the limit. With 25 strings the heading still says 25, but the last line
    // shown is [19] and [20] must be absent.
    for (int count : {5, 20, 25}) {
        TempDir dir;
        write_bytes(dir / "RP10", a::write_pack({{a::write_string_table(numbered(count)), 0}}));
        auto r = run_game_exe({dir.path().string()});
        ASSERT_EQ(r.status, 0);
        const int shown = std::min(count, 20);
        EXPECT_NE(r.out.find("  RP10 strings (" + std::to_string(count) + "):\n"), std::string::npos);
        EXPECT_NE(r.out.find("    [" + std::to_string(shown - 1) + "] \"s" + std::to_string(shown - 1) + "\"\n"),
                  std::string::npos);
        EXPECT_EQ(r.out.find("    [" + std::to_string(shown) + "]"), std::string::npos);
    }
}

TEST(CommandLine, Rp10StringTableErrors) {
    TempDir dir;
    // A one-byte chunk makes a valid pack with an unusable string table. The pack keeps its normal
    // line and only the strings are replaced by an error, with status 0.
    write_bytes(dir / "RP10", a::write_pack({{{7}, 0}}));
    auto r = run_game_exe({dir.path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "RP10: chunks=1 sum=1 flags=[0]\n" + kClosing);
    EXPECT_EQ(r.err, "  RP10 string table: RP error: string table too short\n");

    TempDir empty;
    // Without any chunk there is no table to read, and that is reported in the same words as a
    // table that is too short.
    write_bytes(empty / "RP10", a::write_pack({}));
    auto e = run_game_exe({empty.path().string()});
    EXPECT_EQ(e.err, "  RP10 string table: RP error: string table too short\n");
}

TEST(CommandLine, UnreadablePackIsReportedAndSkipped) {
    // A dangling link cannot be read, even by root (who ignores file permissions).
    TempDir dir;
    std::filesystem::create_symlink(dir / "nowhere", dir / "RP7");
    // Sorts after the broken link, so its line shows that the listing carried on. A pack without
    // chunks prints empty brackets.
    write_bytes(dir / "RP8", a::write_pack({}));
    auto r = run_game_exe({dir.path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "RP8: chunks=0 sum=0 flags=[]\n" + kClosing);
    EXPECT_EQ(r.err, (dir / "RP7").string() + ": cannot read: No such file or directory\n");
}

TEST(CommandLine, OptionsFallBackToTheListing) {
    TempDir dir;
    write_bytes(dir / "RP2", a::write_pack({{{1}, 3}}));
    const std::string listing = "RP2: chunks=1 sum=1 flags=[3]\n" + kClosing;
    // Mode names must match exactly: upper case, missing dashes, an unknown name or an empty
    // argument all give the plain listing, and the extra "x" is ignored.
    for (const char* option : {"--hd", "--RENDER-TEST", "--bogus", "", "render-test"}) {
        auto r = run_game_exe({dir.path().string(), option, "x"});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out, listing) << option;
    }
}

TEST(CommandLine, NumericArguments) {
    struct U {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // One leading plus is allowed, but a sign alone, spaces and trailing characters are refused.
    // Leading zeros do not mean octal, so "00012" is 12. 4294967295 is the largest 32-bit value,
    // and one more yields no value instead of wrapping.
    for (const U& c : {U{"0", 0u}, U{"+2", 2u}, U{"4294967295", 4294967295u}, U{"4294967296", std::nullopt},
                       U{"", std::nullopt}, U{"+", std::nullopt}, U{"-1", std::nullopt}, U{"9x", std::nullopt},
                       U{" 3", std::nullopt}, U{"00012", 12u}, U{"abc", std::nullopt}}) {
        EXPECT_EQ(parse_unsigned(c.text), c.value) << c.text;
    }
    struct S {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The range is not symmetric: -2147483648 is accepted, while 2147483648 without the minus is
    // one too many.
    for (const S& c : {S{"-5", -5}, S{"+7", 7}, S{"-2147483648", INT32_MIN}, S{"2147483647", INT32_MAX},
                       S{"2147483648", std::nullopt}, S{"-2147483649", std::nullopt}, S{"-", std::nullopt},
                       S{"--1", std::nullopt}, S{"1.5", std::nullopt}}) {
        EXPECT_EQ(parse_signed(c.text), c.value) << c.text;
    }
    CommandLine cl;
    cl.args = {"prog", "dir", "--level", "92x17", "-5"};
    // Indices count the program name as 0. "92x17" at 3 does not parse, so the fallback is
    // returned; "-5" at 4 does; 5 is past the end and also gives the fallback.
    EXPECT_EQ(cl.unsigned_or(3, 9217), 9217u);
    EXPECT_EQ(cl.signed_or(4, 0), -5);
    EXPECT_EQ(cl.signed_or(5, 0), 0);
    // Spaces around a key are trimmed and an empty piece between two commas is kept as an empty
    // key. An entirely empty text gives no keys at all, not a single empty one.
    EXPECT_EQ(split_keys(" up , select,tick ,,x "), (std::vector<std::string>{"up", "select", "tick", "", "x"}));
    EXPECT_TRUE(split_keys("").empty());
}

// "--record FILE" and "--force" anywhere after the directory, "--replay FILE" after "--play-window"
// (elsewhere it is the mode itself), are taken out of the arguments.
TEST(CommandLine, SessionOptionsAreTakenOutWhereverTheyStand) {
    // The arguments are changed in place and the return value is set only on an error. The helper
    // hands back both, with an empty text standing for no error.
    const auto take = [](std::vector<std::string> args) {
        CommandLine cl;
        cl.args = std::move(args);
        const auto wrong = take_session_options(cl);
        return std::tuple(cl, wrong.value_or(""));
    };
    // The plain "3" stands between the options and must survive in its place once they and their
    // file names are removed.
    auto [window, none] = take({"p", "d", "--play-window", "--record", "a.rec", "3", "--force", "--replay", "b.rec"});
    EXPECT_EQ(window.args, (std::vector<std::string>{"p", "d", "--play-window", "3"}));
    EXPECT_EQ(window.record, "a.rec");
    EXPECT_EQ(window.replay, "b.rec");
    EXPECT_TRUE(window.force);
    EXPECT_EQ(none, "");
    // Directly after the directory "--replay" is the mode, so it stays in the arguments with its
    // file name and the replay option remains unset.
    auto [mode, ok] = take({"p", "d", "--replay", "c.rec", "out"});
    EXPECT_EQ(mode.args, (std::vector<std::string>{"p", "d", "--replay", "c.rec", "out"}));
    EXPECT_FALSE(mode.replay);
    EXPECT_EQ(std::get<1>(take({"p", "d", "--play-window", "--record"})), "--record needs a file name after it");
    // Taking the option out succeeds for any mode. The combination is refused afterwards, before
    // the game starts, with status 2.
    const auto r = run_game_exe({"/", "--game", "--record", "x.rec"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "--record goes with --play-window: a recording is made of a session in the window\n");
}

TEST(CommandLine, LevelModesStopAtTheMissingLevelChunk) {
    TempDir dir;
    for (const char* mode : {"--scene", "--play"}) {
        // 9217 is 9 * 1024 + 1, and the empty directory has no pack to supply it. Only the start
        // of the message is checked, along with status 101, which differs from the 2 given for
        // wrong arguments.
        auto r = run_game_exe({dir.path().string(), mode, "9217"});
        EXPECT_EQ(r.status, 101) << mode;
        EXPECT_TRUE(r.err.starts_with("level chunk: ")) << mode << ": " << r.err;
        EXPECT_EQ(r.out, "") << mode;
    }
}

TEST(CommandLine, HelpAndVersionNeedNoDirectory) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--help", "ignored"}}) {
        const auto r = run_game_exe(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "");
        // The spaces at the end of "--play " and "--level " below matter: without them the search
        // would be satisfied by "--play-window" and "--levels".
        EXPECT_TRUE(r.out.starts_with("usage: stormrend-oathfall-pc <dir-with-RP-files>")) << r.out;
        // Every option, the environment and the keys.
        for (const char* item : {"--play-window", "--render-test", "--entities", "--play ", "--game", "--window",
                                 "--scene", "--level ", "--levels", "--audio", "--defs-all", "--decode-all", "--hd",
                                 "--version", "STORMREND_SEED", "STORMREND_MIDI", "STORMREND_SOUNDFONT",
                                 "STORMREND_TRACE", "STORMREND_VIRTUAL_PAD", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR",
                                 "XDG_DATA_HOME", "portable.txt", "[game] language",
                                 "settings.ini", "F10", "F11", "F12", "Escape", "Start"}) {
            EXPECT_NE(r.out.find(item), std::string::npos) << item;
        }
    }
    const auto v = run_game_exe({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.err, "");
    EXPECT_TRUE(v.out.starts_with("stormrend-oathfall-pc 0.9.0\nbuilt for Linux on ")) << v.out;
    // Only the major version is checked, so the test does not depend on which SDL 2 release is
    // installed.
    EXPECT_NE(v.out.find("window: SDL 2."), std::string::npos) << v.out;
    // After the directory the names are options like any other: unknown ones list the packs.
    TempDir dir;
    const auto listed = run_game_exe({dir.path().string(), "--help"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, kClosing);
}
