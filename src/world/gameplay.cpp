// The level step: the one place where the order of a step lives, and the keys that take no time.
#include "world/gameplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace stormrend_oathfall_pc {

namespace {

// The step's timings and reaches.
constexpr std::int32_t kHitCounterMs = 2000;
// Reach in level pixels ahead of the player. The height below is a limit on the difference in y
// either way.
constexpr std::int32_t kSwingReach = 32;
constexpr std::int32_t kSwingHeight = 15;
// An enemy staggered above this value is passed over by swings; at exactly 500 it can still be
// hit.
constexpr std::int32_t kMaxStaggerForHits = 500;
constexpr std::int32_t kMagicPerHitFactor = 3;
// At this many pickups or more no enemy comes back, though the respawn timers keep running down.
constexpr std::size_t kPickupsThatHoldRespawns = 10;
// Half the side of a square around the home point; the player must be within it on both axes to
// hold the enemy back.
constexpr std::int32_t kRespawnKeepAway = 32;
constexpr std::int32_t kRespawnRetryMs = 1500;
// Added on all four sides of the screen when a respawn trigger asks whether a point is in view.
constexpr std::int32_t kRespawnMoveMargin = 64;
constexpr std::int32_t kOrbDropRise = 16;
// Ticks an enemy that came back stands stunned.
constexpr std::int32_t kSoldierReturnStun = 40;
constexpr std::int32_t kReturnStun = 12;

// States in which a hit costs health but plays no hurt reaction.
bool hurt_reaction_suppressed(std::uint32_t state) {
    using namespace player_state;
    // Both ranges are closed and compare state numbers, so they depend on the numeric order of the
    // player_state values. A state inserted or renumbered between their ends changes which hits
    // are suppressed.
    return (state >= kHoldBox && state <= kBlockStartSecond) || (state >= kClimbStill && state <= kLeap) ||
           is_finisher_swing(state);
}

}  // namespace

std::vector<AnimFrame> art_pieces(const AnimArt& art, std::uint32_t action, std::uint32_t shown) {
    // A failed frame lookup gives an empty list, so the caller gets no pieces to draw and no error
    // to handle.
    auto parts = frames_for_timeline_frame(art.anims, action, shown, 0);
    if (!parts) return {};
    return std::move(*parts);
}

void start_overlay(const std::optional<AnimArt>& art, AnimSlot& slot, std::uint32_t action) {
    // Without art the slot is left as it was, so callers need not test for art themselves.
    if (art) slot.start(art->anims, action);
}

void advance_overlay(const std::optional<AnimArt>& art, AnimSlot& slot) {
    // Moves the slot on by one tick per call; calling it several times within a step makes the
    // animation run faster.
    if (art) slot.advance(art->anims, kTickMs);
}

// ---------------------------------------------------------------------------------------------
// The level step

LevelHold Gameplay::hold() const {
    // The order of the tests is the priority when several are set. With a cutscene and a dialog
    // both active the result is Sequence, so the cutscene goes on instead of waiting for the
    // dialog.
    if (intro) return LevelHold::Intro;
    if (cutscene_active) return LevelHold::Sequence;
    if (script.active) return LevelHold::Dialog;
    if (upgrade_kind != kUpgradeNone) return LevelHold::Upgrade;
    return LevelHold::None;
}

void Gameplay::step(const LevelInput& input) {
    switch (input.key) {
        // These four keys return before hold() is asked: they work whatever holds the level, and
        // they neither count a step nor move anything on. Select and Exit must be here, because
        // the Intro and Dialog cases below do nothing.
        case LevelKey::Select: answer_select(); return;
        case LevelKey::Exit: answer_exit(); return;
        case LevelKey::Cycle: cycle_weapon(); return;
        case LevelKey::Continue: respawn_at_checkpoint(); return;
        case LevelKey::Jump:
            // Unlike the keys above, a jump does not end the step; the player's tick later in the
            // same step already runs on the new state.
            if (takes_moves()) jump();
            break;
        default:
            break;
    }
    // A step belongs to one hold alone. While any hold is in force advance() is not called, so
    // enemies, timers, pickups and overlays stand still.
    switch (hold()) {
        case LevelHold::Intro:
        case LevelHold::Dialog:
            return;
        case LevelHold::Sequence:
            cutscene_step();
            return;
        case LevelHold::Upgrade:
            upgrade_step();
            return;
        case LevelHold::None:
            advance(input);
            return;
    }
}

void Gameplay::answer_select() {
    // The intro is tested first, as in hold(), so one press never dismisses the intro and moves
    // the dialog on together.
    if (intro) {
        dismiss_intro();
    } else if (script.active) {
        script_advance();
    }
}

void Gameplay::answer_exit() {
    if (intro) {
        dismiss_intro();
    } else if (script.active) {
        // Exit cancels the running script, where Select only moves it on.
        script.cancel();
    }
}

void Gameplay::advance(const LevelInput& input) {
    ++steps;
    // The finisher's prompt sees this step's key; nothing else keeps it.
    if (qte) check_qte_key(input.key);
    turn_on_climbable(input.dir);
    // Runs before the enemies act, so a block released in this step no longer stops a blow that
    // lands in it.
    step_down_key(input.down);
    step_attack_key(input.key == LevelKey::Attack);
    fade_hit_counter();
    // The enemies take health here and hurt_player() turns the sum into one reaction afterwards.
    // It must run before step_pickups(), or healing in the same step would hide part of the loss.
    const std::optional<bool> hit_side = step_enemies();
    step_enemy_respawn();
    hurt_player(hit_side);
    step_player_hits();
    channel_effect();
    push_held_box(input.dir);
    // Must follow push_held_box(), which compares the direction with the previous step's. Stored
    // earlier, the two would be equal each time and no box would ever move.
    prev_dir = input.dir;
    player.tick(assets_->player_anims, tile_flags, map_width_px(), map_height_px(), input.dir);
    resolve_finished_grapple();
    check_death();
    step_boxes(input.dir);
    step_pickups();
    advance_overlays();
    advance_props();
    // An arena run skips the script, checkpoints, respawn triggers, rectangular triggers and
    // collectibles. Floor switches still work there, since step_boxes() checks them.
    if (!arena) step_triggers();
    // The baseline for the next step's loss, taken after pickups. From 100, a blow of 30 and a
    // health pickup of 10 leave 80, and the next step measures from 80.
    prev_health = player.health;
}

void Gameplay::turn_on_climbable(std::int32_t dir) {
    // Turns only a player who is still on the climbable and faces away from the pressed direction;
    // no direction, or the same side, changes nothing.
    if (dir != 0 && player.state == player_state::kClimbStill && (dir > 0) != player.facing_right) {
        player.facing_right = dir > 0;
        player.set_action(assets_->player_anims, player_state::kClimbTurn);
    }
}

void Gameplay::step_attack_key(bool attack) {
    if (attack) {
        if (player.blocking) {
            say([] { return std::string("blocked stance, attack ignored"); });
        } else if (player.state == player_state::kHoldBox) {
            // In the standing hold the attack key lets go of the box instead of swinging. The
            // state and held_box are cleared together, since push_held_box() needs both.
            player.set_action(assets_->player_anims, player_state::kIdle);
            player.held_box.reset();
            say([] { return std::string("attack released"); });
        } else {
            attack_press();
        }
    }
    // Weapon mode 2's channel goes on only while the key is pressed in every step.
    channel_step(attack);
}

void Gameplay::fade_hit_counter() {
    if (hits_timer <= 0) return;
    // Decided before the subtraction, so the count is cleared in the same step in which the timer
    // runs out. The timer may end below zero, which the guard above treats as run out.
    const bool last = hits_timer <= kTickMs;
    hits_timer -= kTickMs;
    if (last) hits = 0;
}

void Gameplay::hurt_player(std::optional<bool> hit_side) {
    // One reaction for everything lost this step, to the side of the last blow.
    const std::int32_t lost = prev_health - player.health;
    // A loss without a side, one not caused by an enemy's unblocked blow, gets no reaction.
    // Neither does a blow that brings health to 0.
    if (lost >= 1 && hit_side && player.health > 0 && !player.blocking && !hurt_reaction_suppressed(player.state)) {
        player.hurt_reaction(assets_->player_anims, lost, *hit_side);
    }
}

void Gameplay::push_held_box(std::int32_t dir) {
    // Asks for a change of direction, so a key kept down moves the box once and not again when the
    // player is back in the hold. Going straight from left to right counts as a change.
    if (dir == 0 || player.state != player_state::kHoldBox || dir == prev_dir || !player.held_box) return;
    const std::size_t held = *player.held_box;
    // Forward means the pressed direction matches the facing; the opposite direction pulls.
    player.push_forward = (dir > 0) == player.facing_right;
    const std::uint32_t action = player.push_forward ? player_state::kPushBox : player_state::kPullBox;
    // Set before the attempt because try_push() is given the player's state. If the attempt fails,
    // the branch below puts the hold back.
    player.set_action(assets_->player_anims, action);
    if (try_push(boxes, held, tile_flags, player.facing_right, player.state, player.column(), player.body_row(),
                 assets_->box_anims)) {
        say([&] {
            return std::string("player ") + (player.push_forward ? "push" : "pull") + "s box " + std::to_string(held) +
                   " (action " + std::to_string(action) + ")";
        });
    } else {
        player.set_action(assets_->player_anims, player_state::kHoldBox);
        say([] { return std::string("box push failed, still grabbing"); });
    }
}

void Gameplay::resolve_finished_grapple() {
    // A grapple counts as finished when its animation has no loops left while the finisher is
    // still pending.
    if (qte && (player.state == player_state::kGrappleTwo || player.state == player_state::kGrappleThree) &&
        player.anim.loops == 0) {
        resolve_grapple();
    }
}

void Gameplay::check_death() {
    // The dead flag makes this happen once per death, although death_done stays set until
    // respawn_at_checkpoint() clears both.
    if (player.death_done && !dead) {
        dead = true;
        say([] { return std::string("YOU ARE DEAD (action 52 finished)"); });
    }
}

void Gameplay::step_boxes(std::int32_t dir) {
    for (GameBox& box : boxes) box.advance(assets_->box_anims);
    if (check_grab(boxes, tile_flags, player, assets_->player_anims, dir)) {
        say([&] { return "player grabs box " + std::to_string(player.held_box.value_or(0)); });
    }
    // Uses the tile of player.y, whereas a box push uses the player's body row.
    if (check_switch(switches, doors, tile_flags, player.column(), tile_of(player.y), door_anims())) {
        say([] { return std::string("switch triggered, doors toggled"); });
    }
}

void Gameplay::advance_overlays() {
    advance_overlay(assets_->weak_marker, weak_marker);
    // The stagger mark turns faster the more enemies show it.
    for (const EnemyState& enemy : enemies) {
        // One advance of the single shared slot per staggered enemy: three of them move it three
        // ticks in a step, and none leaves it still.
        if (enemy.alive() && !enemy.dying && enemy.stagger > 0) advance_overlay(assets_->stagger_marker, stagger_marker);
    }
    if (script.boss_bar_latched) advance_overlay(assets_->prompt_marker, prompt_marker);
}

void Gameplay::step_down_key(bool down_held) {
    const AnimSet& anims = assets_->player_anims;
    if (down_held) {
        // Grapples and levers need a fresh press from idle or walk, so holding the key does not
        // toggle a lever again and again. A grapple target wins over a lever.
        if (!down_was_held && (player.state == player_state::kIdle || player.state == player_state::kWalk)) {
            if (auto target = grapple_target()) {
                start_grapple(*target);
            } else if (auto pull = check_lever(levers, doors, tile_flags, player.x, player.y,
                                               door_anims())) {
                player.x = pull->x;
                player.set_action(anims, pull->action);
                say([&] { return "lever pulled, doors toggled (action " + std::to_string(pull->action) + ")"; });
            }
        }
        // Unlike the press above, this runs in each step with the key down, so a climb continues
        // whenever the player is in kClimbStill again.
        switch (player.state) {
            case player_state::kClimbStill:
                player.climb_down(anims, tile_flags);
                break;
            case player_state::kHang:
                player.set_action(anims, player_state::kFall);
                // Letting go of a hang starts a new fall from rest; values left from an earlier
                // fall would otherwise carry into it.
                player.fall_speed = 0;
                player.fall_time = 0;
                break;
            default:
                // Dropping through the floor is tried first, and the block is considered only if
                // that fails. A player already blocking starts again only from idle.
                if (!player.drop_through(anims, tile_flags) &&
                    (!player.blocking || player.state == player_state::kIdle)) {
                    if (player.start_block(anims)) say([] { return std::string("player blocks"); });
                }
                break;
        }
    } else if (player.blocking) {
        player.set_action(anims, player_state::kBlockEnd);
        player.blocking = false;
        say([] { return std::string("player stops blocking"); });
    }
    // Stored last, because the press test above needs the previous step's value.
    down_was_held = down_held;
}

std::optional<bool> Gameplay::step_enemies() {
    std::optional<bool> hit_side;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (qte) {
            // The grabbed enemy waits for the finisher; the others act, held back.
            if (i == qte->enemy) {
                enemy.on_hold = false;
                // The grabbed enemy gets no tick at all, so it deals no damage during the
                // finisher. The others still tick, with on_hold set.
                continue;
            }
            enemy.on_hold = true;
        } else {
            enemy.on_hold = false;
        }
        const std::int32_t damage = enemy.tick(anims_of(i), tile_flags, player.x, player.y, rng);
        if (damage <= 0) continue;
        if (player.blocking) {
            // Turns the player towards the attacker, taken as the side opposite to the enemy's own
            // facing.
            player.facing_right = !enemy.facing_right;
            // The state is the same for both block animations; only the animation started below
            // depends on the weapon. Code that tests the state need not know the weapon.
            player.state = player_state::kBlockedHit;
            player.anim.start(assets_->player_anims, player.weapon == weapon_mode::kSecond ? player_state::kBlockedHitSecond : player_state::kBlockedHit);
            say([&] {
                return "enemy " + std::to_string(i) + " hit blocked (player health " + std::to_string(player.health) +
                       "/" + std::to_string(player.health_max) + ")";
            });
        } else {
            // Health stops at 0. The reaction is left to hurt_player(), so several blows in one
            // step do not restart it one after another.
            player.health = std::max(0, player.health - damage);
            // True when the enemy faces left. Enemies act in index order, so the last one to land
            // an unblocked blow decides the side.
            hit_side = !enemy.facing_right;
            say([&] {
                return "enemy " + std::to_string(i) + " hits player for " + std::to_string(damage) + " (player health " +
                       std::to_string(player.health) + "/" + std::to_string(player.health_max) + ")";
            });
        }
    }
    return hit_side;
}

void Gameplay::step_enemy_respawn() {
    // Read once before the loop, so all enemies in this step are judged by the same pickup count.
    const bool held_by_pickups = pickups.size() >= kPickupsThatHoldRespawns;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.dead) continue;
        release_home(i);
        // An arena run ignores the remaining count, which may therefore go below zero there.
        if (!arena && enemy.respawns_left <= 0) continue;
        // Counts down even while pickups or a nearby player hold the enemy back, so it returns in
        // the first step in which nothing is in the way.
        enemy.respawn_time -= kTickMs;
        if (held_by_pickups || enemy.respawn_time > 0) continue;
        const std::int32_t home_x = enemy.record.x;
        const std::int32_t home_y = enemy.record.y;
        // A player close to the home point keeps the enemy waiting.
        if (std::abs(player.x - home_x) <= kRespawnKeepAway && std::abs(player.y - home_y) <= kRespawnKeepAway) {
            continue;
        }
        const std::int32_t column = home_x / kTileSize;
        // The tile above the one that holds home_y: a home_y of 5 * kTileSize gives row 4.
        const std::int32_t row = home_y / kTileSize - 1;
        // Division rounds towards zero, so home_x from -(kTileSize - 1) to -1 still gives column
        // 0, and anything lower is refused here. inside() comes before has(), so flags are read
        // only within the grid. A refused home waits for the retry time instead of being tested in
        // each step.
        if (home_x < -(kTileSize - 1) || home_y < kTileSize || !tile_flags.inside(column, row) ||
            tile_flags.has(column, row, tile_flag::kSolid | tile_flag::kEnemyHome)) {
            enemy.respawn_time = kRespawnRetryMs;
            continue;
        }
        enemy.respawns_left -= 1;
        // Loaded now for the next death; the countdown runs only while the enemy is dead.
        enemy.respawn_time = enemy.record.respawn_delay;
        enemy.x = home_x;
        enemy.y = home_y;
        enemy.health = enemy.health_max;
        enemy.on_hold = false;
        enemy.set_action(anims_of(i), enemy_appearing_action(enemy.record.kind));
        enemy.stun_ticks = enemy.record.kind == enemy_class::kSoldier ? kSoldierReturnStun : kReturnStun;
        enemy.dying = false;
        enemy.dead = false;
        // Claims the tile at once, so a second enemy with the same home, later in this loop, finds
        // it taken and waits.
        tile_flags.cells[tile_flags.index(column, row)] |= static_cast<std::int16_t>(tile_flag::kEnemyHome);
        // Remembered so that release_home() can clear the right tile even if a respawn trigger has
        // moved the home since. home_marks needs an entry for each enemy.
        home_marks[i] = std::make_pair(column, row);
    }
}

void Gameplay::release_home(std::size_t enemy) {
    // The mark of a home point says an enemy came back and stands there; a dead enemy no longer
    // does. Nothing else takes the mark away, so without this an enemy could return to a home
    // point only once, and the arena's endless returns would stop after the first.
    if (enemy >= home_marks.size() || !home_marks[enemy]) return;
    const auto [column, row] = *home_marks[enemy];
    // Cleared before the scan, which would otherwise find this enemy's own mark and leave the tile
    // claimed.
    home_marks[enemy].reset();
    for (std::size_t other = 0; other < home_marks.size(); ++other) {
        // Another enemy still holds this tile, so the flag stays until that one is released.
        if (home_marks[other] && *home_marks[other] == std::make_pair(column, row)) return;
    }
    if (tile_flags.inside(column, row)) {
        tile_flags.cells[tile_flags.index(column, row)] &= static_cast<std::int16_t>(~tile_flag::kEnemyHome);
    }
}

void Gameplay::step_player_hits() {
    // A swing lands from frame 2 on, and once only. hit_done is set even when nobody is in reach,
    // so an enemy that walks in during the later frames is not hit.
    if (!is_swing_state(player.state) || player.anim.frame < 2 || player.hit_done) return;
    player.hit_done = true;
    const bool heavy = is_finisher_swing(player.state);
    std::vector<std::size_t> killed;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.alive() || enemy.dying || enemy.stagger > kMaxStaggerForHits) continue;
        if (!in_reach(enemy)) continue;
        // Read before apply_damage(), which can change the action; the reward below needs the
        // action from before and after the blow.
        const bool was_kneeling = enemy.action == enemy_action::kBruteKneeling;
        const bool dies = enemy.apply_damage(anims_of(i), player.swing_damage, heavy);
        say([&] {
            return "player hits enemy " + std::to_string(i) + " for " + std::to_string(player.swing_damage) +
                   " (health " + std::to_string(enemy.health) + ")" + (dies ? " - DIED" : "");
        });
        // A kneeling brute that survives the blow and goes into its kneeling hurt action gives up
        // a health pickup.
        if (enemy.record.kind == enemy_class::kBrute && was_kneeling && !dies &&
            enemy.action == enemy_action::kBruteKneelingHurt) {
            pickups.spawn(enemy.x, enemy.y - enemy.height / 2, pickup_type::kHealth, enemy.record.orbs, rng);
        }
        // Counted per enemy: a swing that hits three adds 3 and starts the 2000 ms afresh.
        hits += 1;
        hits_timer = kHitCounterMs;
        if (dies) kills += 1;
        // Magic is also paid per enemy: a swing of damage 10 that hits two takes 60, stopping at
        // 0.
        if (player.weapon == weapon_mode::kSecond) magic = std::max(0, magic - kMagicPerHitFactor * player.swing_damage);
        if (dies) killed.push_back(i);
    }
    for (const std::size_t i : killed) drop_orbs(enemies[i]);
}

bool Gameplay::in_reach(const EnemyState& enemy) const {
    // The distance is signed along the facing, so enemies behind come out negative. Facing right
    // at x 100, an enemy at 132 is in reach; at 133 or 99 it is not.
    const std::int32_t ahead = player.facing_right ? enemy.x - player.x : player.x - enemy.x;
    return ahead >= 0 && ahead <= kSwingReach && std::abs(enemy.y - player.y) <= kSwingHeight;
}

void Gameplay::drop_orbs(const EnemyState& enemy) {
    // A mage leaves magic and the other kinds leave orbs; the amount is the record's orbs value
    // either way.
    const std::int32_t type = enemy.record.kind == enemy_class::kMage ? pickup_type::kMagic : pickup_type::kOrb;
    pickups.spawn(enemy.x, enemy.y - kOrbDropRise, type, enemy.record.orbs, rng);
}

void Gameplay::step_pickups() {
    std::vector<PickupTarget> targets;
    targets.reserve(enemies.size());
    // Dead enemies are passed on too, marked as not alive, so that a target's index equals the
    // enemy's index. Leaving them out would send event.enemy to the wrong enemy.
    for (const EnemyState& enemy : enemies) targets.push_back(PickupTarget{enemy.x, enemy.y, enemy.alive()});
    for (const PickupEvent& event : pickups.update(player.x, player.y, targets)) {
        if (!event.hit_enemy) {
            switch (event.type) {
                // Magic and health stop at their maximum and the surplus is lost; the orb count
                // has no cap here.
                case pickup_type::kMagic: magic = std::min(magic_max, magic + event.value); break;
                case pickup_type::kHealth: player.health = std::min(player.health_max, player.health + event.value); break;
                case pickup_type::kOrb: orb_count += event.value; break;
                default: break;
            }
            continue;
        }
        // A damage orb whose enemy is gone (or never existed) is spent without effect.
        if (event.enemy >= enemies.size()) continue;
        EnemyState& enemy = enemies[event.enemy];
        // Checked again for each event, since an earlier one in the same list may have killed this
        // enemy. Without it the kill and its orbs could count twice.
        if (!enemy.alive() || enemy.dying) continue;
        // Never a heavy hit. These hits add to the kills but not to the hit counter.
        const bool dies = enemy.apply_damage(anims_of(event.enemy), event.value, false);
        say([&] {
            return "damage orb hits enemy " + std::to_string(event.enemy) + " for " + std::to_string(event.value) +
                   " (health " + std::to_string(enemy.health) + ")" + (dies ? " - DIED" : "");
        });
        if (dies) {
            kills += 1;
            drop_orbs(enemy);
        }
    }
}

void Gameplay::step_triggers() {
    const std::int32_t column = tile_of(player.x);
    const std::int32_t row = tile_of(player.y);
    handle_script_event(script.check_trigger(column, row));
    apply_weapon_request();
    if (tile_flags.inside(column, row)) {
        if (tile_flags.has(column, row, tile_flag::kRespawn)) fire_respawn_trigger(column, row);
        if (tile_flags.has(column, row, tile_flag::kCheckpoint)) {
            // Stores the corner of the tile, not the player's exact position, and is written again
            // in each step spent on a checkpoint tile.
            checkpoint_x = column * kTileSize;
            checkpoint_y = row * kTileSize;
            checkpoint_facing_right = player.facing_right;
        }
    }
    (void)check_rect_trigger(rect_triggers, doors, tile_flags, column, row, door_anims());
    take_touched_collectible();
}

void Gameplay::take_touched_collectible() {
    // Only the first one touched is taken in a step.
    const auto index = touched_collectible(collectibles, player.x, player.y);
    if (!index) return;
    Collectible& item = collectibles[*index];
    item.taken = true;
    player.set_action(assets_->player_anims, player_state::kCollect);
    if (item.type != kUpgradeCollectible) {
        // The value is not credited here but spawned as pickups. step_pickups() has already run in
        // this step, so they are first updated in the next one.
        pickups.spawn(item.x, item.y, item.type, item.value, rng);
        return;
    }
    // The sign of the value picks the kind: above zero is health, zero or below is magic.
    const bool health = item.value > 0;
    if (health) {
        health_upgrades += 1;
    } else {
        magic_upgrades += 1;
    }
    upgrade_taken = health ? kUpgradeHealth : kUpgradeMagic;
    start_upgrade(health);
}

void Gameplay::fire_respawn_trigger(std::int32_t column, std::int32_t row) {
    const RespawnTrigger* fired = nullptr;
    for (const RespawnTrigger& trigger : assets_->respawn_triggers) {
        // Both ends count: tile_y 10 with length 3 covers rows 10 to 13. The sum is made in 64
        // bits so that large level values cannot overflow. The first matching trigger wins.
        if (trigger.tile_x == column && row >= trigger.tile_y &&
            static_cast<std::int64_t>(row) <= std::int64_t{trigger.tile_y} + trigger.length) {
            fired = &trigger;
            break;
        }
    }
    if (!fired) return;
    // Refills the count for all enemies, dead ones included, so those that had used up their
    // returns can come back.
    for (EnemyState& enemy : enemies) enemy.respawns_left = enemy.record.respawns;
    const std::int32_t left = player.camera_x - kRespawnMoveMargin;
    const std::int32_t top = player.camera_y - kRespawnMoveMargin;
    const std::int32_t right = player.camera_x + kScreenWidth + kRespawnMoveMargin;
    const std::int32_t bottom = player.camera_y + kScreenHeight + kRespawnMoveMargin;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.alive() || enemy.dying) continue;
        const std::int32_t which = enemy.record.respawn_point;
        // An enemy whose index lies outside the trigger's points keeps its home and position, as
        // does one whose point has x 0.
        if (which < 0 || static_cast<std::size_t>(which) >= fired->points.size()) continue;
        const RespawnPoint& point = fired->points[static_cast<std::size_t>(which)];
        if (point.x == 0) continue;
        // The home moves even when the point is in view; later returns use it. Only the jump of
        // the living enemy is left out then, so that it does not appear on screen.
        enemy.record.x = point.x;
        enemy.record.y = point.y;
        const bool seen = point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
        if (seen) continue;
        enemy.x = point.x;
        enemy.y = point.y;
        enemy.health = enemy.health_max;
        enemy.on_hold = false;
        enemy.set_action(anims_of(i), 0);
    }
    // The trigger fires once a run: its tiles lose the flag.
    for (std::int64_t r = fired->tile_y; r <= std::int64_t{fired->tile_y} + fired->length; ++r) {
        // The loop counts in 64 bits for the same overflow reason; rows outside the grid are
        // skipped before indexing.
        const auto tile_row = static_cast<std::int32_t>(r);
        if (!tile_flags.inside(fired->tile_x, tile_row)) continue;
        tile_flags.cells[tile_flags.index(fired->tile_x, tile_row)] &= static_cast<std::int16_t>(~tile_flag::kRespawn);
    }
}

void Gameplay::advance_props() {
    if (const AnimSet* door_set = door_anims()) {
        for (Door& door : doors) {
            // Doors without a slot have no action in the door set to advance.
            if (door.has_slot) door.slot.advance(*door_set, kTickMs);
        }
    }
    if (assets_->props) {
        const AnimSet& prop_set = assets_->props->anims;
        for (SolidProp& prop : props) {
            // Their loops run out like any action's; an object keeps its animation going.
            if (prop.slot.loops == 0) prop.slot.start(prop_set, prop.slot.action);
            prop.slot.advance(prop_set, kTickMs);
        }
    }
}

void Gameplay::jump() {
    // While blocking, the key only ends the block; a second press is needed to jump.
    if (player.blocking) {
        player.blocking = false;
        player.set_action(assets_->player_anims, player_state::kIdle);
        return;
    }
    if (player.state == player_state::kClimbStill) {
        if (player.climb_up(assets_->player_anims, tile_flags)) {
            say([&] { return "player climbs up (action " + std::to_string(player.state) + ")"; });
        } else {
            say([] { return std::string("climb up blocked"); });
        }
        return;
    }
    if (player.jump(assets_->player_anims)) {
        say([&] { return "player jumps (action " + std::to_string(player.state) + ")"; });
    }
}

void Gameplay::respawn_at_checkpoint() {
    // Only a lost run continues, and never an arena run.
    if (!dead || arena) return;
    // Only the player, the magic and the camera are put back. Enemies, doors, pickups and boxes
    // stay as they were at death.
    player.x = checkpoint_x;
    player.y = checkpoint_y;
    player.facing_right = checkpoint_facing_right;
    player.blocking = false;
    player.set_action(assets_->player_anims, player_state::kIdle);
    // Cleared together with dead, or check_death() would declare the player dead again in the next
    // step.
    player.death_done = false;
    dead = false;
    player.health = player.health_max;
    magic = magic_max;
    // Without this the old, low value would stay as the baseline. From 0, a blow that takes health
    // from 100 to 80 would count as a loss of -80 and give no reaction.
    prev_health = player.health;
    player.snap_camera(map_width_px(), map_height_px());
}

bool Gameplay::cycle_weapon() {
    switch (player.state) {
        case player_state::kBladeGround1: case player_state::kBladeGround2: case player_state::kBladeGround3:
        case player_state::kGroundFinisher: case player_state::kSecondAttack: case player_state::kSecondFinisher:
            say([] { return std::string("weapon cycle blocked (attacking)"); });
            return false;
        default:
            break;
    }
    // Wraps around, so the last mode is followed by mode 0.
    player.weapon = (player.weapon + 1) % weapon_mode::kCount;
    // The running combo belongs to the weapon that was put away.
    player.combo_count = 0;
    player.swing_damage = 0;
    player.attack_queued = false;
    player.combo_finished = false;
    say([&] { return "weapon cycled to mode " + std::to_string(player.weapon); });
    return true;
}

}  // namespace stormrend_oathfall_pc
