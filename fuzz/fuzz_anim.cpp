// Loads any bytes as an animation set, expands every timeline frame and plays every action,
// so that any read outside a table shows up under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "assets/anim.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnimSet set = load_anim_set(ByteView(data, size));

    std::size_t timeline = 0;
    for (std::uint32_t a = 0; a < set.actions.size(); ++a) timeline += set.action_frame_count(a);
    if (timeline != set.timing.size() || timeline != set.motion.size()) __builtin_trap();
    if (set.consumed < 1 + 2) __builtin_trap();

    std::size_t empty_seen = 0;
    for (std::uint32_t a = 0; a < set.actions.size(); ++a) {
        const std::uint32_t n = set.action_frame_count(a);
        // Two bytes of input can declare 65535 empty actions; a few of them say all there is to say.
        if (n == 0 && ++empty_seen > 64) continue;
        // One frame past the end as well, which must fail rather than read the next action.
        if (frames_for_timeline_frame(set, a, n, 0)) __builtin_trap();
        for (std::uint32_t k = 0; k < n && k < 8; ++k) {
            for (std::int32_t transform : {3, 6}) (void)frames_for_timeline_frame(set, a, k, transform);
        }
        if (n == 0) continue;
        AnimSlot slot;
        slot.start(set, a);
        std::uint32_t drawn = n;  // nothing expanded yet
        for (int step = 0; step < 300; ++step) {
            if (slot.loops == 0) {
                // A stopped slot stays exactly where it is.
                const AnimSlot before = slot;
                if (slot.advance(set, 40) != std::pair<std::int32_t, std::int32_t>{0, 0}) __builtin_trap();
                if (slot.frame != before.frame || slot.shown != before.shown || slot.time != before.time) __builtin_trap();
                break;
            }
            // Mostly ticks, now and then a long stall that crosses many frames in one step.
            slot.advance(set, step % 50 == 49 ? 1000 : 40);
            if (slot.frame >= n || slot.shown >= n) __builtin_trap();
            if (slot.shown != drawn) {
                drawn = slot.shown;
                (void)frames_for_timeline_frame(set, a, slot.shown, step & 7);
            }
        }
    }
    return 0;
}
