// Writes the generated sheet pack of the decoding benchmarks into a directory, for timing the
// programs by hand: make_sheet_pack DIR
#include <cstdio>

#include "sheet_pack.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const auto summary = stormrend_oathfall_pc::bench::write_sheet_pack(argv[1]);
    std::printf("%zu sheets, %zu bytes of PNG, %zu bytes of pixels\n", summary.sheets, summary.png_bytes,
                summary.pixel_bytes);
    return 0;
}
