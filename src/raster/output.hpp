// How a drawn frame is shown in an area of pixels (a window's client area, say): the size it
// takes there, the filter that enlarges it, and the black bars that centre it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// A size in physical pixels.
struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// How frames are enlarged for the window. Auto: nearest neighbour at whole factors of a standard
// frame, bilinear otherwise (the window's own rule); the others at every size.
enum class OutputFilter : std::uint8_t { Auto, Bilinear, Nearest };

// The size a drawn frame takes in a client area: the largest that fits with the frame's
// proportions, reached by nearest-neighbour enlargement (`whole` = the factor) when that is a
// whole factor of a standard frame, and by the bilinear filter (`whole` = 0) otherwise.
// Nothing for an empty client area.
// Another filter than Auto changes the choice: Bilinear always filters (`whole` = 0), Nearest
// always samples the nearest pixel (`sharp`, with `whole` set where the factor is whole).
struct ScaledSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t whole = 0;
    bool sharp = false;
};
std::optional<ScaledSize> scaled_size(const Framebuffer& frame, PixelSize client,
                                      OutputFilter filter = OutputFilter::Auto);
// The frame scaled to that size. Nothing for an empty client area.
std::optional<Framebuffer> scale_for_client(const Framebuffer& frame, PixelSize client,
                                            OutputFilter filter = OutputFilter::Auto);
// Clears the buffer to black and copies the image centred into it (alpha dropped), cutting off
// what falls outside.
void blit_centred(const Framebuffer& image, std::span<std::uint32_t> buffer, PixelSize client);
// What a redraw shows: blit_centred(scale_for_client(frame)), with the picture scaled straight
// into the buffer (no scaled copy, no second pass). A buffer smaller than the client area is
// left as it is.
void present_centred(const Framebuffer& frame, std::span<std::uint32_t> buffer, PixelSize client,
                     OutputFilter filter = OutputFilter::Auto);

}  // namespace stormrend_oathfall_pc
