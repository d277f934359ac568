/*
 * Draws scenes in a hidden 1024 x 768 OpenGL window and turns the pixels read back into a level's
 * pictures or a video's frames. Create makes the window, device and view once; Render and
 * RenderFrames then parse their texts and share Draw, which sets up the view for one scene and
 * camera and empties it again. Render goes on to pick the same scene through the same camera,
 * giving WalkablePixels, whose result ClickColours turns into the coloured map that is encoded and
 * compressed. Create, Draw and the destructor each hold a C_DRIVER_ALLOCATIONS while the driver
 * works.
 */
#include "tools/demogen/level_render.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/vz_codec.h"
#include "platform/window.h"
#include "tools/demogen/image_writers.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested rather than joined by "&&", since a preprocessor without __has_feature could
// not parse the joined line. Such a compiler may announce the sanitizer through
// __SANITIZE_ADDRESS__ instead.
#define VORN_DEMOGEN_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_DEMOGEN_LSAN 1
#endif
#ifdef VORN_DEMOGEN_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The GL driver keeps allocations of its own past its unloading (nothing of ours): the leak
// checker is told not to count what is allocated while the driver is loaded and drawing.
class C_DRIVER_ALLOCATIONS {
public:
#ifdef VORN_DEMOGEN_LSAN
    // The leak checker counts these calls per thread, so scopes may nest, as when a failing Create
    // destroys its renderer; each disable needs its enable on the same thread.
    C_DRIVER_ALLOCATIONS() {
        __lsan_disable();
    }
    ~C_DRIVER_ALLOCATIONS() {
        __lsan_enable();
    }
#else
    // Written out though empty, so that a scope object that is never read does not count as an
    // unused variable in plain builds.
    C_DRIVER_ALLOCATIONS() {}
    ~C_DRIVER_ALLOCATIONS() {}
#endif
    // A copy would enable the checker a second time for a single disable.
    C_DRIVER_ALLOCATIONS(const C_DRIVER_ALLOCATIONS&) = delete;
    C_DRIVER_ALLOCATIONS& operator=(const C_DRIVER_ALLOCATIONS&) = delete;
};

// The window, the view, the read-back check, the picking rays and the encoded pictures all take
// this size, so a click map pixel and a screen pixel at the same place show the same point. The
// cell size in WalkablePixels must divide both numbers.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// True when NODE is PART or lies under it.
bool Under(const C_NODE* node, const C_NODE* part) {
    // Starts at NODE itself, so a hit on the part's own mesh counts as well as one on a frame
    // below it; a null NODE gives false.
    for (; node != nullptr; node = node->Parent()) {
        if (node == part) {
            return true;
        }
    }
    return false;
}

// Which pixels show walkable ground: those whose nearest hit along the camera ray is a ground
// part. Picked on a coarse grid first; only cells whose corners disagree are picked in full.
// GREY the parts that are ground only once grey counts as white.
std::vector<uint8_t> WalkablePixels(C_GRO3D* scene, const std::vector<C_GRO3D*>& ground,
                                    const std::vector<C_GRO3D*>& grey, const C_CAMERA& camera) {
    auto walkable = [&](int32_t x, int32_t y) -> uint8_t {
        C_VECTOR3 origin, direction;
        if (!camera.ScreenRay(static_cast<float>(x), static_cast<float>(y), kWidth, kHeight,
                              &origin, &direction)) {
            return 0;
        }
        C_GRO3D* hit = nullptr;
        C_VECTOR3 point;
        // The nearest hit decides: furniture standing in front of the floor makes its pixels not
        // walkable, although the ray would reach the floor behind it.
        if (!scene->Pick(origin, direction, &point, nullptr, true, nullptr, &hit) ||
            hit == nullptr) {
            return 0;
        }
        // Ground is tried before grey, so a part under both lists comes out as plain walkable.
        for (const C_GRO3D* part : ground) {
            if (Under(hit, part)) {
                return kWalkable;
            }
        }
        for (const C_GRO3D* part : grey) {
            if (Under(hit, part)) {
                return kWalkableWhenGrey;
            }
        }
        return kNotWalkable;
    };
    // Cells of 4 pixels need 1024 / 4 + 1 = 257 by 768 / 4 + 1 = 193 corner samples, one more each
    // way than there are cells. The last samples would fall on x = 1024 and y = 768, outside the
    // picture, and are drawn back to 1023 and 767.
    constexpr int32_t kCell = 4;
    const int32_t gw = kWidth / kCell + 1, gh = kHeight / kCell + 1;
    std::vector<uint8_t> grid(static_cast<size_t>(gw) * gh);
    for (int32_t gy = 0; gy < gh; ++gy) {
        for (int32_t gx = 0; gx < gw; ++gx) {
            grid[static_cast<size_t>(gy) * gw + gx] =
                walkable(std::min(gx * kCell, kWidth - 1), std::min(gy * kCell, kHeight - 1));
        }
    }
    std::vector<uint8_t> white(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t gy = 0; gy + 1 < gh; ++gy) {
        for (int32_t gx = 0; gx + 1 < gw; ++gx) {
            const uint8_t a = grid[static_cast<size_t>(gy) * gw + gx];
            const bool same = a == grid[static_cast<size_t>(gy) * gw + gx + 1] &&
                              a == grid[static_cast<size_t>(gy + 1) * gw + gx] &&
                              a == grid[static_cast<size_t>(gy + 1) * gw + gx + 1];
            for (int32_t y = gy * kCell; y < (gy + 1) * kCell; ++y) {
                for (int32_t x = gx * kCell; x < (gx + 1) * kCell; ++x) {
                    // Four equal corners fill the 16 pixels without another ray; a cell on the
                    // edge of the ground, or between ground and grey, casts one for each of its
                    // pixels.
                    white[static_cast<size_t>(y) * kWidth + x] = same ? a : walkable(x, y);
                }
            }
        }
    }
    return white;
}

}  // namespace

namespace {

// A walk stops on the first white pixel it reads but ends one step past it, so a white run
// shorter than that step would let a walk end beside the ground: such slivers are left out,
// and pixels near them are sent on to solid ground.
std::vector<uint8_t> SolidWhite(std::vector<uint8_t> white, int32_t width, int32_t height) {
    // A run cut off by the picture's edge is measured by the part inside, so two white pixels at
    // the border are thin too.
    constexpr int32_t kMinRun = 3;
    auto at = [&](int32_t x, int32_t y) -> uint8_t& {
        return white[static_cast<size_t>(y) * width + x];
    };
    // Clearing thin pixels can make their neighbours thin, so passes repeat until one clears
    // nothing. A 3 x 3 block lacking one corner loses the two pixels left in that row and the two
    // in that column, then the remaining 2 x 2; a full 3 x 3 block stays. It ends because pixels
    // only ever go from white to black.
    for (bool changed = true; changed;) {
        changed = false;
        // Marks are gathered apart and applied after both scans, so the column scan still measures
        // the runs as they stood before the row scan.
        std::vector<uint8_t> thin(white.size());
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width;) {
                int32_t end = x;
                while (end < width && at(end, y) == at(x, y)) {
                    ++end;
                }
                for (int32_t i = x; at(x, y) && end - x < kMinRun && i < end; ++i) {
                    thin[static_cast<size_t>(y) * width + i] = 1;
                }
                x = end;
            }
        }
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height;) {
                int32_t end = y;
                while (end < height && at(x, end) == at(x, y)) {
                    ++end;
                }
                for (int32_t i = y; at(x, y) && end - y < kMinRun && i < end; ++i) {
                    thin[static_cast<size_t>(i) * width + x] = 1;
                }
                y = end;
            }
        }
        for (size_t i = 0; i < white.size(); ++i) {
            if (thin[i] && white[i]) {
                white[i] = 0;
                changed = true;
            }
        }
    }
    return white;
}

}  // namespace

std::vector<uint8_t> ClickColours(const std::vector<uint8_t>& walkable, int32_t width,
                                  int32_t height) {
    std::vector<uint8_t> ground(walkable.size());
    for (size_t i = 0; i < walkable.size(); ++i) {
        // Grey ground counts as not white here, so it neither widens a white run nor attracts the
        // directions worked out below.
        ground[i] = walkable[i] == kWalkable ? 1 : 0;
    }
    const std::vector<uint8_t> white = SolidWhite(std::move(ground), width, height);
    // Colours as stored: blue, green, red bytes.
    static constexpr uint8_t kWhite[3] = {255, 255, 255};
    static constexpr uint8_t kDown[3] = {0, 0, 0};     // black
    static constexpr uint8_t kUp[3] = {255, 0, 0};     // blue
    static constexpr uint8_t kRight[3] = {0, 255, 0};  // green
    static constexpr uint8_t kLeft[3] = {0, 0, 255};   // red
    static constexpr uint8_t kGrey[3] = {128, 128, 128};
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    auto set = [&](int32_t x, int32_t y, const uint8_t* c) {
        std::copy(c, c + 3, bgr.begin() + (static_cast<size_t>(y) * width + x) * 3);
    };
    auto isWhite = [&](int32_t x, int32_t y) {
        return white[static_cast<size_t>(y) * width + x] != 0;
    };
    std::vector<uint8_t> columnHasGround(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x) {
        // Nearest walkable pixel above and below each pixel of the column.
        std::vector<int32_t> above(static_cast<size_t>(height), -1);
        std::vector<int32_t> below(static_cast<size_t>(height), -1);
        int32_t last = -1;
        for (int32_t y = 0; y < height; ++y) {
            last = isWhite(x, y) ? y : last;
            above[y] = last;
        }
        last = -1;
        for (int32_t y = height - 1; y >= 0; --y) {
            last = isWhite(x, y) ? y : last;
            below[y] = last;
        }
        // The bottom entry of "above" holds the column's last white row, or -1 when it has none.
        columnHasGround[x] = above[height - 1] >= 0 ? 1 : 0;
        for (int32_t y = 0; y < height; ++y) {
            if (isWhite(x, y)) {
                set(x, y, kWhite);
            } else if (columnHasGround[x]) {
                // A tie goes down. With white at rows 20 and 30 and none between, row 25 is 5 from
                // both and turns black, row 24 turns blue. When nothing white lies below,
                // something does above, since the column has ground.
                const bool down = below[y] >= 0 && (above[y] < 0 || below[y] - y <= y - above[y]);
                set(x, y, down ? kDown : kUp);
            }
        }
    }
    // Columns without ground point sideways to the nearest column with some.
    int32_t left = -1;
    // The left neighbours must be stored, as the pass that fills the sideways columns runs from
    // right to left and can carry just the right neighbour along.
    std::vector<int32_t> nearestLeft(static_cast<size_t>(width), -1);
    for (int32_t x = 0; x < width; ++x) {
        left = columnHasGround[x] ? x : left;
        nearestLeft[x] = left;
    }
    int32_t right = -1;
    for (int32_t x = width - 1; x >= 0; --x) {
        right = columnHasGround[x] ? x : right;
        if (columnHasGround[x]) {
            continue;
        }
        const int32_t l = nearestLeft[x];
        // A tie goes right: with ground in columns 10 and 14, column 12 turns green and column 11
        // red. When no column has ground, both sides are -1 and the whole map becomes black.
        const bool goRight = right >= 0 && (l < 0 || right - x <= x - l);
        for (int32_t y = 0; y < height; ++y) {
            set(x, y, goRight ? kRight : (l >= 0 ? kLeft : kDown));
        }
    }
    // Painted last, over the direction colours already given to these pixels. No white is lost,
    // because a pixel holds a single E_WALKABLE value, and grey slivers are kept whatever their
    // width.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (walkable[static_cast<size_t>(y) * width + x] == kWalkableWhenGrey) {
                set(x, y, kGrey);
            }
        }
    }
    return bgr;
}

std::unique_ptr<C_LEVEL_RENDERER> C_LEVEL_RENDERER::Create(const char* program) {
    std::string error;
    platform::C_WINDOW_SETTINGS settings;
    settings.title = program;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    // Declared before the renderer so that it is destroyed after it: on a failed return the window
    // and context are still torn down inside this scope.
    const C_DRIVER_ALLOCATIONS driver;
    std::unique_ptr<C_LEVEL_RENDERER> renderer(new C_LEVEL_RENDERER());
    renderer->m_program = program;
    renderer->m_window = platform::C_GL_WINDOW::Create(settings, &error);
    // Without a window the device is not tried, and "error" still holds the window's reason for
    // the message below.
    std::unique_ptr<C_GL_DEVICE> device =
        renderer->m_window ? C_GL_DEVICE::Create(renderer->m_window.get(), true, &error) : nullptr;
    if (!device) {
        renderer->Tell(("no OpenGL device: " + error).c_str());
        return nullptr;
    }
    // Taken before the device is moved into the context. It is a borrowed pointer for reading
    // pixels back, valid as long as m_context keeps the view.
    renderer->m_device = device.get();
    C_VIEW_SETTINGS viewSettings;
    viewSettings.width = kWidth;
    viewSettings.height = kHeight;
    renderer->m_context = std::make_unique<C_RENDER_CONTEXT>();
    C_VIEW* view = renderer->m_context->CreateView(std::move(device), viewSettings);
    if (!view) {
        renderer->Tell("the OpenGL view cannot be made");
        return nullptr;
    }
    view->SetReady(true);
    return renderer;
}

void C_LEVEL_RENDERER::Tell(const char* what) const {
    std::fprintf(stderr, "%s: %s\n", m_program.c_str(), what);
}

// The view goes before the window its context lives in.
C_LEVEL_RENDERER::~C_LEVEL_RENDERER() {
    // Members left to the implicit destruction would go after this scope had ended, so both are
    // reset by hand within it.
    const C_DRIVER_ALLOCATIONS driver;
    m_context.reset();
    m_window.reset();
}

bool C_LEVEL_RENDERER::Draw(C_GRO3D* scene, C_CAMERA* camera, const std::string& lights,
                            uint32_t clearColor, std::vector<uint8_t>* rgba) {
    C_RENDER_CONTEXT& context = *m_context;
    C_VIEW* view = context.View();
    view->SetClearColor(clearColor);
    const C_DRIVER_ALLOCATIONS driver;
    C_LIGHT_GROUP group(context);
    group.LoadFromMemory(lights.data(), static_cast<uint32_t>(lights.size()));
    group.ShineOn(scene);
    scene->ComputeBounds(false);
    view->AddPair(camera, scene);
    view->DrawFrame();
    const bool read = m_device->ReadBackBuffer(rgba);
    // Done before the result is looked at, so that a failure leaves no pair behind either: the
    // scene and camera belong to the caller and may be gone by the next Draw, which would also
    // draw the old pair again.
    view->RemoveAllPairs();
    // Callers index the buffer by pixel without further checks, so exactly 1024 * 768 * 4 =
    // 3145728 bytes are required.
    if (!read || rgba->size() != static_cast<size_t>(kWidth) * kHeight * 4) {
        Tell("a picture of the scene cannot be read back");
        return false;
    }
    return true;
}

bool C_LEVEL_RENDERER::RenderFrames(const C_SCENE_FRAMES_REQUEST& request,
                                    const F_FRAME_SINK& frame) {
    const std::string& sceneText = *request.sceneText;
    const std::unique_ptr<C_GRO3D> scene(ParseXText(*m_context, "Frames.x", sceneText.data(),
                                                    static_cast<uint32_t>(sceneText.size()),
                                                    {.geometry = true}));
    if (!scene) {
        Tell("the scene of a video does not read back");
        return false;
    }
    // One buffer serves every frame, so the sink must copy what it wants to keep beyond its call.
    std::vector<uint8_t> rgba;
    for (const std::string& cam : request.cameraTexts) {
        C_ASE_CAMERA_READER cameraReader;
        const std::unique_ptr<C_CAMERA> camera =
            cameraReader.LoadFromMemory(cam.data(), static_cast<uint32_t>(cam.size()));
        if (!camera) {
            Tell("a camera of a video does not read back");
            return false;
        }
        // Failure to draw or a false from the sink ends the loop at once; frames already handed
        // over stay with the sink.
        if (!Draw(scene.get(), camera.get(), *request.lightsText, request.clearColor, &rgba) ||
            !frame(rgba)) {
            return false;
        }
    }
    return true;
}

bool C_LEVEL_RENDERER::Render(const C_LEVEL_RENDER_REQUEST& request, C_LEVEL_PICTURES* out) {
    C_RENDER_CONTEXT& context = *m_context;
    const std::string& cam = *request.cameraText;
    const std::string& sceneText = *request.sceneText;
    C_ASE_CAMERA_READER cameraReader;
    const std::unique_ptr<C_CAMERA> camera =
        cameraReader.LoadFromMemory(cam.data(), static_cast<uint32_t>(cam.size()));
    const std::unique_ptr<C_GRO3D> scene(ParseXText(context, "Level.x", sceneText.data(),
                                                    static_cast<uint32_t>(sceneText.size()),
                                                    {.geometry = true}));
    if (!camera || !scene) {
        Tell("the level's scene or camera does not read back");
        return false;
    }
    std::vector<uint8_t> rgba;
    if (!Draw(scene.get(), camera.get(), *request.lightsText, request.clearColor, &rgba)) {
        return false;
    }
    std::vector<uint8_t> loadingRgba;
    if (request.loadingSceneText != nullptr) {
        const std::string& text = *request.loadingSceneText;
        const std::unique_ptr<C_GRO3D> loadingScene(ParseXText(context, "Loading.x", text.data(),
                                                               static_cast<uint32_t>(text.size()),
                                                               {.geometry = true}));
        if (!loadingScene || !Draw(loadingScene.get(), camera.get(), *request.lightsText,
                                   request.clearColor, &loadingRgba)) {
            Tell("the level's loading scene does not read back");
            return false;
        }
    }
    // Empty means that no separate loading scene was asked for, since a successful Draw leaves a
    // full buffer and a failed one has returned above.
    const std::vector<uint8_t>& loading = loadingRgba.empty() ? rgba : loadingRgba;
    std::vector<uint8_t> bgr(static_cast<size_t>(kWidth) * kHeight * 3);
    std::vector<uint8_t> bgra(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i) {
        const uint8_t* p = &rgba[i * 4];
        bgr[i * 3] = p[2];
        bgr[i * 3 + 1] = p[1];
        bgr[i * 3 + 2] = p[0];
        // The loading picture: the room in a dusky half-light, so its text reads over it.
        p = &loading[i * 4];
        // Two fifths of each channel plus a small lift, strongest in blue: white becomes 120, 112,
        // 108 in blue, green, red and black becomes 18, 10, 6, so nothing overflows a byte.
        bgra[i * 4] = static_cast<uint8_t>(p[2] * 2 / 5 + 18);
        bgra[i * 4 + 1] = static_cast<uint8_t>(p[1] * 2 / 5 + 10);
        bgra[i * 4 + 2] = static_cast<uint8_t>(p[0] * 2 / 5 + 6);
        bgra[i * 4 + 3] = 255;
    }
    out->screenBmp = EncodeBmp24(bgr.data(), kWidth, kHeight);
    out->loadingTga = EncodeTga32(bgra.data(), kWidth, kHeight);
    // Cleared first, so an OUT used for an earlier level does not keep that level's map when this
    // one has no ground.
    out->clickVz.clear();
    if (request.groundParts.empty()) {
        return true;
    }
    // Names the scene does not have are passed over. The nodes found still belong to the scene,
    // which outlives the picking.
    const auto find = [&](const std::vector<std::string>& parts) {
        std::vector<C_GRO3D*> nodes;
        for (const std::string& part : parts) {
            if (C_GRO3D* node = scene->FindGRO3DByName(part)) {
                nodes.push_back(node);
            }
        }
        return nodes;
    };
    const std::vector<uint8_t> white =
        WalkablePixels(scene.get(), find(request.groundParts), find(request.greyParts), *camera);
    const std::vector<uint8_t> bmp =
        EncodeBmp24(ClickColours(white, kWidth, kHeight).data(), kWidth, kHeight);
    // The two pictures are already in OUT at this point, even when the compression fails and false
    // is returned.
    return Compress(bmp.data(), static_cast<uint32_t>(bmp.size()), &out->clickVz);
}
