#pragma once
// C_SKIN: the look of every window kind, loaded from a theme folder (gui/theme.h), the hit
// tester and the caret blinker. It owns one texture and one tile-sized quad per image found;
// every frame tile, button image and edit tile is a node showing one of those shared quads, so
// windows cost nodes, not textures. Install it with SetCurrentSkin (gui/decorator.h) before
// creating windows and keep it alive while any exists; the running game calls Tick once a
// frame. A missing image leaves that part of a window out; without TopLeft the tile size is 0
// and frames and edits get no tiles (texts, pictures and hit testing still work).

#include <cstdint>

#include "engine/core/ref_counted.h"
#include "gui/decorator.h"
#include "gui/theme.h"
#include "gui/window.h"

class C_GRO3D;
class C_QUAD_MESH;
class C_TEXTURE;

// The five sound slots; nothing of the game fills them.
enum E_SKIN_SOUND : uint32_t {
    kSoundReleased,
    kSoundPressed,
    kSoundFocusMoved,
    kSoundTextAccepted,
    kSoundTextRefused,
    kSkinSoundCount
};

class C_SKIN : public C_WINDOW_DECORATOR {
public:
    // The game's theme folder.
    static constexpr const char* kIngameFolder = "..\\Data\\Base\\Themes\\Ingame";
    // The pressed look's shift, in pixels right and down.
    static constexpr float kPressShift = 2.0f;

    C_SKIN();
    // Stops being the current skin (SetCurrentSkin(nullptr)) when it is.
    ~C_SKIN() override;

    // ---- loading ----
    // Reads FOLDER (ReadTheme) and makes the textures and quads in CONTEXT, which must outlive
    // the skin's textures. False when the folder gives no TopLeft image (the rest still loads).
    bool LoadSkin(C_RENDER_CONTEXT& context, const char* folder) override;
    void UnloadSkin() override;
    // The theme as read by the last LoadSkin.
    const C_THEME& Theme() const { return m_theme; }
    uint32_t TileWidth() const { return m_tileWidth; }
    uint32_t TileHeight() const { return m_tileHeight; }
    // Sets the tile size without images (layout tests, the theme fuzzer).
    void SetTileSize(uint32_t width, uint32_t height);
    bool HasShadows() const { return m_quads[kSkinShadowTopLeft] != nullptr; }
    C_QUAD_MESH* Quad(uint32_t index) const;
    C_TEXTURE* Texture(uint32_t index) const;
    C_QUAD_MESH* CaretQuad() const { return m_caretQuad; }
    int32_t HotX() const { return m_hotX; }
    int32_t HotY() const { return m_hotY; }
    // Plays sound SLOT; the base has none, so it plays nothing (tests listen by overriding).
    virtual void PlaySound(E_SKIN_SOUND slot) { (void)slot; }

    // ---- the decorator ----
    void Tick(uint32_t time) override;
    void CreateFrame(C_TOP_WINDOW& window) override;
    void DestroyFrame(C_TOP_WINDOW& window) override;
    void CreateButton(C_TEXT_BUTTON& button) override;
    void DestroyButton(C_TEXT_BUTTON& button) override;
    void CreateLabel(C_LABEL& label) override;
    void ClearLabel(C_LABEL& label) override;
    void DestroyLabel(C_LABEL& label) override;
    void CreatePicture(C_PICTURE_WINDOW& picture) override;
    void DestroyPicture(C_PICTURE_WINDOW& picture) override;
    void CreateEdit(C_EDIT& edit) override;
    void DestroyEdit(C_EDIT& edit) override;
    void ShowReleased(C_WINDOW& window) override;
    void ShowPressed(C_WINDOW& window) override;
    void ShowHover(C_WINDOW& window) override;
    bool EditTextChanged(C_EDIT& edit) override;
    void EditRefused(C_EDIT& edit) override;
    void PlaceCaret(C_EDIT& edit) override;
    void EditActivated(C_EDIT& edit) override;
    void FocusMoved(C_WINDOW* focused, C_WINDOW* before) override;
    bool ContainsPoint(const C_WINDOW& window, C_WINDOW& root, float x, float y) override;
    C_WINDOW* WindowAt(C_WINDOW& root, float x, float y) override;

    // A child node of PARENT at (X, Y) showing image INDEX's quad (a node without mesh when
    // the image is missing, so the layout stays the same); owned by PARENT.
    C_GRO3D* AddTile(C_GRO3D& parent, uint32_t index, float x, float y) const;

private:
    C_THEME m_theme;
    C_QUAD_MESH* m_quads[kSkinImageCount] = {};
    C_TEXTURE* m_textures[kSkinImageCount] = {};
    C_TEXTURE* m_caretTexture = nullptr;
    C_QUAD_MESH* m_caretQuad = nullptr;
    int32_t m_hotX = 0;
    int32_t m_hotY = 0;
    uint32_t m_tileWidth = 0;
    uint32_t m_tileHeight = 0;
};
