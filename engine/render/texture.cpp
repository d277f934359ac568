/*
 * Builds reference-counted textures from picture files, pictures in memory, raw pixels or a
 * rectangle of a decoded picture. Get searches the context's texture list by name first; on a miss
 * it loads the file and passes it to FromMemory, which decodes it, fills a 32-bit device texture
 * and names the result. Create and FromPicture set no name, so their textures are not shared
 * through that search. A texture joins the context's list in its constructor and leaves it in its
 * destructor, and a new one starts with a single reference that belongs to the caller.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/render/render_context.h"
#include "io/file_stream.h"
#include "platform/ascii.h"

namespace {

// The position in this table is the format code, so the order must not change: code 5 is R5G6B5.
// DeviceFormat indexes it and FormatCode searches it.
constexpr uint32_t kDeviceFormats[C_TEXTURE::kFormatCodeCount] = {
    d3d::FMT_X8R8G8B8, d3d::FMT_R8G8B8, d3d::FMT_A8R8G8B8, d3d::FMT_V8U8,
    d3d::FMT_X1R5G5B5, d3d::FMT_R5G6B5, d3d::FMT_X4R4G4B4, d3d::FMT_A8,
};

// Names are cut the same way when stored and when looked up, so an overlong name still finds its
// texture. Two names that differ only past the limit share one entry.
std::string_view CacheKey(std::string_view name) {
    return name.substr(0, std::min(name.size(), C_TEXTURE::kMaxNameLength));
}

// The length test comes first because size() - 4 would wrap around for a shorter name.
bool EndsWithTga(std::string_view name) {
    return name.size() >= 4 && platform::AsciiEqualNoCase(name.substr(name.size() - 4), ".tga");
}

// Writes ARGB into one pixel of a device format.
void PutPixel(uint8_t* out, uint32_t bytesPerPixel, uint32_t deviceFormat, uint32_t argb) {
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    uint32_t word = 0;
    switch (deviceFormat) {
        case d3d::FMT_A8R8G8B8:
        case d3d::FMT_X8R8G8B8:
        case d3d::FMT_R8G8B8:
            word = argb;
            break;
        case d3d::FMT_R5G6B5:
            // Each channel keeps its highest bits: pure red, r = 255, becomes 31 << 11 = 0xF800.
            word = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            break;
        case d3d::FMT_X1R5G5B5:
            word = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            break;
        case d3d::FMT_X4R4G4B4:
            word = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
            break;
        case d3d::FMT_A8:
            word = a;
            break;
        default:
            word = 0;
            break;
    }
    // Low byte first, whatever the host's byte order. With three bytes per pixel the alpha byte is
    // simply not written.
    for (uint32_t i = 0; i < bytesPerPixel; ++i) {
        out[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

}  // namespace

uint32_t C_TEXTURE::DeviceFormat(uint32_t code) {
    return code < kFormatCodeCount ? kDeviceFormats[code] : uint32_t{d3d::FMT_UNKNOWN};
}

int32_t C_TEXTURE::FormatCode(uint32_t deviceFormat) {
    for (uint32_t code = 0; code < kFormatCodeCount; ++code) {
        if (kDeviceFormats[code] == deviceFormat) {
            return static_cast<int32_t>(code);
        }
    }
    return -1;
}

// The device texture must not be null, since its size and format are read here. The context is
// held by reference and used again in the destructor, so it must outlive the texture.
C_TEXTURE::C_TEXTURE(C_RENDER_CONTEXT& context, std::unique_ptr<C_DEVICE_TEXTURE> texture,
                     uint32_t formatCode)
    : TM_REF_COUNTED<C_TEXTURE>(1),
      m_texture(std::move(texture)),
      m_formatCode(formatCode),
      m_context(context) {
    m_width = m_texture->Width();
    m_height = m_texture->Height();
    m_bytesPerPixel = d3d::FormatBytesPerPixel(m_texture->Format());
    m_context.ListTexture(this);
}

C_TEXTURE::~C_TEXTURE() {
    m_context.UnlistTexture(this);
    // The view is told while the device texture still exists, as members are destroyed only after
    // this body. The context may have no view by then.
    if (C_VIEW* view = m_context.View()) {
        view->ForgetTexture(m_texture.get());
    }
}

C_TEXTURE* C_TEXTURE::Find(const C_RENDER_CONTEXT& context, std::string_view name) {
    const std::string_view key = CacheKey(name);
    // An empty key is refused, so textures without a name cannot match. The pointer returned for a
    // hit carries no new reference.
    if (key.empty()) {
        return nullptr;
    }
    for (C_TEXTURE* texture : context.Textures()) {
        if (platform::AsciiEqualNoCase(texture->m_name, key)) {
            return texture;
        }
    }
    return nullptr;
}

C_TEXTURE* C_TEXTURE::Get(C_RENDER_CONTEXT& context, std::string_view name, uint32_t colorKeyMode,
                          uint32_t flags, uint32_t colorKey) {
    // A hit ignores the colour key and flags passed in: whoever loaded the name first decided
    // them.
    if (C_TEXTURE* cached = Find(context, name)) {
        return TM_REF<C_TEXTURE>(cached).Detach();  // one more reference, the caller's
    }
    if (CacheKey(name).empty()) {
        return nullptr;
    }
    // A string_view need not end in a zero byte, so it is copied for c_str(). The file is opened
    // by its full name, not the shortened key.
    const std::string path(name);
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path.c_str());
    if (!file) {
        return nullptr;
    }
    return FromMemory(context, name, file->Data(), file->Size(), colorKeyMode, flags, colorKey);
}

C_TEXTURE* C_TEXTURE::FromMemory(C_RENDER_CONTEXT& context, std::string_view name,
                                 const uint8_t* data, size_t size, uint32_t colorKeyMode,
                                 uint32_t flags, uint32_t colorKey) {
    C_VIEW* view = context.View();
    if (!view || !data) {
        return nullptr;
    }
    const std::unique_ptr<C_PICTURE> picture = PictureFromMemory(name, data, size, true);
    if (!picture) {
        return nullptr;
    }
    const bool keyed = (colorKeyMode & kColorKeyOn) != 0;
    // Keyed pixels become transparent, so a keyed texture needs alpha to show it.
    const uint32_t code =
        (picture->BytesPerPixel() == 4 || keyed) ? FormatA8R8G8B8 : FormatX8R8G8B8;
    const uint32_t format = DeviceFormat(code);
    // Zero levels asks for the full mip chain. Only the top level is written below; UnlockRect
    // rebuilds the smaller ones from it.
    std::unique_ptr<C_DEVICE_TEXTURE> device = view->Device().CreateTexture(
        picture->Width(), picture->Height(), 0, 0, format, d3d::POOL_MANAGED);
    if (!device) {
        return nullptr;
    }
    uint32_t pitch = 0;
    uint8_t* bits = device->LockRect(&pitch);
    // Both possible formats take four bytes per pixel, so a shorter pitch would make rows overlap.
    // A successful lock is undone before giving up.
    if (!bits || pitch < picture->Width() * 4) {
        if (bits) {
            device->UnlockRect();
        }
        return nullptr;
    }
    // Alpha takes no part in the comparison: a key of 0xFFFF00FF matches magenta pixels of any
    // alpha.
    const uint32_t key = colorKey & 0x00FFFFFF;
    for (uint32_t y = 0; y < picture->Height(); ++y) {
        uint8_t* row = bits + size_t{y} * pitch;
        for (uint32_t x = 0; x < picture->Width(); ++x) {
            uint32_t argb = picture->GetArgb(x, y);
            if (keyed && (argb & 0x00FFFFFF) == key) {
                argb = 0;
            }
            PutPixel(row + size_t{x} * 4, 4, format, argb);
        }
    }
    device->UnlockRect();
    C_TEXTURE* texture = new C_TEXTURE(context, std::move(device), code);
    texture->m_name = std::string(CacheKey(name));
    // Without the flag, only a .tga name with an alpha format counts. A colour-keyed 24-bit .tga
    // qualifies, because keying chose A8R8G8B8; a keyed picture with another extension does not.
    texture->m_alpha =
        ((flags & kFlagAlpha) || (EndsWithTga(name) && code == FormatA8R8G8B8)) ? 1 : 0;
    return texture;
}

C_TEXTURE* C_TEXTURE::Create(C_RENDER_CONTEXT& context, uint32_t width, uint32_t height,
                             const void* pixels, uint32_t formatCode) {
    C_VIEW* view = context.View();
    const uint32_t format = DeviceFormat(formatCode);
    // An out-of-range format code arrives here as FMT_UNKNOWN, so this test covers bad codes too.
    if (!view || format == d3d::FMT_UNKNOWN || width == 0 || height == 0 ||
        width > kMaxPictureSide || height > kMaxPictureSide) {
        return nullptr;
    }
    std::unique_ptr<C_DEVICE_TEXTURE> device =
        view->Device().CreateTexture(width, height, 1, 0, format, d3d::POOL_MANAGED);
    if (!device) {
        return nullptr;
    }
    // Source rows are packed without padding, while device rows may be wider: three R5G6B5 pixels
    // take 6 bytes in the source even if the pitch is 8.
    const uint32_t rowBytes = width * d3d::FormatBytesPerPixel(format);
    uint32_t pitch = 0;
    uint8_t* bits = device->LockRect(&pitch);
    if (!bits || pitch < rowBytes) {
        if (bits) {
            device->UnlockRect();
        }
        return nullptr;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bits + size_t{y} * pitch;
        if (pixels) {
            std::memcpy(row, static_cast<const uint8_t*>(pixels) + size_t{y} * rowBytes, rowBytes);
        } else {
            // Without pixels the texture starts all zero, which FromPicture relies on for the area
            // its picture does not cover.
            std::memset(row, 0, pitch);
        }
    }
    device->UnlockRect();
    return new C_TEXTURE(context, std::move(device), formatCode);
}

C_TEXTURE* C_TEXTURE::FromPicture(C_RENDER_CONTEXT& context, const C_PICTURE& picture, int32_t x,
                                  int32_t y, uint32_t width, uint32_t height, uint32_t formatCode) {
    // Adopt takes over the reference Create returned, so the early returns below release the
    // texture.
    TM_REF<C_TEXTURE> texture =
        TM_REF<C_TEXTURE>::Adopt(Create(context, width, height, nullptr, formatCode));
    if (!texture) {
        return nullptr;
    }
    C_DEVICE_TEXTURE& device = *texture->m_texture;
    const uint32_t format = device.Format();
    const uint32_t bytesPerPixel = d3d::FormatBytesPerPixel(format);
    uint32_t pitch = 0;
    uint8_t* bits = device.LockRect(&pitch);
    if (!bits) {
        return nullptr;
    }
    // The rectangle clipped to the picture, in picture coordinates (64-bit: no overflow).
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    // With x = -2, width 8 and a picture 4 wide, px runs from 0 to 3 and fills texture columns 2
    // to 5. A rectangle wholly outside the picture copies nothing and still yields a zeroed
    // texture.
    const int64_t right = std::min<int64_t>(int64_t{x} + width, picture.Width());
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, picture.Height());
    const bool fourBytes = bytesPerPixel == 4;
    for (int64_t py = top; py < bottom; ++py) {
        // Clipping keeps py at or above y and px at or above x, so neither offset is negative
        // before its cast.
        uint8_t* row = bits + static_cast<size_t>(py - y) * pitch;
        for (int64_t px = left; px < right; ++px) {
            uint8_t* out = row + static_cast<size_t>(px - x) * bytesPerPixel;
            const uint32_t ux = static_cast<uint32_t>(px);
            const uint32_t uy = static_cast<uint32_t>(py);
            uint32_t argb = picture.GetArgb(ux, uy);
            if (fourBytes && picture.BytesPerPixel() == 3) {
                // 24-bit pixels keep a zero fourth byte.
                argb &= 0x00FFFFFF;
            }
            PutPixel(out, bytesPerPixel, format, argb);
        }
    }
    device.UnlockRect();
    // Detach passes the reference to the caller instead of dropping it at the end of the scope.
    return texture.Detach();
}
