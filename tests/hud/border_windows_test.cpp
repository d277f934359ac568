// The border drawn with skinned windows over the demo's theme, font and pictures: which windows
// and labels each state makes, no rebuild while nothing changed, and the pointer's routing to
// the inventory window's pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "gui/window.h"
#include "hud/border.h"
#include "hud/border_windows.h"
#include "tests/hud/demo_program_folder.h"
#include "tests/hud/test_border_host.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

// The child windows of WINDOW (its labels, pictures, buttons).
size_t ChildWindows(C_WINDOW& window) {
    size_t count = 0;
    for (C_OBJECT* child : window.Children()) {
        if (child->AsNode() != nullptr && child->AsNode()->AsWindow() != nullptr) {
            ++count;
        }
    }
    return count;
}

class C_HOLDING_HOST final : public C_BORDER_HOST {
public:
    const C_BORDER_INVENTORY& BorderInventory() const override { return inventory.view; }
    void BorderHoldObject(int32_t object) override { held = object; }

    C_TEST_BORDER_HOST inventory;
    int32_t held = -1;
};

class BorderWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        ASSERT_TRUE(g_interfaceTexts.Load("ee"));
        ASSERT_TRUE(g_objectCatalogue.LoadObjectCatalogue(m_context, "ee"));
        m_border.Init(m_host, &m_parent);
        m_windows = std::make_unique<C_BORDER_WINDOWS>(m_context, 1);
    }
    void TearDown() override {
        m_windows.reset();
        m_border.Release();
        g_objectCatalogue.Clear();
        g_interfaceTexts.Clear();
    }

    C_DEMO_PROGRAM_FOLDER m_folder;
    C_RENDER_CONTEXT m_context;
    C_GRO3D m_parent;
    C_HOLDING_HOST m_host;
    C_VORN_BORDER m_border;
    std::unique_ptr<C_BORDER_WINDOWS> m_windows;
};

TEST_F(BorderWindows, TheTextWindowShowsItsLinesAndIsMadeAgainOnlyOnChange) {
    ASSERT_TRUE(m_windows->HasFont());
    ASSERT_TRUE(m_windows->HasSkin());
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(m_windows->Window("WINDOW"), nullptr);
    EXPECT_EQ(m_windows->Node().Parent(), &m_parent);
    EXPECT_EQ(m_border.Root(), &m_windows->Root());

    m_border.ShowText("Hello there\n\\a:rGeneral", C_VORN_BORDER::kSpeechText, "HELLO");
    m_windows->Update(m_border, m_parent);
    C_TOP_WINDOW* window = m_windows->Window("WINDOW");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Left(), 32.0f);
    EXPECT_EQ(window->Top(), 32.0f);
    EXPECT_EQ(window->Bottom(), (2 + 4) * 32.0f);
    ASSERT_EQ(ChildWindows(*window), 2u);
    // The first line centred in the window, the second right-aligned 32 pixels from its edge.
    const C_WINDOW* first =
        window->Children().At(window->Children().Count() - 2)->AsNode()->AsWindow();
    const C_WINDOW* second =
        window->Children().At(window->Children().Count() - 1)->AsNode()->AsWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->Text(), "Hello there");
    EXPECT_STREQ(second->Text(), "General");
    EXPECT_EQ(first->Style() & kStyleCentre, kStyleCentre);
    EXPECT_EQ(second->Style() & kStyleRight, kStyleRight);
    // What state dumps show of it: the newest top window takes the keys.
    const std::vector<C_BORDER_WINDOW> open = m_border.OpenWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].name, "WINDOW");
    EXPECT_EQ(open[0].rect, (C_BORDER_RECT{32, 32, 896, 192}));
    EXPECT_EQ(open[0].focus, "");
    EXPECT_EQ(m_border.KeyboardWindow(), "WINDOW");

    // The same state keeps the same window; texts queued add the blinking caption under it.
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(m_windows->Window("WINDOW"), window);
    m_border.QueueText("Next", C_VORN_BORDER::kSpeechText, "NEXT");
    m_border.Manage(0, nullptr, -1, -1, nullptr);
    m_windows->Update(m_border, m_parent);
    window = m_windows->Window("WINDOW");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ChildWindows(*window), 3u);
    C_NODE* caption = window->Children().At(window->Children().Count() - 1)->AsNode();
    EXPECT_FALSE(caption->IsHidden());
    m_border.Manage(512, nullptr, -1, -1, nullptr);
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(m_windows->Window("WINDOW"), window);
    EXPECT_TRUE(caption->IsHidden());

    m_border.ClearTextQueue();
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(m_windows->Window("WINDOW"), nullptr);
}

TEST_F(BorderWindows, CaptionsTitleStatusAndSelectionIcon) {
    m_border.ShowLoadingLabel();
    m_border.ShowLevelTitle("The study");
    m_border.Manage(0, nullptr, 2, -1, nullptr);
    m_windows->Update(m_border, m_parent);
    // Two centred labels in the root window: the loading caption at 700, the title at 8.
    C_ROOT_WINDOW& root = m_windows->Root();
    ASSERT_EQ(ChildWindows(root), 2u);
    EXPECT_TRUE(m_windows->StatusNode().Children().Count() == 0);
    for (int32_t i = 0; i < C_BORDER_WINDOWS::kIconCount; ++i) {
        ASSERT_TRUE(m_windows->HasSelectionIcon(i)) << i;
        EXPECT_EQ(m_windows->SelectionNode(i)->IsHidden(), i != 2) << i;
    }
    // Quimbel's badge is 128 square, shown at half size inside the corner.
    EXPECT_EQ(m_windows->SelectionNode(2)->LocalMatrix().Translation().x, 1024.0f - 32 - 64);

    m_border.HideLoadingLabel();
    m_border.ShowLevelTitle({});
    m_border.HideSelectionIcons();
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(ChildWindows(root), 0u);
    for (int32_t i = 0; i < C_BORDER_WINDOWS::kIconCount; ++i) {
        EXPECT_TRUE(m_windows->SelectionNode(i)->IsHidden()) << i;
    }
}

TEST_F(BorderWindows, APictureOfTheInventoryNamesItsObjectAndAClickOnItHoldsIt) {
    const int32_t key = g_objectCatalogue.ObjectNumber("KEY");
    const int32_t coin = g_objectCatalogue.ObjectNumber("COIN");
    ASSERT_GE(key, 0);
    ASSERT_GE(coin, 0);
    m_host.inventory.inventory.Add(key);
    for (int i = 0; i < 3; ++i) {
        m_host.inventory.inventory.Add(coin);
    }
    m_border.OpenInventory(100, 100);
    m_windows->Update(m_border, m_parent);
    C_TOP_WINDOW* inventory = m_windows->Window("INVENTORY");
    ASSERT_NE(inventory, nullptr);
    // Two pictures, and the count of the coins.
    EXPECT_EQ(ChildWindows(*inventory), 3u);
    ASSERT_EQ(m_border.OpenWindows().size(), 1u);
    EXPECT_EQ(m_border.OpenWindows()[0].rect, m_border.InventoryWindow());

    // Over the second slot: the coin names itself; pressed and released there, it is held.
    const int32_t x = 100 + 32 + 64 + 20;
    const int32_t y = 100 + 16 + 20;
    m_border.OnMouseMove(x, y, 0);
    EXPECT_EQ(m_border.StatusOverride(), "a gold coin");
    m_border.OnButtonDown(x, y);
    m_border.OnButtonUp(x, y);
    EXPECT_EQ(m_host.held, coin);
    EXPECT_FALSE(m_border.IsInventoryOpen());
    m_windows->Update(m_border, m_parent);
    EXPECT_EQ(m_windows->Window("INVENTORY"), nullptr);
    EXPECT_EQ(m_border.StatusOverride(), "");
    EXPECT_TRUE(m_border.OpenWindows().empty());
    EXPECT_EQ(m_border.KeyboardWindow(), "");
}

}  // namespace
