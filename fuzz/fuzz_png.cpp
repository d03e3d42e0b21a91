// Any byte sequence: decode_png returns pixels or a message, and png_plte a location or
// nothing, never a crash. A decoded picture survives a round trip through the writer.
#include <cstddef>
#include <cstdint>

#include "assets/png.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    auto plte = png_plte(bytes);
    volatile std::size_t sink = plte ? plte->first + plte->second : 0;
    (void)sink;
    auto image = decode_png(bytes);
    if (!image) {
        if (image.error().message.empty()) __builtin_trap();
        return 0;
    }
    if (image->pixels.size() != std::size_t{image->width} * image->height) __builtin_trap();
    if (image->pixels.size() > 65536) return 0;
    Bytes rgba;
    rgba.reserve(image->pixels.size() * 4);
    for (std::uint32_t p : image->pixels) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
    }
    auto again = decode_png(encode_png_rgba(image->width, image->height, rgba));
    if (!again || again->pixels != image->pixels) __builtin_trap();
    return 0;
}
