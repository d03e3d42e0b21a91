// What a running level's state amounts to, field by field: one number for it, the first place
// where two states differ, and the memory a copy of it holds. Quick saves check the level they
// recreate with the digest; tests and replays name the field that went another way
// ("enemies[2].health: 40 against 32"); rewinding keeps its copies within a memory budget.
#pragma once

#include <cstdint>
#include <string>

#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

// Every field of the state, in a fixed order, through Digest (assets/digest.hpp). Equal states
// give equal digests on every machine the program builds for.
std::uint64_t level_digest(const LevelState& level);
// Empty when the states are equal field by field; otherwise the path of the first field that
// differs and both values.
std::string level_difference(const LevelState& a, const LevelState& b);
// The bytes a copy of the state holds beyond the record itself: its lists and texts at their
// capacity. What copies share (the string table) is not counted.
std::size_t level_heap_bytes(const LevelState& level);

}  // namespace stormrend_oathfall_pc
