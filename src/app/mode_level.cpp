// "--entities" and "--level": a level chunk's entity list, and its tile map drawn to PNG files.
#include <cstdio>
#include <iostream>
#include <string>

#include "assets/resource_ids.hpp"
#include "level/entities.hpp"
#include "app/modes.hpp"
#include "assets/files.hpp"
#include "assets/png.hpp"
#include "assets/resources.hpp"
#include "level/level.hpp"

namespace stormrend_oathfall_pc {

namespace {

// The listing shows this many records of a group; the rest are counted.
constexpr std::size_t kRecordsShown = 4;

std::string point(std::int32_t x, std::int32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Joins one record's payload values with spaces: 4 and 7 give "[4 7]". With per_record 0 the
// result is "[]".
std::string values_text(const EntityGroup& g, std::size_t record, std::size_t per_record) {
    std::string out = "[";
    for (std::size_t f = 0; f < per_record; ++f) {
        if (f) out += ' ';
        out += std::to_string(g.value(record, per_record, f));
    }
    return out + "]";
}

// The label of the type (when it has one), then its records: the first few with their
// positions and payload values, and how many more there are. Type 6 shows its block instead.
std::string group_summary(const EntityGroup& g) {
    // Types without a label start directly with the record count, as the separator is added only
    // behind a label.
    std::string out(entity_type_label(g.type));
    if (!out.empty()) out += "; ";
    const std::size_t n = g.count();
    out += std::to_string(n) + (n == 1 ? " record" : " records");
    // Type 6 has its extra values read as one block instead of being shared out among the records,
    // so it returns before the positions are listed.
    if (g.type == 6) {
        std::size_t non_zero = 0;
        // Each comparison adds 0 or 1, so the values 0, 5, 0, 2 count as 2.
        for (auto v : g.extra_values) non_zero += v != 0;
        out += ", block of " + std::to_string(g.extra_values.size()) + " values (" + std::to_string(non_zero) +
               " non-zero)";
        // Passing the full size as the record width makes record 0 span the whole block. An empty
        // block adds no brackets.
        if (!g.extra_values.empty()) out += " " + values_text(g, 0, g.extra_values.size());
        return out;
    }
    // The number of widths is the number of payload values per record; with 0, only positions are
    // printed.
    const std::size_t per = entity_payload_widths(g.type).size();
    // Stops at whichever comes first, the end of the group or the limit. A group of 6 shows
    // records 0 to 3 and then ", +2 more"; a group of exactly 4 gets no such ending.
    for (std::size_t i = 0; i < n && i < kRecordsShown; ++i) {
        out += i == 0 ? ": " : ", ";
        out += point(g.positions[i].first, g.positions[i].second);
        if (per > 0) out += " " + values_text(g, i, per);
    }
    if (n > kRecordsShown) out += ", +" + std::to_string(n - kRecordsShown) + " more";
    return out;
}

// Moves the bytes out of the result, so the caller owns them. A chunk that cannot be read ends the
// run.
Bytes load_level_chunk(Resources& resources, std::uint32_t id) {
    auto bytes = resources.chunk(id);
    if (!bytes) fatal_step("level chunk", bytes.error().display());
    return std::move(*bytes);
}

// The pixels are converted from ARGB to the RGBA order the encoder takes, and must fill width
// times height.
void write_png(const std::string& path, std::uint32_t width, std::uint32_t height, const std::vector<Pixel>& pixels,
               std::string_view step) {
    const Bytes png = encode_png_rgba(width, height, argb_to_rgba(pixels));
    auto written = write_file(path, png);
    if (!written) fatal_step(step, path + ": " + written.error().display());
}

}  // namespace

// Position 3 names the level; without it the first entry of kLevelIds is used. The groups are
// printed twice, first as plain counts and end points, then as summaries below the spawn line.
int run_entities(const CommandLine& cl) {
    const std::uint32_t id = cl.unsigned_or(3, ids::kLevelIds[0]);
    Resources resources(cl.dir());
    const Bytes bytes = load_level_chunk(resources, id);
    auto parsed = parse_level_entities(id, bytes);
    if (!parsed) fatal_step("parse entities", parsed.error().display());
    const LevelEntities& e = *parsed;

    // Signed 64-bit subtraction, so reading past the total would show as a negative number instead
    // of wrapping round. With 93 of 100 bits read, 7 are left.
    const auto left = static_cast<std::int64_t>(e.bits_total) - static_cast<std::int64_t>(e.bits_read);
    std::cout << "level " << id << ": " << e.level.width << "x" << e.level.height << " tiles, " << e.groups.size()
              << " groups, " << e.total_entities() << " entities, bits " << e.bits_read << "/" << e.bits_total << " ("
              << left << " left)\n";
    for (const auto& g : e.groups) {
        std::cout << "  type " << g.type << " count " << g.count();
        // front() and back() are undefined on an empty vector, so an empty group has to take this
        // branch.
        if (g.count() == 0) {
            std::cout << " first=none last=none";
        } else {
            std::cout << " first=" << point(g.positions.front().first, g.positions.front().second)
                      << " last=" << point(g.positions.back().first, g.positions.back().second);
        }
        std::cout << " extra_values=" << g.extra_values.size() << "\n";
    }

    // Type 26 holds the player's spawn. Both texts stay "none" when the group is absent or has no
    // records.
    const EntityGroup* spawn_group = e.group(26);
    std::string spawn = "none";
    std::string camera = "none";
    if (spawn_group && spawn_group->count() > 0) {
        // Only the first position counts; the start camera is worked out from that same point.
        const auto [x, y] = spawn_group->positions.front();
        spawn = point(x, y);
        const auto [cx, cy] = start_camera(e, x, y);
        camera = point(cx, cy);
    }
    std::cout << "  player spawn: " << spawn << ", facing_right=" << (e.level.facing_right ? "true" : "false")
              << ", start camera: " << camera << "\n";
    for (const auto& g : e.groups) std::cout << "  type " << g.type << ": " << group_summary(g) << "\n";
    return kExitOk;
}

// Arguments from position 3: level, view x, view y, output prefix. One PNG shows a single game
// screen at that offset, the other the whole map.
int run_level(const CommandLine& cl) {
    const std::uint32_t id = cl.unsigned_or(3, ids::kLevelIds[0]);
    const std::int32_t x = cl.signed_or(4, 0);
    const std::int32_t y = cl.signed_or(5, 0);
    const std::string prefix = cl.text_or(6, "../level-frame");
    Resources resources(cl.dir());
    const Bytes bytes = load_level_chunk(resources, id);
    auto level = parse_level(id, bytes);
    if (!level) fatal_step("parse level", level.error().display());
    std::cout << "level " << id << ": " << level->width << "x" << level->height << " tiles, " << level->pixel_width()
              << "x" << level->pixel_height() << " px, palette " << level->palette.size() << ", q=" << level->q
              << ", hs=" << level->hs << "\n";

    // The same image the world drawing takes its tiles from.
    auto tileset = resources.image(ids::kTileset);
    // No palette key is passed, so the same tileset colours are used whichever level is chosen;
    // run_scene picks a key by level.
    if (!tileset) fatal_step("tileset 2058", tileset.error().display());
    // The first star opens the result and the second follows the pointer in it. The reference is
    // good only as long as tileset lives.
    const Image& sheet = **tileset;
    std::cout << "tileset " << sheet.width << "x" << sheet.height << "\n";

    Framebuffer view = Framebuffer::game();
    // x and y move the view over the map; draw_full below takes no offset.
    draw_view(*level, sheet, view, x, y);
    write_png(prefix + "-view.png", view.width, view.height, view.pixels, "write level view");
    const Image full = draw_full(*level, sheet);
    write_png(prefix + "-full.png", full.width, full.height, full.pixels, "write level full");
    std::cout << "wrote " << prefix << "-view.png and " << prefix << "-full.png\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
