// One running level: loaded from a level chunk and the art it names, driven by
// `Gameplay::step` with one `LevelInput` at a time (the only place where the order of a level step
// lives) and drawn by `Gameplay::draw`. The window, the shell's replays, the "--play" replay, the
// tests and the fuzz target all run this same step; what happens in it is told to an optional
// observer.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actors/boxes.hpp"
#include "actors/enemies.hpp"
#include "actors/player.hpp"
#include "assets/anim.hpp"
#include "assets/font.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "level/tile_flags.hpp"
#include "raster/midp.hpp"
#include "world/collectibles.hpp"
#include "world/doors.hpp"
#include "world/level_input.hpp"
#include "world/pickups.hpp"
#include "world/script.hpp"

namespace stormrend_oathfall_pc {

// Hears what happens in a level step, one line at a time, in the words the "--play" replay
// prints. The window listens to nothing.
class GameplayObserver {
public:
    virtual ~GameplayObserver() = default;
    virtual void event(std::string_view line) = 0;
};

// An animation set and the sprite set it draws from.
struct AnimArt {
    AnimSet anims;
    SpriteSet sprites;
};

// The pieces of `action` at frame `shown` of the art (empty when they cannot be produced).
std::vector<AnimFrame> art_pieces(const AnimArt& art, std::uint32_t action, std::uint32_t shown);
// An overlay's slot starts or advances on its art; without the art it stays as it is.
void start_overlay(const std::optional<AnimArt>& art, AnimSlot& slot, std::uint32_t action);
void advance_overlay(const std::optional<AnimArt>& art, AnimSlot& slot);

// A solid object of the first type-7 group, drawn from its own art (the footprint that makes it
// solid is in the tile flags).
struct SolidProp {
    std::int32_t x = 0;
    std::int32_t y = 0;
    AnimSlot slot;
};

struct RespawnPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool flag = false;
};

struct RespawnTrigger {
    std::vector<RespawnPoint> points;  // 15
    std::uint32_t length = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
};

// A running finisher prompt.
struct Qte {
    std::size_t enemy = 0;
    std::int32_t needed = 0;
    std::int32_t done = 0;  // -1 after a wrong key
    std::int32_t prompt = 0;
};

inline constexpr std::uint8_t kUpgradeNone = 2;
inline constexpr std::uint8_t kUpgradeHealth = 1;
inline constexpr std::uint8_t kUpgradeMagic = 0;
inline constexpr std::size_t kCutsceneEntries = 40;

// The actions the overlays play: the marks over weakened and staggered enemies, the prompt
// marker at rest, and the upgrade panel's two bars.
namespace overlay_action {
inline constexpr std::uint32_t kWeakMarker = 10;
inline constexpr std::uint32_t kPromptMarker = 2;
inline constexpr std::uint32_t kStaggerMarker = 31;
inline constexpr std::uint32_t kUpgradeHealth = 0;
inline constexpr std::uint32_t kUpgradeMagic = 1;
}  // namespace overlay_action

// The palette variant of a level number (none for most levels).
std::optional<std::uint32_t> palette_variant(std::uint32_t level_number);

// The seed of a level's generator: STORMREND_SEED when it holds a 32-bit number (decimal or
// 0x-hex), else the system time's seconds XOR nanoseconds (0x9E3779B9 before 1970).
std::uint32_t level_seed();
// The same rule on a given text (for tests).
std::optional<std::uint32_t> parse_seed(std::string_view text);

// What holds a level still: while anything but None holds it, moves change nothing (a jump is
// not started) and the 40 ms step runs only the thing that holds it.
enum class LevelHold : std::uint8_t {
    None,
    Intro,     // the intro text waits to be dismissed
    Sequence,  // a scripted action sequence plays
    Dialog,    // a script's dialog waits for the select key
    Upgrade,   // the upgrade panel fills a bar
};

// A level's maximum health or magic with `upgrades` upgrades of that bar taken.
std::int32_t bar_maximum(std::int32_t upgrades);

// What a level is handed from the saved progress when it starts.
struct CarriedProgress {
    std::int32_t weapon_level_0 = 0;
    std::int32_t weapon_level_1 = 0;
    std::int32_t combo_length_0 = 3;
    std::int32_t combo_length_1 = 2;
    std::int32_t weapon_level_2 = 0;
    std::int32_t weapon_level_3 = 0;
    std::int32_t health_upgrades = 0;
    std::int32_t magic_upgrades = 0;
    // This level's upgrades taken in an earlier run.
    bool health_upgrade_taken = false;
    bool magic_upgrade_taken = false;

    bool operator==(const CarriedProgress&) const = default;
};

// Everything a level was loaded with that play never changes: the map and its entity records,
// the respawn triggers, and the art the level steps and draws with. Every copy of a running
// level shares one.
struct LevelAssets {
    LevelEntities entities;
    std::vector<RespawnTrigger> respawn_triggers;
    AnimSet player_anims;
    SpriteSet player_sprites;
    AnimSet box_anims;
    SpriteSet box_sprites;
    // Each enemy's animation set, by enemy index.
    std::vector<std::shared_ptr<const AnimSet>> enemy_anims;
    // Each of these is absent when its art cannot be read; what it draws is then left out.
    std::optional<DoorArt> doors;
    std::optional<AnimArt> props;
    std::optional<AnimArt> collectibles;
    std::optional<AnimArt> weak_marker;
    std::optional<AnimArt> prompt_marker;
    std::optional<AnimArt> stagger_marker;
    std::optional<AnimArt> upgrade_panel;
    std::optional<SpriteSet> panel_corners;
};

// The state of a running level: everything a step can change, and the few values fixed at
// load that the rules read. The HUD, the traces, the replay's dump and the shell's save read it
// through Gameplay::view(); only the level's own operations change it.
struct LevelState {
    // World and actors.
    Player player;
    ScriptEngine script;
    TileFlags tile_flags;
    std::vector<EnemyState> enemies;
    Pickups pickups;
    std::vector<Collectible> collectibles;
    std::vector<GameBox> boxes;
    std::vector<Switch> switches;
    std::vector<Door> doors;
    std::vector<Lever> levers;
    std::vector<RectTrigger> rect_triggers;
    std::vector<SolidProp> props;
    std::uint32_t level_id = 0;
    std::uint32_t level_number = 0;
    std::optional<std::uint32_t> variant;
    std::optional<std::size_t> boss;
    std::array<std::uint32_t, kCutsceneEntries> cutscene_player{};
    std::array<std::uint32_t, kCutsceneEntries> cutscene_enemy{};

    // The overlays' running slots (each plays only when its art is there).
    AnimSlot weak_marker;
    AnimSlot prompt_marker;
    AnimSlot stagger_marker;
    AnimSlot upgrade_panel;

    // State of the run.
    std::optional<std::uint32_t> intro_index;
    std::optional<std::string> intro;
    bool complete = false;
    std::uint32_t next_level = 0;
    bool dead = false;
    bool arena = false;
    bool down_was_held = false;
    std::int32_t prev_dir = 0;
    std::int32_t magic = 0;
    std::int32_t magic_max = 1024;
    std::int32_t prev_health = 1024;
    std::int32_t hits = 0;
    std::int32_t hits_timer = 0;
    std::int32_t kills = 0;
    std::int32_t orb_count = 0;
    std::int32_t health_upgrades = 0;
    std::int32_t magic_upgrades = 0;
    std::uint8_t upgrade_kind = kUpgradeNone;
    std::int32_t upgrade_timer = 0;
    std::int32_t upgrade_target = 0;
    // The kind of the last upgrade taken (kUpgradeNone before any); the shell saves it.
    std::uint8_t upgrade_taken = kUpgradeNone;
    std::optional<Qte> qte;
    bool cutscene_active = false;
    std::uint32_t cutscene_player_step = 0;
    std::uint32_t cutscene_enemy_step = 0;
    std::int32_t checkpoint_x = 0;
    std::int32_t checkpoint_y = 0;
    bool checkpoint_facing_right = false;
    std::uint32_t rng = 0;
    std::uint64_t steps = 0;  // level steps run (nothing held the level)
    // The home tile each enemy marked when it came back (cleared again when it dies).
    std::vector<std::optional<std::pair<std::int32_t, std::int32_t>>> home_marks;
};

struct GameplayTestAccess;

// A running level. Copies are cheap (the assets and the string table are shared) and complete:
// a copy stepped with the same inputs goes the same way as the original.
class Gameplay : private LevelState {
public:
    // Loads level `level_id`; its generator starts from `seed`, or from level_seed() without one.
    // A failure's step names the loading step that failed, as the diagnostic modes name it.
    [[nodiscard]] static Result<Gameplay> load(Resources& resources, std::uint32_t level_id, bool arena,
                                               std::optional<std::uint32_t> seed = std::nullopt);

    // The game's string table: the script reads its lines and the panels their texts from it,
    // and the intro is taken from it again.
    void set_strings(std::vector<std::string> table);
    // Hands the level the saved progress (once, as it starts).
    void carry_over(const CarriedProgress& progress);
    // Told what happens in each step from now on (not owned; nothing: nobody listens).
    void set_observer(GameplayObserver* observer) { observer_ = observer; }

    // One step: the input's key is served, and unless it is one that takes no time (select,
    // exit, cycle, continue) the level then advances by 40 ms.
    void step(const LevelInput& input);

    const LevelState& view() const { return *this; }
    const LevelAssets& assets() const { return *assets_; }
    // The table the upgrade panel reads (empty until set_strings).
    const std::vector<std::string>& strings() const;
    // What holds the level still, if anything.
    LevelHold hold() const;
    // Moves reach the player: nothing holds the level.
    bool takes_moves() const { return hold() == LevelHold::None; }
    // An intro or a dialog is on screen: the select and exit keys answer it.
    bool shows_message() const { return intro.has_value() || script.active; }
    // The animation set of enemy `index`.
    const AnimSet& anims_of(std::size_t index) const { return *assets_->enemy_anims[index]; }

    void draw(Framebuffer& fb, Resources& resources, const Font& font) const;
    // How many enemies the last draw showed and skipped (the replay's end-of-run dump reads it).
    const EnemyDrawCount& last_enemy_draw() const { return last_enemy_draw_; }

private:
    friend struct GameplayTestAccess;
    Gameplay() = default;

    // The 40 ms step that runs when nothing holds the level, and its parts in the order it runs
    // them.
    void advance(const LevelInput& input);
    void turn_on_climbable(std::int32_t dir);
    void step_down_key(bool down_held);
    void step_attack_key(bool attack);
    void fade_hit_counter();
    // The side of the last enemy that hurt the player this step, if one did.
    std::optional<bool> step_enemies();
    void step_enemy_respawn();
    void hurt_player(std::optional<bool> hit_side);
    void step_player_hits();
    void push_held_box(std::int32_t dir);
    void resolve_finished_grapple();
    void check_death();
    void step_boxes(std::int32_t dir);
    void step_pickups();
    void advance_overlays();
    // Doors and solid objects play their animations.
    void advance_props();
    void step_triggers();
    void take_touched_collectible();
    // Keys that take no time.
    void answer_select();
    void answer_exit();
    void jump();
    void respawn_at_checkpoint();

    // The layers of a frame, drawn in this order.
    struct Canvas;
    bool draw_map(Framebuffer& fb, Resources& resources) const;
    void draw_decorations(const Canvas& c) const;
    void draw_props_and_doors(const Canvas& c) const;
    void draw_boxes_and_enemies(const Canvas& c) const;
    void draw_player(const Canvas& c) const;
    void draw_boss_bar(const Canvas& c) const;
    void draw_finisher_prompt(const Canvas& c) const;
    void draw_upgrade_panel(const Graphics& g, Framebuffer& fb, const Font& font) const;

    // Scripts.
    void handle_script_event(const ScriptEvent& event);
    void script_advance();
    void dismiss_intro();
    void apply_weapon_request();
    void end_sequence();
    void cutscene_step();

    // Weapon modes, magic, the finisher and upgrades.
    void attack_press();
    // A swing of the blades (modes 0 and 1, and the fall-backs of the magic modes).
    void blade_attack();
    void channel_step(bool attack);
    void channel_effect();
    void try_fire_mode3();
    std::optional<std::size_t> grapple_target() const;
    void start_grapple(std::size_t index);
    void check_qte_key(LevelKey key);
    void resolve_grapple();
    void kill_grabbed(std::size_t index);
    void start_upgrade(bool is_health);
    void upgrade_step();
    // The weapon mode the select key leads to, refused while a swing is running.
    bool cycle_weapon();

    void fire_respawn_trigger(std::int32_t column, std::int32_t row);
    void release_home(std::size_t enemy);
    // The enemy stands in front of the player and close: where a swing or the channel reaches.
    bool in_reach(const EnemyState& enemy) const;

    // Drops orbs for a killed enemy at (x, y - 16): magic orbs for class 12, plain orbs otherwise.
    void drop_orbs(const EnemyState& enemy);
    std::int32_t map_width_px() const { return static_cast<std::int32_t>(assets_->entities.level.pixel_width()); }
    std::int32_t map_height_px() const { return static_cast<std::int32_t>(assets_->entities.level.pixel_height()); }
    // The doors' animation set, for the mechanisms that restart a door's slot (null: no art).
    const AnimSet* door_anims() const { return assets_->doors ? &assets_->doors->anims : nullptr; }

    // Reports a line to the observer; the text is only built when somebody listens.
    template <typename Make>
    void say(Make&& make) const {
        if (observer_) observer_->event(make());
    }

    std::shared_ptr<const LevelAssets> assets_;
    std::shared_ptr<const std::vector<std::string>> strings_;
    GameplayObserver* observer_ = nullptr;
    mutable EnemyDrawCount last_enemy_draw_;
};

}  // namespace stormrend_oathfall_pc
