// What a running level went through since it was loaded: every step input it was given, which
// recreates it exactly from its start (quick saves), and its states before its last 40 ms steps,
// which take it back (rewind).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "world/gameplay.hpp"
#include "world/level_input.hpp"

namespace stormrend_oathfall_pc {

// Ten seconds of 40 ms steps.
inline constexpr std::size_t kRewindSteps = 250;
// The most memory the kept states may hold. A level's copy is mostly its tile flags (two bytes
// a tile): ten seconds of a level of 256 by 256 tiles take about 33 MB; on maps larger still
// the oldest states give way sooner and less than ten seconds can be gone back.
inline constexpr std::size_t kRewindBudgetBytes = std::size_t{64} << 20;

class LevelHistory {
public:
    explicit LevelHistory(std::size_t capacity = kRewindSteps, std::size_t budget_bytes = kRewindBudgetBytes);

    // A level starts (with the inputs that led it here, after a quick load): nothing before it
    // can be gone back to.
    void restart(std::vector<LevelInput> inputs = {});
    // Nothing before this moment can be gone back to (a death); the inputs stay.
    void forget_states();
    // Keeps the level's state before a 40 ms step; the oldest give way when the ring is full or
    // the kept states would hold more than the budget.
    void keep(const Gameplay& level);
    // Every input the level is given, in order, whether it takes time or not.
    void record(const LevelInput& input) { inputs_.push_back(input); }
    // Takes the level back by up to `steps` kept states, forgetting them and the inputs given
    // since the one it lands on. Returns how many it went back (0: nothing is kept).
    std::size_t step_back(Gameplay& level, std::size_t steps);

    const std::vector<LevelInput>& inputs() const { return inputs_; }
    std::size_t kept() const { return count_; }
    std::size_t capacity() const { return ring_.size(); }
    // The memory the kept states hold (each copy's record and its lists, as level_heap_bytes
    // counts them).
    std::size_t bytes() const { return bytes_; }

private:
    struct Kept {
        std::optional<Gameplay> level;  // slots are reused: copying into one keeps its buffers
        std::size_t inputs = 0;         // how many inputs had been given when it was kept
        std::size_t bytes = 0;
    };
    void drop_oldest();
    std::vector<Kept> ring_;
    std::size_t first_ = 0;  // the oldest kept state
    std::size_t count_ = 0;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::vector<LevelInput> inputs_;
};

}  // namespace stormrend_oathfall_pc
