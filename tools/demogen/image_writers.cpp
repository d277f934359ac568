/*
 * Paints shapes into a 32-bit ARGB pixel buffer and turns such a buffer into BMP, TGA or JPEG
 * bytes in memory. The curved and slanted shapes clip their bounding box, measure how far a pixel
 * centre lies inside the edge, and hand the resulting cover to Blend, which mixes the colour into
 * what is already there. Drawing order therefore matters. The encoders take finished pixels and
 * return an empty vector for an empty picture.
 */
#include "tools/demogen/image_writers.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "io/byte_cursor.h"

namespace {

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// How much of the pixel centred at distance DIST inside an edge is covered (0..255): a one
// pixel wide ramp, so that curved shapes come out smooth.
uint32_t EdgeCover(float dist) {
    if (dist >= 0.5f) {
        return 255;
    }
    if (dist <= -0.5f) {
        return 0;
    }
    // A centre exactly on the edge gives 128, and one 0.25 inside gives 191.
    return static_cast<uint32_t>((dist + 0.5f) * 255.0f + 0.5f);
}

// The bounding rectangle of a shape clipped to the image; false when nothing is left.
bool Clip(float x0, float y0, float x1, float y1, uint32_t width, uint32_t height, int32_t* ix0,
          int32_t* iy0, int32_t* ix1, int32_t* iy1) {
    *ix0 = std::max(0, static_cast<int32_t>(std::floor(x0)) - 1);
    *iy0 = std::max(0, static_cast<int32_t>(std::floor(y0)) - 1);
    *ix1 = std::min(static_cast<int32_t>(width), static_cast<int32_t>(std::ceil(x1)) + 1);
    *iy1 = std::min(static_cast<int32_t>(height), static_cast<int32_t>(std::ceil(y1)) + 1);
    // The box was widened by a pixel because EdgeCover still gives partial cover up to half a
    // pixel outside the edge. The upper bounds are exclusive.
    return *ix0 < *ix1 && *iy0 < *iy1;
}

}  // namespace

C_DEMO_IMAGE::C_DEMO_IMAGE(uint32_t width, uint32_t height, uint32_t fill) {
    // A zero in either dimension stores no pixels and sets neither size, so width and height
    // always agree with the buffer.
    if (width != 0 && height != 0) {
        m_width = width;
        m_height = height;
        m_pixels.assign(size_t{width} * height, fill);
    }
}

// Outside the image this reads as 0, fully transparent, so callers may probe past the border.
uint32_t C_DEMO_IMAGE::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width ||
        static_cast<uint32_t>(y) >= m_height) {
        return 0;
    }
    return m_pixels[static_cast<size_t>(y) * m_width + static_cast<uint32_t>(x)];
}

// Replaces all four channels, alpha included, without mixing; positions outside are ignored.
void C_DEMO_IMAGE::Set(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width ||
        static_cast<uint32_t>(y) >= m_height) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * m_width + static_cast<uint32_t>(x)] = argb;
}

void C_DEMO_IMAGE::Blend(int32_t x, int32_t y, uint32_t argb, uint32_t cover) {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width ||
        static_cast<uint32_t>(y) >= m_height) {
        return;
    }
    uint32_t& pixel = m_pixels[static_cast<size_t>(y) * m_width + static_cast<uint32_t>(x)];
    // The colour's own alpha is scaled by the cover: alpha 128 at cover 128 gives 64. The division
    // rounds down, so very faint cover can reach 0 and leave the pixel alone.
    const uint32_t a = Channel(argb, 24) * std::min(cover, 255u) / 255;
    if (a == 0) {
        return;
    }
    uint32_t result = 0;
    for (const int shift : {16, 8, 0}) {
        // The weights add up to 255 and 127 rounds to nearest, so the result fits its byte: 255 at
        // weight 64 over 100 gives 139.
        const uint32_t mixed =
            (Channel(argb, shift) * a + Channel(pixel, shift) * (255 - a) + 127) / 255;
        result |= mixed << shift;
    }
    // Alpha becomes the larger of the two, so faint paint never makes an opaque pixel transparent.
    pixel = result | std::max(a, Channel(pixel, 24)) << 24;
}

void C_DEMO_IMAGE::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb) {
    const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
    // The far edges are added in 64 bits, so a huge width stops at the image border instead of
    // wrapping. With x = -5 and width 20, columns 0 to 14 are painted.
    const int32_t x1 = std::min(static_cast<int64_t>(m_width), int64_t{x} + width);
    const int32_t y1 = std::min(static_cast<int64_t>(m_height), int64_t{y} + height);
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            Blend(px, py, argb);
        }
    }
}

void C_DEMO_IMAGE::FillGradient(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t top,
                                uint32_t bottom) {
    if (height <= 0) {
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        // Runs from 0 to 256 inclusive, so the last row is exactly the bottom colour: height 5
        // gives 0, 64, 128, 192, 256. A single row takes the top colour, which also avoids
        // dividing by zero.
        const uint32_t t =
            height == 1 ? 0 : static_cast<uint32_t>(int64_t{row} * 256 / (height - 1));
        FillRect(x, y + row, width, 1, MixArgb(top, bottom, t));
    }
}

void C_DEMO_IMAGE::FillCircle(float cx, float cy, float radius, uint32_t argb) {
    int32_t x0, y0, x1, y1;
    if (radius <= 0.0f || !Clip(cx - radius, cy - radius, cx + radius, cy + radius, m_width,
                                m_height, &x0, &y0, &x1, &y1)) {
        return;
    }
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            const float dx = static_cast<float>(px) + 0.5f - cx;
            const float dy = static_cast<float>(py) + 0.5f - cy;
            // Radius minus distance is positive inside the circle. For centre (10, 10) and radius
            // 4, pixel (13, 10) lies about 0.46 inside and gets cover 246.
            Blend(px, py, argb, EdgeCover(radius - std::sqrt(dx * dx + dy * dy)));
        }
    }
}

void C_DEMO_IMAGE::FillRoundRect(float x, float y, float width, float height, float radius,
                                 uint32_t argb) {
    int32_t x0, y0, x1, y1;
    if (width <= 0.0f || height <= 0.0f ||
        !Clip(x, y, x + width, y + height, m_width, m_height, &x0, &y0, &x1, &y1)) {
        return;
    }
    // A radius above half the shorter side would make the inner half sizes below negative; at the
    // limit the short ends become half circles.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    const float hx = width * 0.5f - radius, hy = height * 0.5f - radius;
    const float cx = x + width * 0.5f, cy = y + height * 0.5f;
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            // Signed distance to a rounded box.
            const float qx = std::fabs(static_cast<float>(px) + 0.5f - cx) - hx;
            const float qy = std::fabs(static_cast<float>(py) + 0.5f - cy) - hy;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The first term measures outside the inner box, the second is negative within it, and
            // subtracting the radius moves the edge outwards. In a 10 by 10 box with radius 2, an
            // offset of (0.5, 0.5) from the centre gives 0 - 2.5 - 2 = -4.5.
            const float dist =
                std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            Blend(px, py, argb, EdgeCover(-dist));
        }
    }
}

void C_DEMO_IMAGE::FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2,
                                uint32_t argb) {
    int32_t bx0, by0, bx1, by1;
    if (!Clip(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
              std::max({y0, y1, y2}), m_width, m_height, &bx0, &by0, &bx1, &by1)) {
        return;
    }
    // Twice the signed area; its sign tells the winding. Corners that lie practically on one line
    // draw nothing.
    const float area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (std::fabs(area) < 1e-6f) {
        return;
    }
    // Flips the edge distances for the opposite winding, so callers may give the corners in either
    // order.
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int32_t py = by0; py < by1; ++py) {
        for (int32_t px = bx0; px < bx1; ++px) {
            const float fx = static_cast<float>(px) + 0.5f, fy = static_cast<float>(py) + 0.5f;
            float inside = 1e9f;
            for (int e = 0; e < 3; ++e) {
                const float ax = xs[e], ay = ys[e];
                const float ex = xs[(e + 1) % 3] - ax, ey = ys[(e + 1) % 3] - ay;
                const float length = std::sqrt(ex * ex + ey * ey);
                if (length > 0.0f) {
                    // The cross product over the edge length is the distance to that edge's line,
                    // positive inside. The smallest of the three decides the cover, since a point
                    // must be inside them all.
                    inside = std::min(inside, sign * (ex * (fy - ay) - ey * (fx - ax)) / length);
                }
            }
            Blend(px, py, argb, EdgeCover(inside));
        }
    }
}

void C_DEMO_IMAGE::DrawLine(float x0, float y0, float x1, float y1, float thickness,
                            uint32_t argb) {
    const float r = thickness * 0.5f;
    int32_t bx0, by0, bx1, by1;
    if (r <= 0.0f || !Clip(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r,
                           std::max(y0, y1) + r, m_width, m_height, &bx0, &by0, &bx1, &by1)) {
        return;
    }
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSq = dx * dx + dy * dy;
    for (int32_t py = by0; py < by1; ++py) {
        for (int32_t px = bx0; px < bx1; ++px) {
            const float fx = static_cast<float>(px) + 0.5f - x0;
            const float fy = static_cast<float>(py) + 0.5f - y0;
            // Position of the nearest point along the segment. Clamping makes the ends round: on a
            // line from (0, 0) to (10, 0), a pixel centre at x = 12.5 is measured from (10, 0). A
            // line of no length becomes a dot.
            const float t =
                lengthSq > 0.0f ? std::clamp((fx * dx + fy * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
            const float ex = fx - t * dx, ey = fy - t * dy;
            Blend(px, py, argb, EdgeCover(r - std::sqrt(ex * ex + ey * ey)));
        }
    }
}

void C_DEMO_IMAGE::Draw(const C_DEMO_IMAGE& source, int32_t x, int32_t y) {
    for (uint32_t sy = 0; sy < source.Height(); ++sy) {
        for (uint32_t sx = 0; sx < source.Width(); ++sx) {
            // Going through Blend makes the source alpha count: transparent source pixels leave
            // the target as it was, and parts that hang over the border are dropped.
            Blend(x + static_cast<int32_t>(sx), y + static_cast<int32_t>(sy),
                  source.At(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
        }
    }
}

uint32_t MixArgb(uint32_t a, uint32_t b, uint32_t t) {
    // The scale ends at 256, not 255, so that the shift by 8 returns exactly B at the top. Without
    // the limit, 256 - t would wrap around.
    t = std::min(t, 256u);
    uint32_t result = 0;
    for (const int shift : {24, 16, 8, 0}) {
        const uint32_t mixed = (Channel(a, shift) * (256 - t) + Channel(b, shift) * t) >> 8;
        result |= mixed << shift;
    }
    return result;
}

std::vector<uint8_t> EncodeBmp24(const uint8_t* bgr, uint32_t width, uint32_t height) {
    if (bgr == nullptr || width == 0 || height == 0) {
        return {};
    }
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const uint32_t row = (width * 3 + 3) & ~3u;
    const uint32_t image = row * height;
    std::vector<uint8_t> out;
    out.reserve(54 + size_t{image});
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels written below.
    AppendLe32(&out, 54 + image);
    AppendLe32(&out, 0);
    AppendLe32(&out, 54);
    AppendLe32(&out, 40);
    AppendLe32(&out, width);
    AppendLe32(&out, height);
    AppendLe16(&out, 1);
    AppendLe16(&out, 24);
    AppendLe32(&out, 0);  // uncompressed
    AppendLe32(&out, image);
    AppendLe32(&out, 2835);  // 72 dpi
    AppendLe32(&out, 2835);
    AppendLe32(&out, 0);
    AppendLe32(&out, 0);
    // The positive height in the header means bottom row first, while the input has its top row
    // first, so the rows are copied backwards.
    for (uint32_t y = height; y-- > 0;) {
        const uint8_t* src = bgr + size_t{y} * width * 3;
        out.insert(out.end(), src, src + size_t{width} * 3);
        out.resize(out.size() + (row - width * 3), 0);
    }
    return out;
}

std::vector<uint8_t> EncodeBmp24(const C_DEMO_IMAGE& image) {
    std::vector<uint8_t> bgr;
    bgr.reserve(image.Pixels().size() * 3);
    for (const uint32_t p : image.Pixels()) {
        // The low byte of an ARGB value is blue, which gives the BGR order of the format; alpha is
        // dropped.
        bgr.push_back(static_cast<uint8_t>(p));
        bgr.push_back(static_cast<uint8_t>(p >> 8));
        bgr.push_back(static_cast<uint8_t>(p >> 16));
    }
    return EncodeBmp24(bgr.data(), image.Width(), image.Height());
}

std::vector<uint8_t> EncodeTga32(const uint8_t* bgra, uint32_t width, uint32_t height) {
    // TGA stores its sizes in 16 bits, so larger pictures are refused rather than cut.
    if (bgra == nullptr || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) {
        return {};
    }
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLe16(&out, width);
    AppendLe16(&out, height);
    out.push_back(32);
    out.push_back(0x28);  // top row first, 8 alpha bits
    // Rows need neither padding nor reversing here, as the descriptor byte declares them top
    // first.
    out.insert(out.end(), bgra, bgra + size_t{width} * height * 4);
    return out;
}

std::vector<uint8_t> EncodeTga32(const C_DEMO_IMAGE& image) {
    std::vector<uint8_t> bgra;
    bgra.reserve(image.Pixels().size() * 4);
    for (const uint32_t p : image.Pixels()) {
        bgra.push_back(static_cast<uint8_t>(p));
        bgra.push_back(static_cast<uint8_t>(p >> 8));
        bgra.push_back(static_cast<uint8_t>(p >> 16));
        bgra.push_back(static_cast<uint8_t>(p >> 24));
    }
    return EncodeTga32(bgra.data(), image.Width(), image.Height());
}

namespace {

// libjpeg reports errors through a callback that must not return: it jumps back here.
struct C_JPEG_ERROR {
    // Must stay the first member: JpegFail turns the library's pointer to it back into a pointer
    // to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<C_JPEG_ERROR*>(info->err)->jump, 1);
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const C_DEMO_IMAGE& image, int quality) {
    if (image.Empty()) {
        return {};
    }
    std::vector<uint8_t> rgb(size_t{image.Width()} * image.Height() * 3);
    for (size_t i = 0; i < image.Pixels().size(); ++i) {
        const uint32_t p = image.Pixels()[i];
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    // Zeroed so that jpeg_destroy_compress can cope with a structure whose creation failed.
    jpeg_compress_struct info{};
    C_JPEG_ERROR error{};
    info.err = jpeg_std_error(&error.manager);
    // Has to follow jpeg_std_error, which installs the default handler that ends the process.
    error.manager.error_exit = JpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (setjmp(error.jump) == 0) {
        jpeg_create_compress(&info);
        // With a null buffer and zero size the library allocates the output with malloc and leaves
        // it to the caller, hence the free at the end.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = image.Width();
        info.image_height = image.Height();
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // Reads the input colour space, so that must be set before, and resets the tables, so the
        // quality must come after.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
        jpeg_start_compress(&info, TRUE);
        // The library advances next_scanline itself as it takes rows.
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = &rgb[size_t{info.next_scanline} * image.Width() * 3];
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        // Buffer and size are final after jpeg_finish_compress, so the copy waits for it; an error
        // before that leaves the result empty.
        out.assign(buffer, buffer + size);
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
