#pragma once
// Showing a frame of fixed size in a window of any size: the frame is scaled to fit with its
// aspect kept and centred, the rest of the window is black. The same rectangle maps the
// pointer back into frame pixels, so what the player points at is what the game sees.

namespace platform {

// A rectangle in drawable pixels, the origin at the top-left corner.
struct C_LETTERBOX {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a FRAME_WIDTH x FRAME_HEIGHT frame lies in a DRAWABLE_WIDTH x DRAWABLE_HEIGHT drawable.
// Empty (all 0) when any size is not positive.
C_LETTERBOX FitFrame(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight);

// The frame pixel under the window point (WINDOW_X, WINDOW_Y). Window points are in the
// window's own units, which a HiDPI drawable multiplies by DRAWABLE / WINDOW; a point over a
// black bar or outside the window is clamped to the frame's edge. (0, 0) when the window or
// the frame is empty.
void WindowToFrame(double windowX, double windowY, int windowWidth, int windowHeight,
                   int drawableWidth, int drawableHeight, int frameWidth, int frameHeight,
                   int* frameX, int* frameY);

}  // namespace platform
