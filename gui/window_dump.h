#pragma once
// Windows as JSON, for vorntool and the game's state dumps: each window with its kind, text,
// rectangles, style, user value, focus and children, in child order.

class C_JSON_WRITER;
class C_WINDOW;

// Writes WINDOW and its child windows as one object: "kind", "text", "rect" and "screen" (left,
// top, right, bottom), "style", "user", "pressed", "disabled", and for a top window "focus" (the
// index among its child windows, -1 for none) and "keyboard" (whether it receives keys), for an
// edit "active" and "caret"; "tiles" counts the visuals' nodes; "children" lists the windows.
void WriteWindowJson(C_JSON_WRITER& json, const C_WINDOW& window);
