// A generated pack directory of sprite sheets for whole-process decoding benchmarks: 24 palette
// sheets of 256 x 256 (RP1), 6 flat-colour RGBA sheets (RP2) and 6 painted-gradient RGBA sheets
// (RP3) of 1024 x 1024, written as an encoder does (adaptive row filters, zlib level 6, IDAT in
// 8 KiB chunks). The same seed always gives the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>

namespace stormrend_oathfall_pc::bench {

struct SheetPackSummary {
    std::size_t sheets = 0;
    std::size_t png_bytes = 0;
    std::size_t pixel_bytes = 0;  // decoded ARGB bytes of all sheets
};

// Writes RP1, RP2 and RP3 into dir (created when missing).
SheetPackSummary write_sheet_pack(const std::filesystem::path& dir);

}  // namespace stormrend_oathfall_pc::bench
