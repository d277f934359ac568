/*
 * Fits a frame into a drawable at its own aspect, centred between bars, and maps window positions
 * back into that frame. Both directions share FitFrame, so pointer positions match the picture
 * shown.
 */
#include "platform/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

C_LETTERBOX FitFrame(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight) {
    C_LETTERBOX box;
    if (frameWidth <= 0 || frameHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        return box;
    }
    // Integer cross-multiplication decides the limiting side exactly, so a drawable of the
    // frame's own aspect gets no bar at all.
    const int64_t wide = int64_t(drawableWidth) * frameHeight;
    const int64_t tall = int64_t(drawableHeight) * frameWidth;
    if (wide >= tall) {
        box.height = drawableHeight;
        // A 1024 x 768 frame in a 1920 x 1080 drawable is limited by height: 1080 * 1024 / 768
        // gives width 1440 and x = 240. The minimum of 1 keeps extreme aspects from rounding to
        // nothing.
        box.width = int(std::max<int64_t>(1, tall / frameHeight));
    } else {
        box.width = drawableWidth;
        box.height = int(std::max<int64_t>(1, wide / frameWidth));
    }
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

void WindowToFrame(double windowX, double windowY, int windowWidth, int windowHeight,
                   int drawableWidth, int drawableHeight, int frameWidth, int frameHeight,
                   int* frameX, int* frameY) {
    int x = 0;
    int y = 0;
    const C_LETTERBOX box = FitFrame(frameWidth, frameHeight, drawableWidth, drawableHeight);
    if (windowWidth > 0 && windowHeight > 0 && box.width > 0) {
        // Window units can differ from drawable pixels on high-density displays, so the point is
        // scaled first. In a 960-wide window over that drawable, 480 becomes 960, then (960 - 240)
        // * 1024 / 1440 = 512.
        const double px = windowX * drawableWidth / windowWidth;
        const double py = windowY * drawableHeight / windowHeight;
        const double fx = std::floor((px - box.x) * frameWidth / box.width);
        const double fy = std::floor((py - box.y) * frameHeight / box.height);
        // Points on the bars land on the nearest frame edge.
        x = int(std::clamp(fx, 0.0, double(frameWidth - 1)));
        y = int(std::clamp(fy, 0.0, double(frameHeight - 1)));
    }
    if (frameX != nullptr) {
        *frameX = x;
    }
    if (frameY != nullptr) {
        *frameY = y;
    }
}

}  // namespace platform
