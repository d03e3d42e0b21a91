// Loading a level run: the map and its entity records, the player, the enemies, the overlays,
// boxes, doors and the other mechanisms, the script, the intro, the scripted sequence and the
// respawn triggers, in the order a load reads them. Anything that fails the load names its step.
#include <chrono>
#include <cstdlib>
#include <utility>

#include "assets/resource_ids.hpp"
#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

namespace {

// The upgrade panel's art has an action for each bar.
constexpr std::uint32_t kUpgradePanelActions = overlay_action::kUpgradeMagic + 1;

// Entity types a load reads for itself.
constexpr std::uint32_t kCutsceneType = 6;
constexpr std::uint32_t kPropType = 7;
constexpr std::uint32_t kScriptTriggerType = 8;
constexpr std::uint32_t kRespawnTriggerType = 14;
constexpr std::uint32_t kSpawnType = 26;
constexpr std::size_t kRespawnValuesPerRecord = 46;
constexpr std::size_t kRespawnPoints = 15;

// Enough 40 ms steps to play any action of a set to its end (63 plays of 1023 frames at most
// durations the art uses); a door starts showing the state it rests in.
constexpr int kSettleSteps = 4096;

constexpr std::uint32_t kZeroClockSeed = 0x9E3779B9u;

// Health and magic start at this maximum; each upgrade of a bar raises it by the step.
constexpr std::int32_t kBarBase = 1024;
constexpr std::int32_t kBarPerUpgrade = 192;

using Step = Result<void>;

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

// Reads one level into a run's state and its assets, a part at a time.
class LevelReader {
public:
    LevelReader(Resources& resources, LevelState& run, LevelAssets& art) : resources_(resources), run_(run), art_(art) {}

    // The map and its entity records, and the tile flag grid their footprints make.
    Step read_map(std::uint32_t level_id) {
        auto bytes = resources_.chunk(level_id);
        if (!bytes) return fail_at("level chunk", bytes.error().debug());
        auto parsed = parse_level_entities(level_id, *bytes);
        if (!parsed) return fail_at("parse entities", parsed.error().display());
        art_.entities = std::move(*parsed);
        auto footprints = load_footprints(resources_, art_.entities);
        if (!footprints) return fail_at("load footprints", footprints.error().display());
        run_.tile_flags = TileFlags::build(art_.entities, *footprints);
        return {};
    }

    Step read_player_art() {
        auto chunk = resources_.chunk(ids::kPlayerAnim);
        if (!chunk) return fail_at("player anim set 28672", chunk.error().debug());
        art_.player_anims = load_anim_set(*chunk);
        auto sprites = resources_.sprite_set(ids::kPlayerDef);
        if (!sprites) return fail_at("player sprite set 28673", sprites.error().debug());
        art_.player_sprites = std::move(*sprites);
        return {};
    }

    // The player at the first record of the first type-26 group, with its camera and zones; the
    // checkpoint starts there too.
    Step place_player() {
        const EntityGroup* spawns = art_.entities.group(kSpawnType);
        if (!spawns || spawns->positions.empty()) return fail_at("spawn", "no player spawn (type 26)");
        const auto [x, y] = spawns->positions.front();
        const bool facing_right = art_.entities.level.facing_right;
        const auto [camera_x, camera_y] = start_camera(art_.entities, x, y);
        run_.player = Player::spawn(art_.player_anims, x, y, facing_right, camera_x, camera_y);
        run_.player.set_camera_zones(camera_zones(art_.entities));
        run_.player.set_camera_zones_7(load_camera_zones_7(resources_, art_.entities));
        run_.checkpoint_x = x;
        run_.checkpoint_y = y;
        run_.checkpoint_facing_right = facing_right;
        return {};
    }

    // The enemies whose art can be read, in record order; the first with the boss flag is the boss.
    void read_enemies() {
        for (const Enemy& record : enemies(art_.entities)) {
            auto anims = resources_.anim_set(record.anim_id);
            if (!anims) continue;
            // An enemy that would start on an action its set lacks is left out.
            if (record.start_action >= (*anims)->actions.size()) continue;
            std::int32_t height = 0;
            if (auto sprites = resources_.shared_sprite_set(record.sprite_id)) {
                height = enemy_bbox_height(**anims, **sprites, record.start_action);
            }
            run_.enemies.push_back(EnemyState::create(record, **anims, height));
            art_.enemy_anims.push_back(*anims);
        }
        run_.home_marks.assign(run_.enemies.size(), std::nullopt);
        for (std::size_t i = 0; i < run_.enemies.size(); ++i) {
            if (run_.enemies[i].record.boss) {
                run_.boss = i;
                break;
            }
        }
    }

    // Each overlay that cannot be read stays absent.
    void read_overlays() {
        art_.weak_marker = load_overlay(resources_, ids::kMarkAnim, ids::kMarks, overlay_action::kWeakMarker + 1);
        art_.prompt_marker = load_overlay(resources_, ids::kMarkAnim, ids::kMarks, overlay_action::kPromptMarker + 1);
        art_.stagger_marker = load_overlay(resources_, ids::kStaggerAnim, ids::kStaggerDef, overlay_action::kStaggerMarker + 1);
        art_.collectibles = load_art(resources_, ids::kCollectibleAnim, ids::kCollectibleDef);
        art_.upgrade_panel = load_overlay(resources_, ids::kUpgradeAnim, ids::kUpgradeArt, kUpgradePanelActions);
        start_overlay(art_.weak_marker, run_.weak_marker, overlay_action::kWeakMarker);
        start_overlay(art_.prompt_marker, run_.prompt_marker, overlay_action::kPromptMarker);
        start_overlay(art_.stagger_marker, run_.stagger_marker, overlay_action::kStaggerMarker);
        start_overlay(art_.upgrade_panel, run_.upgrade_panel, overlay_action::kUpgradeHealth);
        if (auto corners = resources_.shared_sprite_set(ids::kCorners)) art_.panel_corners = **corners;
    }

    Step read_boxes() {
        auto chunk = resources_.chunk(ids::kBoxAnim);
        if (!chunk) return fail_at("box anim set 6144", chunk.error().debug());
        art_.box_anims = load_anim_set(*chunk);
        auto sprites = resources_.sprite_set(ids::kBoxDef, keyed(ids::kBoxKeyBase));
        if (!sprites) return fail_at("box sprite set 6146", sprites.error().debug());
        art_.box_sprites = std::move(*sprites);
        auto boxes = load_boxes(resources_, art_.entities, keyed(ids::kBoxKeyBase));
        if (!boxes) return fail_at("load boxes", boxes.error().display());
        run_.boxes = std::move(*boxes);
        return {};
    }

    // Switches, doors (each resting in its state), levers and rectangular triggers.
    Step read_mechanisms() {
        run_.switches = load_switches(art_.entities);
        auto doors = load_doors(resources_, art_.entities, keyed(ids::kDoorKeyBase));
        if (!doors) return fail_at("load doors", doors.error().display());
        run_.doors = std::move(doors->doors);
        art_.doors = std::move(doors->art);
        // A door's action plays its change of state; a door starts at rest.
        if (art_.doors) {
            for (Door& door : run_.doors) {
                for (int i = 0; door.has_slot && door.slot.loops != 0 && i < kSettleSteps; ++i) {
                    door.slot.advance(art_.doors->anims, kTickMs);
                }
            }
        }
        run_.levers = load_levers(art_.entities);
        run_.rect_triggers = load_rect_triggers(art_.entities);
        return {};
    }

    void read_script_triggers() {
        const EntityGroup* group = art_.entities.group(kScriptTriggerType);
        if (!group) return;
        for (std::size_t i = 0; i < group->count(); ++i) {
            const auto [x, y] = group->positions[i];
            run_.script.triggers.push_back(ScriptTrigger{group->value(i, 2, 0), group->value(i, 2, 1), tile_of(x), tile_of(y)});
        }
    }

    // The level's own string table (empty when it cannot be read), and the intro from it.
    std::vector<std::string> read_strings_and_intro() {
        auto table = resources_.strings(ids::kFirstLanguageTable);
        std::vector<std::string> strings = table ? std::move(*table) : std::vector<std::string>{};
        const std::uint32_t q = art_.entities.level.q;
        if (q > 0) {
            run_.intro_index = q;
            if (q < strings.size()) run_.intro = strings[q];
        }
        return strings;
    }

    // The scripted sequence's two action tables; missing values are 0.
    void read_sequence_tables() {
        const EntityGroup* group = art_.entities.group(kCutsceneType);
        if (!group) return;
        const auto value = [&](std::size_t i) { return i < group->extra_values.size() ? group->extra_values[i] : 0; };
        for (std::size_t i = 0; i < kCutsceneEntries; ++i) {
            run_.cutscene_player[i] = value(i);
            run_.cutscene_enemy[i] = value(kCutsceneEntries + i);
        }
    }

    void read_respawn_triggers() {
        const EntityGroup* group = art_.entities.group(kRespawnTriggerType);
        if (!group) return;
        for (std::size_t k = 0; k < group->count(); ++k) {
            const auto value = [&](std::size_t i) { return group->value(k, kRespawnValuesPerRecord, i); };
            RespawnTrigger trigger;
            trigger.length = value(0);
            for (std::size_t p = 0; p < kRespawnPoints; ++p) {
                const std::size_t base = 1 + 3 * p;
                trigger.points.push_back(RespawnPoint{static_cast<std::int32_t>(kTileSize * value(base)),
                                                      static_cast<std::int32_t>(kTileSize * value(base + 1)),
                                                      value(base + 2) != 0});
            }
            trigger.tile_x = tile_of(group->positions[k].first);
            trigger.tile_y = tile_of(group->positions[k].second);
            art_.respawn_triggers.push_back(std::move(trigger));
        }
    }

    // Solid objects get drawn where their footprints made the map solid, with the same records
    // and the same rule for which of them count.
    void read_props() {
        const EntityGroup* group = art_.entities.group(kPropType);
        if (!group) return;
        auto anims = resources_.anim_set(ids::kPropAnim);
        auto sprites = resources_.shared_sprite_set(ids::kPropDef);
        if (!anims || !sprites) return;
        art_.props = AnimArt{**anims, **sprites};
        for (std::size_t i = 0; i < group->count(); ++i) {
            const std::uint32_t action = 2 * group->value(i, 3, 0);
            if (action >= (*anims)->actions.size() || (*anims)->action_loops(action) == 0) continue;
            SolidProp prop{group->positions[i].first, group->positions[i].second, {}};
            prop.slot.start(**anims, action);
            run_.props.push_back(prop);
        }
    }

private:
    // The palette key at `base` plus the level's variant; none without a variant.
    std::optional<std::uint32_t> keyed(std::uint32_t base) const {
        if (!run_.variant) return std::nullopt;
        return base + *run_.variant;
    }

    Resources& resources_;
    LevelState& run_;
    LevelAssets& art_;
};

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

std::int32_t bar_maximum(std::int32_t upgrades) { return kBarBase + kBarPerUpgrade * upgrades; }

Result<Gameplay> Gameplay::load(Resources& resources, std::uint32_t level_id, bool arena,
                                                  std::optional<std::uint32_t> seed) {
    Gameplay run;
    LevelState& state = run;
    LevelAssets art;
    state.level_id = level_id;
    state.arena = arena;
    state.level_number = level_index(level_id);
    state.variant = palette_variant(state.level_number);

    LevelReader reader(resources, state, art);
    if (auto read = reader.read_map(level_id); !read) return pass_up(read);
    if (auto read = reader.read_player_art(); !read) return pass_up(read);
    if (auto read = reader.place_player(); !read) return pass_up(read);
    reader.read_enemies();
    reader.read_overlays();
    if (auto read = reader.read_boxes(); !read) return pass_up(read);
    if (auto read = reader.read_mechanisms(); !read) return pass_up(read);
    reader.read_script_triggers();
    std::vector<std::string> strings = reader.read_strings_and_intro();
    reader.read_sequence_tables();
    reader.read_respawn_triggers();
    reader.read_props();
    state.collectibles = load_collectibles(art.entities);
    state.rng = seed ? *seed : level_seed();
    state.script.set_strings(std::move(strings));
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

}  // namespace stormrend_oathfall_pc
