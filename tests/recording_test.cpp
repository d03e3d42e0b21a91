// Recordings: the reader's refusals, each with its line, and "--replay" through the real
// executable on fixture packs (a match, a divergence, other packs with and without "--force").
#include <gtest/gtest.h>

#include "assets/digest.hpp"
#include "shell/recording.hpp"
#include "shell_fixture.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;

namespace {

std::string header_text(std::uint64_t packs = 0x0123456789abcdefull) {
    return recording_header_text({.version = "0.9.0", .packs = packs, .scale = 3, .filter = "auto", .save = {}, .sound = 1});
}

}  // namespace

TEST(Recording, HeaderFieldsAndEventsReadBack) {
    RecordingHeader header{.version = "1.2.3", .packs = 0xfeedull, .hd = true, .scale = 4, .filter = "nearest", .save = {},
                           .sound = 0};
    // One positive and one negative value, so the sign has to survive both writing and parsing.
    header.save[save_index::kLevel] = 5;
    header.save[save_index::kOrbCount] = -7;
    // The parts have to agree or the parser refuses the text: the runs of 3 and 1 ticks make the 4
    // that the check and the end line name, and the seed line comes straight after a key event
    // because one directly under the header is refused.
    const std::string text = recording_header_text(header) +
                             "tick 3 0 0 none\nkey select\nseed 4294967295\ntick 1 -1 1 attack\nfocus-lost\nmusic\n"
                             "check 4 state=Playing level=9217\nend 4 level 00000000000000ff\n";
    const auto r = parse_recording(text);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->header, header);
    const std::vector<RecordingItem> items = {
        TickRun{3, {}},      MenuKeyEvent{menu_key::kSelect},
        SeedLine{0xFFFFFFFFu}, TickRun{1, {-1, true, LevelKey::Attack}},
        FocusLostEvent{},    MusicToggleEvent{},
        CheckLine{4, "state=Playing level=9217"},
    };
    EXPECT_EQ(r->items, items);
    EXPECT_EQ(r->item_lines, (std::vector<std::size_t>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(r->end, (RecordingEnd{4, 0xffull}));
}

// Every refusal names the line at fault.
TEST(Recording, DamagedOrForeignFilesAreRefusedWithTheirLine) {
    const std::string head = header_text();
    const std::string other_format = [&] {
        std::string t = head;
        t.replace(t.find("format 1"), 8, "format 2");
        return t;
    }();
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "recording line 1: "},
        {"a text file\n", "recording line 1: not a recording"},
        {other_format + "end 0 level none\n", "recording line 2: format 2 is not one this program reads (it reads format 1)"},
        {head.substr(0, head.find("view")), "recording line 5: the header ends before its \"view\" line (cut short?)"},
        {head + "tick 25 0 0 none\n", "recording line 9: the recording ends without its end line (cut short?)"},
        {head + "tick 25 0 0 no", "recording line 8: unknown level key \"no\""},
        {head + "tick 0 0 0 none\nend 0 level none\n", "recording line 8: the tick count must be 1 to 2160000"},
        {head + "tick 2160000 0 0 none\ntick 1 0 0 none\n", "recording line 9: more than 2160000 ticks"},
        {head + "tick 5 2 0 none\n", "recording line 8: the direction must be -1, 0 or 1"},
        {head + "seed 5\n", "recording line 8: a seed line must follow the event that started its level"},
        {head + "tick 5 0 0 none\ncheck 4 state=Boot\n", "recording line 9: the check is for tick 4 but 5 ticks came"},
        {head + "tick 5 0 0 none\ncheck 5 state\n", "recording line 9: the check's fields must be \"name=value\""},
        {head + "key jump\n", "recording line 8: unknown menu key \"jump\""},
        {head + "end 3 level none\n", "recording line 8: the end says 3 ticks but 0 came before it"},
        {head + "end 0 level none\nkey up\n", "recording line 9: nothing may follow the end line"},
        {head + "\n", "recording line 8: an empty line"},
        {head + std::string(2000, 'k') + "\n", "recording line 8: the line is longer than 1024 bytes"},
        {head + "key up\x01\n", "recording line 8: the line holds a byte that is not printable text"},
        {head + "warp 9\n", "recording line 8: unknown line \"warp\""},
    };
    for (const auto& c : cases) {
        const auto r = parse_recording(c.text);
        ASSERT_FALSE(r) << c.text;
        // For the empty text this fixes just the line number, not the reason given.
        EXPECT_TRUE(r.error().display().starts_with(c.error)) << r.error().display() << "\nwanted: " << c.error;
    }
    // Windows line ends read the same.
    std::string crlf = head + "tick 2 0 0 none\nend 2 level none\n";
    // Inserting moves the newline one place on, so the search resumes two places after the old
    // position; one place would find the same newline again without end. In "a\nb" the newline at
    // 1 moves to 2 and the search goes on at 3.
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
    EXPECT_TRUE(parse_recording(crlf));
}

TEST(Recording, CheckDifferenceNamesTheFieldsThatWentAnotherWay) {
    // The first argument is what the replay got, the second what was recorded.
    EXPECT_EQ(check_difference("state=Playing x=5 y=7", "state=Playing x=5 y=7"), "");
    EXPECT_EQ(check_difference("state=Playing x=6 y=8", "state=Playing x=5 y=7"), "x=6 (recorded 5), y=8 (recorded 7)");
    EXPECT_EQ(check_difference("state=MainMenu level=none", "state=Playing level=9217 x=5"),
              "state=MainMenu (recorded Playing), level=none (recorded 9217), fewer fields than recorded: x=5 is missing");
}

// "--replay" through the executable: fifty ticks on the language list hold; a check that says
// otherwise diverges with status 1; other packs stop the replay unless "--force" is given; a pipe
// or a damaged file is refused.
TEST(Recording, ReplayModeMatchesDivergesAndKnowsItsPacks) {
    TempDir dir;
    const auto packs = dir / "packs";
    std::filesystem::create_directories(packs);
    write_shell_fixture(packs, {});
    // Taken once the fixture is complete, since the headers below must carry the digest the
    // executable works out from the same files.
    const auto digest = pack_digest(packs, false);
    ASSERT_TRUE(digest) << digest.error();
    const auto write = [&](const std::string& name, const std::string& text) {
        write_bytes(dir / name, Bytes(text.begin(), text.end()));
        return (dir / name).string();
    };
    const std::string idle = "tick 50 0 0 none\ncheck 50 state=LanguageSelect pause=0 sound=1 progress=0 level=none\n"
                             "end 50 level none\n";
    const auto run = [&](const std::string& file, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {packs.string(), "--replay", file, (dir / "frame").string()};
        args.insert(args.end(), more.begin(), more.end());
        return run_game_exe(args);
    };

    const auto matches = run(write("idle.rec", header_text(*digest) + idle));
    EXPECT_EQ(matches.status, 0) << matches.err;
    EXPECT_NE(matches.out.find("state: LanguageSelect\n"), std::string::npos) << matches.out;
    EXPECT_TRUE(matches.out.ends_with("replay matches: 50 ticks\n")) << matches.out;
    // Checked after the first run, because the later runs name the same frame path and a file left
    // by this one would satisfy the check.
    EXPECT_TRUE(std::filesystem::exists(dir / "frame.png"));

    std::string wrong = idle;
    // 20 is the length of "state=LanguageSelect". The other fields stay as they were, so the
    // report must name the state alone.
    wrong.replace(wrong.find("state=LanguageSelect"), 20, "state=MainMenu");
    const auto diverged = run(write("wrong.rec", header_text(*digest) + wrong));
    EXPECT_EQ(diverged.status, 1) << diverged.err;
    EXPECT_TRUE(diverged.out.ends_with("replay diverged at tick 50: state=LanguageSelect (recorded MainMenu)\n"))
        << diverged.out;

    // Flipping the lowest bit is enough to give a different digest. The events are those of the
    // matching run, so with "--force" the replay must match again.
    const std::string foreign = write("foreign.rec", header_text(*digest ^ 1) + idle);
    const auto stopped = run(foreign);
    EXPECT_EQ(stopped.status, 2);
    EXPECT_NE(stopped.err.find("recorded with other packs: " + digest_hex(*digest ^ 1) + " (these are " +
                               digest_hex(*digest) + ")"),
              std::string::npos)
        << stopped.err;
    EXPECT_EQ(stopped.out.find("replay"), std::string::npos);
    const auto forced = run(foreign, {"--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(forced.out.ends_with("replay matches: 50 ticks\n")) << forced.out;

    // A pipe is refused at once rather than waited on.
    make_fifo(dir / "pipe.rec");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test.
    const auto pipe = run((dir / "pipe.rec").string());
    EXPECT_EQ(pipe.status, 2);
    EXPECT_TRUE(pipe.err.starts_with("replay: " + (dir / "pipe.rec").string() + ": ")) << pipe.err;

    const auto cut = run(write("cut.rec", header_text(*digest) + "tick 50 0 0 none\n"));
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find("cut.rec: recording line 9: the recording ends without its end line"), std::string::npos)
        << cut.err;
}
