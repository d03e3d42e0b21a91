/*
 * Serialises an animation set column by column. Actions, frame tables and extras are flattened
 * into lists of pointers in source order, and each field is then written for a whole list before
 * the next field starts. The counts per action and per table go out ahead of their columns, since
 * only they tell a reader where one owner's entries end. Numbers of varying size go through put_u
 * and put_s, and the range checks run while the bytes are being built, so a failure throws and the
 * partial output is dropped.
 */
#include "anim_writer.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pack_writer.hpp"

namespace stormrend_oathfall_pc::authoring {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::out_of_range(std::string("anim set: ") + what);
}

// Byte, or 255 and a 16-bit value.
void put_u(Bytes& out, std::uint32_t v) {
    check(v <= 0xFFFF, "unsigned value above 65535");
    // 254 still fits one byte, but 255 is the escape marker and so takes three bytes itself.
    if (v < 255) {
        put_u8(out, v);
    } else {
        put_u8(out, 255);
        put_u16(out, v);
    }
}

// Signed byte, or 0x80 and a signed 16-bit value (-128 itself needs the escape).
void put_s(Bytes& out, std::int32_t v) {
    check(v >= -32768 && v <= 32767, "signed value outside 16 bits");
    // -5 is stored as the single byte 0xFB, while 200 becomes 0x80 followed by 200 in 16 bits.
    if (v > -128 && v < 128) {
        put_u8(out, static_cast<std::uint32_t>(v) & 0xFF);
    } else {
        put_u8(out, 0x80);
        put_u16(out, static_cast<std::uint32_t>(v) & 0xFFFF);
    }
}

void check_offset(std::int32_t v) { check(v >= -512 && v <= 511, "offset outside -512..511"); }

}  // namespace

// Linear search, so repeated times share an entry: 100, 50, 100 return 0, 1, 0. There is no limit
// here, but write_anim_set refuses a frame whose duration index is above 63.
std::uint32_t AnimSetSource::duration(std::uint32_t ms) {
    const auto it = std::find(durations.begin(), durations.end(), ms);
    if (it != durations.end()) return static_cast<std::uint32_t>(it - durations.begin());
    durations.push_back(ms);
    return static_cast<std::uint32_t>(durations.size() - 1);
}

Bytes write_anim_set(const AnimSetSource& source) {
    check(source.actions.size() <= 0xFFFF, "more than 65535 actions");
    check(source.tables.size() <= 0xFFFF, "more than 65535 frame tables");
    check(source.durations.size() <= 0xFFFF, "more than 65535 durations");

    Bytes out;
    put_u8(out, 0);
    put_u16(out, static_cast<std::uint32_t>(source.actions.size()));
    // Points into the source's own vectors, which stay untouched until the function returns.
    std::vector<const AnimTimelineFrameSource*> timeline;
    std::size_t pieces_total = 0;
    for (const auto& a : source.actions) {
        check(a.frames.size() <= 1023, "more than 1023 frames in an action");
        put_u(out, static_cast<std::uint32_t>(a.frames.size()));
        for (const auto& f : a.frames) timeline.push_back(&f);
    }
    check(timeline.size() <= 0xFFFF, "more than 65535 timeline frames in all");
    for (const auto& a : source.actions) put_s(out, a.loops);

    for (const auto* f : timeline) {
        check(f->duration_index < 64, "duration index above 63");
        check(f->priority < 4, "priority above 3");
        check(f->interpolation < 4, "interpolation above 3");
        check(f->table < 1024, "frame table index above 1023");
        // The limits above come from the field widths; these two compare with the tables really
        // present. With 5 durations, index 5 fits its field but is refused here.
        check(f->duration_index < source.durations.size(), "duration index beyond the duration table");
        check(f->table < source.tables.size(), "frame table index beyond the tables");
        check_offset(f->x);
        check_offset(f->y);
        // Ten bits in all: interpolation 1, priority 2 and duration 5 give 256 + 128 + 5 = 389,
        // which put_u writes in its escaped form.
        put_u(out, f->interpolation << 8 | f->priority << 6 | f->duration_index);
    }
    for (const auto* f : timeline) put_u(out, f->table);
    for (const auto* f : timeline) put_s(out, f->x);
    for (const auto* f : timeline) put_s(out, f->y);

    put_u16(out, static_cast<std::uint32_t>(source.tables.size()));
    for (const auto& t : source.tables) {
        check(t.pieces.size() <= 255, "more than 255 pieces in a frame table");
        put_u(out, static_cast<std::uint32_t>(t.pieces.size()));
        pieces_total += t.pieces.size();
    }
    // The first piece of a table is kept in 16 bits.
    check(pieces_total <= 0xFFFF, "more than 65535 pieces in all");
    // Same flattening as the timeline, in table order, so the piece counts just written also
    // divide these columns.
    std::vector<const AnimPieceSource*> pieces;
    for (const auto& t : source.tables) {
        for (const auto& p : t.pieces) {
            check(p.transform < 4, "piece transform above 3");
            check(p.frame < 1024, "sprite frame index above 1023");
            check_offset(p.x);
            check_offset(p.y);
            pieces.push_back(&p);
        }
    }
    // Four transforms share a byte, the first in the top two bits. A last group of 1, 2, 3 gives
    // 64 + 32 + 12 = 0x6C, its empty slot being 0.
    for (std::size_t i = 0; i < pieces.size(); i += 4) {
        std::uint32_t byte = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const std::uint32_t tr = i + j < pieces.size() ? pieces[i + j]->transform : 0;
            byte |= tr << (6 - 2 * j);
        }
        put_u(out, byte);  // 255 needs the escape like any other U value
    }
    for (const auto* p : pieces) put_u(out, p->frame);
    for (const auto* p : pieces) put_s(out, p->x);
    for (const auto* p : pieces) put_s(out, p->y);

    std::vector<const AnimExtraSource*> extras;
    // The table count is not repeated, so there must be one extras count per table, even when it
    // is 0.
    for (const auto& t : source.tables) {
        check(t.extras.size() <= 255, "more than 255 extras in a frame table");
        put_u(out, static_cast<std::uint32_t>(t.extras.size()));
        for (const auto& e : t.extras) {
            check(e.a >= -1024 && e.a <= 1023 && e.b >= -1024 && e.b <= 1023, "extra outside 11 bits");
            check(e.c < 1024, "extra third value above 1023");
            extras.push_back(&e);
        }
    }
    for (const auto* e : extras) put_s(out, e->a);
    for (const auto* e : extras) put_s(out, e->b);
    for (const auto* e : extras) put_u(out, e->c);
    // Two zeros per extra, one byte each: three extras add six bytes.
    for (std::size_t i = 0; i < 2 * extras.size(); ++i) put_u(out, 0);

    put_u16(out, static_cast<std::uint32_t>(source.durations.size()));
    // The value of a duration is checked only here, by put_u, which throws above 65535.
    for (auto d : source.durations) put_u(out, d);
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring
