#pragma once
// C_WINDOW_DECORATOR: what gives windows their look. Each kind's constructor calls the current
// skin's Create... operation and its destructor the Destroy... one; a top window instead runs
// CreateFrame of every decorator of the decorator list. The base builds nothing and answers
// false. C_SKIN (gui/skin.h) implements all of it; C_PANEL_DECORATOR only the frame: a
// gradient panel under the skin's frame (the main menu's look).
//
// The toolkit's registries (one each, as the game has them): the current skin, the decorator
// list and the keyboard list. The border installs its skin with SetCurrentSkin before any
// window exists, then SetDecorators (panel or null) before creating each top window.

#include <cstdint>
#include <vector>

class C_EDIT;
class C_LABEL;
class C_PICTURE_WINDOW;
class C_RENDER_CONTEXT;
class C_SKIN;
class C_TEXT_BUTTON;
class C_TOP_WINDOW;
class C_WINDOW;

class C_WINDOW_DECORATOR {
public:
    virtual ~C_WINDOW_DECORATOR() = default;

    // Once a frame, with the game clock in ms.
    virtual void Tick(uint32_t time) { (void)time; }
    virtual void CreateFrame(C_TOP_WINDOW& window) { (void)window; }
    virtual void DestroyFrame(C_TOP_WINDOW& window) { (void)window; }
    virtual void CreateButton(C_TEXT_BUTTON& button) { (void)button; }
    virtual void DestroyButton(C_TEXT_BUTTON& button) { (void)button; }
    virtual void CreateLabel(C_LABEL& label) { (void)label; }
    virtual void ClearLabel(C_LABEL& label) { (void)label; }
    virtual void DestroyLabel(C_LABEL& label) { (void)label; }
    // No window kind of the game is a check box; kept for the decorator's full shape.
    virtual void CreateCheck(C_WINDOW& window) { (void)window; }
    virtual void DestroyCheck(C_WINDOW& window) { (void)window; }
    virtual void CreatePicture(C_PICTURE_WINDOW& picture) { (void)picture; }
    virtual void DestroyPicture(C_PICTURE_WINDOW& picture) { (void)picture; }
    virtual void CreateEdit(C_EDIT& edit) { (void)edit; }
    virtual void DestroyEdit(C_EDIT& edit) { (void)edit; }
    virtual void ShowReleased(C_WINDOW& window) { (void)window; }
    virtual void ShowPressed(C_WINDOW& window) { (void)window; }
    virtual void ShowHover(C_WINDOW& window) { (void)window; }
    // After a change of EDIT's buffer: true when the text fits (the label then shows it).
    virtual bool EditTextChanged(C_EDIT& edit) { return (void)edit, false; }
    virtual void EditRefused(C_EDIT& edit) { (void)edit; }
    virtual void PlaceCaret(C_EDIT& edit) { (void)edit; }
    virtual void EditActivated(C_EDIT& edit) { (void)edit; }
    virtual void FocusMoved(C_WINDOW* focused, C_WINDOW* before) { (void)focused, (void)before; }
    // Reads the theme folder FOLDER (a game path) with its textures in CONTEXT.
    virtual bool LoadSkin(C_RENDER_CONTEXT& context, const char* folder) {
        return (void)context, (void)folder, false;
    }
    virtual void UnloadSkin() {}
    virtual bool ContainsPoint(const C_WINDOW& window, C_WINDOW& root, float x, float y) {
        return (void)window, (void)root, (void)x, (void)y, false;
    }
    virtual C_WINDOW* WindowAt(C_WINDOW& root, float x, float y) {
        return (void)root, (void)x, (void)y, nullptr;
    }
};

// A quad with four corner colours inside the window's margins.
class C_PANEL_DECORATOR : public C_WINDOW_DECORATOR {
public:
    static constexpr uint32_t kDefaultColour = 0x808080;

    void CreateFrame(C_TOP_WINDOW& window) override;
    void DestroyFrame(C_TOP_WINDOW& window) override;

    // Left := A; top := B if B > 0 else A; right := C if C > 0 else A; bottom := D if D > 0
    // else the top.
    void SetMargins(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
    // With C = -1: top corners A, bottom corners B (A when B is -1); otherwise A, B, C and D
    // (A when D is -1), top-left, top-right, bottom-left, bottom-right. 0xAARRGGBB.
    void SetColours(int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1);

    const int32_t (&Margins() const)[4] { return m_margins; }
    const uint32_t (&Colours() const)[4] { return m_colours; }

private:
    int32_t m_margins[4] = {0, 0, 0, 0};  // left, top, right, bottom
    uint32_t m_colours[4] = {kDefaultColour, kDefaultColour, kDefaultColour, kDefaultColour};
};

// ---- the toolkit's registries ----

// The skin every kind's visuals come from (not owned). Null restores the built-in empty skin,
// which places windows and draws texts but has no images.
void SetCurrentSkin(C_SKIN* skin);
C_SKIN& CurrentSkin();
// Empties the decorator list, appends PANEL when not null, then the current skin.
void SetDecorators(C_PANEL_DECORATOR* panel);
const std::vector<C_WINDOW_DECORATOR*>& Decorators();
// The top windows that receive keys (the newest one alone, or none).
const std::vector<C_TOP_WINDOW*>& KeyboardWindows();
// The keyboard list's changes, made by C_TOP_WINDOW.
void SetKeyboardWindow(C_TOP_WINDOW* window);
void RemoveKeyboardWindow(C_TOP_WINDOW* window);
