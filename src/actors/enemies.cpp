/*
 * Builds one Enemy per record of types 11, 12 and 13, then runs each live EnemyState one tick at a
 * time. A tick takes one main path: dying, stunned, falling, playing an action out, attacking, or
 * choosing what to do next in decide. The animation slot drives this, since its offsets move the
 * enemy and its running out ends an action. Action changes go through set_action, which applies
 * the hold rules, except that a death may go straight to play. The hit_dealt flag is cleared when
 * an attack or fall begins and set by its first hit, so each deals damage once.
 */
#include "actors/enemies.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc {

// ---------------------------------------------------------------------------------------------
// The level's generator

XorshiftDraw xorshift_draw(std::uint32_t& state) {
    // Xor and shift steps turn 0 into 0 again, so a zero state would draw 0 for ever without this
    // replacement.
    std::uint32_t s = state == 0 ? kXorshiftZeroState : state;
    s ^= s << 13;
    s ^= s >> 17;
    const std::uint32_t partial = s;
    s ^= s << 5;
    state = s;
    return {partial, s};
}

std::uint32_t xorshift_next(std::uint32_t& state) { return xorshift_draw(state).state; }

// ---------------------------------------------------------------------------------------------
// Records

namespace {

constexpr std::uint32_t kClass11 = enemy_class::kSoldier;
constexpr std::uint32_t kClass12 = enemy_class::kMage;
constexpr std::uint32_t kClass13 = enemy_class::kBrute;

// Payload values per record: classes 11 and 12 carry 9, class 13 two more flags.
constexpr std::size_t kEnemyValues = 9;
constexpr std::size_t kClass13Values = 11;

constexpr std::int32_t kBigHealthFactor = 4;
constexpr std::int32_t kDelayUnitMs = 1000;

bool is_enemy_type(std::uint32_t type) { return type == kClass11 || type == kClass12 || type == kClass13; }

// Keeps the bit pattern, so a stored 0xFFFFFFFF reads as -1.
std::int32_t as_int(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// The per-class action table, indexed by class; a kind that is no class acts as class 11 so that
// no lookup ever leaves the table.
std::size_t class_index(std::uint32_t kind) {
    switch (kind) {
        case kClass12: return 1;
        case kClass13: return 2;
        default: return 0;
    }
}

struct ClassActions {
    std::uint32_t falling;
    std::uint32_t landing;
    std::uint32_t hurt_light;
    std::uint32_t hurt_heavy;
    std::uint32_t dying;
    std::uint32_t appearing;
};

// The row order must match class_index and the column order the struct. Kind 13 takes row 2: it
// falls with 10, lands with 8, is hurt with 4 or 8, dies with 7 and appears with 18.
constexpr std::array<ClassActions, 3> kClassActions{{
    {11, 7, 2, 7, 8, 27},
    {8, 9, 2, 9, 7, 14},
    {10, 8, 4, 8, 7, 18},
}};

const ClassActions& actions_of(std::uint32_t kind) { return kClassActions[class_index(kind)]; }

}  // namespace

std::uint32_t enemy_falling_action(std::uint32_t kind) { return actions_of(kind).falling; }
std::uint32_t enemy_landing_action(std::uint32_t kind) { return actions_of(kind).landing; }
std::uint32_t enemy_dying_action(std::uint32_t kind) { return actions_of(kind).dying; }
std::uint32_t enemy_appearing_action(std::uint32_t kind) { return actions_of(kind).appearing; }

std::vector<Enemy> enemies(const LevelEntities& entities) {
    std::vector<Enemy> out;
    const Level& level = entities.level;
    for (const EntityGroup& group : entities.groups) {
        if (!is_enemy_type(group.type)) continue;
        // Fields 9 and 10 exist only in class 13 records, so they are read only in that class's
        // branch below.
        const std::size_t per_record = group.type == kClass13 ? kClass13Values : kEnemyValues;
        for (std::size_t i = 0; i < group.count(); ++i) {
            const auto v = [&](std::size_t field) { return group.value(i, per_record, field); };
            Enemy e;
            // Counts across all accepted groups, so it equals the enemy's place in the returned
            // vector: after a group of three, the next group's first record gets 3.
            e.index = static_cast<std::uint32_t>(out.size());
            e.kind = group.type;
            e.x = group.positions[i].first;
            e.y = group.positions[i].second;
            e.patrols = v(8) == 1;
            e.start_action = e.patrols ? 1 : 0;
            e.respawns = as_int(v(0));
            // A record value of 3 becomes 3000 ms.
            e.respawn_delay = as_int(v(1)) * kDelayUnitMs;
            e.boss = v(2) == 1;
            e.orbs = as_int(v(4));
            e.damage = as_int(v(5));
            e.respawn_point = as_int(v(6));
            // The flag is inverted: 1 means facing left, any other value facing right.
            e.start_facing_right = v(7) != 1;
            if (group.type == kClass13) {
                const bool v9 = v(9) == 1;
                const bool v10 = v(10) == 1;
                // Either flag makes the enemy big, but only field 10 stops it from falling, and
                // field 10 also wins the choice of art when both are set.
                e.big = v9 || v10;
                e.no_fall = v10;
                e.anim_id = v10 ? ids::kClass13RootedArt : (v9 ? ids::kClass13BigArt : ids::kClass13Art);
            } else if (group.type == kClass11) {
                e.anim_id = level.enemy_art_11 ? ids::kClass11FlaggedArt : ids::kClass11Art;
            } else {
                e.anim_id = level.enemy_art_12 ? ids::kClass12FlaggedArt : ids::kClass12Art;
            }
            // The sprite set is found by number, one past the animation set, so each art id needs
            // its sprites directly after it.
            e.sprite_id = e.anim_id + 1;
            // 16 bits of health, so four times that still fits.
            e.health = as_int(v(3)) * (e.big ? kBigHealthFactor : 1);
            out.push_back(e);
        }
    }
    return out;
}

std::int32_t enemy_bbox_height(const AnimSet& anims, const SpriteSet& sprites, std::uint32_t action) {
    return action_bbox(anims, sprites, action).second;
}

// ---------------------------------------------------------------------------------------------
// The live enemy

namespace {

// Positions only ever move by an animation's offsets or a fall step, but a record may sit
// anywhere; keep the sums defined instead of wrapping.
std::int32_t add_clamped(std::int32_t a, std::int64_t b) {
    // The second operand is 64-bit so that callers can negate any 32-bit value first; the negated
    // 32-bit minimum would not fit in 32 bits.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t distance(std::int32_t a, std::int32_t b) {
    const std::int64_t d = std::int64_t{a} - b;
    return d < 0 ? -d : d;
}

bool finished(const AnimSlot& slot) { return slot.loops == 0; }

bool one_of(std::uint32_t a, std::initializer_list<std::uint32_t> set) {
    return std::find(set.begin(), set.end(), a) != set.end();
}

// action_class: what kind of action the class plays (2 light hurt, 3 falling, 0 attack, 1 down
// or dying); -1 for everything else. The entries of class 1 also end a stagger.
struct ActionClass {
    std::int32_t code = -1;
    bool resets_stagger = false;
};

// Only class 11 reports codes 2, 3 and 0, so action_class cannot tell that a class 12 or 13 enemy
// is falling. Code 1 also keeps may_start_falling from starting a fall.
ActionClass action_class_of(std::uint32_t kind, std::uint32_t a) {
    switch (kind) {
        case kClass11:
            if (one_of(a, {2, 7})) return {2, false};
            if (one_of(a, {3, 11, 21})) return {3, false};
            if (one_of(a, {5, 6, 15, 16})) return {0, false};
            if (one_of(a, {8, 9, 10, 24})) return {1, true};
            return {};
        case kClass12:
            if (one_of(a, {7, 12, 13})) return {1, true};
            return {};
        case kClass13:
            if (one_of(a, {7, 13, 16, 17})) return {1, true};
            return {};
        default:
            return {};
    }
}

// Actions a held enemy may still start: its landing and falling, and class 11's own few.
bool allowed_while_held(std::uint32_t kind, std::uint32_t a) {
    if (a == 7 || a == 11) return true;
    return kind == kClass11 && one_of(a, {18, 19, 20, 26});
}

}  // namespace

EnemyState EnemyState::create(const Enemy& record, const AnimSet& anims, std::int32_t height) {
    EnemyState e;
    // The record is kept whole because its x stays the centre of the patrol after the live x has
    // moved.
    e.record = record;
    e.action = record.start_action;
    // Starts the slot directly, not through set_action, so action_class keeps its initial -1.
    e.anim.start(anims, record.start_action);
    e.x = record.x;
    e.y = record.y;
    e.health = record.health;
    e.health_max = record.health;
    e.height = height;
    e.damage = record.damage;
    e.respawns_left = record.respawns;
    e.respawn_time = record.respawn_delay;
    e.facing_right = record.start_facing_right;
    return e;
}

// Changes action and slot together, because tick branches on the one and tests the other for its
// end. It leaves action_class alone, so a caller that skips set_action must set that itself.
void EnemyState::play(const AnimSet& anims, std::uint32_t a) {
    action = a;
    anim.start(anims, a);
}

void EnemyState::set_action(const AnimSet& anims, std::uint32_t a) {
    const std::uint32_t kind = record.kind;
    const ActionClass cls = action_class_of(kind, a);
    // Taken from the requested action before the hold is checked, so the code and the stagger
    // reset apply even when the action itself is refused.
    action_class = cls.code;
    if (cls.resets_stagger) stagger = 0;

    if (on_hold && !allowed_while_held(kind, a)) {
        const std::uint32_t appearing = enemy_appearing_action(kind);
        // A held enemy that stands (or is still coming up) keeps doing so.
        if (kind == kClass12 && one_of(action, {0, 10, 12}) && a != appearing) return;
        if (kind == kClass13 && one_of(action, {0, 11, 12}) && a != appearing) return;
        if (kind == kClass11 && a != appearing && action == 0) return;
        // Caught in any other action, a held enemy drops to idle instead of doing what was asked:
        // class 11 walking (1) and asked for 5 plays 0. The appearing action passes through to
        // play below.
        if (a != appearing) {
            play(anims, 0);
            return;
        }
    }
    play(anims, a);
}

bool EnemyState::apply_damage(const AnimSet& anims, std::int32_t amount, bool heavy) {
    // Later hits on a dying or dead enemy change nothing, so a kill is reported only once.
    if (dying || dead) return false;
    health = add_clamped(health, -std::int64_t{amount});
    const ClassActions& acts = actions_of(record.kind);
    if (health > 0) {
        // The kneeling hurt has class code 1, unlike the standing hurts 4 and 8, so it also ends a
        // stagger and blocks the start of a fall.
        if (record.kind == kClass13 && action == enemy_action::kBruteKneeling) {
            set_action(anims, enemy_action::kBruteKneelingHurt);
        } else {
            set_action(anims, heavy ? acts.hurt_heavy : acts.hurt_light);
        }
        return false;
    }
    dying = true;
    if (record.kind == kClass12 || record.kind == kClass13) {
        // Straight into the death action, even for a held enemy.
        stagger = 0;
        // Set by hand because play does not derive it; this matches what set_action would give for
        // action 7 of both classes.
        action_class = 1;
        play(anims, acts.dying);
    } else {
        // Even when this is refused, it has already set the class code to 1 and cleared the
        // stagger, so the direct play below only has to start the animation.
        set_action(anims, acts.dying);
        // A held enemy standing still refuses actions; left so, a killed one would keep standing
        // through its idle loops before it counts as dead. Death is not refused.
        if (action != acts.dying) play(anims, acts.dying);
    }
    return true;
}

void EnemyState::move_forward(std::int32_t dx) { x = add_clamped(x, facing_right ? dx : -std::int64_t{dx}); }

std::int32_t EnemyState::tick(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x,
                              std::int32_t player_y, std::uint32_t& rng) {
    if (dead) return 0;
    // Wears off faster with more maximum health: 640 gives 10 + 40 = 50 a tick, so a stagger of
    // 120 goes 70, 20, -30. It may end below zero, so users test for above 0.
    if (stagger > 0) stagger = add_clamped(stagger, -(std::int64_t{health_max} / 64 + 40));
    if (dying) {
        tick_dying(anims);
        return 0;
    }
    // On the tick the stun ends this is false, and the enemy goes on to act in that same tick.
    if (stun_ticks > 0 && tick_stunned(anims)) return 0;
    // Must come before the switch, because action numbers overlap between classes: 8 is class 12's
    // fall but class 13's landing.
    if (action == enemy_falling_action(record.kind)) return tick_falling(anims, tiles, player_x, player_y);

    // Outside a fall both stay at zero, so the next fall starts slowly.
    fall_speed = 0;
    fall_time = 0;
    switch (action) {
        // Together these cover both hurts and the landing of every class: 2 and 7 for class 11, 2
        // and 9 for class 12, 4 and 8 for class 13.
        case 2: case 4: case 7: case 8: case 9:
            tick_play_out(anims);
            return 0;
        case 5: case 6:
            return tick_attack(anims);
        default:
            return decide(anims, tiles, player_x, player_y, rng);
    }
}

void EnemyState::tick_dying(const AnimSet& anims) {
    move_forward(anim.advance(anims, kTickMs).first);
    if (finished(anim)) {
        // Until this point alive() still returns true, so the death animation plays and is drawn
        // before the enemy disappears.
        dying = false;
        dead = true;
    }
}

bool EnemyState::tick_stunned(const AnimSet& anims) {
    // The offsets are dropped, so a stunned enemy stays where it is.
    anim.advance(anims, kTickMs);
    stun_ticks -= 1;
    // The stun ends with the count or with the animation, whichever is first. A count of 3 holds
    // for two ticks and releases on the third.
    if (stun_ticks > 0 && !finished(anim)) return true;
    stun_ticks = 0;
    set_action(anims, 0);
    return false;
}

std::int32_t EnemyState::tick_falling(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x,
                                      std::int32_t player_y) {
    constexpr std::int32_t kFallStepMs = 200;
    constexpr std::int32_t kFallSpeedStep = 4;
    constexpr std::int32_t kMaxFallSpeed = 8;
    constexpr std::int64_t kHitReachX = 32;  // exclusive
    constexpr std::int64_t kHitReachY = 15;  // inclusive
    constexpr std::int32_t kLowestTrackedPixel = -15;  // still truncates into tile 0

    const auto [dx, dy] = anim.advance(anims, kTickMs);
    move_forward(dx);
    fall_time += kTickMs;
    // Speed goes 0, 4, 8 and stays there, one step each time more than 200 ms have built up;
    // subtracting keeps the remainder for the next step.
    if (fall_time > kFallStepMs) {
        fall_time -= kFallStepMs;
        if (fall_speed < kMaxFallSpeed) fall_speed += kFallSpeedStep;
    }
    y = add_clamped(y, std::int64_t{dy} + fall_speed);

    std::int32_t dealt = 0;
    if (!hit_dealt && distance(x, player_x) < kHitReachX && distance(y, player_y) <= kHitReachY) {
        hit_dealt = true;
        // With damage 10 a big enemy deals 10 by falling on the player and the others 20, the same
        // ratio as in tick_attack.
        dealt = record.big ? damage : add_clamped(damage, damage);
    }

    // A position outside the map counts as ground, so a fall that leaves the map ends in a landing
    // instead of going on for ever.
    const bool in_air = x >= kLowestTrackedPixel && y >= kLowestTrackedPixel &&
                        tiles.inside(tile_of(x), tile_of(y)) && !tiles.solid(tile_of(x), tile_of(y));
    if (in_air) {
        // The animation ran out before the ground came. The enemy goes idle, and the next decide
        // can start a new fall, again from speed 0 and with its hit restored.
        if (finished(anim)) {
            set_action(anims, 0);
            fall_speed = 0;
            fall_time = 0;
        }
    } else {
        // Moves y back to the top edge of its tile row, undoing how far the last step sank into
        // the ground.
        y = tile_of(y) * kTileSize;
        set_action(anims, enemy_landing_action(record.kind));
        fall_speed = 0;
        fall_time = 0;
    }
    return dealt;
}

void EnemyState::tick_play_out(const AnimSet& anims) {
    move_forward(anim.advance(anims, kTickMs).first);
    if (finished(anim)) set_action(anims, 0);
}

std::int32_t EnemyState::tick_attack(const AnimSet& anims) {
    constexpr std::uint32_t kHitFrame = 2;
    constexpr std::uint32_t kStrongAttack = 6;
    anim.advance(anims, kTickMs);
    std::int32_t dealt = 0;
    // Tests for frame 2 or later, so the hit still lands if an advance passes over frame 2. The
    // range is not tested again here; decide checked it when it chose the attack.
    if (anim.frame >= kHitFrame && !hit_dealt) {
        hit_dealt = true;
        // A big enemy's blows count single and double, the others' double and fourfold.
        const std::int64_t factor = (action == kStrongAttack ? 2 : 1) * (record.big ? 1 : 2);
        // With damage 10, action 5 deals 20 and action 6 deals 40; from a big enemy they deal 10
        // and 20.
        dealt = add_clamped(0, std::int64_t{damage} * factor);
    }
    if (finished(anim)) set_action(anims, 0);
    return dealt;
}

bool EnemyState::may_start_falling() const {
    if (action_class == 1 || record.no_fall) return false;
    // Each class leaves out its falling and appearing actions: 11 and 27, 8 and 14, 10 and 18.
    // Restarting a fall each tick would keep resetting its animation.
    switch (record.kind) {
        case kClass11:
            // Class 11's own high moves (12 to 21, 23, 26) keep it in the air.
            if ((action >= 12 && action <= 21) || action == 23 || action == 26) return false;
            return !one_of(action, {3, 11, 24, 27});
        case kClass12: return !one_of(action, {8, 14});
        case kClass13: return !one_of(action, {10, 18});
        default: return true;
    }
}

std::int32_t EnemyState::decide(const AnimSet& anims, const TileFlags& tiles, std::int32_t player_x,
                                std::int32_t player_y, std::uint32_t& rng) {
    constexpr std::int64_t kNearX = 48;
    constexpr std::int64_t kSightX = 144;
    constexpr std::int64_t kNearY = 16;
    constexpr std::int64_t kSightY = 32;
    constexpr std::int64_t kFaceTurnRight = 16;   // turn right beyond this
    constexpr std::int64_t kFaceTurnLeft = -17;   // turn left at this or beyond
    constexpr std::uint32_t kStrongEvery = 4;
    constexpr std::uint32_t kWaitMask = 511;      // 0 to 511 ms between steps
    constexpr std::int64_t kPatrolReach = 64;

    const std::int64_t dxp = std::int64_t{player_x} - x;
    const std::int64_t adx = dxp < 0 ? -dxp : dxp;
    const std::int64_t ady = distance(player_y, y);
    const bool near_x = adx < kNearX;
    const bool sight_x = adx < kSightX;
    const bool near_y = ady < kNearY;
    const bool sight_y = ady < kSightY;

    // The order of the tests below is the priority: falling, being held, attacking, chasing, then
    // patrolling.
    if (!tiles.solid(tile_of(x), tile_of(y)) && may_start_falling()) {
        set_action(anims, enemy_falling_action(record.kind));
        hit_dealt = false;
        return 0;
    }
    if (on_hold) {
        stand(anims);
        return 0;
    }
    if (near_x && near_y) {
        attack_count += 1;
        // Attacks one to three play 5 and the fourth plays 6, then the count goes round again.
        set_action(anims, attack_count % kStrongEvery == 0 ? 6 : 5);
        hit_dealt = false;
        if (dxp > 0) facing_right = true;
        if (dxp < 0) facing_right = false;
        return 0;
    }
    if (sight_x && sight_y) {
        // Within 16 pixels either side the facing stays as it is, so an enemy almost level with
        // the player in x does not flip back and forth.
        if (dxp > kFaceTurnRight) facing_right = true;
        if (dxp <= kFaceTurnLeft) facing_right = false;
        // A wait of 0 still stands for one tick. After a wait the enemy walks for a single tick,
        // because a new wait is drawn at once.
        if (wait_time >= 0) {
            wait_time -= kTickMs;
            stand(anims);
            return 0;
        }
        wait_time = static_cast<std::int32_t>(xorshift_next(rng) & kWaitMask);
        walk(anims, tiles);
        return 0;
    }
    if (!record.patrols) {
        stand(anims);
        return 0;
    }
    // Measured from the record's x: at 65 pixels to the right it turns left, while at exactly 64
    // it keeps its facing.
    const std::int64_t from_home = std::int64_t{x} - record.x;
    if (from_home > kPatrolReach) facing_right = false;
    if (from_home < -kPatrolReach) facing_right = true;
    walk(anims, tiles);
    return 0;
}

void EnemyState::stand(const AnimSet& anims) {
    // Set only on a change; restarting idle every tick would hold it at its start.
    if (action != 0) set_action(anims, 0);
    anim.advance(anims, kTickMs);
}

void EnemyState::walk(const AnimSet& anims, const TileFlags& tiles) {
    constexpr std::uint32_t kWalk = 1;
    if (action != kWalk) set_action(anims, kWalk);
    const std::int32_t dx = anim.advance(anims, kTickMs).first;
    // The column ahead at the three body rows; another enemy's home tile turns it too.
    const std::int32_t ahead = tile_of(x) + (facing_right ? 1 : -1);
    // A landed enemy's y is the top edge of its ground tile, so one pixel higher lies in the
    // lowest body row.
    const std::int32_t body = tile_of(add_clamped(y, -1));
    const bool blocked = tiles.solid(ahead, body) || tiles.solid(ahead, body - 1) || tiles.solid(ahead, body - 2) ||
                         tiles.has(ahead, body, tile_flag::kEnemyHome);
    if (blocked) facing_right = !facing_right;
    // The sign is dropped because the facing, perhaps just reversed, decides the direction; a
    // blocked enemy thus steps away from the obstacle in the same tick.
    const std::int64_t step = dx < 0 ? -std::int64_t{dx} : dx;
    x = add_clamped(x, facing_right ? step : -step);
}

}  // namespace stormrend_oathfall_pc
