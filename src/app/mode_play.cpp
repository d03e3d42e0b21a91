// "--play": replays a key list through one running level, printing what happens in each step
// as the level's observer hears it, and draws the last frame.
#include <iostream>
#include <string>

#include "app/modes.hpp"
#include "assets/files.hpp"
#include "assets/font.hpp"
#include "assets/png.hpp"
#include "assets/resource_ids.hpp"
#include "assets/resources.hpp"
#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Prints each event line as it happens.
class PrintingObserver : public GameplayObserver {
public:
    void event(std::string_view line) override { std::cout << line << "\n"; }
};

std::string yes_no(bool value) { return value ? "true" : "false"; }

std::string point(std::int32_t x, std::int32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Where the player stands and what it shows: shared by the step and final lines.
std::string player_pose(const Gameplay& run) {
    const Player& p = run.view().player;
    return "ga=" + std::to_string(p.x) + " gb=" + std::to_string(p.y) + " action=" + std::to_string(p.state) +
           " visual=" + std::to_string(p.anim.action) + " cam=" + point(p.camera_x, p.camera_y);
}

// Bits of an enemy's condition: 1 dying, 2 dead, 4 held back, 8 its attack has landed.
std::uint32_t enemy_flags(const EnemyState& e) {
    // The bits add up: a dying enemy whose attack has landed prints 1 + 8 = 9.
    return (e.dying ? 1u : 0u) | (e.dead ? 2u : 0u) | (e.on_hold ? 4u : 0u) | (e.hit_dealt ? 8u : 0u);
}

}  // namespace

// Updates held and pressed, and says what the caller must do with the level. For the words left,
// tick, tick, the first sets held.dir to -1 and pressed to Left and asks for nothing; the first
// tick is a step with the key Left, and the second a step with no key, still moving left because
// held.dir stays.
PlayKeys::Item PlayKeys::take(std::string_view word) {
    if (word == "left" || word == "right") {
        held.dir = word == "left" ? -1 : 1;
        // There is room for one waiting press, so a later arrow replaces it: left, down, tick
        // steps with the key Down while held.dir is still -1.
        pressed = word == "left" ? LevelKey::Left : LevelKey::Right;
    } else if (word == "unhold") {
        held.dir = 0;
    } else if (word == "down") {
        held.down = true;
        pressed = LevelKey::Down;
    } else if (word == "release") {
        // Only the holding ends. A press of down that still waits is kept, so down, release, tick
        // sends the key Down with held.down false.
        held.down = false;
    } else if (word == "up" || word == "attack" || word == "tick") {
        const LevelKey key = word == "up" ? LevelKey::Jump : word == "attack" ? LevelKey::Attack : pressed;
        // Cleared for up and attack as well, though they send their own key: after left, up the
        // step carries Jump and the waiting Left is dropped.
        pressed = LevelKey::None;
        return {Does::Step, key};
    } else if (word == "select" || word == "cycle") {
        // The waiting press is left alone, so it goes out with the next real step after the
        // answer.
        return {Does::Answer, word == "select" ? LevelKey::Select : LevelKey::Cycle};
    } else {
        return {Does::Unknown};
    }
    return {};
}

std::string player_final_line(const Gameplay& run) {
    const LevelState& end = run.view();
    // The gold figure is orb_count, while orbs is the size of the level's pickup list. There is no
    // line end, so that the caller can add to the line.
    return "player final: " + player_pose(run) + " health=" + std::to_string(end.player.health) + "/" +
           std::to_string(end.player.health_max) + " gold=" + std::to_string(end.orb_count) +
           " orbs=" + std::to_string(end.pickups.size()) + " completed=" + yes_no(end.complete) +
           " died=" + yes_no(end.dead) + " intro=" + yes_no(end.intro.has_value());
}

// Loads the level, replays the words, draws once and then reports. The arguments from position 3
// on are the level id, the key list and the path of the picture without its ".png".
int run_play(const CommandLine& cl) {
    const std::uint32_t id = cl.unsigned_or(3, ids::kLevelIds[0]);
    const std::string keys = cl.text_or(4, "");
    const std::string prefix = cl.text_or(5, "../play-frame");
    Resources resources(cl.dir());
    // With "--hd" the last frame is drawn from the HD sheets at four times the size, as the play
    // window shows it; the steps and their lines are the same either way.
    if (cl.hd) resources.enable_hd();

    auto loaded = Gameplay::load(resources, id, false);
    // The code below relies on fatal_step not returning: the next line uses the loaded level
    // without another check.
    if (!loaded) fatal_step(loaded.error().step, loaded.error().message);
    Gameplay& run = *loaded;
    if (run.assets().player_sprites.frames.empty()) fatal_step("player frames", "sprite set 28673 has no frames");
    if (run.assets().player_anims.actions.empty()) fatal_step("player action 0", "animation set 28672 has no actions");
    auto font_set = resources.sprite_set(ids::kBodyFont);
    if (!font_set) fatal_step("font sprite set 1031", font_set.error().display());
    const Font font = Font::from_sprite_set(std::move(*font_set));

    PrintingObserver observer;
    // The level is given a pointer, so the observer has to outlive the steps. It is set before the
    // first one so that no step goes unheard.
    run.set_observer(&observer);
    PlayKeys keys_read;
    std::uint64_t step = 0;
    for (const auto& item : split_keys(keys)) {
        const PlayKeys::Item does = keys_read.take(item);
        // Built after take, so a word's own change to the held keys is already in the input.
        const LevelInput input{keys_read.held.dir, keys_read.held.down, does.key};
        if (does.does == PlayKeys::Does::Step) {
            run.step(input);
            // Answers are not counted: tick, select, tick ends at step=2.
            ++step;
            // Printed once the step has returned, so it shows the player's pose after the step.
            std::cout << "tick: " << player_pose(run) << " step=" << step << "\n";
        } else if (does.does == PlayKeys::Does::Answer) {
            run.step(input);
        } else if (does.does == PlayKeys::Does::Unknown) {
            std::cerr << "unknown key \"" << item << "\", skipping\n";
        }
    }

    // Asks the resources, not the option, so that the frame size goes with the sheets in use. The
    // HD frame is 960x1280, which at 4 bytes a pixel makes 4,915,200 bytes.
    Framebuffer frame = resources.hd() ? Framebuffer::game_scaled(4) : Framebuffer::game();
    run.draw(frame, resources, font);
    const std::string path = prefix + ".png";
    // An HD frame is 4.9 MB stored; it is compressed. The phone-sized frame stays as it was.
    const PngPacking packing = resources.hd() ? PngPacking::Compressed : PngPacking::Stored;
    // The frame holds ARGB pixels and the encoder takes RGBA, hence the conversion.
    if (auto written =
            write_file(path, encode_png_rgba(frame.width, frame.height, argb_to_rgba(frame.pixels), packing));
        !written) {
        fatal_step("write play frame", path + ": " + written.error().display());
    }

    const LevelState& end = run.view();
    // These counts belong to the latest draw, so they have to be read after run.draw.
    const EnemyDrawCount& drawn = run.last_enemy_draw();
    std::cout << "enemies: " << drawn.drawn << " drawn, " << drawn.skipped << " skipped, " << end.enemies.size()
              << " total\n";
    std::cout << "boss bar: action=" << end.script.boss_bar_action
              << " visual=" << (run.assets().prompt_marker ? std::to_string(end.prompt_marker.action) : "none") << "\n";
    // No enemy is left out, dead ones included, so the number printed is the place in the level's
    // list; ef tells their condition.
    for (std::size_t i = 0; i < end.enemies.size(); ++i) {
        const EnemyState& e = end.enemies[i];
        std::cout << "  enemy " << i << ": type " << e.record.kind << " at " << point(e.x, e.y)
                  << " facing_right=" << yes_no(e.facing_right) << " action=" << e.action
                  << " visual=" << e.anim.action << " health=" << e.health << "/" << e.health_max
                  << " ef=" << enemy_flags(e) << "\n";
    }
    for (std::size_t i = 0; i < end.boxes.size(); ++i) {
        const GameBox& b = end.boxes[i];
        std::cout << "  box " << i << ": eN=" << b.index << " at " << point(b.x, b.y) << " tile "
                  << point(b.tile_x, b.tile_y) << " footprint " << b.width << "x" << b.height
                  << " slot_action=" << b.anim.action << "\n";
    }
    for (std::size_t i = 0; i < end.pickups.items.size(); ++i) {
        const Pickup& o = end.pickups.items[i];
        std::cout << "  orb " << i << ": kind=" << o.type << " value=" << o.value << " at " << point(o.x, o.y)
                  << " v=" << point(o.vx, o.vy) << " age=" << o.age << "\n";
    }
    std::cout << player_final_line(run) << " wrote " << prefix << ".png\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
