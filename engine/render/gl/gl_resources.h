#pragma once
// The buffers and textures of the OpenGL device. Each keeps its bytes in memory as well (as
// Direct3D's managed pool does), so Lock never waits for the GPU and draws can be checked
// against what a buffer holds. Each tells its device when it goes, so that nothing set on the
// device dangles. They belong to their creator and must go before the device.

#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/render_device.h"

class C_GL_BUFFER;
class C_GL_TEXTURE;

// What a buffer or texture needs of the device that made it: the device's OpenGL entry points
// and context, and a word when the resource goes.
class C_GL_RESOURCE_OWNER {
public:
    virtual const C_GL_API& Gl() const = 0;
    // Makes the device's context current, for work outside a scene.
    virtual void MakeCurrent() const = 0;
    virtual void ForgetBuffer(const C_GL_BUFFER* buffer) = 0;
    // Null: a texture upload borrowed unit 0, whose binding must be made again.
    virtual void ForgetTexture(const C_GL_TEXTURE* texture) = 0;
    // A content generation no resource of the device has had before.
    virtual uint64_t NextGeneration() = 0;

protected:
    ~C_GL_RESOURCE_OWNER() = default;
};

// How a Direct3D texture format is stored and sampled in OpenGL.
struct C_GL_TEXTURE_FORMAT {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    GLint swizzle[4] = {};  // formats without alpha read 1, A8 reads (0, 0, 0, a)
};
// False for a format no texture can have.
bool GlTextureFormat(uint32_t format, C_GL_TEXTURE_FORMAT* out);

// A vertex or index buffer (16-bit indices).
class C_GL_BUFFER final : public C_DEVICE_BUFFER {
public:
    C_GL_BUFFER(C_GL_RESOURCE_OWNER* device, uint32_t sizeBytes, bool index);
    ~C_GL_BUFFER() override;
    uint8_t* Lock() override;
    void Unlock() override;
    uint32_t SizeBytes() const override { return uint32_t(m_bytes.size()); }
    uint64_t Generation() const override { return m_generation; }

    uint32_t Id() const { return m_id; }
    // False until the first Unlock: the buffer has no contents yet.
    bool Uploaded() const { return m_uploaded; }
    uint32_t IndexCount() const { return uint32_t(m_bytes.size() / 2); }
    // The largest index the buffer held at its last Unlock.
    uint32_t MaxIndex() const { return m_maxIndex; }
    const uint8_t* Bytes() const { return m_bytes.data(); }

private:
    C_GL_RESOURCE_OWNER* m_device;
    std::vector<uint8_t> m_bytes;
    uint32_t m_id = 0;
    bool m_index;
    bool m_locked = false;
    bool m_uploaded = false;
    uint32_t m_maxIndex = 0;
    uint64_t m_generation;
};

// A texture: the top level in memory for LockRect, uploaded on UnlockRect; a mip chain is
// rebuilt from it by OpenGL.
class C_GL_TEXTURE final : public C_DEVICE_TEXTURE {
public:
    // levels: 0 for the full chain.
    C_GL_TEXTURE(C_GL_RESOURCE_OWNER* device, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t format, const C_GL_TEXTURE_FORMAT& glFormat);
    ~C_GL_TEXTURE() override;
    uint8_t* LockRect(uint32_t* pitch) override;
    void UnlockRect() override;
    uint32_t Width() const override { return m_width; }
    uint32_t Height() const override { return m_height; }
    uint32_t Format() const override { return m_format; }
    uint64_t Generation() const override { return m_generation; }
    uint32_t Id() const { return m_id; }
    bool HasMips() const { return m_levels > 1; }

private:
    void Upload();

    C_GL_RESOURCE_OWNER* m_device;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_format;
    C_GL_TEXTURE_FORMAT m_glFormat;
    uint32_t m_pitch;
    std::vector<uint8_t> m_pixels;
    uint32_t m_levels = 1;
    uint32_t m_id = 0;
    bool m_locked = false;
    uint64_t m_generation = 0;
};
