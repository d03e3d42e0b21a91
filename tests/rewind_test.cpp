// Rewinding a running level in the shell: a level taken back k steps and stepped again with the
// same inputs goes exactly the way it went before, on demo levels and the arena; rewinding stops
// at the level's start, a death and a level change, and never while the pause menu is open.
#include <gtest/gtest.h>

#include "demo_pack_dir.hpp"
#include "gameplay_access.hpp"
#include "gameplay_fixture.hpp"
#include "shell/game.hpp"
#include "shell_levels_fixture.hpp"
#include "world/level_fields.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace aw = stormrend_oathfall_pc::authoring;

namespace {

std::unique_ptr<Game> booted_game(const std::filesystem::path& packs) {
    auto game = std::make_unique<Game>(packs, [] { return nullptr; });
    if (auto booted = game->boot(); !booted) ADD_FAILURE() << booted.error().display();
    return game;
}

// Play as a player might: runs right and back, strikes, jumps and blocks now and then, and
// answers whatever message the level shows.
LevelInput played_input(std::size_t t) {
    LevelInput input;
    input.dir = (t / 40) % 3 == 2 ? -1 : 1;
    input.down = t % 70 >= 64;
    if (t % 50 == 0) {
        input.key = LevelKey::Select;
    } else if (t % 9 == 0) {
        input.key = LevelKey::Attack;
    } else if (t % 31 == 0) {
        input.key = LevelKey::Jump;
    }
    return input;
}

struct RewindCase {
    std::uint32_t level_id;
    bool arena;
    std::size_t back;
};

class RewindDemoLevel : public ::testing::TestWithParam<RewindCase> {};

TEST_P(RewindDemoLevel, SteppingAgainWithTheSameInputsGoesTheSameWay) {
    const auto& demo = demo_pack_dir();
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    const RewindCase c = GetParam();
    auto game = booted_game(demo.path());
    game->start_level(c.level_id, c.arena);
    ASSERT_TRUE(game->gameplay) << game->take_load_report().value_or("");

    // The straight run, with the state the shell keeps before each step it can go back over.
    constexpr std::size_t kSteps = 300;
    std::vector<Gameplay> kept;
    for (std::size_t t = 0; t < kSteps; ++t) {
        const LevelInput input = played_input(t);
        const LevelHold hold = game->gameplay->hold();
        if (!takes_no_time(input.key) && hold != LevelHold::Intro && hold != LevelHold::Dialog) {
            kept.push_back(*game->gameplay);
        }
        game->step_level(input);
        ASSERT_EQ(game->state, State::Playing) << "the play ended at step " << t;
    }
    const Gameplay straight = *game->gameplay;
    ASSERT_EQ(game->level_history().kept(), std::min(kept.size(), kRewindSteps));

    // Back by `back` steps (at most the ten seconds kept), two at a time as the window does.
    const std::size_t expected_back = std::min({c.back, kept.size(), kRewindSteps});
    std::size_t went = 0;
    while (went < c.back && game->rewind(std::min<std::size_t>(2, c.back - went))) {
        went += std::min<std::size_t>(2, c.back - went);
    }
    const Gameplay& landed_on = kept[kept.size() - expected_back];
    EXPECT_EQ(level_difference(game->gameplay->view(), landed_on.view()), "");
    EXPECT_EQ(level_digest(game->gameplay->view()), level_digest(landed_on.view()));
    EXPECT_FALSE(game->rewind(0));

    // The inputs since the state landed on are forgotten; given again, they lead to the same end.
    const std::size_t from = game->level_history().inputs().size();
    ASSERT_LT(from, kSteps);
    for (std::size_t t = from; t < kSteps; ++t) game->step_level(played_input(t));
    EXPECT_EQ(level_difference(game->gameplay->view(), straight.view()), "");
    EXPECT_EQ(game->level_history().inputs().size(), kSteps);
}

INSTANTIATE_TEST_SUITE_P(Levels, RewindDemoLevel,
                         ::testing::Values(RewindCase{ids::kLevelIds[0], false, 1},
                                           RewindCase{ids::kLevelIds[0], false, 25},
                                           RewindCase{ids::kLevelIds[0], false, 400},
                                           RewindCase{ids::kLevelIds[3], false, 2},
                                           RewindCase{ids::kLevelIds[3], false, 250},
                                           RewindCase{ids::kLevelIds[8], false, 77},
                                           RewindCase{ids::kArena, true, 7},
                                           RewindCase{ids::kArena, true, 250}),
                         [](const ::testing::TestParamInfo<RewindCase>& info) {
                             const RewindCase& c = info.param;
                             return (c.arena ? std::string("arena") : "level" + std::to_string(c.level_id)) + "_back" +
                                    std::to_string(c.back);
                         });

// A flat floor with the spawn at x 40; with `ends_at_once` a script there ends the level.
Bytes flat_level(bool ends_at_once = false) {
    std::vector<std::string> rows(10, std::string(30, '.'));
    rows.push_back(std::string(30, '#'));
    rows.push_back(std::string(30, '#'));
    std::vector<aw::EntityGroupSpec> groups = {{26, {aw::player_spawn(40, 160)}, {}}};
    if (ends_at_once) groups.push_back({8, {{40, 160, {300, 1}}}, {}});
    return aw::write_level(fixture_map(rows), groups);
}

struct FixtureShell {
    TempDir packs;
    std::unique_ptr<Game> game;
    explicit FixtureShell(GameplayFixtureOptions options = {}, bool first_ends_at_once = false) {
        write_gameplay_fixture(packs.path(), options);
        put_box_palette_keys(packs.path());
        put_chunk(packs.path(), ids::kLevelIds[0], flat_level(first_ends_at_once));
        put_chunk(packs.path(), ids::kLevelIds[1], flat_level());
        game = booted_game(packs.path());
        game->start_level(ids::kLevelIds[0], false);
        if (!game->gameplay) ADD_FAILURE() << "the fixture level does not load";
    }
    Game* operator->() { return game.get(); }
};

TEST(Rewind, StopsAtTheLevelsStartAndNotUnderThePauseMenu) {
    FixtureShell shell;
    const Gameplay start = *shell->gameplay;
    EXPECT_FALSE(shell->rewind(2)) << "nothing is kept before the first step";
    for (int i = 0; i < 3; ++i) shell->step_level({.dir = 1});
    const Gameplay walked = *shell->gameplay;
    ASSERT_NE(walked.view().player.x, start.view().player.x);

    shell->update(menu_key::kExit);  // the pause menu
    ASSERT_TRUE(shell->pause_menu_open());
    EXPECT_FALSE(shell->rewind(2));
    EXPECT_EQ(level_difference(shell->gameplay->view(), walked.view()), "");
    shell->update(menu_key::kExit);

    EXPECT_TRUE(shell->rewind(2));
    EXPECT_TRUE(shell->rewind(2));  // only one was left
    EXPECT_EQ(level_difference(shell->gameplay->view(), start.view()), "");
    EXPECT_FALSE(shell->rewind(2));
    EXPECT_TRUE(shell->level_history().inputs().empty());
    EXPECT_EQ(shell->notice(), "Rewind");
}

TEST(Rewind, NeverGoesBackAcrossADeathOrALevelChange) {
    FixtureShell shell;
    for (int i = 0; i < 5; ++i) shell->step_level({.dir = 1});
    arrange(*shell->gameplay).player.health = 0;
    for (int i = 0; i < 20 && shell->state == State::Playing; ++i) shell->step_level({});
    ASSERT_EQ(shell->state, State::Dead);
    shell->update(menu_key::kSelect);  // on at the checkpoint
    ASSERT_EQ(shell->state, State::Playing);
    const Gameplay after_death = *shell->gameplay;
    EXPECT_FALSE(shell->rewind(2));
    shell->step_level({.dir = 1});
    EXPECT_TRUE(shell->rewind(2));
    EXPECT_EQ(level_difference(shell->gameplay->view(), after_death.view()), "");
    EXPECT_FALSE(shell->rewind(2));

    // A level that ends at once; the next one starts with nothing kept.
    FixtureShell ending({.script_lines = {"*"}}, true);
    for (int i = 0; i < 3 && ending->state == State::Playing; ++i) ending->step_level({});
    ASSERT_EQ(ending->state, State::LevelComplete);
    ending->update(menu_key::kSelect);
    ASSERT_EQ(ending->state, State::Playing);
    EXPECT_EQ(ending->gameplay->view().level_id, ids::kLevelIds[1]);
    EXPECT_FALSE(ending->rewind(2));
    EXPECT_TRUE(ending->level_history().inputs().empty());
}

}  // namespace

namespace {

TEST(Rewind, KeptStatesStayWithinTheirMemoryBudget) {
    FixtureShell shell;
    Gameplay level = *shell->gameplay;
    const std::size_t one = sizeof(Gameplay) + level_heap_bytes(level.view());
    ASSERT_GT(level_heap_bytes(level.view()), level.view().tile_flags.cells.size() * 2 - 1);

    LevelHistory history(kRewindSteps, 3 * one + one / 2);
    for (int i = 0; i < 10; ++i) {
        history.keep(level);
        history.record({.dir = 1});
        level.step({.dir = 1});
    }
    EXPECT_EQ(history.kept(), 3u);
    EXPECT_EQ(history.bytes(), 3 * one);
    Gameplay back = level;
    EXPECT_EQ(history.step_back(back, 10), 3u);
    EXPECT_EQ(history.inputs().size(), 7u);
    EXPECT_EQ(history.bytes(), 0u);

    LevelHistory too_small(kRewindSteps, one - 1);
    too_small.keep(level);
    EXPECT_EQ(too_small.kept(), 0u) << "a level larger than the budget cannot be rewound";
}

}  // namespace
