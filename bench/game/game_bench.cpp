// The running game over the demo data on the recording device: one frame of level 1 (the
// characters, the scenario, the hover and the draw list), and a change of level from the title
// to level 1 with its loading screen and intro (whose frames are drawn too).
//
// BM_ChangeLevel0To1OnOpenGl is the level change as the player waits for it: the same change
// on the OpenGL back end, headless (SDL_VIDEODRIVER=offscreen, llvmpipe), timed as the game
// times it (C_VORN_RLGAME::LastLevelLoad: the unload, the load and what the device makes for the
// level's frames, without the fades and the wait on the loading screen). fresh:1 starts every
// change on a device of its own, which has made the title level's programs and nothing more:
// a machine's first change (run it with MESA_SHADER_CACHE_DISABLE=true, or Mesa's disk cache
// remembers the last run); fresh:0 changes back and forth on one device.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/morph_path.h"
#include "app/presentation.h"
#include "engine/formats/morph_file.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "game/games.h"
#include "game/process_values.h"
#include "game/rlgame_media.h"
#include "game/vorn_rlgame.h"
#include "platform/message_pump.h"
#include "platform/time_source.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

// The device the game draws on.
enum class E_BENCH_DEVICE { kRecording, kOpenGl };

class C_BENCH_HOST final : public C_RLGAME_HOST {
public:
    explicit C_BENCH_HOST(E_BENCH_DEVICE kind) {
        C_VIEW_SETTINGS settings;
        if (kind == E_BENCH_DEVICE::kOpenGl) {
            C_PRESENTATION_SETTINGS presentation;
            presentation.headless = true;
            std::string error;
            m_presentation = C_PRESENTATION::Open(presentation, &error);
            if (m_presentation == nullptr) {
                std::fprintf(stderr, "no OpenGL device: %s\n", error.c_str());
                std::exit(1);
            }
            m_view = m_context.CreateView(m_presentation->TakeDevice(), settings);
        } else {
            auto device = std::make_unique<C_RECORDING_DEVICE>();
            device->SetLogging(false);
            m_device = device.get();
            m_view = m_context.CreateView(std::move(device), settings);
        }
        m_view->SetReady(true);
        m_camera.SetPerspective(C_CAMERA::kDefaultFovY, C_CAMERA::kDefaultAspect,
                                C_CAMERA::kDefaultNear, C_CAMERA::kDefaultFar);
    }
    C_RENDER_CONTEXT& RenderContext() override { return m_context; }
    C_VIEW* MainView() override { return m_view; }
    C_CAMERA* MainCamera() override { return &m_camera; }
    void DrawFrame() override { m_view->DrawFrame(); }
    void RequestQuit() override { g_process.quit = true; }
    bool QuitRequested() const override { return g_process.quit; }
    C_AUDIO& Audio() override { return *m_media.audio; }
    C_VIDEO_PLAYER& Videos() override { return *m_media.videos; }
    C_RECORDING_DEVICE& Device() { return *m_device; }

private:
    C_RLGAME_MEDIA m_media{E_AUDIO_DEVICE::kNone};
    // The window and its context outlive the view's device.
    std::unique_ptr<C_PRESENTATION> m_presentation;
    C_RENDER_CONTEXT m_context;
    C_RECORDING_DEVICE* m_device = nullptr;
    C_VIEW* m_view = nullptr;
    C_CAMERA m_camera;
};

C_VORN_RLGAME* g_game = nullptr;

// The player of the loading screens: goes on at once at every intro.
void ClickThroughIntros() {
    if (g_game != nullptr && g_game->IntroWait()) {
        g_game->InputReceiver().OnButtonUp(10, 10);
    }
}

// The program folder's settings and the process's tables as the application reads them, and
// the running game started on LEVEL over a virtual clock.
class C_BENCH_GAME {
public:
    explicit C_BENCH_GAME(int level, E_BENCH_DEVICE device = E_BENCH_DEVICE::kRecording)
        : m_host(device) {
        std::filesystem::current_path(std::string(VORN_BINARY_DIR) + "/dist/Program");
        platform::SetTimeSource(&m_clock);
        platform::SetMessagePump(&ClickThroughIntros);
        g_process = C_PROCESS_VALUES();
        g_process.edition = 1;
        g_process.languageCode = "ee";
        m_games.InitFromFile("Games.ini");
        g_objectCatalogue.LoadObjectCatalogue(m_host.RenderContext(), g_process.languageCode);
        g_interfaceTexts.Load(g_process.languageCode);
        m_host.RenderContext().SetMorphTargetPathRule(&ResolveMorphTargetPath);
        m_game = std::make_unique<C_VORN_RLGAME>(m_host);
        g_game = m_game.get();
        g_process.currentLevel = level;
        m_game->Start();
    }
    ~C_BENCH_GAME() {
        m_game->Stop();
        g_game = nullptr;
        m_game.reset();
        g_interfaceTexts.Clear();
        g_objectCatalogue.Clear();
        platform::SetMessagePump(nullptr);
        platform::SetTimeSource(nullptr);
    }
    void Frame() {
        platform::TimeSource().NextFrame();
        m_game->Manage();
        m_host.DrawFrame();
    }
    C_VORN_RLGAME& Game() { return *m_game; }
    C_BENCH_HOST& Host() { return m_host; }

private:
    platform::C_VIRTUAL_TIME_SOURCE m_clock{20};
    C_BENCH_HOST m_host;
    C_VORN_GAMES m_games;
    std::unique_ptr<C_VORN_RLGAME> m_game;
};

// The game's start: the object catalogue and texts, the three characters' models and
// animations, the title level behind its loading screen, and its first frame of play.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto bench = std::make_unique<C_BENCH_GAME>(0);
        bench->Frame();
        // Leaving is not starting.
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Level1Frame(benchmark::State& state) {
    C_BENCH_GAME bench(1);
    // Past the fade-in: the frames of play.
    for (int i = 0; i < 150; ++i) {
        bench.Frame();
    }
    bench.Host().Device().ResetCounters();
    uint64_t frames = 0;
    for (auto _ : state) {
        bench.Frame();
        ++frames;
    }
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(bench.Host().Device().DrawCallCount()) / static_cast<double>(frames);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

// From the title level to level 1: unloading the title, loading the study with its loading
// screen and intro (0.5 s and 1 s of fades at 20 ms a frame), and back, timed one way only.
void BM_ChangeLevel0To1(benchmark::State& state) {
    C_BENCH_GAME bench(0);
    for (auto _ : state) {
        bench.Game().ChangeLevel(1);
        state.PauseTiming();
        bench.Game().ChangeLevel(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeLevel0To1)->Unit(benchmark::kMillisecond);

void BM_ChangeLevel0To1OnOpenGl(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    std::unique_ptr<C_BENCH_GAME> bench;
    for (auto _ : state) {
        if (fresh || bench == nullptr) {
            bench.reset();
            bench = std::make_unique<C_BENCH_GAME>(0, E_BENCH_DEVICE::kOpenGl);
        } else {
            bench->Game().ChangeLevel(0);
        }
        bench->Game().ChangeLevel(1);
        state.SetIterationTime(bench->Game().LastLevelLoad().ms / 1000.0);
    }
}
BENCHMARK(BM_ChangeLevel0To1OnOpenGl)
    ->ArgName("fresh")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
