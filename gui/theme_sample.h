#pragma once
// A theme laid out: the windows that show every part of a skin (a menu on the panel with a
// label, two buttons, an edit and a picture; a frame with both kinds of arrows; an image button
// and check), built under a root by the current skin. `vorntool theme` prints them, the theme
// fuzzer and benchmark build them.

class C_BITMAP_FONT;
class C_ROOT_WINDOW;
class C_SKIN;
class C_WINDOW_DECORATOR;

// Builds the sample windows under ROOT with SKIN (made current for the time of the call) and
// FONT (may be null); the menu gets PANEL under its frame when PANEL is not null. The windows
// belong to ROOT. The decorator list is left as SetDecorators(nullptr) makes it.
void BuildThemeSample(C_ROOT_WINDOW& root, C_SKIN& skin, C_BITMAP_FONT* font,
                      C_WINDOW_DECORATOR* panel);
