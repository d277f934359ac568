#include "level/click_map.h"

#include "engine/pictures/bmp_reader.h"
#include "io/file_stream.h"
#include "io/vz_codec.h"
#include "io/warnings.h"

std::unique_ptr<C_CLICK_MAP> C_CLICK_MAP::CreateFromFile(const char* file) {
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile(file);
    return block ? CreateFromVz(block->Data(), block->Size(), file) : nullptr;
}

std::unique_ptr<C_CLICK_MAP> C_CLICK_MAP::CreateFromVz(const uint8_t* data, size_t size,
                                                       std::string_view file) {
    if (data == nullptr || size > UINT32_MAX) {
        return nullptr;
    }
    const std::unique_ptr<C_MEMORY_BLOCK> bitmap =
        DecompressFile(data, static_cast<uint32_t>(size), file);
    return bitmap ? CreateFromBmp(bitmap->Data(), bitmap->Size(), file) : nullptr;
}

std::unique_ptr<C_CLICK_MAP> C_CLICK_MAP::CreateFromBmp(const uint8_t* data, size_t size,
                                                        std::string_view file) {
    std::unique_ptr<C_PICTURE> picture;
    {
        // The click map's own line below says what is wrong with its bitmap.
        const C_WARNING_SCOPE quiet(nullptr);
        picture = ReadBmpPicture(data, size);
    }
    // Only three-byte pixels give the values the colours are defined by.
    if (!picture || picture->Layout() != E_PICTURE_LAYOUT::Bgr || picture->BytesPerPixel() != 3) {
        WarnAtLine(file, 0, "%s; expected a 24-bit bitmap in the .vz form",
                   picture ? "its bitmap is not of 24-bit pixels" : "its bitmap cannot be read");
        return nullptr;
    }
    return std::unique_ptr<C_CLICK_MAP>(new C_CLICK_MAP(std::move(picture)));
}

uint32_t C_CLICK_MAP::Value(int32_t x, int32_t y) const {
    if (!Contains(x, y)) {
        return kClickOutside;
    }
    return m_picture->GetPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

bool C_CLICK_MAP::Walk(int32_t x, int32_t y, bool greyAsWhite, int32_t* outX, int32_t* outY) const {
    if (!Contains(x, y)) {
        return false;
    }
    // Each read happens in one of (pixel, moving colour) states, and the next state follows
    // from it alone; a walk with more reads than there are states has gone round in a circle.
    constexpr uint64_t kMovingColours = 5;
    uint64_t budget = kMovingColours * static_cast<uint64_t>(Width()) * Height();
    uint32_t c = Value(x, y);
    while (c != kClickWhite) {
        if (c == kClickGrey && greyAsWhite) {
            break;
        }
        int32_t dx = 0, dy = 0;
        switch (c) {
            case kClickBlack:
            case kClickGrey:
                dy = 1;
                break;
            case kClickBlue:
                dy = -1;
                break;
            case kClickGreen:
                dx = 1;
                break;
            case kClickRed:
                dx = -1;
                break;
            default:
                return false;
        }
        const uint32_t colour = c;
        do {
            if (!Contains(x, y) || budget == 0) {
                return false;
            }
            --budget;
            c = Value(x, y);
            x += dx;
            y += dy;
        } while (c == colour);
    }
    // A run that ends on the picture's last line steps off it: no pixel to land on.
    if (!Contains(x, y)) {
        return false;
    }
    *outX = x;
    *outY = y;
    return true;
}
