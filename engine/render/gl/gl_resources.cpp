/*
 * Maps Direct3D pixel formats to OpenGL upload parameters and implements buffers and textures
 * backed by a copy in memory. Lock and LockRect hand out a pointer into that copy; the matching
 * unlock takes a new generation from the device and uploads the whole copy again. A buffer gets
 * its OpenGL storage at its first Unlock, while a texture uploads its zero-filled pixels on
 * construction. The device's context is made current before OpenGL calls, since the ids mean
 * something only there.
 */
#include "engine/render/gl/gl_resources.h"

#include <algorithm>

using namespace d3d;

// On false, *out is left untouched; on true, every field has been set.
bool GlTextureFormat(uint32_t format, C_GL_TEXTURE_FORMAT* out) {
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    const GLint rgb1[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
    auto set = [out](GLint internal, GLenum fmt, GLenum type, const GLint* swizzle) {
        out->internalFormat = internal;
        out->format = fmt;
        out->type = type;
        std::copy(swizzle, swizzle + 4, out->swizzle);
    };
    // Pixels are little-endian words (A8R8G8B8 is blue, green, red, alpha in memory), which
    // the reversed packed types of OpenGL read as they are.
    switch (format) {
        case FMT_A8R8G8B8:
            set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgba);
            return true;
        // The unused byte may hold anything, so the swizzle makes alpha read 1.
        case FMT_X8R8G8B8:
            set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgb1);
            return true;
        case FMT_R8G8B8:
            set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, rgb1);
            return true;
        case FMT_R5G6B5:
            set(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, rgb1);
            return true;
        // The reversed type puts blue in the lowest bits and alpha in the top one: 0xFC00 is
        // opaque red.
        case FMT_A1R5G5B5:
            set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgba);
            return true;
        case FMT_X1R5G5B5:
            set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgb1);
            return true;
        case FMT_A4R4G4B4:
            set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, rgba);
            return true;
        case FMT_X4R4G4B4:
            set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, rgb1);
            return true;
        case FMT_A8: {
            // The single channel is stored as red, and the swizzle moves it to alpha.
            const GLint alphaOnly[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, alphaOnly);
            return true;
        }
        case FMT_V8U8: {
            // Signed bytes map to -1..1: 127 reads as 1, and both -127 and -128 as -1.
            const GLint uv[4] = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
            set(GL_RG8_SNORM, GL_RG, GL_BYTE, uv);
            return true;
        }
        default:
            return false;
    }
}

C_GL_BUFFER::C_GL_BUFFER(C_GL_RESOURCE_OWNER* device, uint32_t sizeBytes, bool index)
    : m_device(device), m_bytes(sizeBytes), m_index(index), m_generation(device->NextGeneration()) {
    m_device->MakeCurrent();
    m_device->Gl().GenBuffers(1, &m_id);
}

C_GL_BUFFER::~C_GL_BUFFER() {
    m_device->MakeCurrent();
    // The device must drop its pointer while the object still exists; OpenGL may also hand out a
    // deleted id again.
    m_device->ForgetBuffer(this);
    m_device->Gl().DeleteBuffers(1, &m_id);
}

uint8_t* C_GL_BUFFER::Lock() {
    // Locks don't nest: a second one gets null and leaves the first in force.
    if (m_locked) {
        return nullptr;
    }
    m_locked = true;
    return m_bytes.data();
}

void C_GL_BUFFER::Unlock() {
    if (!m_locked) {
        return;
    }
    m_locked = false;
    m_generation = m_device->NextGeneration();
    if (m_index) {
        // Recomputed from zero, as the new contents may have a smaller maximum. Bytes 0x34, 0x12
        // give index 0x1234; an odd last byte is ignored.
        m_maxIndex = 0;
        const size_t count = m_bytes.size() / 2;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t value = m_bytes[2 * i] | uint32_t(m_bytes[2 * i + 1]) << 8;
            m_maxIndex = std::max(m_maxIndex, value);
        }
    }
    // Index buffers are bound through the vertex array, so the upload goes through the
    // array-buffer binding point, which the device rebinds before every draw anyway. New
    // storage each time: a driver never waits for draws still reading the old contents.
    m_device->MakeCurrent();
    const C_GL_API& gl = m_device->Gl();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_id);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_bytes.size()), m_bytes.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_uploaded = true;
}

C_GL_TEXTURE::C_GL_TEXTURE(C_GL_RESOURCE_OWNER* device, uint32_t width, uint32_t height,
                           uint32_t levels, uint32_t format, const C_GL_TEXTURE_FORMAT& glFormat)
    : m_device(device),
      m_width(width),
      m_height(height),
      m_format(format),
      m_glFormat(glFormat),
      m_pitch(width * FormatBytesPerPixel(format)),
      m_pixels(size_t(width) * FormatBytesPerPixel(format) * height) {
    // Halving the longer side down to 1 counts the full chain: 256 x 64 gives 9 levels, so a
    // request for 12 is cut to 9. The result is at least 1.
    uint32_t full = 1;
    for (uint32_t size = std::max(width, height); size > 1; size /= 2) {
        ++full;
    }
    m_levels = levels == 0 ? full : std::min(levels, full);
    m_device->MakeCurrent();
    m_device->Gl().GenTextures(1, &m_id);
    Upload();
}

C_GL_TEXTURE::~C_GL_TEXTURE() {
    m_device->MakeCurrent();
    m_device->ForgetTexture(this);
    m_device->Gl().DeleteTextures(1, &m_id);
}

uint8_t* C_GL_TEXTURE::LockRect(uint32_t* pitch) {
    if (m_locked) {
        return nullptr;
    }
    m_locked = true;
    if (pitch != nullptr) {
        *pitch = m_pitch;
    }
    return m_pixels.data();
}

void C_GL_TEXTURE::UnlockRect() {
    if (!m_locked) {
        return;
    }
    m_locked = false;
    Upload();
}

void C_GL_TEXTURE::Upload() {
    m_generation = m_device->NextGeneration();
    // Unit 0 is borrowed for the upload; the device binds its stages again before a draw.
    m_device->MakeCurrent();
    const C_GL_API& gl = m_device->Gl();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_id);
    // This bind bypassed the device's record of unit 0, which could otherwise wrongly match at the
    // next draw.
    m_device->ForgetTexture(nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit, a texture lacking the full chain would be incomplete under a mipmapping
    // filter.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(m_levels - 1));
    gl.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, m_glFormat.swizzle);
    // Rows are packed without padding: three R8G8B8 pixels take 9 bytes, where the default
    // alignment of 4 would step 12.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, m_glFormat.internalFormat, GLsizei(m_width), GLsizei(m_height),
                  0, m_glFormat.format, m_glFormat.type, m_pixels.data());
    if (m_levels > 1) {
        gl.GenerateMipmap(GL_TEXTURE_2D);
    }
}
