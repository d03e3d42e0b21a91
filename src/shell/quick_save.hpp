// A quick save: what recreates a running level exactly. Nothing of the level's state is written;
// the level is loaded again from its start (its id, the arena flag, the generator's seed, the
// string table and what the saved progress handed it) and given the same step inputs again, and
// the digest of the state it reaches is compared with the one saved. A file therefore cannot
// hold a state the rules could not reach, whatever was done to it.
//
// The file is text, one item a line, the inputs as runs of equal ones, and ends with a checksum
// of everything before it:
//   stormrend-oathfall-pc quick save
//   format 1
//   version 0.9.0
//   packs 5f0c...            (pack_digest, 16 hex digits)
//   level 9217 arena 0 seed 4242 strings 10240
//   carried 0 0 3 2 0 0 0 0 0 0
//   inputs 120               (how many inputs the runs below hold)
//   100 1 0 none             (a run: how many, direction, down held, key)
//   ...
//   state 9a41...            (level_digest of the state reached)
//   check 77e0...            (Digest of every byte before this line)
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "world/gameplay.hpp"
#include "world/level_input.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::uint32_t kQuickSaveFormat = 1;
// The most inputs a quick save holds: a day of play in one level. Longer runs are not saved,
// and a file that claims more is damaged (replaying it would hold the window for minutes).
inline constexpr std::size_t kQuickSaveMaxInputs = 25 * 60 * 60 * 24;
// The largest file that can hold them: every input a run of its own, of at most 24 bytes a line.
inline constexpr std::size_t kQuickSaveMaxBytes = kQuickSaveMaxInputs * 24 + 4096;

// The most of any count a level is handed from the saved progress (a save and a quick save are
// outside input): where the level's sums cannot overflow. Ten levels give ten upgrades of each
// kind, and weapon levels stay in single digits.
inline constexpr std::int32_t kMostCarried = 1000;

// How a running level began: enough to load it again exactly as it started.
struct LevelStart {
    std::uint32_t level_id = 0;
    bool arena = false;
    std::uint32_t seed = 0;
    std::uint32_t strings_id = 0;  // the string table the level was handed
    CarriedProgress carried;

    bool operator==(const LevelStart&) const = default;
};

struct QuickSave {
    std::string version;      // the program's version that wrote it
    std::uint64_t packs = 0;  // pack_digest of the packs it was played on
    LevelStart start;
    std::vector<LevelInput> inputs;
    std::uint64_t state = 0;  // level_digest of the state the inputs lead to

    bool operator==(const QuickSave&) const = default;
};

std::string quick_save_text(const QuickSave& save);

enum class QuickSaveFault : std::uint8_t {
    Damaged,      // not a quick save, cut short, altered, or out of range
    OtherFormat,  // a quick save of a format this program does not read
};
struct QuickSaveError {
    QuickSaveFault fault = QuickSaveFault::Damaged;
    std::string detail;  // what is wrong, for standard error
};
[[nodiscard]] std::expected<QuickSave, QuickSaveError> parse_quick_save(std::string_view text);

// The names the file gives the keys of a step ("none", "jump", ..., "continue").
std::string_view level_key_name(LevelKey key);
std::optional<LevelKey> level_key_from_name(std::string_view name);

}  // namespace stormrend_oathfall_pc
