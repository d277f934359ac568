/*
 * Plays a decoded video into a square texture, whose top left corner holds the picture. Opening
 * sizes the texture from the source and takes over the source. Once per tick a time in seconds,
 * which can come from the accumulated game clock, is turned into a frame index; the frame is
 * decoded and copied only when that index changes. Once the end is reached, further times are
 * ignored and the last picture stays.
 */
#include "video/video_texture.h"

#include <cmath>

#include "engine/render/render_context.h"

// The smallest power of two that covers both sides: 320 x 240 gives 512. The source's limit of
// 2048 a side keeps the shift from overflowing.
uint32_t C_VIDEO_TEXTURE::SideFor(uint32_t width, uint32_t height) {
    uint32_t side = 1;
    while (side < width || side < height) {
        side <<= 1;
    }
    return side;
}

// The frame time is cut to whole milliseconds, so 33.37 ms plays as 0.033 s. Both times read
// through m_source, so it must be declared before them.
C_VIDEO_TEXTURE::C_VIDEO_TEXTURE(std::unique_ptr<C_VIDEO_SOURCE> source, TM_REF<C_TEXTURE> texture,
                                 uint32_t side)
    : m_source(std::move(source)),
      m_texture(std::move(texture)),
      m_side(side),
      m_secondsPerFrame(std::trunc(m_source->FrameDurationMs()) / 1000.0f),
      m_durationSeconds(static_cast<float>(m_source->DurationMs()) / 1000.0f) {}

std::unique_ptr<C_VIDEO_TEXTURE> C_VIDEO_TEXTURE::Open(C_RENDER_CONTEXT& context,
                                                       const std::string& path,
                                                       std::string* error) {
    std::unique_ptr<C_VIDEO_SOURCE> source = C_VIDEO_SOURCE::Open(path, error);
    return source ? FromSource(context, std::move(source), error) : nullptr;
}

std::unique_ptr<C_VIDEO_TEXTURE> C_VIDEO_TEXTURE::FromSource(C_RENDER_CONTEXT& context,
                                                             std::unique_ptr<C_VIDEO_SOURCE> source,
                                                             std::string* error) {
    const uint32_t side = SideFor(source->Width(), source->Height());
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(context, side, side, nullptr, C_TEXTURE::FormatX8R8G8B8));
    if (!texture) {
        if (error != nullptr) {
            *error = "no texture for the video";
        }
        return nullptr;
    }
    return std::unique_ptr<C_VIDEO_TEXTURE>(
        new C_VIDEO_TEXTURE(std::move(source), std::move(texture), side));
}

void C_VIDEO_TEXTURE::ShowFrame(int32_t index) {
    if (index == m_askedFrame) {
        return;
    }
    // Noted before decoding, so a frame that fails is not tried again on each tick; the earlier
    // picture stays.
    m_askedFrame = index;
    if (const uint8_t* rows = m_source->GetFrame(index)) {
        Upload(rows);
        m_shownFrame = index;
    }
}

void C_VIDEO_TEXTURE::Upload(const uint8_t* rows) {
    C_DEVICE_TEXTURE* device = m_texture->DeviceTexture();
    uint32_t pitch = 0;
    uint8_t* bits = device != nullptr ? device->LockRect(&pitch) : nullptr;
    if (bits == nullptr) {
        return;
    }
    const uint32_t width = Width();
    const uint32_t height = Height();
    // The source's first row is the picture's lowest: it goes to the last row of the corner.
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* from = rows + size_t{height - 1 - y} * width * 3;
        // Rows are stepped by the pitch, which may be wider than the pixels written.
        uint8_t* to = bits + size_t{y} * pitch;
        for (uint32_t x = 0; x < width; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
    device->UnlockRect();
}

void C_VIDEO_TEXTURE::PlayAt(double t) {
    if (m_ended) {
        return;
    }
    const auto count = static_cast<double>(m_source->FrameCount());
    // A frame shorter than a millisecond has no frame index: such a video ends at once.
    const double frame = m_secondsPerFrame > 0.0f ? std::trunc(t / m_secondsPerFrame) : count + 1;
    if (t >= m_durationSeconds - 0.0001 || frame > count) {
        m_ended = true;
        // This index is one past the last frame, so the source gives null and the texture is left
        // as it was.
        ShowFrame(static_cast<int32_t>(m_source->FrameCount()));
        return;
    }
    ShowFrame(static_cast<int32_t>(std::max(frame, 0.0)));
}

// Adds up forward steps only: totals of 1000, 1040, 20 and 60 give 0, 0.04, 0.04 and 0.08 s, so a
// clock set back never rewinds the video.
double C_VIDEO_TEXTURE::ClockSeconds(uint32_t totalMs) {
    if (m_clockStarted && totalMs > m_clockLast) {
        m_clockMs += totalMs - m_clockLast;
    }
    m_clockStarted = true;
    m_clockLast = totalMs;
    return static_cast<double>(m_clockMs) / 1000.0;
}
