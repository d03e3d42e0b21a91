// Writer for animation set chunks: actions of timeline frames, frame tables of placed sprite
// frames, and the duration table. The output loads back through load_anim_set unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

// One sprite frame placed relative to the entity's position.
struct AnimPieceSource {
    std::uint32_t frame = 0;      // sprite frame index, below 1024
    std::int32_t x = 0;           // -512 to 511
    std::int32_t y = 0;           // -512 to 511
    std::uint32_t transform = 0;  // 0 to 3
};

// The per-table extra entries the format stores (the game never reads them).
struct AnimExtraSource {
    std::int32_t a = 0;  // kept as 11 bits
    std::int32_t b = 0;  // kept as 11 bits
    std::uint32_t c = 0;
};

struct AnimFrameTableSource {
    std::vector<AnimPieceSource> pieces;  // at most 255
    std::vector<AnimExtraSource> extras;  // at most 255
};

struct AnimTimelineFrameSource {
    std::uint32_t table = 0;           // frame table index, below 1024
    std::uint32_t duration_index = 0;  // index into the duration table, below 64
    std::uint32_t priority = 0;        // 0 to 3
    std::int32_t x = 0;                // cumulative root motion of the action, -512 to 511
    std::int32_t y = 0;
    std::uint32_t interpolation = 0;   // 0 to 3; non-zero moves smoothly to the next frame
};

struct AnimActionSource {
    std::vector<AnimTimelineFrameSource> frames;  // at most 1023
    std::int32_t loops = 1;                       // plays; only the low 6 bits are kept
};

struct AnimSetSource {
    std::vector<AnimActionSource> actions;
    std::vector<AnimFrameTableSource> tables;
    std::vector<std::uint32_t> durations;  // milliseconds, each at most 65535

    // Index of a duration in the table, appended when new (handy while building actions).
    std::uint32_t duration(std::uint32_t ms);
};

// The chunk bytes. Values outside their fields throw std::out_of_range: a writer that silently
// cut them would produce art that moves or draws differently from what was asked.
Bytes write_anim_set(const AnimSetSource& source);

}  // namespace stormrend_oathfall_pc::authoring
