// The whole HUD as the running game shows it in play, drawn on the recording device: a speech
// window of three lines with a text waiting, the inventory window open with every object of the
// demo (some counted), the status line, the level title and the selection icon.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "game/inventory_view.h"
#include "hud/border.h"
#include "hud/border_windows.h"
#include "platform/path_resolver.h"
#include "scenario/inventory.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

class C_HUD_HOST final : public C_BORDER_HOST {
public:
    const C_BORDER_INVENTORY& BorderInventory() const override { return m_view; }
    int32_t BorderHeldObject(int32_t) const override { return 0; }

    C_INVENTORY inventory;

private:
    C_INVENTORY_VIEW m_view{inventory};
};

class C_HUD_SCENE {
public:
    C_HUD_SCENE() {
        std::filesystem::current_path(std::string(VORN_BINARY_DIR) + "/dist/Program");
        platform::ForgetResolvedFolders();
        auto device = std::make_unique<C_RECORDING_DEVICE>();
        device->SetLogging(false);
        m_view = m_context.CreateView(std::move(device), C_VIEW_SETTINGS{});
        m_view->SetReady(true);
        m_view->PrepareQuadIndices(128);
        m_camera.SetScreenProjection(1024.0f, 768.0f);
        g_interfaceTexts.Load("ee");
        g_objectCatalogue.LoadObjectCatalogue(m_context, "ee");
        for (int32_t object = 0; object < g_objectCatalogue.Count(); ++object) {
            for (int32_t n = 0; n <= object % 3; ++n) {
                m_host.inventory.Add(object);
            }
        }
        m_border.Init(m_host, &m_root);
        m_windows = std::make_unique<C_BORDER_WINDOWS>(m_context, 1);
        m_border.ShowLevelTitle("The study of old Master Ormund");
        m_border.QueueText("Where did I put that key?\nIt was here a moment ago...\nOh well.",
                           C_VORN_BORDER::kSpeechText, "SPEECH");
        m_border.QueueText("Next", C_VORN_BORDER::kSpeechText, "NEXT");
        m_border.OpenInventory(600, 300);
        m_border.Manage(0, "DOOR", 0, -1, nullptr);
        m_windows->Update(m_border, m_root);
        m_view->AddPair(&m_camera, &m_root);
    }
    ~C_HUD_SCENE() {
        m_view->RemoveAllPairs();
        m_windows.reset();
        m_border.Release();
        g_objectCatalogue.Clear();
        g_interfaceTexts.Clear();
    }

    C_VIEW& View() { return *m_view; }
    C_VORN_BORDER& Border() { return m_border; }
    C_BORDER_WINDOWS& Windows() { return *m_windows; }
    C_GRO3D& Root() { return m_root; }

private:
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    C_CAMERA m_camera;
    C_GRO3D m_root;
    C_HUD_HOST m_host;
    C_VORN_BORDER m_border;
    std::unique_ptr<C_BORDER_WINDOWS> m_windows;
};

// One frame of the HUD as it stands: the border's per-frame update and the draw.
void BM_HudWithInventoryDrawn(benchmark::State& state) {
    C_HUD_SCENE scene;
    uint32_t t = 0;
    for (auto _ : state) {
        t += 20;
        scene.Border().Manage(t, "DOOR", 0, -1, nullptr);
        scene.Windows().Update(scene.Border(), scene.Root());
        scene.View().DrawFrame();
    }
}
BENCHMARK(BM_HudWithInventoryDrawn)->Unit(benchmark::kMicrosecond);

// The inventory window made, drawn and deleted again, as a right click and a pick do.
void BM_HudInventoryOpenedAndClosed(benchmark::State& state) {
    C_HUD_SCENE scene;
    for (auto _ : state) {
        scene.Border().CloseInventory();
        scene.Windows().Update(scene.Border(), scene.Root());
        scene.Border().OpenInventory(600, 300);
        scene.Windows().Update(scene.Border(), scene.Root());
        scene.View().DrawFrame();
    }
}
BENCHMARK(BM_HudInventoryOpenedAndClosed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
