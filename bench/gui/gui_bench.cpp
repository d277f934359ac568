// The toolkit over the demo's theme: reading the theme folder into a skin (files, textures,
// quads) and laying out the sample windows with it, together and apart. The goal for reading
// and laying out a theme is under 2 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "gui/bitmap_font.h"
#include "gui/decorator.h"
#include "gui/panel_decorator.h"
#include "gui/skin.h"
#include "gui/theme_sample.h"
#include "gui/widgets.h"
#include "platform/path_resolver.h"

namespace {

// The demo's program folder as the working directory, and a view on the recording device with
// its log off, as long as it lives.
class C_BENCH_SETUP {
public:
    C_BENCH_SETUP() {
        std::filesystem::current_path(std::filesystem::path(VORN_BINARY_DIR) / "dist" / "Program");
        platform::ForgetResolvedFolders();
        auto device = std::make_unique<C_RECORDING_DEVICE>();
        device->SetLogging(false);
        m_context.CreateView(std::move(device), C_VIEW_SETTINGS{});
        m_font.LoadEdition(m_context, 1);
        m_panel.SetMargins(16);
        m_panel.SetColours(0x23283E, 0x8CA0FA);
    }
    ~C_BENCH_SETUP() { m_context.DestroyView(); }

    C_RENDER_CONTEXT& Context() { return m_context; }
    C_BITMAP_FONT& Font() { return m_font; }
    C_PANEL_DECORATOR& Panel() { return m_panel; }

private:
    C_RENDER_CONTEXT m_context;
    C_BITMAP_FONT m_font;
    C_PANEL_DECORATOR m_panel;
};

void LayOut(C_BENCH_SETUP& setup, C_SKIN& skin) {
    C_ROOT_WINDOW root(1024, 768);
    BuildThemeSample(root, skin, &setup.Font(), &setup.Panel());
    benchmark::DoNotOptimize(root.Children().Count());
}

void BM_ThemeReadAndLayOut(benchmark::State& state) {
    C_BENCH_SETUP setup;
    for (auto _ : state) {
        C_SKIN skin;
        skin.LoadSkin(setup.Context(), C_SKIN::kIngameFolder);
        LayOut(setup, skin);
        SetCurrentSkin(nullptr);
    }
}
BENCHMARK(BM_ThemeReadAndLayOut)->Unit(benchmark::kMicrosecond);

void BM_ThemeRead(benchmark::State& state) {
    C_BENCH_SETUP setup;
    for (auto _ : state) {
        C_SKIN skin;
        benchmark::DoNotOptimize(skin.LoadSkin(setup.Context(), C_SKIN::kIngameFolder));
    }
}
BENCHMARK(BM_ThemeRead)->Unit(benchmark::kMicrosecond);

void BM_ThemeLayOut(benchmark::State& state) {
    C_BENCH_SETUP setup;
    C_SKIN skin;
    skin.LoadSkin(setup.Context(), C_SKIN::kIngameFolder);
    for (auto _ : state) {
        LayOut(setup, skin);
    }
    SetCurrentSkin(nullptr);
}
BENCHMARK(BM_ThemeLayOut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
