// One 640 x 480 video frame decoded and uploaded into its 1024 x 1024 video texture, as the
// player does once per frame of the game while a video plays: FFmpeg's decoder, the
// conversion to 24-bit rows and the upload. On the OpenGL back end (llvmpipe when run headless
// with SDL_VIDEODRIVER=offscreen) and on the recording device (the engine's part alone). The
// videos are made first by FFmpeg's encoders, with a busy moving picture; each iteration shows
// the next frame, and a run through the video starts it again from its first frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/gl/gl_device.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "platform/path_resolver.h"
#include "platform/window.h"
#include "tests/video/video_files.h"
#include "video/video_texture.h"

namespace {

constexpr uint32_t kFrames = 100;

// The benchmark's video of KIND, made once per process.
std::string VideoFile(E_TEST_VIDEO kind) {
    const std::string name = kind == E_TEST_VIDEO::kWmv ? "bench.wmv" : "bench.avi";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vorn_video_bench_" + name)).string();
    if (!std::filesystem::exists(path)) {
        WriteTestVideo(path, {kind, 640, 480, kFrames, 25, true});
        platform::ForgetResolvedFolders();
    }
    return path;
}

void PlayFrames(benchmark::State& state, C_RENDER_CONTEXT& context, E_TEST_VIDEO kind) {
    std::string error;
    std::unique_ptr<C_VIDEO_TEXTURE> video =
        C_VIDEO_TEXTURE::Open(context, VideoFile(kind), &error);
    if (!video) {
        state.SkipWithError(error.c_str());
        return;
    }
    int32_t index = 0;
    for (auto _ : state) {
        video->ShowFrame(index);
        index = (index + 1) % static_cast<int32_t>(kFrames);
    }
    if (video->ShownFrame() < 0) {
        state.SkipWithError("no frame was shown");
    }
}

void BM_VideoFrameOnOpenGl(benchmark::State& state, E_TEST_VIDEO kind) {
    platform::C_WINDOW_SETTINGS settings;
    settings.hidden = true;
    std::string error;
    std::unique_ptr<platform::C_GL_WINDOW> window = platform::C_GL_WINDOW::Create(settings, &error);
    std::unique_ptr<C_GL_DEVICE> device =
        window ? C_GL_DEVICE::Create(window.get(), true, &error) : nullptr;
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    C_RENDER_CONTEXT context;
    C_GL_DEVICE* gl = device.get();
    if (context.CreateView(std::move(device), C_VIEW_SETTINGS{}) == nullptr) {
        state.SkipWithError("the view refused the device");
        return;
    }
    PlayFrames(state, context, kind);
    // The upload is done when the driver has it.
    gl->Finish();
    context.DestroyView();
}

void BM_VideoFrameOnRecordingDevice(benchmark::State& state, E_TEST_VIDEO kind) {
    C_RENDER_CONTEXT context;
    context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
    PlayFrames(state, context, kind);
    context.DestroyView();
}

}  // namespace

BENCHMARK_CAPTURE(BM_VideoFrameOnOpenGl, wmv, E_TEST_VIDEO::kWmv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoFrameOnOpenGl, avi, E_TEST_VIDEO::kAvi)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoFrameOnRecordingDevice, wmv, E_TEST_VIDEO::kWmv)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoFrameOnRecordingDevice, avi, E_TEST_VIDEO::kAvi)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
