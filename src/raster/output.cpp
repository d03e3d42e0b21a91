/*
 * Fits a frame into a client area, keeping its proportions, and centres it between black bars.
 * scaled_size decides both the size and the kind of enlargement, and the two routes to the screen
 * follow that decision. scale_for_client builds a new Framebuffer, which blit_centred can then
 * copy into a buffer, while present_centred scales straight into the caller's buffer through
 * scale_into. When scaled_size returns nothing, neither route draws.
 */
#include "raster/output.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/scale.hpp"

namespace stormrend_oathfall_pc {

std::optional<ScaledSize> scaled_size(const Framebuffer& frame, PixelSize client, OutputFilter filter) {
    if (client.width == 0 || client.height == 0 || frame.width == 0 || frame.height == 0) return std::nullopt;
    const double fx = static_cast<double>(client.width) / frame.width;
    const double fy = static_cast<double>(client.height) / frame.height;
    // The tighter axis sets the factor. A 240x320 frame in 500x700 gives 2.083 and 2.1875, so f is
    // 2.083 and the size becomes 500x667.
    const double f = std::max(std::fmin(fx, fy), 0.0);
    ScaledSize size;
    // Rounding could take a very flat or narrow frame to 0, so each side keeps at least one pixel.
    size.width = static_cast<std::uint32_t>(std::max(1.0, std::round(f * frame.width)));
    size.height = static_cast<std::uint32_t>(std::max(1.0, std::round(f * frame.height)));
    size.sharp = filter == OutputFilter::Nearest;
    const double whole = std::round(f);
    // The division may miss a whole number by a hair, hence the tolerance. Factors below 1 never
    // count, so `whole` = 0 can stand for "not a whole factor".
    const bool whole_factor = f >= 1.0 && std::fabs(f - whole) <= 0.000001;
    const bool by_whole = filter == OutputFilter::Auto ? frame.scale == 1 && whole_factor
                                                       : filter == OutputFilter::Nearest && whole_factor;
    if (by_whole) {
        size.whole = static_cast<std::uint32_t>(whole);
        const std::uint64_t w = std::uint64_t{frame.width} * size.whole, h = std::uint64_t{frame.height} * size.whole;
        // The same limits as scale_nearest. Both sides are checked first, so the 64-bit product
        // cannot wrap.
        if (w > UINT32_MAX || h > UINT32_MAX || w * h > (std::uint64_t{1} << 30)) return std::nullopt;
        size.width = static_cast<std::uint32_t>(w);
        size.height = static_cast<std::uint32_t>(h);
    }
    return size;
}

namespace {

// Each target pixel takes the source pixel its centre falls on.
void scale_sharp_into(const Framebuffer& source, std::uint32_t width, std::uint32_t height, PixelRows out,
                      Pixel mask) {
    std::vector<std::uint32_t> columns(width);
    for (std::uint32_t x = 0; x < width; ++x) {
        // The centre (x + 0.5) * source / target in whole numbers, doubled to avoid the half. From
        // 3 source columns to 5 target columns this picks 0, 0, 1, 2, 2.
        columns[x] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((std::uint64_t{x} * 2 + 1) * source.width / (std::uint64_t{width} * 2), source.width - 1));
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto sy = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((std::uint64_t{y} * 2 + 1) * source.height / (std::uint64_t{height} * 2), source.height - 1));
        const Pixel* src = source.pixels.data() + std::size_t{sy} * source.width;
        Pixel* dst = out.pixels + std::size_t{y} * out.stride;
        for (std::uint32_t x = 0; x < width; ++x) dst[x] = src[columns[x]] & mask;
    }
}

// The picture of `size` written into rows that hold it.
void scale_into(const Framebuffer& frame, const ScaledSize& size, PixelRows out, Pixel mask) {
    // `whole` is tested before `sharp` because Nearest at a whole factor sets both, and plain
    // pixel repetition then does the job.
    if (size.whole != 0) {
        scale_nearest_into(frame, size.whole, out, mask);
    } else if (size.sharp) {
        scale_sharp_into(frame, size.width, size.height, out, mask);
    } else {
        scale_bilinear_into(frame, size.width, size.height, out, mask);
    }
}

}  // namespace

std::optional<Framebuffer> scale_for_client(const Framebuffer& frame, PixelSize client, OutputFilter filter) {
    const auto size = scaled_size(frame, client, filter);
    if (!size) return std::nullopt;
    if (size->whole != 0) {
        // A failure's message is dropped here; the caller just gets nothing.
        if (auto scaled = scale_nearest(frame, size->whole)) return std::move(*scaled);
        return std::nullopt;
    }
    if (!size->sharp) return scale_bilinear(frame, size->width, size->height);
    Framebuffer scaled = Framebuffer::create(size->width, size->height);
    // The full mask keeps alpha in the copy, unlike the paths that write to a window buffer.
    scale_sharp_into(frame, size->width, size->height, PixelRows{scaled.pixels.data(), size->width}, 0xFFFFFFFFu);
    return scaled;
}

void blit_centred(const Framebuffer& image, std::span<std::uint32_t> buffer, PixelSize client) {
    std::fill(buffer.begin(), buffer.end(), 0u);
    // An image larger than the client area starts at 0, so its right and bottom parts are what is
    // cut off.
    const std::uint32_t x0 = client.width > image.width ? (client.width - image.width) / 2 : 0;
    const std::uint32_t y0 = client.height > image.height ? (client.height - image.height) / 2 : 0;
    const std::uint32_t cols = std::min(image.width, client.width - x0);
    const std::uint32_t rows = std::min(image.height, client.height - y0);
    for (std::uint32_t row = 0; row < rows; ++row) {
        const Pixel* src = image.pixels.data() + std::size_t{row} * image.width;
        // Rows are spaced by the client width, so the buffer must hold client.width *
        // client.height pixels.
        std::uint32_t* dst = buffer.data() + (std::size_t{y0} + row) * client.width + x0;
        for (std::uint32_t col = 0; col < cols; ++col) dst[col] = src[col] & 0x00FFFFFFu;
    }
}

void present_centred(const Framebuffer& frame, std::span<std::uint32_t> buffer, PixelSize client,
                     OutputFilter filter) {
    const auto target = scaled_size(frame, client, filter);
    if (!target) return;
    const auto [width, height, whole, sharp] = *target;
    // The chosen size always fits the client area; a buffer that does not match it is left alone.
    if (width > client.width || height > client.height || buffer.size() < std::size_t{client.width} * client.height) {
        return;
    }
    // Black bars around the picture, and the picture scaled straight into its place.
    const std::uint32_t x0 = (client.width - width) / 2, y0 = (client.height - height) / 2;
    std::uint32_t* const rows = buffer.data();
    std::fill_n(rows, std::size_t{y0} * client.width, 0u);
    for (std::uint32_t y = y0; y < y0 + height; ++y) {
        std::uint32_t* row = rows + std::size_t{y} * client.width;
        std::fill_n(row, x0, 0u);
        std::fill(row + x0 + width, row + client.width, 0u);
    }
    std::fill(rows + std::size_t{y0 + height} * client.width, rows + std::size_t{client.width} * client.height, 0u);
    // The stride is the client width, not the picture's, so each picture row lands between its
    // side bars.
    scale_into(frame, *target, PixelRows{rows + std::size_t{y0} * client.width + x0, client.width}, 0x00FFFFFFu);
}

}  // namespace stormrend_oathfall_pc
