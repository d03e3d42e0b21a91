#include "common/sheet.hpp"

#include <algorithm>
#include <stdexcept>

namespace stormrend_oathfall_pc::demo {

Sheet pack_sheet(const std::vector<Piece>& pieces, int max_width) {
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(pieces.size());
    int x = 0, y = 0, shelf = 0, width = 1, height = 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& lo = pieces[i].art.lo;
        if (lo.width == 0 || lo.height == 0) continue;
        if (lo.width > max_width) throw std::length_error("sheet: piece wider than the sheet");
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
