/*
 * Builds the animation set of one actor. Frame tables are registered first and give back indices;
 * the free helpers turn those indices into beats with a duration and a position; add() files the
 * beats under an action number, and write() emits the whole set. Beat positions are offsets from
 * the action's start, not steps from the beat before.
 */
#include "packs/actions.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace stormrend_oathfall_pc::demo {

// Puts all frames at one shared offset and returns the existing index when the same frames and
// offset were registered before.
std::uint32_t ActorAnims::table(const std::vector<std::uint32_t>& frames, std::int32_t dx, std::int32_t dy) {
    const auto key = std::make_tuple(frames, dx, dy);
    const auto known = tables_.find(key);
    if (known != tables_.end()) return known->second;
    authoring::AnimFrameTableSource t;
    for (auto f : frames) t.pieces.push_back({f, dx, dy, 0});
    set_.tables.push_back(std::move(t));
    const auto index = static_cast<std::uint32_t>(set_.tables.size() - 1);
    tables_.emplace(key, index);
    return index;
}

// Pieces with their own offsets; each call adds a new table, even for equal pieces.
std::uint32_t ActorAnims::table(const std::vector<authoring::AnimPieceSource>& pieces) {
    authoring::AnimFrameTableSource t;
    t.pieces = pieces;
    set_.tables.push_back(std::move(t));
    return static_cast<std::uint32_t>(set_.tables.size() - 1);
}

void ActorAnims::add(std::uint32_t action, const std::vector<Beat>& beats, std::int32_t loops) {
    if (beats.empty()) throw std::logic_error("action " + std::to_string(action) + " has no frames");
    authoring::AnimActionSource a;
    a.loops = loops;
    for (const auto& b : beats) a.frames.push_back({b.table, set_.duration(b.ms), 0, b.x, b.y, 0});
    if (!actions_.emplace(action, std::move(a)).second) throw std::logic_error("action " + std::to_string(action) + " made twice");
}

// Works on a copy of the set, so the object stays unchanged. Numbers below count without an action
// get a single 200 ms frame of the rest table, which keeps later actions in their places.
Bytes ActorAnims::write(std::uint32_t count, std::uint32_t rest) const {
    authoring::AnimSetSource set = set_;
    for (std::uint32_t n = 0; n < count; ++n) {
        const auto it = actions_.find(n);
        if (it != actions_.end()) {
            set.actions.push_back(it->second);
        } else {
            authoring::AnimActionSource a;
            a.loops = 1;
            a.frames.push_back({rest, set.duration(200), 0, 0, 0, 0});
            set.actions.push_back(std::move(a));
        }
    }
    // With a count of 5, action 5 would be left out by the loop above, so it throws instead.
    if (!actions_.empty() && actions_.rbegin()->first >= count) throw std::logic_error("action beyond the set's count");
    return authoring::write_anim_set(set);
}

std::vector<Beat> hold(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& table_ms) {
    std::vector<Beat> out;
    for (const auto& [table, ms] : table_ms) out.push_back({table, ms, 0, 0});
    return out;
}

// {7, 2}, {8, 1} becomes 7, 7, 8: one entry per tick, as ticks() expects.
std::vector<std::uint32_t> spread(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& table_ticks) {
    std::vector<std::uint32_t> out;
    for (const auto& [table, n] : table_ticks) out.insert(out.end(), n, table);
    return out;
}

std::vector<Beat> ticks(const std::vector<std::uint32_t>& tables, const std::vector<Move>& moves) {
    if (tables.size() < 2 || moves.size() + 2 > tables.size())
        throw std::logic_error("a finite action needs its last two ticks still");
    std::vector<Beat> out;
    std::int32_t x = 0, y = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // Move i - 1 takes effect on beat i. Four tables with dx 3 and 2 give x = 0, 3, 5, 5, so
        // the last two beats share a position.
        if (i > 0 && i <= moves.size()) {
            x += moves[i - 1].dx;
            y += moves[i - 1].dy;
        }
        out.push_back({tables[i], kTickMs, x, y});
    }
    return out;
}

std::vector<Beat> steps(const std::vector<Step>& list) {
    if (list.size() < 2 || list.front().dx != 0 || list.front().dy != 0 || list.back().dx != 0 || list.back().dy != 0)
        throw std::logic_error("a finite action must start and end without moving");
    std::vector<Beat> out;
    std::int32_t x = 0, y = 0;
    // Sums the steps into positions: dx 0, 4, -1, 0 gives x = 0, 4, 3, 3.
    for (const auto& s : list) {
        x += s.dx;
        y += s.dy;
        out.push_back({s.table, s.ms, x, y});
    }
    return out;
}

std::vector<Beat> cycle(const std::vector<std::uint32_t>& tables, Move step) {
    std::vector<Beat> out;
    std::int32_t i = 0;
    for (auto t : tables) {
        out.push_back({t, kTickMs, step.dx * i, step.dy * i});
        ++i;
    }
    // A closing beat of no duration carries the full distance: four tables with a step of 3 end at
    // x = 12. Needs at least one table.
    out.push_back({tables.front(), 0, step.dx * i, step.dy * i});
    return out;
}

std::vector<std::int32_t> share(std::int32_t total, std::uint32_t count) {
    std::vector<std::int32_t> out;
    std::int32_t given = 0;
    const auto n = static_cast<std::int32_t>(count);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Rounded to the nearest pixel, halves away from zero.
        const std::int32_t upto = (2 * total * i + (total >= 0 ? n : -n)) / (2 * n);
        // Rounding the running total keeps the sum exact: 10 over 4 gives 3, 2, 3, 2.
        out.push_back(upto - given);
        given = upto;
    }
    return out;
}

std::vector<Move> moves(const std::vector<std::int32_t>& dx, const std::vector<std::int32_t>& dy) {
    // The longer list sets the length; the shorter one leaves its remaining entries at their
    // defaults.
    std::vector<Move> out(std::max(dx.size(), dy.size()));
    for (std::size_t i = 0; i < dx.size(); ++i) out[i].dx = dx[i];
    for (std::size_t i = 0; i < dy.size(); ++i) out[i].dy = dy[i];
    return out;
}

}  // namespace stormrend_oathfall_pc::demo
