// The border drawn plainly: what shows for each state, and no rebuild while nothing changed.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "hud/border.h"
#include "hud/border_view.h"
#include "platform/path_resolver.h"
#include "tests/hud/test_border_host.h"
#include "text/interface_texts.h"

namespace {

namespace fs = std::filesystem;

// Panels and text lines directly under the view's node.
size_t Parts(const C_BORDER_VIEW& view) {
    return view.Node() != nullptr ? view.Node()->Children().Count() : 0;
}

TEST(BorderView, ShowsTheOpenWindowsAndCaptionsAndRebuildsOnlyOnChange) {
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(VORN_BINARY_DIR) / "dist" / "Program");
    platform::ForgetResolvedFolders();
    g_interfaceTexts.Load("ee");
    {
        C_RENDER_CONTEXT context;
        ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        C_GRO3D root;
        C_TEST_BORDER_HOST host;
        C_VORN_BORDER border;
        border.Init(host, &root);
        C_BORDER_VIEW view(context, 1);
        ASSERT_TRUE(view.HasFont());

        view.Update(border, root);
        EXPECT_EQ(Parts(view), 0u);
        EXPECT_EQ(root.Children().Count(), 1u);

        // A text of two lines: the panel and one node of glyphs a line.
        border.ShowText("Hello there\nGeneral", C_VORN_BORDER::kSpeechText, "HELLO");
        view.Update(border, root);
        ASSERT_EQ(Parts(view), 3u);
        const C_GRO3D* node = view.Node();
        const C_NODE* firstLine = view.Node()->Children().At(1)->AsNode();
        ASSERT_NE(firstLine, nullptr);
        EXPECT_EQ(firstLine->Children().Count(), 10u);  // the glyphs of "Hello there"
        // Centred in the window.
        const float x = firstLine->LocalMatrix().Translation().x;
        EXPECT_GT(x, 32.0f + 32.0f);
        EXPECT_LT(x, 464.0f);

        // The same state keeps the same nodes.
        view.Update(border, root);
        EXPECT_EQ(view.Node(), node);

        // Closed, with the loading caption up: the caption alone, centred at the screen's foot.
        border.CloseTextWindow();
        border.ShowLoadingLabel();
        view.Update(border, root);
        ASSERT_EQ(Parts(view), 1u);
        EXPECT_EQ(view.Node()->Children().At(0)->AsNode()->LocalMatrix().Translation().y, 700.0f);
        border.BlinkClickForNext(0);
        border.HideLoadingLabel();
        view.Update(border, root);
        EXPECT_EQ(Parts(view), 0u);

        view.Clear();
        EXPECT_EQ(root.Children().Count(), 0u);
        border.Release();
    }
    g_interfaceTexts.Clear();
    fs::current_path(previous);
    platform::ForgetResolvedFolders();
}

}  // namespace
