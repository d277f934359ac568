#pragma once
// The pictures of a level made from its scene: the pre-rendered screen drawn by our own engine
// through the headless OpenGL back end, the loading picture made from it, and the click map
// computed from the ground by picking along the camera's rays.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct C_LEVEL_RENDER_REQUEST {
    // The level's .x scene text and its camera and lights as ASE text (not owned).
    const std::string* sceneText = nullptr;
    // The loading picture's own scene (not owned; null: the scene above).
    const std::string* loadingSceneText = nullptr;
    const std::string* cameraText = nullptr;
    const std::string* lightsText = nullptr;
    // The frames of the scene that are walkable ground; none: no click map is made.
    std::vector<std::string> groundParts;
    // Walkable frames that the click map shows grey: ground only once an action lets grey
    // count as white.
    std::vector<std::string> greyParts;
    uint32_t clearColor = 0xFF000000u;  // ARGB behind the scene
};

// A scene drawn through one camera after the other, for the frames of a video.
struct C_SCENE_FRAMES_REQUEST {
    // The .x scene text and its lights as ASE text (not owned).
    const std::string* sceneText = nullptr;
    const std::string* lightsText = nullptr;
    std::vector<std::string> cameraTexts;  // ASE text of each frame's camera
    uint32_t clearColor = 0xFF000000u;
};

struct C_LEVEL_PICTURES {
    std::vector<uint8_t> screenBmp;   // 1024 x 768, 24-bit bitmap ("Screen.bmp")
    std::vector<uint8_t> loadingTga;  // 1024 x 768, 32-bit targa ("Loading.tga")
    std::vector<uint8_t> clickVz;     // the click map bitmap in .vz form ("Click.vz")
};

namespace platform {
class C_GL_WINDOW;
}
class C_CAMERA;
class C_GL_DEVICE;
class C_GRO3D;
class C_RENDER_CONTEXT;

// The headless window and view the pictures are drawn in, made once for all the levels (a GL
// driver loaded and unloaded per level would cost time and leave its allocations behind).
class C_LEVEL_RENDERER {
public:
    // Null (with a line on stderr) when no OpenGL window or view can be made. PROGRAM starts
    // the lines it tells its failures in.
    static std::unique_ptr<C_LEVEL_RENDERER> Create(const char* program = "demogen");
    ~C_LEVEL_RENDERER();
    C_LEVEL_RENDERER(const C_LEVEL_RENDERER&) = delete;
    C_LEVEL_RENDERER& operator=(const C_LEVEL_RENDERER&) = delete;

    // False (with a line on stderr) when the scene or camera does not read back or the frame
    // cannot be read.
    bool Render(const C_LEVEL_RENDER_REQUEST& request, C_LEVEL_PICTURES* out);

    // Takes each frame drawn, 1024 x 768 pixels of red, green, blue, alpha bytes, top row
    // first; false stops the drawing.
    using F_FRAME_SINK = std::function<bool(const std::vector<uint8_t>& rgba)>;
    // Draws the scene through each camera of REQUEST in turn and hands each frame to FRAME.
    // False (with a line on stderr) when the scene or a camera does not read back, a frame
    // cannot be read, or FRAME said false.
    bool RenderFrames(const C_SCENE_FRAMES_REQUEST& request, const F_FRAME_SINK& frame);

private:
    C_LEVEL_RENDERER() = default;
    // SCENE lit by LIGHTS (ASE text) through CAMERA, read back into RGBA.
    bool Draw(C_GRO3D* scene, C_CAMERA* camera, const std::string& lights, uint32_t clearColor,
              std::vector<uint8_t>* rgba);

    // Tells WHAT on stderr in one line, after the program's name.
    void Tell(const char* what) const;

    std::string m_program;
    std::unique_ptr<platform::C_GL_WINDOW> m_window;
    std::unique_ptr<C_RENDER_CONTEXT> m_context;  // owns the view, which owns the device
    C_GL_DEVICE* m_device = nullptr;
};

// What a pixel of the screen shows, for the click map.
enum E_WALKABLE : uint8_t { kNotWalkable = 0, kWalkable = 1, kWalkableWhenGrey = 2 };

// The click map of a WIDTH x HEIGHT screen from its walkable pixels (WALKABLE, one E_WALKABLE
// byte each, top row first): walkable pixels in runs of at least three both ways are white;
// every other pixel gets the colour of the straight way to the nearest white one, down or up
// its column when the column holds any, else sideways towards the nearest such column, except
// pixels walkable when grey counts as white, which are grey. Pixels are blue, green, red
// bytes, top row first.
std::vector<uint8_t> ClickColours(const std::vector<uint8_t>& walkable, int32_t width,
                                  int32_t height);
