// The border's status line over the demo game's texts: the verb formats, the zones' names and
// use-on phrases of level 1, the hovered character, and the inventory object under the pointer.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "hud/border.h"
#include "tests/hud/demo_program_folder.h"
#include "tests/hud/test_border_host.h"
#include "text/interface_texts.h"
#include "text/level_texts.h"
#include "text/object_catalogue.h"

namespace {

namespace fs = std::filesystem;

// A host whose current character holds what the test says, over level 1's texts.
class C_STATUS_HOST final : public C_BORDER_HOST {
public:
    const C_BORDER_INVENTORY& BorderInventory() const override { return inventory.view; }
    int32_t BorderHeldObject(int32_t character) const override {
        return character == 0 ? held : -1;
    }
    std::string BorderCharacterName(int32_t character) const override {
        return character == 1 ? "Ravosh" : std::string();
    }
    const C_LEVEL_TEXTS* BorderLevelTexts() const override { return &texts; }

    C_TEST_BORDER_HOST inventory;
    C_LEVEL_TEXTS texts;
    int32_t held = -1;
};

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        ASSERT_TRUE(g_interfaceTexts.Load("ee"));
        ASSERT_TRUE(g_objectCatalogue.LoadObjectCatalogue(m_context, "ee"));
        m_host.texts.LoadForLanguage("..\\Data\\Levels\\Level01\\", "ee", nullptr);
        m_key = g_objectCatalogue.ObjectNumber("KEY");
        ASSERT_GE(m_key, 0);
        m_border.Init(m_host, nullptr);
    }
    void TearDown() override {
        m_border.Release();
        g_objectCatalogue.Clear();
        g_interfaceTexts.Clear();
    }

    C_DEMO_PROGRAM_FOLDER m_folder;
    C_RENDER_CONTEXT m_context;
    C_STATUS_HOST m_host;
    C_VORN_BORDER m_border;
    int32_t m_key = -1;
};

TEST_F(StatusLine, NamesTheZoneTheHeldObjectOrTheHoveredCharacter) {
    struct C_CASE {
        const char* zone;
        bool holdsKey;
        int32_t hovered;
        const char* expected;
    };
    const C_CASE cases[] = {
        {nullptr, false, -1, ""},
        {nullptr, true, -1, "Use a brass key"},
        {"DOOR", false, -1, "Door"},
        {"DOOR", true, -1, "Use a brass key on the door"},
        // A character under the pointer is named whatever else is there.
        {"DOOR", true, 1, "Ravosh"},
        // A zone without a text shows nothing, with an object held or not.
        {"NOWHERE", true, -1, ""},
        {"NOWHERE", false, -1, ""},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.zone ? c.zone : "(none)") + (c.holdsKey ? " holding" : ""));
        m_host.held = c.holdsKey ? m_key : -1;
        m_border.Manage(0, c.zone, 0, c.hovered, nullptr);
        EXPECT_EQ(m_border.StatusLine(), c.expected);
    }
}

TEST_F(StatusLine, TheExitZoneShowsItsOwnTextEvenWithAnObjectHeld) {
    const fs::path folder = fs::temp_directory_path() / "vorn_status_line" / "lang";
    fs::create_directories(folder);
    for (const char* file : {"ee.vcs", "ee2.vcs"}) {
        std::FILE* f = std::fopen((folder / file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("exit \"Way out\"\nexit_SUR \"the way out\"\n", f);
        std::fclose(f);
    }
    m_host.texts.LoadForLanguage(folder.parent_path().string() + "/", "ee", nullptr);
    m_host.held = m_key;
    m_border.Manage(0, "exit", 0, -1, nullptr);
    EXPECT_EQ(m_border.StatusLine(), "Way out");
    fs::remove_all(folder.parent_path());
}

TEST_F(StatusLine, TheInventoryObjectUnderThePointerTakesTheLineUntilItCloses) {
    m_host.inventory.inventory.Add(m_key);
    m_border.OpenInventory(100, 100);
    const C_VORN_BORDER::C_INVENTORY_ITEM& slot = m_border.InventoryItems().at(0);
    const int32_t x = m_border.InventoryWindow().x1 + slot.x + 10;
    const int32_t y = m_border.InventoryWindow().y1 + slot.y + 10;

    m_border.PointerMoved(x, y);
    m_border.Manage(0, "DOOR", 0, 1, nullptr);
    EXPECT_EQ(m_border.StatusLine(), "a brass key");

    // Off the slot, then with the window closed, the line is the zone's again.
    m_border.PointerMoved(x - 30, y);
    m_border.Manage(0, "DOOR", 0, -1, nullptr);
    EXPECT_EQ(m_border.StatusLine(), "Door");
    m_border.PointerMoved(x, y);
    m_border.CloseInventory();
    m_border.Manage(0, "DOOR", 0, -1, nullptr);
    EXPECT_EQ(m_border.StatusLine(), "Door");
}

// The next level's loading screen shows the line before any frame of that level: leaving a
// level empties it, whatever named it.
TEST_F(StatusLine, LeavingTheLevelEmptiesTheLine) {
    m_host.inventory.inventory.Add(m_key);
    for (const bool overInventory : {false, true}) {
        SCOPED_TRACE(overInventory ? "over the inventory" : "over a zone");
        if (overInventory) {
            m_border.OpenInventory(100, 100);
            const C_VORN_BORDER::C_INVENTORY_ITEM& slot = m_border.InventoryItems().at(0);
            m_border.PointerMoved(m_border.InventoryWindow().x1 + slot.x + 10,
                                  m_border.InventoryWindow().y1 + slot.y + 10);
        }
        m_border.Manage(0, "DOOR", 0, -1, nullptr);
        ASSERT_NE(m_border.StatusLine(), "");
        m_border.LeaveLevel();
        EXPECT_EQ(m_border.StatusLine(), "");
        EXPECT_EQ(m_border.HoveredZone(), "");
        m_border.Manage(0, nullptr, 0, -1, nullptr);
        EXPECT_EQ(m_border.StatusLine(), "");
    }
}

}  // namespace
