#pragma once
// The toolkit under test: a scratch theme folder of small solid-colour tiles, a render context
// on the recording device, a skin loaded from the folder and installed as the current skin
// (listening to its sounds), a uniform font, and a root window of 1024 x 768.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "gui/decorator.h"
#include "gui/skin.h"
#include "gui/window.h"
#include "platform/path_resolver.h"
#include "tests/gui/font_strip.h"

// A skin that remembers the sounds it was asked to play.
class C_LISTENING_SKIN : public C_SKIN {
public:
    void PlaySound(E_SKIN_SOUND slot) override { sounds.push_back(slot); }
    std::vector<E_SKIN_SOUND> sounds;
};

// A scratch folder under the temporary folder, removed with the object.
class C_SCRATCH_FOLDER {
public:
    C_SCRATCH_FOLDER() {
        m_path = (std::filesystem::temp_directory_path() / "vorn_gui_XXXXXX").string();
        if (!::mkdtemp(m_path.data())) {
            m_path.clear();
        }
    }
    ~C_SCRATCH_FOLDER() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
        platform::ForgetResolvedFolders();
    }
    const std::string& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(m_path) / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        platform::ForgetResolvedFolders();
    }
    void Remove(const std::string& name) const {
        std::filesystem::remove(std::filesystem::path(m_path) / name);
        platform::ForgetResolvedFolders();
    }

private:
    std::string m_path;
};

// A solid W x H 32-bit TGA of ARGB.
inline std::string SolidTga(uint32_t w, uint32_t h, uint32_t argb) {
    auto picture = C_PICTURE::Create(w, h, E_PICTURE_LAYOUT::Abgr);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            PutArgb(*picture, x, y, argb);
        }
    }
    return TgaBytes(*picture);
}

// The colour of skin image I in the scratch themes: each image its own.
inline uint32_t SkinColour(uint32_t i) {
    return 0xFF000000u | (0x40 + i * 8) << 16 | (0x20 + i * 5) << 8 | (0xF0 - i * 6);
}

// Writes a theme of TILE-sided images into FOLDER, leaving out those in MISSING; with a caret
// of 2 x 12 pixels and hot point HOT.
inline void WriteTheme(const C_SCRATCH_FOLDER& folder, uint32_t tile,
                       const std::set<uint32_t>& missing = {}, const char* hot = "1 2") {
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        if (!missing.count(i)) {
            folder.Write(std::string(SkinImageName(i)) + ".tga",
                         SolidTga(tile, tile, SkinColour(i)));
        }
    }
    folder.Write("TRANSP.VNI", "ALPHA\r\n");
    folder.Write("EditCursor.tga", SolidTga(2, 12, 0xFFFFFFFF));
    folder.Write("EditCursorHotPoint.TXT", hot);
}

class GuiTest : public ::testing::Test {
protected:
    static constexpr uint32_t kTile = 16;
    // Every glyph of the font is this wide; its line height is 15.
    static constexpr uint32_t kAdvance = 6;

    void SetUp() override {
        m_view = m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
        ASSERT_NE(m_view, nullptr);
        WriteTheme(m_folder, kTile, Missing());
        LoadSkin();
        m_font = MakeUniformFont(m_context, kAdvance);
        ASSERT_NE(m_font, nullptr);
        m_root = std::make_unique<C_ROOT_WINDOW>(1024.0f, 768.0f);
    }
    void TearDown() override {
        m_root.reset();
        SetDecorators(nullptr);
        SetCurrentSkin(nullptr);
        m_skin.UnloadSkin();
        m_font.reset();
        m_context.DestroyView();
    }
    // Images the fixture's theme leaves out.
    virtual std::set<uint32_t> Missing() const { return {}; }
    void LoadSkin() {
        m_skin.LoadSkin(m_context, m_folder.Path().c_str());
        SetCurrentSkin(&m_skin);
        SetDecorators(nullptr);
    }

    // The names of WINDOW's child nodes that are not windows, with their positions.
    static std::vector<std::string> TileNames(const C_WINDOW& window) {
        std::vector<std::string> tiles;
        for (C_OBJECT* object : window.Children()) {
            if (object->AsWindow() || !object->AsNode()) {
                continue;
            }
            const C_NODE* node = object->AsNode();
            const C_VECTOR3 at = node->LocalMatrix().Translation();
            tiles.push_back(std::string(node->Name()) + "@" + std::to_string(int(at.x)) + "," +
                            std::to_string(int(at.y)));
        }
        return tiles;
    }
    static C_VECTOR3 At(const C_NODE& node) { return node.LocalMatrix().Translation(); }

    C_SCRATCH_FOLDER m_folder;
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    C_LISTENING_SKIN m_skin;
    std::unique_ptr<C_BITMAP_FONT> m_font;
    std::unique_ptr<C_ROOT_WINDOW> m_root;
};
