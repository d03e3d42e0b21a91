// What one step of a running level is given: the direction held, whether down is held, and the
// key pressed for this step. Every driver of a level (the play window, the shell's replays, the
// "--play" replay, tests, fuzzing) builds this value and hands it to `Gameplay::step`; a run is
// replayed exactly by handing it the same values again.
#pragma once

#include <cstdint>

namespace stormrend_oathfall_pc {

enum class LevelKey : std::uint8_t {
    None,
    // Keys that go with a 40 ms step.
    Jump,    // up: a jump, a climb up, or the end of a block
    Left,
    Right,
    Down,
    Attack,  // a swing or a cast, by the weapon mode
    // Keys that take no time: the level answers them at once and does not advance.
    Select,    // dismisses the intro, or advances the running dialog
    Exit,      // dismisses the intro, or cancels the running dialog
    Cycle,     // the next weapon mode (refused during a swing)
    Continue,  // a lost run starts again at its checkpoint (never in the arena)
};

// True for the keys that are answered without a 40 ms step.
constexpr bool takes_no_time(LevelKey key) {
    return key == LevelKey::Select || key == LevelKey::Exit || key == LevelKey::Cycle || key == LevelKey::Continue;
}

struct LevelInput {
    std::int32_t dir = 0;  // -1 left, 0 none, 1 right
    bool down = false;     // the down key is held
    LevelKey key = LevelKey::None;

    bool operator==(const LevelInput&) const = default;
};

}  // namespace stormrend_oathfall_pc
