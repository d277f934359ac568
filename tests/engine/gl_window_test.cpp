// The SDL2 window with its OpenGL context, and the OpenGL device drawing into the window's
// own framebuffer (the game's case) rather than an offscreen one.

#include <gtest/gtest.h>

#include "tests/engine/golden.h"

using namespace d3d;

namespace {

// No state is shared here: a test that needs a window opens one as a local, so it is destroyed
// when the test body ends.
class GlWindowTest : public ::testing::Test {};

platform::C_WINDOW_SETTINGS Hidden(int width, int height, bool fullScreen) {
    platform::C_WINDOW_SETTINGS settings;
    settings.width = width;
    settings.height = height;
    settings.fullScreen = fullScreen;
    settings.hidden = true;
    return settings;
}

// Default-constructed settings are passed instead of Hidden(), so the expected size and the
// windowed mode come from the struct's own defaults.
TEST_F(GlWindowTest, OpensWindowedAt1024By768) {
    std::string error;
    auto window = platform::C_GL_WINDOW::Create(platform::C_WINDOW_SETTINGS{}, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->DrawableWidth(), 1024);
    EXPECT_EQ(window->DrawableHeight(), 768);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_NE(window->GetProcAddress("glClear"), nullptr);
    EXPECT_NE(window->Id(), 0u);
}

TEST_F(GlWindowTest, FullScreenWithWidthZeroTakesTheDesktopSize) {
    platform::C_SCREEN_MODE desktop;
    ASSERT_TRUE(platform::GetDesktopDisplayMode(&desktop));
    std::string error;
    // Zero for both sizes goes with full screen; the result is checked against the desktop mode
    // read just before, not against fixed numbers.
    auto window = platform::C_GL_WINDOW::Create(Hidden(0, 0, true), &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(window->DrawableWidth(), desktop.width);
    EXPECT_EQ(window->DrawableHeight(), desktop.height);
}

TEST_F(GlWindowTest, DeviceNeedsAWindow) {
    std::string error;
    EXPECT_EQ(C_GL_DEVICE::Create(nullptr, false, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(GlWindowTest, DeviceDrawsIntoTheWindowSizedToTheParameters) {
    std::string error;
    // The window is 320 by 200 and the back buffer below 160 by 120, so the size checks can tell
    // the requested parameters from the window's own size.
    auto window = platform::C_GL_WINDOW::Create(Hidden(320, 200, false), &error);
    ASSERT_NE(window, nullptr) << error;
    auto device = C_GL_DEVICE::Create(window.get(), false, &error);
    ASSERT_NE(device, nullptr) << error;
    const C_DISPLAY_MODE mode = device->GetDisplayMode();
    EXPECT_EQ(mode.format, uint32_t(FMT_X8R8G8B8));
    EXPECT_GT(mode.width, 0u);

    C_PRESENT_PARAMETERS parameters;
    parameters.backBufferWidth = 160;
    parameters.backBufferHeight = 120;
    parameters.enableAutoDepthStencil = 1;
    parameters.autoDepthStencilFormat = FMT_D24S8;
    ASSERT_EQ(device->Initialize(parameters), OK);
    // A second Initialize is refused, and the size checks after it show that the first one still
    // stands. A change of size goes through Reset, as at the end of this test.
    EXPECT_EQ(device->Initialize(parameters), ERR_INVALIDCALL);
    EXPECT_EQ(device->BackBufferWidth(), 160u);
    EXPECT_EQ(device->BackBufferHeight(), 120u);

    ASSERT_EQ(device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0), OK);
    ASSERT_EQ(device->BeginScene(), OK);
    // Scenes do not nest. The refused call leaves the first scene open, which is why the single
    // EndScene below still succeeds.
    EXPECT_EQ(device->BeginScene(), ERR_INVALIDCALL);
    EXPECT_EQ(device->Present(), ERR_INVALIDCALL);  // not inside a scene
    ASSERT_EQ(device->EndScene(), OK);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(device->ReadBackBuffer(&pixels));
    ASSERT_EQ(pixels.size(), 160u * 120u * 4u);
    // The clear colour is packed as ARGB but the read-back bytes run R, G, B, A, so 0xFF102030
    // starts with 0x10.
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[1], 0x20);
    EXPECT_EQ(pixels[2], 0x30);
    EXPECT_EQ(device->Present(), OK);

    // A reset keeps the device usable at the new size.
    parameters.backBufferWidth = 200;
    parameters.backBufferHeight = 100;
    ASSERT_EQ(device->Reset(parameters), OK);
    EXPECT_EQ(device->BackBufferWidth(), 200u);
    EXPECT_EQ(device->BackBufferHeight(), 100u);
}

TEST_F(GlWindowTest, TwoDevicesEachDrawIntoTheirOwnWindow) {
    std::string error;
    auto first = C_GOLDEN_RENDERER::Create(32, 32, &error);
    ASSERT_NE(first, nullptr) << error;
    auto second = C_GOLDEN_RENDERER::Create(48, 16, &error);
    ASSERT_NE(second, nullptr) << error;
    // Interleaved: each call must reach its own context, not the one made current last.
    ASSERT_EQ(first->Device().Clear(CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), OK);
    ASSERT_EQ(second->Device().Clear(CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), OK);
    // Made after the second device's clear, so this call has to go back to the first device's
    // context.
    auto texture = first->Device().CreateTexture(4, 4, 1, 0, FMT_X8R8G8B8, POOL_MANAGED);
    ASSERT_NE(texture, nullptr);
    C_RGBA_IMAGE a;
    C_RGBA_IMAGE b;
    ASSERT_TRUE(first->Capture(&a));
    ASSERT_TRUE(second->Capture(&b));
    EXPECT_EQ(a.width, 32u);
    EXPECT_EQ(b.width, 48u);
    // The mask drops alpha, which the X8R8G8B8 back buffer does not define.
    EXPECT_EQ(a.Argb(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.Argb(5, 5) & 0xFFFFFF, 0x0000FFu);
    // Lets the texture go while the device that made it still exists; both renderers are destroyed
    // after this.
    texture.reset();
}

}  // namespace
