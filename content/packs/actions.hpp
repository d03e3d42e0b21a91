// Animation sets of the actors: poses laid out on timelines, with the root motion that moves
// the actor built into the frames' offsets.
//
// How the game turns offsets into movement decides how the timelines are laid out. Each tick
// (40 ms) the actor moves by the offset of the frame it has reached minus the offset of the
// frame it was on, and when a finite action ends it moves back to the offset of the
// next-to-last frame. So:
//  - a finite action is laid out one frame per tick, and its last two frames share one offset
//    (the final tick does not move);
//  - a looping move (a walk, a climb) ends with a frame of 0 ms whose offset is one more step:
//    the tick that wraps around passes through it and moves by exactly one step, so every
//    tick of the loop moves the same distance and the frame number returns to 0 after each
//    cycle.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "anim_writer.hpp"

namespace stormrend_oathfall_pc::demo {

inline constexpr std::uint32_t kTickMs = 40;
// The most plays an action can have.
inline constexpr std::int32_t kEndless = 63;

struct Beat {
    std::uint32_t table = 0;
    std::uint32_t ms = kTickMs;
    std::int32_t x = 0, y = 0;  // the action's root motion when this frame is reached
};

struct Move {
    std::int32_t dx = 0, dy = 0;
};

class ActorAnims {
public:
    // The frame table drawing these sprite frames at their own anchors, in order (the first
    // at the back); asking twice for the same list gives the same table.
    std::uint32_t table(const std::vector<std::uint32_t>& frames) { return table(frames, 0, 0); }
    // The same with every frame moved by (dx, dy).
    std::uint32_t table(const std::vector<std::uint32_t>& frames, std::int32_t dx, std::int32_t dy);
    // A frame table of pieces placed by hand.
    std::uint32_t table(const std::vector<authoring::AnimPieceSource>& pieces);
    void add(std::uint32_t action, const std::vector<Beat>& beats, std::int32_t loops);
    bool has(std::uint32_t action) const { return actions_.contains(action); }
    // The chunk with actions 0 to count - 1: a number without an action of its own shows
    // `rest` for 200 ms and stops.
    Bytes write(std::uint32_t count, std::uint32_t rest) const;

private:
    authoring::AnimSetSource set_;
    std::map<std::tuple<std::vector<std::uint32_t>, std::int32_t, std::int32_t>, std::uint32_t> tables_;
    std::map<std::uint32_t, authoring::AnimActionSource> actions_;
};

// Tables shown for the given times, without motion.
std::vector<Beat> hold(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& table_ms);
// Each table repeated for its number of ticks: the table shown at each tick.
std::vector<std::uint32_t> spread(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& table_ticks);
// A finite action, one frame per tick: tables[i] is shown after i ticks and moves[i] is the
// movement of tick i + 1. At least the last two ticks must stay still (throws otherwise).
std::vector<Beat> ticks(const std::vector<std::uint32_t>& tables, const std::vector<Move>& moves);
// A finite action of frames of any length: each step moves the actor by (dx, dy) as its frame
// is reached. The first and the last step must not move (throws otherwise).
struct Step {
    std::uint32_t table = 0;
    std::uint32_t ms = kTickMs;
    std::int32_t dx = 0, dy = 0;
};
std::vector<Beat> steps(const std::vector<Step>& list);
// A looping move: one frame per tick, `step` every tick, the wrap frame at the end.
std::vector<Beat> cycle(const std::vector<std::uint32_t>& tables, Move step);
// `total` pixels shared out over `count` ticks as evenly as whole pixels allow.
std::vector<std::int32_t> share(std::int32_t total, std::uint32_t count);
// Moves from separate x and y lists (the shorter one padded with 0).
std::vector<Move> moves(const std::vector<std::int32_t>& dx, const std::vector<std::int32_t>& dy);

}  // namespace stormrend_oathfall_pc::demo
