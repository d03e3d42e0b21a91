/*
 * Turns an amount into a handful of flying orbs, steers them tick by tick towards the player or an
 * enemy, and reports those that arrive. spawn adds to items, update moves them and swaps arrived
 * ones out, and draw paints the positions kept in the trail. The amount is split but not lost:
 * whatever does not fit under kMaxPickups is added to the last pickup. Spawning draws from the
 * caller's generator, so the number and order of draws are part of a run's repeatable state.
 */
#include "world/pickups.hpp"

#include <limits>

#include "actors/enemies.hpp"
#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Saturates instead of wrapping, so sums made in 64 bits end at the edge of the 32-bit range.
std::int32_t clamp32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void Pickups::spawn(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t value, std::uint32_t& rng) {
    // Health and magic orbs are worth eight times their value in orbs; big totals come in big chunks.
    constexpr std::int64_t kPointsPerUpgradeOrb = 8;
    // A total of 30 flies as one 6 and eight 3s. A health value of 10 becomes 80 and flies as four
    // 18s and an 8.
    constexpr std::int64_t kBigTotal = 61;
    constexpr std::int64_t kSmallChunk = 3, kLargeChunk = 6;
    constexpr std::int64_t kSmallChunkBig = 9, kLargeChunkBig = 18;
    constexpr std::int64_t kLargeFrom = 25;  // a remainder below this comes in small chunks
    constexpr std::int32_t kRise = 7;        // orbs start a little above the given point
    // A bit mask, not a range: 9 is binary 1001, so the offset is 0, 1, 8 or 9 pixels.
    constexpr std::uint32_t kOffsetMask = 9;
    constexpr std::uint32_t kSpeedMask = 7;
    constexpr std::int32_t kSpeedUnit = 256;
    constexpr std::uint32_t kLeftRightBit = 1u << 7;
    constexpr std::uint32_t kUpDownBit = 1u << 8;

    // Neither this return nor the full-list one below touches the generator.
    if (value == 0) return;
    const bool upgrade_orb = type == pickup_type::kHealth || type == pickup_type::kMagic;
    const std::int64_t total = std::int64_t{value} * (upgrade_orb ? kPointsPerUpgradeOrb : 1);
    const std::int64_t small = total < kBigTotal ? kSmallChunk : kSmallChunkBig;
    const std::int64_t large = total < kBigTotal ? kLargeChunk : kLargeChunkBig;

    if (items.size() >= kMaxPickups) {
        if (!items.empty()) items.back().value = clamp32(std::int64_t{items.back().value} + total);
        return;
    }

    std::int64_t remaining = total;
    // A negative value (not in the data) still makes one pickup carrying it, instead of looping.
    while (true) {
        const XorshiftDraw draw = xorshift_draw(rng);
        const std::uint32_t a = draw.partial;
        const std::uint32_t s = draw.state;
        std::int64_t chunk = remaining < kLargeFrom ? small : large;
        if (chunk > remaining) chunk = remaining;

        Pickup p;
        // One sign serves both the sideways offset and the sideways speed, so an orb starts out
        // moving away from the spawn point, at 0 to 7 pixels a tick.
        const std::int32_t sign = (s & kLeftRightBit) != 0 ? 1 : -1;
        const auto offset = static_cast<std::int32_t>(a & kOffsetMask);
        p.x = clamp32(std::int64_t{x} + offset * sign);
        p.y = clamp32(std::int64_t{y} - kRise + ((s & kUpDownBit) != 0 ? offset : -offset));
        // Filling the trail with the start position keeps the tail from being drawn at (0, 0)
        // during the first ticks.
        p.trail.fill({p.x, p.y});
        p.type = type;
        p.value = clamp32(chunk);
        p.vx = static_cast<std::int32_t>(a & kSpeedMask) * kSpeedUnit * sign;
        p.vy = static_cast<std::int32_t>((s >> 3) & kSpeedMask) * kSpeedUnit;
        items.push_back(p);

        remaining -= chunk;
        if (remaining <= 0) break;
        // The list filled up midway, so the last orb carries the rest. With an empty list, 1536
        // makes nineteen 18s and the last ends at 18 + 1194 = 1212.
        if (items.size() >= kMaxPickups) {
            items.back().value = clamp32(std::int64_t{items.back().value} + remaining);
            break;
        }
    }
}

std::vector<PickupEvent> Pickups::update(std::int32_t player_x, std::int32_t player_y,
                                         std::span<const PickupTarget> enemies) {
    std::vector<PickupEvent> events;
    update(player_x, player_y, enemies, events);
    return events;
}

void Pickups::update(std::int32_t player_x, std::int32_t player_y, std::span<const PickupTarget> enemies,
                     std::vector<PickupEvent>& events) {
    constexpr std::int32_t kSteer = 360;
    constexpr std::int32_t kMaxSpeed = 3584;
    constexpr std::int32_t kAimAbove = 8;      // aims between 8 and 24 pixels above the target's feet
    constexpr std::int32_t kAimAboveFar = 24;
    constexpr std::int64_t kReachX = 16;
    constexpr std::int64_t kReachHeight = 32;
    constexpr std::int32_t kMinAgeMs = 75;     // an orb first has to fly away before it counts

    events.clear();
    std::size_t i = 0;
    while (i < items.size()) {
        Pickup& p = items[i];
        std::int64_t tx = player_x, ty = player_y;
        // Only where the target is counts, not whether it still lives.
        if (p.has_target && p.target < enemies.size()) {
            tx = enemies[p.target].x;
            ty = enemies[p.target].y;
        }

        // The limit is tested before the push, so speed can pass 3584 by up to 359. On the next
        // tick at or over the limit, or when level with the target, it drops to a quarter: 3600
        // becomes 900.
        if (p.x > tx && p.vx >= -(kMaxSpeed - 1)) {
            p.vx -= kSteer;
        } else if (p.x < tx && p.vx < kMaxSpeed) {
            p.vx += kSteer;
        } else {
            p.vx >>= 2;
        }
        if (p.y > ty - kAimAbove && p.vy > -kMaxSpeed) {
            p.vy -= kSteer;
        } else if (p.y < ty - kAimAboveFar && p.vy < kMaxSpeed) {
            p.vy += kSteer;
        } else {
            // Inside the aiming band, or at the speed limit, an eighth of the speed is shed per
            // tick.
            p.vy -= p.vy >> 3;
        }

        // Tested on the position before this tick's move. Age grows only outside this box, so an
        // orb spawned on top of its target keeps flying until it has been away for more than 75
        // ms.
        const bool arrived = magnitude(p.x - tx) <= kReachX && ty - kReachHeight <= p.y && p.y <= ty;
        if (!arrived) {
            p.age = clamp32(std::int64_t{p.age} + kTickMs);
        } else if (p.age > kMinAgeMs) {
            if (p.type == pickup_type::kDamage && p.has_target) {
                events.push_back({true, p.type, p.value, p.target});
            } else {
                events.push_back({false, p.type, p.value, 0});
            }
            // The last one takes its place and is looked at next.
            if (i + 1 != items.size()) p = items.back();
            // The event was copied out above, before the last item overwrote p. Removal therefore
            // changes the order of items.
            items.pop_back();
            continue;
        }

        // The shift rounds down, so 360 moves 1 pixel and -360 moves -2.
        p.x = clamp32(std::int64_t{p.x} + (p.vx >> 8));
        p.y = clamp32(std::int64_t{p.y} + (p.vy >> 8));
        // Runs from the oldest entry to the newest, so no position is overwritten before it has
        // been copied.
        for (std::size_t k = p.trail.size() - 1; k > 0; --k) p.trail[k] = p.trail[k - 1];
        p.trail[0] = {p.x, p.y};
        ++i;
    }
}

void Pickups::draw(const Graphics& g, Framebuffer& fb, Resources& resources, std::int32_t camera_x,
                   std::int32_t camera_y) const {
    auto sprites = resources.shared_sprite_set(ids::kOrbs);
    if (!sprites) return;
    const SpriteSet& set = **sprites;
    if (!set.image) return;
    for (const Pickup& p : items) {
        for (std::size_t k = 0; k < p.trail.size(); ++k) {
            // Newest position first: the orb's own frame, then its three tail frames.
            const std::int64_t frame = std::int64_t{p.type} * 4 + static_cast<std::int64_t>(k);
            if (frame < 0 || static_cast<std::uint64_t>(frame) >= set.frames.size()) continue;
            draw_sprite_frame(g, fb, *set.image, set.frames[static_cast<std::size_t>(frame)],
                              clamp32(std::int64_t{p.trail[k].first} - camera_x),
                              clamp32(std::int64_t{p.trail[k].second} - camera_y), 0);
        }
    }
}

// Counts damage orbs with and without a target. try_fire_mode3 uses it as a firing limit and to
// learn how many orbs a cast added.
std::size_t Pickups::damage_orb_count() const {
    std::size_t n = 0;
    for (const Pickup& p : items) n += p.type == pickup_type::kDamage ? 1 : 0;
    return n;
}

}  // namespace stormrend_oathfall_pc
