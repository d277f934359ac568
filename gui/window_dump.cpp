/*
 * Writes a window tree as nested JSON objects, walking it from the given window down. Each level
 * first sorts its children into child windows and visual nodes, because the focus index and the
 * tile count are written before the child array. The kind-specific keys appear only for top
 * windows and edits, so a reader must not expect them elsewhere.
 */
#include "gui/window_dump.h"

#include <algorithm>

#include "gui/decorator.h"
#include "gui/widgets.h"
#include "io/json_writer.h"

namespace {

// The two virtual queries come first and the casts tell the remaining kinds apart; a kind not
// listed gives "window".
const char* KindOf(C_WINDOW& window) {
    if (window.AsEdit()) {
        return "edit";
    }
    if (window.AsTopWindow()) {
        return "top";
    }
    if (dynamic_cast<C_TEXT_BUTTON*>(&window)) {
        return "button";
    }
    if (dynamic_cast<C_LABEL*>(&window)) {
        return "label";
    }
    if (dynamic_cast<C_PICTURE_WINDOW*>(&window)) {
        return "picture";
    }
    if (dynamic_cast<C_ROOT_WINDOW*>(&window)) {
        return "root";
    }
    return "window";
}

void Rect(C_JSON_WRITER& json, const char* key, float l, float t, float r, float b) {
    json.Key(key);
    json.BeginArray();
    for (const float v : {l, t, r, b}) {
        json.Float(v);
    }
    json.EndArray();
}

}  // namespace

void WriteWindowJson(C_JSON_WRITER& json, const C_WINDOW& constWindow) {
    // The type queries are not const; nothing here changes the window.
    C_WINDOW& window = const_cast<C_WINDOW&>(constWindow);
    json.BeginObject();
    json.Key("kind");
    json.String(KindOf(window));
    json.Key("text");
    json.String(window.Text());
    Rect(json, "rect", window.Left(), window.Top(), window.Right(), window.Bottom());
    const C_WINDOW_RECT& s = window.ScreenRect();
    Rect(json, "screen", s.left, s.top, s.right, s.bottom);
    json.Key("style");
    json.Int(window.Style());
    json.Key("user");
    json.Int(window.UserValue());
    json.Key("pressed");
    json.Bool(window.IsPressed());
    json.Key("disabled");
    json.Bool(window.IsDisabled());
    std::vector<C_WINDOW*> children;
    int64_t tiles = 0;
    for (C_OBJECT* object : window.Children()) {
        // A button's caption or an edit's text label is itself a window, so it goes into the child
        // array and not into the tile count.
        if (C_WINDOW* child = object ? object->AsWindow() : nullptr) {
            children.push_back(child);
        } else if (object && object->AsNode()) {
            ++tiles;
        }
    }
    if (C_TOP_WINDOW* top = window.AsTopWindow()) {
        // CHILDREN holds no null, so a missing focus is not found and gives -1. The index counts
        // child windows alone: with a visual node, then A, then B focused, it is 1.
        const auto at = std::find(children.begin(), children.end(), top->FocusedChild());
        json.Key("focus");
        json.Int(at == children.end() ? -1 : at - children.begin());
        const std::vector<C_TOP_WINDOW*>& keyboard = KeyboardWindows();
        json.Key("keyboard");
        json.Bool(std::find(keyboard.begin(), keyboard.end(), top) != keyboard.end());
    }
    if (C_EDIT* edit = window.AsEdit()) {
        json.Key("active");
        json.Bool(edit->IsActive());
        json.Key("value");
        json.String(edit->EditText());
        json.Key("caret");
        json.Int(edit->Buffer().Caret());
    }
    json.Key("tiles");
    json.Int(tiles);
    json.Key("children");
    json.BeginArray();
    for (const C_WINDOW* child : children) {
        WriteWindowJson(json, *child);
    }
    json.EndArray();
    json.EndObject();
}
