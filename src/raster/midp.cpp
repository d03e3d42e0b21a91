#include "raster/midp.hpp"

#include <algorithm>
#include <climits>
#include <string>

namespace stormrend_oathfall_pc {

namespace {

// Setup arithmetic runs on 128 bits: a framebuffer scale or a far-away destination can push
// products of 32-bit coordinates past 64 bits, and the per-pixel loops rely on exact ranges.
__extension__ typedef __int128 Wide;

Wide clamp_wide(Wide v, Wide lo, Wide hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Smallest j >= 0 with floor(j * e / d) >= u, for u >= 0.
Wide first_step_reaching(Wide u, Wide e, Wide d) { return (u * d + e - 1) / e; }

// The interval [lo, hi) of w in [0, extent) for which c0 + s * w lies in [0, length), s = +1 or -1.
struct Interval {
    Wide lo;
    Wide hi;
};
Interval valid_steps(Wide c0, int s, Wide length, Wide extent) {
    Interval r = s > 0 ? Interval{-c0, length - c0} : Interval{c0 - length + 1, c0 + 1};
    r.lo = std::max<Wide>(r.lo, 0);
    r.hi = std::min<Wide>(r.hi, extent);
    return r;
}

// One transform as linear maps from (u, v) to the region-relative source position:
// sx = ax + bx*u + cx*v, sy = ay + by*u + cy*v; exactly one of bx, by is non-zero.
struct Mapping {
    std::int64_t ax, bx, cx, ay, by, cy;
};
Mapping mapping_for(int t, std::int64_t sw, std::int64_t sh) {
    switch (t) {
    case 1: return {0, 1, 0, sh - 1, 0, -1};
    case 2: return {sw - 1, -1, 0, 0, 0, 1};
    case 3: return {sw - 1, -1, 0, sh - 1, 0, -1};
    case 4: return {0, 0, 1, 0, 1, 0};
    case 5: return {0, 0, 1, sh - 1, -1, 0};
    case 6: return {sw - 1, 0, -1, 0, 1, 0};
    case 7: return {sw - 1, 0, -1, sh - 1, -1, 0};
    default: return {0, 1, 0, 0, 0, 1};
    }
}

// Copies n pixels whose alpha is not 0, reading every `step`-th source pixel.
void copy_run_strided(Pixel* dst, const Pixel* src, std::ptrdiff_t n, std::ptrdiff_t step) {
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        const Pixel p = src[j * step];
        if (p >> 24) dst[j] = p;
    }
}

}  // namespace

Result<Image> Image::from_argb(std::uint32_t width, std::uint32_t height, std::vector<Pixel> pixels) {
    if (pixels.size() != static_cast<std::uint64_t>(width) * height) {
        return fail("image size mismatch: " + std::to_string(pixels.size()) + " pixels for " + std::to_string(width) +
                    "x" + std::to_string(height));
    }
    Image image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

Framebuffer Framebuffer::create(std::uint32_t width, std::uint32_t height) {
    Framebuffer fb;
    fb.width = width;
    fb.height = height;
    fb.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    return fb;
}

Framebuffer Framebuffer::game() { return create(kScreenWidth, kScreenHeight); }

Framebuffer Framebuffer::game_scaled(std::uint32_t s) {
    Framebuffer fb = create(kScreenWidth * s, kScreenHeight * s);
    fb.scale = s;
    return fb;
}

void Framebuffer::clear(Pixel color) { std::fill(pixels.begin(), pixels.end(), color); }

std::vector<std::uint8_t> Framebuffer::to_rgba() const { return argb_to_rgba(pixels); }

std::vector<std::uint8_t> argb_to_rgba(std::span<const Pixel> pixels) {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::uint8_t* o = out.data();
    for (const Pixel p : pixels) {
        o[0] = static_cast<std::uint8_t>(p >> 16);
        o[1] = static_cast<std::uint8_t>(p >> 8);
        o[2] = static_cast<std::uint8_t>(p);
        o[3] = static_cast<std::uint8_t>(p >> 24);
        o += 4;
    }
    return out;
}

Graphics Graphics::for_framebuffer(const Framebuffer& fb) {
    Graphics g;
    g.clip_w = static_cast<std::int32_t>(std::min<std::uint32_t>(fb.width, 0x7FFFFFFF));
    g.clip_h = static_cast<std::int32_t>(std::min<std::uint32_t>(fb.height, 0x7FFFFFFF));
    return g;
}

Graphics Graphics::unlimited() {
    Graphics g;
    g.clip_w = 1073741823;
    g.clip_h = 1073741823;
    return g;
}

// Behaves exactly like walking every destination pixel of the (scaled) region and testing
// it against the image, the clip rectangle and the framebuffer. Those tests cut out a
// rectangle of destination steps (the source coordinate that a column moves along depends
// on the column only, the other on the row only), so the loops visit just that rectangle.
void Graphics::draw_region(Framebuffer& fb, const Image& image, std::int32_t x_src, std::int32_t y_src,
                           std::int32_t width, std::int32_t height, std::int32_t transform,
                           std::int32_t x_dest, std::int32_t y_dest, std::int32_t anchor) const {
    if (width <= 0 || height <= 0) return;
    // Image and Framebuffer are plain records; one whose pixels do not cover its size would
    // send the walk out of its buffer.
    if (image.pixels.size() < std::uint64_t{image.width} * image.height ||
        fb.pixels.size() < std::uint64_t{fb.width} * fb.height) {
        return;
    }
    const int t = (transform >= 0 && transform <= 7) ? transform : 0;
    const bool swap = t >= 4;
    const Wide m = fb.scale;
    const Wide k = image.scale == 0 ? 1 : image.scale;
    const Wide ew = swap ? height : width;
    const Wide eh = swap ? width : height;
    const Wide dw = ew * m / k;
    const Wide dh = eh * m / k;
    if (dw <= 0 || dh <= 0) return;

    Wide x0 = (Wide{x_dest} + translate_x) * m;
    Wide y0 = (Wide{y_dest} + translate_y) * m;
    if (anchor & kAnchorRight) x0 -= dw;
    else if (anchor & kAnchorHCenter) x0 -= dw / 2;
    if (anchor & kAnchorBottom) y0 -= dh;
    else if (anchor & kAnchorVCenter) y0 -= dh / 2;

    // Destination steps that land inside the clip rectangle and the framebuffer.
    const Wide dx_lo = std::max<Wide>(clip_x, 0);
    const Wide dx_hi = std::min<Wide>(Wide{clip_x} + clip_w, fb.width);
    const Wide dy_lo = std::max<Wide>(clip_y, 0);
    const Wide dy_hi = std::min<Wide>(Wide{clip_y} + clip_h, fb.height);
    Wide j0 = std::max<Wide>(dx_lo - x0, 0), j1 = std::min<Wide>(dx_hi - x0, dw);
    Wide i0 = std::max<Wide>(dy_lo - y0, 0), i1 = std::min<Wide>(dy_hi - y0, dh);
    if (j0 >= j1 || i0 >= i1) return;

    // Source steps that land inside the image: one source axis follows u, the other v.
    const Mapping mp = mapping_for(t, width, height);
    const Wide img_w = image.width, img_h = image.height;
    Interval us, vs;
    if (mp.bx != 0) {
        us = valid_steps(Wide{x_src} + mp.ax, static_cast<int>(mp.bx), img_w, ew);
        vs = valid_steps(Wide{y_src} + mp.ay, static_cast<int>(mp.cy), img_h, eh);
    } else {
        us = valid_steps(Wide{y_src} + mp.ay, static_cast<int>(mp.by), img_h, ew);
        vs = valid_steps(Wide{x_src} + mp.ax, static_cast<int>(mp.cx), img_w, eh);
    }
    if (us.lo >= us.hi || vs.lo >= vs.hi) return;
    j0 = std::max(j0, first_step_reaching(us.lo, ew, dw));
    j1 = std::min(j1, first_step_reaching(us.hi, ew, dw));
    i0 = std::max(i0, first_step_reaching(vs.lo, eh, dh));
    i1 = std::min(i1, first_step_reaching(vs.hi, eh, dh));
    if (j0 >= j1 || i0 >= i1) return;

    // Everything below fits 64 bits: steps and positions are bounded by the image and the
    // framebuffer now.
    const auto n = static_cast<std::ptrdiff_t>(j1 - j0);
    const auto iw = static_cast<std::int64_t>(image.width);
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(mp.bx + mp.by * iw);
    const auto u_first = static_cast<std::int64_t>(j0 * ew / dw);
    const auto acc_first = static_cast<std::uint64_t>(j0 * ew % dw);
    const auto uew = static_cast<std::uint64_t>(ew), udw = static_cast<std::uint64_t>(dw);
    const bool same_size = ew == dw;
    const bool whole_enlarge = !same_size && dw % ew == 0;
    const bool whole_reduce = !same_size && ew % dw == 0;
    const Pixel* src = image.pixels.data();

    for (Wide i = i0; i < i1; ++i) {
        const auto v = static_cast<std::int64_t>(i * eh / dh);
        const std::int64_t sx = x_src + mp.ax + mp.bx * u_first + mp.cx * v;
        const std::int64_t sy = y_src + mp.ay + mp.by * u_first + mp.cy * v;
        // Indexes rather than pointers: the walk may step once past the image after the
        // last column it reads.
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(sy * iw + sx);
        Pixel* d = fb.pixels.data() + static_cast<std::ptrdiff_t>((y0 + i) * fb.width + x0 + j0);
        if (same_size) {
            if (step == 1) copy_opaque(d, src + at, static_cast<std::size_t>(n));
            else if (step == -1) copy_opaque_reversed(d, src + at, static_cast<std::size_t>(n));
            else copy_run_strided(d, src + at, n, step);
        } else if (whole_reduce) {
            copy_run_strided(d, src + at, n, step * static_cast<std::ptrdiff_t>(ew / dw));
        } else if (whole_enlarge) {
            // Each source pixel covers `f` columns; the first one may be cut by the clip.
            const auto f = static_cast<std::ptrdiff_t>(dw / ew);
            std::ptrdiff_t j = 0;
            std::ptrdiff_t phase = static_cast<std::ptrdiff_t>(acc_first / uew);
            while (j < n) {
                const Pixel p = src[at];
                const std::ptrdiff_t run = std::min(f - phase, n - j);
                if (p >> 24) std::fill(d + j, d + j + run, p);
                j += run;
                phase = 0;
                at += step;
            }
        } else {
            std::uint64_t acc = acc_first;
            for (std::ptrdiff_t j = 0; j < n; ++j) {
                const Pixel p = src[at];
                if (p >> 24) d[j] = p;
                acc += uew;
                while (acc >= udw) {
                    acc -= udw;
                    at += step;
                }
            }
        }
    }
}

void Graphics::fill_rect(Framebuffer& fb, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) const {
    if (width <= 0 || height <= 0 || (color >> 24) == 0) return;
    if (fb.pixels.size() < std::uint64_t{fb.width} * fb.height) return;
    const Wide m = fb.scale;
    const Wide x_lo = std::max<Wide>(clip_x, 0), x_hi = std::min<Wide>(Wide{clip_x} + clip_w, fb.width);
    const Wide y_lo = std::max<Wide>(clip_y, 0), y_hi = std::min<Wide>(Wide{clip_y} + clip_h, fb.height);
    if (x_lo >= x_hi || y_lo >= y_hi) return;
    const Wide left = (Wide{x} + translate_x) * m;
    const Wide top = (Wide{y} + translate_y) * m;
    const Wide c0 = clamp_wide(left, x_lo, x_hi), c1 = clamp_wide(left + Wide{width} * m, x_lo, x_hi);
    const Wide r0 = clamp_wide(top, y_lo, y_hi), r1 = clamp_wide(top + Wide{height} * m, y_lo, y_hi);
    if (c0 >= c1) return;
    for (Wide r = r0; r < r1; ++r) {
        Pixel* row = fb.pixels.data() + static_cast<std::ptrdiff_t>(r * fb.width);
        std::fill(row + static_cast<std::ptrdiff_t>(c0), row + static_cast<std::ptrdiff_t>(c1), color);
    }
}

void draw_sprite_frame(const Graphics& g, Framebuffer& fb, const Image& image, const FrameGeometry& frame,
                       std::int32_t x, std::int32_t y, std::int32_t transform) {
    const std::int64_t s = image.scale == 0 ? 1 : image.scale;
    const std::int64_t w = frame.width, h = frame.height;
    // The two flip bits move the frame to the other side of the position, also for the
    // rotating transforms.
    const std::int64_t dx = (transform & 2) ? std::int64_t{x} - frame.anchor_x - w : std::int64_t{x} + frame.anchor_x;
    const std::int64_t dy = (transform & 1) ? std::int64_t{y} - frame.anchor_y - h : std::int64_t{y} + frame.anchor_y;
    const std::int64_t sx = frame.src_x * s, sy = frame.src_y * s, sw = w * s, sh = h * s;
    // A frame that reaches past the sheet is not cut down to the sheet first: cutting moves
    // the kept part (to the left when the cut is on the left, and under a flip whenever the
    // far side is cut). The region walk skips source pixels outside the image one by one,
    // so the visible part stays exactly where the whole frame puts it. For frames inside
    // the sheet nothing changes.
    constexpr std::int64_t kMin = INT32_MIN, kMax = INT32_MAX;
    for (const std::int64_t v : {dx, dy, sx, sy, sw, sh}) {
        // Only hand-made frames get here; stored ones have 16-bit fields.
        if (v < kMin || v > kMax) return;
    }
    g.draw_region(fb, image, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
                  static_cast<std::int32_t>(sw), static_cast<std::int32_t>(sh), transform,
                  static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), kAnchorLeft | kAnchorTop);
}

}  // namespace stormrend_oathfall_pc
