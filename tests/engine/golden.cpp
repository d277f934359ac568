/*
 * Renders frames through a hidden window and compares them, or plain text, with reference files in
 * the source tree. Create builds the window and device, the test draws, and Capture reads the back
 * buffer into an image that is matched pixel by pixel within a tolerance, while text must match
 * byte for byte. Both comparisons look at VORN_UPDATE_GOLDEN first: when it asks for an update
 * they overwrite the reference and succeed without comparing. The window stays with the renderer
 * even after the device has been handed over, so keep the renderer alive for as long as the device
 * draws.
 */
#include "tests/engine/golden.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/pictures/image_codecs.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/png_writer.h"
#include "platform/file_io.h"

// Coordinates outside the picture give 0, so a test that samples beyond the edge reads transparent
// black rather than foreign memory.
uint32_t C_RGBA_IMAGE::Argb(uint32_t x, uint32_t y) const {
    if (x >= width || y >= height) {
        return 0;
    }
    // Widening y first keeps the product out of 32-bit arithmetic. In a picture 4 wide, pixel (2,
    // 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
    // Repacks R, G, B, A bytes: 10 20 30 FF becomes 0xFF102030. The cast before the shift by 24
    // keeps an alpha above 127 from reaching the sign bit of an int.
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Works in a fixed order, since the device needs the window and the back buffer needs the device.
// A failure at any step returns null, and the local unique_ptr frees whatever was already made.
std::unique_ptr<C_GOLDEN_RENDERER> C_GOLDEN_RENDERER::Create(uint32_t width, uint32_t height,
                                                             std::string* error, bool initialize) {
    std::unique_ptr<C_GOLDEN_RENDERER> renderer(new C_GOLDEN_RENDERER());
    platform::C_WINDOW_SETTINGS settings;
    settings.title = "Vorn golden test";
    settings.width = int(width);
    settings.height = int(height);
    settings.hidden = true;
    renderer->m_window = platform::C_GL_WINDOW::Create(settings, error);
    if (renderer->m_window == nullptr) {
        return nullptr;
    }
    renderer->m_owned = C_GL_DEVICE::Create(renderer->m_window.get(), true, error);
    if (renderer->m_owned == nullptr) {
        return nullptr;
    }
    // A second, non-owning pointer, so that Device() and Capture() still work once m_owned has
    // been moved out.
    renderer->m_device = renderer->m_owned.get();
    renderer->m_width = width;
    renderer->m_height = height;
    // Leaves only after the sizes are stored, because TakeView reads them for the view's settings.
    if (!initialize) {
        return renderer;
    }
    C_PRESENT_PARAMETERS parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.backBufferFormat = d3d::FMT_X8R8G8B8;
    parameters.enableAutoDepthStencil = 1;
    parameters.autoDepthStencilFormat = d3d::FMT_D24S8;
    if (renderer->m_owned->Initialize(parameters) != d3d::OK) {
        if (error != nullptr) {
            *error = "the offscreen back buffer cannot be made";
        }
        return nullptr;
    }
    return renderer;
}

// The move empties m_owned, so a second call returns null; m_device keeps pointing at the device.
std::unique_ptr<C_RENDER_DEVICE> C_GOLDEN_RENDERER::TakeDevice() {
    return std::move(m_owned);
}

C_VIEW* C_GOLDEN_RENDERER::TakeView(C_RENDER_CONTEXT& context) {
    C_VIEW_SETTINGS settings;
    settings.width = m_width;
    settings.height = m_height;
    C_VIEW* view = context.CreateView(TakeDevice(), settings);
    if (view) {
        view->SetReady(true);
    }
    return view;
}

bool C_GOLDEN_RENDERER::Capture(C_RGBA_IMAGE* image) {
    // The size is asked of the device, not taken from m_width and m_height, so the image still
    // fits its pixels after the back buffer has been resized.
    image->width = m_device->BackBufferWidth();
    image->height = m_device->BackBufferHeight();
    return m_device->ReadBackBuffer(&image->pixels);
}

namespace {

// Unset, empty and exactly "0" mean compare. Anything else asks for an update, even "no" or "00".
bool UpdateRequested() {
    const char* value = std::getenv("VORN_UPDATE_GOLDEN");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// The picture as opaque RGBA, since the back buffer's alpha says nothing about the image.
std::vector<uint8_t> Opaque(const C_RGBA_IMAGE& image) {
    std::vector<uint8_t> pixels = image.pixels;
    // Starts at byte 3 and steps by 4, so only the alpha bytes are touched.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

// Writes TEXT to PATH, making its folders first.
bool WriteText(const std::string& path, std::string_view text) {
    platform::CreateFolders(platform::ParentFolder(path));
    return platform::WriteFileAtomically(path, text);
}

bool WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    if (!EncodePngRgba(width, height, rgba.data(), 0, png)) {
        return false;
    }
    // The size is passed explicitly because PNG data contains zero bytes, which would end a C
    // string early.
    return WriteText(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace

::testing::AssertionResult MatchesGoldenText(std::string_view name, std::string_view text) {
    const std::string goldenPath =
        std::string(VORN_SOURCE_DIR) + "/tests/golden/" + std::string(name);
    const std::string failurePath =
        std::string(VORN_BINARY_DIR) + "/golden_failures/" + std::string(name);
    // Tested before the golden file is read, so a file that does not exist yet can be created this
    // way.
    if (UpdateRequested()) {
        if (!WriteText(goldenPath, text)) {
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        }
        return ::testing::AssertionSuccess() << "updated " << goldenPath;
    }
    std::string golden;
    if (!platform::ReadWholeFile(goldenPath, golden)) {
        WriteText(failurePath, text);
        return ::testing::AssertionFailure()
               << "no golden file " << goldenPath << " (actual text in " << failurePath
               << "; create it with VORN_UPDATE_GOLDEN=1)";
    }
    if (golden == text) {
        return ::testing::AssertionSuccess();
    }
    // With both ends given, mismatch stops at the end of the shorter text: golden "abc" against
    // actual "abcd" gives offset 3.
    const size_t offset = static_cast<size_t>(
        std::mismatch(golden.begin(), golden.end(), text.begin(), text.end()).first -
        golden.begin());
    // Shows up to 40 bytes before the difference: offset 100 starts at 60, and offset 10 starts at
    // 0 instead of wrapping below zero. The start never exceeds the offset, so it lies within both
    // texts and substr cannot throw.
    const size_t from = offset < 40 ? 0 : offset - 40;
    WriteText(failurePath, text);
    return ::testing::AssertionFailure()
           << name << ": differs from the golden file at byte " << offset << ": golden \""
           << golden.substr(from, 80) << "\", actual \"" << text.substr(from, 80) << "\"; see "
           << failurePath;
}

::testing::AssertionResult MatchesGolden(std::string_view name, const C_RGBA_IMAGE& image,
                                         C_GOLDEN_TOLERANCE tolerance) {
    const std::string goldenPath =
        std::string(VORN_SOURCE_DIR) + "/tests/golden/" + std::string(name) + ".png";
    const std::string failurePrefix =
        std::string(VORN_BINARY_DIR) + "/golden_failures/" + std::string(name);
    // Catches a failed or empty capture, and guarantees four bytes per pixel for the unchecked
    // indexing in the loops below.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 4) {
        return ::testing::AssertionFailure() << "no image rendered for " << name;
    }
    const std::vector<uint8_t> actual = Opaque(image);
    if (UpdateRequested()) {
        if (!WritePng(goldenPath, image.width, image.height, actual)) {
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        }
        return ::testing::AssertionSuccess() << "updated " << goldenPath;
    }

    std::string bytes;
    std::unique_ptr<C_PICTURE> golden;
    if (platform::ReadWholeFile(goldenPath, bytes)) {
        golden =
            DecodePngPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
    }
    // A file that could not be read and one for which the decoder gave no picture both end here,
    // with the same message.
    if (golden == nullptr) {
        WritePng(failurePrefix + ".actual.png", image.width, image.height, actual);
        return ::testing::AssertionFailure()
               << "no golden image " << goldenPath << " (actual image in " << failurePrefix
               << ".actual.png; create it with VORN_UPDATE_GOLDEN=1)";
    }
    // Must come before the pixel loops, which use one pair of coordinates for both pictures. No
    // difference image is written, as the pixels cannot be paired.
    if (golden->Width() != image.width || golden->Height() != image.height) {
        WritePng(failurePrefix + ".actual.png", image.width, image.height, actual);
        return ::testing::AssertionFailure()
               << name << ": golden image is " << golden->Width() << " x " << golden->Height()
               << ", rendered " << image.width << " x " << image.height;
    }

    // The difference image: pixels beyond the tolerance red over the dimmed picture.
    std::vector<uint8_t> diff(actual.size());
    size_t bad = 0;
    int largest = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t expected = golden->GetArgb(x, y);
            const uint8_t* p = actual.data() + (size_t(y) * image.width + x) * 4;
            const int channels[3] = {int((expected >> 16) & 0xFF), int((expected >> 8) & 0xFF),
                                     int(expected & 0xFF)};
            // A pixel is judged by its worst channel, not by the sum. Golden 10 20 30 against
            // actual 10 28 31 (hex) differs by 0, 8 and 1, so worst is 8, beyond the default
            // tolerance of 6.
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(channels[c] - int(p[c])));
            }
            largest = std::max(largest, worst);
            uint8_t* d = diff.data() + (size_t(y) * image.width + x) * 4;
            if (worst > tolerance.channel) {
                ++bad;
                d[0] = 255;
                d[1] = 0;
                d[2] = 0;
            } else {
                // The picture itself, dimmed, so the red marks can be placed.
                const uint8_t grey = uint8_t((int(p[0]) + int(p[1]) + int(p[2])) / 9);
                // Dividing the sum by 9 gives a third of the mean, so even white drops to 85 and
                // the red marks stand out.
                d[0] = d[1] = d[2] = grey;
            }
            d[3] = 255;
        }
    }
    const size_t pixels = size_t(image.width) * image.height;
    // The default share of 0.002 allows 2.048 pixels in a 32 by 32 picture: two bad pixels pass
    // and three fail.
    if (double(bad) > tolerance.badFraction * double(pixels)) {
        WritePng(failurePrefix + ".actual.png", image.width, image.height, actual);
        WritePng(failurePrefix + ".diff.png", image.width, image.height, diff);
        return ::testing::AssertionFailure()
               << name << ": " << bad << " of " << pixels << " pixels differ by more than "
               << tolerance.channel << " (largest " << largest << "); see " << failurePrefix
               << ".actual.png and .diff.png";
    }
    return ::testing::AssertionSuccess();
}
