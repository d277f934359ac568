#include "video/video_player.h"

#include <cstdio>

#include "engine/core/ref_counted.h"
#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/scene/gro3d.h"
#include "video/video_texture.h"

namespace {

// The screen the full-screen pictures are centred on.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// One request on its way through: waiting out its delay, then playing until its run ends.
struct C_VIDEO_ENTRY {
    C_VIDEO_REQUEST request;
    int64_t remainingDelay = 0;
    bool started = false;
    // The file was tried and would not open: the entry goes at the next update.
    bool failed = false;
    std::unique_ptr<C_VIDEO_TEXTURE> video;
    // Mesh mode: the mesh, held while the video is on it, and its texture before.
    TM_REF<C_MESH> mesh;
    TM_REF<C_TEXTURE> previousTexture;
    // Overlay modes: the picture's node under the overlay root.
    std::unique_ptr<C_GRO3D> node;
    bool windowOpen = false;
};

class C_FFMPEG_VIDEO_PLAYER final : public C_VIDEO_PLAYER {
public:
    ~C_FFMPEG_VIDEO_PLAYER() override { StopAll(); }

    void SetScreen(C_VIDEO_SCREEN* screen) override { m_screen = screen; }
    bool StartVideo(const C_VIDEO_REQUEST& request) override;
    void UpdateVideos(uint32_t total, uint32_t delta, uint64_t musicPosition) override;
    void LeaveLevel() override;
    void StopAll() override;
    std::vector<C_VIDEO_ENTRY_STATE> Entries() const override;
    bool IsPlaying() const override;

private:
    // Opens ENTRY's video and puts it where its request says; false (told once) when the
    // file cannot be opened.
    bool OpenEntry(C_VIDEO_ENTRY& entry);
    // Takes ENTRY's picture down (a mesh gets its own texture back) and closes its video.
    void StopEntry(C_VIDEO_ENTRY& entry);
    // A node under the overlay root with a SIDE x SIDE quad of TEXTURE at (X, Y).
    std::unique_ptr<C_GRO3D> OverlayNode(C_TEXTURE* texture, uint32_t side, int32_t x, int32_t y);

    C_VIDEO_SCREEN* m_screen = nullptr;
    std::vector<std::unique_ptr<C_VIDEO_ENTRY>> m_entries;
};

bool C_FFMPEG_VIDEO_PLAYER::StartVideo(const C_VIDEO_REQUEST& request) {
    if (request.path.empty() || m_screen == nullptr) {
        return false;
    }
    if (!m_entries.empty() && m_entries.front()->video) {
        StopEntry(*m_entries.front());
        m_entries.erase(m_entries.begin());
    }
    auto entry = std::make_unique<C_VIDEO_ENTRY>();
    entry->request = request;
    entry->remainingDelay = request.delay;
    entry->started = request.delay == 0;
    if (entry->started) {
        entry->failed = !OpenEntry(*entry);
    }
    m_entries.push_back(std::move(entry));
    return true;
}

bool C_FFMPEG_VIDEO_PLAYER::OpenEntry(C_VIDEO_ENTRY& entry) {
    std::string error;
    entry.video = C_VIDEO_TEXTURE::Open(m_screen->RenderContext(), entry.request.path, &error);
    if (!entry.video) {
        std::fprintf(stderr, "VornGame: %s: %s; the video is skipped\n", entry.request.path.c_str(),
                     error.c_str());
        return false;
    }
    C_TEXTURE* texture = entry.video->Texture();
    const uint32_t side = entry.video->Side();
    const auto d = static_cast<int32_t>(side);
    if (entry.request.mesh != nullptr) {
        entry.mesh = TM_REF<C_MESH>(entry.request.mesh);
        entry.previousTexture = TM_REF<C_TEXTURE>(entry.mesh->Texture(0));
        entry.mesh->SetTexture(0, texture);
    } else if (!entry.request.fullScreen) {
        const int32_t hs = m_screen->ScreenHeight();
        m_screen->OpenVideoWindow(32, hs - d - 96, d + 96, hs - 32);
        entry.windowOpen = true;
        entry.node = OverlayNode(texture, side, 64, hs - d - 64);
    } else {
        const auto width = static_cast<int32_t>(entry.video->Width());
        const auto height = static_cast<int32_t>(entry.video->Height());
        entry.node =
            OverlayNode(texture, side, width < kScreenWidth ? (kScreenWidth - width) / 2 : 0,
                        height < kScreenHeight ? (kScreenHeight - height) / 2 : 0);
    }
    return true;
}

std::unique_ptr<C_GRO3D> C_FFMPEG_VIDEO_PLAYER::OverlayNode(C_TEXTURE* texture, uint32_t side,
                                                            int32_t x, int32_t y) {
    auto node = std::make_unique<C_GRO3D>();
    node->SetName("Video node");
    C_QUAD_MESH* quad = C_QUAD_MESH::New();
    quad->SetSize(side, side);
    // The upload has already stood the rows upright.
    quad->SetQuadTexture(texture, false, 0);
    node->SetMesh(quad);
    node->AddOwnedResource(new C_MESH_HOLDER(quad));
    node->LocalMatrix().SetTranslation({static_cast<float>(x), static_cast<float>(y), 0.0f});
    node->Attach(&m_screen->OverlayRoot());
    return node;
}

void C_FFMPEG_VIDEO_PLAYER::StopEntry(C_VIDEO_ENTRY& entry) {
    if (entry.mesh) {
        entry.mesh->SetTexture(0, entry.previousTexture.Get());
        entry.mesh = TM_REF<C_MESH>();
        entry.previousTexture = TM_REF<C_TEXTURE>();
    }
    if (entry.node) {
        entry.node->Detach();
        entry.node.reset();
    }
    if (entry.windowOpen && m_screen != nullptr) {
        m_screen->CloseVideoWindow();
    }
    entry.windowOpen = false;
    entry.video.reset();
}

void C_FFMPEG_VIDEO_PLAYER::UpdateVideos(uint32_t total, uint32_t delta, uint64_t musicPosition) {
    bool musicTime = false;
    for (size_t i = 0; i < m_entries.size();) {
        C_VIDEO_ENTRY& entry = *m_entries[i];
        // From the first full-screen entry on, the music sets the time.
        musicTime = musicTime || entry.request.fullScreen;
        if (!entry.started) {
            entry.remainingDelay -= delta;
            if (entry.remainingDelay > 0) {
                ++i;
                continue;
            }
            entry.started = true;
        }
        if (!entry.video && (entry.failed || m_screen == nullptr || !OpenEntry(entry))) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (musicTime) {
            // The music stands still, or has not begun: so does the picture.
            if (musicPosition == 0) {
                ++i;
                continue;
            }
            entry.video->PlayAt(static_cast<double>(musicPosition) / 10'000'000.0);
        } else {
            entry.video->PlayAt(entry.video->ClockSeconds(total));
        }
        if (entry.video->Ended()) {
            StopEntry(entry);
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void C_FFMPEG_VIDEO_PLAYER::LeaveLevel() {
    // The level's meshes go with it: a video on one ends here, whether it plays or waits.
    for (size_t i = 0; i < m_entries.size();) {
        if (m_entries[i]->request.mesh != nullptr) {
            StopEntry(*m_entries[i]);
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void C_FFMPEG_VIDEO_PLAYER::StopAll() {
    for (std::unique_ptr<C_VIDEO_ENTRY>& entry : m_entries) {
        StopEntry(*entry);
    }
    m_entries.clear();
}

std::vector<C_VIDEO_ENTRY_STATE> C_FFMPEG_VIDEO_PLAYER::Entries() const {
    std::vector<C_VIDEO_ENTRY_STATE> states;
    for (const std::unique_ptr<C_VIDEO_ENTRY>& entry : m_entries) {
        C_VIDEO_ENTRY_STATE state;
        state.path = entry->request.path;
        state.remainingDelay =
            entry->started ? 0u
                           : static_cast<uint32_t>(std::max<int64_t>(entry->remainingDelay, 0));
        state.started = entry->started;
        state.opened = entry->video != nullptr;
        state.onMesh = entry->request.mesh != nullptr;
        state.fullScreen = entry->request.mesh == nullptr && entry->request.fullScreen;
        state.frame = entry->video ? entry->video->ShownFrame() : -1;
        states.push_back(state);
    }
    return states;
}

bool C_FFMPEG_VIDEO_PLAYER::IsPlaying() const {
    for (const std::unique_ptr<C_VIDEO_ENTRY>& entry : m_entries) {
        if (entry->video) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<C_VIDEO_PLAYER> MakeVideoPlayer() {
    return std::make_unique<C_FFMPEG_VIDEO_PLAYER>();
}
