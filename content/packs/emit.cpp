/*
 * Encodes sheets, palettes and scores as chunk bytes. A sprite set becomes three entries in the
 * PackSet: the definition, the palette PNG and an HD PNG; a palette key adds its colours and one
 * more HD PNG for the same sheet, so the sheet's own set supplies the frame layout. Scores take a
 * separate path through midi_file, which returns the bytes and leaves storing them to the caller.
 */
#include "packs/emit.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "midi_writer.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// Colours are laid end to end in index order, three bytes each, so index 5 starts at byte 15. PNGs
// and palette keys share this layout.
Bytes palette_bytes(const PaletteArray& colours) {
    Bytes rgb;
    for (const auto& c : colours) {
        rgb.push_back(c.r);
        rgb.push_back(c.g);
        rgb.push_back(c.b);
    }
    return rgb;
}

}  // namespace

Bytes palette_png(const IndexedImage& image) {
    // One alpha value per palette index: all opaque except kClear.
    Bytes trns(kPaletteSize, 255);
    trns[kClear] = 0;
    return authoring::write_png_palette(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                                        image.pixels, palette_bytes(palette()), trns);
}

Bytes hd_png(const ArgbImage& image, int level) {
    // The HD title sheet is megabytes of pixels: the Sub filter at level 6 keeps generation
    // quick for files barely larger than the slowest setting gives.
    return authoring::write_png_argb(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                                     image.pixels, {authoring::PngRowFilter::sub, level});
}

void add_sprite_set(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const Sheet& sheet, int hd_level) {
    // The definition records only the sheet's chunk number (13314 = 13 * 1024 + 2 gives 2), so the
    // pack must match. Checking before the first put leaves the set untouched on a throw.
    if (resource_pack(def_id) != resource_pack(sheet_id)) throw std::logic_error("sheet outside its definition's pack");
    packs.put(def_id, authoring::write_sprite_def(resource_chunk(sheet_id), sheet.frames), kFlagSpriteDef);
    packs.put(sheet_id, palette_png(sheet.lo), kFlagPng);
    packs.put_hd(sheet_id, 0, hd_png(sheet.hi, hd_level));
}

void actor_sprites(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const std::vector<Piece>& pieces,
                   int sheet_width) {
    add_sprite_set(packs, def_id, sheet_id, pack_sheet(pieces, sheet_width, true), kQuickHdLevel);
}

void add_palette_key(PackSet& packs, std::uint32_t key_id, std::uint32_t sheet_id, const PaletteArray& colours,
                     const Sheet& recoloured, int hd_level) {
    packs.put(key_id, authoring::write_palette_key(palette_bytes(colours)), kFlagPaletteKey);
    // Only the HD half of the recoloured sheet is stored. It gets no definition of its own, so it
    // must be packed with the same pieces, order and width as the base sheet.
    packs.put_hd(sheet_id, key_id, hd_png(recoloured.hi, hd_level));
}

Bytes midi_file(const Score& score) {
    authoring::MidiFile file;
    file.format = 1;
    file.division = kDivision;
    // Track 0 carries the title, the metre and the tempo map.
    authoring::MidiTrack conductor;
    conductor.track_name(0, score.title);
    conductor.time_signature(0, 4, 2);
    for (const auto& mark : score.tempo) conductor.tempo_bpm(static_cast<std::uint64_t>(mark.tick), mark.bpm);
    conductor.end_tick = static_cast<std::uint64_t>(score.length);
    file.tracks.push_back(std::move(conductor));
    for (const auto& t : score.tracks) {
        authoring::MidiTrack track;
        const auto ch = static_cast<std::uint8_t>(t.channel);
        track.track_name(0, t.name);
        // The drum channel gets no program change, so a program set on a drum track is ignored.
        if (t.channel != kDrumChannel) track.program_change(0, ch, static_cast<std::uint8_t>(t.program));
        track.control_change(0, ch, 7, static_cast<std::uint8_t>(t.volume));
        track.control_change(0, ch, 10, static_cast<std::uint8_t>(t.pan));
        track.control_change(0, ch, 91, static_cast<std::uint8_t>(t.reverb));
        for (const auto& n : t.notes) {
            // Valid ticks run from 0 to length - 1; a note exactly on the loop point throws too.
            if (n.tick >= score.length) throw std::logic_error(score.title + ": note after the loop point");
            // A note ringing over the loop point is cut there.
            const int length = std::min(n.length, score.length - n.tick);
            // With a score of 1920 ticks, a note at 1900 lasting 50 is written with 20. Length 0
            // becomes 1, and velocity 0 becomes 1 because MIDI reads a note-on with velocity 0 as
            // a note-off.
            track.note(static_cast<std::uint64_t>(n.tick), ch, static_cast<std::uint8_t>(n.key),
                       static_cast<std::uint8_t>(std::clamp(n.velocity, 1, 127)),
                       static_cast<std::uint64_t>(std::max(length, 1)));
        }
        // Every track ends at the loop point, even when its notes stop earlier.
        track.end_tick = static_cast<std::uint64_t>(score.length);
        file.tracks.push_back(std::move(track));
    }
    // The player loops straight after the last message: a controller that changes nothing at
    // the loop point keeps the final bar's full length.
    file.tracks.front().control_change(static_cast<std::uint64_t>(score.length), 0, 7,
                                       static_cast<std::uint8_t>(score.tracks.empty() ? 100 : score.tracks.front().volume));
    file.running_status = true;
    return authoring::write_midi(file);
}

}  // namespace stormrend_oathfall_pc::demo
