// Scanline reconstruction of the PNG reader: undoes a row's filter and writes its pixels as
// 0xAARRGGBB words in the same pass. Internal to the reader; the tests call it directly to
// hold the vector code against the plain code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stormrend_oathfall_pc::png_rows {

// One row of 8-bit RGBA: `src` holds the row's 4 * width filtered bytes (after the filter
// type byte), `prev` the reconstructed row above (all zeros for the first row). The
// reconstructed bytes go to `cur` (the next row's `prev`), the pixels to `out`. The filter
// type must be 0 to 4.
void rgba_row(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
              std::uint32_t* out, std::size_t width);

// One row of 8-bit palette indexes, reconstructed into `cur` and looked up in `lut` (256
// entries) into `out`.
void index_row(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
               const std::uint32_t* lut, std::uint32_t* out, std::size_t width);

// The same rows with the plain byte-by-byte code, for comparison.
void rgba_row_plain(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
                    std::uint32_t* out, std::size_t width);

}  // namespace stormrend_oathfall_pc::png_rows
