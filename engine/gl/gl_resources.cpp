/*
 * Turns Direct3D texture formats, buffers and textures into OpenGL objects. GlTextureFormat picks
 * the storage, the upload layout and the channel swizzle a texture is built with. Buffers and
 * textures work alike: a lock hands out the copy in memory, and the matching unlock sends the
 * whole copy to OpenGL. A texture also uploads once on construction, while a buffer has no OpenGL
 * storage until its first Unlock. Both destructors make the device forget the object before its
 * OpenGL name is deleted.
 */
#include "engine/gl/gl_resources.h"

#include <algorithm>

#include "engine/gl/gl_device.h"

using namespace d3d;

// An unknown format leaves *out untouched, as set runs only inside a matched case.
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
        // The unused fourth byte still lands in the stored alpha; the swizzle makes a sampler read
        // 1 instead.
        case FMT_X8R8G8B8:
            set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgb1);
            return true;
        case FMT_R8G8B8:
            set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, rgb1);
            return true;
        // Red already sits in the top five bits of the word (0xF800 is pure red), so the type is
        // not a reversed one.
        case FMT_R5G6B5:
            set(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, rgb1);
            return true;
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
            const GLint alphaOnly[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, alphaOnly);
            return true;
        }
        // Signed bytes: the first in memory goes to red, the second to green, and 127 reads as
        // 1.0.
        case FMT_V8U8: {
            const GLint uv[4] = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
            set(GL_RG8_SNORM, GL_RG, GL_BYTE, uv);
            return true;
        }
        default:
            return false;
    }
}

C_GL_BUFFER::C_GL_BUFFER(C_GL_DEVICE* device, uint32_t sizeBytes, bool index)
    : device_(device), bytes_(sizeBytes), index_(index) {
    device_->MakeCurrent();
    device_->Gl().GenBuffers(1, &id_);
}

C_GL_BUFFER::~C_GL_BUFFER() {
    device_->MakeCurrent();
    device_->ForgetBuffer(this);
    device_->Gl().DeleteBuffers(1, &id_);
}

uint8_t* C_GL_BUFFER::Lock() {
    if (locked_) {
        return nullptr;
    }
    locked_ = true;
    return bytes_.data();
}

void C_GL_BUFFER::Unlock() {
    if (!locked_) {
        return;
    }
    locked_ = false;
    if (index_) {
        // Starts again from 0, so that a maximum from earlier, larger contents does not survive.
        maxIndex_ = 0;
        const size_t count = bytes_.size() / 2;
        for (size_t i = 0; i < count; ++i) {
            // Low byte first: bytes 0x2C, 0x01 give 0x012C, which is 300.
            const uint32_t value = bytes_[2 * i] | uint32_t(bytes_[2 * i + 1]) << 8;
            maxIndex_ = std::max(maxIndex_, value);
        }
    }
    // Index buffers are bound through the vertex array, so the upload goes through the
    // array-buffer binding point, which the device rebinds before every draw anyway. New
    // storage each time: a driver never waits for draws still reading the old contents.
    device_->MakeCurrent();
    const C_GL_API& gl = device_->Gl();
    gl.BindBuffer(GL_ARRAY_BUFFER, id_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes_.size()), bytes_.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    uploaded_ = true;
}

C_GL_TEXTURE::C_GL_TEXTURE(C_GL_DEVICE* device, uint32_t width, uint32_t height, uint32_t levels,
                           uint32_t format, const C_GL_TEXTURE_FORMAT& glFormat)
    : device_(device),
      width_(width),
      height_(height),
      format_(format),
      glFormat_(glFormat),
      pitch_(width * FormatBytesPerPixel(format)),
      pixels_(size_t(width) * FormatBytesPerPixel(format) * height) {
    // Counts the levels down to 1 x 1 by halving the larger side: 256 x 64 takes eight halvings,
    // so full is 9. A request for 12 levels is cut to 9, and 0 also gives 9.
    uint32_t full = 1;
    for (uint32_t size = std::max(width, height); size > 1; size /= 2) {
        ++full;
    }
    levels_ = levels == 0 ? full : std::min(levels, full);
    device_->MakeCurrent();
    device_->Gl().GenTextures(1, &id_);
    Upload();
}

C_GL_TEXTURE::~C_GL_TEXTURE() {
    device_->MakeCurrent();
    device_->ForgetTexture(this);
    device_->Gl().DeleteTextures(1, &id_);
}

uint8_t* C_GL_TEXTURE::LockRect(uint32_t* pitch) {
    if (locked_) {
        return nullptr;
    }
    locked_ = true;
    if (pitch != nullptr) {
        *pitch = pitch_;
    }
    return pixels_.data();
}

void C_GL_TEXTURE::UnlockRect() {
    if (!locked_) {
        return;
    }
    locked_ = false;
    Upload();
}

void C_GL_TEXTURE::Upload() {
    // Unit 0 is borrowed for the upload; the device binds its stages again before a draw.
    device_->MakeCurrent();
    const C_GL_API& gl = device_->Gl();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, id_);
    device_->ForgetTexture(nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit a mipmapping filter would expect the full chain, and a texture with fewer
    // levels would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels_ - 1));
    gl.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, glFormat_.swizzle);
    // Rows are packed without padding. With the default alignment of 4, a row of 15 bytes (5
    // pixels of 3) would be read as 16.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, glFormat_.internalFormat, GLsizei(width_), GLsizei(height_), 0,
                  glFormat_.format, glFormat_.type, pixels_.data());
    if (levels_ > 1) {
        // Derives the smaller levels from the level 0 just sent, so it has to come after
        // TexImage2D.
        gl.GenerateMipmap(GL_TEXTURE_2D);
    }
}
