#pragma once
// C_WINDOW_DECORATOR: what gives windows their look. Each kind's constructor calls the current
// skin's Create... operation and its destructor the Destroy... one; a top window instead runs
// CreateFrame of every decorator of the decorator list. The base builds nothing and answers
// false. C_SKIN (gui/skin.h) implements all of it; C_PANEL_DECORATOR (gui/panel_decorator.h)
// only the frame: a gradient panel under the skin's frame (the main menu's look).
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

// ---- the toolkit's registries ----

// The skin every kind's visuals come from (a C_SKIN, not owned). Null restores the default,
// which builds no visuals at all (windows are then neither drawn nor hit).
void SetCurrentSkin(C_WINDOW_DECORATOR* skin);
C_WINDOW_DECORATOR& CurrentSkin();
// Empties the decorator list, appends PANEL (a C_PANEL_DECORATOR) when not null, then the
// current skin.
void SetDecorators(C_WINDOW_DECORATOR* panel);
const std::vector<C_WINDOW_DECORATOR*>& Decorators();
// The top windows that receive keys (the newest one alone, or none).
const std::vector<C_TOP_WINDOW*>& KeyboardWindows();
// The keyboard list's changes, made by C_TOP_WINDOW.
void SetKeyboardWindow(C_TOP_WINDOW* window);
void RemoveKeyboardWindow(C_TOP_WINDOW* window);
