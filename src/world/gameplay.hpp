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

inline constexpr std::uint32_t kPlayerAnimId = 28672;
inline constexpr std::uint32_t kPlayerSpriteId = 28673;
inline constexpr std::uint32_t kTilesetId = 2058;
inline constexpr std::uint32_t kStringTableId = 10240;

// Hears what happens in a level step, one line at a time, in the words the "--play" replay
// prints. The window listens to nothing.
class GameplayObserver {
public:
    virtual ~GameplayObserver() = default;
    virtual void event(std::string_view line) = 0;
};

// An animation set, its sprite set and one running slot.
struct BarState {
    AnimSet anims;
    SpriteSet sprites;
    AnimSlot slot;

    void start(std::uint32_t action) { slot.start(anims, action); }
    void advance() { slot.advance(anims, 40); }
    // The pieces of `action` at the slot's shown frame (empty when they cannot be produced).
    std::vector<AnimFrame> pieces(std::uint32_t action) const;
    std::vector<AnimFrame> pieces() const { return pieces(slot.action); }
};

struct CollectibleArt {
    AnimSet anims;
    SpriteSet sprites;
};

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

// The palette variant of a level number (none for most levels).
std::optional<std::uint32_t> palette_variant(std::uint32_t level_number);

// The seed of a level's generator: STORMREND_SEED when it holds a 32-bit number (decimal or
// 0x-hex), else the system time's seconds XOR nanoseconds (0x9E3779B9 before 1970).
std::uint32_t level_seed();
// The same rule on a given text (for tests).
std::optional<std::uint32_t> parse_seed(std::string_view text);

// Why a level could not be loaded: the loading step that failed (as the diagnostic modes name
// it) and the error text.
struct LoadError {
    std::string step;
    std::string message;
};

// What holds a level still: while anything but None holds it, moves change nothing (a jump is
// not started) and the 40 ms step runs only the thing that holds it.
enum class LevelHold : std::uint8_t {
    None,
    Intro,     // the intro text waits to be dismissed
    Sequence,  // a scripted action sequence plays
    Dialog,    // a script's dialog waits for the select key
    Upgrade,   // the upgrade panel fills a bar
};

struct Gameplay {
    // World and actors.
    Player player;
    ScriptEngine script;
    LevelEntities entities;
    TileFlags tile_flags;
    AnimSet player_anims;
    SpriteSet player_sprites;
    std::vector<EnemyState> enemies;
    // Each enemy's animation set, by enemy index (read once at load).
    std::vector<std::shared_ptr<const AnimSet>> enemy_anims;
    Pickups pickups;
    std::vector<Collectible> collectibles;
    std::vector<GameBox> boxes;
    AnimSet box_anims;
    SpriteSet box_sprites;
    std::vector<Switch> switches;
    std::vector<Door> doors;
    std::optional<DoorArt> door_art;
    std::vector<Lever> levers;
    std::vector<RectTrigger> rect_triggers;
    std::vector<RespawnTrigger> respawn_triggers;
    std::vector<SolidProp> props;
    std::optional<CollectibleArt> prop_art;
    std::vector<std::string> strings;
    std::uint32_t level_id = 0;
    std::uint32_t level_number = 0;
    std::optional<std::uint32_t> variant;
    std::optional<std::size_t> boss;
    std::array<std::uint32_t, kCutsceneEntries> cutscene_player{};
    std::array<std::uint32_t, kCutsceneEntries> cutscene_enemy{};

    // Overlay art.
    std::optional<BarState> weak_marker;
    std::optional<BarState> prompt_marker;
    std::optional<BarState> stagger_marker;
    std::optional<CollectibleArt> collectible_art;
    std::optional<BarState> upgrade_art;
    std::optional<SpriteSet> panel_corners;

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
    std::uint8_t upgrade_taken = kUpgradeNone;
    std::optional<Qte> qte;
    bool cutscene_active = false;
    std::uint32_t cutscene_player_step = 0;
    std::uint32_t cutscene_enemy_step = 0;
    std::int32_t checkpoint_x = 0;
    std::int32_t checkpoint_y = 0;
    bool checkpoint_facing_right = false;
    std::uint32_t rng = 0;
    std::uint64_t steps = 0;  // level steps run (the gate let through)
    // The home tile each enemy marked when it came back (cleared again when it dies).
    std::vector<std::optional<std::pair<std::int32_t, std::int32_t>>> home_marks;

    // Not owned; told what happens. Absent in the window.
    GameplayObserver* observer = nullptr;

    static std::expected<Gameplay, LoadError> load(Resources& resources, std::uint32_t level_id, bool arena);
    void set_strings(std::vector<std::string> table);

    // One step: the input's key is served, and unless it is one that takes no time (select,
    // exit, cycle, continue) the level then advances by 40 ms.
    void step(const LevelInput& input);
    // What holds the level still, if anything.
    LevelHold hold() const;
    // Moves reach the player: nothing holds the level.
    bool takes_moves() const { return hold() == LevelHold::None; }
    // An intro or a dialog is on screen: the select and exit keys answer it.
    bool shows_message() const { return intro.has_value() || script.active; }
    void draw(Framebuffer& fb, Resources& resources, const Font& font) const;
    void draw_upgrade_panel(const Graphics& g, Framebuffer& fb, const Font& font) const;
    // How many enemies the last draw showed and skipped (the replay's end-of-run dump reads it).
    mutable EnemyDrawCount last_enemy_draw;

    // The 40 ms step that runs when nothing holds the level.
    void advance(const LevelInput& input);
    // Keys that take no time.
    void answer_select();
    void answer_exit();
    void jump();
    void respawn_at_checkpoint();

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

    // Parts of the level step, in the order the step runs them.
    void step_down_key(bool down_held);
    // The side of the last enemy that hurt the player this step, if one did.
    std::optional<bool> step_enemies();
    void step_enemy_respawn();
    void step_player_hits();
    void step_pickups();
    void step_triggers();
    void fire_respawn_trigger(std::int32_t column, std::int32_t row);
    void release_home(std::size_t enemy);
    // Doors and solid objects play their animations.
    void advance_props();

    // Drops orbs for a killed enemy at (x, y - 16): magic orbs for class 12, plain orbs otherwise.
    void drop_orbs(const EnemyState& enemy);
    bool map_contains_tile(std::int32_t column, std::int32_t row) const { return tile_flags.inside(column, row); }
    std::int32_t map_width_px() const { return static_cast<std::int32_t>(entities.level.pixel_width()); }
    std::int32_t map_height_px() const { return static_cast<std::int32_t>(entities.level.pixel_height()); }
    // The animation set of enemy `index`.
    const AnimSet& anims_of(std::size_t index) const { return *enemy_anims[index]; }

    // Reports a line to the observer; the text is only built when somebody listens.
    template <typename Make>
    void say(Make&& make) const {
        if (observer) observer->event(make());
    }
};

}  // namespace stormrend_oathfall_pc
