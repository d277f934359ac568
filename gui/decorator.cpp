/*
 * Keeps the toolkit's shared state: the current skin, the decorator list and the keyboard list,
 * all as pointers it does not own. A null skin is stored as null and answered with a decorator
 * that does nothing, so callers always get an object.
 */
#include "gui/decorator.h"

#include <algorithm>

namespace {

struct C_GUI_REGISTRIES {
    C_WINDOW_DECORATOR* skin = nullptr;
    std::vector<C_WINDOW_DECORATOR*> decorators;
    std::vector<C_TOP_WINDOW*> keyboard;
};

C_GUI_REGISTRIES& Registries() {
    static C_GUI_REGISTRIES registries;
    return registries;
}

C_WINDOW_DECORATOR& NoSkin() {
    static C_WINDOW_DECORATOR none;
    return none;
}

}  // namespace

void SetCurrentSkin(C_WINDOW_DECORATOR* skin) {
    C_GUI_REGISTRIES& r = Registries();
    // The list names the skin that was current; it now means the new one.
    for (C_WINDOW_DECORATOR*& decorator : r.decorators) {
        // CurrentSkin still answers the old skin here, which is why r.skin is set only after the
        // loop.
        if (decorator == &CurrentSkin()) {
            decorator = skin ? skin : &NoSkin();
        }
    }
    r.skin = skin;
}

C_WINDOW_DECORATOR& CurrentSkin() {
    C_WINDOW_DECORATOR* skin = Registries().skin;
    return skin ? *skin : NoSkin();
}

void SetDecorators(C_WINDOW_DECORATOR* panel) {
    C_GUI_REGISTRIES& r = Registries();
    r.decorators.clear();
    if (panel) {
        r.decorators.push_back(panel);
    }
    r.decorators.push_back(&CurrentSkin());
}

const std::vector<C_WINDOW_DECORATOR*>& Decorators() {
    C_GUI_REGISTRIES& r = Registries();
    if (r.decorators.empty()) {
        // Before any SetDecorators a top window still gets the skin's frame.
        static std::vector<C_WINDOW_DECORATOR*> skinAlone;
        // Refilled at each call, so it follows a change of skin.
        skinAlone.assign(1, &CurrentSkin());
        return skinAlone;
    }
    return r.decorators;
}

const std::vector<C_TOP_WINDOW*>& KeyboardWindows() {
    return Registries().keyboard;
}

void SetKeyboardWindow(C_TOP_WINDOW* window) {
    std::vector<C_TOP_WINDOW*>& keyboard = Registries().keyboard;
    // Replaces the whole list; removing this window later does not bring the previous one back.
    keyboard.assign(1, window);
}

void RemoveKeyboardWindow(C_TOP_WINDOW* window) {
    std::vector<C_TOP_WINDOW*>& keyboard = Registries().keyboard;
    keyboard.erase(std::remove(keyboard.begin(), keyboard.end(), window), keyboard.end());
}
