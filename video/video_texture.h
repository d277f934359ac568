#pragma once
// C_VIDEO_TEXTURE: one run through a video, shown in a texture. The texture is square, of the
// smallest power-of-two side that holds the frame, made once and updated in place: each frame
// goes upright into its top-left width x height corner and the rest stays black. A video plays
// once: PlayAt a time shows the frame of that time, and the run ends at the start of the last
// frame (or past the frame count), leaving the last picture.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref_counted.h"
#include "engine/render/texture.h"
#include "video/video_source.h"

class C_RENDER_CONTEXT;

class C_VIDEO_TEXTURE {
public:
    // The smallest power of two not below WIDTH and HEIGHT.
    static uint32_t SideFor(uint32_t width, uint32_t height);

    // The video of the game path PATH with its texture made in CONTEXT, or null (the reason
    // in *ERROR when given).
    static std::unique_ptr<C_VIDEO_TEXTURE> Open(C_RENDER_CONTEXT& context, const std::string& path,
                                                 std::string* error = nullptr);
    // The same for an opened SOURCE.
    static std::unique_ptr<C_VIDEO_TEXTURE> FromSource(C_RENDER_CONTEXT& context,
                                                       std::unique_ptr<C_VIDEO_SOURCE> source,
                                                       std::string* error = nullptr);

    C_TEXTURE* Texture() const { return m_texture.Get(); }
    C_VIDEO_SOURCE& Source() const { return *m_source; }
    uint32_t Side() const { return m_side; }
    uint32_t Width() const { return m_source->Width(); }
    uint32_t Height() const { return m_source->Height(); }
    // The frame duration cut to whole milliseconds, in seconds.
    float SecondsPerFrame() const { return m_secondsPerFrame; }
    float DurationSeconds() const { return m_durationSeconds; }

    // Uploads frame INDEX unless it is the one asked for last; a frame the source cannot give
    // leaves the picture as it is.
    void ShowFrame(int32_t index);
    // Shows the frame of time T (seconds from the video's start), or ends the run.
    void PlayAt(double t);
    bool Ended() const { return m_ended; }
    // The frame whose picture the texture holds, -1 before the first upload.
    int32_t ShownFrame() const { return m_shownFrame; }
    // The time since the first call, from the game clock's total TOTAL_MS: the first call only
    // records it. A clock that goes back (a level's clock starting again) adds nothing.
    double ClockSeconds(uint32_t totalMs);

private:
    C_VIDEO_TEXTURE(std::unique_ptr<C_VIDEO_SOURCE> source, TM_REF<C_TEXTURE> texture,
                    uint32_t side);
    void Upload(const uint8_t* rows);

    std::unique_ptr<C_VIDEO_SOURCE> m_source;
    TM_REF<C_TEXTURE> m_texture;
    uint32_t m_side;
    float m_secondsPerFrame;
    float m_durationSeconds;
    bool m_ended = false;
    int32_t m_askedFrame = -1;
    int32_t m_shownFrame = -1;
    bool m_clockStarted = false;
    uint32_t m_clockLast = 0;
    uint64_t m_clockMs = 0;
};
