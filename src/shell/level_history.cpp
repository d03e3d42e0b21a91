#include "shell/level_history.hpp"

#include <utility>

#include "world/level_fields.hpp"

namespace stormrend_oathfall_pc {

LevelHistory::LevelHistory(std::size_t capacity, std::size_t budget_bytes)
    : ring_(capacity), budget_(budget_bytes) {}

void LevelHistory::restart(std::vector<LevelInput> inputs) {
    forget_states();
    inputs_ = std::move(inputs);
}

void LevelHistory::forget_states() {
    // The slots are emptied too: a kept level holds memory that a menu or a death screen has
    // no use for.
    for (Kept& kept : ring_) kept.level.reset();
    first_ = 0;
    count_ = 0;
    bytes_ = 0;
}

void LevelHistory::drop_oldest() {
    bytes_ -= ring_[first_].bytes;
    ring_[first_].bytes = 0;
    first_ = (first_ + 1) % ring_.size();
    --count_;
}

void LevelHistory::keep(const Gameplay& level) {
    if (ring_.empty()) return;
    const std::size_t bytes = sizeof(Gameplay) + level_heap_bytes(level.view());
    while (count_ > 0 && (count_ == ring_.size() || bytes_ + bytes > budget_)) drop_oldest();
    // A level whose one copy is over the budget keeps nothing: it cannot be rewound.
    if (bytes > budget_) return;
    Kept& kept = ring_[(first_ + count_) % ring_.size()];
    ++count_;
    if (kept.level) {
        *kept.level = level;
    } else {
        kept.level.emplace(level);
    }
    kept.inputs = inputs_.size();
    kept.bytes = bytes;
    bytes_ += bytes;
}

std::size_t LevelHistory::step_back(Gameplay& level, std::size_t steps) {
    const std::size_t back = std::min(steps, count_);
    if (back == 0) return 0;
    for (std::size_t i = 0; i < back; ++i) {
        --count_;
        Kept& dropped = ring_[(first_ + count_) % ring_.size()];
        bytes_ -= dropped.bytes;
        dropped.bytes = 0;
    }
    const Kept& landed = ring_[(first_ + count_) % ring_.size()];
    level = *landed.level;
    inputs_.resize(landed.inputs);
    return back;
}

}  // namespace stormrend_oathfall_pc
