#pragma once
// Golden-image tests: frames rendered headless through the OpenGL back end (a hidden window,
// the device drawing into its own framebuffer) and compared with small PNGs under
// tests/golden/ with a tolerance. A mismatch writes NAME.actual.png and NAME.diff.png into
// <build>/golden_failures/. After a deliberate change of the pictures, regenerate them all with
//     env VORN_UPDATE_GOLDEN=1 ctest --test-dir <build> -R GlGoldenTest
// and look at every changed PNG before committing it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "platform/window.h"

// RGBA pixels, rows top-down.
struct C_RGBA_IMAGE {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    uint32_t Argb(uint32_t x, uint32_t y) const;
};

// A hidden window and an offscreen OpenGL device of the given back-buffer size.
class C_GOLDEN_RENDERER {
public:
    // Null when no OpenGL 3.3 context can be had; *error says why. Without INITIALIZE the
    // device is left for its new owner (a C_VIEW) to initialise.
    static std::unique_ptr<C_GOLDEN_RENDERER> Create(uint32_t width, uint32_t height,
                                                     std::string* error, bool initialize = true);
    C_GL_DEVICE& Device() { return *m_device; }
    // Hands the device over (to a C_VIEW); Device() and Capture stay usable as long as the
    // new owner keeps it alive.
    std::unique_ptr<C_RENDER_DEVICE> TakeDevice();
    // A ready view of the renderer's size over the device, which it takes, made as CONTEXT's
    // view; null when the view cannot be made. For a renderer created without INITIALIZE.
    C_VIEW* TakeView(C_RENDER_CONTEXT& context);
    // The back buffer as it is now (call after EndScene).
    bool Capture(C_RGBA_IMAGE* image);

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::unique_ptr<platform::C_GL_WINDOW> m_window;
    std::unique_ptr<C_GL_DEVICE> m_owned;
    C_GL_DEVICE* m_device = nullptr;
};

struct C_GOLDEN_TOLERANCE {
    int channel = 6;             // largest difference of a red, green or blue value that is equal
    double badFraction = 0.002;  // share of pixels allowed beyond it (edges rasterised apart)
};

// Compares IMAGE (alpha ignored) with tests/golden/NAME.png, or writes the golden file when
// VORN_UPDATE_GOLDEN is set to a non-empty value other than 0.
::testing::AssertionResult MatchesGolden(std::string_view name, const C_RGBA_IMAGE& image,
                                         C_GOLDEN_TOLERANCE tolerance = {});

// Compares TEXT byte for byte with tests/golden/NAME (NAME holds its folder and extension), or
// writes the golden file when VORN_UPDATE_GOLDEN is set as above. A mismatch writes TEXT to
// <build>/golden_failures/NAME and tells where the two first differ.
::testing::AssertionResult MatchesGoldenText(std::string_view name, std::string_view text);
