/*
 * Paints the game's 16-pixel world tiles from formulas and answers questions about them by id. A
 * tile's look is a function from a position inside the tile to a paint; small scenes are layered
 * by letting transparent samples fall through to the scene below. One table, built on first use
 * and unchanged after that, ties an id to a name, behaviour flags and such a function. The lookups
 * scan that table, while the sheet builder renders its entries into a low-resolution image and
 * several high-resolution ones. Scenes take fractional coordinates and keep no state between
 * samples, so a given position yields the same paint at either resolution.
 */
#include "art/tileset.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kT = static_cast<float>(kTileSize);

// The remainder of % follows the sign of the left operand, so -1 % 4 is -1; adding m turns that
// into 3. Lattice and brick indices can then wrap on either side of zero. m must be positive.
int imod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// Value noise that repeats every tile, so neighbouring squares of one kind join without a seam.
// `cells` lattice cells span the 16 pixels of a tile.
float pnoise(float x, float y, int cells, std::uint32_t seed) {
    // Scaling by cells / kT makes one tile span exactly `cells` lattice steps. With 4 cells, x =
    // 14 gives fx = 3.5, between lattice columns 3 and 4.
    const float s = static_cast<float>(cells) / kT;
    const float fx = x * s, fy = y * s;
    const float flx = std::floor(fx), fly = std::floor(fy);
    const int ix = static_cast<int>(flx), iy = static_cast<int>(fly);
    float tx = fx - flx, ty = fy - fly;
    // Smoothstep easing: the slope is zero at both ends of a cell, so the blend shows no crease
    // along the lattice lines. A fraction of 0.25 becomes about 0.16, while 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Wrapping the corner indices is what closes the seam: with 4 cells, column 4 hashes as column
    // 0, so the right edge of a tile blends toward the values its neighbour starts with.
    auto h = [&](int a, int b) {
        return hash01(static_cast<std::uint32_t>(imod(a, cells)), static_cast<std::uint32_t>(imod(b, cells)), seed);
    };
    const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Sums octaves of pnoise, doubling the cell count and halving the weight each time. Whole cell
// counts keep every octave periodic over the tile. Dividing by the summed weights (0.875 for three
// octaves) keeps the result in the range of a single octave, so thresholds hold whatever the
// octave count. At least one octave is needed, or the division is 0 / 0.
float pfbm(float x, float y, int cells, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the finer layers are not shrunken copies of the coarse
        // one.
        sum += pnoise(x, y, cells << o, seed + static_cast<std::uint32_t>(o) * 131u) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A wave that repeats `k` times across a tile.
float wave(float v, float k, float phase = 0) { return std::sin(2 * kPi * k * v / kT + phase); }

// pos is a fractional place along the ramp, counted from 0 at the dark end. Scenes do their
// lighting by adding to it or subtracting from it.
Paint shade(Ramp r, float pos) { return Paint{r, pos}; }

using TileScene = std::function<Paint(float, float)>;

// A scene drawn over another wherever it is not transparent.
TileScene over(TileScene top, TileScene bottom) {
    return [top = std::move(top), bottom = std::move(bottom)](float x, float y) {
        const Paint p = top(x, y);
        return p.transparent() ? bottom(x, y) : p;
    };
}

// Running bond: bricks `bw` wide and `bh` high, every other course shifted by half a brick.
struct Brick {
    float u = 0, v = 0;      // position inside the brick
    int col = 0, row = 0;    // which brick (repeating with the tile)
    bool mortar = false;
};

// Finds the brick under a point. For 8 by 4 bricks, (13, 5) lies in row 1, is shifted to 17 and
// falls in column 2, which wraps to 0: the brick cut by the tile's right edge gets the same
// column, and so the same tint, as its other half on the left. bw must divide the tile width for
// this to work.
Brick brick_at(float x, float y, float bw, float bh, float mortar = 1.0f) {
    Brick b;
    const float fr = std::floor(y / bh);
    b.row = static_cast<int>(fr);
    const float shifted = x + ((b.row & 1) ? bw / 2 : 0);
    const float fc = std::floor(shifted / bw);
    b.col = imod(static_cast<int>(fc), static_cast<int>(kT / bw));
    b.u = shifted - fc * bw;
    b.v = y - fr * bh;
    // Mortar is taken from the left and top of a brick alone, so neighbouring bricks share one
    // joint rather than doubling it.
    b.mortar = b.u < mortar || b.v < mortar;
    return b;
}

// One value per brick rather than per sample, which gives a whole brick an even tint. Wrapping the
// row first keeps a negative one from turning into a huge unsigned number.
float brick_hash(const Brick& b, std::uint32_t seed) {
    return hash01(static_cast<std::uint32_t>(b.col), static_cast<std::uint32_t>(imod(b.row, 16)), seed);
}

// ---- Backgrounds: dark and quiet, so that what the player stands on stands out. ----

// Every sky tile shares one base, so that they join without a seam whatever lies over it.
constexpr std::uint32_t kSkySeed = 1;

// Noise of 0.5 leaves the base position unchanged; 0 and 1 move it by 0.8 either way. The captures
// are by value because the scene outlives this call.
TileScene sky(std::uint32_t seed, float base = 2.3f) {
    return [=](float x, float y) { return shade(kRampNight, base + (pfbm(x, y, 2, seed, 3) - 0.5f) * 1.6f); };
}

TileScene stars(std::uint32_t seed, int count) {
    return over(
        [=](float x, float y) {
            // Star positions are hashed afresh for each sample instead of being stored, and the
            // first star that covers the point wins.
            for (int k = 0; k < count; ++k) {
                // For hashes from 0 to 1 the centre stays between 1.5 and 14.5, so the arms of a
                // big star, which reach 1.5 pixels, are not cut off at the tile edge.
                const float sx = 1.5f + hash01(seed, static_cast<std::uint32_t>(k), 1) * 13;
                const float sy = 1.5f + hash01(seed, static_cast<std::uint32_t>(k), 2) * 13;
                const bool big = hash01(seed, static_cast<std::uint32_t>(k), 3) > 0.6f;
                const float dx = std::fabs(x - sx), dy = std::fabs(y - sy);
                if (dx < 0.5f && dy < 0.5f) return Paint::solid(big ? kBone2 : kStorm4);
                if (big && ((dx < 0.5f && dy < 1.5f) || (dy < 0.5f && dx < 1.5f))) return Paint::solid(kStorm3);
            }
            return Paint::none();
        },
        sky(kSkySeed));
}

TileScene cloud(std::uint32_t seed) {
    // A wisp that thins out toward the tile's edges, so that a lone cloud tile is no square.
    return over(
        [=](float x, float y) {
            const float mx = (x - 8) / 8, my = (y - 8) / 5;
            // The mask is 1 in the middle, 0.2 at the left and right edges and about -1.6 at the
            // top. There it takes some 0.7 off c, so the wisp cannot reach the 0.62 threshold at
            // the upper edge, while sideways strong noise may still carry it to the border.
            const float mask = 1 - mx * mx * 0.8f - my * my;
            const float c = pfbm(x, y * 1.6f, 2, seed, 4) * 0.7f + mask * 0.45f;
            if (c < 0.62f) return Paint::none();
            // Compares with the noise a little higher up. The mask is the same on both sides and
            // cancels out, so where the cloud is thinner above, this point counts as an upper rim
            // and is lit by 0.4.
            const float lift = pfbm(x, y * 1.6f - 1.5f, 2, seed, 4) * 0.7f + mask * 0.45f < c ? 0.4f : 0.0f;
            return shade(kRampStorm, (c - 0.62f) * 4.0f + lift);
        },
        sky(kSkySeed));
}

TileScene rain(std::uint32_t seed) {
    return over(
        [=](float x, float y) {
            // Streaks stand 4 pixels apart and drift left by one pixel for every four down. Over a
            // full tile that makes 4 pixels, exactly one spacing, so streaks continue into the
            // tile below. The noise test on the next line breaks them into drops.
            const float along = std::fmod(x + y * 0.25f + 16.0f, 4.0f);
            if (along < 0.45f && pnoise(x, y, 4, seed) > 0.45f) return Paint::solid(kStorm2);
            return Paint::none();
        },
        sky(kSkySeed));
}

TileScene moon() {
    return over(
        [](float x, float y) {
            const float dx = x - 8, dy = y - 8, d = std::sqrt(dx * dx + dy * dy);
            // Outside the disc a halo fades from 4.0 to 2.2 over 1.2 pixels, ending close to the
            // sky's base of 2.3, so it has no hard outer edge.
            if (d > 6.2f) return d < 7.4f ? shade(kRampNight, 4.0f - (d - 6.2f) * 1.5f) : Paint::none();
            // dx + dy is negative toward the top left, which brightens that side. The two circles
            // that follow darken patches of the disc as craters.
            float pos = 1.6f - (dx + dy) * 0.09f;
            const float cx = x - 6, cy = y - 9;
            if (cx * cx + cy * cy < 2.5f) pos -= 0.9f;
            const float ex = x - 10, ey = y - 6;
            if (ex * ex + ey * ey < 1.3f) pos -= 0.7f;
            return shade(kRampBone, pos);
        },
        sky(kSkySeed));
}

TileScene bolt_sky() {
    // The path is computed once and captured, so the samples measure their distance to the same
    // bolt and the path is not rebuilt per pixel.
    const auto path = bolt_path({8, 0}, {8, 16}, 6, 3.5f, 77);
    return over(
        [path](float x, float y) {
            const float d = polyline_distance(path, x, y);
            // The distance bands run from the inside out, and the order matters: a point 0.3 away
            // would also pass the wider tests and lose its bright core.
            if (d < 0.5f) return Paint::solid(kBolt1);
            if (d < 1.4f) return Paint::solid(kStorm3);
            if (d < 2.6f) return shade(kRampNight, 4.5f);
            return Paint::none();
        },
        sky(kSkySeed));
}

// Back walls stay near the dark end of the stone ramp: base and variation are small compared with
// the solid stone tiles. The crack is prepared even when `cracked` is false, but is then not
// drawn.
TileScene brick_back(std::uint32_t seed, float base = 0.7f, bool cracked = false) {
    const auto crack = bolt_path({3, 2}, {12, 15}, 5, 2.0f, seed);
    return [=](float x, float y) {
        const Brick b = brick_at(x, y, 8, 4);
        if (b.mortar) return Paint::solid(kInk);
        if (cracked && polyline_distance(crack, x, y) < 0.55f) return Paint::solid(kInk);
        float pos = base + brick_hash(b, seed) * 0.5f + (pnoise(x, y, 8, seed) - 0.5f) * 0.5f;
        // Rows with v below 1 were already returned as mortar, so this lights the one-pixel strip
        // from 1 to 2 under the joint, the brick's upper edge.
        if (b.v < 2) pos += 0.35f;
        return shade(kRampStone, pos);
    };
}

TileScene window() {
    return over(
        [](float x, float y) {
            const float dx = x - 8;
            // Below y = 7 the opening has straight sides; above it, a half circle of radius 4
            // centred on (8, 7). At y = 7 both shapes are 4 wide on either side, so they join
            // without a step. The frame is the same shape one pixel larger.
            const bool in_arch = y >= 7 ? std::fabs(dx) < 4 : (dx * dx + (y - 7) * (y - 7)) < 16;
            const bool in_frame = y >= 7 ? std::fabs(dx) < 5 : (dx * dx + (y - 7) * (y - 7)) < 25;
            // The sill comes first because it is wider than the frame; the line after it ends the
            // window at y = 13, so neither glass nor frame runs down beside or below the sill.
            if (y >= 13 && y < 15 && std::fabs(dx) < 6) return shade(kRampStone, y < 14 ? 3.5f : 2.0f);
            if (y >= 13) return Paint::none();
            // Glass has to be tested before the frame, since the frame's shape contains the whole
            // opening and would otherwise cover it.
            if (in_arch && y > 2.2f) {
                if (std::fabs(dx) < 0.5f || std::fabs(y - 9.5f) < 0.5f) return Paint::solid(kInk);
                return shade(kRampEmber, 3.6f - (y - 3) * 0.22f - std::fabs(dx) * 0.12f);
            }
            if (in_frame && y > 1.2f) return shade(kRampStone, 2.6f - (dx + y * 0.3f) * 0.08f);
            return Paint::none();
        },
        brick_back(21));
}

TileScene back_pillar() {
    return over(
        [](float x, float y) {
            const float u = (x - 8) / 5.5f;
            if (std::fabs(u) >= 1) return Paint::none();
            // The cosine rounds the shaft: about 2.6 in the middle and 1.1 at the rim, with the u
            // term lightening the left side. The next line cuts two darker grooves at u = -0.45
            // and 0.45, roughly 2.5 pixels from the centre.
            float pos = 0.8f + 1.8f * std::cos(u * 1.4f) - u * 0.4f;
            if (std::fabs(std::fabs(u) - 0.45f) < 0.08f) pos -= 0.8f;
            if (std::fabs(u) > 0.9f) return Paint::solid(kInk);
            return shade(kRampStone, pos + (pnoise(x, y, 4, 5) - 0.5f) * 0.3f);
        },
        brick_back(13, 0.3f));
}

TileScene cave_back(std::uint32_t seed) {
    return [=](float x, float y) {
        const float n = pfbm(x, y, 2, seed, 4);
        // The deepest noise becomes flat ink pits; above the threshold the ramp starts at 0.15, so
        // the rock rises gently out of the dark instead of jumping to a mid tone.
        if (n < 0.3f) return Paint::solid(kInk);
        return shade(kRampStone, 0.15f + (n - 0.3f) * 2.2f);
    };
}

TileScene crystal_cave() {
    return over(
        [](float x, float y) {
            // Three leaning shards growing from the bottom.
            const float shards[3][3] = {{6, 5, -0.25f}, {9, 2.5f, 0.1f}, {12, 7, 0.35f}};
            for (const auto& s : shards) {
                const float top = s[1] + 4;
                if (y < top) continue;
                // The centre line shifts with height above the tile's bottom, which gives the
                // lean, while the half width grows by 0.28 per pixel below the tip. The first
                // shard is thus centred on x = 6 at its foot and on about 5.5 at its tip. Earlier
                // rows are drawn in front of later ones.
                const float cx = s[0] + (16 - y) * s[2] * 0.3f;
                const float half = (y - top) * 0.28f;
                const float dx = x - cx;
                if (std::fabs(dx) < half) return shade(kRampRune, dx < 0 ? 3.0f - (y - top) * 0.08f : 1.4f);
            }
            const float gx = x - 9, gy = y - 14;
            // The rock mound is tested after the shards, so they seem to grow out of it rather
            // than being buried.
            if (gx * gx + gy * gy < 30) return shade(kRampStone, 1.4f);
            return Paint::none();
        },
        cave_back(61));
}

TileScene wood_back(std::uint32_t seed) {
    return [=](float x, float y) {
        const float u = std::fmod(x, 4.0f);
        if (u < 0.7f) return Paint::solid(kInk);
        const int plank = static_cast<int>(x / 4);
        // Adding the plank number to the seed gives each board its own grain, and the hash gives
        // it its own brightness. The smaller factor on y stretches the grain along the board.
        float pos = 0.15f + (pnoise(x * 0.5f, y * 0.25f, 8, seed + static_cast<std::uint32_t>(plank)) - 0.5f) * 0.5f +
                    hash01(static_cast<std::uint32_t>(plank), seed) * 0.35f;
        if (u < 1.5f) pos += 0.3f;
        return shade(kRampBronze, pos);
    };
}

TileScene lamp_back() {
    return over(
        [](float x, float y) {
            const float dx = x - 8, dy = y - 9;
            if (std::fabs(dx) < 0.4f && y < 5) return Paint::solid(kStone1);
            // The lantern spans y = 5 to 11. Its sides and top band are metal, and what remains
            // inside is glass, brightest at the top centre. The cord above ends at y = 5, where
            // the lantern begins.
            if (std::fabs(dx) < 2.5f && dy > -4 && dy < 2) {
                if (std::fabs(dx) > 1.6f || dy < -3) return Paint::solid(kBronze1);
                return shade(kRampGold, 4.0f - std::fabs(dx) - (dy + 3) * 0.3f);
            }
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 7.5f) {
                // The pool of light repaints the boards, so it must use the same 4-pixel spacing
                // and 0.7 gap as wood_back or the gaps would break at the rim. At d = 7.5 the
                // position has fallen to 0.25, within the range of the unlit wood.
                const float u = std::fmod(x, 4.0f);
                if (u < 0.7f) return Paint::solid(kBronze0);
                return shade(kRampBronze, 1.6f - d * 0.18f);
            }
            return Paint::none();
        },
        wood_back(41));
}

// i picks the colour and tint, so every sample of one book must pass the same number. v is the
// distance below the book's top, whose first pixel is lightened.
Paint book_paint(int i, float v, std::uint32_t seed, bool lit) {
    static constexpr Ramp kBookRamps[] = {kRampEmber, kRampMoss, kRampRune, kRampGold, kRampBronze, kRampStorm};
    // The final % 6 keeps the index inside the array should the hash reach exactly 1.
    const Ramp r = kBookRamps[static_cast<std::size_t>(hash01(static_cast<std::uint32_t>(i), seed) * 6) % 6];
    float pos = (lit ? 1.6f : 0.7f) + hash01(static_cast<std::uint32_t>(i), seed, 2) * 0.6f;
    if (v < 1.0f) pos += 0.6f;
    // The cap keeps a light book just under the last shade of its ramp, whatever that ramp's
    // length: with four shades the limit is 2.8.
    return shade(r, std::min(pos, static_cast<float>(r.count - 1) - 0.2f));
}

TileScene shelves(std::uint32_t seed, bool lit) {
    return [=](float x, float y) {
        // Two shelves of 8 pixels fit in a tile, each with books in the upper 7 and a board in the
        // last one. Boards and side posts are settled before any book is looked for.
        const float shelf = std::fmod(y, 8.0f);
        if (shelf >= 7) return shade(kRampBronze, lit ? 2.0f : 1.2f);
        if (x < 1 || x >= 15) return shade(kRampBronze, lit ? 1.2f : 0.6f);
        // Books: widths 2 or 3, some shorter, a leaning gap now and then.
        int i = 0;
        float left = 1;
        const int course = static_cast<int>(y / 8);
        // Walks the books from the left until it reaches the one under x. The widths come from
        // hashes of index and shelf, so each sample retraces the same row without a stored layout.
        // A last book that runs past 15 is trimmed by the side post.
        while (left < 15) {
            const float w = 2 + std::floor(hash01(static_cast<std::uint32_t>(i), seed, static_cast<std::uint32_t>(course)) * 2);
            if (x < left + w) {
                const float height = 4.5f + hash01(static_cast<std::uint32_t>(i), seed + 9, static_cast<std::uint32_t>(course)) * 2.5f;
                // Books stand on the board at 7, so the gap is above them: a height of 5 puts the
                // top at 2, and smaller values of shelf show the dark behind.
                if (shelf < 7 - height) return Paint::solid(kInk);
                if (x - left < 0.6f) return Paint::solid(kInk);
                // Books are at least 2 wide in a 14-pixel shelf, so i stays below 7 and the step
                // of 11 keeps the two shelves from sharing book numbers.
                return book_paint(i + course * 11, shelf - (7 - height), seed, lit);
            }
            left += w;
            ++i;
        }
        return Paint::solid(kInk);
    };
}

TileScene chain_back() {
    return over(
        [](float x, float y) {
            const float dx = x - 8;
            const float v = std::fmod(y, 8.0f);
            const bool upright = std::fmod(y, 16.0f) < 8;
            // Links alternate between seen face-on (rings) and edge-on (bars).
            if (upright) {
                const float ex = dx / 2.4f, ey = (v - 4) / 4.2f;
                const float r = ex * ex + ey * ey;
                // The ring is an ellipse with its middle left out. Its half height of 4.2 slightly
                // exceeds the 4 available, so at the cut it is still about 0.7 pixels wide to each
                // side and meets the bar of the next link without a gap.
                if (r < 1 && r > 0.35f) return shade(kRampStorm, 2.6f - ex);
            } else if (std::fabs(dx) < 0.8f) {
                return shade(kRampStorm, 2.2f);
            }
            return Paint::none();
        },
        brick_back(33, 0.5f));
}

// The bias of 0.25 at the top, falling to 0 at the bottom, makes moss gather on upper edges. With
// amount 0.45 the threshold is 0.55, so noise of 0.3 is enough at y = 0 but 0.55 is needed at the
// foot. Colour starts at `base` on the threshold, so patches have soft rims.
TileScene moss_overlay(std::uint32_t seed, float amount, float base) {
    return [=](float x, float y) {
        const float m = pfbm(x, y, 4, seed, 3) + (1 - y / kT) * 0.25f;
        if (m < 1 - amount) return Paint::none();
        return shade(kRampMoss, base + (m - (1 - amount)) * 3.0f);
    };
}

TileScene reeds() {
    return over(
        [](float x, float y) {
            for (int k = 0; k < 5; ++k) {
                // Five stalks 3.2 apart fill exactly 16 pixels, which carries the spacing into the
                // next tile. The stalk number serves as phase, so they do not sway in step.
                const float cx = 1.5f + static_cast<float>(k) * 3.2f + wave(y, 1, static_cast<float>(k)) * 0.8f;
                if (std::fabs(x - cx) < 0.55f) return shade(kRampMoss, 0.4f + hash01(static_cast<std::uint32_t>(k), 8) * 0.7f);
            }
            return Paint::none();
        },
        sky(kSkySeed));
}

TileScene water(std::uint32_t seed) {
    return [=](float x, float y) {
        // Ripples are laid in rows 3 pixels high, each moved 5 pixels against the last; as the
        // wave repeats every 8, crests in neighbouring rows do not line up. The next line keeps
        // the crests, in the top 0.6 of a row, as short glints.
        const float r = wave(x + std::floor(y / 3) * 5, 2) * 0.5f + 0.5f;
        if (std::fmod(y, 3.0f) < 0.6f && r > 0.75f) return shade(kRampRune, 1.6f);
        return shade(kRampRune, 0.15f + pfbm(x, y, 2, seed, 2) * 0.5f);
    };
}

TileScene water_top() {
    // The surface runs along the top edge, so the tile sits under any background.
    return [](float x, float y) {
        const float line = 1.2f + wave(x, 2) * 0.5f;
        if (y < line + 0.8f) return shade(kRampRune, 3.0f - (y < line ? 0.6f : 0.0f));
        return water(31)(x, y);
    };
}

TileScene railing() {
    return over(
        [](float x, float y) {
            // The rail is decided before the posts, which start at y = 5 beneath it. Sky shows
            // through everywhere else.
            if (y >= 3 && y < 5) return shade(kRampBronze, y < 4 ? 1.8f : 0.9f);
            const float u = std::fmod(x, 4.0f);
            if (y >= 5 && u >= 1.5f && u < 2.7f) return shade(kRampBronze, u < 2 ? 0.9f : 0.4f);
            return Paint::none();
        },
        sky(kSkySeed));
}

// Distant hills: darker than the sky, with a moonlit rim along the ridge.
TileScene hill_fill(bool lights) {
    // The lit and unlit versions share one noise seed, so they can stand side by side without a
    // visible change in the hillside.
    return [=](float x, float y) {
        if (lights) {
            const float w[2][2] = {{4, 9}, {11, 6}};
            for (const auto& p : w)
                if (std::fabs(x - p[0]) < 0.6f && std::fabs(y - p[1]) < 0.6f) return Paint::solid(kGold3);
        }
        return shade(kRampNight, 1.1f + (pfbm(x, y, 2, 81, 3) - 0.5f) * 0.5f);
    };
}

TileScene hill_top() {
    const TileScene below = hill_fill(false), above = sky(kSkySeed);
    return [=](float x, float y) {
        // The ridge stays between 4.7 and 11.3, clear of both tile edges. Its waves repeat 1 and 3
        // times, so it leaves the tile at the height where the next one begins.
        const float ridge = 8 + wave(x, 1, 0.7f) * 2.5f + wave(x, 3, 0.2f) * 0.8f;
        if (y < ridge) return above(x, y);
        if (y < ridge + 0.8f) return shade(kRampNight, 3.2f);
        return below(x, y);
    };
}

// ---- Solid tiles: brighter, outlined, lit from the top left. ----

TileScene earth(std::uint32_t seed, bool roots) {
    return [=](float x, float y) {
        if (roots) {
            // Roots are tested before pebbles and therefore cross over them. One wanders sideways
            // around y = 6, the other hangs from about there down, near x = 10.
            const float r1 = std::fabs(y - (6 + wave(x, 1, 0.4f) * 2.5f + wave(x, 3) * 0.6f));
            const float r2 = std::fabs(x - (10 + wave(y, 1, 1.7f) * 2.0f));
            if (r1 < 0.6f || (r2 < 0.55f && y > 6)) return shade(kRampStone, 0.6f);
        }
        for (int k = 0; k < 3; ++k) {
            const float px = 2 + hash01(seed, static_cast<std::uint32_t>(k)) * 12;
            const float py = 2 + hash01(seed, static_cast<std::uint32_t>(k), 5) * 12;
            const float rx = 1.3f + hash01(seed, static_cast<std::uint32_t>(k), 6);
            // Pebbles are ellipses, a quarter flatter than wide. d runs from 0 at the centre to 1
            // at the rim: beyond 0.6 is a dark outline, inside it the stone is shaded from the top
            // left.
            const float dx = (x - px) / rx, dy = (y - py) / (rx * 0.75f);
            const float d = dx * dx + dy * dy;
            if (d < 1) return d > 0.6f ? Paint::solid(kStone0) : shade(kRampStone, 2.8f - (dx + dy) * 0.8f);
        }
        const float n = pfbm(x, y, 4, seed, 3);
        if (n < 0.32f) return shade(kRampBronze, 0.05f);
        return shade(kRampBronze, 0.45f + (n - 0.5f) * 1.2f);
    };
}

TileScene grass_top(int edge) {
    // edge: 0 middle, -1 the left end, +1 the right end.
    const TileScene soil = earth(101, false);
    return [=](float x, float y) {
        float h = 3.4f + wave(x, 2, 0.6f) * 0.9f + wave(x, 5) * 0.5f;
        // side is the distance from the open end. The middle tile uses 99, which makes the droop
        // term strongly negative, so max leaves the grass height alone.
        const float side = edge < 0 ? x : edge > 0 ? kT - x : 99.0f;
        // Toward an open end the turf hangs lower: 1.5 pixels from the edge it reaches at least y
        // = 4.1. Within 1.3 pixels h becomes 99 and grass covers the whole side, hiding the soil
        // there.
        h = std::max(h, 6.5f - side * 1.6f);
        if (side < 1.3f) h = 99;
        if (y < 0.9f) return Paint::solid(kMoss3);
        if (y < h) return shade(kRampMoss, 2.6f - y * 0.28f + (pnoise(x, y, 8, 3) - 0.5f) * 0.6f);
        if (y < h + 0.9f) return Paint::solid(kMoss0);
        return soil(x, y);
    };
}

Paint stone_block(const Brick& b, float x, float y, float bw, float bh, std::uint32_t seed, float base) {
    if (b.mortar) return Paint::solid(kStone0);
    float pos = base + brick_hash(b, seed) * 0.6f + (pnoise(x, y, 8, seed) - 0.5f) * 0.6f;
    // Bevels the block. The else keeps the top left corner from adding both highlights, as the top
    // edge wins. Highlight and shadow are separate chains, so a bottom left corner gets +0.45 and
    // -0.8 together. For bh = 8, light covers v from 1 to 2 and shadow begins at 6.5.
    if (b.v < 2) pos += 0.9f;
    else if (b.u < 2) pos += 0.45f;
    if (b.v > bh - 1.5f) pos -= 0.8f;
    else if (b.u > bw - 1.5f) pos -= 0.4f;
    return shade(kRampStone, pos);
}

// A width of 16 leaves one block per course, with the second course moved by half; 8 by 8 gives
// square stones, two to a course.
TileScene stone(std::uint32_t seed, float bw, float bh, float base = 2.0f) {
    return [=](float x, float y) { return stone_block(brick_at(x, y, bw, bh), x, y, bw, bh, seed, base); };
}

TileScene floor_top() {
    // The walking surface replaces the first 3.2 pixels of ordinary masonry, so the tile's lower
    // part still shows the block pattern, with its courses at the usual heights.
    const TileScene body = stone(211, 16, 8);
    return [=](float x, float y) {
        if (y < 1) return Paint::solid(kStone4);
        if (y < 2.5f) return shade(kRampStone, 3.2f - (pnoise(x, y, 8, 4) - 0.5f));
        if (y < 3.2f) return Paint::solid(kStone1);
        return body(x, y);
    };
}

TileScene mossy_stone() { return over(moss_overlay(71, 0.45f, 1.0f), stone(203, 8, 8)); }

// Similar to brick_back but in the bronze ramp, with paler mortar and a shadow along the lower
// edge as well, which makes these bricks stand out from the wall behind.
TileScene brick(std::uint32_t seed, float base) {
    return [=](float x, float y) {
        const Brick b = brick_at(x, y, 8, 4);
        if (b.mortar) return Paint::solid(kStone1);
        float pos = base + brick_hash(b, seed) * 0.6f + (pnoise(x, y, 8, seed) - 0.5f) * 0.4f;
        if (b.v < 2) pos += 0.45f;
        if (b.v > 3.2f) pos -= 0.4f;
        return shade(kRampBronze, pos);
    };
}

TileScene pillar() {
    return [](float x, float y) {
        const float u = (x - 8) / 8;
        if (std::fabs(u) > 0.94f) return Paint::solid(kInk);
        // Here the shaft fills the full tile and is brighter than the background pillar. The
        // grooves on the next line are centred on u = -0.1, not 0, which places them near x = 3.2
        // and 11.2.
        float pos = 1.0f + 2.8f * std::cos(u * 1.5f) - (u + 0.3f) * 0.9f;
        if (std::fabs(std::fabs(u + 0.1f) - 0.5f) < 0.06f) pos -= 1.1f;
        return shade(kRampStone, pos + (pnoise(x, y, 4, 8) - 0.5f) * 0.4f);
    };
}

// Returns no paint outside a radius of about 1.4, so the caller can try several rivets in turn and
// carry on to the plate when none covers the point. The half facing the top left is bright, the
// other dark.
Paint rivet(float x, float y, float cx, float cy) {
    const float dx = x - cx, dy = y - cy;
    const float d = dx * dx + dy * dy;
    if (d > 2.0f) return Paint::none();
    return shade(kRampStorm, dx + dy < 0 ? 4.6f : 1.2f);
}

TileScene metal(bool seam) {
    return [=](float x, float y) {
        // The light edges come before the dark ones, so the top right and bottom left corners,
        // which belong to both, turn out light.
        if (x < 0.8f || y < 0.8f) return Paint::solid(kStorm4);
        if (x > 15.2f || y > 15.2f) return Paint::solid(kStorm0);
        if (seam && std::fabs(y - 8) < 0.5f) return Paint::solid(kStorm0);
        const float corners[4][2] = {{3, 3}, {13, 3}, {3, 13}, {13, 13}};
        const float seam_rivets[3][2] = {{4, 10}, {8, 10}, {12, 10}};
        if (seam) {
            for (const auto& r : seam_rivets)
                if (const Paint p = rivet(x, y, r[0], r[1]); !p.transparent()) return p;
        } else {
            for (const auto& r : corners)
                if (const Paint p = rivet(x, y, r[0], r[1]); !p.transparent()) return p;
        }
        // A diagonal gleam along the lines where x - y is 8 or -8. The 32 keeps fmod's argument
        // positive, since x - y can fall to -16 and fmod keeps the sign.
        const float sheen = std::fabs(std::fmod(x - y + 32.0f, 16.0f) - 8) < 1.2f ? 0.6f : 0.0f;
        return shade(kRampStorm, 2.2f + sheen - y * 0.04f + (pnoise(x, y, 8, 12) - 0.5f) * 0.3f);
    };
}

TileScene metal_top() {
    // The riveted plate supplies the body because its seam and rivets lie from y = 7.5 down, below
    // the gilded strip that covers the first 3.2 pixels.
    const TileScene body = metal(true);
    return [=](float x, float y) {
        if (y < 1) return Paint::solid(kGold3);
        if (y < 2.5f) return shade(kRampGold, 1.5f);
        if (y < 3.2f) return Paint::solid(kStorm0);
        return body(x, y);
    };
}

TileScene beam() {
    return [](float x, float y) {
        const float v = std::fmod(y, 4.0f);
        const int plank = static_cast<int>(y / 4);
        if (v < 0.7f) return Paint::solid(kInk);
        // Shifts the joint by 5 pixels from plank to plank so the ends are staggered. In plank 2
        // the shift is 10, which puts the joint at x = 6; the nails at 2 and 13 move along and
        // appear at x = 8 and 3.
        const float end = std::fmod(x + static_cast<float>(plank) * 5, 16.0f);
        if (end < 0.6f) return Paint::solid(kBronze0);
        if ((std::fabs(end - 2) < 0.6f || std::fabs(end - 13) < 0.6f) && std::fabs(v - 2.3f) < 0.6f) return Paint::solid(kGold3);
        float pos = 1.2f + (pnoise(x * 0.3f, y * 2, 8, 21 + static_cast<std::uint32_t>(plank)) - 0.5f) * 0.8f;
        if (v < 1.6f) pos += 0.6f;
        if (v > 3.4f) pos -= 0.5f;
        return shade(kRampBronze, pos);
    };
}

TileScene cave_rock(std::uint32_t seed, bool top, bool ceiling) {
    const auto crack = bolt_path({2, 4}, {14, 12}, 5, 2.5f, seed);
    return [=](float x, float y) {
        if (top) {
            const float edge = 2.2f + wave(x, 2, 1.0f) * 0.8f + wave(x, 3) * 0.4f;
            if (y < 0.9f) return Paint::solid(kStone4);
            if (y < edge) return shade(kRampStone, 3.3f - y * 0.4f);
            if (y < edge + 0.8f) return Paint::solid(kStone0);
        }
        // Darkens the underside along a wavy line between 11.3 and 13.7, before the crack is
        // tested, so the crack does not show in that shadow.
        if (ceiling && y > 12.5f + wave(x, 3, 0.7f) * 1.2f) return shade(kRampStone, 0.3f);
        if (polyline_distance(crack, x, y) < 0.5f) return Paint::solid(kStone0);
        const float n = pfbm(x, y, 2, seed, 4);
        // Relief from a slope: the noise up and to the left minus the noise here. If it is 0.45
        // there and 0.5 here, the surface rises away from the light's side, light is -0.05 and the
        // sample brightens by 0.3.
        const float light = pfbm(x - 0.8f, y - 0.8f, 2, seed, 4) - n;
        return shade(kRampStone, 1.3f + (n - 0.5f) * 1.6f - light * 6.0f);
    };
}

TileScene ceiling() {
    const TileScene body = stone(227, 16, 8, 1.5f);
    return [=](float x, float y) {
        if (y > 14.5f) return Paint::solid(kStone0);
        // Adding 13 before the remainder puts the drips at x = 1, 8 and 15, one pixel wide. They
        // hang from y = 11 down to the dark lower edge.
        const float drip = std::fmod(x + 16.0f - 3.0f, 7.0f);
        if (y > 11 && drip < 1.0f && y < 14.5f) return shade(kRampStorm, 2.5f);
        return body(x, y);
    };
}

TileScene bridge_deck() {
    return [](float x, float y) {
        if (y < 1) return Paint::solid(kBronze2);
        if (y < 4) return shade(kRampBronze, 1.6f + (pnoise(x * 0.3f, y, 8, 3) - 0.5f) * 0.6f);
        // This dark line separates the deck from the fascia below it, where boards 8 pixels wide
        // carry a bolt at heights 7 and 13.
        if (y < 5) return Paint::solid(kInk);
        const float u = std::fmod(x, 8.0f);
        if (u < 0.8f) return Paint::solid(kInk);
        if (std::fabs(u - 4) < 0.7f && (std::fabs(y - 7) < 0.7f || std::fabs(y - 13) < 0.7f)) return Paint::solid(kStorm4);
        return shade(kRampBronze, 1.0f - (y - 5) * 0.05f + (u < 2 ? 0.4f : 0.0f));
    };
}

TileScene rune_stone() {
    // The first point is repeated at the end to close the outline. Samples are then coloured by
    // distance: a bright core up to 0.6, a dim glow up to 1.5, and one large stone block beyond.
    const std::vector<Vec> glyph = {{5, 4}, {8, 11}, {11, 4}, {8, 7}, {5, 4}};
    const TileScene body = stone(241, 16, 16, 1.4f);
    return [=](float x, float y) {
        const float d = polyline_distance(glyph, x, y);
        if (d < 0.6f) return shade(kRampRune, 3.0f);
        if (d < 1.5f) return shade(kRampRune, 1.3f);
        return body(x, y);
    };
}

TileScene gold_block() {
    return [](float x, float y) {
        if (x < 0.8f || y < 0.8f) return Paint::solid(kGold4);
        if (x > 15.2f || y > 15.2f) return Paint::solid(kGold0);
        // Distance as the sum of both offsets gives a diamond. A dark groove lies at 5 and a light
        // line just outside it; since the groove is tested first, the line keeps the part from 5.6
        // to 6.4. Inside, 0.6 is added so the centre looks raised.
        const float d = std::fabs(x - 8) + std::fabs(y - 8);
        if (std::fabs(d - 5) < 0.6f) return Paint::solid(kGold1);
        if (std::fabs(d - 5.9f) < 0.5f) return Paint::solid(kGold4);
        return shade(kRampGold, 2.6f - (x + y) * 0.05f + (d < 5 ? 0.6f : 0.0f));
    };
}

TileScene cracked() {
    const auto crack = bolt_path({1, 2}, {15, 13}, 6, 3.0f, 404);
    // The branch starts at the tile's centre and runs to the bottom edge, with a seed of its own
    // so that it does not bend like the main crack.
    const auto branch = bolt_path({8, 8}, {5, 16}, 3, 1.5f, 405);
    const TileScene body = stone(251, 16, 8, 1.6f);
    return [=](float x, float y) {
        if (polyline_distance(crack, x, y) < 0.6f || polyline_distance(branch, x, y) < 0.5f) return Paint::solid(kInk);
        return body(x, y);
    };
}

TileScene vine_wall(std::uint32_t seed) {
    const TileScene wall = stone(seed, 8, 8, 1.2f);
    return [=](float x, float y) {
        for (int s = 0; s < 2; ++s) {
            // The seed sets the sway in radians, so two vine tiles built with different seeds hang
            // differently. One full wave per tile keeps a strand unbroken when tiles are stacked.
            const float cx = (s == 0 ? 4.5f : 11.5f) + wave(y, 1, static_cast<float>(seed + static_cast<std::uint32_t>(s) * 2)) * 1.4f;
            const float dx = x - cx;
            if (std::fabs(dx) < 0.9f) return shade(kRampMoss, dx < 0 ? 3.0f : 1.6f);
            // Leaves every four pixels, alternating sides.
            const float v = std::fmod(y + static_cast<float>(s) * 2, 4.0f);
            // The leaf number's parity picks the side: on the first strand y = 5 gives leaf 1,
            // which is odd and sits to the right, 2 pixels from the stem. The second strand is
            // offset by 2 pixels so that the leaves of the two do not line up.
            const float side = (static_cast<int>((y + static_cast<float>(s) * 2) / 4) & 1) ? 1.0f : -1.0f;
            const float lx = dx - side * 2.0f, ly = v - 2;
            if (lx * lx * 0.45f + ly * ly < 1.6f) return shade(kRampMoss, 2.4f - ly * 0.4f - lx * side * 0.3f);
        }
        return wall(x, y);
    };
}

TileScene ladder_wall() {
    const TileScene wall = stone(263, 16, 8, 1.1f);
    return [=](float x, float y) {
        const bool rail = (x >= 3 && x < 4.8f) || (x >= 11.2f && x < 13);
        // Rungs every 4 pixels divide the tile evenly, so stacked ladders keep their spacing.
        // Rails are tested first and pass in front of the rungs, and the 0.8 pixels below a rung
        // are its shadow on the wall.
        const float v = std::fmod(y, 4.0f);
        if (rail) return shade(kRampBronze, (x < 4 || (x >= 11.2f && x < 12)) ? 2.0f : 1.0f);
        if (x >= 4.8f && x < 11.2f && v < 1.6f) return shade(kRampGold, v < 0.8f ? 3.0f : 1.4f);
        if (x >= 4.8f && x < 11.2f && v < 2.4f) return Paint::solid(kStone0);
        return wall(x, y);
    };
}

TileScene glass(bool top) {
    return [=](float x, float y) {
        if (top && y < 1) return Paint::solid(kRune3);
        if (top && y < 2.2f) return shade(kRampRune, 2.4f);
        // Facets: diagonal bands of two slopes.
        const float a = std::fmod(x + y * 0.5f + 16, 8.0f), b = std::fmod(x - y * 0.7f + 32, 11.0f);
        if (a < 0.6f || b < 0.5f) return shade(kRampRune, 3.0f);
        const float pos = 1.0f + (a / 8.0f) * 1.2f - (b / 11.0f) * 0.5f;
        if (x > 15.3f || y > 15.3f) return Paint::solid(kRune0);
        return shade(kRampRune, pos);
    };
}

// ---- One-way platforms: a thin walkway over a background. ----

TileScene plank(int end, TileScene bg) {
    return over(
        [=](float x, float y) {
            if (end < 0 && x < 1) return Paint::none();
            if (end > 0 && x > 15) return Paint::none();
            if (y < 5) {
                if (y < 1) return Paint::solid(kBronze2);
                if (y > 4) return Paint::solid(kInk);
                const float u = std::fmod(x, 16.0f);
                if ((end < 0 && x < 2) || (end > 0 && x > 14)) return Paint::solid(kBronze0);
                if ((std::fabs(u - 3) < 0.6f || std::fabs(u - 12) < 0.6f) && std::fabs(y - 2.5f) < 0.6f) return Paint::solid(kGold3);
                return shade(kRampBronze, 1.5f + (pnoise(x * 0.3f, y * 2, 8, 9) - 0.5f) * 0.6f - y * 0.1f);
            }
            // Brackets carry the ends.
            if (end != 0) {
                // Measuring inward from the outer side lets one formula draw both brackets. At y =
                // 10 the strut is at bx = 4, which is x = 6 on a left end and x = 10 on a right
                // one.
                const float bx = end < 0 ? x - 2 : 14 - x;
                if (bx >= 0 && bx < 1.5f && y < 12) return shade(kRampBronze, 0.8f);
                if (y < 12 && std::fabs(bx - (y - 5) * 0.8f) < 0.7f && bx < 7) return shade(kRampBronze, 0.5f);
            }
            return Paint::none();
        },
        std::move(bg));
}

TileScene grate(TileScene bg) {
    return over(
        [](float x, float y) {
            if (y >= 4.5f) return Paint::none();
            if (y < 1) return Paint::solid(kStorm4);
            if (y > 3.6f) return Paint::solid(kStorm0);
            const float u = std::fmod(x, 4.0f);
            // The holes return no paint, so the background shows through the grating itself and
            // not just beneath it.
            if (u > 1.2f && u < 3.2f && y > 1.6f && y < 3.2f) return Paint::none();
            return shade(kRampStorm, 2.6f);
        },
        std::move(bg));
}

TileScene ledge(TileScene bg) {
    return over(
        [](float x, float y) {
            // The noise is read at y = 0, so the lower edge depends on x alone and forms one
            // ragged line between 4.2 and 6.4. It wraps with the tile, so ledges join.
            const float bottom = 4.2f + pnoise(x, 0, 4, 19) * 2.2f;
            if (y >= bottom) return Paint::none();
            if (y < 1) return Paint::solid(kStone4);
            if (y > bottom - 1) return Paint::solid(kStone0);
            return shade(kRampStone, 3.0f - y * 0.3f + (pnoise(x, y, 8, 20) - 0.5f) * 0.5f);
        },
        std::move(bg));
}

// One row of the tileset. The name is a view that owns no text, so it has to refer to something
// that lasts, such as the string literals used in the table.
struct TileDef {
    std::uint16_t id;
    std::string_view name;
    TileInfo info;
    TileScene scene;
};

constexpr TileInfo kBack{};
constexpr TileInfo kSolid{true, false, false};
constexpr TileInfo kOneWay{false, true, false};
// Climbable tiles carry the solid flag too: vines and ladders here are wall faces, not openings to
// walk through.
constexpr TileInfo kClimb{true, false, true};

// Rows may stand in any order, as the id alone decides where a tile lands. Ids must be unique:
// find_def would return the first of two, while the sheet would draw both into the same cell.
const std::vector<TileDef>& tile_defs() {
    using namespace tile;
    // A function-local static is built once, on the first call, and lives until the program ends.
    // References and pointers into it therefore stay valid, provided the vector is not changed.
    static const std::vector<TileDef> defs = [] {
        // Platforms reuse the very scenes of the plain background tiles, so a walkway placed
        // beside its background shows the same pattern behind it.
        const TileScene sky_bg = sky(kSkySeed), brick_bg = brick_back(7), cave_bg = cave_back(12), wood_bg = wood_back(14);
        return std::vector<TileDef>{
            {kVoid, "void", kBack, [](float, float) { return Paint::none(); }},
            {kSky, "sky", kBack, sky_bg},
            {kSkyStars, "sky with stars", kBack, stars(2, 3)},
            {kSkyStars2, "sky with stars 2", kBack, stars(3, 2)},
            {kSkyCloud, "cloud", kBack, cloud(4)},
            {kSkyCloud2, "cloud 2", kBack, cloud(5)},
            {kSkyRain, "rain", kBack, rain(6)},
            {kBrickBack, "back bricks", kBack, brick_bg},
            {kBrickBack2, "back bricks 2", kBack, brick_back(8, 0.5f)},
            {kBrickBackCracked, "cracked back bricks", kBack, brick_back(9, 0.6f, true)},
            {kWindow, "lit window", kBack, window()},
            {kBackPillar, "back pillar", kBack, back_pillar()},
            {kCaveBack, "cave", kBack, cave_bg},
            {kCaveBack2, "cave 2", kBack, cave_back(13)},
            {kWoodBack, "wood panels", kBack, wood_bg},
            {kShelfBack, "bookshelf", kBack, shelves(15, false)},

            {kGrassTop, "grass", kSolid, grass_top(0)},
            {kGrassTopL, "grass, left end", kSolid, grass_top(-1)},
            {kGrassTopR, "grass, right end", kSolid, grass_top(1)},
            {kEarth, "earth", kSolid, earth(19, false)},
            {kEarth2, "earth 2", kSolid, earth(20, false)},
            {kEarthRoots, "earth with roots", kSolid, earth(21, true)},
            {kFloorTop, "stone floor", kSolid, floor_top()},
            {kStone, "stone blocks", kSolid, stone(23, 16, 8)},
            {kStoneSquare, "square stones", kSolid, stone(24, 8, 8)},
            {kStoneMoss, "mossy stones", kSolid, mossy_stone()},
            {kBrick, "bricks", kSolid, brick(26, 0.7f)},
            {kBrick2, "dark bricks", kSolid, brick(27, 0.4f)},
            {kPillar, "pillar", kSolid, pillar()},
            {kMetal, "iron plate", kSolid, metal(false)},
            {kMetalRivets, "riveted iron", kSolid, metal(true)},
            {kBeam, "timber", kSolid, beam()},

            {kCaveRock, "rock", kSolid, cave_rock(32, false, false)},
            {kCaveRock2, "rock 2", kSolid, cave_rock(33, false, false)},
            {kCaveTop, "rock top", kSolid, cave_rock(34, true, false)},
            {kCeiling, "stone ceiling", kSolid, ceiling()},
            {kCaveCeiling, "rock ceiling", kSolid, cave_rock(36, false, true)},
            {kMetalTop, "iron walkway", kSolid, metal_top()},
            {kBridgeDeck, "bridge deck", kSolid, bridge_deck()},
            {kRuneStone, "rune stone", kSolid, rune_stone()},
            {kGoldBlock, "gilded block", kSolid, gold_block()},
            {kCracked, "cracked stone", kSolid, cracked()},
            {kVine, "vines", kClimb, vine_wall(42)},
            {kVine2, "vines 2", kClimb, vine_wall(43)},
            {kLadder, "ladder", kClimb, ladder_wall()},
            {kShelfBlock, "bookcase", kSolid, shelves(45, true)},
            {kGlass, "glass", kSolid, glass(false)},
            {kGlassTop, "glass top", kSolid, glass(true)},

            {kPlankSkyL, "planks over sky, left", kOneWay, plank(-1, sky_bg)},
            {kPlankSky, "planks over sky", kOneWay, plank(0, sky_bg)},
            {kPlankSkyR, "planks over sky, right", kOneWay, plank(1, sky_bg)},
            {kPlankBrickL, "planks over bricks, left", kOneWay, plank(-1, brick_bg)},
            {kPlankBrick, "planks over bricks", kOneWay, plank(0, brick_bg)},
            {kPlankBrickR, "planks over bricks, right", kOneWay, plank(1, brick_bg)},
            {kPlankCaveL, "planks in a cave, left", kOneWay, plank(-1, cave_bg)},
            {kPlankCave, "planks in a cave", kOneWay, plank(0, cave_bg)},
            {kPlankCaveR, "planks in a cave, right", kOneWay, plank(1, cave_bg)},
            {kPlankWoodL, "planks over panels, left", kOneWay, plank(-1, wood_bg)},
            {kPlankWood, "planks over panels", kOneWay, plank(0, wood_bg)},
            {kPlankWoodR, "planks over panels, right", kOneWay, plank(1, wood_bg)},
            {kGrateSky, "grating over sky", kOneWay, grate(sky_bg)},
            {kGrateBrick, "grating over bricks", kOneWay, grate(brick_bg)},
            {kLedgeSky, "stone ledge over sky", kOneWay, ledge(sky_bg)},
            {kLedgeCave, "stone ledge in a cave", kOneWay, ledge(cave_bg)},

            {kSkyDeep, "deep sky", kBack, sky(64, 1.5f)},
            {kSkyBolt, "distant lightning", kBack, bolt_sky()},
            {kBrickBackMoss, "mossy back bricks", kBack, over(moss_overlay(66, 0.35f, 0.2f), brick_back(66, 0.5f))},
            {kChainBack, "hanging chain", kBack, chain_back()},
            {kReedsBack, "reeds", kBack, reeds()},
            {kWaterBack, "water", kBack, water(69)},
            {kWaterTop, "water surface", kBack, water_top()},
            {kRailBack, "railing", kBack, railing()},
            {kWoodBackLamp, "lamp on panels", kBack, lamp_back()},
            {kCaveBackCrystal, "crystals", kBack, crystal_cave()},
            {kBrickBackDark, "dark back bricks", kBack, brick_back(74, 0.1f)},
            {kSkyMoon, "moon", kBack, moon()},
            {kHillTop, "hill ridge", kBack, hill_top()},
            {kHillFill, "hill", kBack, hill_fill(false)},
            {kHillLights, "hill with lights", kBack, hill_fill(true)},
        };
    }();
    return defs;
}

// A linear search, adequate for a table this small. It gives null for an unknown id, and both
// callers have to handle that.
const TileDef* find_def(std::uint16_t id) {
    for (const auto& d : tile_defs())
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace

// An unknown id throws, because there is no harmless default: guessing the flags would change what
// can be stood on.
TileInfo tile_info(std::uint16_t id) {
    const TileDef* d = find_def(id);
    if (!d) throw std::out_of_range("tile " + std::to_string(id) + " is not in the tileset");
    return d->info;
}

// Unlike tile_info this does not throw but answers "?", so it can be used for labels with any id.
// The view refers to a literal and does not expire.
std::string_view tile_name(std::uint16_t id) {
    const TileDef* d = find_def(id);
    return d ? d->name : std::string_view("?");
}

// Renders the full tileset anew on each call and returns it by value, so callers should keep the
// result rather than ask repeatedly.
WorldArt tileset_art() {
    // Rounds up so that a partly filled last row still gets its space: with 8 across, 60 tiles
    // would need (60 + 7) / 8 = 8 rows. Ids have to stay below kTileCount to fall inside the
    // sheet.
    const int rows = (tile::kTileCount + kTilesAcross - 1) / kTilesAcross;
    WorldArt sheet;
    sheet.lo = IndexedImage(kTilesAcross * kTileSize, rows * kTileSize);
    for (auto& hi : sheet.hi) hi = ArgbImage(sheet.lo.width * kHdScale, sheet.lo.height * kHdScale);
    for (const auto& def : tile_defs()) {
        // The id is the cell number, counted left to right and then down, so whoever reads the
        // sheet can find a tile by the same arithmetic.
        const int x = (def.id % kTilesAcross) * kTileSize, y = (def.id / kTilesAcross) * kTileSize;
        const WorldArt art = render_world(def.scene, kTileSize, kTileSize);
        sheet.lo.blit(art.lo, x, y);
        // The variants share one layout, kHdScale times the low-resolution one, which is why the
        // cell's corner is scaled by the same factor.
        for (int v = 0; v < kWorldVariants; ++v)
            sheet.hi[static_cast<std::size_t>(v)].blit(art.hi[static_cast<std::size_t>(v)], x * kHdScale, y * kHdScale);
    }
    return sheet;
}

}  // namespace stormrend_oathfall_pc::demo
