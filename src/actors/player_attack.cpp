// The player's attacks: ground combos with a finisher, air combos, the climbing attack and the
// two magic casts, and how a running swing moves the player.
#include <algorithm>
#include <array>

#include "actors/player.hpp"
#include "actors/player_steps.hpp"

namespace stormrend_oathfall_pc {

namespace ps = player_steps;
using namespace player_state;

namespace {

// Swing damage before the weapon's level doubles it, by combo position.
constexpr std::array<std::int32_t, 7> kBladeDamage{2, 2, 2, 4, 4, 4, 8};
constexpr std::array<std::int32_t, 6> kSecondWeaponDamage{4, 4, 10, 10, 18, 18};
// Levels come from the save record; one beyond any the game gives must still not shift the
// damage out of its 32 bits.
constexpr std::int32_t kMaxLevelShift = 20;

// A swing may be queued once it has run this long (longer after an air combo that went past the
// ground combo's length).
constexpr std::int32_t kQueueAfterMs = 150;
constexpr std::int32_t kQueueAfterLongComboMs = 600;

// Weapon mode 1 swings the second weapon; every other mode that swings at all uses the blades.
bool second_weapon(const Player& p) { return p.weapon == weapon_mode::kSecond; }

std::int32_t combo_length(const Player& p) { return second_weapon(p) ? p.combo_length_1 : p.combo_length_0; }

std::int32_t swing_damage_for(const Player& p, std::int32_t combo_position) {
    const std::int32_t level = second_weapon(p) ? p.weapon_level_1 : p.weapon_level_0;
    const std::int32_t shift = std::clamp(level, 0, kMaxLevelShift);
    const std::int32_t i = std::max(combo_position, 0);
    const std::int32_t base = second_weapon(p)
                                  ? kSecondWeaponDamage[static_cast<std::size_t>(std::min(i, 5))]
                                  : kBladeDamage[static_cast<std::size_t>(std::min(i, 6))];
    return base << shift;
}

void begin_swing(Player& p, const AnimSet& anims, std::uint32_t action) {
    p.set_action(anims, action);
    p.swing_damage = swing_damage_for(p, p.combo_count);
    p.hit_done = false;
    p.attack_queued = false;
    p.swing_time = 0;
}

}  // namespace

bool Player::attack(const AnimSet& anims) {
    if (blocking) return false;
    if (state == kClimbStill || state == kClimbDown || state == kClimbUp) {
        weapon = weapon_mode::kBlades;
        set_action(anims, kClimbAttack);
        return true;
    }
    if (is_swing_state(state)) {
        const std::int32_t threshold = combo_count > combo_length(*this) ? kQueueAfterLongComboMs : kQueueAfterMs;
        if (swing_time <= threshold) return false;
        attack_queued = true;
        return true;
    }
    if (weapon == weapon_mode::kChannel || weapon == weapon_mode::kOrbs) {
        if (state == kChannel || state == kOrbCast) return false;
        set_action(anims, weapon == weapon_mode::kChannel ? kChannel : kOrbCast);
        return true;
    }
    switch (state) {
        case kIdle:
        case kWalk:
            start_ground_swing(anims);
            return true;
        case kJump:
        case kFall:
            start_air_swing(anims);
            return true;
        default:
            return false;
    }
}

// Hits 1, 2, 3 (two hits for the second weapon), then the finisher; the next swing after the
// finisher starts the combo again.
void Player::start_ground_swing(const AnimSet& anims) {
    if (combo_finished) {
        combo_finished = false;
        combo_count = 0;
    }
    const bool second = second_weapon(*this);
    std::uint32_t action = 0;
    if (combo_count < combo_length(*this)) {
        action = (second ? kSecondGround1 : kBladeGround1) + static_cast<std::uint32_t>(std::max(combo_count, 0));
        ++combo_count;
    } else {
        action = second ? kSecondFinisher : kGroundFinisher;
        combo_finished = true;
    }
    begin_swing(*this, anims, action);
}

// Below blade level 3 the air combo alternates first and third swings (first, third, first, ...
// with a fresh first after each third); from level 3 it plays first, second, third.
void Player::start_air_swing(const AnimSet& anims) {
    const bool second = second_weapon(*this);
    const std::uint32_t first = second ? kSecondAir1 : kBladeAir1;
    const std::uint32_t third = second ? kSecondAir3 : kBladeAir3;
    constexpr std::int32_t kThreeSwingLevel = 3;
    const std::int32_t c = combo_count;
    std::uint32_t action = first;
    if (weapon_level_0 < kThreeSwingLevel) {
        if (c == 1) {
            action = third;
            combo_count = 2;
        } else {
            combo_count = c <= 0 ? 1 : 0;
        }
    } else if (c > 2) {
        combo_count = 0;
    } else if (c == 2) {
        action = third;
        combo_count = 3;
    } else {
        // A negative count (never set by the game) starts the combo from its first swing.
        const std::int32_t from = std::max(c, 0);
        action = first + static_cast<std::uint32_t>(from);
        combo_count = from + 1;
    }
    begin_swing(*this, anims, action);
}

namespace player_steps {

// A ground swing carries the player forward by its motion (not into a wall); when it ends a
// queued swing follows, otherwise the combo is over.
void ground_swing_step(Player& p, Step& s) {
    move_unless_walled(p, s.tiles, magnitude(s.dx));
    if (!p.anim_finished()) return;
    if (p.attack_queued) {
        p.start_ground_swing(s.anims);
        return;
    }
    p.set_action(s.anims, kIdle);
    p.clear_attack_state();
}

// An air swing moves like a jump (no way through walls, ledges caught, ground lands the player);
// when it ends a queued swing follows, otherwise the player falls on with the swing's last frame
// still shown and the fall speed it had.
void air_swing_step(Player& p, Step& s) {
    if (p.way_free(s.tiles, p.column_ahead())) move_forward(p, magnitude(s.dx));
    p.y = moved(p.y, s.dy);
    if (s.dy != 0) {
        if (p.grab_ledge(s.anims, s.tiles)) {
            s.climbing_view = true;
            return;
        }
        if (s.dy > 0 && p.y >= 0 && s.tiles.landing_solid(p.column(), p.y / kTileSize, p.dropping, p.drop_row)) {
            p.land(s.anims);
            return;
        }
    }
    if (!p.anim_finished()) return;
    if (p.attack_queued) {
        p.start_air_swing(s.anims);
        return;
    }
    p.state = kFall;
    p.clear_attack_state();
}

}  // namespace player_steps

}  // namespace stormrend_oathfall_pc
