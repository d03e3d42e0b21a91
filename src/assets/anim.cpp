#include "assets/anim.hpp"

#include <algorithm>
#include <string>

#include "assets/resources.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Reads the chunk front to back; anything past the end reads as 0 but still counts as consumed,
// so a cut-short chunk loads as zeros instead of failing.
class Cursor {
public:
    explicit Cursor(ByteView bytes) : bytes_(bytes) {}

    std::uint32_t u8() {
        const std::uint32_t v = pos_ < bytes_.size() ? bytes_[pos_] : 0;
        ++pos_;
        return v;
    }
    std::uint32_t u16() {
        const std::uint32_t hi = u8();
        return (hi << 8) | u8();
    }
    // Byte, or 255 followed by a 16-bit value.
    std::uint32_t u() {
        const std::uint32_t b = u8();
        return b == 255 ? u16() : b;
    }
    // Signed byte, or -128 followed by a signed 16-bit value.
    std::int32_t s() {
        const auto b = static_cast<std::int8_t>(u8());
        if (b != -128) return b;
        return static_cast<std::int16_t>(u16());
    }
    std::size_t position() const { return pos_; }

private:
    ByteView bytes_;
    std::size_t pos_ = 0;
};

constexpr std::uint32_t bits(std::uint32_t word, unsigned shift, unsigned width) {
    return (word >> shift) & ((1u << width) - 1u);
}

// A 10-bit field read back as a signed value.
constexpr std::int32_t signed10(std::uint32_t word, unsigned shift) {
    const auto v = static_cast<std::int32_t>(bits(word, shift, 10));
    return v >= 512 ? v - 1024 : v;
}

constexpr std::uint32_t field(std::int64_t value, unsigned width, unsigned shift) {
    return (static_cast<std::uint32_t>(value) & ((1u << width) - 1u)) << shift;
}

template <typename T>
std::uint32_t at_or_zero(const std::vector<T>& table, std::size_t index) {
    return index < table.size() ? table[index] : 0;
}

// The per-frame view of one action; every read past a table reads 0, so a hand-made or
// inconsistent set can never lead outside its vectors.
struct ActionView {
    const AnimSet& set;
    std::uint32_t first;
    std::uint32_t count;

    std::uint32_t timing(std::uint32_t f) const { return at_or_zero(set.timing, std::size_t{first} + f); }
    std::uint32_t motion(std::uint32_t f) const { return at_or_zero(set.motion, std::size_t{first} + f); }
    // A duration index beyond the table makes the frame last no time at all.
    std::int64_t duration(std::uint32_t f) const { return at_or_zero(set.durations, bits(timing(f), 0, 6)); }
    std::uint32_t priority(std::uint32_t f) const { return bits(timing(f), 6, 2); }
    std::int32_t mx(std::uint32_t f) const { return signed10(motion(f), 12); }
    std::int32_t my(std::uint32_t f) const { return signed10(motion(f), 2); }
};

}  // namespace

std::uint32_t AnimSet::action_frame_count(std::uint32_t action) const { return bits(at_or_zero(actions, action), 0, 10); }
std::uint32_t AnimSet::action_first(std::uint32_t action) const { return bits(at_or_zero(actions, action), 16, 16); }
std::int32_t AnimSet::action_loops(std::uint32_t action) const {
    return static_cast<std::int32_t>(bits(at_or_zero(actions, action), 10, 6));
}

AnimSet load_anim_set(ByteView bytes) {
    Cursor in(bytes);
    AnimSet set;
    in.u8();  // unused header byte

    // Frame counts are kept to the 10 bits their word has room for; the timeline is laid out
    // from the kept counts so that the words and the tables agree.
    const std::uint32_t action_count = in.u16();
    std::vector<std::uint32_t> counts(action_count);
    std::uint32_t timeline = 0;
    for (auto& n : counts) {
        n = in.u() & 1023u;
        timeline += n;
    }
    set.actions.resize(action_count);
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < action_count; ++i) {
        set.actions[i] = field(first, 16, 16) | (counts[i] & 1023u);
        first += counts[i];
    }
    for (auto& a : set.actions) a |= field(in.s(), 6, 10);

    set.timing.resize(timeline);
    set.motion.resize(timeline);
    for (std::uint32_t i = 0; i < timeline; ++i) {
        const std::uint32_t v = in.u();
        set.timing[i] = v & 0xFF;
        set.motion[i] = v >> 8;
    }
    for (auto& m : set.motion) m |= field(in.u(), 10, 22);
    for (auto& m : set.motion) m |= field(in.s(), 10, 12);
    for (auto& m : set.motion) m |= field(in.s(), 10, 2);

    // Piece counts and extra counts live in 8-bit fields; the piece list follows the kept counts.
    const std::uint32_t table_count = in.u16();
    set.frame_tables.resize(table_count);
    std::uint32_t piece_total = 0;
    for (auto& t : set.frame_tables) {
        const std::uint32_t c = in.u() & 0xFFu;
        t = field(piece_total, 16, 16) | c;
        piece_total += c;
    }

    set.pieces.resize(piece_total);
    std::uint32_t transforms = 0;
    for (std::uint32_t i = 0; i < piece_total; ++i) {
        if (i % 4 == 0) transforms = in.u() & 0xFFu;
        set.pieces[i] = bits(transforms, 6 - 2 * (i % 4), 2);
    }
    for (auto& p : set.pieces) p |= field(in.u(), 10, 22);
    for (auto& p : set.pieces) p |= field(in.s(), 10, 12);
    for (auto& p : set.pieces) p |= field(in.s(), 10, 2);

    std::uint32_t extra_total = 0;
    for (auto& t : set.frame_tables) {
        const std::uint32_t e = in.u() & 0xFFu;
        t |= e << 8;
        extra_total += e;
    }
    set.extras.resize(extra_total);
    for (auto& x : set.extras) x = field(in.s(), 11, 21);
    for (auto& x : set.extras) x |= field(in.s(), 11, 10);
    for (auto& x : set.extras) x |= in.u();
    for (std::uint32_t i = 0; i < 2 * extra_total; ++i) in.u();  // stored but never used

    const std::uint32_t duration_count = in.u16();
    set.durations.resize(duration_count);
    for (auto& d : set.durations) d = in.u();

    set.consumed = in.position();
    return set;
}

void AnimSlot::start(const AnimSet& set, std::uint32_t a) {
    action = a;
    frame = 0;
    shown = 0;
    loops = a < set.actions.size() ? set.action_loops(a) : 0;  // an unknown action never runs
    time = 0;
    x = 0;
    y = 0;
}

std::pair<std::int32_t, std::int32_t> AnimSlot::advance(const AnimSet& set, std::int32_t dt) {
    if (action >= set.actions.size()) return {0, 0};
    const ActionView act{set, set.action_first(action), set.action_frame_count(action)};
    const std::uint32_t n = act.count;
    if (loops == 0 || n == 0) return {0, 0};

    // A frame number beyond the action (set by hand) continues from the action's last frame.
    std::uint32_t f = std::min(frame, n - 1);
    std::uint32_t level = f != shown ? act.priority(f) : 0;
    std::uint32_t candidate = f;
    std::int64_t t = std::int64_t{time} + dt;
    std::int64_t base_x = x;
    std::int64_t base_y = y;
    std::int32_t left = loops;

    if (t < act.duration(f)) {
        shown = f;
    } else {
        // A cycle of zero total time would never use up t: a counted action then runs out its
        // plays at once, an endless one holds on its first frame.
        bool cycle_checked = false;
        bool cycle_empty = false;
        for (;;) {
            std::uint32_t next = f + 1;
            if (next == n) {
                if (!cycle_checked) {
                    std::int64_t sum = 0;
                    for (std::uint32_t i = 0; i < n; ++i) sum += act.duration(i);
                    cycle_empty = sum == 0;
                    cycle_checked = true;
                }
                if (cycle_empty && left > 1) left = 1;
                if (left > 0 && --left == 0) {
                    // A one-frame action has no frame n - 2: it stops on its only frame.
                    f = n >= 2 ? n - 2 : 0;
                    t = act.duration(n - 1);
                    break;
                }
                base_x -= act.mx(n - 1);
                base_y -= act.my(n - 1);
                next = 0;
                if (cycle_empty) {
                    f = 0;
                    t = 0;
                    if (act.priority(0) >= level) candidate = 0;
                    break;
                }
            }
            t -= act.duration(f);
            f = next;
            const std::uint32_t p = act.priority(f);
            if (p >= level) candidate = f;
            level = std::max(level, p);
            if (t < act.duration(f)) break;
        }
        shown = candidate;
    }

    std::int64_t px = act.mx(f);
    std::int64_t py = act.my(f);
    const std::int64_t dur = act.duration(f);
    if ((act.motion(f) & 3u) != 0 && left != 0 && !(f == n - 1 && left == 1) && dur > 0) {
        std::int64_t tx = 0, ty = 0;
        if (f == n - 1) {
            tx = std::int64_t{act.mx(f)} + act.mx(0);
            ty = std::int64_t{act.my(f)} + act.my(0);
        } else {
            tx = act.mx(f + 1);
            ty = act.my(f + 1);
        }
        const std::int64_t ratio = t * 4096 / dur;
        px += ((tx - px) * ratio) >> 12;
        py += ((ty - py) * ratio) >> 12;
    }

    const auto dx = static_cast<std::int32_t>(px - base_x);
    const auto dy = static_cast<std::int32_t>(py - base_y);
    frame = f;
    time = static_cast<std::int32_t>(t);
    x = static_cast<std::int32_t>(px);
    y = static_cast<std::int32_t>(py);
    loops = left;
    return {dx, dy};
}

Result<std::vector<AnimFrame>> frames_for_timeline_frame(const AnimSet& set, std::uint32_t action,
                                                           std::uint32_t k, std::int32_t transform) {
    if (action >= set.actions.size()) return rp_error("anim action " + std::to_string(action) + " out of range");
    // Only frames of the action itself are drawn; a frame beyond it would belong to the next action.
    if (k >= set.action_frame_count(action)) {
        return rp_error("anim frame " + std::to_string(k) + " of action " + std::to_string(action) + " out of range");
    }
    const std::uint32_t t = bits(at_or_zero(set.motion, std::size_t{set.action_first(action)} + k), 22, 10);
    if (t >= set.frame_tables.size()) return rp_error("anim frame-table " + std::to_string(t) + " out of range");

    const std::uint32_t table = set.frame_tables[t];
    const std::size_t count = bits(table, 0, 8);
    const std::size_t start = bits(table, 16, 16);
    std::vector<AnimFrame> out;
    if (start >= set.pieces.size()) return out;
    const std::size_t end = std::min(set.pieces.size(), start + count);
    out.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
        const std::uint32_t w = set.pieces[i];
        const std::int32_t r = transform ^ static_cast<std::int32_t>(w & 3u);
        std::int32_t px = signed10(w, 12);
        std::int32_t py = signed10(w, 2);
        if (r & 2) px = -px;
        if (r & 1) py = -py;
        out.push_back(AnimFrame{bits(w, 22, 10), px, py, r});
    }
    return out;
}

Result<std::vector<AnimFrame>> frames_for_action_transform(const AnimSet& set, std::uint32_t action,
                                                             std::int32_t transform) {
    return frames_for_timeline_frame(set, action, 0, transform);
}

void draw_anim_frames(const Graphics& g, Framebuffer& fb, const SpriteSet& sprites,
                      const std::vector<AnimFrame>& pieces, std::int32_t x, std::int32_t y) {
    if (!sprites.image) return;
    for (const auto& p : pieces) {
        // Sets and sprite sets are separate chunks; a piece may name a frame the sprite set lacks.
        if (p.frame >= sprites.frames.size()) continue;
        draw_sprite_frame(g, fb, *sprites.image, sprites.frames[p.frame], x + p.x, y + p.y, p.transform);
    }
}

void draw_static_sprites(const Graphics& g, Framebuffer& fb, const SpriteSet& sprites, const AnimSet& set,
                         const std::vector<std::pair<std::int32_t, std::int32_t>>& positions,
                         const std::vector<std::int32_t>& action_layers, std::int32_t camera_x,
                         std::int32_t camera_y) {
    const std::size_t count = std::min(positions.size(), action_layers.size() / 2);
    for (std::int32_t layer = 0; layer < 8; ++layer) {
        for (std::size_t i = 0; i < count; ++i) {
            if (action_layers[2 * i + 1] != layer) continue;
            const auto action = static_cast<std::uint32_t>(action_layers[2 * i]);
            auto pieces = frames_for_timeline_frame(set, action, 0, 0);
            if (!pieces) continue;
            draw_anim_frames(g, fb, sprites, *pieces, positions[i].first - camera_x, positions[i].second - camera_y);
        }
    }
}

}  // namespace stormrend_oathfall_pc
