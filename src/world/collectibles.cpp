/*
 * Loads a level's collectibles, tests them against the player and draws the ones still there. The
 * vector built by the loader is the shared state, and its taken flags decide what can be touched
 * or drawn. A touch test only reports an index; setting the flag and giving the reward are left to
 * the caller.
 */
#include "world/collectibles.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kCollectibleType = 4;
constexpr std::size_t kCollectibleValues = 2;  // type (3 bits), value (10 bits)

}  // namespace

std::vector<Collectible> load_collectibles(const LevelEntities& entities) {
    std::vector<Collectible> out;
    const EntityGroup* group = entities.group(kCollectibleType);
    // A level without such a group simply has no collectibles.
    if (!group) return out;
    out.reserve(group->count());
    for (std::size_t i = 0; i < group->count(); ++i) {
        Collectible c;
        c.x = group->positions[i].first;
        c.y = group->positions[i].second;
        c.type = static_cast<std::int32_t>(group->value(i, kCollectibleValues, 0));
        c.value = static_cast<std::int32_t>(group->value(i, kCollectibleValues, 1));
        out.push_back(c);
    }
    return out;
}

std::optional<std::size_t> touched_collectible(const std::vector<Collectible>& collectibles, std::int32_t player_x,
                                               std::int32_t player_y) {
    // The player's position is the middle of the bottom edge of a 20 by 34 box, while an item's
    // position is its centre. With the player at x 100 the box spans 90 to 110, so an item at x
    // 117 (109 to 125) can touch and one at 118 cannot. The 64-bit sums cannot overflow near the
    // coordinate limits.
    constexpr std::int64_t kHalfItem = 8;
    constexpr std::int64_t kHalfPlayerWidth = 10;
    constexpr std::int64_t kPlayerHeight = 34;
    // Both boxes have exclusive bounds, so boxes that only share an edge do not touch.
    const std::int64_t pl = std::int64_t{player_x} - kHalfPlayerWidth;
    const std::int64_t pr = std::int64_t{player_x} + kHalfPlayerWidth;
    const std::int64_t pt = std::int64_t{player_y} - kPlayerHeight;
    const std::int64_t pb = player_y;
    for (std::size_t i = 0; i < collectibles.size(); ++i) {
        const Collectible& c = collectibles[i];
        if (c.taken) continue;
        const std::int64_t cl = std::int64_t{c.x} - kHalfItem, cr = std::int64_t{c.x} + kHalfItem;
        const std::int64_t ct = std::int64_t{c.y} - kHalfItem, cb = std::int64_t{c.y} + kHalfItem;
        if (cl < pr && pl < cr && ct < pb && pt < cb) return i;
    }
    return std::nullopt;
}

void mark_taken_upgrades(std::vector<Collectible>& collectibles, bool health_taken, bool magic_taken) {
    for (Collectible& c : collectibles) {
        if (c.type != kUpgradeCollectible) continue;
        // The flag is only ever set here, so an item already taken stays taken.
        if (c.value > 0 ? health_taken : magic_taken) c.taken = true;
    }
}

void draw_collectibles(const Graphics& g, Framebuffer& fb, const AnimSet& anims, const SpriteSet& sprites,
                       const std::vector<Collectible>& collectibles, std::int32_t camera_x, std::int32_t camera_y) {
    for (const Collectible& c : collectibles) {
        // A negative type would turn into a huge action number in the unsigned cast below.
        if (c.taken || c.type < 0) continue;
        const auto pieces = frames_for_timeline_frame(anims, static_cast<std::uint32_t>(c.type), 0, 0);
        if (!pieces) continue;
        draw_anim_frames(g, fb, sprites, *pieces, c.x - camera_x, c.y - camera_y);
    }
}

}  // namespace stormrend_oathfall_pc
