// The bitmap font over arbitrary strips: glyph cutting from a picture of any size, depth and
// content, then mapping, measuring and drawing with it.
//
// Input: width (2 bytes) and height (2 bytes), little-endian, taken modulo 1024 and 600;
// the pixel layout (1 byte, modulo 3); two range bytes; then the text to draw (up to the
// first NUL) and the pixel bytes (missing ones are zero).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/pictures/picture.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "gui/bitmap_font.h"

namespace {

// Textures are made only while their bytes stay small, so each run stays quick.
constexpr uint64_t kMaxTextureBytes = 16u << 20;

uint32_t SideFor(uint32_t rows) {
    uint32_t side = 2;
    while (side < rows && side < C_BITMAP_FONT::kMaxInkRows) {
        side *= 2;
    }
    return side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) {
        return 0;
    }
    const uint32_t width = 1 + (uint32_t{data[0]} | uint32_t{data[1]} << 8) % 1024;
    const uint32_t height = 1 + (uint32_t{data[2]} | uint32_t{data[3]} << 8) % 600;
    const auto layout = static_cast<E_PICTURE_LAYOUT>(data[4] % 3);
    const uint8_t first = data[5];
    const uint8_t last = data[6];
    data += 7;
    size -= 7;
    const auto* textEnd = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = textEnd ? static_cast<size_t>(textEnd - data) : size;
    const std::string_view text(reinterpret_cast<const char*>(data), textSize);

    std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(width, height, layout);
    if (!picture) {
        return 0;
    }
    const size_t pixels = size - textSize;
    std::memcpy(picture->Pixels(), data + textSize,
                pixels < picture->TotalSize() ? pixels : picture->TotalSize());

    const uint64_t side = SideFor(height);
    const uint64_t glyphs = width / 2 + 1;
    C_RENDER_CONTEXT context;
    if (glyphs * side * side * 4 <= kMaxTextureBytes) {
        context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
    }
    {
        C_BITMAP_FONT font;
        const bool built = font.BuildGlyphs(context, *picture);
        if (built != (font.StripGlyphCount() > 0) || font.StripGlyphCount() > 256 ||
            font.GlyphSide() > 512) {
            std::abort();
        }
        font.BeginMapping();
        font.MapRange(first, last);
        font.MapRange(last, first);
        font.CommitMapping();

        C_GRO3D target;
        const int32_t drawn = font.Draw(&target, text, 3, 4);
        if (drawn != font.TextWidth(text)) {
            std::abort();
        }
        int32_t placed = 0;
        for (const char c : text) {
            placed += (c != ' ' && font.HasGlyph(static_cast<uint8_t>(c))) ? 1 : 0;
        }
        if (target.Children().Count() != placed) {
            std::abort();
        }
        font.ClearTarget();
        if (target.Children().Count() != 0) {
            std::abort();
        }
        font.Draw(&target, text, 0, 0);  // the target deletes these copies itself
        font.SetTarget(nullptr);
    }
    return 0;
}
