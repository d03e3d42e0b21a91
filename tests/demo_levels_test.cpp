// The demo levels played through the real executable's "--play" replays, with the level's
// random generator seeded: every level is finished by a key list that walks, jumps, climbs, pushes,
// pulls levers and fights its way to the exit, and the player's state at the end is pinned; in
// every level a player who stands still before the first foe dies; the gates kept by a guard open
// only once it is beaten; the first pit is cleared from anywhere near its edge; the arena's foes
// of every class can be beaten; "--levels" loads all eleven.
//
// The key lists are written compactly: "tick*40" stands for forty "tick" items.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/files.hpp"
#include "assets/png.hpp"
#include "demo_level_replays.hpp"
#include "demo_pack_dir.hpp"
#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

using testing_support::run_game_exe;
using testing_support::run_program;
using testing_support::TempDir;
using demo_levels::kReplays;
using demo_levels::expand_keys;
using demo_levels::Replay;

// One replay per level that walks to its first foe and then does nothing: the foe kills the
// player standing there. It follows the level's finishing replay for its first `shared` key
// items (the way to the first fight), then its own `rest`. The final state is pinned, and so
// the time the foe takes.
struct Death {
    std::uint32_t id;
    std::size_t shared;
    const char* rest;
    const char* final_state;  // the "player final" line up to its file name
};

const Death kDeaths[] = {
    {9217, 707, "tick*849",
        "player final: ga=1411 gb=272 action=52 visual=52 cam=(1345,0) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {19456, 262, "tick*945",
        "player final: ga=286 gb=708 action=52 visual=52 cam=(226,436) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {20480, 947, "tick*3 unhold tick*725",
        "player final: ga=946 gb=400 action=52 visual=52 cam=(886,134) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {21504, 270, "tick*578",
        "player final: ga=690 gb=480 action=52 visual=52 cam=(504,214) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {22528, 87, "tick*8 unhold tick*559",
        "player final: ga=236 gb=480 action=52 visual=52 cam=(176,214) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {23552, 562, "tick*2 unhold tick*599",
        "player final: ga=380 gb=852 action=52 visual=52 cam=(192,580) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
    {24576, 349, "tick*3 unhold tick*588",
        "player final: ga=546 gb=416 action=52 visual=52 cam=(486,144) health=0/1024 gold=20 orbs=1 completed=false died=true intro=false"},
    {25600, 92, "right tick*9 unhold tick*522",
        "player final: ga=192 gb=352 action=52 visual=52 cam=(132,86) health=0/1024 gold=0 orbs=8 completed=false died=true intro=false"},
    {26624, 191, "right tick*23 unhold tick*600",
        "player final: ga=444 gb=1024 action=52 visual=52 cam=(384,758) health=0/1024 gold=25 orbs=0 completed=false died=true intro=false"},
    {27648, 77, "tick*422",
        "player final: ga=136 gb=608 action=52 visual=52 cam=(76,342) health=0/1024 gold=0 orbs=0 completed=false died=true intro=false"},
};

const char* const kArenaKeys =
    "select tick left tick*11 unhold left tick unhold left tick unhold left tick unhold left tick "
    "unhold left tick unhold attack*46 tick*4 right tick*20 unhold right tick unhold down tick down "
    "tick release right tick unhold tick*53 right tick*39 unhold right tick unhold down tick release "
    "attack tick*2 attack*28 tick*6 right tick*4 unhold left tick*2 unhold right tick*2 unhold attack*8 "
    "tick*6 attack*4 tick*4 attack*9 tick*6 attack*4 tick*4 attack*9 tick*6 right tick unhold right "
    "tick unhold right tick unhold right tick unhold tick right tick unhold tick right tick unhold tick "
    "right tick unhold down tick left tick unhold down tick release attack tick*73 left tick*16 unhold "
    "right tick unhold right tick unhold attack*22 tick*4 left tick*23 unhold down tick release up down "
    "tick release tick*53 left tick*31 unhold left tick unhold left tick unhold left tick unhold left "
    "tick unhold left tick unhold attack*46 tick*4 left tick*45 unhold down tick release attack tick*2 "
    "attack*28 tick*6 left tick*8 unhold down tick release attack tick*2 left tick unhold left tick "
    "unhold left tick unhold left tick unhold left tick unhold left tick unhold attack*62 tick*7 right "
    "tick*31 unhold right tick unhold right tick unhold right tick unhold right tick unhold right tick "
    "unhold attack*46 tick*4 left tick*21 unhold attack*4 tick*4 left tick unhold left tick unhold "
    "attack*4 tick*4 attack tick*6 attack*4 tick attack*8 tick*6 left tick unhold left tick unhold "
    "attack*11 tick*6 left tick unhold left tick unhold left tick unhold left tick unhold attack*20 "
    "tick*7 right tick*55 left tick*8 unhold left tick unhold down tick release right tick unhold down "
    "tick release tick*53 left tick*36 unhold left tick unhold left tick unhold left tick unhold left "
    "tick unhold left tick unhold attack*28 tick*6 left tick*2 unhold left tick unhold left tick unhold "
    "down tick release down tick release left tick unhold right tick unhold tick*95 right tick*16 "
    "unhold left tick unhold left tick unhold attack*28 tick*6 right tick*42 unhold right tick unhold "
    "down tick right tick unhold down tick release tick*53 right tick*34 unhold tick right tick unhold "
    "right tick unhold down tick up left tick unhold tick*37 release tick*16 right tick*15 unhold right "
    "tick unhold down tick release attack tick*2 attack*28 tick*6 right tick*12 unhold right tick "
    "unhold attack*12 tick*6 right tick unhold attack*4 tick*4 attack*8 tick*6 right tick unhold "
    "attack*4 tick*4 attack*8 tick*6 right tick unhold right tick unhold right tick unhold down tick "
    "release up right tick unhold down tick release tick*73 left tick*17 unhold right tick unhold right "
    "tick unhold attack*20 tick*6 left tick*23 unhold left tick unhold down tick release attack right "
    "tick unhold tick*53 left tick*20";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

const std::filesystem::path& demo_dir() {
    EXPECT_EQ(testing_support::demo_pack_dir().error, "");
    return testing_support::demo_pack_dir().path();
}

testing_support::RunResult replay(std::uint32_t id, std::string_view keys, const std::string& prefix) {
    return run_game_exe({demo_dir().string(), "--play", std::to_string(id), expand_keys(keys), prefix}, {},
                        {"STORMREND_SEED=1"});
}

std::string final_state(const std::string& out) {
    for (const auto& line : lines_of(out))
        if (line.starts_with("player final: ")) return line.substr(0, line.find(" wrote "));
    return {};
}

// The level's finishing replay for its first `shared` key items, then `rest`.
testing_support::RunResult replay_after(std::uint32_t id, std::size_t shared, std::string_view rest,
                                        const std::string& prefix) {
    const auto finishing =
        std::find_if(std::begin(kReplays), std::end(kReplays), [&](const Replay& r) { return r.id == id; });
    std::vector<std::string> items;
    if (finishing != std::end(kReplays)) {
        std::istringstream in(expand_keys(finishing->keys));
        for (std::string item; items.size() < shared && std::getline(in, item, ',');) items.push_back(item);
    }
    EXPECT_EQ(items.size(), shared) << "level " << id << "'s finishing replay is shorter";
    std::string keys;
    for (const auto& item : items) keys += item + ",";
    keys += expand_keys(rest);
    return run_game_exe({demo_dir().string(), "--play", std::to_string(id), keys, prefix}, {}, {"STORMREND_SEED=1"});
}

class DemoLevelReplay : public ::testing::TestWithParam<Replay> {};

// "x y action" of each level step: "--play"'s "tick:" lines or "--replay"'s "step:" lines.
std::vector<std::string> poses(const std::vector<std::string>& lines, const std::regex& pattern) {
    std::vector<std::string> out;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_search(line, m, pattern)) out.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    return out;
}

// The key list finishes the level through "--play", and the level's recording (tests/recordings/,
// written from the key list by make-demo-recordings) finishes it through the shell with
// "--replay": the same level steps up to the level's end (where the shell stops stepping it, and
// "--play" steps on through the key list's last items), and the same end.
TEST_P(DemoLevelReplay, FinishesTheLevel) {
    const Replay& level = GetParam();
    TempDir work;
    const auto run = replay(level.id, level.keys, (work / "end").string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    const std::string complete = "LEVEL COMPLETE: next level index " + std::to_string(level.next_level);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), complete), 1) << "level " << level.id << " was not finished";
    EXPECT_EQ(final_state(run.out), level.final_state);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("YOU ARE DEAD"); }),
              0);

    const auto recording = std::filesystem::path(STORMREND_SOURCE_DIR) / "tests" / "recordings" /
                           ("level-" + std::to_string(level.id) + ".rec");
    const auto replayed = run_game_exe({demo_dir().string(), "--replay", recording.string(), (work / "replay").string()});
    ASSERT_EQ(replayed.status, 0) << replayed.err << replayed.out.substr(replayed.out.rfind('\n', replayed.out.size() - 2) + 1)
                                  << "(when the demo content changes, make-demo-recordings writes the recordings again)";
    const auto replay_lines = lines_of(replayed.out);
    ASSERT_FALSE(replay_lines.empty());
    EXPECT_TRUE(replay_lines.back().starts_with("replay matches: ")) << replay_lines.back();
    EXPECT_EQ(std::count(replay_lines.begin(), replay_lines.end(), "level: " + complete), 1);
    EXPECT_EQ(final_state(replayed.out), level.recorded_final ? level.recorded_final : level.final_state);
    const auto played_steps = poses(lines, std::regex(R"(^tick: ga=(-?\d+) gb=(-?\d+) action=(\d+) )"));
    const auto replayed_steps = poses(replay_lines, std::regex(R"(^step: x=(-?\d+) y=(-?\d+) action=(\d+) )"));
    ASSERT_FALSE(replayed_steps.empty());
    ASSERT_LE(replayed_steps.size(), played_steps.size());
    const auto differ = std::mismatch(replayed_steps.begin(), replayed_steps.end(), played_steps.begin());
    EXPECT_EQ(differ.first, replayed_steps.end())
        << "step " << (differ.first - replayed_steps.begin() + 1) << ": replayed " << *differ.first << ", played "
        << *differ.second;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevelReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) { return "Level" + std::to_string(info.param.id); });

class DemoLevelDeath : public ::testing::TestWithParam<Death> {};

TEST_P(DemoLevelDeath, StandingStillBeforeTheFirstFoeKills) {
    const Death& level = GetParam();
    TempDir work;
    const auto run = replay_after(level.id, level.shared, level.rest, (work / "end").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("YOU ARE DEAD"); }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("LEVEL COMPLETE"); }),
              0);
    EXPECT_EQ(final_state(run.out), level.final_state);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevelDeath, ::testing::ValuesIn(kDeaths),
                         [](const ::testing::TestParamInfo<Death>& info) { return "Level" + std::to_string(info.param.id); });

// A guard on a gate's chain: Down beside the chain seizes the guard while it lives, so the gate
// opens only once the guard is beaten. The key lists walk to the chain past the living guard,
// press Down twice and walk on into the gate. In the last level the approach's own gate has a
// lever of its own, pulled on the way.
TEST(DemoLevelGuard, AGateOpensOnlyOnceItsGuardIsBeaten) {
    struct Case {
        std::uint32_t id;
        std::size_t shared;   // key items the way the finishing replay goes, to the guard
        const char* rest;     // then past the guard to the chain, Down twice, and on to the gate
        std::int32_t gate_x;  // the gate's left edge
        int levers_before;    // levers pulled on the way to the guard
    };
    const Case cases[] = {
        {9217, 707,
         "right tick*2 unhold tick up tick*3 attack tick*19 down tick release tick*30 down tick release "
         "tick*30 right up tick*20 unhold tick right tick*100 unhold tick",
         93 * 16, 0},
        {27648, 1272,
         "tick up tick*2 attack tick*18 right tick*27 unhold tick*7 down tick release tick*80 down tick "
         "release tick*80 right tick*150 unhold tick",
         92 * 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir work;
        const auto run = replay_after(c.id, c.shared, c.rest, (work / "end").string());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = lines_of(run.out);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("lever pulled"); }),
                  c.levers_before);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("LEVEL COMPLETE"); }),
                  0);
        const std::regex pose(R"(player final: ga=(-?\d+) .*)");
        std::smatch m;
        const std::string last = final_state(run.out);
        ASSERT_TRUE(std::regex_match(last, m, pose)) << last;
        EXPECT_LT(std::stoi(m[1]), c.gate_x) << "the player got past the gate";
    }
    // The finishing replay of the last level seizes Caldus, the big class-13 foe, and finishes
    // him, pulls the chain (the second lever of the level) and walks through.
    const Replay& last = kReplays[std::size(kReplays) - 1];
    ASSERT_EQ(last.id, 27648u);
    TempDir work;
    const auto run = replay(last.id, last.keys, (work / "end").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    const std::regex boss(R"(  enemy (\d+): type 13 .* health=-?\d+/240 ef=2)");
    std::smatch m;
    std::string caldus;
    for (const auto& line : lines)
        if (std::regex_match(line, m, boss)) caldus = m[1];
    ASSERT_NE(caldus, "") << "Caldus still stands at the end";
    const auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    const auto finished = at("finisher kills enemy " + caldus);
    const auto complete = at("LEVEL COMPLETE: next level index 10");
    EXPECT_LT(finished, complete) << "the level ended before Caldus fell";
    EXPECT_LT(complete, static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_EQ(std::count_if(lines.begin() + finished, lines.begin() + complete,
                            [](const std::string& l) { return l.starts_with("lever pulled"); }),
              1);
}

// The first level's water pit is forgiving: a jump from any place on the last 20 pixels of the
// step before it lands on the far bank, and one from further back catches the bank's edge.
TEST(DemoLevelTeaching, TheFirstPitIsClearedFromTheEndOfTheStep) {
    // Onto the step (the replay's way), then a walk back or on, a turn to the right and the jump.
    const std::string onto_step =
        "select right tick*64 select*2 right tick*8 unhold tick right up tick*14 unhold tick*6 ";
    const std::regex pose(R"(tick: ga=(-?\d+) gb=(-?\d+) action=(\d+) .*)");
    int landed = 0, caught = 0;
    for (int offset = -32; offset <= 12; offset += 4) {
        SCOPED_TRACE(offset);
        std::string walk;
        if (offset < 0) walk = "left tick*" + std::to_string(-offset / 4 + 1) + " unhold tick right tick unhold tick ";
        if (offset > 0) walk = "right tick*" + std::to_string(offset / 4 + 1) + " unhold tick ";
        TempDir work;
        const auto before = replay(9217, onto_step + walk, (work / "before").string());
        const auto after = replay(9217, onto_step + walk + "right up tick*30 unhold tick*12", (work / "after").string());
        ASSERT_EQ(before.status, 0) << before.err;
        ASSERT_EQ(after.status, 0) << after.err;
        std::smatch m;
        const std::string from_line = final_state(before.out), end_line = final_state(after.out);
        const std::regex final_pose(R"(player final: ga=(-?\d+) gb=(-?\d+) action=(\d+) .*)");
        ASSERT_TRUE(std::regex_match(from_line, m, final_pose)) << from_line;
        const int from = std::stoi(m[1]);
        ASSERT_EQ(std::stoi(m[2]), 23 * 16) << "not on the step";
        ASSERT_TRUE(std::regex_match(end_line, m, final_pose)) << end_line;
        const int end_x = std::stoi(m[1]), end_y = std::stoi(m[2]), action = std::stoi(m[3]);
        const bool on_bank = end_y == 23 * 16 && end_x >= 22 * 16;
        if (from >= 20 * 16 - 22) {
            EXPECT_TRUE(on_bank) << "a jump from " << from << " missed the far bank: " << end_line;
            ++landed;
        } else {
            EXPECT_TRUE(on_bank || action == 37) << "a jump from " << from << " fell into the pit: " << end_line;
            if (!on_bank) ++caught;
        }
    }
    EXPECT_GE(landed, 5);
    EXPECT_GE(caught, 1);
}

TEST(DemoArena, FoesOfEveryClassFallAndThePlayerLasts) {
    TempDir work;
    const auto run = replay(9216, kArenaKeys, (work / "arena").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    const std::regex enemy_line(R"(  enemy (\d+): type (\d+) .*)");
    const std::regex death(R"((player hits|damage orb hits) enemy (\d+) .* - DIED)");
    std::map<int, int> class_of;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_match(line, m, enemy_line)) class_of[std::stoi(m[1])] = std::stoi(m[2]);
    std::map<int, int> kills;
    int steps = 0;
    for (const auto& line : lines) {
        if (line.starts_with("tick: ")) ++steps;
        if (std::regex_match(line, m, death)) ++kills[class_of.at(std::stoi(m[2]))];
    }
    EXPECT_GE(steps, 300);
    for (int kind : {11, 12, 13}) EXPECT_GE(kills[kind], 1) << "no foe of class " << kind << " fell";
    // Foes come back: more fell than the hall holds at the start.
    int total = 0;
    for (const auto& [kind, n] : kills) total += n;
    EXPECT_GT(total, static_cast<int>(class_of.size()));
    EXPECT_NE(final_state(run.out).find(" died=false"), std::string::npos) << final_state(run.out);
}

// "--hd" changes only the written frame: the same steps and lines, the frame drawn at four times
// the size from the HD sheets (so not a plain enlargement of the phone-sized frame), compressed.
TEST(DemoLevelHd, ThePlayFrameIsDrawnFromTheHdSheets) {
    TempDir work;
    const std::string keys = expand_keys("select right tick*40 attack tick*3");
    const auto sd = run_game_exe({demo_dir().string(), "--play", "9217", keys, (work / "frame").string()}, {},
                                 {"STORMREND_SEED=1"});
    ASSERT_EQ(sd.status, 0) << sd.err;
    auto sd_png = read_file((work / "frame.png").string());
    ASSERT_TRUE(sd_png);
    const auto hd = run_game_exe({demo_dir().string(), "--play", "9217", keys, (work / "frame").string(), "--hd"},
                                 {}, {"STORMREND_SEED=1"});
    ASSERT_EQ(hd.status, 0) << hd.err;
    EXPECT_EQ(hd.out, sd.out);
    auto hd_png = read_file((work / "frame.png").string());
    ASSERT_TRUE(hd_png);
    // The phone-sized frame is written as it always was (stored rows); the HD frame, 4.9 MB so,
    // is compressed.
    EXPECT_GT(sd_png->size(), 240u * 320 * 4);
    EXPECT_LT(hd_png->size(), 960u * 1280 * 4 / 8);
    auto small = decode_png(*sd_png);
    auto large = decode_png(*hd_png);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->width, 240u);
    EXPECT_EQ(large->width, 960u);
    EXPECT_EQ(large->height, 1280u);
    std::size_t unlike_blocks = 0;  // 4x4 blocks of the HD frame that are not one flat phone pixel
    for (std::uint32_t y = 0; y < 320; ++y)
        for (std::uint32_t x = 0; x < 240; ++x) {
            const std::uint32_t phone = small->pixels[y * 240 + x];
            bool flat = true;
            for (std::uint32_t dy = 0; dy < 4 && flat; ++dy)
                for (std::uint32_t dx = 0; dx < 4 && flat; ++dx)
                    flat = large->pixels[(4 * y + dy) * 960 + 4 * x + dx] == phone;
            if (!flat) ++unlike_blocks;
        }
    EXPECT_GT(unlike_blocks, 240u * 320u / 10) << "the HD frame looks like an enlarged phone frame";
}

TEST(DemoLevelList, EveryLevelAndTheArenaLoad) {
    TempDir work;
    const auto run = run_game_exe({demo_dir().string(), "--levels", (work / "level").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> loaded;
    for (const auto& line : lines_of(run.out)) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
        if (line.starts_with("level ")) loaded.insert(line.substr(6, line.find(':') - 6));
    }
    const std::set<std::string> expected = {"9217",  "19456", "20480", "21504", "22528", "23552",
                                            "24576", "25600", "26624", "27648", "9216"};
    EXPECT_EQ(loaded, expected);
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
