/*
 * Keeps two positions for each box: the tile grid takes the new place as soon as a push is
 * accepted, while the drawn x catches up tick by tick. load_boxes turns level records into boxes
 * at rest. check_grab finds the box beside the player through the grid's box flags and stores its
 * position in the vector; try_push takes such a position, tests the columns ahead, then moves the
 * flags and sets up the animation and the glide. GameBox::advance runs both to their end, and draw
 * shows the current frame at the gliding x.
 */
#include "actors/boxes.hpp"

#include <algorithm>
#include <tuple>

#include "assets/resource_ids.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kBoxGroupType = 27;
constexpr std::int16_t kBoxTileFlags = tile_flag::kBox | tile_flag::kSolid;
// The box's own animation: base, then the one-tile move 3 actions on, the two-tile push 6 on.
constexpr std::uint32_t kOneTileMoveOffset = 3;
constexpr std::uint32_t kTwoTileMoveOffset = 6;

// Setting and clearing both take their bits from here, so climbable must not change while the box
// is marked, or its bit would stay behind in the grid.
std::int16_t box_flags(const GameBox& box) {
    return static_cast<std::int16_t>(kBoxTileFlags | (box.climbable ? tile_flag::kClimbable : 0));
}

// Sets or clears the box's flags on its columns over rows `bottom` up to `bottom - height + 1`;
// tiles outside the map are skipped.
void mark_box(TileFlags& tiles, const GameBox& box, std::int32_t bottom, bool set) {
    const std::int16_t flags = box_flags(box);
    for (std::int32_t c = box.tile_x; c < box.tile_x + box.width; ++c) {
        for (std::int32_t r = bottom; r > bottom - box.height; --r) {
            if (!tiles.inside(c, r)) continue;
            const std::size_t i = tiles.index(c, r);
            if (i >= tiles.cells.size()) continue;
            auto& cell = tiles.cells[i];
            cell = static_cast<std::int16_t>(set ? (cell | flags) : (cell & ~flags));
        }
    }
}

// A tile outside the map counts as not open, so the column tests in try_push stop a box at the
// map's edge.
bool open_tile(const TileFlags& tiles, std::int32_t column, std::int32_t row) {
    return tiles.inside(column, row) && !tiles.solid(column, row);
}

// The action's length in whole ticks, at least one; an action the set lacks counts as one.
std::int32_t action_ticks(const AnimSet& anims, std::uint32_t action) {
    if (action >= anims.actions.size()) return 1;
    const std::uint32_t first = anims.action_first(action);
    const std::uint32_t count = anims.action_frame_count(action);
    std::int64_t total = 0;
    for (std::uint32_t f = 0; f < count; ++f) {
        const std::size_t g = std::size_t{first} + f;
        if (g >= anims.timing.size()) break;
        // The low six bits of a timing value pick the entry in durations; an index past that table
        // adds no time.
        const std::uint32_t d = anims.timing[g] & 63u;
        if (d < anims.durations.size()) total += anims.durations[d];
    }
    // With 40 ms ticks, 100 ms gives 2. The minimum of one also keeps try_push from dividing by
    // zero.
    return static_cast<std::int32_t>(std::max<std::int64_t>(total / kTickMs, 1));
}

}  // namespace

Result<std::vector<GameBox>> load_boxes(Resources& resources, const LevelEntities& entities,
                                                            std::optional<std::uint32_t> sprite_key) {
    std::vector<GameBox> boxes;
    const EntityGroup* group = entities.group(kBoxGroupType);
    // Returns before any art is requested, so a level without boxes loads even when the box chunks
    // are missing.
    if (group == nullptr) return boxes;
    // Loading an animation set never fails once its chunk is there, so every failure here names a
    // missing chunk or a sprite set, in the resource error's debug form.
    auto anims = resources.anim_set(ids::kBoxAnim);
    if (!anims) return fail(anims.error().debug());
    auto sprites = resources.shared_sprite_set(ids::kBoxDef, sprite_key);
    if (!sprites) return fail(sprites.error().debug());

    boxes.reserve(group->count());
    for (std::size_t j = 0; j < group->count(); ++j) {
        GameBox box;
        box.index = j;
        box.base_action = group->value(j, 2, 0);
        box.climbable = group->value(j, 2, 1) != 0;
        // Sizes round down to whole tiles: with 16-pixel tiles, 40 pixels give 2. A side shorter
        // than a tile gives 0, and such a box marks no tiles.
        const auto [w, h] = action_bbox(**anims, **sprites, box.base_action);
        std::tie(box.x, box.y) = group->positions[j];
        box.tile_x = box.x / kTileSize;
        box.tile_y = box.y / kTileSize;
        box.width = w / kTileSize;
        box.height = h / kTileSize;
        box.x_fixed = box.x * 256;
        box.target_x = box.x;
        box.anim.start(**anims, box.base_action);
        boxes.push_back(box);
    }
    return boxes;
}

bool check_grab(std::vector<GameBox>& boxes, const TileFlags& tiles, Player& player, const AnimSet& player_anims,
                std::int32_t input) {
    if (input == 0) return false;
    if (player.state != player_state::kIdle && player.state != player_state::kWalk) return false;
    const std::int32_t c = player.column() + (input < 0 ? -1 : 1);
    const std::int32_t b = player.body_row();
    for (std::int32_t r = b - 2; r <= b; ++r) {
        if (!tiles.inside(c, r) || !tiles.has(c, r, tile_flag::kBox)) continue;
        // The first row that shows a box decides: the box standing there, or none at all.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const GameBox& box = boxes[i];
            const bool in_columns = c >= box.tile_x && c - box.tile_x < box.width;
            // tile_y is the row just below the box: with tile_y 10 and height 2 the box fills rows
            // 8 and 9.
            const bool in_rows = r >= box.tile_y - box.height && r < box.tile_y;
            if (!in_columns || !in_rows) continue;
            // The player stands against the box's near side.
            player.x = input < 0 ? c * kTileSize + 26 : c * kTileSize - 10;
            player.set_action(player_anims, player_state::kHoldBox);
            // This is a position in the vector, the form try_push takes, so the boxes must keep
            // their order while one is held.
            player.held_box = i;
            return true;
        }
        return false;
    }
    return false;
}

// All tests come before the first change, so a refused move leaves the box and the grid as they
// were.
bool try_push(std::vector<GameBox>& boxes, std::size_t held, TileFlags& tiles, bool facing_right, std::uint32_t state,
              std::int32_t player_column, std::int32_t player_row, const AnimSet& box_anims) {
    if (held >= boxes.size()) return false;
    GameBox& box = boxes[held];
    const bool pulling = state == player_state::kPullBox;
    const std::int32_t n = box.width;
    const std::int32_t h = box.height;
    const std::int32_t e = player_row;
    // Pushing moves the box the way the player faces, pulling the other way.
    const std::int32_t g = (facing_right != pulling) ? 1 : -1;
    // The column at the rear of the move. A box on columns 5 and 6 pushed right has trailing 5:
    // column 7 must be open, and column 8 too for a two-tile move.
    const std::int32_t trailing = g > 0 ? box.tile_x : box.tile_x + n - 1;
    // A pull needs room for the player too: at least three rows.
    constexpr std::int32_t kPlayerRows = 3;
    const std::int32_t rows = pulling ? std::max(h, kPlayerRows) : h;

    const auto column_open = [&](std::int32_t column) {
        for (std::int32_t k = 0; k < rows; ++k) {
            if (!open_tile(tiles, column, e - k)) return false;
        }
        return true;
    };
    if (!column_open(trailing + 2 * g)) return false;
    // The same box pulled left has trailing 6, so columns 4, 3 and 2 must all be open.
    if (pulling && (!column_open(trailing + 3 * g) || !column_open(trailing + 4 * g))) return false;
    if (pulling && !open_tile(tiles, player_column + g, e)) return false;
    const bool two_tiles = !pulling && column_open(trailing + g * (n + 1));
    const std::int32_t step = two_tiles ? 2 * g : g;

    if (n >= 1 && h >= 1) {
        // mark_box works from tile_x, so the old place is cleared before tile_x changes. Setting
        // comes last because both places can share columns, whose flags a later clear would wipe.
        mark_box(tiles, box, e, false);
        box.tile_x += step;
        mark_box(tiles, box, e, true);
    } else {
        box.tile_x += step;
    }

    const std::uint32_t move_action = box.base_action + (two_tiles ? kTwoTileMoveOffset : kOneTileMoveOffset);
    box.anim.start(box_anims, move_action);
    const std::int32_t ticks = action_ticks(box_anims, move_action);
    box.target_x = box.tile_x * kTileSize;
    box.x_fixed = box.x * 256;
    // The division drops the remainder, so a glide can need an extra tick: 16 pixels right in 10
    // ticks gives 4096 / 10 = 409, which is only pixel 15 after ten ticks, and the eleventh lands
    // on the target.
    box.velocity = static_cast<std::int32_t>(std::int64_t{box.target_x - box.x} * 256 / ticks);
    // advance skips the glide at velocity 0, so a distance too small for the tick count is covered
    // here at once.
    if (box.velocity == 0) {
        box.x = box.target_x;
        box.x_fixed = box.x * 256;
    }
    return true;
}

void GameBox::advance(const AnimSet& anims) {
    anim.advance(anims, kTickMs);
    // Going back to the base action does not end the glide, which runs on its own velocity.
    if (anim.loops == 0 && anim.action != base_action) anim.start(anims, base_action);
    if (velocity == 0) return;
    x_fixed += velocity;
    const std::int32_t p = x_fixed >> 8;
    const bool short_of_target = velocity > 0 ? p < target_x : p > target_x;
    if (short_of_target) {
        x = p;
    } else {
        // The last step may overshoot, so x is set to the target exactly, which keeps the drawn
        // box in line with its tiles.
        x = target_x;
        x_fixed = target_x * 256;
        velocity = 0;
    }
}

void GameBox::draw(const Graphics& g, Framebuffer& fb, const AnimSet& anims, const SpriteSet& sprites,
                   std::int32_t camera_x, std::int32_t camera_y) const {
    const auto pieces = frames_for_timeline_frame(anims, anim.action, anim.shown, 0);
    if (!pieces) return;
    draw_anim_frames(g, fb, sprites, *pieces, x - camera_x, y - camera_y);
}

}  // namespace stormrend_oathfall_pc
