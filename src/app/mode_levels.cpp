// "--levels": every level the game starts, and the arena, loaded as a run and drawn at its first
// frame. "--scene": one level's map with its decorations, enemies and player at their start poses.
#include <iostream>
#include <string>

#include "app/modes.hpp"
#include "assets/files.hpp"
#include "assets/font.hpp"
#include "assets/png.hpp"
#include "assets/resource_ids.hpp"
#include "assets/resources.hpp"
#include "level/entities.hpp"
#include "shell/game.hpp"
#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Records of this type carry two payload values each, an action and then a layer.
constexpr std::uint32_t kDecorationType = 23;
// The first position of this group is where the player stands.
constexpr std::uint32_t kSpawnType = 26;

std::string point(std::int32_t x, std::int32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Adds the variant to the base: base 100 with variant 2 prints "102". A level without a variant
// prints "none" rather than the bare base.
std::string key_text(std::optional<std::uint32_t> variant, std::uint32_t base) {
    return variant ? std::to_string(base + *variant) : std::string("none");
}

// Takes both dimensions from the frame itself, so game-sized and HD frames go through the same
// path.
void write_frame(const std::string& path, const Framebuffer& frame, std::string_view step) {
    auto written = write_file(path, encode_png_rgba(frame.width, frame.height, argb_to_rgba(frame.pixels)));
    if (!written) fatal_step(step, path + ": " + written.error().display());
}

}  // namespace

// A level that fails to load is reported and skipped, so one bad level does not hide the results
// of the rest. A font or a PNG that fails ends the whole run.
int run_levels(const CommandLine& cl) {
    const std::string prefix = cl.text_or(3, "../level-all");
    Resources resources(cl.dir());
    auto font_set = resources.sprite_set(ids::kBodyFont);
    if (!font_set) fatal_step("font 1031", font_set.error().display());
    // The sprite set is moved into the font, so font_set must not be used after this.
    const Font font = Font::from_sprite_set(std::move(*font_set));

    // The vector has the same name as the ids namespace. A name in front of :: is looked up among
    // namespaces and types only, so ids::kArena still means the constant here and below.
    std::vector<std::uint32_t> ids(ids::kLevelIds.begin(), ids::kLevelIds.end());
    ids.push_back(ids::kArena);
    for (const std::uint32_t id : ids) {
        // The last argument is true for the arena alone, which is loaded differently from the
        // ordinary levels.
        auto loaded = Gameplay::load(resources, id, id == ids::kArena);
        if (!loaded) {
            std::cout << "level " << id << ": FAILED: " << loaded.error().message << "\n";
            continue;
        }
        // A new frame for each level, so nothing drawn for one level remains in the next picture.
        Framebuffer frame = Framebuffer::game();
        // No tick has run at this point, so the picture and the values printed below show the
        // starting state.
        loaded->draw(frame, resources, font);
        const LevelState& run = loaded->view();
        const std::string path = prefix + "-" + std::to_string(id) + ".png";
        write_frame(path, frame, "write level frame");
        // Counts enemies that are already dead at the start of the level; they are also included
        // in the total.
        std::size_t dead = 0;
        for (const auto& e : run.enemies) dead += e.dead ? 1 : 0;
        const LevelEntities& entities = loaded->assets().entities;
        const Level& level = entities.level;
        std::cout << "level " << id << ": " << level.width << "x" << level.height
                  << " tiles, spawn=" << point(run.checkpoint_x, run.checkpoint_y)
                  << " cam=" << point(run.player.camera_x, run.player.camera_y)
                  << " groups=" << entities.groups.size() << " enemies=" << run.enemies.size() << " (dead " << dead
                  << ") level_index=" << run.level_number << " tileset_key=" << key_text(run.variant, ids::kTilesetKeyBase)
                  << " sprite_key=" << key_text(run.variant, ids::kDecorKeyBase) << " wrote " << path << "\n";
    }
    return kExitOk;
}

// Arguments from position 3: level, camera x, camera y, output prefix. Unlike run_levels it starts
// no Gameplay: it loads each part itself and draws them one over the other. Any part that fails to
// load ends the run.
int run_scene(const CommandLine& cl) {
    const std::uint32_t id = cl.unsigned_or(3, ids::kLevelIds[0]);
    const std::int32_t camera_x = cl.signed_or(4, 0);
    const std::int32_t camera_y = cl.signed_or(5, 0);
    const std::string prefix = cl.text_or(6, "../scene-frame");
    Resources resources(cl.dir());
    // Has to come before the first image is loaded, so that all of them are fetched in the same
    // mode.
    if (cl.hd) resources.enable_hd();

    auto bytes = resources.chunk(id);
    if (!bytes) fatal_step("level chunk", bytes.error().display());
    auto parsed = parse_level_entities(id, *bytes);
    if (!parsed) fatal_step("parse entities", parsed.error().display());
    const LevelEntities& entities = *parsed;
    // Only success or failure is looked at; the value itself goes out of scope with this if.
    if (auto footprints = load_footprints(resources, entities); !footprints) {
        fatal_step("load footprints", footprints.error().display());
    }
    const std::optional<std::uint32_t> variant = palette_variant(level_index(id));
    // Turns a key base into this level's key, or into no key at all when the level has no variant.
    // Decorations and tileset use different bases but the same variant.
    const auto keyed = [&](std::uint32_t base) -> std::optional<std::uint32_t> {
        return variant ? std::optional<std::uint32_t>(base + *variant) : std::nullopt;
    };
    auto decoration_anims = resources.anim_set(ids::kDecorAnim);
    if (!decoration_anims) fatal_step("anim set 3073", decoration_anims.error().display());
    auto decoration_sprites = resources.shared_sprite_set(ids::kDecorDef, keyed(ids::kDecorKeyBase));
    if (!decoration_sprites) fatal_step("sprite set 3076", decoration_sprites.error().display());
    auto player_anims = resources.anim_set(ids::kPlayerAnim);
    if (!player_anims) fatal_step("player anim set 28672", player_anims.error().display());
    auto player_sprites = resources.shared_sprite_set(ids::kPlayerDef);
    if (!player_sprites) fatal_step("player sprite set 28673", player_sprites.error().display());
    auto tileset = resources.image(ids::kTileset, keyed(ids::kTilesetKeyBase));
    if (!tileset) fatal_step("tileset 2058", tileset.error().display());
    const EntityGroup* spawns = entities.group(kSpawnType);
    // Checks for a missing group before looking into it; front() further down relies on there
    // being at least one position.
    if (!spawns || spawns->positions.empty()) fatal_step("spawn", "no player spawn (type 26)");

    // These references point into the results above, which must stay alive until drawing is done.
    const AnimSet& anims = **decoration_anims;
    const SpriteSet& sprites = **decoration_sprites;
    std::cout << "sprite set 3076: " << sprites.frames.size() << " frames, anim set 3073: " << anims.actions.size()
              << " actions\n";

    Framebuffer frame = resources.hd() ? Framebuffer::game_scaled(4) : Framebuffer::game();
    // The order of drawing decides what covers what: tiles first, then decorations, enemies and
    // finally the player.
    draw_view(entities.level, **tileset, frame, camera_x, camera_y);
    const Graphics g = Graphics::unlimited();
    std::size_t placements = 0;
    if (const EntityGroup* group = entities.group(kDecorationType)) {
        // A flat list of pairs: record i has its action at 2 * i and its layer at 2 * i + 1, so
        // record 3 uses entries 6 and 7.
        const std::vector<std::int32_t> action_layers(group->extra_values.begin(), group->extra_values.end());
        draw_static_sprites(g, frame, sprites, anims, group->positions, action_layers, camera_x, camera_y);
        // This loop draws nothing; it works out the number for the message. The second condition
        // ends it when the list holds fewer pairs than there are positions.
        for (std::size_t i = 0; i < group->count() && 2 * i + 1 < action_layers.size(); ++i) {
            const std::int32_t layer = action_layers[2 * i + 1];
            const auto action = static_cast<std::uint32_t>(action_layers[2 * i]);
            // Counts a record only if its layer is 0 to 7 and its action has a first frame: layer
            // 7 counts, 8 and -1 do not. The camera plays no part, so records outside the picture
            // are counted too.
            if (layer >= 0 && layer <= 7 && frames_for_timeline_frame(anims, action, 0, 0)) ++placements;
        }
    }
    std::cout << "drew " << placements << " static sprite placements\n";

    // The same records are drawn and then listed, so the numbers printed match the enemies in the
    // picture.
    const std::vector<Enemy> records = enemies(entities);
    (void)draw_enemies(g, frame, resources, records, camera_x, camera_y);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Enemy& e = records[i];
        std::cout << "  enemy " << i << ": type " << e.kind << " at " << point(e.x, e.y)
                  << " facing_right=" << (e.start_facing_right ? "true" : "false") << " health=" << e.health
                  << " anim=" << e.anim_id << " sprite=" << e.sprite_id << " action=" << e.start_action << "\n";
    }

    const auto [spawn_x, spawn_y] = spawns->positions.front();
    // 0 when the level starts the player facing right, 2 when facing left; it is passed on for the
    // player's frames.
    const std::int32_t transform = entities.level.facing_right ? 0 : 2;
    // Action 0, frame 0: the pose the player starts in.
    const auto pieces = frames_for_timeline_frame(**player_anims, 0, 0, transform);
    // Subtracting the camera turns a map position into a frame position: spawn x 300 with camera x
    // 120 lands at 180. If the pose has no frames the player is left out and the line below
    // reports 0.
    if (pieces) draw_anim_frames(g, frame, **player_sprites, *pieces, spawn_x - camera_x, spawn_y - camera_y);
    std::cout << "player: spawn " << point(spawn_x, spawn_y) << ", anim 28672 action 0, "
              << (pieces ? pieces->size() : 0) << " frames, sprite set 28673: " << (*player_sprites)->frames.size()
              << " frames, transform " << transform << "\n";

    write_frame(prefix + ".png", frame, "write scene");
    std::cout << "wrote " << prefix << ".png (camera " << camera_x << "," << camera_y << ")\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
