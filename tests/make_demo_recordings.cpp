// make-demo-recordings PACKS OUT-DIR: the demo levels' finishing key lists (demo_level_replays.hpp)
// as recordings, "level-<id>.rec" in OUT-DIR. The shell is booted on the packs with every level
// open (the progress record's level 10), the menus are walked to the level as a player walks them,
// and the key list reaches the session as the play window hands a player's keys over: each tick
// with the level step input of the direction and down held and the one key pressed since the last
// tick, select between ticks. Every level run is seeded with 1. Prints each level's end as
// "--replay" prints it.
//
// Run it again when the demo content changes, and pin the new ends in demo_levels_test.cpp.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/cli.hpp"
#include "app/modes.hpp"
#include "assets/digest.hpp"
#include "assets/resource_ids.hpp"
#include "demo_level_replays.hpp"
#include "shell/recording.hpp"
#include "shell/version.hpp"

using namespace stormrend_oathfall_pc;

namespace {

constexpr std::uint32_t kSeed = 1;
// Ticks a menu may take to be ready for keys: far more than any transition needs.
constexpr int kMostMenuTicks = 500;

[[noreturn]] void stop(const std::string& why) {
    std::cerr << "make-demo-recordings: " << why << "\n";
    std::exit(1);
}

class Recorder {
public:
    Recorder(Game& game, RecordingWriter& writer) : game_(game), session_(game), writer_(writer) {}

    void key(std::uint8_t key) { run(MenuKeyEvent{key}); }
    void tick(const LevelInput& input = {}) { run(TickEvent{input}); }
    // Ticks until the main menu takes keys.
    void until_menu_ready() {
        for (int i = 0; i < kMostMenuTicks && !game_.main_menu_takes_keys(); ++i) tick();
        if (!game_.main_menu_takes_keys()) stop("the main menu never took keys");
    }

private:
    void run(const SessionEvent& event) {
        const std::uint32_t seeds[] = {kSeed};
        const EventOutcome outcome = session_.replay(event, seeds);
        writer_.after_event(event, outcome, game_);
        if (auto report = game_.take_load_report()) stop(*report);
    }

    Game& game_;
    Session session_;
    RecordingWriter& writer_;
};

// The "--play" items as a player's keys: a tick with the level step input of the keys held and
// the one pressed, and select (the weapon key too: the same key in the window) between ticks.
void play_items(Recorder& recorder, std::string_view keys) {
    PlayKeys keys_read;
    for (const auto& item : split_keys(demo_levels::expand_keys(keys))) {
        const PlayKeys::Item does = keys_read.take(item);
        if (does.does == PlayKeys::Does::Step) {
            recorder.tick({keys_read.held.dir, keys_read.held.down, does.key});
        } else if (does.does == PlayKeys::Does::Answer) {
            recorder.key(menu_key::kSelect);
        } else if (does.does == PlayKeys::Does::Unknown) {
            stop("unknown key \"" + item + "\"");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-demo-recordings PACKS OUT-DIR\n";
        return 2;
    }
    const std::filesystem::path packs = argv[1], out_dir = argv[2];
    const auto digest = pack_digest(packs, false);
    if (!digest) stop("the packs' digest: " + digest.error().display());
    std::filesystem::create_directories(out_dir);
    for (std::size_t index = 0; index < std::size(demo_levels::kReplays); ++index) {
        const auto& level = demo_levels::kReplays[index];
        if (ids::kLevelIds[index] != level.id) stop("level " + std::to_string(level.id) + " is not the game's level " + std::to_string(index));
        // No music device, no save directory: the recording is all that is written.
        Game game(packs, [] { return nullptr; });
        if (auto booted = game.boot(); !booted) stop("boot: " + booted.error().display());
        SaveData records;
        records[save_index::kLevel] = 10;
        const RecordingHeader header{.version = std::string(program_version()), .packs = *digest, .hd = false,
                                     .scale = 3, .filter = "auto", .save = records, .sound = game.sound_setting};
        start_from_header(game, header);
        const auto path = out_dir / ("level-" + std::to_string(level.id) + ".rec");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        RecordingWriter writer(out, header);
        Recorder recorder(game, writer);
        // The language list (the first language), the sound prompt, then Start opens the list
        // of levels; the level's entry is `index` steps to the right.
        recorder.key(menu_key::kSelect);
        recorder.key(menu_key::kSelect);
        recorder.until_menu_ready();
        recorder.key(menu_key::kSelect);
        recorder.until_menu_ready();
        for (std::size_t i = 0; i < index; ++i) {
            recorder.key(menu_key::kRight);
            recorder.until_menu_ready();
        }
        recorder.key(menu_key::kSelect);
        if (game.state != State::Playing || !game.gameplay || game.gameplay->view().level_id != level.id) {
            stop("the menus did not lead to level " + std::to_string(level.id));
        }
        play_items(recorder, level.keys);
        writer.finish(game);
        if (!out.flush()) stop("cannot write " + path.string());
        std::cout << path.string() << ": " << writer.ticks() << " ticks, "
                  << (game.gameplay ? player_final_line(*game.gameplay) : std::string("no level running")) << "\n";
    }
    return 0;
}
