// A level run from arbitrary level bytes over a small pack directory of player, enemy, box and
// door art: loading, a few hundred steps with input taken from the data, and drawn frames.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "gameplay_fixture.hpp"
#include "world/gameplay.hpp"

using namespace stormrend_oathfall_pc;

namespace {

constexpr int kSteps = 240;
constexpr int kDrawEvery = 60;

const std::filesystem::path& fixture_dir() {
    static testing_support::TempDir dir;
    static const bool written = [] {
        testing_support::write_gameplay_fixture(dir.path(), {.script_lines = {"Hello there.", "!", "^6Magic!", "*"}});
        return true;
    }();
    (void)written;
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = fixture_dir();
    const Bytes level(data, data + size);
    testing_support::put_levels(dir, {level, level});
    Resources resources(dir);
    const bool arena = size > 0 && (data[0] & 1) != 0;
    auto loaded = Gameplay::load(resources, arena ? 9216 : 9217, arena, size > 1 ? data[1] : 0);
    if (!loaded) return 0;
    Gameplay& run = *loaded;
    const LevelState& state = run.view();
    auto font_set = resources.sprite_set(1031);
    const std::optional<Font> font = font_set ? std::optional<Font>(Font::from_sprite_set(*font_set)) : std::nullopt;

    constexpr LevelKey kKeys[] = {LevelKey::None,   LevelKey::Jump,   LevelKey::Left,  LevelKey::Right,   LevelKey::Down,
                                  LevelKey::Attack, LevelKey::Select, LevelKey::Exit,  LevelKey::Cycle};
    for (int step = 0; step < kSteps; ++step) {
        const std::uint8_t b = size ? data[(static_cast<std::size_t>(step) * 7) % size] : 0;
        const std::int32_t dir_input = static_cast<std::int32_t>(b % 3) - 1;
        const bool down = (b & 0x10) != 0;
        run.step({dir_input, down, kKeys[(b >> 5) % std::size(kKeys)]});
        // A key that takes no time is followed by a step that does.
        if ((b & 0x08) != 0) run.step({dir_input, down, (b & 0x04) != 0 ? LevelKey::Attack : LevelKey::Jump});
        if (state.dead) run.step({.key = LevelKey::Continue});
        if (state.player.health < 0 || state.player.health > state.player.health_max) __builtin_trap();
        if (state.magic < 0 || state.magic > state.magic_max) __builtin_trap();
        if (state.pickups.size() > kMaxPickups) __builtin_trap();
        if (font && step % kDrawEvery == 0) {
            Framebuffer fb = Framebuffer::game();
            run.draw(fb, resources, *font);
        }
    }
    return 0;
}
