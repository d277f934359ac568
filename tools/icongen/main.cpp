// icongen: the icons of the game and of its setup program, drawn from one description of simple
// shapes into a hand-readable SVG and into PNGs of the hicolor theme's sizes.
//
//   icongen OUT_DIR    writes OUT_DIR/hicolor/scalable/apps/ID.svg and
//                      OUT_DIR/hicolor/NxN/apps/ID.png for each size

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pictures/png_writer.h"

namespace {

// Every icon is drawn on a 256 x 256 canvas.
constexpr double kCanvas = 256;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
// 4 per axis makes 16 samples a pixel, so an edge pixel's alpha can take 17 levels, from 0 to 16
// covered samples.
constexpr int kSamples = 4;  // per pixel and axis

struct S_POINT {
    double x, y;
};

// KIND decides whether V or POINTS holds the geometry. Inside (for the PNGs) and the element
// lambda in Svg both switch on it, so a new kind needs a case in both or the two outputs differ.
struct S_SHAPE {
    enum E_KIND { RoundRect, Circle, Polygon } kind;
    uint32_t colour;  // 0xRRGGBB
    // RoundRect: x0, y0, x1, y1, radius; Circle: cx, cy, r.
    double v[5] = {0, 0, 0, 0, 0};
    std::vector<S_POINT> points;  // Polygon
};

// Shapes lie back to front: a later one covers an earlier one in both outputs. The list must not
// be empty, since Raster and Svg read shapes[0] without asking.
struct S_ICON {
    const char* id;
    std::vector<S_SHAPE> shapes;  // the first one is the tile, which clips all others
};

// Takes two opposite corners, not a corner and a size; Svg subtracts them to get width and height.
// RADIUS may be at most half the shorter side, or the clamps in Inside would get a lower bound
// above the upper one.
S_SHAPE Rect(uint32_t colour, double x0, double y0, double x1, double y1, double radius) {
    return S_SHAPE{S_SHAPE::RoundRect, colour, {x0, y0, x1, y1, radius}, {}};
}
S_SHAPE Circle(uint32_t colour, double cx, double cy, double r) {
    return S_SHAPE{S_SHAPE::Circle, colour, {cx, cy, r, 0, 0}, {}};
}
S_SHAPE Polygon(uint32_t colour, std::vector<S_POINT> points) {
    return S_SHAPE{S_SHAPE::Polygon, colour, {}, std::move(points)};
}

constexpr uint32_t kNight = 0x2B3A67;
constexpr uint32_t kMoon = 0xF2C14E;
constexpr uint32_t kHill = 0x3E8E5E;
constexpr uint32_t kDoor = 0x8C4A2F;
constexpr uint32_t kTrack = 0xC9D1E8;

std::vector<S_ICON> Icons() {
    // The tile is 240 units square with a margin of 8. Other shapes may run past it, as the hill
    // does to 0 and 256, because the tile cuts them off.
    const S_SHAPE tile = Rect(kNight, 8, 8, 248, 248, 44);
    return {
        {"org.vorn.Vorn",
         {tile, Circle(kMoon, 178, 82, 34),
          Polygon(kHill, {{0, 196}, {84, 136}, {146, 170}, {256, 104}, {256, 256}, {0, 256}}),
          Rect(kDoor, 100, 166, 136, 220, 0), Circle(kDoor, 118, 166, 18)}},
        {"org.vorn.VornSetup",
         {tile, Rect(kTrack, 48, 74, 208, 86, 6), Rect(kTrack, 48, 122, 208, 134, 6),
          Rect(kTrack, 48, 170, 208, 182, 6), Circle(kMoon, 170, 80, 20),
          Circle(kMoon, 96, 128, 20), Circle(kMoon, 140, 176, 20)}},
    };
}

// Tells whether a canvas point lies in the shape. Raster calls it for the tile's clipping as well
// as for the painting.
bool Inside(const S_SHAPE& shape, double x, double y) {
    switch (shape.kind) {
        case S_SHAPE::RoundRect: {
            const double r = shape.v[4];
            if (x < shape.v[0] || x > shape.v[2] || y < shape.v[1] || y > shape.v[3]) {
                return false;
            }
            // (cx, cy) is the nearest point of the rectangle shrunk by the radius, so only the
            // corners are rounded. On the tile, (10, 128) gives (52, 128), 42 away and inside the
            // radius of 44; (10, 10) gives (52, 52), about 59 away and outside. With radius 0 the
            // distance is 0 and the whole rectangle counts.
            const double cx = std::clamp(x, shape.v[0] + r, shape.v[2] - r);
            const double cy = std::clamp(y, shape.v[1] + r, shape.v[3] - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
        case S_SHAPE::Circle:
            return (x - shape.v[0]) * (x - shape.v[0]) + (y - shape.v[1]) * (y - shape.v[1]) <=
                   shape.v[2] * shape.v[2];
        case S_SHAPE::Polygon: {
            // Even-odd rule: a ray going right from the point flips INSIDE at each edge it
            // crosses. For the hill and the point (100, 200) it meets only the right side at x =
            // 256, one flip, so the point is inside.
            bool inside = false;
            const std::vector<S_POINT>& p = shape.points;
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                // Comparing with > at both ends counts a corner shared by two edges once when the
                // outline passes through it. It also skips horizontal edges, so the division below
                // never has a zero divisor.
                if ((p[i].y > y) != (p[j].y > y) &&
                    x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                    inside = !inside;
                }
            }
            return inside;
        }
    }
    return false;
}

// RGBA rows of the icon at SIZE pixels, each pixel the mean of its samples.
std::vector<uint8_t> Raster(const S_ICON& icon, int size) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    // Canvas units per pixel: 16 at size 16, 1 at size 256.
    const double scale = kCanvas / size;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The half step puts samples in the middle of their cells. At size 16 the
                    // first pixel is sampled at x = 2, 6, 10 and 14, evenly about its centre at 8.
                    const double x = (px + (sx + 0.5) / kSamples) * scale;
                    const double y = (py + (sy + 0.5) / kSamples) * scale;
                    // A sample outside the tile adds neither colour nor alpha, which is what clips
                    // the other shapes.
                    if (!Inside(icon.shapes[0], x, y)) {
                        continue;
                    }
                    uint32_t colour = icon.shapes[0].colour;
                    // There is no early exit, because the last shape that holds the sample must
                    // win.
                    for (const S_SHAPE& shape : icon.shapes) {
                        colour = Inside(shape, x, y) ? shape.colour : colour;
                    }
                    sum[0] += (colour >> 16) & 0xFF;
                    sum[1] += (colour >> 8) & 0xFF;
                    sum[2] += colour & 0xFF;
                    sum[3] += 255;
                }
            }
            uint8_t* out = &rgba[(size_t(py) * size_t(size) + size_t(px)) * 4];
            // Colours are averaged over the covered samples only, so edges do not darken.
            const double covered = sum[3] / 255;
            for (int k = 0; k < 3; ++k) {
                // A pixel with no covered sample becomes transparent black, and the division by
                // zero is avoided.
                out[k] = covered > 0 ? uint8_t(std::lround(sum[k] / covered)) : 0;
            }
            // Alpha is averaged over all 16 samples, unlike the colours: 4 covered samples give
            // 1020 / 16 = 63.75, stored as 64. The colours are therefore not premultiplied.
            out[3] = uint8_t(std::lround(sum[3] / (kSamples * kSamples)));
        }
    }
    return rgba;
}

std::string Svg(const S_ICON& icon) {
    // Shared by the calls of element, which copy it into a string before the next use. A polygon's
    // point list may outgrow it, so that is gathered in a string, one point at a time.
    char buffer[256];
    const auto hex = [](uint32_t colour) {
        // Just room for the hash sign, six digits and the closing zero, so a colour must stay
        // within 0xFFFFFF.
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", colour);
        return std::string(text);
    };
    const auto element = [&](const S_SHAPE& shape, const char* extra) {
        switch (shape.kind) {
            case S_SHAPE::RoundRect:
                std::snprintf(buffer, sizeof buffer,
                              "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"%s/>",
                              shape.v[0], shape.v[1], shape.v[2] - shape.v[0],
                              shape.v[3] - shape.v[1], shape.v[4], extra);
                return std::string(buffer);
            case S_SHAPE::Circle:
                std::snprintf(buffer, sizeof buffer, "<circle cx=\"%g\" cy=\"%g\" r=\"%g\"%s/>",
                              shape.v[0], shape.v[1], shape.v[2], extra);
                return std::string(buffer);
            case S_SHAPE::Polygon: {
                std::string points;
                for (const S_POINT& p : shape.points) {
                    std::snprintf(buffer, sizeof buffer, "%s%g,%g", points.empty() ? "" : " ", p.x,
                                  p.y);
                    points += buffer;
                }
                return "<polygon points=\"" + points + "\"" + extra + "/>";
            }
        }
        return std::string();
    };
    // The tile is written twice: here without a fill as the clip path, and below as the first
    // painted shape. This gives the SVG the same cut as Raster gives the PNGs.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
        "256\">\n"
        "  <defs><clipPath id=\"tile\">" +
        element(icon.shapes[0], "") +
        "</clipPath></defs>\n"
        "  <g clip-path=\"url(#tile)\">\n";
    for (const S_SHAPE& shape : icon.shapes) {
        svg += "    " + element(shape, (" fill=\"" + hex(shape.colour) + "\"").c_str()) + "\n";
    }
    return svg + "  </g>\n</svg>\n";
}

bool MakeFolders(const std::string& folder) {
    for (size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        // On the last turn SLASH is npos, and substr then gives the whole folder.
        const std::string part = folder.substr(0, slash);
        // A folder that already exists is no failure: the icons share most of their path, so this
        // is the usual case after the first file.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Writes BYTES to PATH unless it already holds them, so a rebuild leaves the icons alone.
bool WriteIfChanged(const std::string& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The is_open test tells a missing file from an empty one, since both leave OLD empty.
    if (in.is_open() && old == bytes) {
        return true;
    }
    // PATH must contain a slash; the paths main builds do.
    const size_t slash = path.rfind('/');
    if (!MakeFolders(path.substr(0, slash))) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The flush pushes buffered bytes out before the result is taken, so a write that fails late,
    // as on a full disk, is still reported.
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUT_DIR\n");
        // Wrong usage exits with 2, a file that cannot be made with 1.
        return 2;
    }
    const std::string out = argv[1];
    for (const S_ICON& icon : Icons()) {
        const std::string svgPath = out + "/hicolor/scalable/apps/" + icon.id + ".svg";
        if (!WriteIfChanged(svgPath, Svg(icon))) {
            std::fprintf(stderr, "icongen: %s cannot be written\n", svgPath.c_str());
            return 1;
        }
        // The first failure ends the run; files written before it stay.
        for (const int size : kSizes) {
            const std::vector<uint8_t> rgba = Raster(icon, size);
            std::vector<uint8_t> png;
            const std::string path = out + "/hicolor/" + std::to_string(size) + "x" +
                                     std::to_string(size) + "/apps/" + icon.id + ".png";
            if (!EncodePngRgba(uint32_t(size), uint32_t(size), rgba.data(), 0, png) ||
                !WriteIfChanged(path, std::string(png.begin(), png.end()))) {
                std::fprintf(stderr, "icongen: %s cannot be written\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
