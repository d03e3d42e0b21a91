// Animation sets: actions made of timeline frames, each a composite of sprite frames.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

struct Graphics;
struct Framebuffer;
struct SpriteSet;

// All words packed as the chunk describes them (see anim.cpp for the layouts).
struct AnimSet {
    std::vector<std::uint32_t> actions;       // first(i) << 16 | loops << 10 | frame count
    std::vector<std::uint32_t> timing;        // duration index (bits 0-5), priority (bits 6-7)
    std::vector<std::uint32_t> motion;        // frame table << 22 | x << 12 | y << 2 | interpolation
    std::vector<std::uint32_t> frame_tables;  // first piece << 16 | extra count << 8 | piece count
    std::vector<std::uint32_t> pieces;        // sprite frame << 22 | x << 12 | y << 2 | transform
    std::vector<std::uint32_t> extras;
    std::vector<std::uint32_t> durations;
    std::size_t consumed = 0;

    std::uint32_t action_frame_count(std::uint32_t action) const;
    std::uint32_t action_first(std::uint32_t action) const;
    std::int32_t action_loops(std::uint32_t action) const;
};

// Never fails: reads past the end yield 0. Frame counts keep the 10 bits and piece and extra
// counts the 8 bits their words have room for, and the tables are laid out from the kept counts.
AnimSet load_anim_set(ByteView bytes);

// The game's time passes in ticks of this many milliseconds: the level steps, the shell's
// transitions and every animation slot advance by one tick at a time.
inline constexpr std::int32_t kTickMs = 40;

struct AnimSlot {
    std::uint32_t action = 0;
    std::uint32_t frame = 0;
    std::uint32_t shown = 0;
    std::int32_t loops = 0;
    std::int32_t time = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    // action = a, frame 0, time 0, loops from the set (0 for an action the set lacks), offsets 0.
    void start(const AnimSet& set, std::uint32_t a);
    // Advances by dt and returns this step's root motion (dx, dy). Never reads outside the set:
    // a duration index beyond the table counts as 0 ms, a frame beyond the action continues from
    // its last frame, and a one-frame action finishes on its only frame.
    std::pair<std::int32_t, std::int32_t> advance(const AnimSet& set, std::int32_t dt);
};

struct AnimFrame {
    std::uint32_t frame = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t transform = 0;
    bool operator==(const AnimFrame&) const = default;
};

// Fails for an action beyond the set, a frame k beyond the action, or a frame table beyond the set.
[[nodiscard]] Result<std::vector<AnimFrame>> frames_for_timeline_frame(const AnimSet& set, std::uint32_t action,
                                                           std::uint32_t k, std::int32_t transform);
[[nodiscard]] Result<std::vector<AnimFrame>> frames_for_action_transform(const AnimSet& set, std::uint32_t action,
                                                             std::int32_t transform);

// Draws the pieces of an entity at (x, y) (already camera-relative), skipping sprite frames
// beyond the set's frame count.
void draw_anim_frames(const Graphics& g, Framebuffer& fb, const SpriteSet& sprites,
                      const std::vector<AnimFrame>& pieces, std::int32_t x, std::int32_t y);

// Static decorations: positions (x, y) with (action, layer) pairs, drawn layer 0 to 7.
void draw_static_sprites(const Graphics& g, Framebuffer& fb, const SpriteSet& sprites, const AnimSet& set,
                         const std::vector<std::pair<std::int32_t, std::int32_t>>& positions,
                         const std::vector<std::int32_t>& action_layers, std::int32_t camera_x,
                         std::int32_t camera_y);

}  // namespace stormrend_oathfall_pc
