#pragma once
// C_TEXTURE: a device texture with its size, format and alpha flag. Every texture is made in a
// render context (render_context.h), on the device of the context's view, and is on the
// context's texture list, which is also the cache of textures loaded from files (names compared
// without regard to ASCII case). Without a view in the context every creation fails.
// Textures are reference-counted (TM_REF_COUNTED): Get and the Create functions hand out one
// reference; the last Release deletes the texture, takes it off the list and makes the view
// forget it. Never delete one directly.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ref_counted.h"
#include "engine/render/render_device.h"

class C_PICTURE;
class C_RENDER_CONTEXT;

class C_TEXTURE : public TM_REF_COUNTED<C_TEXTURE> {
public:
    // Names longer than this are cut for the cache key (the game's MAX_PATH).
    static constexpr size_t kMaxNameLength = 260;

    // Texture format codes of the game's data and their device formats.
    enum E_FORMAT_CODE : uint32_t {
        FormatX8R8G8B8 = 0,
        FormatR8G8B8 = 1,
        FormatA8R8G8B8 = 2,
        FormatV8U8 = 3,
        FormatX1R5G5B5 = 4,
        FormatR5G6B5 = 5,
        FormatX4R4G4B4 = 6,
        FormatA8 = 7,
    };
    static constexpr uint32_t kFormatCodeCount = 8;
    // The device format of a code, or d3d::FMT_UNKNOWN for a code outside the table.
    static uint32_t DeviceFormat(uint32_t code);
    // The code of a device format, or -1.
    static int32_t FormatCode(uint32_t deviceFormat);

    // Flag bit 0 of Get: draw the texture with alpha whatever its file type.
    static constexpr uint32_t kFlagAlpha = 1u << 0;
    // Colour-key mode bit 0: pixels of the key colour become transparent black.
    static constexpr uint32_t kColorKeyOn = 1u << 0;

    // The texture of file NAME (a game path) in CONTEXT, from its list when it is there (one
    // more reference) or loaded. COLOR_KEY is RGB (0x00RRGGBB), used when COLOR_KEY_MODE has
    // bit 0. Null when the file cannot be read or decoded, or there is no device or it refuses.
    static C_TEXTURE* Get(C_RENDER_CONTEXT& context, std::string_view name,
                          uint32_t colorKeyMode = 0, uint32_t flags = 0, uint32_t colorKey = 0);
    // A texture from a file's bytes already in memory (NAME decides the decoder and the alpha
    // rule, and is the cache key). Used by Get; tools and tests call it directly.
    static C_TEXTURE* FromMemory(C_RENDER_CONTEXT& context, std::string_view name,
                                 const uint8_t* data, size_t size, uint32_t colorKeyMode = 0,
                                 uint32_t flags = 0, uint32_t colorKey = 0);
    // An unnamed one-level texture of FORMAT_CODE. PIXELS (may be null: zeroed) holds rows of
    // width x bytes per pixel, top row first, in the device format's byte order. Null for a
    // zero or oversized size, an unknown code, no device or a refusal of the device.
    static C_TEXTURE* Create(C_RENDER_CONTEXT& context, uint32_t width, uint32_t height,
                             const void* pixels, uint32_t formatCode);
    // A texture of WIDTH x HEIGHT filled from the rectangle at (X, Y) of PICTURE clipped to the
    // picture (the rest stays zero): 24-bit pixels become 32-bit ones with a zero fourth
    // byte, 32-bit pixels keep their alpha (as 0xAARRGGBB), 8-bit pixels are copied as they are.
    static C_TEXTURE* FromPicture(C_RENDER_CONTEXT& context, const C_PICTURE& picture, int32_t x,
                                  int32_t y, uint32_t width, uint32_t height, uint32_t formatCode);
    // The texture of CONTEXT's list named NAME (no reference taken), or null.
    static C_TEXTURE* Find(const C_RENDER_CONTEXT& context, std::string_view name);

    const C_DEVICE_TEXTURE* DeviceTexture() const { return m_texture.get(); }
    C_DEVICE_TEXTURE* DeviceTexture() { return m_texture.get(); }
    const std::string& Name() const { return m_name; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t FormatCode() const { return m_formatCode; }
    uint32_t BytesPerPixel() const { return m_bytesPerPixel; }
    // Drawn with alpha test and blending.
    bool HasAlpha() const { return m_alpha != 0; }
    void SetAlpha(bool alpha) { m_alpha = alpha ? 1 : 0; }

private:
    friend class TM_REF_COUNTED<C_TEXTURE>;  // deletes it at the last Release

    C_TEXTURE(C_RENDER_CONTEXT& context, std::unique_ptr<C_DEVICE_TEXTURE> texture,
              uint32_t formatCode);
    ~C_TEXTURE();

    std::unique_ptr<C_DEVICE_TEXTURE> m_texture;
    std::string m_name;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_formatCode = 0;
    uint32_t m_bytesPerPixel = 0;
    uint8_t m_alpha = 0;
    // The context whose list holds the texture.
    C_RENDER_CONTEXT& m_context;
};
