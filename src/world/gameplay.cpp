// Loading a level run and the level step: the one place where the order of a step lives.
#include "world/gameplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kMarkAnimId = 1027;
constexpr std::uint32_t kMarkSpriteId = 1040;
constexpr std::uint32_t kStaggerAnimId = 7168;
constexpr std::uint32_t kStaggerSpriteId = 7169;
constexpr std::uint32_t kCollectibleAnimId = 5120;
constexpr std::uint32_t kCollectibleSpriteId = 5123;
constexpr std::uint32_t kUpgradeAnimId = 1026;
constexpr std::uint32_t kUpgradeSpriteId = 1038;
constexpr std::uint32_t kPanelCornersId = 1030;

constexpr std::uint32_t kWeakMarkerAction = 10;
constexpr std::uint32_t kPromptMarkerAction = 2;
constexpr std::uint32_t kStaggerMarkerAction = 31;
constexpr std::uint32_t kUpgradeArtAction = 0;

constexpr std::uint32_t kPropAnimId = 2048;
constexpr std::uint32_t kPropSpriteId = 2051;
constexpr std::uint32_t kPropType = 7;
// Enough 40 ms steps to play any action of a set to its end (63 plays of 1023 frames at most
// durations the art uses); a door starts showing the state it rests in.
constexpr int kSettleSteps = 4096;
constexpr std::uint32_t kSpawnType = 26;
constexpr std::uint32_t kScriptTriggerType = 8;
constexpr std::uint32_t kCutsceneType = 6;
constexpr std::uint32_t kRespawnTriggerType = 14;
constexpr std::size_t kRespawnValuesPerRecord = 46;
constexpr std::size_t kRespawnPoints = 15;

constexpr std::uint32_t kZeroClockSeed = 0x9E3779B9u;

// Health and magic start at this maximum; each upgrade of a bar raises it by the step.
constexpr std::int32_t kBarBase = 1024;
constexpr std::int32_t kBarPerUpgrade = 192;

// The step's timings and reaches.
constexpr std::int32_t kTickMs = 40;
constexpr std::int32_t kHitCounterMs = 2000;
constexpr std::int32_t kSwingReach = 32;
constexpr std::int32_t kSwingHeight = 15;
constexpr std::int32_t kMaxStaggerForHits = 500;
constexpr std::int32_t kMagicPerHitFactor = 3;
constexpr std::size_t kPickupsThatHoldRespawns = 10;
constexpr std::int32_t kRespawnKeepAway = 32;
constexpr std::int32_t kRespawnRetryMs = 1500;
constexpr std::int32_t kRespawnMoveMargin = 64;
constexpr std::int32_t kOrbDropRise = 16;

bool is_hit_action(std::uint32_t action) {
    switch (action) {
        case 54: case 55: case 56: case 60: case 67: case 68: case 69:
        case 72: case 73: case 77: case 83: case 84: case 85:
            return true;
        default:
            return false;
    }
}

// States in which a hit costs health but plays no hurt reaction.
bool hurt_reaction_suppressed(std::uint32_t state) {
    return (state >= 21 && state <= 29) || (state >= 33 && state <= 38) || state == 60 || state == 77;
}

std::optional<AnimArt> load_art(Resources& resources, std::uint32_t anim_id, std::uint32_t sprite_id) {
    auto anims = resources.anim_set(anim_id);
    if (!anims) return std::nullopt;
    auto sprites = resources.shared_sprite_set(sprite_id);
    if (!sprites) return std::nullopt;
    return AnimArt{**anims, **sprites};
}

// An overlay whose set lacks the actions it plays is left out rather than read past its end.
std::optional<AnimArt> load_overlay(Resources& resources, std::uint32_t anim_id, std::uint32_t sprite_id,
                                    std::uint32_t actions_needed) {
    auto anims = resources.anim_set(anim_id);
    if (!anims || (*anims)->actions.size() < actions_needed) return std::nullopt;
    return load_art(resources, anim_id, sprite_id);
}

std::int32_t clamp_camera(std::int32_t value, std::int32_t map_size, std::int32_t view) {
    const std::int32_t most = std::max(0, map_size - view);
    return std::clamp(value, 0, most);
}

}  // namespace

std::optional<std::uint32_t> palette_variant(std::uint32_t level_number) {
    switch (level_number) {
        case 3: case 8: case 9: return 2;
        case 5: case 6: return 1;
        default: return std::nullopt;
    }
}

std::optional<std::uint32_t> parse_seed(std::string_view text) {
    std::uint64_t value = 0;
    std::uint32_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t level_seed() {
    if (const char* fixed = std::getenv("STORMREND_SEED")) {
        if (auto seed = parse_seed(fixed)) return *seed;
    }
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) return kZeroClockSeed;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds.count())) ^
           static_cast<std::uint32_t>(nanos.count());
}

std::vector<AnimFrame> art_pieces(const AnimArt& art, std::uint32_t action, std::uint32_t shown) {
    auto parts = frames_for_timeline_frame(art.anims, action, shown, 0);
    if (!parts) return {};
    return std::move(*parts);
}

std::int32_t bar_maximum(std::int32_t upgrades) { return kBarBase + kBarPerUpgrade * upgrades; }

void Gameplay::start_overlay(const std::optional<AnimArt>& art, AnimSlot& slot, std::uint32_t action) {
    if (art) slot.start(art->anims, action);
}

void Gameplay::advance_overlay(const std::optional<AnimArt>& art, AnimSlot& slot) {
    if (art) slot.advance(art->anims, kTickMs);
}

// ---------------------------------------------------------------------------------------------
// Loading

std::expected<Gameplay, LoadError> Gameplay::load(Resources& resources, std::uint32_t level_id, bool arena,
                                                  std::optional<std::uint32_t> seed) {
    const auto fail = [](std::string step, std::string message) {
        return std::unexpected(LoadError{std::move(step), std::move(message)});
    };
    Gameplay run;
    LevelAssets art;
    run.level_id = level_id;
    run.arena = arena;
    run.level_number = level_index(level_id);
    run.variant = palette_variant(run.level_number);
    const auto keyed = [&](std::uint32_t base) -> std::optional<std::uint32_t> {
        if (!run.variant) return std::nullopt;
        return base + *run.variant;
    };

    // 1. The level chunk and its entity list.
    auto bytes = resources.chunk(level_id);
    if (!bytes) return fail("level chunk", bytes.error().debug());
    auto parsed = parse_level_entities(level_id, *bytes);
    if (!parsed) return fail("parse entities", parsed.error().display());
    art.entities = std::move(*parsed);

    // 2. Footprints and the tile flag grid.
    auto footprints = load_footprints(resources, art.entities);
    if (!footprints) return fail("load footprints", footprints.error());
    run.tile_flags = TileFlags::build(art.entities, *footprints);

    // 3. The player's art.
    auto player_chunk = resources.chunk(kPlayerAnimId);
    if (!player_chunk) return fail("player anim set 28672", player_chunk.error().debug());
    art.player_anims = load_anim_set(*player_chunk);
    auto player_sprites = resources.sprite_set(kPlayerSpriteId);
    if (!player_sprites) return fail("player sprite set 28673", player_sprites.error().debug());
    art.player_sprites = std::move(*player_sprites);

    // 4. The spawn: the first record of the first type-26 group.
    const EntityGroup* spawns = art.entities.group(kSpawnType);
    if (!spawns || spawns->positions.empty()) return fail("spawn", "no player spawn (type 26)");
    const auto [spawn_x, spawn_y] = spawns->positions.front();
    const bool facing_right = art.entities.level.facing_right;

    // 5. The player with its camera and zones.
    const auto [camera_x, camera_y] = start_camera(art.entities, spawn_x, spawn_y);
    run.player = Player::spawn(art.player_anims, spawn_x, spawn_y, facing_right, camera_x, camera_y);
    run.player.set_camera_zones(camera_zones(art.entities));
    run.player.set_camera_zones_7(load_camera_zones_7(resources, art.entities));

    // 6. Enemies whose art can be read, in record order.
    for (const Enemy& record : stormrend_oathfall_pc::enemies(art.entities)) {
        auto anims = resources.anim_set(record.anim_id);
        if (!anims) continue;
        // An enemy that would start on an action its set lacks is left out.
        if (record.start_action >= (*anims)->actions.size()) continue;
        std::int32_t height = 0;
        if (auto sprites = resources.shared_sprite_set(record.sprite_id)) {
            height = enemy_bbox_height(**anims, **sprites, record.start_action);
        }
        run.enemies.push_back(EnemyState::create(record, **anims, height));
        art.enemy_anims.push_back(*anims);
    }
    run.home_marks.assign(run.enemies.size(), std::nullopt);

    // 7. Overlays; each one that cannot be read stays absent.
    art.weak_marker = load_overlay(resources, kMarkAnimId, kMarkSpriteId, kWeakMarkerAction + 1);
    art.prompt_marker = load_overlay(resources, kMarkAnimId, kMarkSpriteId, kPromptMarkerAction + 1);
    art.stagger_marker = load_overlay(resources, kStaggerAnimId, kStaggerSpriteId, kStaggerMarkerAction + 1);
    art.collectibles = load_art(resources, kCollectibleAnimId, kCollectibleSpriteId);
    // The upgrade panel plays action 0 (health) or 1 (magic).
    art.upgrade_panel = load_overlay(resources, kUpgradeAnimId, kUpgradeSpriteId, 2);
    start_overlay(art.weak_marker, run.weak_marker, kWeakMarkerAction);
    start_overlay(art.prompt_marker, run.prompt_marker, kPromptMarkerAction);
    start_overlay(art.stagger_marker, run.stagger_marker, kStaggerMarkerAction);
    start_overlay(art.upgrade_panel, run.upgrade_panel, kUpgradeArtAction);
    if (auto corners = resources.shared_sprite_set(kPanelCornersId)) art.panel_corners = **corners;

    // 8. Boxes.
    auto box_chunk = resources.chunk(kBoxAnimId);
    if (!box_chunk) return fail("box anim set 6144", box_chunk.error().debug());
    art.box_anims = load_anim_set(*box_chunk);
    auto box_sprites = resources.sprite_set(kBoxSpriteId, keyed(6150));
    if (!box_sprites) return fail("box sprite set 6146", box_sprites.error().debug());
    art.box_sprites = std::move(*box_sprites);
    auto boxes = load_boxes(resources, art.entities, keyed(6150));
    if (!boxes) return fail("load boxes", boxes.error());
    run.boxes = std::move(*boxes);

    // 9. Switches, doors, levers, rectangular triggers.
    run.switches = load_switches(art.entities);
    auto doors = load_doors(resources, art.entities, keyed(2062));
    if (!doors) return fail("load doors", doors.error());
    run.doors = std::move(doors->doors);
    art.doors = std::move(doors->art);
    // A door's action plays its change of state; a door starts at rest.
    if (art.doors) {
        for (Door& door : run.doors) {
            for (int i = 0; door.has_slot && door.slot.loops != 0 && i < kSettleSteps; ++i) {
                door.slot.advance(art.doors->anims, kTickMs);
            }
        }
    }
    run.levers = load_levers(art.entities);
    run.rect_triggers = load_rect_triggers(art.entities);

    // 10. Script triggers.
    if (const EntityGroup* group = art.entities.group(kScriptTriggerType)) {
        for (std::size_t i = 0; i < group->count(); ++i) {
            const auto [x, y] = group->positions[i];
            run.script.triggers.push_back(ScriptTrigger{group->value(i, 2, 0), group->value(i, 2, 1), x / 16, y / 16});
        }
    }

    // 11. Strings and the intro.
    auto table = resources.strings(kStringTableId);
    std::vector<std::string> strings = table ? std::move(*table) : std::vector<std::string>{};
    const std::uint32_t q = art.entities.level.q;
    if (q > 0) {
        run.intro_index = q;
        if (q < strings.size()) run.intro = strings[q];
    }

    // 12. The scripted sequence's two action tables.
    if (const EntityGroup* group = art.entities.group(kCutsceneType)) {
        for (std::size_t i = 0; i < kCutsceneEntries; ++i) {
            run.cutscene_player[i] = i < group->extra_values.size() ? group->extra_values[i] : 0;
            const std::size_t e = kCutsceneEntries + i;
            run.cutscene_enemy[i] = e < group->extra_values.size() ? group->extra_values[e] : 0;
        }
    }

    // 13. The boss.
    for (std::size_t i = 0; i < run.enemies.size(); ++i) {
        if (run.enemies[i].record.boss) {
            run.boss = i;
            break;
        }
    }

    // 14. Respawn triggers.
    if (const EntityGroup* group = art.entities.group(kRespawnTriggerType)) {
        for (std::size_t k = 0; k < group->count(); ++k) {
            RespawnTrigger trigger;
            trigger.length = group->value(k, kRespawnValuesPerRecord, 0);
            for (std::size_t p = 0; p < kRespawnPoints; ++p) {
                const std::size_t base = 1 + 3 * p;
                trigger.points.push_back(RespawnPoint{
                    static_cast<std::int32_t>(16 * group->value(k, kRespawnValuesPerRecord, base)),
                    static_cast<std::int32_t>(16 * group->value(k, kRespawnValuesPerRecord, base + 1)),
                    group->value(k, kRespawnValuesPerRecord, base + 2) != 0});
            }
            trigger.tile_x = group->positions[k].first / 16;
            trigger.tile_y = group->positions[k].second / 16;
            art.respawn_triggers.push_back(std::move(trigger));
        }
    }

    // Solid objects get drawn where their footprints made the map solid, with the same records
    // and the same rule for which of them count.
    if (const EntityGroup* group = art.entities.group(kPropType)) {
        auto anims = resources.anim_set(kPropAnimId);
        auto sprites = resources.shared_sprite_set(kPropSpriteId);
        if (anims && sprites) {
            art.props = AnimArt{**anims, **sprites};
            for (std::size_t i = 0; i < group->count(); ++i) {
                const std::uint32_t action = 2 * group->value(i, 3, 0);
                if (action >= (*anims)->actions.size() || (*anims)->action_loops(action) == 0) continue;
                SolidProp prop{group->positions[i].first, group->positions[i].second, {}};
                prop.slot.start(**anims, action);
                run.props.push_back(prop);
            }
        }
    }

    // 15. Collectibles.
    run.collectibles = load_collectibles(art.entities);

    // 16. The generator.
    run.rng = seed ? *seed : level_seed();

    // 17. The rest starts at its initial value.
    run.script.set_strings(std::move(strings));
    run.checkpoint_x = spawn_x;
    run.checkpoint_y = spawn_y;
    run.checkpoint_facing_right = facing_right;
    run.assets_ = std::make_shared<const LevelAssets>(std::move(art));
    return run;
}

void Gameplay::set_strings(std::vector<std::string> table) {
    // One shared table for the panels and the script.
    strings_ = std::make_shared<const std::vector<std::string>>(std::move(table));
    intro.reset();
    if (intro_index && *intro_index < strings_->size()) intro = (*strings_)[*intro_index];
    script.set_strings(strings_);
}

const std::vector<std::string>& Gameplay::strings() const {
    static const std::vector<std::string> kNone;
    return strings_ ? *strings_ : kNone;
}

void Gameplay::carry_over(const CarriedProgress& progress) {
    mark_taken_upgrades(collectibles, progress.health_upgrade_taken, progress.magic_upgrade_taken);
    player.weapon_level_0 = progress.weapon_level_0;
    player.weapon_level_1 = progress.weapon_level_1;
    player.combo_length_0 = progress.combo_length_0;
    player.combo_length_1 = progress.combo_length_1;
    player.weapon_level_2 = progress.weapon_level_2;
    player.weapon_level_3 = progress.weapon_level_3;
    health_upgrades = progress.health_upgrades;
    magic_upgrades = progress.magic_upgrades;
    player.health_max = bar_maximum(health_upgrades);
    magic_max = bar_maximum(magic_upgrades);
}

// ---------------------------------------------------------------------------------------------
// The level step

LevelHold Gameplay::hold() const {
    if (intro) return LevelHold::Intro;
    if (cutscene_active) return LevelHold::Sequence;
    if (script.active) return LevelHold::Dialog;
    if (upgrade_kind != kUpgradeNone) return LevelHold::Upgrade;
    return LevelHold::None;
}

void Gameplay::step(const LevelInput& input) {
    switch (input.key) {
        case LevelKey::Select: answer_select(); return;
        case LevelKey::Exit: answer_exit(); return;
        case LevelKey::Cycle: cycle_weapon(); return;
        case LevelKey::Continue: respawn_at_checkpoint(); return;
        case LevelKey::Jump:
            if (takes_moves()) jump();
            break;
        default:
            break;
    }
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
        script.cancel();
    }
}

void Gameplay::advance(const LevelInput& input) {
    const std::int32_t dir = input.dir;
    const bool attack = input.key == LevelKey::Attack;
    ++steps;
    const AnimSet& anims = assets_->player_anims;

    // 1-2. The finisher prompt sees this step's key, which is then used up.
    if (qte) check_qte_key(input.key);

    // 3. Turning on a climbable surface.
    if (dir != 0 && player.state == player_state::kClimbStill && (dir > 0) != player.facing_right) {
        player.facing_right = dir > 0;
        player.set_action(anims, player_state::kClimbTurn);
    }

    // 4. The down key.
    step_down_key(input.down);

    // 5. The attack key, then the channel of weapon mode 2.
    if (attack) {
        if (player.blocking) {
            say([] { return std::string("blocked stance, attack ignored"); });
        } else if (player.state == player_state::kHoldBox) {
            player.set_action(anims, player_state::kIdle);
            player.held_box.reset();
            say([] { return std::string("attack released"); });
        } else {
            attack_press();
        }
    }
    channel_step(attack);

    // 6. The hit counter fades.
    if (hits_timer > 0) {
        const bool last = hits_timer <= kTickMs;
        hits_timer -= kTickMs;
        if (last) hits = 0;
    }

    // 7. Enemies act.
    const std::optional<bool> hit_side = step_enemies();

    // 8. Enemies come back.
    step_enemy_respawn();

    // 9. The hurt reaction, once for everything lost this step.
    const std::int32_t lost = prev_health - player.health;
    if (lost >= 1 && hit_side && player.health > 0 && !player.blocking && !hurt_reaction_suppressed(player.state)) {
        player.hurt_reaction(anims, lost, *hit_side);
    }

    // 10-11. The player's hits, and the channel's stagger.
    step_player_hits();
    channel_effect();

    // 12. Pushing or pulling the held box.
    if (dir != 0 && player.state == player_state::kHoldBox && dir != prev_dir && player.held_box) {
        const std::size_t held = *player.held_box;
        player.push_forward = (dir > 0) == player.facing_right;
        const std::uint32_t action = player.push_forward ? player_state::kPushBox : player_state::kPullBox;
        player.set_action(anims, action);
        if (try_push(boxes, held, tile_flags, player.facing_right, player.state, player.x / 16, (player.y - 1) / 16,
                     assets_->box_anims)) {
            say([&] {
                return std::string("player ") + (player.push_forward ? "push" : "pull") + "s box " +
                       std::to_string(held) + " (action " + std::to_string(action) + ")";
            });
        } else {
            player.set_action(anims, player_state::kHoldBox);
            say([] { return std::string("box push failed, still grabbing"); });
        }
    }

    // 13-14. The player moves.
    prev_dir = dir;
    player.tick(anims, tile_flags, map_width_px(), map_height_px(), dir);

    // 15. A finished grapple move resolves the finisher.
    if (qte && (player.state == player_state::kGrappleTwo || player.state == player_state::kGrappleThree) &&
        player.anim.loops == 0) {
        resolve_grapple();
    }

    // 16. The end of the death action ends the run.
    if (player.death_done && !dead) {
        dead = true;
        say([] { return std::string("YOU ARE DEAD (action 52 finished)"); });
    }

    // 17. Boxes, grabbing, switches.
    for (GameBox& box : boxes) box.advance(assets_->box_anims);
    if (check_grab(boxes, tile_flags, player, anims, dir)) {
        say([&] { return "player grabs box " + std::to_string(player.held_box.value_or(0)); });
    }
    if (check_switch(switches, doors, tile_flags, player.x / 16, player.y / 16,
                     door_anims())) {
        say([] { return std::string("switch triggered, doors toggled"); });
    }

    // 18. Pickups.
    step_pickups();

    // 19. Overlays.
    advance_overlay(assets_->weak_marker, weak_marker);
    for (const EnemyState& enemy : enemies) {
        if (enemy.alive() && !enemy.dying && enemy.stagger > 0) advance_overlay(assets_->stagger_marker, stagger_marker);
    }
    if (script.boss_bar_latched) advance_overlay(assets_->prompt_marker, prompt_marker);
    advance_props();

    // 20. Triggers, checkpoints and collectibles (never in the arena).
    if (!arena) step_triggers();

    // 21.
    prev_health = player.health;
}

void Gameplay::step_down_key(bool down_held) {
    const AnimSet& anims = assets_->player_anims;
    if (down_held) {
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
        switch (player.state) {
            case player_state::kClimbStill:
                player.climb_down(anims, tile_flags);
                break;
            case player_state::kHang:
                player.set_action(anims, player_state::kFall);
                player.fall_speed = 0;
                player.fall_time = 0;
                break;
            default:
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
                continue;
            }
            enemy.on_hold = true;
        } else {
            enemy.on_hold = false;
        }
        const std::int32_t damage = enemy.tick(anims_of(i), tile_flags, player.x, player.y, rng);
        if (damage <= 0) continue;
        if (player.blocking) {
            player.facing_right = !enemy.facing_right;
            player.state = player_state::kBlockedHit;
            player.anim.start(assets_->player_anims, player.weapon == 1 ? 98 : player_state::kBlockedHit);
            say([&] {
                return "enemy " + std::to_string(i) + " hit blocked (player health " + std::to_string(player.health) +
                       "/" + std::to_string(player.health_max) + ")";
            });
        } else {
            player.health = std::max(0, player.health - damage);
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
    const bool held_by_pickups = pickups.size() >= kPickupsThatHoldRespawns;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.dead) continue;
        release_home(i);
        if (!arena && enemy.respawns_left <= 0) continue;
        enemy.respawn_time -= kTickMs;
        if (held_by_pickups || enemy.respawn_time > 0) continue;
        const std::int32_t home_x = enemy.record.x;
        const std::int32_t home_y = enemy.record.y;
        // A player close to the home point keeps the enemy waiting.
        if (std::abs(player.x - home_x) <= kRespawnKeepAway && std::abs(player.y - home_y) <= kRespawnKeepAway) {
            continue;
        }
        const std::int32_t column = home_x / 16;
        const std::int32_t row = home_y / 16 - 1;
        if (home_x < -15 || home_y < 16 || !tile_flags.inside(column, row) ||
            tile_flags.has(column, row, tile_flag::kSolid | tile_flag::kEnemyHome)) {
            enemy.respawn_time = kRespawnRetryMs;
            continue;
        }
        enemy.respawns_left -= 1;
        enemy.respawn_time = enemy.record.respawn_delay;
        enemy.x = home_x;
        enemy.y = home_y;
        enemy.health = enemy.health_max;
        enemy.on_hold = false;
        enemy.set_action(anims_of(i), enemy_appearing_action(enemy.record.kind));
        enemy.stun_ticks = enemy.record.kind == 11 ? 40 : 12;
        enemy.dying = false;
        enemy.dead = false;
        tile_flags.cells[tile_flags.index(column, row)] |= static_cast<std::int16_t>(tile_flag::kEnemyHome);
        home_marks[i] = std::make_pair(column, row);
    }
}

void Gameplay::release_home(std::size_t enemy) {
    // The mark of a home point says an enemy came back and stands there; a dead enemy no longer
    // does. Nothing else takes the mark away, so without this an enemy could return to a home
    // point only once, and the arena's endless returns would stop after the first.
    if (enemy >= home_marks.size() || !home_marks[enemy]) return;
    const auto [column, row] = *home_marks[enemy];
    home_marks[enemy].reset();
    for (std::size_t other = 0; other < home_marks.size(); ++other) {
        if (home_marks[other] && *home_marks[other] == std::make_pair(column, row)) return;
    }
    if (tile_flags.inside(column, row)) {
        tile_flags.cells[tile_flags.index(column, row)] &= static_cast<std::int16_t>(~tile_flag::kEnemyHome);
    }
}

void Gameplay::step_player_hits() {
    if (!is_hit_action(player.state) || player.anim.frame < 2 || player.hit_done) return;
    player.hit_done = true;
    const bool heavy = player.state == player_state::kGroundFinisher || player.state == 77;
    std::vector<std::size_t> killed;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.alive() || enemy.dying || enemy.stagger > kMaxStaggerForHits) continue;
        const std::int32_t ahead = player.facing_right ? enemy.x - player.x : player.x - enemy.x;
        if (ahead < 0 || ahead > kSwingReach || std::abs(enemy.y - player.y) > kSwingHeight) continue;
        const bool was_kneeling = enemy.action == 12;
        const bool dies = enemy.apply_damage(anims_of(i), player.swing_damage, heavy);
        say([&] {
            return "player hits enemy " + std::to_string(i) + " for " + std::to_string(player.swing_damage) +
                   " (health " + std::to_string(enemy.health) + ")" + (dies ? " - DIED" : "");
        });
        if (enemy.record.kind == 13 && was_kneeling && !dies && enemy.action == 13) {
            pickups.spawn(enemy.x, enemy.y - enemy.height / 2, pickup_type::kHealth, enemy.record.orbs, rng);
        }
        hits += 1;
        hits_timer = kHitCounterMs;
        if (dies) kills += 1;
        if (player.weapon == 1) magic = std::max(0, magic - kMagicPerHitFactor * player.swing_damage);
        if (dies) killed.push_back(i);
    }
    for (const std::size_t i : killed) drop_orbs(enemies[i]);
}

void Gameplay::drop_orbs(const EnemyState& enemy) {
    const std::int32_t type = enemy.record.kind == 12 ? pickup_type::kMagic : pickup_type::kOrb;
    pickups.spawn(enemy.x, enemy.y - kOrbDropRise, type, enemy.record.orbs, rng);
}

void Gameplay::step_pickups() {
    std::vector<PickupTarget> targets;
    targets.reserve(enemies.size());
    for (const EnemyState& enemy : enemies) targets.push_back(PickupTarget{enemy.x, enemy.y, enemy.alive()});
    for (const PickupEvent& event : pickups.update(player.x, player.y, targets)) {
        if (!event.hit_enemy) {
            switch (event.type) {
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
        if (!enemy.alive() || enemy.dying) continue;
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
    const std::int32_t column = player.x / 16;
    const std::int32_t row = player.y / 16;

    // 1. Scripts.
    handle_script_event(script.check_trigger(column, row));
    apply_weapon_request();

    // 2. Respawn triggers and the checkpoint.
    if (tile_flags.inside(column, row)) {
        if (tile_flags.has(column, row, tile_flag::kRespawn)) fire_respawn_trigger(column, row);
        if (tile_flags.has(column, row, tile_flag::kCheckpoint)) {
            checkpoint_x = column * 16;
            checkpoint_y = row * 16;
            checkpoint_facing_right = player.facing_right;
        }
    }

    // 3. Rectangular triggers.
    (void)check_rect_trigger(rect_triggers, doors, tile_flags, column, row, door_anims());

    // 4. The first collectible touched is taken.
    if (auto index = touched_collectible(collectibles, player.x, player.y)) {
        Collectible& item = collectibles[*index];
        item.taken = true;
        player.set_action(assets_->player_anims, player_state::kCollect);
        if (item.type == kUpgradeCollectible) {
            const bool health = item.value > 0;
            if (health) {
                health_upgrades += 1;
            } else {
                magic_upgrades += 1;
            }
            upgrade_taken = health ? kUpgradeHealth : kUpgradeMagic;
            start_upgrade(health);
        } else {
            pickups.spawn(item.x, item.y, item.type, item.value, rng);
        }
    }
}

void Gameplay::fire_respawn_trigger(std::int32_t column, std::int32_t row) {
    const RespawnTrigger* fired = nullptr;
    for (const RespawnTrigger& trigger : assets_->respawn_triggers) {
        if (trigger.tile_x == column && row >= trigger.tile_y &&
            static_cast<std::int64_t>(row) <= std::int64_t{trigger.tile_y} + trigger.length) {
            fired = &trigger;
            break;
        }
    }
    if (!fired) return;
    for (EnemyState& enemy : enemies) enemy.respawns_left = enemy.record.respawns;
    const std::int32_t left = player.camera_x - kRespawnMoveMargin;
    const std::int32_t top = player.camera_y - kRespawnMoveMargin;
    const std::int32_t right = player.camera_x + 240 + kRespawnMoveMargin;
    const std::int32_t bottom = player.camera_y + 320 + kRespawnMoveMargin;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyState& enemy = enemies[i];
        if (!enemy.alive() || enemy.dying) continue;
        const std::int32_t which = enemy.record.respawn_point;
        if (which < 0 || static_cast<std::size_t>(which) >= fired->points.size()) continue;
        const RespawnPoint& point = fired->points[static_cast<std::size_t>(which)];
        if (point.x == 0) continue;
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
        const auto tile_row = static_cast<std::int32_t>(r);
        if (!tile_flags.inside(fired->tile_x, tile_row)) continue;
        tile_flags.cells[tile_flags.index(fired->tile_x, tile_row)] &= static_cast<std::int16_t>(~tile_flag::kRespawn);
    }
}

void Gameplay::advance_props() {
    if (const AnimSet* door_set = door_anims()) {
        for (Door& door : doors) {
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
    player.x = checkpoint_x;
    player.y = checkpoint_y;
    player.facing_right = checkpoint_facing_right;
    player.blocking = false;
    player.set_action(assets_->player_anims, player_state::kIdle);
    player.death_done = false;
    dead = false;
    player.health = player.health_max;
    magic = magic_max;
    prev_health = player.health;
    player.camera_x = clamp_camera(checkpoint_x - (checkpoint_facing_right ? 60 : 180), map_width_px(), 240);
    player.camera_y = clamp_camera(checkpoint_y - 266, map_height_px(), 320);
    player.camera_smooth_x = player.camera_x * 256;
    player.camera_smooth_y = player.camera_y * 256;
}

bool Gameplay::cycle_weapon() {
    switch (player.state) {
        case 54: case 55: case 56: case 60: case 76: case 77:
            say([] { return std::string("weapon cycle blocked (attacking)"); });
            return false;
        default:
            break;
    }
    player.weapon = (player.weapon + 1) % 4;
    // The running combo belongs to the weapon that was put away.
    player.combo_count = 0;
    player.swing_damage = 0;
    player.attack_queued = false;
    player.combo_finished = false;
    say([&] { return "weapon cycled to mode " + std::to_string(player.weapon); });
    return true;
}

}  // namespace stormrend_oathfall_pc
