#pragma once
// The buffers and textures of the OpenGL device. Each keeps its bytes in memory as well (as
// Direct3D's managed pool does), so Lock never waits for the GPU and draws can be checked
// against what a buffer holds. Each tells its device when it goes, so that nothing set on the
// device dangles. They belong to their creator and must go before the device.

#include <cstdint>
#include <vector>

#include "engine/gl/gl_api.h"
#include "engine/render_device.h"

class C_GL_DEVICE;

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
    C_GL_BUFFER(C_GL_DEVICE* device, uint32_t sizeBytes, bool index);
    ~C_GL_BUFFER() override;
    uint8_t* Lock() override;
    void Unlock() override;
    uint32_t SizeBytes() const override { return uint32_t(bytes_.size()); }

    uint32_t Id() const { return id_; }
    // False until the first Unlock: the buffer has no contents yet.
    bool Uploaded() const { return uploaded_; }
    uint32_t IndexCount() const { return uint32_t(bytes_.size() / 2); }
    // The largest index the buffer held at its last Unlock.
    uint32_t MaxIndex() const { return maxIndex_; }
    const uint8_t* Bytes() const { return bytes_.data(); }

private:
    C_GL_DEVICE* device_;
    std::vector<uint8_t> bytes_;
    uint32_t id_ = 0;
    bool index_;
    bool locked_ = false;
    bool uploaded_ = false;
    uint32_t maxIndex_ = 0;
};

// A texture: the top level in memory for LockRect, uploaded on UnlockRect; a mip chain is
// rebuilt from it by OpenGL.
class C_GL_TEXTURE final : public C_DEVICE_TEXTURE {
public:
    // levels: 0 for the full chain.
    C_GL_TEXTURE(C_GL_DEVICE* device, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t format, const C_GL_TEXTURE_FORMAT& glFormat);
    ~C_GL_TEXTURE() override;
    uint8_t* LockRect(uint32_t* pitch) override;
    void UnlockRect() override;
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    uint32_t Format() const override { return format_; }
    uint32_t Id() const { return id_; }
    bool HasMips() const { return levels_ > 1; }

private:
    void Upload();

    C_GL_DEVICE* device_;
    uint32_t width_;
    uint32_t height_;
    uint32_t format_;
    C_GL_TEXTURE_FORMAT glFormat_;
    uint32_t pitch_;
    std::vector<uint8_t> pixels_;
    uint32_t levels_ = 1;
    uint32_t id_ = 0;
    bool locked_ = false;
};
