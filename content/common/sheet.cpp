/*
 * Places pictures on one phone sheet and copies their HD twins to the same spots at kHdScale times
 * the coordinates, so one set of frames serves both. Packing first decides all positions and the
 * sheet size, then allocates the two images and copies. Cropping is a separate step for a piece
 * before it is packed; it shifts the anchor to make up for the margin it removes.
 */
#include "common/sheet.hpp"

#include <algorithm>
#include <stdexcept>

namespace stormrend_oathfall_pc::demo {

Sheet pack_sheet(const std::vector<Piece>& pieces, int max_width, bool tallest_first) {
    struct Place {
        int x = 0, y = 0;
    };
    // Sorting indexes rather than pieces lets placement run in another order while frames[i] still
    // belongs to pieces[i].
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (tallest_first)
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int ha = pieces[a].art.lo.height, hb = pieces[b].art.lo.height;
            return ha != hb ? ha > hb : a < b;  // equal heights keep their order
        });
    std::vector<Place> places(pieces.size());
    // Starting width and height at 1 gives a 1 x 1 sheet when there is nothing to place.
    int x = 0, y = 0, shelf = 0, width = 1, height = 1;
    for (const std::size_t i : order) {
        const auto& lo = pieces[i].art.lo;
        if (lo.width == 0 || lo.height == 0) continue;
        if (lo.width > max_width) throw std::length_error("sheet: piece wider than the sheet");
        // x already includes the gap. With max_width 10, widths 4 and 5 share a shelf (5 + 5 =
        // 10), but 5 and 5 do not (6 + 5 = 11).
        if (x > 0 && x + lo.width > max_width) {
            y += shelf + 1;
            x = 0;
            shelf = 0;
        }
        places[i] = {x, y};
        x += lo.width + 1;
        shelf = std::max(shelf, lo.height);
        width = std::max(width, places[i].x + lo.width);
        height = std::max(height, places[i].y + lo.height);
    }
    Sheet sheet;
    sheet.lo = IndexedImage(width, height);
    sheet.hi = ArgbImage(width * kHdScale, height * kHdScale);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        Frame f;
        f.anchor_x = p.anchor_x;
        f.anchor_y = p.anchor_y;
        f.aux_x = p.aux_x;
        f.aux_y = p.aux_y;
        f.aux_w = p.aux_w;
        f.aux_h = p.aux_h;
        if (p.art.lo.width > 0 && p.art.lo.height > 0) {
            // The HD copy reuses the phone position times four, so a twin of another size would
            // not match its frame.
            if (p.art.hi.width != p.art.lo.width * kHdScale || p.art.hi.height != p.art.lo.height * kHdScale)
                throw std::logic_error("sheet: HD picture is not four times the phone picture");
            sheet.lo.blit(p.art.lo, places[i].x, places[i].y);
            sheet.hi.blit(p.art.hi, places[i].x * kHdScale, places[i].y * kHdScale);
            f.src_x = places[i].x;
            f.src_y = places[i].y;
            f.width = p.art.lo.width;
            f.height = p.art.lo.height;
        }
        sheet.frames.push_back(f);
    }
    return sheet;
}

Piece piece_at(Art art, int x, int y) {
    Piece p;
    p.art = std::move(art);
    p.anchor_x = x;
    p.anchor_y = y;
    return p;
}

}  // namespace stormrend_oathfall_pc::demo

namespace stormrend_oathfall_pc::demo {

Piece cropped(Piece piece) {
    const auto& lo = piece.art.lo;
    const auto& hi = piece.art.hi;
    // x1 stays -1 until a pixel is found, which is the test for an empty picture below.
    int x0 = lo.width, y0 = lo.height, x1 = -1, y1 = -1;
    auto grow = [&](int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (int y = 0; y < lo.height; ++y)
        for (int x = 0; x < lo.width; ++x)
            if (lo.at(x, y)) grow(x, y);
    // HD pixels count too, so a detail too fine for the phone picture is not cut off. HD column 9
    // widens the box to phone column 9 / 4 = 2.
    for (int y = 0; y < hi.height; ++y)
        for (int x = 0; x < hi.width; ++x)
            if (hi.at(x, y) >> 24) grow(x / kHdScale, y / kHdScale);
    if (x1 < 0) return Piece{Art{}, piece.anchor_x, piece.anchor_y, piece.aux_x, piece.aux_y, piece.aux_w, piece.aux_h};
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    Art art{IndexedImage(w, h), ArgbImage(w * kHdScale, h * kHdScale)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) art.lo.set(x, y, lo.at(x0 + x, y0 + y));
    for (int y = 0; y < h * kHdScale; ++y)
        for (int x = 0; x < w * kHdScale; ++x) art.hi.set(x, y, hi.at(x0 * kHdScale + x, y0 * kHdScale + y));
    // lo and hi refer into piece.art, so the copies above must be finished before this replaces
    // it.
    piece.art = std::move(art);
    piece.anchor_x += x0;
    piece.anchor_y += y0;
    return piece;
}

}  // namespace stormrend_oathfall_pc::demo
