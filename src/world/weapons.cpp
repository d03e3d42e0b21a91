// Weapon modes and magic, the finisher with its button prompts, and upgrades.
#include <algorithm>
#include <array>

#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::int32_t kChannelCost = 12;
// One more than the cost, so a cast leaves at least 1 magic.
constexpr std::int32_t kMode3MinMagic = 257;
constexpr std::int32_t kMode3Cost = 256;
// Checked before a cast, not during it: with 9 orbs in flight another cast still goes through, and
// kMaxPickups is what bounds the result.
constexpr std::size_t kMaxDamageOrbs = 10;
constexpr std::int32_t kMode3CastRise = 26;
// Total damage of one cast by weapon_level_3; Pickups::spawn splits it over the orbs. With room in
// the list, 128 becomes 9 orbs and 256 becomes 16.
constexpr std::array<std::int32_t, 5> kDamageOrbValues = {128, 256, 512, 1024, 1536};
constexpr std::int32_t kTargetMargin = 64;
constexpr std::int32_t kStaggerBase = 40;
constexpr std::int32_t kStaggerPerLevel = 32;
// Compared before the raise, so an enemy at exactly 500 is still raised and ends above it.
constexpr std::int32_t kMaxStaggerRaised = 500;
constexpr std::int32_t kGrappleReach = 48;
// A grappled mage in one of these actions is finished at once; otherwise the prompts ask for two
// presses (three for a brute).
constexpr std::uint32_t kMageStunned = 10;
constexpr std::uint32_t kMageDown = 12;
constexpr std::int32_t kMagePresses = 2;
constexpr std::int32_t kBrutePresses = 3;
// Twice this value still fits in 32 bits.
constexpr std::int32_t kKillDamage = 0x3FFFFFFF;
// At 3 off per step an upgrade lasts 64 steps, in which the maximum can grow by at most 64 * 3 =
// 192.
constexpr std::int32_t kUpgradeSteps = 192;
constexpr std::int32_t kUpgradeTimerStep = 3;
constexpr std::int32_t kUpgradeGrowth = 3;

// Pairs the key the player must press with the marker overlay action that shows it.
struct Prompt {
    LevelKey key;
    std::uint32_t marker_action;
};
// Qte::prompt is an index into this table and is drawn from the level's generator, so reordering
// or resizing it changes which prompts a replayed run gets.
constexpr std::array<Prompt, 5> kPrompts = {{{LevelKey::Jump, 2},
                                             {LevelKey::Left, 4},
                                             {LevelKey::Attack, 5},
                                             {LevelKey::Right, 6},
                                             {LevelKey::Down, 8}}};

std::string yes_no(bool value) { return value ? "true" : "false"; }

}  // namespace

void Gameplay::blade_attack() {
    if (!player.attack(assets_->player_anims)) return;
    say([&] {
        return "player attacks (action " + std::to_string(player.state) + " combo " +
               std::to_string(player.combo_count) + " dmg " + std::to_string(player.swing_damage) + " buffered " +
               yes_no(player.attack_queued) + ")";
    });
}

// Routes a press by weapon mode. In the second mode a press without magic is used up by the switch
// back to blades and does not swing, while a refused orb cast does swing, inside try_fire_mode3.
void Gameplay::attack_press() {
    switch (player.weapon) {
        case weapon_mode::kSecond:
            if (magic <= 0) {
                player.weapon = weapon_mode::kBlades;
                say([] { return std::string("magic spent, back to blades"); });
                return;
            }
            blade_attack();
            return;
        case weapon_mode::kChannel:
            // The threshold rises with the level: at level 0 at least 5 magic is needed, at level
            // 4 at least 21. A refused cast stays in this mode.
            if (magic > 4 * player.weapon_level_2 + 4) {
                if (player.attack(assets_->player_anims)) say([] { return std::string("mode 2 cast: action 94 (channel)"); });
            } else {
                say([&] { return "mode 2 gate failed (magic " + std::to_string(magic) + ")"; });
            }
            return;
        case weapon_mode::kOrbs:
            try_fire_mode3();
            return;
        default:
            blade_attack();
            return;
    }
}

// Keeps a channel going while attack is given and magic remains. The cost stops at zero, so 5
// magic still pays for one step, and the next call ends the cast and returns to blades.
void Gameplay::channel_step(bool attack) {
    if (player.state != player_state::kChannel) return;
    if (attack && magic > 0) {
        magic = std::max(0, magic - kChannelCost);
        return;
    }
    const bool spent = magic <= 0;
    player.set_action(assets_->player_anims, player_state::kIdle);
    player.weapon = weapon_mode::kBlades;
    say([&] { return std::string("mode 2 cast ended (") + (spent ? "magic spent" : "released") + ")"; });
}

void Gameplay::channel_effect() {
    if (player.state != player_state::kChannel) return;
    const std::int32_t level = std::clamp(player.weapon_level_2, 0, 4);
    // Level 0 gives 40 + 32 * 2 = 104 and level 4 gives 40 + 32 * 6 = 232. Stagger above zero also
    // keeps grapple_target from choosing the enemy, kneeling brutes aside.
    const std::int32_t raise = kStaggerBase + kStaggerPerLevel * (level + 2);
    for (EnemyState& enemy : enemies) {
        if (!enemy.alive() || enemy.dying || enemy.stagger > kMaxStaggerRaised) continue;
        if (!in_reach(enemy)) continue;
        enemy.stagger += raise;
    }
}

// Casts a volley of damage orbs and deals them out among the living enemies near the screen. If
// magic is short or too many orbs are in flight, the same press becomes a blade swing. Either way
// the weapon returns to blades.
void Gameplay::try_fire_mode3() {
    if (magic < kMode3MinMagic || pickups.damage_orb_count() >= kMaxDamageOrbs) {
        player.weapon = weapon_mode::kBlades;
        say([] { return std::string("mode 3 gate failed, back to blades"); });
        blade_attack();
        return;
    }
    player.attack(assets_->player_anims);
    const std::int32_t value =
        kDamageOrbValues[static_cast<std::size_t>(std::clamp(player.weapon_level_3, 0, 4))];
    std::vector<std::size_t> targets;
    // The window is the screen widened by 64 pixels on each side, worked in 64 bits so that a
    // camera near the end of the range cannot overflow.
    const std::int64_t left = std::int64_t{player.camera_x} - kTargetMargin;
    const std::int64_t right = std::int64_t{player.camera_x} + kScreenWidth + kTargetMargin;
    const std::int64_t top = std::int64_t{player.camera_y} - kTargetMargin;
    const std::int64_t bottom = std::int64_t{player.camera_y} + kScreenHeight + kTargetMargin;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const EnemyState& enemy = enemies[i];
        if (!enemy.alive()) continue;
        if (enemy.x >= left && enemy.x < right && enemy.y >= top && enemy.y < bottom) targets.push_back(i);
    }
    // Counted as a difference because a nearly full pickup list takes fewer orbs than the value
    // would make.
    const std::size_t before = pickups.damage_orb_count();
    pickups.spawn(player.x, player.y - kMode3CastRise, pickup_type::kDamage, value, rng);
    const std::size_t fired = pickups.damage_orb_count() - before;
    // Deals targets in turn: 9 orbs over 2 enemies go 5 and 4. Untargeted damage orbs left from
    // earlier casts get one too. With no enemy in the window the orbs keep has_target false and
    // home in on the player.
    if (!targets.empty()) {
        std::size_t n = 0;
        for (Pickup& orb : pickups.items) {
            if (orb.type != pickup_type::kDamage || orb.has_target) continue;
            orb.has_target = true;
            orb.target = targets[n % targets.size()];
            ++n;
        }
    }
    magic -= kMode3Cost;
    player.weapon = weapon_mode::kBlades;
    say([&] {
        return "mode 3 cast: action 95, " + std::to_string(fired) + " damage orbs (value " + std::to_string(value) +
               "), magic " + std::to_string(magic);
    });
}

// Picks the nearest enemy that can be grabbed, without changing anything. The player must stand on
// ground, and the enemy must be at foot level, less than 48 pixels away and not behind a solid
// tile.
std::optional<std::size_t> Gameplay::grapple_target() const {
    const std::int32_t column = player.x / kTileSize;
    // player.y is the edge below the feet, so one is subtracted first: at y = 2 * kTileSize the
    // body is in row 1 and the ground is row 2.
    const std::int32_t ground_row = (player.y - 1) / kTileSize + 1;
    // With no tile at that place the ground test is skipped rather than failed.
    if (tile_flags.inside(column, ground_row)) {
        const std::int32_t flags = tile_flags.get(column, ground_row);
        // A one-way tile does not count as ground while the player is dropping through that very
        // row.
        const bool dropping_here = player.dropping && player.drop_row == ground_row;
        const bool ground = (flags & tile_flag::kSolid) != 0 || ((flags & tile_flag::kOneWay) != 0 && !dropping_here);
        if (!ground) return std::nullopt;
    }
    const std::int32_t body_row = (player.y - 1) / kTileSize;
    std::optional<std::size_t> best;
    std::int32_t best_distance = 0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const EnemyState& enemy = enemies[i];
        if (!enemy.alive() || enemy.dying) continue;
        if (enemy.y != player.y && enemy.y != player.y + 1) continue;
        const std::int32_t distance = std::abs(enemy.x - player.x);
        if (distance >= kGrappleReach) continue;
        // A kneeling brute may be staggered and still be grabbed; start_grapple finishes it
        // without prompts.
        const bool kneeling_brute =
            enemy.record.kind == enemy_class::kBrute && enemy.action == enemy_action::kBruteKneeling;
        if (enemy.stagger > 0 && !kneeling_brute) continue;
        // Nothing solid between the two.
        const std::int32_t from = std::min(column, enemy.x / kTileSize);
        const std::int32_t to = std::max(column, enemy.x / kTileSize);
        bool clear = true;
        // Both end columns are included, and a column outside the map counts as blocked.
        for (std::int32_t c = from; c <= to && clear; ++c) {
            clear = tile_flags.inside(c, body_row) && !tile_flags.has(c, body_row, tile_flag::kSolid);
        }
        if (!clear) continue;
        // The strict comparison leaves a tie with the lower index, so the choice is repeatable.
        if (!best || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// Lines the player up with the enemy, then either kills at once or opens the button prompts, by
// enemy kind and condition. A prompted grapple continues in check_qte_key and is settled by
// resolve_grapple.
void Gameplay::start_grapple(std::size_t index) {
    if (index >= enemies.size()) return;
    EnemyState& enemy = enemies[index];
    player.x = enemy.x;
    player.facing_right = true;
    enemy.facing_right = true;
    // Draws the first prompt and opens the Qte with no presses done. It takes one number from the
    // generator, while the immediate kills take none here.
    const auto start_prompts = [&](std::int32_t needed) {
        const std::uint32_t drawn = xorshift_next(rng);
        const auto prompt = static_cast<std::int32_t>(drawn % kPrompts.size());
        qte = Qte{index, needed, 0, prompt};
        start_overlay(assets_->prompt_marker, prompt_marker, kPrompts[static_cast<std::size_t>(prompt)].marker_action);
    };
    // A finishing move that needs no prompts kills as it starts. Without that the moves on a
    // weakened, stunned or kneeling enemy would play out and leave it standing.
    switch (enemy.record.kind) {
        case enemy_class::kSoldier:
            // Below half, with the half rounded down: of 100 health, 49 qualifies and 50 does not.
            if (enemy.health >= 1 && enemy.health < enemy.health_max / 2) {
                player.set_action(assets_->player_anims, player_state::kGrabKill);
                kill_grabbed(index);
            }
            break;
        case enemy_class::kMage:
            if (enemy.action == kMageStunned || enemy.action == kMageDown) {
                player.set_action(assets_->player_anims, player_state::kHeavyKill);
                kill_grabbed(index);
            } else {
                start_prompts(kMagePresses);
                player.set_action(assets_->player_anims, player_state::kGrappleTwo);
            }
            break;
        case enemy_class::kBrute:
            if (enemy.action == enemy_action::kBruteKneeling) {
                player.set_action(assets_->player_anims, player_state::kStaggeredKill);
                kill_grabbed(index);
            } else {
                start_prompts(kBrutePresses);
                player.set_action(assets_->player_anims, player_state::kGrappleThree);
            }
            break;
        default:
            break;
    }
}

// The caller must have checked the index. An enemy already dead or dying is left alone, so its
// orbs are not dropped a second time.
void Gameplay::kill_grabbed(std::size_t index) {
    EnemyState& enemy = enemies[index];
    if (!enemy.alive() || enemy.dying) return;
    (void)enemy.apply_damage(anims_of(index), kKillDamage, false);
    drop_orbs(enemy);
    say([&] { return "finisher kills enemy " + std::to_string(index); });
}

// Needs a running qte. Its done field holds the outcome: 0 up to needed - 1 while waiting, needed
// once won, -1 once failed. A mage's prompts go 0, 1, 2.
void Gameplay::check_qte_key(LevelKey key) {
    if (!script.boss_bar_latched) advance_overlay(assets_->prompt_marker, prompt_marker);
    Qte& q = *qte;
    // A settled result stays as it is until resolve_grapple reads it, whatever is pressed
    // meanwhile.
    if (q.done < 0 || q.done >= q.needed) return;
    const LevelKey expected = kPrompts[static_cast<std::size_t>(q.prompt)].key;
    if (key == expected) {
        // Redrawn until it differs from the current prompt, so the same key is not asked for twice
        // running. The last correct press draws a new prompt as well, which also moves the
        // generator on.
        std::int32_t next = q.prompt;
        while (next == q.prompt) next = static_cast<std::int32_t>(xorshift_next(rng) % kPrompts.size());
        q.prompt = next;
        q.done += 1;
        start_overlay(assets_->prompt_marker, prompt_marker, kPrompts[static_cast<std::size_t>(next)].marker_action);
    } else if (key != LevelKey::None) {
        // A step without a key press leaves the prompt waiting; any other key fails it.
        q.done = -1;
    }
}

void Gameplay::resolve_grapple() {
    // A copy, because the reset on the next line destroys the stored value.
    const Qte q = *qte;
    qte.reset();
    if (q.enemy < enemies.size()) {
        const bool brute = enemies[q.enemy].record.kind == enemy_class::kBrute;
        // Covers both a wrong key (-1) and prompts left unfinished when the grapple ends.
        if (q.done < q.needed) {
            player.set_action(assets_->player_anims, brute ? player_state::kGrappleThreeFail : player_state::kGrappleTwoFail);
            say([] { return std::string("finisher failed"); });
        } else {
            kill_grabbed(q.enemy);
            player.set_action(assets_->player_anims, brute ? player_state::kGrappleThreeKill : player_state::kGrappleTwoKill);
        }
    }
    // The prompts borrowed the marker overlay that the boss bar also uses, so a latched bar gets
    // its own action back. boss_bar_action starts at -1, which the cast would turn into a huge
    // action number without the max.
    if (script.boss_bar_latched) {
        start_overlay(assets_->prompt_marker, prompt_marker, static_cast<std::uint32_t>(std::max(0, script.boss_bar_action)));
    }
}

// Sets up the animated growth of one bar; upgrade_step then carries it out. The target is worked
// out here from the upgrade count as it stands at this call.
void Gameplay::start_upgrade(bool is_health) {
    upgrade_timer = kUpgradeSteps;
    upgrade_target = bar_maximum(is_health ? health_upgrades : magic_upgrades);
    upgrade_kind = is_health ? kUpgradeHealth : kUpgradeMagic;
    start_overlay(assets_->upgrade_panel, upgrade_panel,
                  is_health ? overlay_action::kUpgradeHealth : overlay_action::kUpgradeMagic);
}

// One step of the running upgrade. Any kind other than kUpgradeHealth is handled as magic, so it
// must be called only while an upgrade runs.
void Gameplay::upgrade_step() {
    const bool health = upgrade_kind == kUpgradeHealth;
    std::int32_t& maximum = health ? player.health_max : magic_max;
    std::int32_t& value = health ? player.health : magic;
    // Grows by 3 but stops exactly at the target, and a maximum already at or above it is left
    // alone.
    if (maximum < upgrade_target) maximum = std::min(upgrade_target, maximum + kUpgradeGrowth);
    // Adds a 64th of the bar per step, about one full bar over the 64 steps. The division rounds
    // down: a maximum of 256 gives 4 a step, but 100 gives only 1.
    value = std::min(maximum, value + maximum / 64);
    advance_overlay(assets_->upgrade_panel, upgrade_panel);
    upgrade_timer -= kUpgradeTimerStep;
    if (upgrade_timer > 0) return;
    if (health) {
        player.health = std::min(player.health, player.health_max);
    } else {
        // Sets magic to full, making up for what the rounding left out; health keeps what the
        // steps gave it.
        magic = magic_max;
    }
    // Cleared last, because the choice between health and magic above depends on it.
    upgrade_kind = kUpgradeNone;
}

}  // namespace stormrend_oathfall_pc
